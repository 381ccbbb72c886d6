// Everything a printed page needs: the page surface, placed and wrapped
// text, the table printer and the print dialog's entry point.
#pragma once

#include "Stampa_ordine.h"
#include "Stampa_tabella.h"
#include "Stampa_testi.h"
#include "Superficie.h"
#include "frm_printbox.h"

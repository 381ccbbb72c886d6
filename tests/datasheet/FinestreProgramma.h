// Every top-level window the program opens besides its main window, each
// made afresh on the shared state (which holds a chosen fan and its curves),
// for the tests that open them all one after the other.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "Filmato.h"
#include "Global.h"
#include "frmAbout.h"
#include "frmCertificazione.h"
#include "frmConferma.h"
#include "frmCustom.h"
#include "frmDettRum.h"
#include "frmDisegno.h"
#include "frmGrafico.h"
#include "frmGraphOptions.h"
#include "frmLanguage.h"
#include "frmSoffil.h"
#include "frmSoffil_info.h"
#include "frmSplash.h"
#include "frmSubset.h"
#include "frmTesto.h"
#include "frmTrasmiss.h"
#include "frmUnitsData.h"
#include "frmUserData.h"
#include "frmVcurves2.h"
#include "frm_griglia_about.h"
#include "frm_printbox.h"

namespace fixture {

struct FinestraProgramma {
    const char* nome;
    std::function<QWidget*()> crea;
};

inline std::vector<FinestraProgramma> finestre_programma(soffil::Stato& st) {
    using namespace soffil;
    return {
        {"frmTesto", [] { return new frmTesto; }},
        {"frmSplash", [] { return new frmSplash; }},
        {"Filmato", [] { return new Filmato; }},
        {"frmLanguage", [&st] { return new frmLanguage(st); }},
        {"frmUserData", [&st] { return new frmUserData(st); }},
        {"frmUnitsData", [&st] { return new frmUnitsData(st); }},
        {"frmGraphOptions", [&st] { return new frmGraphOptions(st); }},
        {"frmAbout", [&st] { return new frmAbout(st); }},
        {"frmSubset", [&st] { return new frmSubset(st); }},
        {"frm_griglia_about", [&st] { return new frm_griglia_about(st); }},
        {"frmConferma", [&st] { return new frmConferma(st); }},
        {"frmSoffil", [&st] { return new frmSoffil(st); }},
        {"frmDettRum", [] { return new frmDettRum; }},
        {"frmSoffil_info", [&st] { return new frmSoffil_info(st, false, QStringLiteral("Exit")); }},
        {"frmCertificazione", [&st] { return new frmCertificazione(st); }},
        {"frmCustom", [&st] { return new frmCustom(st); }},
        {"frmDisegno", [&st] { return new frmDisegno(st); }},
        {"frmTrasmiss", [&st] { return new frmTrasmiss(st, QStringLiteral("SPA"), QStringLiteral("Data Sheet")); }},
        {"frmVcurves2", [&st] { return new frmVcurves2(st, DaScheda{1, 0}); }},
        {"frmGrafico", [&st] { return new frmGrafico(st); }},
        {"frm_printbox", [&st] { return new frm_printbox(PaginaStampa{}, st); }},
        {"QMessageBox", [] { return new QMessageBox(QMessageBox::Warning, "WARNING!", "Text"); }},
    };
}

}  // namespace fixture

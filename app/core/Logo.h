// The maker's logo: the banner of the catalogue window and the header of the
// printed pages. Painted, not loaded, so that a page prints it as vectors at
// any size.
#pragma once

#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>

class QPainter;

namespace soffil {

// Paints the logo filling area (painter coordinates); the painter's state is
// kept.
void disegna_logo(QPainter& painter, const QRectF& area);

// The program's icon: the maker's fan wheel on its blue, at the sizes a
// window's title bar, a task bar and a switcher ask for.
QIcon icona_programma();

// The logo as a picture of the given size.
QImage immagine_logo(QSize dimensione);

// The logo for a place of the given size on a page (mm), drawn at the given
// resolution so that it keeps its proportions there.
QImage logo_pagina(QSizeF mm, double dpi = 600.0);

}  // namespace soffil

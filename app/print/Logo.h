// The maker's logo: the banner of the catalogue window, which the printed
// pages also carry in their heads.
#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>

namespace soffil {

// The banner drawn at the given size in pixels.
QImage logo_produttore(QSize pixel);

// The banner for a place of the given size on a page (mm), drawn at the
// given resolution so that it keeps its proportions there.
QImage logo_pagina(QSizeF mm, double dpi = 600.0);

}  // namespace soffil

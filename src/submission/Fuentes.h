#pragma once

#include <QFont>
#include <QWidget>

namespace submission {

// The windows' geometry is in twips for an 8.25-point "MS Sans Serif" (11 pixels); the
// desktop's default font is larger and would not fit their controls.
inline void fuenteVentana(QWidget *p_Ventana)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    p_Ventana->setFont(f);
}

} // namespace submission

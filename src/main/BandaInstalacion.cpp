/*
 * Paints the whole band by hand on each paint event, scaling the icon with the height.
 */
#include "main/BandaInstalacion.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace mainprogram {

BandaInstalacion::BandaInstalacion(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Banda"));
    // Qt then skips clearing the background, so paintEvent must go on filling the entire
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BandaInstalacion::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 128));
    // At height 60 the icon is 52 wide, starts at y 4, and the text begins at x 66.
    const int lado = qMax(16, height() - 8);
    QIcon icono = window()->windowIcon();
    if (icono.isNull())
        icono = style()->standardIcon(QStyle::SP_DriveNetIcon);
    icono.paint(&p, QRect(6, (height() - lado) / 2, lado, lado));
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(lado + 14, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Instalación en Red"));
}

} // namespace mainprogram

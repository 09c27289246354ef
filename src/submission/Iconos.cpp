/*
 * Paints small icons at run time with QPainter, so they need no image files. Each picture is drawn
 * on a transparent pixmap, 24 pixels square for internet and formaPago and 16 for the others, and
 * handed back as a QIcon. Nothing is cached, so each call paints afresh.
 */
#include "submission/Iconos.h"

#include <QPainter>
#include <QPixmap>

namespace submission::iconos {

namespace {

QPixmap lienzo()
{
    QPixmap p(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared before anything is painted on it.
    p.fill(Qt::transparent);
    return p;
}

QIcon disco(const QColor &fondo, const QString &letra)
{
    QPixmap p = lienzo();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(fondo);
    g.setPen(fondo.darker(140));
    g.drawEllipse(1, 1, 14, 14);
    QFont f = g.font();
    f.setPixelSize(11);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letra);
    return QIcon(p);
}

} // namespace

QIcon icono(int p_intImagen)
{
    switch (p_intImagen) {
    case 1:
        return disco(QColor(200, 30, 30), QStringLiteral("!"));
    // The braces give p and g their own scope; without them the jump to case 3 would cross their
    // initialisation and not compile.
    case 2: {
        QPixmap p = lienzo();
        QPainter g(&p);
        g.setBrush(QColor(230, 190, 60));
        g.setPen(QColor(150, 110, 20));
        g.drawRect(1, 5, 14, 9);
        g.drawRect(1, 3, 6, 2);
        return QIcon(p);
    }
    case 3:
        return disco(QColor(20, 40, 160), QStringLiteral("i"));
    // An unknown number gives a null icon, which draws nothing.
    default:
        return QIcon();
    }
}

QIcon impresora()
{
    QPixmap p = lienzo();
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(Qt::white);
    g.drawRect(4, 1, 8, 5);
    // The order matters: this body covers the lower edge of the first sheet, and the second sheet
    // then covers part of the body.
    g.setBrush(QColor(150, 150, 150));
    g.drawRect(1, 6, 14, 6);
    g.setBrush(Qt::white);
    g.drawRect(4, 10, 8, 5);
    return QIcon(p);
}

QIcon seleccion()
{
    QPixmap p = lienzo();
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(Qt::white);
    g.drawRect(1, 1, 13, 13);
    g.setPen(QColor(20, 40, 160));
    for (int y = 4; y <= 12; y += 3)
        g.drawLine(4, y, 11, y);
    return QIcon(p);
}

QIcon internet()
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(20, 60, 150), 1.5));
    g.setBrush(QColor(170, 210, 250));
    g.drawEllipse(QRectF(2, 2, 20, 20));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QRectF(7, 2, 10, 20));
    g.drawLine(QPointF(2, 12), QPointF(22, 12));
    // At y = 7 the circle, with centre 12 and radius 10, runs from about 3.3 to 20.7, so a line
    // from 4 to 20 stays inside.
    g.drawLine(QPointF(4, 7), QPointF(20, 7));
    g.drawLine(QPointF(4, 17), QPointF(20, 17));
    return QIcon(p);
}

QIcon formaPago()
{
    // An open book, as the original's pictogram.
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 40, 40), 1.2));
    g.setBrush(Qt::white);
    QPolygonF izquierda{{12, 6}, {3, 4}, {3, 19}, {12, 21}};
    QPolygonF derecha{{12, 6}, {21, 4}, {21, 19}, {12, 21}};
    g.drawPolygon(izquierda);
    g.drawPolygon(derecha);
    // Three lines a page, starting from y 9, 12 and 15, each one pixel lower at the end nearer the
    // spine, x = 12.
    for (int y = 9; y <= 15; y += 3) {
        g.drawLine(QPointF(5, y), QPointF(10, y + 1));
        g.drawLine(QPointF(14, y + 1), QPointF(19, y));
    }
    return QIcon(p);
}

} // namespace submission::iconos

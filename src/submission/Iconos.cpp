#include "submission/Iconos.h"

#include <QPainter>
#include <QPixmap>

namespace submission::iconos {

namespace {

QPixmap lienzo()
{
    QPixmap p(16, 16);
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
    g.setBrush(QColor(150, 150, 150));
    g.drawRect(1, 6, 14, 6);
    g.setBrush(Qt::white);
    g.drawRect(4, 10, 8, 5);
    return QIcon(p);
}

} // namespace submission::iconos

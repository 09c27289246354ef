/*
 * Paints a shield emblem in code and builds a fixed-size notice window over it, with two columns
 * of text and one button that accepts. A single drawing routine serves both the full artwork,
 * which the window stretches to its own size as a background, and the separate emblem picture
 * scaled to any requested size. The constructor only lays out empty labels; their texts come from
 * the window's public strings when the form loads, so a caller can replace those strings in
 * between.
 */
#include "main/F_ESCUDO.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace mainprogram {

namespace {
const QColor kGris(192, 192, 192);
}

namespace {

// The emblem, a rounded shield with three bands, drawn 100 by 138 at (0, 0).
void dibujarEscudo(QPainter &p)
{
    QPainterPath escudo;
    escudo.moveTo(0, 0);
    escudo.lineTo(100, 0);
    escudo.lineTo(100, 70);
    escudo.quadTo(100, 118, 50, 138);
    escudo.quadTo(0, 118, 0, 70);
    escudo.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 90), 3));
    p.setBrush(QColor(235, 235, 240));
    p.drawPath(escudo);
    p.save();
    // The bands are plain rectangles, so the clip is what gives them the shield's curved lower
    // edge. The surrounding save and restore keep that clip from affecting later drawing.
    p.setClipPath(escudo, Qt::IntersectClip);
    // Three bands of 46 fill the height of 138 exactly, starting at 0, 46 and 92.
    const QColor bandas[3] = {QColor(0, 70, 140), QColor(220, 220, 225), QColor(0, 120, 80)};
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRect(0, i * 46, 100, 46), bandas[i]);
    p.restore();
    // The bands have covered the inner half of the first outline, so it is drawn again, without a
    // brush to leave them visible.
    p.setPen(QPen(QColor(40, 40, 90), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(escudo);
}

} // namespace

QPixmap F_ESCUDO::imagen()
{
    QPixmap pixmap(649, 483);
    pixmap.fill(kGris);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The emblem, and a thin rule beneath it.
    p.save();
    // The shield then spans 274 to 374 across, about the middle of 649, and ends at 160, above the
    // rule at 178.
    p.translate(274, 22);
    dibujarEscudo(p);
    p.restore();
    p.setPen(QPen(QColor(90, 90, 110), 2));
    p.drawLine(60, 178, 589, 178);
    return pixmap;
}

QPixmap F_ESCUDO::emblema(const QSize &p_Tamano)
{
    QPixmap pixmap(p_Tamano);
    pixmap.fill(Qt::transparent);
    // A width or height of zero or less leaves nothing to paint on, so no painter is opened.
    if (p_Tamano.isEmpty())
        return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen's half width round the 100 by 138 shield.
    const qreal escala = std::min(p_Tamano.width() / 103.0, p_Tamano.height() / 141.0);
    // The shift comes before the scaling and is therefore in picture pixels. For 206 by 141 the
    // scale is 1 and the origin lands at (53, 1.5).
    p.translate((p_Tamano.width() - 103 * escala) / 2 + 1.5 * escala,
                (p_Tamano.height() - 141 * escala) / 2 + 1.5 * escala);
    p.scale(escala, escala);
    dibujarEscudo(p);
    return pixmap;
}

F_ESCUDO::F_ESCUDO(QWidget *parent)
    : ModalWindow(QStringLiteral("F_ESCUDO"), parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setCentring(Centring::Screen);
    setFixedSize(platform::twipsSize(9090, 6135));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kGris);
    setPalette(pal);
    setAutoFillBackground(true);

    // Created first, so the labels, panels and button made later stack above it.
    auto *Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(rect());
    Picture2->setPixmap(imagen().scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    for (int i = 0; i < 2; ++i) {
        lblTitulo[i] = new QLabel(this);
        lblTitulo[i]->setObjectName(QStringLiteral("lblTitulo_%1").arg(i));
        lblTitulo[i]->setProperty("index", i);
        QFont f = lblTitulo[i]->font();
        f.setBold(true);
        lblTitulo[i]->setFont(f);
        lblTitulo[i]->setAlignment(Qt::AlignCenter);
        lblTitulo[i]->setWordWrap(true);
        lblTitulo[i]->setGeometry(platform::twipsRect(240 + i * 4380, 2640, 4230, 450));

        auto *panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        panel->setProperty("index", i);
        panel->setGeometry(platform::twipsRect(240 + i * 4380, 3150, 4230, 2070));
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(6, 4, 6, 4);
        for (int j = 0; j < 2; ++j) {
            // Column 0 holds messages 0 and 1, column 1 holds 2 and 3, the order Form_Load fills
            // them in.
            const int k = i * 2 + j;
            lblMsg[k] = new QLabel(panel);
            lblMsg[k]->setObjectName(QStringLiteral("lblMsg_%1").arg(k));
            lblMsg[k]->setProperty("index", k);
            lblMsg[k]->setWordWrap(true);
            lblMsg[k]->setAlignment(Qt::AlignJustify | Qt::AlignTop);
            lblMsg[k]->setAttribute(Qt::WA_TranslucentBackground);
            layout->addWidget(lblMsg[k], j == 0 ? 3 : 2);
        }
    }

    cmd = new QPushButton(QStringLiteral("Onartu/Aceptar"), this);
    cmd->setObjectName(QStringLiteral("cmd"));
    cmd->setGeometry(platform::twipsRect(3795, 5370, 1500, 450));
    cmd->setDefault(true);
    connect(cmd, &QPushButton::clicked, this, &QDialog::accept);
}

void F_ESCUDO::Form_Load()
{
    lblTitulo[0]->setText(strTituloEus);
    lblMsg[0]->setText(strMsgEus1);
    lblMsg[1]->setText(strMsgEus2);
    lblTitulo[1]->setText(strTituloCas);
    lblMsg[2]->setText(strMsgCas1);
    lblMsg[3]->setText(strMsgCas2);
}

} // namespace mainprogram

/*
 * Builds a help-contact dialog of fixed size from twip coordinates and shortens it at load. The
 * constructor creates the labels and separator lines and places most of the labels from a table of
 * rows. Form_Load passes the window to booInicializarPantalla and then, while booModoLV is set,
 * hides one hours row per section and moves the rows below it up. That last step starts from the
 * labels' current positions, so repeating it on the same window would shift them again.
 */
#include "main/F_ATTCON.h"

#include "main/PantallasPrograma.h"
#include "platform/FailureBox.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QLabel>

namespace mainprogram {

namespace {

// Twips. Captions run from 120 to 2520 and data from 2640 to 6495, the same right edge as the
// 6375-wide lines and headings (120 + 6375).
constexpr int kIzquierda = 120;
constexpr int kAnchoTitulo = 2400;
constexpr int kDatos = 2640;
constexpr int kAnchoDatos = 3855;
constexpr int kAlto = 255;

// Blue marks the tax section (heading Lbl_4, data labels 0 to 3), green the program section
// (heading Lbl_7, data labels 4 to 7).
const QColor kAzul(0, 0, 128);
const QColor kVerde(0, 100, 0);

// Caption label, data label (-1 none), design top, tag of each, section colour.
struct Fila
{
    int lbl;
    int dat;
    int top;
    const char *tagLbl;
    const char *tagDat;
};

// Rows of a section lie 270 twips apart. Label indices do not follow the order on screen, so take
// an index from here, not from a row's position; Lbl_0 and Lbl_1 have no row and are placed
// separately.
const Fila kFilas[] = {
    {4, -1, 840, "IMPUESTO", nullptr},       {5, 0, 1110, "LUNES", "ZEL_HOR_LJ"},
    {6, 1, 1380, "VIERNES", "ZEL_HOR_V"},    {2, 2, 1650, "TELEFONO", "ZEL_TEL"},
    {3, 3, 1920, "EMAIL", "ZEL_EMAIL"},      {7, -1, 2295, "PROGRAMA", nullptr},
    {9, 4, 2565, "LUNES", "SORVAN_HOR_LJ"},  {8, 5, 2835, "VIERNES", "SORVAN_HOR_V"},
    {11, 6, 3105, "TELEFONO", "SORVAN_TEL"}, {10, 7, 3375, "EMAIL", "SORVAN_EMAIL"},
};

} // namespace

F_ATTCON::F_ATTCON(QWidget *parent)
    : ModalWindow(QStringLiteral("F_ATTCON"), parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint)
{
    setFixedSize(platform::twipsSize(6615, 4290));

    for (int i = 0; i < kLbl; ++i) {
        Lbl[i] = new QLabel(this);
        Lbl[i]->setObjectName(QStringLiteral("Lbl_%1").arg(i));
        Lbl[i]->setProperty("index", i);
        Lbl[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int i = 0; i < kLblDat; ++i) {
        LblDat[i] = new QLabel(this);
        LblDat[i]->setObjectName(QStringLiteral("LblDat_%1").arg(i));
        LblDat[i]->setProperty("index", i);
        LblDat[i]->setAlignment(Qt::AlignCenter);
        // Without this the label would not paint its Window colour and the white set below would
        // not show.
        LblDat[i]->setAutoFillBackground(true);
        QPalette pal = LblDat[i]->palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, i < 4 ? kAzul : kVerde);
        LblDat[i]->setPalette(pal);
    }
    for (int i = 0; i < 3; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setObjectName(QStringLiteral("Line1_%1").arg(i));
        Line1[i]->setProperty("index", i);
        Line1[i]->setFrameShape(QFrame::HLine);
        Line1[i]->setFrameShadow(QFrame::Sunken);
    }
    // The lines fall in the gaps: the banner ends at 750, the first section at 1920 + 255 = 2175,
    // the second at 3375 + 255 = 3630, and the note starts at 3750.
    Line1[0]->setGeometry(platform::twipsRect(kIzquierda, 780, 6375, 30));
    Line1[1]->setGeometry(platform::twipsRect(kIzquierda, 2220, 6375, 30));
    Line1[2]->setGeometry(platform::twipsRect(kIzquierda, 3690, 6375, 30));

    Lbl[0]->setProperty("tag", QStringLiteral("INFORMACION"));
    Lbl[0]->setAlignment(Qt::AlignCenter);
    Lbl[0]->setWordWrap(true);
    Lbl[0]->setGeometry(platform::twipsRect(kIzquierda, 60, 6375, 690));

    for (const Fila &fila : kFilas) {
        QLabel *lbl = Lbl[fila.lbl];
        lbl->setProperty("tag", QString::fromLatin1(fila.tagLbl));
        if (fila.dat < 0) {
            // Section heading, bold in the section's colour.
            QFont f = lbl->font();
            f.setBold(true);
            lbl->setFont(f);
            QPalette pal = lbl->palette();
            pal.setColor(QPalette::WindowText, fila.lbl == 4 ? kAzul : kVerde);
            lbl->setPalette(pal);
            lbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            lbl->setGeometry(platform::twipsRect(kIzquierda, fila.top, 6375, kAlto));
            // A heading has no data label; going on would index LblDat with -1.
            continue;
        }
        lbl->setGeometry(platform::twipsRect(kIzquierda, fila.top, kAnchoTitulo, kAlto));
        LblDat[fila.dat]->setProperty("tag", QString::fromLatin1(fila.tagDat));
        LblDat[fila.dat]->setGeometry(platform::twipsRect(kDatos, fila.top, kAnchoDatos, kAlto));
    }

    Lbl[1]->setProperty("tag", QStringLiteral("COSTO"));
    QFont f = Lbl[1]->font();
    f.setItalic(true);
    f.setPointSizeF(f.pointSizeF() * 0.85);
    Lbl[1]->setFont(f);
    Lbl[1]->setWordWrap(true);
    Lbl[1]->setGeometry(platform::twipsRect(kDatos - 1200, 3750, kAnchoDatos + 1200, 420));
}

void F_ATTCON::Form_Load()
{
    platform::failure::step(QStringLiteral("Form load"), [&] {
        booInicializarPantalla(QStringLiteral("F_ATTCON"), *this, strIdioma, true);
    });
    platform::failure::step(QStringLiteral("Form load"), [&] {
        if (booModoLV) {
            // Each section: its hours row, then telephone and e-mail without a gap.
            const auto mover = [](QLabel *lbl, QLabel *dat, const QLabel *a) {
                const int y = a->y();
                lbl->move(lbl->x(), y);
                dat->move(dat->x(), y);
            };
            const struct
            {
                int horas1, horas2, tel, mail; // caption labels
                int dHoras2, dTel, dMail;      // data labels
            } secciones[2] = {{5, 6, 2, 3, 1, 2, 3}, {9, 8, 11, 10, 5, 6, 7}};
            // Bottom row first, since each row takes the place of the one above before that one
            // moves. With the constructor's positions the first section's e-mail goes from 1920 to
            // 1650, its telephone from 1650 to 1380, and the hidden hours row to 1110. In the
            // opposite order all three would end up at 1110.
            for (const auto &s : secciones) {
                Lbl[s.horas2]->hide();
                LblDat[s.dHoras2]->hide();
                mover(Lbl[s.mail], LblDat[s.dMail], Lbl[s.tel]);
                mover(Lbl[s.tel], LblDat[s.dTel], Lbl[s.horas2]);
                mover(Lbl[s.horas2], LblDat[s.dHoras2], Lbl[s.horas1]);
            }
        }
    });
}

} // namespace mainprogram

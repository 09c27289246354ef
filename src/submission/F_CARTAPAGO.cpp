/*
 * Builds a modal question that lists a variable number of declarations, one row each, above a
 * warning and its answer buttons. The constructor lays out the fixed parts and the first row; the
 * caller then fills strIdioma, booSiUnica and colMensajes. The first showing runs Form_Load, which
 * writes the texts, adds the remaining rows and stretches the window to fit them. A button stores
 * its index and closes the dialog, so intBoton is meant to be read after that.
 */
#include "submission/F_CARTAPAGO.h"

#include "common/AjusteTextos.h"
#include "platform/FailureBox.h"
#include "platform/Twips.h"
#include "submission/Fuentes.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace submission {

namespace {
// All in twips. Fra[0] ends at 60 + 420 = 480 and Fra[1] starts at 540; Form_Load keeps that gap
// of 60 by growing one and moving the other by the same amount.
constexpr int kAlto = 2535;
constexpr int kLblTop = 120, kLblAlto = 255;
constexpr int kFra0Top = 60, kFra0Alto = 420, kFra1Top = 540, kFra1Alto = 1500;
} // namespace

// No text is set here because the language is known only once the caller has assigned strIdioma.
// The collection starts empty, not null, so Form_Load can count it even if nothing was added.
F_CARTAPAGO::F_CARTAPAGO(QWidget *parent) : QDialog(parent), colMensajes(runtime::newCollection())
{
    setObjectName(QStringLiteral("F_CARTAPAGO"));
    setModal(true);
    // These hints leave out the close button. Escape still rejects the dialog, and since no button
    // was pressed, m_intBoton is not touched: it is -1 if none was ever clicked.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(platform::twipsSize(7155, kAlto));
    fuenteVentana(this);
    for (int i = 0; i < 2; ++i) {
        Fra[i] = new QFrame(this);
        Fra[i]->setObjectName(QStringLiteral("Fra_%1").arg(i));
        Fra[i]->setProperty("index", i);
        Fra[i]->setFrameShape(QFrame::StyledPanel);
    }
    Fra[0]->setGeometry(platform::twipsRect(120, kFra0Top, 6915, kFra0Alto));
    Fra[1]->setGeometry(platform::twipsRect(120, kFra1Top, 6915, kFra1Alto));

    Image1 = new QLabel(Fra[1]);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(platform::twipsRect(120, 180, 480, 480));
    Image1->setScaledContents(true);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    QFont negrita = font();
    negrita.setBold(true);
    for (int i = 1; i <= 2; ++i) {
        Lbl[i] = new QLabel(Fra[1]);
        Lbl[i]->setObjectName(QStringLiteral("Lbl_%1").arg(i));
        Lbl[i]->setProperty("index", i);
        Lbl[i]->setFont(negrita);
    }
    // Labels are numbered from 1 here; a loop over Lbl that starts at 0 would meet this null.
    Lbl[0] = nullptr;
    Lbl[1]->setWordWrap(true);
    Lbl[1]->setGeometry(platform::twipsRect(720, 120, 6075, 780));
    Lbl[2]->setGeometry(platform::twipsRect(720, 1020, 2300, 255));
    for (int i = 0; i < 3; ++i) {
        Cmd[i] = new QPushButton(Fra[1]);
        Cmd[i]->setObjectName(QStringLiteral("Cmd_%1").arg(i));
        Cmd[i]->setProperty("index", i);
        // Keeps Enter from making one of the answers the default button.
        Cmd[i]->setAutoDefault(false);
        Cmd[i]->setGeometry(platform::twipsRect(3060 + i * 1260, 960, 1200, 375));
        connect(Cmd[i], &QPushButton::clicked, this, [this, i] {
            // Set before done(), as the caller reads it once the dialog has closed. Buttons 0 and
            // 2 both give Accepted, so only this index tells yes from yes-to-all.
            m_intBoton = i;
            done(i == 1 ? QDialog::Rejected : QDialog::Accepted);
        });
    }
    // Row 0 is the model for the others: Form_Load copies its geometry and the blue palette, moved
    // down one step per row.
    auto *d = new QLabel(Fra[0]);
    d->setObjectName(QStringLiteral("LblDescripcion_0"));
    d->setProperty("index", 0);
    d->setGeometry(platform::twipsRect(120, kLblTop, 4500, kLblAlto));
    auto *id = new QLabel(Fra[0]);
    id->setObjectName(QStringLiteral("LblIdentificativo_0"));
    id->setProperty("index", 0);
    id->setGeometry(platform::twipsRect(4680, kLblTop, 2100, kLblAlto));
    QPalette azul = id->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    id->setPalette(azul);
    LblDescripcion << d;
    LblIdentificativo << id;
}

void F_CARTAPAGO::showEvent(QShowEvent *event)
{
    // Form_Load adds rows and enlarges the frames, so a second run would duplicate them. For the
    // same reason, changes to colMensajes after the first showing have no effect.
    if (!m_booCargado) {
        m_booCargado = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void F_CARTAPAGO::Form_Load()
{
    platform::failure::step(QStringLiteral("Form Load"), [&] {
        // Only "C" gives Spanish; any other value, an empty one included, gives Basque.
        const bool es = strIdioma == QLatin1String("C");
        setWindowTitle(QStringLiteral("Tarmendia"));
        Lbl[1]->setText(
            es ? QStringLiteral("No ha consignado datos bancarios de ") +
                     QStringLiteral(
                         "domiciliación para esta declaración, cuando tramite esta declaración ") +
                     QStringLiteral(
                         "a través del Velhoria se generará un documento de Carta de Pago ") +
                     QStringLiteral("que no podrá ser anulado")
               : QStringLiteral(
                     "Ez duzu helbideratzeko banku-daturik adierazi aitorpen honetarako; "
                     "aitorpen hau Velhoriaren bidez bideratzen duzunean, ezeztatu ezin "
                     "izango den Ordain-gutun agiri bat sortuko da"));
        Lbl[2]->setText(es ? QStringLiteral("¿Desea Continuar?")
                           : QStringLiteral("Jarraitu nahi al duzu?"));
        Cmd[0]->setText(es ? QStringLiteral("&SI") : QStringLiteral("&Bai"));
        Cmd[1]->setText(es ? QStringLiteral("&NO") : QStringLiteral("&Ez"));
        Cmd[2]->setText(es ? QStringLiteral("Si a &Todo") : QStringLiteral("&Danak Baiezkoa"));
        Cmd[2]->setVisible(!booSiUnica);

        const int paso = kLblAlto + 50;
        for (int i = 1; i <= colMensajes->count(); ++i) {
            const runtime::CollectionPtr item = colMensajes->item(i).toCollection();
            // The first message uses the row made in the constructor; from the second on, a new
            // pair is placed 255 + 50 = 305 twips below the last one.
            if (i > 1) {
                QLabel *d = new QLabel(Fra[0]);
                d->setObjectName(QStringLiteral("LblDescripcion_%1").arg(i - 1));
                d->setProperty("index", i - 1);
                d->setGeometry(
                    LblDescripcion.last()->geometry().translated(0, platform::twipsToPixels(paso)));
                QLabel *id = new QLabel(Fra[0]);
                id->setObjectName(QStringLiteral("LblIdentificativo_%1").arg(i - 1));
                id->setProperty("index", i - 1);
                id->setPalette(LblIdentificativo.last()->palette());
                id->setGeometry(LblIdentificativo.last()->geometry().translated(
                    0, platform::twipsToPixels(paso)));
                // Children created while the window is already being shown stay hidden unless
                // shown explicitly.
                d->show();
                id->show();
                LblDescripcion << d;
                LblIdentificativo << id;
            }
            LblDescripcion.last()->setText(item->item(1).toString());
            LblIdentificativo.last()->setText(item->item(2).toString());
        }
        // Three messages add 2 * 305 = 610 twips to the frame, to the position of the lower frame
        // and to the window. With no messages, qMax keeps the result at 0 instead of -305, and one
        // blank row remains.
        const int extra = platform::twipsToPixels(paso * qMax(0, colMensajes->count() - 1));
        Fra[0]->resize(Fra[0]->width(), Fra[0]->height() + extra);
        Fra[1]->move(Fra[1]->x(), Fra[1]->y() + extra);
        resize(width(), height() + extra);
        common::AjusteTextos::AjustarTextos(this);
    });
}

} // namespace submission

/*
 * Tells the user whether a declaration goes out by direct debit, with its account, or by payment
 * letter, with a warning note. The caller fills the public members before showing the dialog; each
 * show writes the fixed texts and then MEM_PAN writes the part that depends on booDomiciliacion.
 * Changing the form opens F_CAMBIARFP on a copy of the data, which comes back if that dialog was
 * accepted. The caller reads the outcome in booAceptar and booModificado.
 */
#include "submission/F_AVISOFORMAPAGO.h"

#include "common/AjusteTextos.h"
#include "platform/FailureBox.h"
#include "platform/Twips.h"
#include "runtime/Strings.h"
#include "submission/F_CAMBIARFP.h"
#include "submission/Fuentes.h"
#include "submission/InterfazGesPresentacion.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace submission {

using runtime::trim;

F_AVISOFORMAPAGO::F_AVISOFORMAPAGO(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_AVISOFORMAPAGO"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(platform::twipsSize(5820, 2550));
    fuenteVentana(this);
    // Left, top, width and height in twips for each label: 0 the sentence, 1 the payment form, 2
    // the account, 3 the note. Labels 2 and 3 are shown in turn, never together once MEM_PAN has
    // run.
    const int geo[4][4] = {{435, 240, 5250, 300},
                           {870, 840, 1815, 330},
                           {2745, 840, 2925, 330},
                           {870, 1260, 4230, 600}}; // the note needs three lines
    QFont negrita = font();
    negrita.setBold(true);
    for (int i = 0; i < 4; ++i) {
        Lbl[i] = new QLabel(this);
        Lbl[i]->setObjectName(QStringLiteral("Lbl_%1").arg(i));
        Lbl[i]->setProperty("index", i);
        Lbl[i]->setGeometry(platform::twipsRect(geo[i][0], geo[i][1], geo[i][2], geo[i][3]));
        if (i == 1 || i == 2)
            Lbl[i]->setFont(negrita);
    }
    Lbl[3]->setWordWrap(true);
    Lbl[2]->setText(QStringLiteral("XXXX-YYYY-ZZ-NNNNNNNNNN"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(platform::twipsRect(210, 855, 480, 480));
    Image1->setScaledContents(true);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    const int cmdGeo[3][2] = {{600, 1350}, {2055, 1980}, {4065, 1350}};
    for (int i = 0; i < 3; ++i) {
        Cmd[i] = new QPushButton(this);
        Cmd[i]->setObjectName(QStringLiteral("Cmd_%1").arg(i));
        Cmd[i]->setProperty("index", i);
        Cmd[i]->setAutoDefault(false);
        Cmd[i]->setGeometry(platform::twipsRect(cmdGeo[i][0], 1995, cmdGeo[i][1], 450));
        // The index is captured by value, so each button keeps its own number after the loop ends.
        connect(Cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
}

// "C" selects the Spanish texts and any other value the Basque ones. With no objGesPresentacion,
// or if it throws, the answer is "C", so the dialog can still be labelled and the exception does
// not escape into the event handler.
QString F_AVISOFORMAPAGO::strIdioma() const
{
    try {
        if (objGesPresentacion)
            return objGesPresentacion->strIdioma();
    } catch (...) {
    }
    return QStringLiteral("C");
}

// Parts 1234, 5678, 90 and 1234567890 give 1234-5678-90-1234567890. Empty parts keep their
// hyphens, so an account with no data reads "---".
QString F_AVISOFORMAPAGO::strLineaCuenta() const
{
    return trim(strEntidad) + QStringLiteral("-") + trim(strSucursal) + QStringLiteral("-") +
           trim(strDC) + QStringLiteral("-") + trim(strCuenta);
}

// Loading waits for the show event because the caller sets the members after construction;
// whatever they hold at that moment is what appears.
void F_AVISOFORMAPAGO::showEvent(QShowEvent *event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void F_AVISOFORMAPAGO::Form_Load()
{
    platform::failure::step(QStringLiteral("Form Load"), [&] {
        const bool es = strIdioma() == QLatin1String("C");
        setWindowTitle(es ? QStringLiteral("Forma de Pago") : QStringLiteral("Ordainketa Mota"));
        Cmd[0]->setText(es ? QStringLiteral("&Aceptar") : QStringLiteral("&Onartu"));
        Cmd[1]->setText(es ? QStringLiteral("Cambiar &Forma de Pago")
                           : QStringLiteral("&Aldatu Ordainketa Mota"));
        Cmd[2]->setText(es ? QStringLiteral("&Cancelar") : QStringLiteral("&Ezeztatu"));
        Lbl[0]->setText(
            es ? QStringLiteral("La Declaración será tramitada con la siguiente forma de pago")
               : QStringLiteral("Aitorpena ordainbide honen bidez bideratuko dute"));
    });
    MEM_PAN();
}

// Runs at load and again after an accepted change, when the payment form may have switched. That
// is why both branches set the visibility of both labels instead of relying on the earlier state.
void F_AVISOFORMAPAGO::MEM_PAN()
{
    platform::failure::step(QStringLiteral("MEM_PAN"), [&] {
        const bool es = strIdioma() == QLatin1String("C");
        if (booDomiciliacion) {
            Lbl[1]->setText(es ? QStringLiteral("Domiciliación")
                               : QStringLiteral("Banku Helbideraketa"));
            Lbl[2]->setText(strLineaCuenta());
            Lbl[3]->hide();
            Lbl[2]->show();
        } else {
            Lbl[1]->setText(es ? QStringLiteral("Carta de Pago") : QStringLiteral("Ordain gutuna"));
            Lbl[3]->setText(
                es ? QStringLiteral(
                         "NOTA: Las declaraciones con Carta de Pago, una vez transmitidas, "
                         "no podrán anularse ni solicitar aplazamiento telemático.")
                   : QStringLiteral(
                         "OHARRA: Ordain-gutuna duten aitorpenak, behin bidaliz gero ezin "
                         "dira ez ezeztatu, ez gerorapen telematikoa eskatu."));
            Lbl[2]->hide();
            Lbl[3]->show();
        }
        // Comes last so that it works on the texts just written.
        common::AjusteTextos::AjustarTextos(this);
    });
}

void F_AVISOFORMAPAGO::Cmd_Click(int p_intIndice)
{
    platform::failure::step(QStringLiteral("cmd_Click"), [&] {
        // Cleared before the button is looked at, so that of the three buttons Aceptar alone
        // leaves it true. Changing the payment form does not count as accepting: this dialog stays
        // open and waits for another button.
        booAceptar = false;
        if (p_intIndice == 0) {
            booAceptar = true;
            done(QDialog::Accepted);
        } else if (p_intIndice == 2) {
            done(QDialog::Rejected);
        } else {
            F_CAMBIARFP cambio(this);
            cambio.booDomiciliacion = booDomiciliacion;
            cambio.strCuenta = strCuenta;
            cambio.strEntidad = strEntidad;
            cambio.strDC = strDC;
            cambio.strSucursal = strSucursal;
            cambio.strNif = strNif;
            cambio.objGesPresentacion = objGesPresentacion;
            cambio.exec();
            // The other dialog writes the typed data into its own members before validating them,
            // so after a cancel they may hold refused values. They are copied back here only when
            // it was accepted.
            if (cambio.booAceptar) {
                // By this point F_CAMBIARFP has already had the new data stored, so the mark stays
                // even if the user then cancels this dialog.
                booModificado = true;
                strCuenta = cambio.strCuenta;
                strEntidad = cambio.strEntidad;
                strSucursal = cambio.strSucursal;
                strDC = cambio.strDC;
                booDomiciliacion = cambio.booDomiciliacion;
                MEM_PAN();
            }
        }
    });
}

void F_AVISOFORMAPAGO::reject()
{
    // Esc and the close box act as Cancelar.
    booAceptar = false;
    QDialog::reject();
}

} // namespace submission

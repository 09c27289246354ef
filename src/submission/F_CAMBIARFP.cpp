/*
 * Lets the user switch a declaration between direct debit on a bank account and payment letter,
 * and has the choice stored. On show, the members set by the caller go into the boxes through
 * MEM_PAN, and a copy of them is kept. Aceptar confirms the loss of a loaded account, brings the
 * screen back to the members through PAN_MEM, validates the account for direct debit and hands the
 * data to the writer. If one of these steps refuses, the dialog stays open and booAceptar stays
 * false.
 */
#include "submission/F_CAMBIARFP.h"

#include "common/AjusteTextos.h"
#include "general/clsValBanco.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "submission/CajaDigitos.h"
#include "submission/Fuentes.h"
#include "submission/InterfazGesPresentacion.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace submission {

using runtime::trim;

namespace {
// Creates one member of a numbered group, named after the group and its index: "Txt" and 2 give
// "Txt_2". The parent owns the widget and deletes it.
template <typename W> W *elemento(QWidget *padre, const char *nombre, int i)
{
    auto *w = new W(padre);
    w->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(i));
    w->setProperty("index", i);
    return w;
}
} // namespace

F_CAMBIARFP::F_CAMBIARFP(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_CAMBIARFP"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(platform::twipsSize(4200, 2490));
    fuenteVentana(this);

    Fra = new QFrame(this);
    Fra->setObjectName(QStringLiteral("Fra"));
    Fra->setFrameShape(QFrame::StyledPanel);
    Fra->setGeometry(platform::twipsRect(210, 150, 3885, 1725));

    // Both radio buttons need the same parent: Qt makes sibling radio buttons exclusive, so
    // checking one unchecks the other.
    Opt[0] = elemento<QRadioButton>(Fra, "Opt", 0);
    Opt[0]->setGeometry(platform::twipsRect(135, 225, 1530, 255));
    Opt[1] = elemento<QRadioButton>(Fra, "Opt", 1);
    Opt[1]->setGeometry(platform::twipsRect(105, 1155, 1530, 270));
    for (int i = 0; i < 2; ++i)
        connect(Opt[i], &QRadioButton::clicked, this, [this, i] { Opt_Click(i); });

    const int lblLeft[4] = {435, 1110, 1845, 2265}, lblAncho[4] = {735, 735, 465, 1600};
    // Boxes a little wider than designed, so that every digit shows in the font in use.
    const int txtLeft[4] = {525, 1200, 1890, 2535}, txtAncho[4] = {465, 465, 270, 1230};
    // Longest text per box, in the order entity, branch, D.C. and account number. Lbl, Txt and
    // m_strCargadas share this order, so a change to one has to be made in all of them.
    const int largo[4] = {4, 4, 2, 10};
    for (int i = 0; i < 4; ++i) {
        Lbl[i] = elemento<QLabel>(Fra, "Lbl", i);
        Lbl[i]->setGeometry(platform::twipsRect(lblLeft[i], 510, lblAncho[i], 270));
        Txt[i] = elemento<QLineEdit>(Fra, "Txt", i);
        Txt[i]->setFrame(false);
        Txt[i]->setTextMargins(0, 0, 0, 0);
        Txt[i]->setMaxLength(largo[i]);
        // Room for the digits of the font in use.
        Txt[i]->setGeometry(platform::twipsRect(txtLeft[i], 765, txtAncho[i], 240));
        CajaDigitos::aplicar(Txt[i]);
    }
    for (int i = 0; i < 2; ++i) {
        cmd[i] = elemento<QPushButton>(this, "cmd", i);
        cmd[i]->setAutoDefault(false);
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    cmd[0]->setGeometry(platform::twipsRect(1815, 1965, 1095, 420));
    cmd[1]->setGeometry(platform::twipsRect(3015, 1965, 1095, 420));
}

// Falls back to "C", the Spanish texts, when there is no objGesPresentacion or it throws.
// cmd_Click also passes this value to the writer.
QString F_CAMBIARFP::strIdioma() const
{
    try {
        if (objGesPresentacion)
            return objGesPresentacion->strIdioma();
    } catch (...) {
    }
    return QStringLiteral("C");
}

void F_CAMBIARFP::showEvent(QShowEvent *event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void F_CAMBIARFP::Form_Load()
{
    platform::failure::step(QStringLiteral("Form Load"), [&] {
        const bool es = strIdioma() == QLatin1String("C");
        setWindowTitle(es ? QStringLiteral("Forma de Pago") : QStringLiteral("Ordainketa Mota"));
        cmd[0]->setText(es ? QStringLiteral("&Aceptar") : QStringLiteral("&Onartu"));
        cmd[1]->setText(es ? QStringLiteral("&Cancelar") : QStringLiteral("&Ezeztatu"));
        Opt[0]->setText(es ? QStringLiteral("Domiciliación") : QStringLiteral("Helbideratxea"));
        Opt[1]->setText(es ? QStringLiteral("Carta de Pago") : QStringLiteral("Ordain gutuna"));
        Lbl[0]->setText(es ? QStringLiteral("Entidad") : QStringLiteral("Entitatea"));
        Lbl[1]->setText(es ? QStringLiteral("Sucursal") : QStringLiteral("Bulegoa"));
        Lbl[2]->setText(es ? QStringLiteral("D.C.") : QStringLiteral("K.D."));
        Lbl[3]->setText(es ? QStringLiteral("Numero de Cuenta")
                           : QStringLiteral("Kontuaren Zenbakia"));
        // Kept apart from the members because PAN_MEM overwrites those on each attempt to accept.
        // booConfirmarBorrarCuenta needs the loaded values both to decide whether to ask and to
        // put them back.
        m_strCargadas[0] = strEntidad;
        m_strCargadas[1] = strSucursal;
        m_strCargadas[2] = strDC;
        m_strCargadas[3] = strCuenta;
        m_booDomiciliacionCargada = booDomiciliacion;
        const int elegida = booDomiciliacion ? 0 : 1;
        Opt[elegida]->setChecked(true);
        // Called by hand because setChecked does not emit clicked, the signal that Opt_Click is
        // connected to.
        Opt_Click(elegida);
        // Disabling the frame also disables the radio buttons and boxes inside it. With Aceptar
        // disabled too, the dialog can be read and cancelled but not changed.
        Fra->setEnabled(!BooDeshabilitado);
        cmd[0]->setEnabled(!BooDeshabilitado);
        // Must follow Opt_Click, which empties the boxes for a payment letter. In this order an
        // account loaded along with a payment letter is still shown, in disabled boxes, and is
        // there to edit if the user picks direct debit.
        MEM_PAN();
        common::AjusteTextos::AjustarTextos(this);
    });
}

// Index 1, the payment letter, empties and disables the boxes. Going back to index 0 enables them
// but does not bring the erased digits back. The members are not touched here, so the change takes
// effect only through PAN_MEM.
void F_CAMBIARFP::Opt_Click(int p_intIndice)
{
    for (QLineEdit *t : Txt) {
        if (p_intIndice == 1)
            t->clear();
        t->setEnabled(p_intIndice == 0);
    }
}

void F_CAMBIARFP::MEM_PAN()
{
    platform::failure::step(QStringLiteral("MEM_PAN"), [&] {
        Txt[0]->setText(strEntidad);
        Txt[1]->setText(strSucursal);
        Txt[2]->setText(strDC);
        Txt[3]->setText(strCuenta);
    });
}

// Reverse of MEM_PAN, but guided by the radio buttons: a payment letter blanks the four account
// members whatever they held before.
void F_CAMBIARFP::PAN_MEM()
{
    platform::failure::step(QStringLiteral("PAN_MEM"), [&] {
        if (Opt[0]->isChecked()) {
            strCuenta = trim(Txt[3]->text());
            strDC = trim(Txt[2]->text());
            strSucursal = trim(Txt[1]->text());
            strEntidad = trim(Txt[0]->text());
            booDomiciliacion = true;
        } else {
            strCuenta.clear();
            strDC.clear();
            strEntidad.clear();
            strSucursal.clear();
            booDomiciliacion = false;
        }
    });
}

// Checks the members and not the boxes, so PAN_MEM has to run first. An exception during the check
// is shown and counts as invalid data, which keeps cmd_Click from storing.
bool F_CAMBIARFP::booValidarDatosBancarios()
{
    bool correcto = true;
    try {
        general::clsValBanco val;
        val.strCuenta(strCuenta);
        val.strDC(strDC);
        val.strSucursal(strSucursal);
        val.strEntidad(strEntidad);
        if (!val.booValidar()) {
            platform::msgBox(
                strIdioma() == QLatin1String("C") ? QStringLiteral("Datos Bancarios Incorrectos")
                                                  : QStringLiteral("Banku-Datuak oker daude"),
                platform::Buttons::Ok, platform::Icon::Information, QStringLiteral("Tarmendia"));
            correcto = false;
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Validar Datos Bancarios"), e);
        correcto = false;
    }
    return correcto;
}

// Returns true when the account may be dropped. It looks at the loaded copy because choosing the
// payment letter has already emptied the boxes. One part that is not blank is enough to ask; with
// all four blank there is nothing to lose and no question appears.
bool F_CAMBIARFP::booConfirmarBorrarCuenta()
{
    bool booHayCuenta = false;
    for (const QString &s : m_strCargadas)
        booHayCuenta = booHayCuenta || !trim(s).isEmpty();
    if (!booHayCuenta)
        return true;
    const QString texto = objGesPresentacion
                              ? objGesPresentacion->strTexto(QStringLiteral("M_CUENTA_CARTA_PAGO"))
                              : QString();
    if (platform::msgBox(texto, platform::Buttons::YesNo, platform::Icon::Question,
                         windowTitle()) == platform::Answer::Yes)
        return true;
    // No: the payment form and the account as they were loaded, nothing stored.
    strEntidad = m_strCargadas[0];
    strSucursal = m_strCargadas[1];
    strDC = m_strCargadas[2];
    strCuenta = m_strCargadas[3];
    booDomiciliacion = m_booDomiciliacionCargada;
    const int elegida = booDomiciliacion ? 0 : 1;
    Opt[elegida]->setChecked(true);
    // Same order as in Form_Load. If direct debit was loaded, its button is checked again, the
    // boxes are enabled and MEM_PAN refills them.
    Opt_Click(elegida);
    MEM_PAN();
    return false;
}

void F_CAMBIARFP::cmd_Click(int p_intIndice)
{
    // Lets pending events finish before the boxes and buttons are read.
    QCoreApplication::processEvents();
    if (p_intIndice == 1) {
        booAceptar = false;
        done(QDialog::Rejected);
        return;
    }
    // Accepted only once the writer has stored the data.
    booAceptar = false;
    try {
        // Asked before PAN_MEM, which would blank the account members. After a No the loaded state
        // is back on screen and the dialog stays open for another choice.
        if (Opt[1]->isChecked() && !booConfirmarBorrarCuenta())
            return;
        PAN_MEM();
        // A payment letter has no account to check. When validation fails, the members already
        // hold the typed values, so the caller must not use them unless booAceptar is true.
        if (Opt[0]->isChecked() && !booValidarDatosBancarios())
            return;
        const auto escritor =
            objGesPresentacion ? objGesPresentacion->objGrabDatosBanco() : nullptr;
        // A missing writer is raised as an error instead of passed over, since otherwise the
        // dialog could look accepted with nothing stored.
        if (!escritor)
            runtime::raise(runtime::err::ObjectNotSet);
        // For a payment letter the four account fields arrive here empty, so the writer receives
        // blanks in place of the earlier account.
        escritor->strNif = strNif;
        escritor->strCuenta = strCuenta;
        escritor->strDC = strDC;
        escritor->strEntidad = strEntidad;
        escritor->strSucursal = strSucursal;
        escritor->strIdioma = strIdioma();
        // A false result leaves the dialog open with booAceptar still false, and the user can try
        // again or cancel.
        if (!escritor->booMEM_BAS())
            return;
        booAceptar = true;
        done(QDialog::Accepted);
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Clik Botón"), e);
        booAceptar = false;
    }
}

void F_CAMBIARFP::reject()
{
    // Esc and the close box act as Cancelar.
    booAceptar = false;
    QDialog::reject();
}

void F_CAMBIARFP::closeEvent(QCloseEvent *event)
{
    booAceptar = false;
    QDialog::closeEvent(event);
}

} // namespace submission

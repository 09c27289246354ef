/*
 * Lets the user replace one declarant's NIF and carries the change through the database. Loading
 * moves the incoming number into a private copy and empties the public one, which is filled again
 * only after a successful update. Leaving the text box reformats the number, and accepting then
 * checks it, looks for it among the existing persons and updates three tables within one
 * transaction. A refusal at any stage leaves the window open for another try.
 */
#include "main/F_NIF.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "general/clsValNIF.h"
#include "main/PantallasPrograma.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/ctlTextBox.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "screens/clsGestorPantallas.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace mainprogram::VarGlobal;

namespace mainprogram {

F_NIF::F_NIF(QWidget *parent)
    : ModalWindow(QStringLiteral("F_NIF"), parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Nif del Declarante"));
    setFixedSize(platform::twipsSize(4800, 2295));

    fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fra_0"));
    fra->setProperty("index", 0);
    fra->setGeometry(platform::twipsRect(120, 60, 4560, 1440));
    // Index 1 is the instruction at the top and index 0 the caption beside the box.
    Lbl[1] = new QLabel(QStringLiteral("Introdisca el nuevo Nif del declarante"), fra);
    Lbl[1]->setGeometry(platform::twipsRect(120, 300, 4320, 285));
    Lbl[0] = new QLabel(QStringLiteral("Nif"), fra);
    Lbl[0]->setGeometry(platform::twipsRect(120, 780, 1200, 315));
    for (int i = 0; i < 2; ++i) {
        Lbl[i]->setObjectName(QStringLiteral("Lbl_%1").arg(i));
        Lbl[i]->setProperty("index", i);
    }
    Txt = new ctlTextBox(fra);
    Txt->setObjectName(QStringLiteral("Txt_0"));
    Txt->setProperty("index", 0);
    Txt->setGeometry(platform::twipsRect(1440, 780, 1800, 315));
    connect(Txt, &ctlTextBox::LostFocus, this, &F_NIF::Txt_LostFocus);

    const char *textos[] = {"&Aceptar", "&Cancelar"};
    for (int i = 0; i < 2; ++i) {
        // The button takes the focus first: the box's leaving step runs before the click.
        Cmd[i] = arrayButton(
            QStringLiteral("Cmd"), i, this, [this](int index) { Cmd_Click(index); }, true);
        Cmd[i]->setText(QString::fromUtf8(textos[i]));
        Cmd[i]->setGeometry(platform::twipsRect(1320 + i * 1680, 1650, 1455, 435));
    }
}

void F_NIF::keyPressEvent(QKeyEvent *event)
{
    // No close box: Esc is the cancel button, as in every window that has one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through the button runs Cmd_Click(1); QDialog's own handling of Esc would call
        // reject() and bypass it.
        event->accept();
        Cmd[1]->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void F_NIF::Form_Load()
{
    platform::failure::step(QStringLiteral("Form load"), [&] {
        strNombre = QStringLiteral("F_NIF");
        booModificado = false;
        // The old number must be saved before strNif is cleared: it fills the box below and later
        // selects the rows to update.
        m_strNifViejo = strNif;
        strNif.clear();
        booInicializarPantalla(strNombre, *this, strIdioma, false);
        if (goGestorPantallas && goGestorObjetos)
            goGestorPantallas->InicializarInterfaz(this, *goGestorObjetos, strNombre, strIdioma);
        Txt->setText(m_strNifViejo);
    });
}

void F_NIF::Txt_LostFocus()
{
    try {
        general::clsValNIF oNif;
        // Automatic formatting is switched on before the value goes in, so that the value read
        // back is the formatted one. If anything throws, the text stays as typed and is still
        // checked on accepting.
        oNif.booAutoFormato(true);
        oNif.strValor(Txt->Text());
        Txt->setText(oNif.strValor());
    } catch (...) {
    }
}

void F_NIF::Cmd_Click(int index)
{
    try {
        QApplication::processEvents();
        // The results are reset before the button is looked at, so cancelling, a refused number
        // and an error all leave an empty strNif and a false booModificado.
        booModificado = false;
        strNif.clear();
        const QString strNuevo = Txt->Text();
        if (index == 1) {
            close();
            return;
        }
        // The update runs only if validation passed. The text of the box is what gets stored,
        // including any formatting applied when the focus left it.
        if (!booValidarNif(strNuevo, m_strNifViejo) || !booActualizarNif(strNuevo, m_strNifViejo))
            return;
        strNif = strNuevo;
        booModificado = true;
        close();
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Cmd Click"), e);
    }
}

void F_NIF::mensaje(const QString &p_strGrupo, int p_lngNumero)
{
    platform::msgBox(QZ110_MAIN::strObtenerMensaje(p_strGrupo, p_lngNumero, strIdioma).toString(),
                     platform::Buttons::Ok, platform::Icon::Information, windowTitle());
}

bool F_NIF::booValidarNif(const QString &p_strNuevo, const QString &p_strViejo)
{
    return platform::failure::guarded(QStringLiteral("Validar Nif"), false, [&]() -> bool {
        general::clsValNIF oNif;
        oNif.strValor(p_strNuevo);
        if (!oNif.booVal_Correcto()) {
            mensaje(QStringLiteral("VAL"), 7);
            return false;
        }
        // The one validator object is used for both numbers, so the new number's kind must be read
        // before the old value replaces it.
        const bool booNuevoPF = oNif.booPF();
        oNif.strValor(p_strViejo);
        const bool booViejoPJ = oNif.booPJ();
        // One flag asks for PF and the other for PJ, so equal values mean different kinds. New PF
        // with old PJ gives true and true and is refused; PF with an old number that is not PJ
        // gives true and false and passes.
        if (booNuevoPF == booViejoPJ) {
            mensaje(QStringLiteral("VAL"), 9);
            return false;
        }
        return true;
    });
}

bool F_NIF::booActualizarNif(const QString &p_strNuevo, const QString &p_strViejo)
{
    return platform::failure::guarded(QStringLiteral("Update NIf"), false, [&]() -> bool {
        // Typing the current number again is refused here too, since the search finds the
        // declarant's own PERSONAS row.
        if (booExisteNif(p_strNuevo)) {
            mensaje(QStringLiteral("CLS"), 3);
            return false;
        }
        if (!goBDEscritura || !goBDEscritura->Dtb)
            return false;
        using platform::db::quoteText;
        // The statements below put no quotation marks round their placeholders, so quoteText has
        // to supply the complete literal. Passing both values to one arg() call also keeps a
        // percent sequence in the first from being replaced by the second.
        const QString nuevo = quoteText(p_strNuevo);
        const QString viejo = quoteText(p_strViejo);
        // No relation carries the change over: the declarant and its declarations move too.
        platform::db::Transaction tx(*goBDEscritura->Dtb);
        if (!goBDEscritura->booEjecutarSQL(
                QStringLiteral("UPDATE PERSONAS SET NIF = %1 WHERE NIF = %2").arg(nuevo, viejo),
                true, true, true))
            return false;
        if (!goBDEscritura->booEjecutarSQL(
                QStringLiteral("UPDATE DECLARANTES SET NIF = %1 WHERE NIF = %2").arg(nuevo, viejo),
                true, true))
            return false;
        if (!goBDEscritura->booEjecutarSQL(
                QStringLiteral("UPDATE DECLARACION110 SET NIF = %1 WHERE NIF = %2")
                    .arg(nuevo, viejo),
                true, true))
            return false;
        // Reached only when all three updates have succeeded; each earlier return leaves the
        // transaction uncommitted.
        tx.commit();
        return true;
    });
}

bool F_NIF::booExisteNif(const QString &p_strNif)
{
    return platform::failure::guarded(QStringLiteral("Existe Nif"), false, [&]() -> bool {
        runtime::Collection colFilas;
        // False here means only that nothing was found. The caller tests the same pointer straight
        // afterwards, so no update follows without a database.
        if (!goBDEscritura)
            return false;
        goBDEscritura->booRecuperarDatosSQL(
            QStringLiteral("SELECT NIF FROM PERSONAS WHERE NIF = %1")
                .arg(platform::db::quoteText(p_strNif)),
            colFilas, false);
        return colFilas.count() > 0;
    });
}

} // namespace mainprogram

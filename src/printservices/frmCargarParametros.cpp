/*
 * Builds a parameter dialog at run time from definition rows, fills it from an INI file and writes
 * the values back on accept. The caller fills colPlantillaForm first and then calls
 * booCrearControles, which gets the row positions from disposicion and records the value controls
 * in m_filas. Accepting walks m_filas to fill colValores and the INI file, and the file picker
 * uses the same vector to find the text box it must set. booAceptar carries the outcome of the two
 * closing buttons.
 */
#include "printservices/frmCargarParametros.h"

#include "general/FuncionesBasicas.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/dialogs/StandardTexts.h"
#include "platform/print/Printers.h"
#include "runtime/Error.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace printservices {

using runtime::CollectionPtr;

namespace {

constexpr int kLeftEtiqueta = 180, kAnchoEtiqueta = 3075, kAltoEtiqueta = 255;
constexpr int kLeftValor = 3360, kAnchoValor = 4515, kAltoValor = 315;
constexpr int kLeftBoton = 7980, kAnchoBoton = 435;
constexpr int kLeftAceptar = 8640, kAnchoAceptar = 1215, kAltoAceptar = 375;

// Positions of the fields used here within a definition row's collection.
enum Item { itmSeccion = 3, itmClave = 4, itmNombre = 5, itmControl = 9 };

QString itemDe(const CollectionPtr &fila, int item)
{
    return fila->item(item).toString();
}

// The parent owns the new control, so nothing here deletes it. Index 0 is used for the four
// controls the constructor makes; the rows count from 1.
template <typename W> W *nuevo(QWidget *padre, const QString &nombre, int indice)
{
    auto *w = new W(padre);
    w->setObjectName(nombre + QStringLiteral("_%1").arg(indice));
    w->setProperty("index", indice);
    return w;
}

} // namespace

frmCargarParametros::frmCargarParametros(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCargarParametros"));
    setWindowTitle(QStringLiteral("Cargar Parámetros"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // A provisional height; booCrearControles sets the final one once the number of rows is known.
    setFixedSize(platform::twipsSize(kAncho, 2400));
    strFicheroINI =
        platform::path::join(platform::writableProgramFolder(), QStringLiteral("~FicPar.ini"));

    lblEntradaTexto0 = nuevo<QLabel>(this, QStringLiteral("lblEntradaTexto"), 0);
    lblEntradaTexto0->setGeometry(
        platform::twipsRect(kLeftEtiqueta, 0, kAnchoEtiqueta, kAltoEtiqueta));
    txtEntradaParametro0 = nuevo<QLineEdit>(this, QStringLiteral("txtEntradaParametro"), 0);
    txtEntradaParametro0->setGeometry(platform::twipsRect(kLeftValor, 0, kAnchoValor, kAltoValor));
    cmdEscogerFichero0 = nuevo<QPushButton>(this, QStringLiteral("cmdEscogerFichero"), 0);
    cmdEscogerFichero0->setText(QStringLiteral("..."));
    cmdEscogerFichero0->setGeometry(platform::twipsRect(kLeftBoton, 0, kAnchoBoton, kAltoValor));
    cboLista0 = nuevo<QComboBox>(this, QStringLiteral("cboLista"), 0);
    cboLista0->setGeometry(platform::twipsRect(kLeftValor, 0, kAnchoValor, kAltoValor));

    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Buttons in a QDialog are auto-default unless told otherwise and take over Enter while they
    // have the focus. Switching it off keeps Enter on cmdAceptar.
    cmdCancelar->setAutoDefault(false);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

// Works on the control kinds alone and touches no widget. Kinds other than the three known ones
// get no row and leave no gap. For "TXT", "", "PRI" the rows are 1 at 200 and 2 at 700, the height
// is 2 * 500 + 700 = 1700, and the buttons go at 250 and 700.
frmCargarParametros::Disposicion frmCargarParametros::disposicion(const QStringList &p_colControles)
{
    Disposicion d;
    int top = 200;
    int indice = 1;
    for (const QString &control : p_colControles) {
        if (control != QLatin1String("TXT") && control != QLatin1String("SFC") &&
            control != QLatin1String("PRI"))
            continue;
        d.filas.append({indice, control, top});
        ++indice;
        top += 500;
    }
    d.intAlto = int(d.filas.size()) * 500 + 700;
    d.intTopAceptar = d.intAlto - 1450;
    d.intTopCancelar = d.intAlto - 1000;
    return d;
}

bool frmCargarParametros::booCrearControles()
{
    try {
        lblEntradaTexto0->hide();
        txtEntradaParametro0->hide();
        cmdEscogerFichero0->hide();
        cboLista0->hide();

        QStringList controles;
        QVector<CollectionPtr> filas;
        for (const runtime::Variant &v : colPlantillaForm) {
            const CollectionPtr fila = v.toCollection();
            controles << itemDe(fila, itmControl);
            filas << fila;
        }
        const Disposicion d = disposicion(controles);
        // One slot more than there are rows, because row indices start at 1. Slot 0 keeps its null
        // pointers and is passed over on accept.
        m_filas = QVector<ControlesFila>(d.filas.size() + 1);
        QWidget *anterior = nullptr;
        // Chains the tab order pair by pair, so controls must be handed over in the order the user
        // should step through them.
        auto enOrden = [&](QWidget *w) {
            if (anterior)
                setTabOrder(anterior, w);
            anterior = w;
        };
        int k = 0;
        for (const CollectionPtr &fila : filas) {
            const QString control = itemDe(fila, itmControl);
            // Walks the definitions and the layout in step: k moves on only when the kinds match.
            // With "TXT", "", "PRI" the empty kind differs from the waiting "PRI", so it is
            // skipped and k stays at 1. This relies on disposicion keeping the order and applying
            // the same filter.
            if (k >= d.filas.size() || d.filas[k].strControl != control)
                continue;
            const Fila &f = d.filas[k++];
            const QString nombre = itemDe(fila, itmNombre);
            // Read from the same section and key that cmdAceptar_Click writes, so a value accepted
            // once is offered again.
            const QString valor = general::FuncionesBasicas::INI_strLeerString(
                strFicheroINI, itemDe(fila, itmSeccion), itemDe(fila, itmClave), QString());

            auto *lbl = nuevo<QLabel>(this, QStringLiteral("lblEntradaTexto"), f.intIndice);
            lbl->setText(itemDe(fila, itmClave) + QStringLiteral(":"));
            lbl->setProperty("Tag", nombre);
            lbl->setGeometry(
                platform::twipsRect(kLeftEtiqueta, f.intTop + 50, kAnchoEtiqueta, kAltoEtiqueta));
            lbl->show();
            if (control == QLatin1String("PRI")) {
                auto *cbo = nuevo<QComboBox>(this, QStringLiteral("cboLista"), f.intIndice);
                // Editable so that a stored printer name that is not in the list can still be
                // shown and kept.
                cbo->setEditable(true);
                cbo->setProperty("Tag", nombre);
                cbo->setGeometry(
                    platform::twipsRect(kLeftValor, f.intTop, kAnchoValor, kAltoValor));
                cbo->addItems(platform::printers::printerNames());
                // Set after the list is filled: the first item added to an empty combo box becomes
                // current and would replace the text.
                cbo->setCurrentText(valor);
                cbo->show();
                enOrden(cbo);
                m_filas[f.intIndice].cbo = cbo;
            } else {
                auto *txt =
                    nuevo<QLineEdit>(this, QStringLiteral("txtEntradaParametro"), f.intIndice);
                txt->setProperty("Tag", nombre);
                txt->setGeometry(
                    platform::twipsRect(kLeftValor, f.intTop, kAnchoValor, kAltoValor));
                txt->setText(valor);
                txt->show();
                enOrden(txt);
                m_filas[f.intIndice].txt = txt;
                if (control == QLatin1String("SFC")) {
                    auto *cmd =
                        nuevo<QPushButton>(this, QStringLiteral("cmdEscogerFichero"), f.intIndice);
                    cmd->setText(QStringLiteral("..."));
                    cmd->setAutoDefault(false);
                    cmd->setProperty("Tag", nombre);
                    cmd->setGeometry(
                        platform::twipsRect(kLeftBoton, f.intTop, kAnchoBoton, kAltoValor));
                    // Copied because the click handler runs after this function has returned, when
                    // the local layout that f refers to is gone.
                    const int indice = f.intIndice;
                    connect(cmd, &QPushButton::clicked, this,
                            [this, indice] { cmdEscogerFichero_Click(indice); });
                    cmd->show();
                    enOrden(cmd);
                }
            }
        }
        // The closing buttons existed before the rows, so they are chained last to put them after
        // every row in the tab order.
        enOrden(cmdAceptar);
        enOrden(cmdCancelar);
        setFixedSize(platform::twipsSize(kAncho, d.intAlto));
        cmdAceptar->setGeometry(
            platform::twipsRect(kLeftAceptar, d.intTopAceptar, kAnchoAceptar, kAltoAceptar));
        cmdCancelar->setGeometry(
            platform::twipsRect(kLeftAceptar, d.intTopCancelar, kAnchoAceptar, kAltoAceptar));
        return true;
    } catch (const std::exception &e) {
        platform::msgBox(platform::failure::describe(e), platform::Buttons::OkCancel,
                         platform::Icon::None, QStringLiteral("booCrearControles"));
    }
    return false;
}

// Sets booAceptar first and takes it back if anything throws. The dialog closes only after all
// rows are stored; on a failure it stays open, and values already written to the INI file remain
// there.
void frmCargarParametros::cmdAceptar_Click()
{
    try {
        booAceptar = true;
        // Emptied so that a second attempt after a failure does not add the same names again.
        colValores.clear();
        for (const ControlesFila &f : m_filas) {
            QWidget *w = f.txt ? static_cast<QWidget *>(f.txt) : f.cbo;
            // isHidden looks at the control's own flag, not at whether the dialog is on screen.
            // Slot 0 drops out here through its null pointer.
            if (!w || w->isHidden())
                continue;
            const QString texto = f.txt ? f.txt->text() : f.cbo->currentText();
            const QString nombre = w->property("Tag").toString();
            colValores.add(texto, nombre);
            // The Tag holds the definition's name, so colPlantillaForm must be keyed by that name
            // for the row to be found again.
            const CollectionPtr fila = colPlantillaForm.item(nombre).toCollection();
            // A failed write is turned into an exception so that it reaches the catch below and
            // the dialog is not accepted.
            if (!general::FuncionesBasicas::INI_intEscribirString(
                    strFicheroINI, itemDe(fila, itmSeccion), itemDe(fila, itmClave), texto))
                runtime::raise(runtime::err::PathFileAccess);
        }
        hide();
        done(QDialog::Accepted);
    } catch (...) {
        booAceptar = false;
    }
}

void frmCargarParametros::cmdCancelar_Click()
{
    booAceptar = false;
    reject();
}

void frmCargarParametros::cmdEscogerFichero_Click(int p_intIndice)
{
    QFileDialog dialogo(this, QStringLiteral("Seleccione un Archivo"), QString(),
                        QStringLiteral("*.*"));
    dialogo.setObjectName(QStringLiteral("cdlSeleccionarFichero"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    platform::localizeFileDialog(dialogo);
    // Cancelling leaves the text box as it was. A chosen file only changes the text; it is stored
    // when the dialog is accepted.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QString fichero = dialogo.selectedFiles().first();
    if (!fichero.isEmpty() && p_intIndice < m_filas.size() && m_filas[p_intIndice].txt)
        m_filas[p_intIndice].txt->setText(fichero);
}

} // namespace printservices

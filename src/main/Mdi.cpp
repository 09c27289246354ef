/*
 * Runs the main window: it builds the menu, holds the declarant and declaration lists as maximised
 * child windows, and starts the printing, import, backup and restore tasks. The language in
 * m_strIdioma is handed to the windows and services it opens, so it should be set before the first
 * show, which loads the texts. Backup and restore follow one path: take exclusive access, close
 * the writing connection, work on the file, then call Reconectar, which ends the program if the
 * database or the shared access cannot be had again. Closing is refused while a list or another
 * window is open, except after Terminar.
 */
#include "main/Mdi.h"

#include "backup/clsGestorCopiaSeguridad.h"
#include "common/B_Utilidades_Comun.h"
#include "common/B_Utilidades_ComunVentanas.h"
#include "common/KOV_FIC.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "general/clsFicheroTemporal.h"
#include "main/ClsConversionBD.h"
#include "main/ClsImportador.h"
#include "main/ClsPresentacion.h"
#include "main/F_ATTCON.h"
#include "main/F_DECLARACION110.h"
#include "main/F_DECLARACION_LISTA.h"
#include "main/F_DECLARANTE_LISTA.h"
#include "main/F_ESCUDO.h"
#include "main/FicherosPrograma.h"
#include "main/PantallasPrograma.h"
#include "main/ProgramaINI.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/clsDeclarante.h"
#include "main/clsGestorRed.h"
#include "platform/Clock.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "runtime/Strings.h"
#include "submission/clsGesPresentacion.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>

namespace mainprogram {

using namespace VarGlobal;

namespace {
// Holds the one main window. The QPointer goes back to null by itself when the window is
// destroyed, so instancia() gives null before and after its life and callers must check for it.
QPointer<Mdi> &unica()
{
    static QPointer<Mdi> m;
    return m;
}
// Backup and restore both identify the copy with this key, so a change here affects them together.
const QString kClave = QStringLiteral("COP_") + QStringLiteral("110/111") + QStringLiteral("_") +
                       QZ110_MAIN::kEjercicio;
// The folder of the last backup copy written, in the settings file.
const QString kSeccionCopia = QStringLiteral("Copia de Seguridad");
const QString kClaveCarpetaCopia = QStringLiteral("UltimaCarpeta");
} // namespace

Mdi *Mdi::instancia()
{
    return unica();
}

Mdi::Mdi(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Mdi"));
    // Registered first, so that instancia() already answers while the rest of the window is being
    // built.
    unica() = this;
    setWindowTitle(QStringLiteral("Mdi_"));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // A maximised declaration is never cut at its right or bottom edge.
    m_mdiArea->setMinimumSize(
        platform::twipsSize(F_DECLARACION110::kAnchoFra, F_DECLARACION110::kAltoFra));
    setCentralWidget(m_mdiArea);
    // Put off to the next turn of the event loop, when the change of active child is over and
    // currentSubWindow() and its state have settled.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this,
            [this] { QTimer::singleShot(0, this, &Mdi::PonerTitulo); });
    stbMDI = new QStatusBar(this);
    stbMDI->setObjectName(QStringLiteral("stbMDI"));
    setStatusBar(stbMDI);

    // Makes a menu title: an action that carries its own empty menu, both owned by the window. The
    // caller fills the menu and puts the action into the bar or into another menu, as is done for
    // the language.
    const auto titulo = [this](const QString &nombre, const QString &texto) {
        auto *menu = new QMenu(this);
        QAction *a = crearAccion(nombre, 0, texto);
        a->setMenu(menu);
        return std::pair(a, menu);
    };
    auto [aDeclarante, mDeclarante] =
        titulo(QStringLiteral("MnuDeclarante"), QStringLiteral("Declarante_"));
    // The three entries share the name MnuDec and differ by index, which is also what MnuDec_Click
    // receives: 1 opens the list, 3 leaves. The separator holds index 2 and is connected to
    // nothing.
    QAction *abrir = crearAccion(QStringLiteral("MnuDec"), 1, QStringLiteral("&Abrir_"));
    // A separator draws no text: Qt would show a separator's text as a section title.
    QAction *separador = crearAccion(QStringLiteral("MnuDec"), 2, QString());
    separador->setSeparator(true);
    QAction *salir = crearAccion(QStringLiteral("MnuDec"), 3, QStringLiteral("&Salir_"));
    mDeclarante->addActions({abrir, separador, salir});
    connect(abrir, &QAction::triggered, this, [this] { MnuDec_Click(1); });
    connect(salir, &QAction::triggered, this, [this] { MnuDec_Click(3); });

    auto [aUtil, mUtil] = titulo(QStringLiteral("mnuUtil"), QStringLiteral("Utilidades_"));
    QAction *hacer =
        crearAccion(QStringLiteral("mnuHacerCS"), 0, QStringLiteral("Hacer Copia de Seguridad_"));
    QAction *recuperar = crearAccion(QStringLiteral("mnuRecuperarCS"), 0,
                                     QStringLiteral("Recuperar Copia de Seguridad_"));
    QAction *iva = crearAccion(QStringLiteral("mnuImportarIVA"), 0,
                               QStringLiteral("Importar Declarantes IVA_"));
    QAction *m190 = crearAccion(QStringLiteral("mnuImportar190"), 0,
                                QStringLiteral("Importar Declarantes 190_"));
    auto [aIdioma, mIdioma] = titulo(QStringLiteral("mnuIdioma"), QStringLiteral("Idioma_"));
    mnuIdCas = crearAccion(QStringLiteral("mnuIdCas"), 0, QStringLiteral("Castellano_"));
    mnuIdEus = crearAccion(QStringLiteral("mnuIdEus"), 0, QStringLiteral("Euskera_"));
    // Qt flips the mark of a checkable action on each click and these two are in no exclusive
    // group; CambiarIdioma therefore sets both marks itself.
    mnuIdCas->setCheckable(true);
    mnuIdEus->setCheckable(true);
    mIdioma->addActions({mnuIdCas, mnuIdEus});
    mUtil->addActions({hacer, recuperar, iva, m190, aIdioma});
    connect(hacer, &QAction::triggered, this, &Mdi::mnuHacerCS_Click);
    connect(recuperar, &QAction::triggered, this, &Mdi::mnuRecuperarCS_Click);
    connect(mnuIdCas, &QAction::triggered, this, [this] { CambiarIdioma(QStringLiteral("C")); });
    connect(mnuIdEus, &QAction::triggered, this, [this] { CambiarIdioma(QStringLiteral("E")); });
    connect(iva, &QAction::triggered, this, &Mdi::mnuImportarIVA_Click);
    connect(m190, &QAction::triggered, this, &Mdi::mnuImportar190_Click);

    QAction *impresion =
        crearAccion(QStringLiteral("MnuImpresion"), 0, QStringLiteral("Impresión/Internet_"));
    connect(impresion, &QAction::triggered, this, &Mdi::MnuImpresion_Click);

    auto [aAyuda, mAyuda] = titulo(QStringLiteral("mnuAyuda"), QStringLiteral("Ayuda_"));
    QAction *consultas =
        crearAccion(QStringLiteral("mnuAyCons"), 0, QStringLiteral("Atención a consultas_"));
    mAyuda->addAction(consultas);
    connect(consultas, &QAction::triggered, this, &Mdi::mnuAyCons_Click);

    // The printing entry has no menu, so a click on the bar itself triggers it.
    menuBar()->addActions({aDeclarante, aUtil, impresion, aAyuda});
}

Mdi::~Mdi()
{
    // The unload releases the services; the network manager lives on to the process's end.
    QZ110_MAIN::LiberarObjetosGlobales();
}

// Names the action after its base name and index, for instance MnuDec and 3 give MnuDec_3, and
// keeps the index as a property too. The window owns the action.
QAction *Mdi::crearAccion(const QString &p_strNombre, int p_intIndice, const QString &p_strTexto)
{
    auto *a = new QAction(p_strTexto, this);
    a->setObjectName(p_strNombre + QLatin1Char('_') + QString::number(p_intIndice));
    a->setProperty("index", p_intIndice);
    return a;
}

// Reduces whatever comes in to E or C: " e " gives E, while an empty or unknown code gives C. Menu
// marks and screen texts are left alone here; MDIForm_Load or CambiarIdioma brings them into line.
void Mdi::setStrIdioma(const QString &p_strIdioma)
{
    m_strIdioma = runtime::uCase(runtime::trim(p_strIdioma)) == QLatin1String("E")
                      ? QStringLiteral("E")
                      : QStringLiteral("C");
    platform::setMessageLanguage(m_strIdioma);
}

// Loads the texts before the window is first seen. Later show events, such as the one after a
// minimise, skip the load.
void Mdi::showEvent(QShowEvent *event)
{
    if (!m_booCargado) {
        // Set before the call, so that a show event arriving during the load cannot start it
        // again.
        m_booCargado = true;
        MDIForm_Load();
    }
    QMainWindow::showEvent(event);
}

// Qt handles the event first and its result is what is returned; the program's activation and
// caption work comes after it.
bool Mdi::event(QEvent *event)
{
    const bool r = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        MDIForm_Activate();
    // m_booPoniendoTitulo marks the change made by PonerTitulo itself. Without it each caption
    // written there would come back here and ask for another pass.
    if (event->type() == QEvent::WindowTitleChange && !m_booPoniendoTitulo) {
        // The program's caption, or the frame's work on a maximised child's name: a child
        // maximised while another still was, then the other closing, leaves the caption
        // alone, without the child in front.
        if (!windowTitle().contains(QLatin1String(" - [")))
            m_strTitulo = windowTitle();
        // The caption is rebuilt after the current event, so that the frame's own change is
        // finished before PonerTitulo compares against it.
        QTimer::singleShot(0, this, &Mdi::PonerTitulo);
    }
    return r;
}

// Builds the caption from the program's own title plus the name of the current child when that is
// maximised: a title T and a child named Lista give "T - [Lista]". A child that is not maximised
// or has no name adds nothing.
void Mdi::PonerTitulo()
{
    QString titulo = m_strTitulo;
    const QMdiSubWindow *sub = m_mdiArea->currentSubWindow();
    if (sub && sub->isMaximized() && !sub->windowTitle().isEmpty())
        titulo += QStringLiteral(" - [") + sub->windowTitle() + QLatin1Char(']');
    // Leaving early on an equal caption avoids a needless change event and lets repeated requests
    // from the timers end here.
    if (windowTitle() == titulo)
        return;
    m_booPoniendoTitulo = true;
    setWindowTitle(titulo);
    m_booPoniendoTitulo = false;
}

void Mdi::MDIForm_Load()
{
    // m_strIdioma holds C or E, whichever way it was set, so exactly one of the two language marks
    // is on after this.
    platform::failure::step(QStringLiteral("MDI:Load"), [&] {
        booInicializarPantalla(QStringLiteral("MDI"), *this, m_strIdioma, false);
        common::B_Utilidades_Comun::PonerVersionCaption(*this);
        mnuIdCas->setChecked(m_strIdioma == QLatin1String("C"));
        mnuIdEus->setChecked(!mnuIdCas->isChecked());
        // Arms the notice, which the next activation of the window then shows.
        m_booInformacion = false;
    });
}

// Comes with every activation of the window, but lets only the first one after the load through.
void Mdi::MDIForm_Activate()
{
    if (m_booInformacion)
        return;
    // Set before the notice is queued: closing the notice activates this window again and would
    // otherwise bring up a second one.
    m_booInformacion = true;
    // Once the main window has painted: the notice comes over it.
    QTimer::singleShot(0, this, &Mdi::MostrarInformacion);
}

// Shows the opening notice with its texts in both languages. An exception is dropped, so a notice
// that cannot be shown does not keep the user from working.
void Mdi::MostrarInformacion()
{
    try {
        F_ESCUDO oEscudo(this);
        oEscudo.strMsgCas1 =
            QStringLiteral("Este programa ha sido elaborado con la finalidad") +
            QStringLiteral(" de facilitarle la confección de su declaración del ") +
            QStringLiteral("I.R.P.F.-Retenciones modelos 110/111");
        oEscudo.strMsgEus1 = QStringLiteral("Programa hau P.F.E.Z.-Atxikipenen 110/111 ereduen "
                                            "aitorpena errazteko asmoz egina izan da.");
        oEscudo.strTituloCas = QStringLiteral("I.R.P.F - Retenciones Modelos 110/111");
        oEscudo.strTituloEus = QStringLiteral("P.F.E.Z - Atxipenak. Ereduak: 110/111");
        oEscudo.exec();
        // Lets the main window repaint where the notice stood before anything else runs.
        QCoreApplication::processEvents();
    } catch (...) {
    }
}

// Switches the menu texts, the caption and the message language, and writes the choice to the
// settings file. Lists opened later take the new language; those already open are not told here.
void Mdi::CambiarIdioma(const QString &p_strIdioma)
{
    try {
        const bool booCas = p_strIdioma == QLatin1String("C");
        // Done even when the language stays the same: clicking the entry already in use has just
        // taken its mark away, and this puts it back.
        mnuIdCas->setChecked(booCas);
        mnuIdEus->setChecked(!booCas);
        // PonerVersionCaption must follow booInicializarPantalla, the same order as in
        // MDIForm_Load, since both work on this window's texts.
        if (m_strIdioma != p_strIdioma) {
            m_strIdioma = p_strIdioma;
            platform::setMessageLanguage(m_strIdioma);
            booInicializarPantalla(QStringLiteral("MDI"), *this, m_strIdioma, false);
            common::B_Utilidades_Comun::PonerVersionCaption(*this);
        }
        common::B_Utilidades_Comun::EscribirINI(strCarpetaINIPrograma(), strNombreINIPrograma(),
                                                QStringLiteral("Opciones"),
                                                QStringLiteral("Idioma"), m_strIdioma);
    } catch (...) {
    }
}

void Mdi::MnuDec_Click(int index)
{
    try {
        if (index == 1) {
            // A list already open stays the one list: opening another would release the
            // lock of the declarant whose declarations are listed.
            for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
                if (qobject_cast<F_DECLARANTE_LISTA *>(sub->widget()) ||
                    qobject_cast<F_DECLARACION_LISTA *>(sub->widget())) {
                    m_mdiArea->setActiveSubWindow(sub);
                    return;
                }
            }
            // The collection that booNUEVO is given goes to the list as its DECLARANTE entry.
            runtime::CollectionPtr colDeclarante = runtime::newCollection();
            clsDeclarante().booNUEVO(colDeclarante);
            ListaDeclarantes(colDeclarante);
        } else if (index == 3) {
            // Goes through closeEvent, so leaving from the menu is refused under the same
            // conditions as the window's close button.
            close();
        }
    } catch (...) {
    }
}

// Opens the selection screen for printing and filing over the data database of the work folder,
// with the definitions of the program folder. The main window is disabled meanwhile.
void Mdi::MnuImpresion_Click()
{
    // Declared outside the try so that Cerrar() runs after a normal end, a configuration that did
    // not load and an exception alike.
    std::unique_ptr<submission::clsGesPresentacion> oGestor;
    try {
        oGestor = std::make_unique<submission::clsGesPresentacion>();
        auto oPresentacion = std::make_shared<ClsPresentacion>();
        oPresentacion->strIdioma = m_strIdioma;
        oGestor->strIdioma = m_strIdioma;
        oGestor->strBD = QZ110_MAIN::strFichero(gstrCarpetaTrabajo, ficheros::BD_DATOS);
        oGestor->strCaption =
            QZ110_MAIN::strObtenerMensaje(QStringLiteral("PAN"), 20, m_strIdioma).toString();
        oGestor->strConsulta = QStringLiteral("LST03");
        oGestor->strFicConfiguracion = strFicheroINIPrograma();
        oGestor->booExclusivo = false;
        oGestor->booHabilitarFormaPago = true;
        oGestor->objPresentacion = oPresentacion;
        // When the configuration does not load, no screen is shown and the main window is never
        // disabled.
        if (oGestor->booCargarConfiguracion(
                QZ110_MAIN::strFichero(platform::programFolder(), ficheros::BD_DEFINICIONES))) {
            setEnabled(false);
            // A disabled window still takes the window manager's close: refused meanwhile.
            ++m_intEsperas;
            // Lowers the counter on an exception too. Were it left above zero,
            // VentanaPropiaAbierta would report the window as busy and it could not be closed by
            // the user any more.
            const auto fin = qScopeGuard([this] { --m_intEsperas; });
            oGestor->booMostrarPantallaSeleccion();
            setEnabled(true);
            activateWindow();
        }
    } catch (const std::exception &e) {
        // An exception from the selection screen skips the setEnabled(true) above; without this
        // the main window would stay dead to input.
        setEnabled(true);
        platform::failure::show(QStringLiteral("Menu Impresión/Internet"), e);
    }
    // Null when the constructor itself threw, and then there is nothing to close.
    if (oGestor)
        oGestor->Cerrar();
}

void Mdi::mnuAyCons_Click()
{
    try {
        F_ATTCON oAtencion(this);
        oAtencion.strIdioma = m_strIdioma;
        oAtencion.exec();
    } catch (...) {
    }
}

// Opens the declarant list as a maximised child window. The caller's collection, when there is
// one, travels in Datos under the key DECLARANTE; a null pointer adds no entry. The returned
// Variant is empty on success and on failure, so it tells the caller nothing.
runtime::Variant Mdi::ListaDeclarantes(runtime::CollectionPtr &p_Declarante)
{
    return platform::failure::guarded(
        QStringLiteral("Lista declarantes"), runtime::Variant(), [&]() -> runtime::Variant {
            // Back at the list of declarants nobody is being worked on, so the declarant lock is
            // let go before the list is built.
            if (goGestorRed)
                goGestorRed->Desbloquear(QStringLiteral("DECLARANTE"), QString());
            // Made without a parent: addSubWindow puts it into a frame, which owns it from then
            // on.
            auto *frm = new F_DECLARANTE_LISTA;
            if (p_Declarante)
                frm->Datos->add(runtime::Variant(p_Declarante), QStringLiteral("DECLARANTE"));
            frm->strIdioma = m_strIdioma;
            // Loaded before it goes into its frame, as the declaration list is: the frame
            // holds its painting back while it maximises.
            frm->Cargar();
            // Maximised, without a close box: only its exit button closes it.
            auto *sub = m_mdiArea->addSubWindow(frm, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                         Qt::WindowTitleHint);
            // The closed frame is deleted together with its list and leaves the area's list of
            // windows, which closeEvent wants empty.
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->showMaximized();
            return runtime::Variant();
        });
}

// Opens the declaration list in the same way as ListaDeclarantes, with two optional entries in
// Datos: the declarant under DECLARANTE and the declaration under DEC110. It does not touch the
// declarant lock, which has to last while that declarant's declarations are listed.
runtime::Variant Mdi::ListaDeclaraciones(runtime::CollectionPtr &p_Declarante,
                                         runtime::CollectionPtr &p_Declaracion)
{
    return platform::failure::guarded(
        QStringLiteral("Lista Declaraciones"), runtime::Variant(), [&]() -> runtime::Variant {
            auto *frm = new F_DECLARACION_LISTA;
            // Datos and the language must be filled in before Cargar(), which works from them.
            if (p_Declarante)
                frm->Datos->add(runtime::Variant(p_Declarante), QStringLiteral("DECLARANTE"));
            if (p_Declaracion)
                frm->Datos->add(runtime::Variant(p_Declaracion), QStringLiteral("DEC110"));
            frm->strIdioma = m_strIdioma;
            // Loaded before it goes into its frame, so that its caption takes the screen text.
            frm->Cargar();
            // Without a close box: only its back button closes it.
            auto *sub = m_mdiArea->addSubWindow(frm, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                         Qt::WindowTitleHint);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->showMaximized();
            return runtime::Variant();
        });
}

// Tells the open lists that the stored data changed, after an import or a restore. Child windows
// that are not a VentanaLista are passed over.
void Mdi::RefrescarListas()
{
    // Over a copy: a declaration list replaces itself with the declarant list.
    const QList<QMdiSubWindow *> lista = m_mdiArea->subWindowList();
    for (QMdiSubWindow *sub : lista)
        if (auto *ventana = qobject_cast<VentanaLista *>(sub->widget()))
            ventana->DatosCambiados();
}

// Lets the window close only when no list is open and no other window of the program is up. Open
// lists are not closed from here: they have to be left through their own buttons first.
void Mdi::closeEvent(QCloseEvent *event)
{
    // After Terminar the checks are skipped, because the program has lost its database or its
    // shared access and has to end even with lists open.
    if (!m_booTerminado) {
        if (!m_mdiArea->subWindowList().isEmpty()) {
            event->ignore();
            return;
        }
        // Closing now would release the services under the window still up: it comes to
        // the front instead.
        if (QWidget *otra = VentanaPropiaAbierta()) {
            event->ignore();
            // VentanaPropiaAbierta returns this window itself when only a wait is running; then
            // there is nothing to bring forward and the close is just refused.
            if (otra != this && otra->isVisible()) {
                otra->raise();
                otra->activateWindow();
            }
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

// Finds what stands in the way of closing: first a modal window, then another visible top-level
// window, and last this window itself while m_intEsperas is above zero. Null means that nothing
// does.
QWidget *Mdi::VentanaPropiaAbierta()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible())
            continue;
        const Qt::WindowType tipo = w->windowType();
        // Menus and tooltips are top-level widgets as well, but they pass and must not hold up a
        // close, such as one chosen from a menu.
        if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::Desktop)
            continue;
        return w;
    }
    return m_intEsperas > 0 ? this : nullptr;
}

// Shows the screen message with this number in the current language. Extra text, such as a file
// path, follows after one space: Mensaje(15, path) shows message 15, a space and the path.
void Mdi::Mensaje(int32_t p_lngNumero, const QString &p_strDetras)
{
    QString texto =
        QZ110_MAIN::strObtenerMensaje(QStringLiteral("PAN"), p_lngNumero, m_strIdioma).toString();
    if (!p_strDetras.isEmpty())
        texto += QLatin1Char(' ') + p_strDetras;
    platform::showInformation(strTitulo(), texto);
}

// Declarants from the form-190 or the VAT program; the importer shows its own messages.
static void importarDeclarantes(Mdi &p_Mdi, bool p_boo190)
{
    // Serves only as the caption of the failure box; the closing message uses the main window's
    // title.
    const QString strTitulo = p_boo190 ? QStringLiteral("Importar Decalarantes 190")
                                       : QStringLiteral("Importar Decalarantes IVA");
    // Declarants saved before one failed are in the data database all the same: the open
    // lists show them, whatever the end of the import.
    bool booGuardando = false;
    try {
        runtime::Collection colDatos;
        ClsImportador importador;
        importador.objDeclarante = nuevoDeclarante();
        importador.strCodigoPrograma = p_boo190 ? QStringLiteral("JX03") : QStringLiteral("RJ03");
        importador.colConexionImportacion << (p_boo190 ? QStringLiteral("IMPORTAR_2003_T190_001")
                                                       : QStringLiteral("IMPORTAR_2003_TIVA_001"));
        // The 190 database also holds people who are not declarants, so only those whose NIF is in
        // RETENEDOR are asked for. The VAT query takes everyone in PERSONAS. Both come sorted by
        // name.
        importador.strConsultaRecuperacion =
            p_boo190 ? QStringLiteral("SELECT NIF,NOMBRE FROM PERSONAS WHERE NIF IN (SELECT NIF "
                                      "FROM RETENEDOR) ORDER BY NOMBRE")
                     : QStringLiteral("SELECT NIF, NOMBRE FROM PERSONAS ORDER BY NOMBRE");
        importador.strIdioma = p_Mdi.strIdioma();
        importador.strNombreBaseDatosAnterior =
            p_boo190 ? QStringLiteral("QZ190_BDE.MDB") : QStringLiteral("QZIVA_BDE.MDB");
        importador.strTipo = p_boo190 ? QStringLiteral("190") : QStringLiteral("IVA");
        // Nothing was saved yet when the search gives false or finds nobody, so the open lists
        // need no refresh.
        if (!importador.booRecuperarDeclarantes(colDatos) || colDatos.count() == 0)
            return;
        // True only during the save: an exception in the search leaves the lists alone, one in the
        // save refreshes them from the catch below.
        booGuardando = true;
        const bool booGuardados = importador.booCargadeTablas(colDatos);
        booGuardando = false;
        // Comes before the result is looked at, because a save that gave false may have stored
        // some declarants.
        p_Mdi.RefrescarListas();
        if (!booGuardados)
            return;
        platform::showInformation(p_Mdi.strTitulo(),
                                  QZ110_MAIN::strObtenerMensaje(QStringLiteral("IMPORTAR"),
                                                                p_boo190 ? 9 : 8, p_Mdi.strIdioma())
                                      .toString());
    } catch (const std::exception &e) {
        platform::failure::show(strTitulo, e);
        if (booGuardando)
            p_Mdi.RefrescarListas();
    }
}

void Mdi::mnuImportar190_Click()
{
    importarDeclarantes(*this, true);
}

void Mdi::mnuImportarIVA_Click()
{
    importarDeclarantes(*this, false);
}

// Writes a backup of the data database. Exclusive access comes first, so that no other user is
// writing while the file is copied; when it is refused, message 6 is shown and nothing has been
// closed.
void Mdi::mnuHacerCS_Click()
{
    try {
        if (!goGestorRed || !goGestorRed->booConectarAccesoExclusivo()) {
            Mensaje(6);
            return;
        }
        // The program's own writing connection must let go of the file as well before it is
        // copied.
        if (goBDEscritura)
            goBDEscritura->CerrarBD();
        platform::failure::step(QStringLiteral("Hacer Copia"), [&] {
            backup::clsGestorCopiaSeguridad oCopia;
            oCopia.strIdioma = m_strIdioma;
            oCopia.strClave = kClave;
            oCopia.strModelo = QStringLiteral("110");
            oCopia.intEjercicio = 2004;
            oCopia.strRuta = gstrCarpetaTrabajo;
            // Only the file name is handed over; the folder it lies in goes separately in strRuta.
            const QString strNombre =
                QFileInfo(QZ110_MAIN::strFichero(gstrCarpetaTrabajo, ficheros::BD_DATOS))
                    .fileName();
            if (oCopia.booAgregarFichero(QString(), strNombre)) {
                QString strFichero;
                bool booCancelado = false;
                // There are three ends: false shows message 17, a cancelled save is silent, and a
                // finished one remembers the folder and shows message 15 with the file.
                if (!oCopia.booSalvar(strFichero, booCancelado)) {
                    Mensaje(17, strFichero);
                } else if (!booCancelado) {
                    // The restore chooser opens there next time.
                    common::B_Utilidades_Comun::EscribirINI(
                        strCarpetaINIPrograma(), strNombreINIPrograma(), kSeccionCopia,
                        kClaveCarpetaCopia, QFileInfo(strFichero).absolutePath());
                    Mensaje(15, strFichero);
                }
            }
        });
        // Needed after every one of these ends, a cancel included: the writing connection is
        // closed and the access is still exclusive.
        Reconectar();
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Hacer Copia"), e);
    }
}

// Restores a backup in stages: set the live database aside, let the copy manager restore over it,
// then rebuild it by way of a temporary copy. booReponer tells the code after the step whether the
// live file must be put back, booRestaurada whether the open lists may be out of date.
void Mdi::mnuRecuperarCS_Click()
{
    try {
        if (!goGestorRed || !goGestorRed->booConectarAccesoExclusivo()) {
            Mensaje(6);
            return;
        }
        if (goBDEscritura)
            goBDEscritura->CerrarBD();
        const QString strVivo = QZ110_MAIN::strFichero(gstrCarpetaTrabajo, ficheros::BD_DATOS);
        general::clsFicheroTemporal oAparte;
        general::clsFicheroTemporal oTemporal;
        // Kept outside the step, so that the code after it knows how far the work got even when it
        // broke off halfway.
        QString strAparte;
        bool booReponer = false;
        bool booRestaurada = false;
        platform::failure::step(QStringLiteral("Recuperar Copia"), [&] {
            // The live database aside, to put back when the rebuild fails.
            strAparte = oAparte.strCrear();
            // Without a good copy set aside, booOK stays false and the restore is never started,
            // so the live file is not touched.
            bool booOK =
                !strAparte.isEmpty() && common::KOV_FIC::booCopiarFichero(strVivo, strAparte);
            bool booCancelado = false;
            backup::clsGestorCopiaSeguridad oCopia;
            oCopia.strIdioma = m_strIdioma;
            oCopia.strClave = kClave;
            oCopia.strRuta = gstrCarpetaTrabajo;
            // mnuHacerCS_Click stores this folder after each finished backup; before the first one
            // there is no entry and the default is used.
            oCopia.strCarpetaElegir = common::B_Utilidades_Comun::strLeerINI(
                strCarpetaINIPrograma(), strNombreINIPrograma(), kSeccionCopia, kClaveCarpetaCopia,
                QString());
            // Only what the backup writes comes back: the data database.
            booOK = booOK && oCopia.booAgregarFichero(QString(), QFileInfo(strVivo).fileName());
            if (!booOK) {
                Mensaje(18);
            } else if (!oCopia.booRestaurar(booCancelado)) {
                Mensaje(18);
            } else if (!booCancelado) {
                // The live database is the restored one from here until its rebuild ends.
                booReponer = true;
                booRestaurada = true;
                // The rebuild writes to the live path, so it needs the restored data under another
                // name to read from.
                const QString strTemporal = oTemporal.strCrear();
                booOK = !strTemporal.isEmpty() &&
                        common::KOV_FIC::booCopiarFichero(
                            QZ110_MAIN::strFichero(gstrCarpetaTrabajo, ficheros::BD_DATOS),
                            strTemporal);
                if (booOK) {
                    // Rebuilds the live database from the temporary copy, with the empty database
                    // of the program folder as StrBDVacia. A table missing from these lists is not
                    // named to the conversion, so a new data table has to be added here.
                    ClsConversionBD oConversion;
                    oConversion.AgregarTablasNuevas(QStringLiteral("T_VERSION"));
                    oConversion.AgregarTablas(QStringLiteral("PERSONAS"));
                    oConversion.AgregarTablas(QStringLiteral("DECLARANTES"));
                    oConversion.AgregarTablas(QStringLiteral("DECLARACION110"));
                    oConversion.StrBDVacia = QZ110_MAIN::strFichero(
                        platform::writableProgramFolder(), ficheros::BD_DATOS_VACIA);
                    booOK = oConversion.booTranspasarDatos(
                        strTemporal, QZ110_MAIN::strFichero(gstrCarpetaTrabajo, ficheros::BD_DATOS),
                        true);
                }
                // The temporary copy has served its purpose whether the rebuild worked or not.
                if (!strTemporal.isEmpty())
                    common::KOV_FIC::booBorrarFichero(strTemporal);
                if (booOK) {
                    booReponer = false;
                    Mensaje(16);
                }
            }
        });
        // A failed or broken-off rebuild puts the live database back as it was; when even
        // that fails, the aside copy is kept where the user is told.
        if (booReponer) {
            if (!common::KOV_FIC::booCopiarFichero(strAparte, strVivo)) {
                // The kept file takes the live name plus date and time: QZ110_BDE.MDB becomes
                // QZ110_BDE_, eight digits for the day, an underscore, six for the time, and .MDB.
                // Two copies kept at different seconds therefore do not overwrite each other.
                const QString strConservada = platform::path::join(
                    platform::userDataFolder(),
                    QFileInfo(strVivo).completeBaseName() +
                        platform::now().toString(QStringLiteral("_yyyyMMdd_HHmmss.")) +
                        QFileInfo(strVivo).suffix());
                if (platform::copyFileReplacing(strAparte, strConservada))
                    Mensaje(21, strConservada);
            }
            // Shown whether or not the live file could be put back: in both cases the restore
            // itself did not succeed.
            Mensaje(18);
        }
        if (!strAparte.isEmpty())
            common::KOV_FIC::booBorrarFichero(strAparte);
        oAparte.Borrar();
        oTemporal.Borrar();
        // Must come before the refresh, since the lists can only read their data again once the
        // database is open.
        Reconectar();
        // The lists are refreshed after a rebuild that was undone as well. When Reconectar has
        // just ended the program there is no connection to read from, so it is skipped.
        if (booRestaurada && !m_booTerminado)
            RefrescarListas();
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Recuperar Copia"), e);
    }
}

// Undoes what backup and restore took: it opens the writing connection again and turns the
// exclusive access back into a shared one. If either fails the program ends, as it cannot work
// without them.
void Mdi::Reconectar()
{
    // A missing connection object counts as a failed connection.
    bool booOK = goBDEscritura &&
                 goBDEscritura->booConectar(
                     QZ110_MAIN::strFichero(gstrCarpetaTrabajo, ficheros::BD_DATOS), false, false);
    if (!booOK) {
        Terminar();
        return;
    }
    // Another user may have taken the database in the meantime, which is why this failure has its
    // own message.
    if (!goGestorRed || !goGestorRed->booConectarAccesoCompartido()) {
        platform::showInformation(QStringLiteral("Tarmendia"),
                                  QStringLiteral("El programa está bloqueado por otro usuario."));
        Terminar();
    }
}

// Ends the program after a lost connection. The flag has to be set before close(), or closeEvent
// would refuse while lists are open; exit(1) then makes the event loop return 1.
void Mdi::Terminar()
{
    m_booTerminado = true;
    Q_EMIT terminado();
    close();
    QCoreApplication::exit(1);
}

} // namespace mainprogram

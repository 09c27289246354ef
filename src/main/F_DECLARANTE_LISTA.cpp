/*
 * Shows the declarants in a grid and runs the six commands of its buttons. A click goes through
 * Cmd_Click, which refuses a second command while one is running, reads the selected NIF when the
 * command needs one and calls the handler found in a table. Modify, delete and declarations take
 * the record lock before they load the declarant, while the change of NIF takes exclusive access
 * instead. After an edit or a delete the grid is reloaded with the NIF that should be selected.
 */
#include "main/F_DECLARANTE_LISTA.h"

#include "main/F_DECLARANTE.h"
#include "main/F_NIF.h"
#include "main/Mdi.h"
#include "main/PantallasPrograma.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/clsDeclaracion.h"
#include "main/clsGestorRed.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "runtime/Strings.h"
#include "screens/FlexGrid.h"
#include "screens/clsControladorGrid.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>

using namespace mainprogram::VarGlobal;

namespace mainprogram {

namespace {

const QString kObjeto = QStringLiteral("DECLARANTE");

} // namespace

F_DECLARANTE_LISTA::F_DECLARANTE_LISTA(QWidget *parent)
    : VentanaLista(QStringLiteral("F_DECLARANTE_LISTA"), QStringLiteral("Lista de Declarantes"),
                   parent)
{
    grdDeclarantes = crearGrid(QStringLiteral("grdDeclarantes"), 2); // NIF and name
    const char *textos[kCmd] = {"&Nuevo",         "&Modificar", "&Borrar",
                                "&Declaraciones", "&Salir",     "Modificar &NIF"};
    // The index given here is the row used in kOrdenes, so both lists must keep the same order.
    // Left positions step by 1500: button 0 at 120, button 5 at 7620.
    for (int i = 0; i < kCmd; ++i)
        Cmd[i] = crearBoton(i, QString::fromUtf8(textos[i]), 120 + i * 1500, 1455);
}

F_DECLARANTE_LISTA::~F_DECLARANTE_LISTA() = default;

void F_DECLARANTE_LISTA::Form_Load()
{
    const QString titulo = QStringLiteral("Carga Formulario");
    platform::failure::step(titulo, [&] {
        booInicializarPantalla(QStringLiteral("F_DECLARANTE_LISTA"), *this, strIdioma, false);
        m_Grid->AddCampoSeleccion(1);
        // The same indexes that ask for a selection in kOrdenes; 0 (new) and 4 (exit) work without
        // a row.
        for (int i : {1, 2, 3, 5})
            m_Grid->AddControlDependiente(QStringLiteral("Cmd"), int16_t(i));
        m_Grid->AddColumna(1, 1400, 3);
        m_Grid->AddColumna(2, 5400, 0);
        m_Grid->Inicializar(goGestorPantallas.get(), goGestorConexSQL.get(), goBDEscritura.get(),
                            goGestorObjetos.get(), this, QStringLiteral("LISTA_DECLARANTES"),
                            QStringLiteral("LST01_ITEM"), strIdioma, grdDeclarantes);
        QString strNif;
        // Without a declarant in Datos strNif stays empty, and the first load asks for no
        // selection.
        if (Datos->contains(kObjeto)) {
            const auto oDec = Datos->item(kObjeto).objectAs<runtime::Collection>();
            if (oDec && oDec->contains(QStringLiteral("NIF")))
                strNif = oDec->item(QStringLiteral("NIF")).toString();
        }
        RefrescarLista(strNif);
    });
}

void F_DECLARANTE_LISTA::RefrescarLista(const QString &p_strNif)
{
    // A failure while reloading stops here, so a caller such as Borrar still goes on to release
    // its lock.
    try {
        // The key is trimmed and put in upper case, so " 1234z " looks for "1234Z".
        const QString strClave = runtime::uCase(runtime::trim(p_strNif));
        m_Grid->ValoresSeleccion_RESET();
        m_Grid->strIdioma = strIdioma;
        if (!strClave.isEmpty())
            m_Grid->ValoresSeleccion_ADD(strClave);
        runtime::Collection colOrden;
        colOrden.add(QStringLiteral("C020_NOMBRE"));
        m_Grid->CargarGrid(colOrden, false);
        QApplication::processEvents();
    } catch (...) {
    }
}

void F_DECLARANTE_LISTA::DatosCambiados()
{
    // A notice that arrives during a command or while the window is hidden is dropped, not kept
    // for later.
    if (m_booOcupado || !isVisible())
        return;
    QString strNif;
    // The result can be ignored: with no row selected strNif stays empty and the reload selects by
    // no key.
    booNifSeleccionado(strNif);
    RefrescarLista(strNif);
}

bool F_DECLARANTE_LISTA::booNifSeleccionado(QString &p_strNif) const
{
    // p_strNif is written only when a row is selected; otherwise the caller's value is left as it
    // was.
    const runtime::CollectionPtr fila = filaSeleccionada();
    if (!fila)
        return false;
    p_strNif = fila->item(QStringLiteral("NIF")).toString();
    return true;
}

void F_DECLARANTE_LISTA::Mensaje(int p_lngNumero)
{
    platform::msgBox(
        QZ110_MAIN::strObtenerMensaje(QStringLiteral("PAN"), p_lngNumero, strIdioma).toString(),
        platform::Buttons::Ok, platform::Icon::Information, lblTitulo->text());
}

void F_DECLARANTE_LISTA::Cmd_Click(int index)
{
    // Per button: whether it works on the selected declarant, and what it does.
    struct Orden
    {
        bool booSeleccion;
        // One signature for all the handlers lets the table hold them; Nuevo and Salir receive an
        // empty NIF.
        void (F_DECLARANTE_LISTA::*accion)(const QString &p_strNif);
    };
    static const Orden kOrdenes[kCmd] = {
        {false, &F_DECLARANTE_LISTA::Nuevo}, {true, &F_DECLARANTE_LISTA::Modificar},
        {true, &F_DECLARANTE_LISTA::Borrar}, {true, &F_DECLARANTE_LISTA::Declaraciones},
        {false, &F_DECLARANTE_LISTA::Salir}, {true, &F_DECLARANTE_LISTA::ModificarNif}};

    // A modal window runs its own events: no second command starts inside the first.
    if (m_booOcupado)
        return;
    m_booOcupado = true;
    // Clears the flag on each way out, early returns and exceptions included. Otherwise one failed
    // command would leave the list refusing all later ones.
    auto libre = qScopeGuard([this] { m_booOcupado = false; });
    if (index < 0 || index >= kCmd)
        return;
    try {
        QString strNif;
        if (kOrdenes[index].booSeleccion && !booNifSeleccionado(strNif))
            return;
        (this->*kOrdenes[index].accion)(strNif);
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Lista de declantes"), e);
    }
}

void F_DECLARANTE_LISTA::Nuevo(const QString &p_strNif)
{
    // The null declarant makes Editar open the window with Datos empty, which means a new one.
    Editar(nullptr, p_strNif);
}

void F_DECLARANTE_LISTA::Modificar(const QString &p_strNif)
{
    // The lock first, then the load: what is edited is what is locked.
    if (!booBloquear(p_strNif)) {
        // booBloquear has already shown the message; the reload brings the row up to date.
        RefrescarLista(p_strNif);
        return;
    }
    runtime::CollectionPtr oDec = oCargarBloqueado(p_strNif);
    if (oDec)
        Editar(oDec, p_strNif);
}

void F_DECLARANTE_LISTA::Borrar(const QString &p_strNif)
{
    // The lock is taken before the question, so the record is held while the user decides, and
    // answering No has to release it.
    if (!booBloquear(p_strNif))
        return;
    const auto respuesta = platform::msgBox(
        QZ110_MAIN::strObtenerMensaje(QStringLiteral("PAN"), 2, strIdioma).toString(),
        platform::Buttons::YesNo, platform::Icon::Question, QStringLiteral("Borrar Declarante"));
    if (respuesta != platform::Answer::Yes) {
        goGestorRed->Desbloquear(kObjeto, QString());
        return;
    }
    runtime::CollectionPtr oDec = runtime::newCollection();
    // Deletes only what could be loaded. If the declarant has gone meanwhile, the reload below is
    // all that happens.
    if (m_oDeclarante.booBAS_MEM(oDec, p_strNif))
        m_oDeclarante.booELIMINAR(oDec, strIdioma);
    RefrescarLista(p_strNif);
    goGestorRed->Desbloquear(kObjeto, QString());
}

void F_DECLARANTE_LISTA::Declaraciones(const QString &p_strNif)
{
    if (!booBloquear(p_strNif))
        return;
    runtime::CollectionPtr oDec = oCargarBloqueado(p_strNif);
    // Nothing to release here: oCargarBloqueado has already unlocked and reloaded the list.
    if (!oDec)
        return;
    runtime::CollectionPtr colDeclaracion = runtime::newCollection();
    // Fills a new declaration, handed to the declaration list together with the locked declarant.
    clsDeclaracion().booNUEVA(colDeclaracion);
    // The lock stays held while the declaration list is open.
    if (Mdi *mdi = Mdi::instancia())
        mdi->ListaDeclaraciones(oDec, colDeclaracion);
    Descargar();
}

void F_DECLARANTE_LISTA::Salir(const QString &)
{
    Descargar();
}

void F_DECLARANTE_LISTA::ModificarNif(const QString &p_strNif)
{
    // A new NIF needs exclusive access, not the lock of one record; when it is refused, message 6
    // is shown and nothing changes.
    if (!goGestorRed->booConectarAccesoExclusivo()) {
        Mensaje(6);
        QApplication::processEvents();
        return;
    }
    QString strNif = p_strNif;
    bool booCambio = false;
    {
        // The inner block destroys the dialog before shared access is restored, so its NIF is
        // copied out first.
        F_NIF frm(this);
        frm.strNif = strNif;
        frm.strIdioma = strIdioma;
        frm.exec();
        if (frm.booModificado) {
            strNif = frm.strNif;
            booCambio = true;
        }
    }
    // Runs whether or not the NIF was changed, since exclusive access was obtained in both cases.
    goGestorRed->booConectarAccesoCompartido();
    QApplication::processEvents();
    if (booCambio)
        RefrescarLista(strNif);
}

bool F_DECLARANTE_LISTA::booBloquear(const QString &p_strNif)
{
    if (goGestorRed->booBloquear(kObjeto, p_strNif))
        return true;
    Mensaje(19);
    return false;
}

runtime::CollectionPtr F_DECLARANTE_LISTA::oCargarBloqueado(const QString &p_strNif)
{
    runtime::CollectionPtr oDec = runtime::newCollection();
    if (m_oDeclarante.booBAS_MEM(oDec, p_strNif))
        return oDec;
    // Deleted or renamed elsewhere.
    goGestorRed->Desbloquear(kObjeto, QString());
    RefrescarLista(p_strNif);
    return nullptr;
}

void F_DECLARANTE_LISTA::Editar(const runtime::CollectionPtr &p_Declarante, const QString &p_strNif)
{
    F_DECLARANTE frm(this);
    frm.strIdioma = strIdioma;
    if (p_Declarante)
        frm.Datos->add(runtime::Variant(p_Declarante), kObjeto);
    frm.exec();
    QApplication::processEvents();
    // The lock is kept until the window closes. A new declarant also passes here, though this list
    // took no lock for it.
    goGestorRed->Desbloquear(kObjeto, QString());
    QString strNif = p_strNif;
    // Null after a cancel, and then the original NIF is selected again. Opened on "A" and saved as
    // "B", the list selects "B".
    if (frm.DatosGrabados) {
        const auto oGrab = frm.DatosGrabados->item(kObjeto).objectAs<runtime::Collection>();
        strNif = oGrab->item(QStringLiteral("NIF")).toString();
    }
    RefrescarLista(strNif);
}

} // namespace mainprogram

/*
 * Lists the declarations of one declarant in a grid and runs the commands on them. Form_Load
 * describes the grid's fields, condition and columns, then loads it through RefrescarLista.
 * Cmd_Click handles the exit itself; for the other commands it fills a Trabajo record and passes
 * it through one or two stages, which may open the period window or the declaration window, and
 * then reloads the list on the record's period. m_booOcupado keeps a second command out while
 * nested event loops run, and the stages that wait on a window check afterwards that this one
 * still exists.
 */
#include "main/F_DECLARACION_LISTA.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "main/F_DECLARACION110.h"
#include "main/F_PERIODO.h"
#include "main/FicherosPrograma.h"
#include "main/Mdi.h"
#include "main/PantallasPrograma.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "screens/FlexGrid.h"
#include "screens/clsControladorGrid.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

using namespace mainprogram::VarGlobal;

namespace mainprogram {

namespace {

const QString kDeclarante = QStringLiteral("DECLARANTE");
// Both the key of the declaration in the entry window's Datos and the object name given to
// AsignarValor.
const QString kDeclaracion = QStringLiteral("DEC110");
const QString kTitulo = QStringLiteral("Lista de declaraciones");

// Without a main window the program counts as still running, so the callers go on.
bool booProgramaTerminado()
{
    const Mdi *mdi = Mdi::instancia();
    return mdi && mdi->booTerminado();
}

} // namespace

F_DECLARACION_LISTA::F_DECLARACION_LISTA(QWidget *parent)
    : VentanaLista(QStringLiteral("F_DECLARACION_LISTA"), QStringLiteral("Lista de declaraciones_"),
                   parent)
{
    lblDat->setText(QStringLiteral("NOMBRE DEL DECLARANTE"));
    // A label paints its palette's Window colour only with this on; the yellow below would not
    // show otherwise.
    lblDat->setAutoFillBackground(true);
    QPalette p = lblDat->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    lblDat->setPalette(p);
    QFont fd(QStringLiteral("MS Sans Serif"));
    fd.setPointSizeF(9.75);
    fd.setBold(true);
    lblDat->setFont(fd);

    // One column for each binding of the list item, hidden or shown by the load.
    grdDeclaraciones = crearGrid(QStringLiteral("grdDeclaraciones"), 8);
    // The order is that of the indexes in Cmd_Click: 0 to 3 pick a row of kEtapas and 4 is the
    // exit.
    const char *textos[kCmd] = {"&Nueva_", "&Modificar_", "&Borrar_", "Modificar &Periodo_",
                                "&Salir_"};
    for (int i = 0; i < kCmd; ++i)
        Cmd[i] = crearBoton(i, QString::fromUtf8(textos[i]), 120 + i * 1815, 1740);
}

F_DECLARACION_LISTA::~F_DECLARACION_LISTA() = default;

// Gives an empty collection, not null, when the declarant is missing or is no collection, so
// callers can use the result directly. The empty one is not stored in Datos.
runtime::CollectionPtr F_DECLARACION_LISTA::declarante() const
{
    if (!Datos->contains(kDeclarante))
        return runtime::newCollection();
    auto oDec = Datos->item(kDeclarante).objectAs<runtime::Collection>();
    return oDec ? oDec : runtime::newCollection();
}

void F_DECLARACION_LISTA::Form_Load()
{
    const QString titulo = QStringLiteral("Carga de la pantalla");
    // Each step reports its own failure and the next one runs.
    const auto paso = [&titulo](auto &&cuerpo) {
        platform::failure::guarded(titulo, false, [&] {
            cuerpo();
            return true;
        });
    };
    const auto oDec = declarante();
    // A property the declarant lacks reads as an empty text instead of failing the step.
    const auto propiedad = [&oDec](const QString &nombre) {
        return oDec->contains(nombre) ? oDec->item(nombre).toString() : QString();
    };
    paso([&] {
        booInicializarPantalla(QStringLiteral("F_DECLARACIONES_LISTA"), *this, strIdioma, false);
    });
    paso([&] { lblDat->setText(QLatin1Char(' ') + propiedad(QStringLiteral("NOMBRE"))); });
    paso([&] {
        m_Grid->AddCampoSeleccion(2);
        m_Grid->AddCampoSeleccion(6);
    });
    paso([&] {
        // Modify, delete and change of period need a selected row; new (0) and exit (4) work
        // without one and are left out.
        for (int i : {1, 2, 3})
            m_Grid->AddControlDependiente(QStringLiteral("Cmd"), int16_t(i));
    });
    paso([&] {
        // Limits the query to this declarant's declarations.
        m_Grid->AddCondicionConsulta(QStringLiteral("NIF"), QStringLiteral("="),
                                     propiedad(QStringLiteral("NIF")));
    });
    paso([&] {
        // Columns 5 and 6 share one place: the language gives one of them width 5000 and the other
        // 0. With "C" column 5 shows.
        const bool booCas = strIdioma == QLatin1String("C");
        m_Grid->AddColumna(1, 0, 3);
        m_Grid->AddColumna(2, 0, 3);
        m_Grid->AddColumna(3, 0, 3);
        m_Grid->AddColumna(4, 1000, 3);
        m_Grid->AddColumna(5, booCas ? 5000 : 0, 0);
        m_Grid->AddColumna(6, booCas ? 0 : 5000, 0);
        m_Grid->AddColumna(8, 0, 1);
        m_Grid->AddColumna(7, 1000, 3);
    });
    paso([&] {
        // Comes after the fields, condition and columns are registered and before the first load.
        m_Grid->Inicializar(goGestorPantallas.get(), goGestorConexSQL.get(), goBDEscritura.get(),
                            goGestorObjetos.get(), this, QStringLiteral("LISTA_DECLARACIONES"),
                            QStringLiteral("LST02_ITEM"), strIdioma, grdDeclaraciones);
    });
    // Exercise 0 asks for a load with no row to select.
    paso([&] { RefrescarLista(0, QString()); });
}

// Reloads the grid, handing it the exercise and period of the row to select. A failure is
// swallowed: the window stays open and no message appears.
void F_DECLARACION_LISTA::RefrescarLista(int32_t p_lngEjercicio, const QString &p_strPeriodo)
{
    try {
        // Values left from the last reload would otherwise mix with the ones added below.
        m_Grid->ValoresSeleccion_RESET();
        m_Grid->strIdioma = strIdioma;
        if (p_lngEjercicio != 0) {
            m_Grid->ValoresSeleccion_ADD(int(p_lngEjercicio));
            m_Grid->ValoresSeleccion_ADD(p_strPeriodo);
        }
        // Sort fields in order of weight: NIF first, then exercise, then ORDEN.
        runtime::Collection colOrden;
        colOrden.add(QStringLiteral("NIF"));
        colOrden.add(QStringLiteral("EJERCICIO"));
        colOrden.add(QStringLiteral("ORDEN"));
        m_Grid->CargarGrid(colOrden, false);
        Fra->update();
        // Pending clicks run here too. When a command does the reload, m_booOcupado is still set
        // and Cmd_Click turns them away.
        QApplication::processEvents();
    } catch (...) {
    }
}

void F_DECLARACION_LISTA::DatosCambiados()
{
    // During a command nothing happens, as the window must not unload under a running stage; a
    // hidden window is left alone too.
    if (!m_booOcupado && isVisible())
        Cmd_Click(4);
}

bool F_DECLARACION_LISTA::booFilaSeleccionada(runtime::CollectionPtr &p_Fila) const
{
    // p_Fila is overwritten in either case and ends null when no row is selected.
    p_Fila = filaSeleccionada();
    return p_Fila != nullptr;
}

// The declaration a command works on.
struct F_DECLARACION_LISTA::Trabajo
{
    bool booAlta = false;
    // 0 means no period chosen yet; booPeriodoNuevo reads it as a cancelled period window.
    int32_t lngEjercicio = 0;
    QString strPeriodo;
    int32_t lngContador = 0;
    // Stays empty for a new declaration, since it comes from the selected row.
    QString strNif;
    bool booGranEmpresa = false;
    // The declaration set the stages work on: loaded by booLeerSeleccion, or made by
    // booPeriodoNuevo for a new one.
    runtime::CollectionPtr colTrabajo = runtime::newCollection();
    runtime::CollectionPtr oDeclarante;
};

// Runs one command from start to end. For index 3, booLeerSeleccion reads the row,
// booCambiarPeriodo runs as the only stage, and the list reloads on the period it left in the
// record.
void F_DECLARACION_LISTA::Cmd_Click(int index)
{
    // Per command on a declaration: its first stage (the period) and its second (the
    // declaration itself). A stage that returns false ends the command, without a reload.
    using Etapa = bool (F_DECLARACION_LISTA::*)(Trabajo &);
    // A null entry means that the command has no such stage, and the loop below skips it.
    static const Etapa kEtapas[4][2] = {
        {&F_DECLARACION_LISTA::booPeriodoNuevo, &F_DECLARACION_LISTA::booEditar},
        {nullptr, &F_DECLARACION_LISTA::booEditar},
        {nullptr, &F_DECLARACION_LISTA::booBorrar},
        {&F_DECLARACION_LISTA::booCambiarPeriodo, nullptr}};

    // The entry window and the modal windows run events: no second command starts inside
    // the first.
    if (m_booOcupado)
        return;
    m_booOcupado = true;
    // The window can be destroyed while a stage waits, so the guard clears the flag only if the
    // window is still there.
    QPointer<F_DECLARACION_LISTA> yo(this);
    auto libre = qScopeGuard([yo] {
        if (yo)
            yo->m_booOcupado = false;
    });

    if (index == 4) {
        // The declarant list opens before this window unloads; a failure there is reported and the
        // window unloads all the same.
        platform::failure::step(kTitulo, [&] {
            runtime::CollectionPtr oDec = declarante();
            if (Mdi *mdi = Mdi::instancia())
                mdi->ListaDeclarantes(oDec);
        });
        Descargar();
        return;
    }
    if (index < 0 || index > 3)
        return;

    Trabajo t;
    t.booAlta = index == 0;
    // Without a selected row, or when reading it fails, the command ends here with the list
    // untouched.
    if (!booLeerSeleccion(t))
        return;
    // After a stage returns false no member is touched, because this window may already be gone.
    for (const Etapa etapa : kEtapas[index]) {
        if (etapa && !(this->*etapa)(t))
            return;
    }
    t.colTrabajo.reset();
    // Selects the row the command worked on: a new declaration has the period just chosen, a
    // changed one its new period.
    RefrescarLista(t.lngEjercicio, t.strPeriodo);
}

// Whether the declarant is a large company and, but for a new declaration, the selected
// declaration loaded.
bool F_DECLARACION_LISTA::booLeerSeleccion(Trabajo &t)
{
    t.oDeclarante = declarante();
    return platform::failure::guarded(kTitulo, false, [&] {
        // Only "S" marks a large company; a missing property leaves the flag false.
        if (t.oDeclarante->contains(QStringLiteral("GRAN_EMPRESA")))
            t.booGranEmpresa = t.oDeclarante->item(QStringLiteral("GRAN_EMPRESA")).toString() ==
                               QLatin1String("S");
        // A new declaration needs no row, and its exercise stays 0 until the period window sets
        // it.
        if (t.booAlta)
            return true;
        runtime::CollectionPtr fila;
        if (!booFilaSeleccionada(fila))
            return false;
        t.lngEjercicio = fila->item(QStringLiteral("EJERCICIO")).toLong();
        t.strPeriodo = fila->item(QStringLiteral("PERIODO")).toString();
        t.lngContador = fila->item(QStringLiteral("CONTADOR")).toLong();
        t.strNif = fila->item(QStringLiteral("NIF")).toString();
        m_oDeclaracion.booBAS_MEM(t.colTrabajo, t.oDeclarante, t.lngEjercicio, t.strPeriodo,
                                  t.lngContador);
        return true;
    });
}

bool F_DECLARACION_LISTA::booPeriodoNuevo(Trabajo &t)
{
    // F_PERIODO runs its own event loop, in which this window may be destroyed.
    QPointer<F_DECLARACION_LISTA> yo(this);
    platform::failure::step(kTitulo, [&] { PedirPeriodo(t); });
    if (!yo)
        return false;
    // The period window cancelled: nothing else, not even a reload.
    if (t.lngEjercicio == 0)
        return false;
    // The blank set has to exist before the chosen exercise and period can be written into it.
    platform::failure::step(kTitulo, [&] {
        m_oDeclaracion.booNUEVA(t.colTrabajo);
        goGestorObjetos->AsignarValor(kDeclaracion, QStringLiteral("EJERCICIO"),
                                      int(t.lngEjercicio), *t.colTrabajo);
        goGestorObjetos->AsignarValor(kDeclaracion, QStringLiteral("PERIODO"), t.strPeriodo,
                                      *t.colTrabajo);
    });
    return true;
}

// Second stage of both new and modify; t.booAlta tells the entry window which of them it serves.
bool F_DECLARACION_LISTA::booEditar(Trabajo &t)
{
    QPointer<F_DECLARACION_LISTA> yo(this);
    platform::failure::step(kTitulo,
                            [&] { EsperarEntrada(t.colTrabajo, t.booAlta, t.lngContador); });
    // The program may have ended meanwhile: nothing is left to reload.
    if (!yo || booProgramaTerminado())
        return false;
    MostrarDelante();
    return true;
}

// Asks first and deletes only on Yes. It returns true after a No as well, so the list reloads
// either way.
bool F_DECLARACION_LISTA::booBorrar(Trabajo &t)
{
    platform::failure::step(kTitulo, [&] {
        const auto respuesta = platform::msgBox(
            QZ110_MAIN::strObtenerMensaje(QStringLiteral("PAN"), 1, strIdioma).toString(),
            platform::Buttons::YesNo, platform::Icon::Question,
            QStringLiteral("Borrar Declaración"));
        if (respuesta == platform::Answer::Yes)
            m_oDeclaracion.booELIMINAR(t.colTrabajo, t.oDeclarante, strIdioma);
    });
    return true;
}

// Opens the entry window and blocks in a local event loop until it unloads or is destroyed. The
// result is not read back: the caller's reload shows what was saved.
void F_DECLARACION_LISTA::EsperarEntrada(const runtime::CollectionPtr &p_Declaracion,
                                         bool p_booAlta, int32_t p_lngContador)
{
    // Held in a QPointer: the main window's end takes its children with it.
    QPointer<F_DECLARACION110> frm = new F_DECLARACION110;
    // Its child frame goes with it at once: a closed frame left for later still counts as
    // a child window of the main window.
    auto liberar = qScopeGuard([&frm] {
        // The frame must be taken before the delete, as it is reached through the window. Without
        // an MDI area there is no such frame and the cast leaves nothing more to delete.
        QPointer<QWidget> sub = frm ? frm->parentWidget() : nullptr;
        delete frm.data();
        if (qobject_cast<QMdiSubWindow *>(sub.data()))
            delete sub.data();
    });
    // The public fields are filled before Mostrar, which runs the window's load.
    frm->strIdioma = strIdioma;
    if (p_booAlta)
        frm->booAlta = true;
    frm->Datos->add(runtime::Variant(declarante()), kDeclarante);
    frm->Datos->add(runtime::Variant(p_Declaracion), kDeclaracion);
    if (!p_booAlta)
        frm->lngContador = p_lngContador;
    QEventLoop espera;
    connect(frm, &F_DECLARACION110::descargada, &espera, &QEventLoop::quit);
    // Ends the wait too if the window is destroyed; a second quit does no harm.
    connect(frm, &QObject::destroyed, &espera, &QEventLoop::quit);
    Mdi *mdi = Mdi::instancia();
    // The window may load and unload inside this call. Its quit would then come before exec and be
    // lost, so the loop starts only while booActivo is true.
    frm->Mostrar(mdi ? mdi->mdiArea() : nullptr);
    // The user works in the entry window meanwhile; this window's commands are ignored.
    if (frm && frm->booActivo)
        espera.exec();
}

// The period window, new or on the declaration; its period taken when accepted.
void F_DECLARACION_LISTA::PedirPeriodo(Trabajo &t)
{
    F_PERIODO frm(this);
    frm.booAlta = t.booAlta;
    frm.strNif = t.strNif;
    frm.strIdioma = strIdioma;
    frm.strPeriodo = t.strPeriodo;
    frm.lngEjercicio = t.lngEjercicio;
    frm.lngContador = t.lngContador;
    frm.booGran_Empresa = t.booGranEmpresa;
    frm.exec();
    // After a cancel the record keeps its values: exercise 0 for a new declaration, the old period
    // for an existing one, whose row is then selected again.
    if (frm.booAceptar) {
        t.lngEjercicio = frm.lngEjercicio;
        t.strPeriodo = frm.strPeriodo;
    }
}

bool F_DECLARACION_LISTA::booCambiarPeriodo(Trabajo &t)
{
    QPointer<F_DECLARACION_LISTA> yo(this);
    // One path serves both the exclusive and the shared open.
    const QString strBD = QZ110_MAIN::strFichero(gstrCarpetaTrabajo, ficheros::BD_DATOS);
    platform::failure::guarded(kTitulo, false, [&] {
        // An exclusive open fails without a box of its own.
        if (goBDEscritura->booConectar(strBD, true, false)) {
            PedirPeriodo(t);
        } else {
            // When exclusive access is refused the period stays as it was, and the shared
            // connection is still reopened below.
            platform::msgBox(
                QZ110_MAIN::strObtenerMensaje(QStringLiteral("PAN"), 6, strIdioma).toString(),
                platform::Buttons::Ok, platform::Icon::Information, lblTitulo->text());
        }
        return true;
    });
    // Shared again; without the data database the program cannot go on.
    const bool booCompartida = platform::failure::guarded(
        kTitulo, false, [&] { return goBDEscritura->booConectar(strBD, false, false); });
    // An exception while reopening counts as a failed open, since false is the fallback given to
    // guarded.
    if (!booCompartida) {
        if (Mdi *mdi = Mdi::instancia())
            mdi->Terminar();
        else
            QCoreApplication::exit(1);
    } else {
        QApplication::processEvents();
    }
    // False stops the reload when this window or the program ended meanwhile.
    return yo && !booProgramaTerminado();
}

} // namespace mainprogram

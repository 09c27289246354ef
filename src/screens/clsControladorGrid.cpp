/*
 * Keeps a grid filled with the instances a SQL query returns, and prints the same kind of listing
 * on paper. Columns and query conditions are registered first; Inicializar then stores the
 * collaborators and applies them, and CargarGrid can run as often as needed. A load puts a new
 * collection in Datos, turns its instances into grid texts, highlights the row that matches the
 * selection values and enables or disables the dependent controls. Events are processed between
 * rows, so a new load may be asked for while one is running. Steps are guarded one by one, so a
 * failed step does not keep the following ones from running.
 */
#include "screens/clsControladorGrid.h"

#include "common/Controles.h"
#include "common/FuncConversionYColecciones.h"
#include "common/FuncionesCadenas.h"
#include "common/KOV_IMP.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "platform/print/LinePrinter.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "screens/FlexGrid.h"
#include "screens/clsGestorPantallas.h"
#include "screens/clsInterfazPantalla.h"
#include "sql/clsGestorConexSQL.h"

#include <QApplication>
#include <QCursor>
#include <QPrinter>
#include <algorithm>

namespace screens {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;
namespace conv = common::FuncConversionYColecciones;

namespace {

// A std::exception ends f early and is dropped; what f did before the throw stays done, and
// exceptions of other types still pass through.
template <typename F> void silencioso(F &&f)
{
    try {
        f();
    } catch (const std::exception &) {
    }
}

using platform::failure::step;

CollectionPtr conjunto(const QString &item, const CollectionPtr &instancia)
{
    auto c = runtime::newCollection();
    c->add(instancia, item);
    return c;
}

// Codes outside 3-8, the general code 9 among them, fall through to the left. For example, 4 gives
// kCentro, 7 gives 10 and 9 gives kIzquierda.
int16_t codigoJustificar(int alineacion)
{
    if (alineacion >= 3 && alineacion <= 5)
        return common::FuncionesCadenas::kCentro;
    if (alineacion >= 6 && alineacion <= 8)
        return 10;
    return common::FuncionesCadenas::kIzquierda;
}

// The hourglass for the life of the object, also after a failure.
struct RelojDeArena
{
    // Qt keeps override cursors on a stack, so this push needs exactly one restore; tying both to
    // the object's life keeps them paired when a scope is left by an exception.
    RelojDeArena() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RelojDeArena() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The collections start empty rather than null, so the registering methods work before Inicializar
// and lngFilas gives 0 before the first load.
clsControladorGrid::clsControladorGrid()
    : Datos(runtime::newCollection()), colValoresSeleccion(runtime::newCollection()),
      colCamposSeleccion(runtime::newCollection()),
      colControlesDependientes(runtime::newCollection()),
      colCondicionesConsulta(runtime::newCollection()), colColumnas(runtime::newCollection())
{}

// Values pair up by position with the numbers given to AddCampoSeleccion: the second value is
// compared with the second field. Add them in the same order.
void clsControladorGrid::ValoresSeleccion_ADD(const Variant &p_varValor)
{
    silencioso([&] { colValoresSeleccion->add(p_varValor); });
}

// The fields stay registered. With fields but no values the two counts differ, so
// lngBuscarFilaSeleccion finds nothing until as many values are added again.
void clsControladorGrid::ValoresSeleccion_RESET()
{
    silencioso([&] { colValoresSeleccion->clear(); });
}

// The column counts from 1, the width is in twips and the alignment is a FlexGrid code. Nothing
// reaches the grid until ConfigurarColumnas runs.
void clsControladorGrid::AddColumna(int32_t p_lngColumna, int32_t p_lngAncho,
                                    int32_t p_lngAlineacion)
{
    silencioso([&] {
        auto c = runtime::newCollection();
        c->add(int(p_lngColumna), QStringLiteral("COLUMNA"));
        c->add(int(p_lngAncho), QStringLiteral("ANCHO"));
        c->add(int(p_lngAlineacion), QStringLiteral("ALINEACION"));
        colColumnas->add(c);
    });
}

// A condition is used twice by booCargarLista: its VALOR is assigned to PROPIEDAD of a blank
// instance, and the whole list goes to the query generator. Inicializar looks up CAMPO only for
// the conditions present when it runs; one added later carries just the field name given here.
void clsControladorGrid::AddCondicionConsulta(const QString &p_strCampoItem,
                                              const QString &p_strOperando,
                                              const Variant &p_varValor, const QString &p_strCampo)
{
    silencioso([&] {
        auto c = runtime::newCollection();
        c->add(p_strCampoItem, QStringLiteral("PROPIEDAD"));
        c->add(p_strOperando, QStringLiteral("OPERADOR"));
        c->add(p_varValor, QStringLiteral("VALOR"));
        if (!p_strCampo.isEmpty())
            c->add(p_strCampo, QStringLiteral("CAMPO"));
        colCondicionesConsulta->add(c);
    });
}

// The name must match exactly, case included. Only the first matching condition goes, so one added
// twice needs two calls; without a match the list stays as it was.
void clsControladorGrid::RemoveCondicionConsulta(const QString &p_strCampoItem)
{
    silencioso([&] {
        for (int i = 1; i <= colCondicionesConsulta->count(); ++i)
            if (colCondicionesConsulta->item(i)
                    .toCollection()
                    ->item(QStringLiteral("PROPIEDAD"))
                    .toString() == p_strCampoItem) {
                // Removing shifts the later positions down by one, so the loop must not go on with
                // its old index.
                colCondicionesConsulta->remove(i);
                return;
            }
    });
}

// Only the name and index are kept. The control is looked up under Form each time its state
// changes, so it need not exist yet.
void clsControladorGrid::AddControlDependiente(const QString &p_strNombre, int16_t p_intIndex)
{
    silencioso([&] {
        auto c = runtime::newCollection();
        c->add(p_strNombre, QStringLiteral("NOMBRE"));
        c->add(p_intIndex, QStringLiteral("INDEX"));
        colControlesDependientes->add(c);
    });
}

// The number is the 1-based position in the object's property list, so 3 means the property whose
// caption goes in grid column 2.
void clsControladorGrid::AddCampoSeleccion(int16_t p_intNumero)
{
    silencioso([&] { colCamposSeleccion->add(p_intNumero); });
}

// Register columns and conditions before this call, as it works through both lists once. The
// unnamed parameter is not used.
void clsControladorGrid::Inicializar(clsGestorPantallas *p_GestorPantallas,
                                     sql::clsGestorConexSQL *p_GestorConexionesSQL,
                                     database::clsInterfazAlmacDAO36 *p_GestorAlmacenamiento,
                                     objects::clsgestorObjetos *p_GestorObjetos, QWidget *p_Form,
                                     const QString &p_strConexion, const QString &p_strItem,
                                     const QString &, FlexGrid *p_Grid)
{
    const QString titulo = QStringLiteral("Inicialización del Grid ...");
    GestorPantallas = p_GestorPantallas;
    GestorConexionesSQL = p_GestorConexionesSQL;
    GestorAlmacenamiento = p_GestorAlmacenamiento;
    GestorObjetos = p_GestorObjetos;
    Form = p_Form;
    strConexion = p_strConexion;
    strItem = p_strItem;
    Grid = p_Grid;
    // The field name depends on the connection and the item, which are known only from here on.
    // Each condition has its own step, so one that fails leaves the others resolved.
    for (const Variant &v : *colCondicionesConsulta)
        step(titulo, [&] {
            const CollectionPtr c = v.toCollection();
            c->add(GestorConexionesSQL->strNombreCampoBas(
                       strConexion, strItem, c->item(QStringLiteral("PROPIEDAD")).toString()),
                   QStringLiteral("CAMPO"));
        });
    ConfigurarColumnas();
}

void clsControladorGrid::ConfigurarColumnas()
{
    const QString titulo = QStringLiteral("Columnas del grid");
    for (const Variant &v : *colColumnas) {
        const CollectionPtr c = v.toCollection();
        // Registered columns count from 1 and the grid's from 0: COLUMNA 1 sets grid column 0.
        const int col = c->item(QStringLiteral("COLUMNA")).toLong() - 1;
        step(titulo, [&] { Grid->setColWidth(col, c->item(QStringLiteral("ANCHO")).toLong()); });
        step(titulo,
             [&] { Grid->setColAlignment(col, c->item(QStringLiteral("ALINEACION")).toLong()); });
    }
}

// Counts instances, not grid rows: after an empty result the grid still shows one blank row while
// this gives 0. During a load the number grows as rows are converted.
int32_t clsControladorGrid::lngFilas() const
{
    try {
        return Datos->count();
    } catch (const std::exception &) {
        return 0;
    }
}

// This is a grid row, so the caption row counts: with FixedRows 1 the first data row is 1. Without
// a grid the result is 0.
int32_t clsControladorGrid::lngFilaSeleccionada() const
{
    try {
        return Grid ? Grid->RowSel() : 0;
    } catch (const std::exception &) {
        return 0;
    }
}

// A call made during a load only leaves its request and returns, so the grid does not hold the new
// data yet when that call comes back. Several such calls become one reload, with the order and
// top-row choice of the last.
void clsControladorGrid::CargarGrid(Collection &p_CamposOrden, bool p_booFilaTopRow)
{
    if (m_booCargando) {
        // Asked again from an event handled during this load's yields: once after it.
        m_booPendiente = true;
        // The order is copied because the caller's collection may be gone by the time the running
        // load ends.
        m_OrdenPendiente.clear();
        for (const Variant &v : p_CamposOrden)
            m_OrdenPendiente.add(v);
        m_booTopPendiente = p_booFilaTopRow;
        return;
    }
    m_booCargando = true;
    cargar(p_CamposOrden, p_booFilaTopRow);
    // A loop rather than a single test, since the reload also yields and may receive a further
    // request.
    while (m_booPendiente) {
        // Cleared before the reload starts; clearing it afterwards would lose a request that
        // arrives meanwhile.
        m_booPendiente = false;
        // cargar works on its own copy, because a nested call empties and refills m_OrdenPendiente
        // while the query may still be using the order.
        Collection orden;
        for (const Variant &v : m_OrdenPendiente)
            orden.add(v);
        cargar(orden, m_booTopPendiente);
    }
    m_booCargando = false;
}

void clsControladorGrid::cargar(Collection &p_CamposOrden, bool p_booFilaTopRow)
{
    const QString titulo = QStringLiteral("Cargar Grid");
    step(titulo, [&] { Datos = runtime::newCollection(); });
    // The result is not consulted: whatever instances were converted are shown, even if others
    // failed.
    step(titulo, [&] { booCargarLista(p_CamposOrden); });
    step(titulo, [&] { CargarFlexGrid(Grid, *Datos, *GestorObjetos, strItem, strIdioma); });
    bool estado = false;
    step(titulo, [&] {
        if (Datos->count() == 0)
            return;
        // Set before the search, so the dependent controls are enabled for a non-empty list even
        // when selecting the row fails.
        estado = true;
        // A result of -1 leaves the highlight on the first data row, where CargarFlexGrid put it.
        const int32_t p = lngBuscarFilaSeleccion();
        if (p > 0) {
            SeleccionarFilaGrid(Grid, p);
            if (p_booFilaTopRow)
                silencioso([&] {
                    // Selecting does not scroll the grid, so a row out of view has to be brought
                    // to the top explicitly; one already in view stays where it is.
                    if (!Grid->RowIsVisible(p))
                        Grid->setTopRow(p);
                });
        }
    });
    HabilitarControlesDependientes(estado);
}

// Works in stages: a blank instance with the condition values, the SQL text, the raw rows, then
// one instance per row. A failure in the first three ends the load with no instances; a failing
// row only makes the result false, and the rows after it are still converted.
bool clsControladorGrid::booCargarLista(Collection &p_CamposOrden)
{
    const QString titulo = QStringLiteral("Carga de una lista");
    bool correcto = true;
    auto marcar = [&](auto &&f) {
        if (!step(titulo, f))
            correcto = false;
    };
    // The collection is new for each load; a caller's previous one keeps its instances.
    CollectionPtr datos = Datos;
    // Stays null when the blank instance could not be prepared, which the next stage tests before
    // dereferencing it.
    CollectionPtr valores;
    marcar([&] {
        auto instancia = runtime::newCollection();
        if (!GestorObjetos->booCrearObjeto(strItem, *instancia))
            correcto = false;
        for (const Variant &v : *colCondicionesConsulta) {
            const CollectionPtr c = v.toCollection();
            GestorObjetos->AsignarValor(strItem, c->item(QStringLiteral("PROPIEDAD")).toString(),
                                        c->item(QStringLiteral("VALOR")), *instancia);
        }
        valores = conjunto(strItem, instancia);
    });
    QString sentencia;
    marcar([&] {
        if (!valores || !GestorConexionesSQL->booGenerarCONSULTA(
                            strConexion, *valores, p_CamposOrden, *colCondicionesConsulta,
                            *GestorObjetos, sentencia))
            correcto = false;
    });
    QList<QStringList> filas;
    if (correcto)
        marcar([&] {
            if (!GestorAlmacenamiento->booRecuperarFilasSQL(sentencia, filas))
                correcto = false;
        });
    if (!correcto)
        return false;
    // Rows go from the front of the result, each dropped once converted. Each row's set
    // {item: instance} is a copy of one made once.
    Collection plantilla;
    // The slot is created once with its key. Each row's copy replaces only the value at position
    // 1, so the instance can still be found under strItem.
    plantilla.add(Variant(), strItem);
    for (QStringList &fila : filas) {
        marcar([&] {
            auto instancia = runtime::newCollection();
            GestorObjetos->booCrearObjeto(strItem, *instancia);
            Collection set = plantilla;
            set.item(1) = Variant(instancia);
            GestorConexionesSQL->booBAS_MEM(strConexion, fila, set, *GestorObjetos);
            // Added last, so an instance whose conversion threw never reaches Datos.
            datos->add(instancia);
        });
        // Frees the raw texts of this row at once, so that the whole result is not held in memory
        // alongside the instances made from it.
        fila = QStringList();
        // Keeps the window responsive during long loads. Handlers run here can call CargarGrid
        // again, which is why it guards against re-entry.
        QCoreApplication::processEvents();
    }
    return correcto;
}

// One blank row is kept below the caption and the data goes in above it, then it is removed. With
// a caption row and three instances the grid goes from 2 rows to 5 and ends with 4. With no
// instances the blank row stays, its texts cleared.
void clsControladorGrid::CargarFlexGrid(FlexGrid *p_Grid, Collection &p_Datos,
                                        objects::clsgestorObjetos &p_GestorObjetos,
                                        const QString &p_strObjeto, const QString &p_strIdioma)
{
    const QString titulo = QStringLiteral("Cargar Grid");
    step(titulo, [&] {
        // Emptying in one go: the same as removing row 1 until one row is left.
        if (p_Grid->Rows() > p_Grid->FixedRows() + 1)
            p_Grid->setRows(p_Grid->FixedRows() + 1);
    });
    Collection propiedades;
    std::shared_ptr<clsInterfazPantalla> set;
    step(titulo, [&] { p_GestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades); });
    // If this lookup fails, set stays null and the rows are filled with empty texts instead of
    // stopping the load.
    step(titulo,
         [&] { set = GestorPantallas->Interfaces->item(strItem).objectAs<clsInterfazPantalla>(); });
    const int n = p_Datos.count();
    // The grid paints once when filled, not after every row: the window still handles its
    // events at each yield.
    // The grid's own setting: one held back by a parent (a frame that maximises) must not
    // be kept as the grid's for good.
    const bool pintaba = !p_Grid->testAttribute(Qt::WA_ForceUpdatesDisabled);
    p_Grid->setUpdatesEnabled(false);
    // Restores the setting however the function is left. It runs after the final selection, so
    // rows, captions and highlight are painted together.
    struct Repintar
    {
        FlexGrid *grid;
        bool antes;
        ~Repintar() { grid->setUpdatesEnabled(antes); }
    } repintar{p_Grid, pintaba};
    // Under the caption row, the rows are made at once above the left-over row rather than
    // one AddItem each (the table lays itself out again at the yield after each new row);
    // each is filled in turn. After a row that fails, as AddItem from there on.
    bool juntas = n > 0 && p_Grid->FixedRows() == 1 && p_Grid->Rows() == 2 &&
                  step(titulo, [&] { p_Grid->InsertRows(1, n); });
    // The bindings' formats are worked out with the first row and kept for the next ones.
    clsInterfazPantalla::FormatosGrid formatos;
    Collection plantilla;
    plantilla.add(Variant(), strItem);
    for (int i = 1; i <= n; ++i) {
        const bool hecha = step(titulo, [&] {
            Collection valores = plantilla;
            valores.item(1) = p_Datos.item(i);
            const QStringList textos =
                set ? set->MEM_GRID(valores, *GestorObjetos, formatos, p_strIdioma) : QStringList();
            // A text with a TAB of its own is split as the line is.
            const bool sinTab = std::none_of(textos.cbegin(), textos.cend(), [](const QString &t) {
                return t.contains(QLatin1Char('\t'));
            });
            if (juntas && sinTab)
                p_Grid->setRowTexts(i, textos);
            else if (juntas)
                p_Grid->setRowTexts(i, textos.join(QLatin1Char('\t')));
            else
                p_Grid->AddItem(textos.join(QLatin1Char('\t')), i);
        });
        // The rows after i have not been filled yet, so they go together with row i: failing at
        // row 3 of 5 removes 3 rows. Clearing juntas makes the later rows insert themselves.
        if (!hecha && juntas) {
            juntas = false;
            step(titulo, [&] { p_Grid->RemoveRows(i, n - i + 1); });
        }
        QCoreApplication::processEvents();
    }
    step(titulo, [&] {
        // setText writes to the current cell, so Row and Col must be set before each caption.
        p_Grid->setRow(0);
        // Property c goes in column c - 1. An object may have more properties than the grid has
        // columns; the extra captions are skipped.
        for (int c = 1; c <= propiedades.count(); ++c) {
            p_Grid->setCol(c - 1);
            if (c - 1 < p_Grid->Cols())
                p_Grid->setText(p_GestorObjetos.strDescripcion(
                    p_strObjeto, propiedades.item(c).toString(), p_strIdioma));
        }
    });
    // The blank row kept at the start has been pushed below the data and is dropped now. With no
    // instances it must stay, being the only row under the caption.
    step(titulo, [&] {
        if (p_Grid->Rows() > p_Grid->FixedRows() + 1 && n > 0)
            p_Grid->RemoveItem(p_Grid->Rows() - 1);
    });
    step(titulo, [&] {
        if (n == 0)
            for (int c = 0; c < p_Grid->Cols(); ++c) {
                p_Grid->setCol(c);
                p_Grid->setRow(p_Grid->FixedRows() == 1 ? 1 : 0);
                p_Grid->setText(QString());
            }
    });
    SeleccionarFilaGrid(p_Grid, 1);
}

// p_lngNum counts data rows from 1. Data row 3 is grid row 3 with a caption row and grid row 2
// without one. The selection spans from column 0 to the last column.
void clsControladorGrid::SeleccionarFilaGrid(FlexGrid *p_Grid, int32_t p_lngNum)
{
    silencioso([&] {
        const int r = p_lngNum + p_Grid->FixedRows() - 1;
        p_Grid->setCol(0);
        p_Grid->setRow(r);
        p_Grid->setColSel(p_Grid->Cols() - 1);
        p_Grid->setRowSel(r);
    });
}

// Gives the 1-based position in Datos of the first instance whose fields all equal the selection
// values. No fields, differing counts, no match and an exception all give -1.
int32_t clsControladorGrid::lngBuscarFilaSeleccion() const
{
    try {
        if (colCamposSeleccion->count() == 0 ||
            colValoresSeleccion->count() != colCamposSeleccion->count())
            return -1;
        Collection propiedades;
        GestorObjetos->ObtenerListaPropiedades(strItem, propiedades);
        for (int p = 1; p <= Datos->count(); ++p) {
            const CollectionPtr instancia = Datos->item(p).toCollection();
            bool iguales = true;
            // The test of iguales ends the comparison at the first field that differs.
            for (int k = 1; k <= colCamposSeleccion->count() && iguales; ++k) {
                const QString propiedad =
                    propiedades.item(int(colCamposSeleccion->item(k).toLong())).toString();
                // A text and a number never match, even when they read the same: the text 5
                // differs from the number 5, while the numbers 5 and 5.0 are equal.
                const Variant a = colValoresSeleccion->item(k);
                const Variant b = instancia->item(propiedad);
                // Equality of value: texts exactly, numbers by their value.
                if (a.isString() || b.isString())
                    iguales = a.toString() == b.toString() && a.isString() == b.isString();
                else
                    iguales = a.toDouble() == b.toDouble();
            }
            if (iguales)
                return p;
        }
    } catch (const std::exception &) {
    }
    return -1;
}

// Each control has its own guard, so one that cannot be found or written does not keep the others
// from changing.
void clsControladorGrid::HabilitarControlesDependientes(bool p_booEstado)
{
    for (const Variant &v : *colControlesDependientes)
        silencioso([&] {
            const CollectionPtr c = v.toCollection();
            QObject *control =
                common::controles::buscar(Form, c->item(QStringLiteral("NOMBRE")).toString(),
                                          c->item(QStringLiteral("INDEX")).toLong());
            common::controles::escribir(control, QStringLiteral("Enabled"), p_booEstado);
        });
}

namespace {

// A grid's listing being printed: the columns of the object, the rows' texts, the widths
// and totals they give, the rule under the captions.
struct ListadoGrid
{
    // The references must outlive this object. The order of calls matters: LeerColumnas,
    // LeerFilas, ImprimirCabecera, the rows, then ImprimirTotales. Widths are final only after all
    // rows are read, and the heading sets the rule that the totals reuse.
    FlexGrid *grid;
    objects::clsgestorObjetos &gestor;
    const QString &objeto;
    const QString &idioma;
    Collection &nombresTotales;
    int32_t tama;
    Collection propiedades = {};
    // Widths and totals are indexed from 0 in property order, so property k of the 1-based list
    // uses entry k - 1.
    QList<int> anchos = {};
    QList<runtime::Currency> totales = {};
    QList<QStringList> lineas = {}; // the caption line first, then one per instance
    QString regla = {};

    void imprimir(bool negrita, const QString &texto) const
    {
        common::KOV_IMP::ImprimirCadena(negrita, texto, tama);
    }

    // The shown columns, each justified to its width.
    QString columnas(const QStringList &textos, bool derecha) const
    {
        QString r;
        // A column of width zero or less in the grid is left out of captions, rows and totals
        // alike, so they stay aligned. A missing text counts as empty and still takes up its
        // column's width.
        for (int k = 0; k < anchos.size(); ++k) {
            if (grid->ColWidth(k) <= 0)
                continue;
            const int16_t codigo = derecha ? 10 : codigoJustificar(grid->ColAlignment(k));
            r += QLatin1Char(' ') +
                 common::FuncionesCadenas::strJustificar(textos.value(k), 31, codigo, anchos[k]);
        }
        return r;
    }

    void LeerColumnas()
    {
        gestor.ObtenerListaPropiedades(objeto, propiedades);
        QStringList captions;
        for (int k = 1; k <= propiedades.count(); ++k) {
            const QString p = propiedades.item(k).toString();
            // The object's own number for the property is the starting width. Longer row texts
            // widen it later; a long caption does not.
            anchos.append(gestor.lngNumero(objeto, p));
            totales.append(runtime::Currency());
            captions.append(gestor.strDescripcion(objeto, p, idioma));
        }
        lineas.append(captions);
    }

    // One line per instance; a column is as wide as its widest text, and the columns named
    // for totals add their amounts.
    void LeerFilas(const Collection &datos, clsInterfazPantalla *set, const QString &item,
                   clsGestorPantallas *pantallas)
    {
        for (const Variant &v : datos) {
            Collection valores;
            valores.add(v, item);
            Collection textos;
            // Without an interface the texts stay empty, but the instance still gets its line and
            // its position number.
            if (set)
                set->MEM_LIST(valores, gestor, pantallas, idioma, &textos);
            QStringList linea;
            for (int k = 1; k <= propiedades.count(); ++k) {
                const QString t = k <= textos.count() ? textos.item(k).toString() : QString();
                linea.append(t);
                if (t.size() > anchos[k - 1])
                    anchos[k - 1] = int(t.size());
                // Names are compared without regard to case or outer spaces. The amount is read
                // back from the displayed text, so the total adds what the listing shows. A name
                // given twice is added twice.
                const QString p = runtime::uCase(runtime::trim(propiedades.item(k).toString()));
                for (const Variant &nombre : nombresTotales)
                    if (runtime::uCase(runtime::trim(nombre.toString())) == p)
                        totales[k - 1] += conv::curCurrencyPAN_MEM(t, 2);
            }
            lineas.append(linea);
        }
    }

    // Centres on the length of the rule, so regla must be set first.
    void ImprimirTituloCentrado(const QString &texto) const
    {
        imprimir(true, QString());
        imprimir(true, common::FuncionesCadenas::strJustificar(
                           runtime::uCase(runtime::trim(texto)), 31,
                           common::FuncionesCadenas::kCentro, int(regla.size())));
    }

    void ImprimirCabecera(const QString &titulo, const QString &titulo2)
    {
        const QString parte = columnas(lineas[0], false);
        // The rule is ten characters longer than the captions: a 40-character caption line gives
        // 50 dashes.
        regla = QString(int(parte.size()) + 10, QLatin1Char('-'));
        imprimir(true, regla);
        // The second title is printed only together with a first one.
        if (!titulo.isEmpty()) {
            ImprimirTituloCentrado(titulo);
            if (!titulo2.isEmpty())
                ImprimirTituloCentrado(titulo2);
            imprimir(true, QString());
        }
        // Five spaces stand in for the four-digit position and the dot that begin each row, so the
        // captions line up with the columns.
        imprimir(true, QString(5, QLatin1Char(' ')) + parte);
        imprimir(true, regla);
        imprimir(true, QString());
    }

    void ImprimirFila(int i) const
    {
        // Positions widen beyond four digits only when the list reaches 10,000.
        const int anchoPosicion =
            qMax(4, int(QString::number(qMax(0, int(lineas.size()) - 1)).size()));
        imprimir(false, common::FuncionesCadenas::strJustificar(QString::number(i), 31, 10,
                                                                anchoPosicion) +
                            QLatin1Char('.') + columnas(lineas[i], false));
    }

    void ImprimirTotales() const
    {
        // The caption line counts as one, so a size of 1 means there were no instances.
        if (lineas.size() <= 1 || nombresTotales.count() == 0)
            return;
        QStringList textos;
        // A zero amount prints as blank. That keeps the columns without totals empty, and a column
        // whose amounts cancel out is blank too.
        for (const runtime::Currency &t : totales)
            textos.append(t == runtime::Currency() ? QString()
                                                   : conv::strCurrencyMEM_PAN(t, true, 2, false));
        imprimir(true, QString());
        imprimir(true, regla);
        imprimir(true, QString(5, QLatin1Char(' ')) + columnas(textos, true));
        imprimir(true, regla);
    }
};

} // namespace

// The grid supplies only column widths and alignments; the texts come from p_Datos through the
// registered interface, so the grid need not be showing these instances.
void clsControladorGrid::ImprimirFlexGrid(const QString &p_strTitulo, const QString &p_strTitulo2,
                                          FlexGrid *p_Grid, Collection &p_Datos,
                                          objects::clsgestorObjetos &p_GestorObjetos,
                                          const QString &p_strObjeto, const QString &p_strIdioma,
                                          Collection &p_colTotales, bool p_booHorizontal,
                                          int32_t p_lngTama)
{
    const QString titulo = QStringLiteral("Cargar Grid");
    RelojDeArena reloj;
    platform::LinePrinter &impresora = platform::linePrinter();
    step(titulo, [&] {
        impresora.setOrientation(p_booHorizontal ? QPageLayout::Landscape : QPageLayout::Portrait);
        impresora.setDocumentName(p_strTitulo);
    });
    ListadoGrid l{p_Grid, p_GestorObjetos, p_strObjeto, p_strIdioma, p_colTotales, p_lngTama};
    step(titulo, [&] { l.LeerColumnas(); });
    step(titulo, [&] {
        l.LeerFilas(
            p_Datos,
            GestorPantallas->Interfaces->item(strItem).objectAs<clsInterfazPantalla>().get(),
            strItem, GestorPantallas);
    });
    // Each line is its own step, so one that fails to print does not stop those after it.
    for (int i = 0; i < l.lineas.size(); ++i)
        step(titulo,
             [&] { i == 0 ? l.ImprimirCabecera(p_strTitulo, p_strTitulo2) : l.ImprimirFila(i); });
    step(titulo, [&] { l.ImprimirTotales(); });
    // Kept in a step of its own so that the document is ended even after earlier steps have
    // failed.
    step(titulo, [&] { impresora.endDoc(); });
}

} // namespace screens

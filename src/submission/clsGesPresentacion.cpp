/*
 * Runs the selection of declarations: it loads columns, filter combos and messages from a
 * definitions database, builds the list query from them, and shows the windows that work on the
 * result. strNombre, strIdioma, strBD and booExclusivo have to be set before
 * booCargarConfiguracion, which everything about the list depends on. Filters live in the columns
 * of colCampos and the sort order in colOrden, which points to the same columns; both are kept in
 * an INI file between runs. Failures are mostly shown step by step, and results tell whether
 * something went wrong. Cerrar saves the settings and frees everything, after which the object
 * cannot be loaded again.
 */
#include "submission/clsGesPresentacion.h"

#include "common/FuncConversionYColecciones.h"
#include "common/KOV_BAS.h"
#include "common/KOV_COL.h"
#include "common/KOV_FIC.h"
#include "common/KOV_FINI.h"
#include "common/KOV_FOR.h"
#include "platform/Clock.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/Process.h"
#include "platform/TextOrder.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "sql/FuncSQL.h"
#include "submission/F_MOSTRAR.h"
#include "submission/F_SELECCION.h"
#include "submission/F_VELHORIA.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWidget>

#include <cerrno>
#include <exception>

namespace submission {

namespace {

const QString kTituloConfiguracion = QStringLiteral("Cargar Configuracion Gestor de Presentacion");
const QString kTituloPersonal = QStringLiteral("Cargar Configuracion Personal");
const QString kTituloGuardar = QStringLiteral("Guardar Configuracion Personal");
const QString kTituloDeclaraciones = QStringLiteral("Cargar Declaraciones");
const QString kSeccionGeneral = QStringLiteral("Gestion de Presentaciones");

using platform::failure::step;

// Turns a wrong or empty entry into a type error that the surrounding step can show, so callers
// can use the pointer without a test.
std::shared_ptr<clsCampoConsulta> campo(const runtime::Variant &v)
{
    auto c = v.objectAs<clsCampoConsulta>();
    if (!c)
        runtime::raise(runtime::err::TypeMismatch);
    return c;
}

// Identifiers cannot be passed as statement parameters, so a name has to pass this check before it
// goes between brackets into the text.
void exigirNombreSimple(const QString &nombre)
{
    if (!sql::FuncSQL::booNombreSimple(nombre))
        runtime::raise(runtime::err::InvalidCall, QStringLiteral("El nombre '") + nombre +
                                                      QStringLiteral("' no es v\u00E1lido."));
}

QString entreCorchetes(const QString &nombre)
{
    return QLatin1Char('[') + nombre + QLatin1Char(']');
}

qint32 entero(const QString &texto)
{
    return common::FuncConversionYColecciones::lngLongPAN_MEM(texto);
}

// Shows the wait pointer for the life of the object, when the program has a screen.
struct CursorEspera
{
    // Decided once for both ends: Qt stacks override cursors, and each one set has to be matched
    // by one restore.
    const bool activo = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    CursorEspera()
    {
        if (activo)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CursorEspera()
    {
        if (activo)
            QGuiApplication::restoreOverrideCursor();
    }
};

// Only A to Z and 0 to 9 pass, so callers turn the text to upper case first. An empty text passes,
// which the name for several declarations relies on, as it has no NIF.
bool booSoloLetrasYCifras(const QString &texto)
{
    for (const QChar c : texto)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

} // namespace

// Each part is built under its own try, so one that fails stays null and the rest still work.
// Methods that use these parts test them for null first.
clsGesPresentacion::clsGesPresentacion()
    : colCampos(runtime::newCollection()), colCombos(runtime::newCollection()),
      colDeclaraciones(runtime::newCollection()), colOrden(runtime::newCollection())
{
    try {
        strFicConfiguracion = common::KOV_FIC::strComponerRuta(platform::writableProgramFolder(),
                                                               QStringLiteral("Brondel.INI"));
    } catch (const std::exception &) {
    }
    // Windows only where the program has a screen; each step on its own.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        try {
            frmImpresora = std::make_unique<F_IMPRESORA>();
        } catch (const std::exception &) {
        }
        try {
            frmAvance = std::make_unique<F_AVANCE>();
        } catch (const std::exception &) {
        }
        try {
            frmAvisoCartaPago = std::make_unique<F_AVISOFORMAPAGO>();
            frmAvisoCartaPago->objGesPresentacion = &m_interfaz;
        } catch (const std::exception &) {
        }
        try {
            frmCambiarFP = std::make_unique<F_CAMBIARFP>();
            frmCambiarFP->objGesPresentacion = &m_interfaz;
        } catch (const std::exception &) {
        }
    }
    try {
        objArbolErrores = std::make_unique<clsArbolErrores>();
    } catch (const std::exception &) {
    }
    try {
        objGestorMensajes = std::make_unique<clsGesMSG>();
    } catch (const std::exception &) {
    }
}

clsGesPresentacion::~clsGesPresentacion()
{
    try {
        Cerrar();
    } catch (...) {
    }
}

// This text names the INI section with the counts and the sort order. Saving and loading both take
// it from here, so they cannot drift apart.
QString clsGesPresentacion::strSeccionGeneral() const
{
    return kSeccionGeneral + QStringLiteral(" - ") + strNombre;
}

QString clsGesPresentacion::strTexto(const QString &p_strCodigo) const
{
    try {
        if (objGestorMensajes)
            return objGestorMensajes->strMensaje(p_strCodigo);
    } catch (const std::exception &) {
    }
    return QString();
}

// Settings are saved first, while the columns still exist, and only after a complete load, so that
// a half-loaded configuration does not replace the stored one. A second call, such as the
// destructor's after an explicit one, finds the members empty and does no harm.
void clsGesPresentacion::Cerrar()
{
    try {
        if (colCampos && m_booConfiguracionCargada)
            GuardarConfiguracionPersonal();
    } catch (...) {
    }
    colCampos.reset();
    colCombos.reset();
    colDeclaraciones.reset();
    colOrden.reset();
    objPresentacion.reset();
    objGrabDatosBanco.reset();
    frmImpresora.reset();
    frmAvance.reset();
    frmAvisoCartaPago.reset();
    frmCambiarFP.reset();
    frmSeleccion = nullptr;
    objGestorMensajes.reset();
    objArbolErrores.reset();
    // A screen still being waited for goes when its wait ends.
    if (!m_booEsperandoSeleccion)
        m_frmSeleccionActual.reset();
    m_booConfiguracionCargada = false;
    try {
        if (dtbW)
            dtbW->close();
    } catch (...) {
    }
    dtbW.reset();
    // From here on booCargarConfiguracion refuses to run, since the collections it would fill are
    // gone.
    m_booCerrado = true;
}

// Goes through messages, columns, combos, sort order and personal settings, skipping what follows
// a failure among them. The data database is opened in either case. Only a run without failure
// sets m_booConfiguracionCargada, which allows Cerrar to save.
bool clsGesPresentacion::booCargarConfiguracion(const QString &p_strBDL)
{
    CursorEspera espera;
    bool fallo = false;
    m_booConfiguracionCargada = false;
    if (m_booCerrado || !colCampos)
        return false;

    std::shared_ptr<platform::db::Database> definiciones;
    fallo = !step(kTituloConfiguracion,
                  [&] { definiciones = platform::db::Database::open(p_strBDL, false, true); });
    if (definiciones) {
        // Failure comes in two ways: an exception makes step return false, while booCargar reports
        // its own by its result, which the lambda passes on through fallo.
        if (!fallo && !step(kTituloConfiguracion, [&] {
                if (!objGestorMensajes)
                    runtime::raise(runtime::err::ObjectNotSet);
                const QString tabla = strNombre + QStringLiteral("_MENSAJES");
                exigirNombreSimple(tabla);
                objGestorMensajes->strIdioma = strIdioma;
                objGestorMensajes->strTabla = tabla;
                objGestorMensajes->strCampoCas = QStringLiteral("DES_CAS");
                objGestorMensajes->strCampoEus = QStringLiteral("DES_EUS");
                if (!objGestorMensajes->booCargar(definiciones.get()))
                    fallo = true;
            }))
            fallo = true;
        // Columns go before combos, because a combo looks up its two columns in colCampos while
        // loading.
        if (!fallo && !booCargarCampos(*definiciones))
            fallo = true;
        if (!fallo && !booCargarCombos(*definiciones))
            fallo = true;
        if (!fallo) {
            // The initial order goes first as the default; the personal settings then replace it
            // only if they hold an order of their own.
            CargarOrdenacionInicial();
            CargarConfiguracionPersonal();
        }
        step(kTituloConfiguracion, [&] { definiciones->close(); });
    }

    // The former connection is closed before the new one is opened, since with booExclusivo it
    // could keep the same file from being opened.
    if (dtbW) {
        step(kTituloConfiguracion, [&] { dtbW->close(); });
        dtbW.reset();
    }
    if (!step(kTituloConfiguracion,
              [&] { dtbW = platform::db::Database::open(strBD, booExclusivo, false); }))
        fallo = true;

    // This has to wait for dtbW, from which the combos read their values, and for the personal
    // settings, which hold the filters.
    for (int i = 1; i <= colCombos->count(); ++i) {
        if (auto combo = colCombos->item(i).objectAs<clsComboConsulta>())
            combo->CargarValores();
    }

    // Kept for booMostrarConexionVelHoria, so these three texts stay in the language of this load
    // even if strIdioma changes later.
    m_strPregunta = strTexto(QStringLiteral("M_VELHORIA_PREGUNTA"));
    m_strCheck = strTexto(QStringLiteral("M_VELHORIA_CHECK"));
    m_strAviso = strTexto(QStringLiteral("M_VELHORIA_AVISO"));

    m_booConfiguracionCargada = !fallo;
    return !fallo;
}

namespace {

// Loads the definition rows of table `p_strTabla` in [ORDEN] order into items of type T
// (columns or filter combos), keyed by their names.
template <typename T>
bool booCargarDefiniciones(platform::db::Database &p_Dtb, const QString &p_strTitulo,
                           const QString &p_strTabla, clsGesPresentacion *p_Gestor,
                           runtime::Collection &p_Destino)
{
    // The type T needs booCargar, strNombre and objGesPresentacion. A row that fails is left out
    // and the next ones are still read, but the result is then false.
    bool fallo = false;
    auto filas = runtime::newCollection();
    QString sql;
    if (!step(p_strTitulo, [&] {
            exigirNombreSimple(p_strTabla);
            sql = QStringLiteral("SELECT * FROM ") + entreCorchetes(p_strTabla) +
                  QStringLiteral(" ORDER BY [ORDEN]");
        }))
        return false;
    if (!common::KOV_BAS::booBAS_CargarColeccion(&p_Dtb, *filas, sql, 0))
        return false;
    for (const runtime::Variant &fila : *filas) {
        if (!step(p_strTitulo, [&] {
                auto c = std::make_shared<T>();
                // The manager has to be set before booCargar, which takes the language from it
                // and, for combos, the columns.
                c->objGesPresentacion = p_Gestor;
                if (!c->booCargar(*fila.toCollection())) {
                    fallo = true;
                    return;
                }
                p_Destino.add(runtime::Variant(c), c->strNombre);
            }))
            fallo = true;
    }
    return !fallo;
}

} // namespace

// The table name comes from strNombre: a manager named ABC reads its columns from ABC_CAMPOS and
// its combos from ABC_COMBOS.
bool clsGesPresentacion::booCargarCampos(platform::db::Database &p_Dtb)
{
    return booCargarDefiniciones<clsCampoConsulta>(p_Dtb, QStringLiteral("Cargar Campos"),
                                                   strNombre + QStringLiteral("_CAMPOS"), this,
                                                   *colCampos);
}

bool clsGesPresentacion::booCargarCombos(platform::db::Database &p_Dtb)
{
    return booCargarDefiniciones<clsComboConsulta>(p_Dtb, QStringLiteral("Cargar Combos"),
                                                   strNombre + QStringLiteral("_COMBOS"), this,
                                                   *colCombos);
}

// For each position from 1 to the number of columns, takes the first column that asks for it. With
// initial orders 2, 0 and 1, the third column comes first, the first one second, and the one with
// 0 stays out. If two ask for the same position only the first gets it, and a gap is passed over.
void clsGesPresentacion::CargarOrdenacionInicial()
{
    step(QStringLiteral("Cargar Ordenacion Inicial"), [&] {
        common::KOV_COL::VaciarColeccion(*colOrden);
        const int n = colCampos->count();
        for (int i = 1; i <= n; ++i) {
            for (const runtime::Variant &v : *colCampos) {
                auto c = campo(v);
                if (c->intOrdenInicial == i) {
                    colOrden->add(v, c->strNombre);
                    break;
                }
            }
        }
    });
}

// Puts back the stored sort order and filters. Columns are found by their stored names, not by
// position, so a changed order in the definitions does not mix up filters. It is one single step:
// a failure ends it, and what was set up to then stays.
void clsGesPresentacion::CargarConfiguracionPersonal()
{
    using common::KOV_FINI::strLeerValorINI;
    step(kTituloPersonal, [&] {
        if (!colCampos || !colOrden)
            runtime::raise(runtime::err::ObjectNotSet);
        const QString s = strSeccionGeneral();
        const qint32 n = entero(strLeerValorINI(strFicConfiguracion, s,
                                                QStringLiteral("Numero Campos Ordenacion"),
                                                QStringLiteral("0")));
        // A count of 0, also the default when nothing is stored, leaves the initial order in
        // place.
        if (n > 0) {
            common::KOV_COL::VaciarColeccion(*colOrden);
            for (qint32 i = 1; i <= n; ++i) {
                const QString nombre = strLeerValorINI(
                    strFicConfiguracion, s,
                    QStringLiteral("Campo Ordenacion ") + QString::number(i), QString());
                const runtime::Variant v = colCampos->item(nombre);
                colOrden->add(v, campo(v)->strNombre);
            }
        }
        const qint32 m = entero(strLeerValorINI(
            strFicConfiguracion, s, QStringLiteral("Numero Campos"), QStringLiteral("0")));
        for (qint32 i = 1; i <= m; ++i) {
            const QString seccion = strNombre + QStringLiteral(" - Campo ") + QString::number(i);
            const QString nombre =
                strLeerValorINI(strFicConfiguracion, seccion, QStringLiteral("Nombre"), QString());
            const QString valor = strLeerValorINI(strFicConfiguracion, seccion,
                                                  QStringLiteral("Valor Seleccion"), QString());
            campo(colCampos->item(nombre))->strValorSeleccion = valor;
        }
    });
}

// For a manager named ABC, the counts and sort fields go to "Gestion de Presentaciones - ABC", and
// the first column's name and filter to "ABC - Campo 1". CargarConfiguracionPersonal reads the
// same sections and keys, so a change here has to be made there too.
void clsGesPresentacion::GuardarConfiguracionPersonal()
{
    using common::KOV_FINI::EscribirValorINI;
    step(kTituloGuardar, [&] {
        if (!colCampos || !colOrden)
            runtime::raise(runtime::err::ObjectNotSet);
        const QString s = strSeccionGeneral();
        EscribirValorINI(strFicConfiguracion, s, QStringLiteral("Numero Campos"),
                         QString::number(colCampos->count()));
        for (int i = 1; i <= colCampos->count(); ++i) {
            auto c = campo(colCampos->item(i));
            const QString seccion = strNombre + QStringLiteral(" - Campo ") + QString::number(i);
            EscribirValorINI(strFicConfiguracion, seccion, QStringLiteral("Nombre"), c->strNombre);
            EscribirValorINI(strFicConfiguracion, seccion, QStringLiteral("Valor Seleccion"),
                             c->strValorSeleccion);
        }
        EscribirValorINI(strFicConfiguracion, s, QStringLiteral("Numero Campos Ordenacion"),
                         QString::number(colOrden->count()));
        // Keys with higher numbers from an earlier, longer order are not removed here; the count
        // written above keeps the load from reading them.
        for (int i = 1; i <= colOrden->count(); ++i)
            EscribirValorINI(strFicConfiguracion, s,
                             QStringLiteral("Campo Ordenacion ") + QString::number(i),
                             campo(colOrden->item(i))->strNombre);
    });
}

// Gives "[COD],[DES]" for two columns and an empty text for none. Names are checked again here,
// right before they enter the statement.
QString clsGesPresentacion::strListaCampos(const runtime::Collection &p_Campos) const
{
    QStringList nombres;
    for (const runtime::Variant &v : p_Campos) {
        const QString nombre = campo(v)->strCampoTabla();
        exigirNombreSimple(nombre);
        nombres << entreCorchetes(nombre);
    }
    return nombres.join(QLatin1Char(','));
}

// Joins the filters of the columns with AND, or gives an empty text when there are none. Without a
// list the values are written as literals; with one, the text holds question marks and the values
// go to the list, as in " WHERE [COD] = ? AND [DES] = ?" with two parameters.
QString clsGesPresentacion::strClausulaWhere(QList<runtime::Variant> *p_parametros)
{
    QStringList condiciones;
    for (const runtime::Variant &v : *colCampos) {
        auto c = campo(v);
        const QString literal = c->strValorSQL();
        if (literal == QLatin1String("NULL"))
            continue;
        if (!p_parametros) {
            condiciones << entreCorchetes(c->strCampoTabla()) + QStringLiteral(" = ") + literal;
            continue;
        }
        runtime::Variant valor;
        // A number column with a text such as "12a" stops the whole statement; the message goes up
        // to the step in strSQL_SELECT, which shows it.
        if (!c->booValorParametro(valor)) {
            const bool castellano = strIdioma == QLatin1String("C");
            runtime::raise(runtime::err::TypeMismatch,
                           castellano ? QStringLiteral("El valor '") + c->strValorSeleccion +
                                            QStringLiteral("' del filtro de ") + c->strDescripcion +
                                            QStringLiteral(" no es un n\u00FAmero.")
                                      : c->strDescripcion + QStringLiteral(" iragazkiaren '") +
                                            c->strValorSeleccion +
                                            QStringLiteral("' balioa ez da zenbaki bat."));
        }
        // Mark and value are added in the same pass, so the order of the question marks is the
        // order of the list.
        condiciones << entreCorchetes(c->strCampoTabla()) + QStringLiteral(" = ?");
        p_parametros->append(valor);
    }
    if (condiciones.isEmpty())
        return QString();
    return QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
}

// The form with the values written into the text and the sort left to the database's own text
// order. A failure is shown and gives an empty text.
QString clsGesPresentacion::strSQL_SELECT()
{
    QString sql;
    if (!step(QStringLiteral("strSQL_SELECT"), [&] {
            if (!colCampos || !colOrden)
                runtime::raise(runtime::err::ObjectNotSet);
            exigirNombreSimple(strConsulta);
            sql = QStringLiteral("SELECT ") + strListaCampos(*colCampos) +
                  QStringLiteral(" FROM ") + entreCorchetes(strConsulta) +
                  strClausulaWhere(nullptr);
            if (colOrden->count() > 0)
                sql += QStringLiteral(" ORDER BY ") + strListaCampos(*colOrden);
        }))
        return QString();
    return sql;
}

// The form booCargarDeclaraciones runs. The list is emptied at the start and again on failure, so
// the caller gets a statement with its matching values or nothing at all.
QString clsGesPresentacion::strSQL_SELECT(QList<runtime::Variant> &p_parametros)
{
    QString sql;
    p_parametros.clear();
    if (!step(QStringLiteral("strSQL_SELECT"), [&] {
            if (!colCampos || !colOrden)
                runtime::raise(runtime::err::ObjectNotSet);
            exigirNombreSimple(strConsulta);
            sql = QStringLiteral("SELECT ") + strListaCampos(*colCampos) +
                  QStringLiteral(" FROM ") + entreCorchetes(strConsulta) +
                  strClausulaWhere(&p_parametros);
            // Texts in the order of the user's language, as the original engine sorted.
            QStringList orden;
            for (const runtime::Variant &v : *colOrden) {
                const QString nombre = campo(v)->strCampoTabla();
                exigirNombreSimple(nombre);
                orden << entreCorchetes(nombre) + QStringLiteral(" COLLATE ") +
                             QLatin1String(platform::kTextCollation);
            }
            if (!orden.isEmpty())
                sql += QStringLiteral(" ORDER BY ") + orden.join(QLatin1Char(','));
        })) {
        p_parametros.clear();
        return QString();
    }
    return sql;
}

// Refills colDeclaraciones in place, so those who hold the collection see the new rows. The old
// rows go before the statement is built, and a filter that cannot be used therefore leaves the
// list empty.
bool clsGesPresentacion::booCargarDeclaraciones()
{
    bool fallo = false;
    if (!colDeclaraciones || !colCampos)
        return false;
    common::KOV_COL::VaciarColeccion(*colDeclaraciones);

    QList<runtime::Variant> parametros;
    QString sql = strSQL_SELECT(parametros);
    if (sql.isEmpty())
        return false;
    if (!common::KOV_BAS::booBAS_CargarColeccion(dtbW.get(), *colDeclaraciones, sql, 0, parametros))
        fallo = true;

    // The amount columns' fields, looked up once for all the rows.
    QStringList importes;
    bool columnasLeidas = step(kTituloDeclaraciones, [&] {
        for (const runtime::Variant &vc : *colCampos) {
            auto c = campo(vc);
            if (c->strFormateo == QLatin1String("IMPORTE"))
                importes << c->strCampoTabla();
        }
    });
    if (!columnasLeidas)
        fallo = true;
    for (const runtime::Variant &v : *colDeclaraciones) {
        // Without amount columns there is nothing to convert, and the rows stay as read.
        if (importes.isEmpty())
            break;
        if (!step(kTituloDeclaraciones, [&] {
                runtime::Collection &fila = *v.toCollection();
                for (const QString &clave : importes) {
                    // Positions count from 1 and 0 means the row lacks the field. That row's
                    // conversion then fails with its own box, and the next rows are still
                    // converted.
                    const int posicion = fila.indexOf(clave);
                    if (posicion == 0)
                        runtime::raise(runtime::err::InvalidCall);
                    // In place: same key, same position.
                    fila.item(posicion) = runtime::Variant(common::KOV_FOR::strCurrencyBAS_PAN(
                        fila.item(posicion).toString(), QStringLiteral("E")));
                }
            }))
            fallo = true;
    }
    return !fallo;
}

// Gives the descriptions in sort order, as "Name, Date"; a failure midway returns those gathered
// before it.
QString clsGesPresentacion::strListaOrdenacion() const
{
    QStringList descripciones;
    try {
        if (colOrden)
            for (const runtime::Variant &v : *colOrden)
                descripciones << campo(v)->strDescripcion;
    } catch (const std::exception &) {
    }
    return descripciones.join(QStringLiteral(", "));
}

// Compares the field of each row with that of the first, trimmed and in upper case, and stops at
// the first difference. Fewer than two rows count as equal without the field being read, and a
// failure to read it counts as different.
bool clsGesPresentacion::booComprobarCampoComun(const QString &p_strCampo,
                                                runtime::Collection &p_colDeclaraciones)
{
    bool igual = true;
    if (!step(QString(), [&] {
            if (p_colDeclaraciones.count() < 2)
                return;
            const auto valor = [&](int i) {
                return runtime::uCase(runtime::trim(
                    p_colDeclaraciones.item(i).toCollection()->item(p_strCampo).toString()));
            };
            const QString primero = valor(1);
            for (int i = 2; i <= p_colDeclaraciones.count(); ++i)
                if (valor(i) != primero) {
                    igual = false;
                    return;
                }
        }))
        return false;
    return igual;
}

void clsGesPresentacion::MostrarFormularioAvance()
{
    if (!frmAvance)
        return;
    frmAvance->setStrTitulo(strTexto(QStringLiteral("M_TRANSMISION")));
    frmAvance->setStrCancelar(strTexto(QStringLiteral("M_CANCELAR")));
    frmAvance->show();
}

// The caller's window is hidden while the modal one is open and shown again afterwards, even if
// the notice could not be built at start.
void clsGesPresentacion::MostrarFormularioAvisoCartaPago(QWidget *p_Formulario)
{
    if (p_Formulario)
        p_Formulario->setVisible(false);
    if (frmAvisoCartaPago)
        frmAvisoCartaPago->exec();
    if (p_Formulario)
        p_Formulario->setVisible(true);
}

// Shows a new selection screen and returns only when it has unloaded, while events go on being
// handled in a local loop. The closing step runs even if showing failed, so no pointer to a
// destroyed screen remains in frmSeleccion.
bool clsGesPresentacion::booMostrarPantallaSeleccion()
{
    const QString titulo = QStringLiteral("Mostrar Pantalla Seleccion");
    bool correcto = true;
    auto paso = [&](auto &&f) {
        if (!step(titulo, f))
            correcto = false;
    };
    F_SELECCION *pantalla = nullptr;
    paso([&] {
        // The earlier screen is destroyed before the next is built, so the two do not exist side
        // by side.
        m_frmSeleccionActual.reset();
        m_frmSeleccionActual = std::make_unique<F_SELECCION>();
        pantalla = m_frmSeleccionActual.get();
    });
    paso([&] {
        if (!pantalla)
            runtime::raise(runtime::err::ObjectNotSet);
        pantalla->objGesPresentacion = this;
        frmSeleccion = pantalla;
    });
    paso([&] {
        if (!pantalla)
            runtime::raise(runtime::err::ObjectNotSet);
        // The screen ends the wait when it unloads.
        QEventLoop espera;
        QObject::connect(pantalla, &F_SELECCION::descargado, &espera, &QEventLoop::quit);
        pantalla->show();
        // If the screen unloaded during show(), its signal came before exec(), where quit() has no
        // effect, and waiting now would not end.
        if (pantalla->booActivo) {
            // Tells Cerrar, which may be called from within the wait, to leave the screen alone;
            // it is then freed by the last step here, after its signal has been handled.
            m_booEsperandoSeleccion = true;
            espera.exec();
            m_booEsperandoSeleccion = false;
        }
    });
    paso([&] {
        frmSeleccion = nullptr;
        m_frmSeleccionActual.reset();
    });
    return correcto;
}

void clsGesPresentacion::MostrarFormularioImpresion()
{
    if (frmImpresora)
        frmImpresora->exec();
}

// The viewer lives for this call only: exec() holds it open until the user closes it, and a
// failure is shown under the title.
void clsGesPresentacion::booMostrarFichero(const QString &p_strFichero)
{
    platform::failure::step(QStringLiteral("Mostrar Fichero"), [&] {
        F_MOSTRAR visor;
        visor.strFichero = p_strFichero;
        visor.EstiloTexto();
        visor.exec();
    });
}

void clsGesPresentacion::MostrarFormularioCambiarFP()
{
    if (frmCambiarFP)
        frmCambiarFP->exec();
}

// Answers false in a program without windows and when the window fails. The question, check and
// notice texts are those read by booCargarConfiguracion, so that has to come first.
bool clsGesPresentacion::booMostrarConexionVelHoria()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    try {
        F_VELHORIA ventana;
        ventana.strMensajeSinDireccion = strTexto(QStringLiteral("M_VELHORIA_SIN_DIRECCION"));
        ventana.strMensajeDireccionNoWeb = strTexto(QStringLiteral("M_VELHORIA_NO_WEB"));
        return ventana.booConectarVelhoria(strIdioma, m_strPregunta, m_strCheck, m_strAviso,
                                           strFicConfiguracion);
    } catch (const std::exception &) {
    }
    return false;
}

void clsGesPresentacion::MostrarMensajeDomiciliacionCartaPago(qint16 p_intDomi, qint16 p_intCP,
                                                              bool &p_booCancelado,
                                                              QWidget *p_Formulario)
{
    if (p_Formulario)
        p_Formulario->setVisible(false);
    p_booCancelado = false;
    const QString titulo = strTexto(QStringLiteral("M_MENTITULO"));
    QString texto;
    // With 2 and 0 the text is that of M_MENSAJE1 followed by 2 and a line break; with both counts
    // above zero the second text goes on the next line.
    if (p_intDomi > 0)
        texto = strTexto(QStringLiteral("M_MENSAJE1")) + QString::number(p_intDomi) +
                QStringLiteral("\r\n");
    if (p_intCP > 0)
        texto += strTexto(QStringLiteral("M_MENSAJE2")) + QString::number(p_intCP);
    // With both counts at zero no box appears, and p_booCancelado stays false, so the caller goes
    // on as if the user had accepted.
    if (p_intDomi != 0 || p_intCP != 0) {
        if (platform::msgBox(texto, platform::Buttons::OkCancel, platform::Icon::Information,
                             titulo) == platform::Answer::Cancel)
            p_booCancelado = true;
    }
    if (p_Formulario)
        p_Formulario->setVisible(true);
}

void clsGesPresentacion::MostrarMensajeSinOpcionCambioFP(const QString &p_strMensaje)
{
    // The parameter is a message code, not the text to show; it is trimmed before the lookup.
    platform::msgBox(strTexto(runtime::trim(p_strMensaje)), platform::Buttons::Ok,
                     platform::Icon::Information, strTexto(QStringLiteral("M_MENTITULO2")));
}

// Waits for the program to end, so the exit code can be handed back through the pointer.
bool clsGesPresentacion::booLlamarBrekovar(const QString &p_strPrograma,
                                           const QStringList &p_Argumentos, int *p_intCodigoSalida)
{
    return booLanzarProceso(p_strPrograma, p_Argumentos, true, p_intCodigoSalida);
}

runtime::Variant clsGesPresentacion::booActivarFormularioSeleccion()
{
    ActivarFormularioSeleccion();
    return runtime::Variant();
}

// frmSeleccion is set only while booMostrarPantallaSeleccion runs; at other times this does
// nothing.
void clsGesPresentacion::ActivarFormularioSeleccion()
{
    if (frmSeleccion) {
        frmSeleccion->show();
        frmSeleccion->raise();
        frmSeleccion->activateWindow();
    }
}

// Builds the path from year, period type, period and either the NIF or a running number. Year
// 2023, "T", period 2, one declaration, NIF "A1234567B" and model "M1" give 2023T02iA1234567.M1;
// with several declarations the first free name is 2023T02cE000001.M1. Bad years, period types and
// periods are replaced after a notice; bad characters, or no free number, give an empty text.
QString clsGesPresentacion::strNombreFicheroInternet(
    qint16 p_intEjercicio, const QString &p_strPeriodicidad, qint16 p_intNumeroPeriodo,
    qint32 p_lngNumDeclaraciones, const QString &p_strNif, const QString &p_strModelo,
    const QString &p_strRuta)
{
    const auto aviso = [](const QString &texto) { platform::failure::showUntitled(texto); };
    QString periodicidad = runtime::uCase(runtime::trim(p_strPeriodicidad));
    int ejercicio = p_intEjercicio;
    if (ejercicio < 0 || ejercicio > 9999) {
        const int actual = platform::today().year();
        aviso(QStringLiteral("Ejercicio incorrecto '") + QString::number(ejercicio) +
              QStringLiteral("' se asume '") + QString::number(actual) + QStringLiteral("'"));
        ejercicio = actual;
    }
    // Any count other than 1, zero included, takes the numbered form; the NIF is then left empty
    // and plays no part in the name.
    const bool una = p_lngNumDeclaraciones == 1;
    const QString nif = una ? runtime::uCase(runtime::trim(p_strNif)).left(8) : QString();
    const QString modelo = runtime::uCase(runtime::trim(p_strModelo));

    if (periodicidad != QLatin1String("M") && periodicidad != QLatin1String("T") &&
        periodicidad != QLatin1String("S") && periodicidad != QLatin1String("A")) {
        aviso(QStringLiteral("Periodicidad para el nombre del fichero de internet incorrecta: '") +
              periodicidad + QStringLiteral("'"));
        // An unknown type has no highest period below, so a period from 0 to 12 is kept: "Q" with
        // period 7 becomes X07.
        periodicidad = QStringLiteral("X");
    }
    int periodo = p_intNumeroPeriodo;
    if (periodo < 0 || periodo > 12) {
        aviso(QStringLiteral("N\u00FAmero de periodo err\u00F3neo '") + QString::number(periodo) +
              QStringLiteral("' se asume 0"));
        periodo = 0;
    } else {
        // The period must lie within 1 to 12, 4 or 2 for "M", "T" and "S"; period 5 with "T"
        // becomes 0 after a notice. For "A" it is set to 0 without one.
        int maximo = 0;
        if (periodicidad == QLatin1String("M"))
            maximo = 12;
        else if (periodicidad == QLatin1String("T"))
            maximo = 4;
        else if (periodicidad == QLatin1String("S"))
            maximo = 2;
        if (periodicidad == QLatin1String("A")) {
            periodo = 0;
        } else if (maximo > 0 && (periodo < 1 || periodo > maximo)) {
            aviso(QStringLiteral("N\u00FAmero de periodo err\u00F3neo '") +
                  QString::number(periodo) + QStringLiteral("' para una periodicidad '") +
                  periodicidad + QStringLiteral("'.(Se asume 0)."));
            periodo = 0;
        }
    }

    // Only letters and digits, so that the name never leaves its folder.
    if (!booSoloLetrasYCifras(nif) || !booSoloLetrasYCifras(modelo)) {
        aviso(QStringLiteral("El NIF o el modelo contiene caracteres que no pueden formar el "
                             "nombre del fichero de internet: '") +
              (booSoloLetrasYCifras(nif) ? modelo : nif) + QStringLiteral("'"));
        return QString();
    }

    // The year takes four digits and the period two, filled with zeros, so the parts keep fixed
    // places in the name: year 5 gives 0005.
    const QString raiz = QStringLiteral("%1").arg(ejercicio, 4, 10, QLatin1Char('0')) +
                         periodicidad + QStringLiteral("%1").arg(periodo, 2, 10, QLatin1Char('0')) +
                         (una ? QStringLiteral("i") : QStringLiteral("c"));
    if (una)
        return common::KOV_FIC::strComponerRuta(p_strRuta, raiz + nif + QLatin1Char('.') + modelo);
    // Tries 1 to 4999 and takes the first name without a file. The name is not reserved: two calls
    // with no file written in between give the same one. The single form above does not look for
    // an existing file.
    for (int n = 1; n < 5000; ++n) {
        const QString candidato = common::KOV_FIC::strComponerRuta(
            p_strRuta, raiz + QStringLiteral("E%1").arg(n, 6, 10, QLatin1Char('0')) +
                           QLatin1Char('.') + modelo);
        if (!common::KOV_FIC::booExisteFichero(candidato))
            return candidato;
    }
    aviso(QStringLiteral("Ya existen todos los ficheros de internet posibles (") + raiz +
          QStringLiteral("E000001 a ") + raiz + QStringLiteral("E004999) en la carpeta '") +
          p_strRuta + QStringLiteral("'"));
    return QString();
}

// Starts a program and answers whether it started, not whether it did its work; that is for the
// exit code, which is passed on only when waiting. A blank program name counts as success with
// nothing started.
bool booLanzarProceso(const QString &p_strPrograma, const QStringList &p_Argumentos,
                      bool p_booEsperar, int *p_intCodigoSalida)
{
    const QString programa = runtime::trim(p_strPrograma);
    if (programa.isEmpty())
        return true;
    bool iniciado = false;
    int error = 0;
    try {
        if (p_booEsperar) {
            iniciado = platform::runAndWait(programa, p_Argumentos, p_intCodigoSalida, &error);
        } else {
            // A result of 0 from startProcess means that no process was started.
            iniciado = platform::startProcess(programa, p_Argumentos, &error) != 0;
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("booLanzarProceso"), e);
        return false;
    }
    // The system's run-time error for a program it cannot start.
    if (!iniciado) {
        // A missing file or folder gives 53, a refused permission 70, and any other cause, also
        // one without a system error number, 5.
        int numero = 5;
        if (error == ENOENT || error == ENOTDIR)
            numero = 53;
        else if (error == EACCES || error == EPERM)
            numero = 70;
        platform::failure::show(QStringLiteral("booLanzarProceso"), runtime::Error(numero));
    }
    return iniciado;
}

} // namespace submission

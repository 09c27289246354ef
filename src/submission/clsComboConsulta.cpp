/*
 * Fills a filter combo with the distinct code and description pairs of a query and writes the
 * user's choice back as the code column's filter. The two columns are shared with the manager's
 * colCampos, so a choice made here is what the next list query reads. The order of calls is
 * booCargar, once the columns are loaded, then CargarValores, once the data database is open, then
 * CargarComboBox. After that, entry numbers stand for positions in colValores, which must stay
 * unchanged while the box is in use.
 */
#include "submission/clsComboConsulta.h"

#include "common/KOV_BAS.h"
#include "platform/FailureBox.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "sql/FuncSQL.h"
#include "submission/clsGesPresentacion.h"

#include <QComboBox>

#include <exception>

namespace submission {

namespace {

QString normalizado(const QString &texto)
{
    return runtime::uCase(runtime::trim(texto));
}

using platform::failure::step;

// The reference is good only while the value keeps its collection, so colValores must not be
// refilled while a row is in use.
const runtime::Collection &fila(const runtime::Variant &v)
{
    return *v.toCollection();
}

} // namespace

clsComboConsulta::clsComboConsulta() : colValores(runtime::newCollection()) {}

// Needs objGesPresentacion set and its colCampos loaded beforehand, since the two columns are
// looked up there by key.
bool clsComboConsulta::booCargar(runtime::Collection &p_Valores)
{
    const QString titulo = QStringLiteral("Cargar Valores de Combo");
    const auto texto = [&](const char *clave) {
        return p_Valores.item(QString::fromLatin1(clave)).toString();
    };
    const bool castellano =
        !objGesPresentacion || objGesPresentacion->strIdioma == QLatin1String("C");
    // Hands out the manager's own column object rather than a copy; the filter set through the
    // combo would otherwise not reach the list query.
    const auto columna = [this](const QString &clave) {
        if (!objGesPresentacion)
            runtime::raise(runtime::err::ObjectNotSet);
        auto c = objGesPresentacion->colCampos->item(clave).objectAs<clsCampoConsulta>();
        if (!c)
            runtime::raise(runtime::err::TypeMismatch);
        return c;
    };
    // The &= evaluates its right side even when bien is already false, so the remaining steps
    // still run and show their own failures.
    bool bien = true;
    bien &= step(titulo, [&] { strNombre = normalizado(texto("NOMBRE")); });
    bien &= step(titulo, [&] { strDescripcion = texto(castellano ? "DES_CAS" : "DES_EUS"); });
    bien &= step(titulo, [&] { objCampoCodigo = columna(texto("CAMPO_CODIGO")); });
    bien &= step(titulo, [&] { objCampoDescripcion = columna(texto("CAMPO_DESCRIPCION")); });
    bien &= step(
        titulo, [&] { booOpcionTodos = normalizado(texto("OPCION_TODOS")) == QLatin1String("S"); });
    // A width beyond 32 bits raises 6 (Overflow) here, under this load's title.
    bien &= step(titulo, [&] {
        lngAnchura = runtime::cLng(runtime::Variant(runtime::val(texto("ANCHURA"))));
    });
    return bien;
}

// For columns COD and DES of query Q the statement is SELECT DISTINCT [COD],[DES] FROM [Q] ORDER
// BY [COD]. If it cannot be built, sql stays empty and the old rows still go, leaving at most the
// row for all values.
void clsComboConsulta::CargarValores()
{
    const QString titulo = QStringLiteral("Cargar");
    QString sql;
    step(titulo, [&] {
        if (!objGesPresentacion || !objCampoCodigo || !objCampoDescripcion)
            runtime::raise(runtime::err::ObjectNotSet);
        if (!sql::FuncSQL::booNombreSimple(objGesPresentacion->strConsulta))
            runtime::raise(runtime::err::InvalidCall, QStringLiteral("El nombre de consulta '") +
                                                          objGesPresentacion->strConsulta +
                                                          QStringLiteral("' no es v\u00E1lido."));
        // The column names were checked as plain identifiers when the column was loaded, which is
        // why only the query name is checked here.
        const QString codigo =
            QLatin1Char('[') + objCampoCodigo->strCampoTabla() + QLatin1Char(']');
        const QString descripcion =
            QLatin1Char('[') + objCampoDescripcion->strCampoTabla() + QLatin1Char(']');
        // A combo that shows its own codes selects the field once: a row holds each name
        // once.
        const QString campos = objCampoCodigo->strCampoTabla().compare(
                                   objCampoDescripcion->strCampoTabla(), Qt::CaseInsensitive) == 0
                                   ? codigo
                                   : codigo + QLatin1Char(',') + descripcion;
        sql = QStringLiteral("SELECT DISTINCT ") + campos + QStringLiteral(" FROM [") +
              objGesPresentacion->strConsulta + QStringLiteral("] ORDER BY ") + codigo;
    });
    colValores->clear();
    if (!sql.isEmpty() && objGesPresentacion)
        common::KOV_BAS::booBAS_CargarColeccion(objGesPresentacion->dtbW.get(), *colValores, sql,
                                                0);
    // Position 1 has to exist before something can be put in front of it, so an empty list takes
    // the row by a plain add.
    if (booOpcionTodos) {
        if (colValores->count() > 0)
            colValores->addBefore(runtime::newCollection(), QString(), 1);
        else
            colValores->add(runtime::newCollection());
    }
}

// Adds one entry per row of colValores and picks the one that matches the code column's present
// filter. A stored filter that matches no row leaves the box with nothing chosen.
void clsComboConsulta::CargarComboBox(QComboBox *p_Cbo)
{
    const QString titulo = QStringLiteral("Cargar Combo Box");
    if (!p_Cbo) {
        platform::failure::show(titulo, runtime::Error(runtime::err::ObjectNotSet));
        return;
    }
    step(titulo, [&] {
        if (objCampoDescripcion)
            p_Cbo->setToolTip(objCampoDescripcion->strDescripcion);
    });
    p_Cbo->clear();
    int seleccion = -1;
    for (int i = 1; i <= colValores->count(); ++i) {
        step(titulo, [&] {
            const runtime::Collection &f = fila(colValores->item(i));
            bool elegir = false;
            if (f.count() == 0) {
                p_Cbo->addItem(objGesPresentacion
                                   ? objGesPresentacion->strTexto(QStringLiteral("(TODOS)"))
                                   : QString());
                // The row for all values is the choice when there is no filter.
                elegir = objCampoCodigo && objCampoCodigo->strValorSeleccion.isEmpty();
            } else {
                if (!objCampoDescripcion || !objCampoCodigo)
                    runtime::raise(runtime::err::ObjectNotSet);
                p_Cbo->addItem(f.item(objCampoDescripcion->strCampoTabla()).toString());
                // Codes are compared trimmed and in upper case, so a filter kept as "a1 " still
                // finds "A1". If several rows match, the last one wins.
                elegir = normalizado(f.item(objCampoCodigo->strCampoTabla()).toString()) ==
                         normalizado(objCampoCodigo->strValorSeleccion);
            }
            if (elegir)
                seleccion = p_Cbo->count() - 1;
        });
    }
    // Needed even for -1, because Qt makes the first entry added to an empty combo box current by
    // itself.
    p_Cbo->setCurrentIndex(seleccion);
}

void clsComboConsulta::setLngValorSeleccionado(qint32 p_lngIndice)
{
    step(QStringLiteral("Property let Valor Seleccionado"), [&] {
        QString valor;
        // Entry 0 is row 1. The empty row for all values and -1 both leave valor empty, which
        // removes the filter; the column is written only at the end, so a failure before that
        // keeps the former filter.
        if (p_lngIndice >= 0) {
            const runtime::Collection &f = fila(colValores->item(int(p_lngIndice) + 1));
            if (f.count() > 0) {
                if (!objCampoCodigo)
                    runtime::raise(runtime::err::ObjectNotSet);
                valor = f.item(objCampoCodigo->strCampoTabla()).toString();
            }
        }
        if (!objCampoCodigo)
            runtime::raise(runtime::err::ObjectNotSet);
        objCampoCodigo->strValorSeleccion = valor;
    });
}

} // namespace submission

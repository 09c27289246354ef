/*
 * Turns one row of column definitions into the name, type, width, alignment and titles of a list
 * column, and holds the filter value chosen for it. The language of the manager decides which of
 * the two field names, descriptions and titles is used. Loading comes first; later the filter
 * value is set from outside and read back either as a literal for the statement text or as a typed
 * parameter. Both forms rest on the same number test, but only the parameter form refuses a bad
 * number.
 */
#include "submission/clsCampoConsulta.h"

#include "common/FuncionesCadenas.h"
#include "platform/FailureBox.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "sql/FuncSQL.h"
#include "submission/clsGesPresentacion.h"

#include <exception>
#include <limits>

namespace submission {

namespace {

const QString kTituloCargar = QStringLiteral("Cargar Valores de Campo");

QString normalizado(const QString &texto)
{
    return runtime::uCase(runtime::trim(texto));
}

// Only S counts as yes, in either case and with blanks around it; an empty text is no.
bool booSi(const QString &texto)
{
    return normalizado(texto) == QLatin1String("S");
}

// Digits with at most a leading sign and one decimal point.
bool booNumero(const QString &texto)
{
    // "-12.5" and ".5" pass; "1e5", "1,5", "5-" and a second point do not. The limit of 128 keeps
    // out digits of other scripts, which isDigit() also accepts.
    int digitos = 0;
    bool punto = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isDigit() && c.unicode() < 128)
            ++digitos;
        else if (c == QLatin1Char('.') && !punto)
            punto = true;
        else if (!(i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'))))
            return false;
    }
    // A sign or a point alone, or an empty text, has no digit and so is no number.
    return digitos > 0;
}

QString literal(const QString &valor)
{
    return sql::FuncSQL::strLiteralTexto(valor);
}

// The whole number a text begins with; a number beyond the type raises 6 (Overflow), so
// the load step fails under its own title.
int32_t lngEntero(const QString &texto)
{
    return runtime::cLng(runtime::Variant(runtime::val(texto)));
}

} // namespace

// Without a manager, or in language "C", the first name is used; any other language takes the
// second. It is worked out at each call, so a later change of language changes the field too.
QString clsCampoConsulta::strCampoTabla() const
{
    const bool castellano =
        !objGesPresentacion || objGesPresentacion->strIdioma == QLatin1String("C");
    return castellano ? strCampoTablaCas : strCampoTablaEus;
}

// Steps are independent: one that fails leaves its member as it was, clears bien and lets the rest
// run. The order matters only where a later step uses an earlier result, as the fallback names do
// with strNombre and the closing alignment rule with booVisible.
bool clsCampoConsulta::booCargar(runtime::Collection &p_Valores)
{
    bool bien = true;
    const auto paso = [&](auto &&f) {
        if (!platform::failure::step(kTituloCargar, f))
            bien = false;
    };
    const auto texto = [&](const char *clave) {
        return p_Valores.item(QString::fromLatin1(clave)).toString();
    };
    const bool castellano =
        !objGesPresentacion || objGesPresentacion->strIdioma == QLatin1String("C");

    paso([&] { strNombre = normalizado(texto("CAMPO")); });
    paso([&] { strTipo = normalizado(texto("TIPO")); });
    paso([&] { lngLongitud = lngEntero(texto("LONGITUD")); });
    paso([&] { strAlinecion = normalizado(texto("ALINEACION")); });
    paso([&] { strDescripcion = texto(castellano ? "DES_CAS" : "DES_EUS"); });
    paso([&] { booVisible = booSi(texto("VISIBLE")); });
    paso([&] { booOrdenable = booSi(texto("ORDENABLE")); });
    paso([&] {
        intOrdenInicial = runtime::cInt(runtime::Variant(runtime::val(texto("ORDEN_INICIAL"))));
    });
    // A fresh load drops the filter; the manager puts the stored one back afterwards from the
    // personal settings.
    strValorSeleccion.clear();
    paso([&] { strCampoTablaCas = normalizado(texto("CAMPO_TABLA_CAS")); });
    paso([&] { strCampoTablaEus = normalizado(texto("CAMPO_TABLA_EUS")); });
    // The first name falls back on the column's own and the second on the first, in that order.
    // With CAMPO "COD" and both fields empty, both become "COD". The check below comes after this
    // so that it sees the names really used.
    if (strCampoTablaCas.isEmpty())
        strCampoTablaCas = strNombre;
    if (strCampoTablaEus.isEmpty())
        strCampoTablaEus = strCampoTablaCas;
    paso([&] {
        // The list query names these fields between brackets.
        for (const QString &campo : {strCampoTablaCas, strCampoTablaEus})
            if (!sql::FuncSQL::booNombreSimple(campo))
                runtime::raise(runtime::err::InvalidCall,
                               QStringLiteral("El nombre de campo '") + campo +
                                   QStringLiteral("' de la columna ") + strNombre +
                                   QStringLiteral(" no es v\u00E1lido."));
    });
    paso([&] { strTitulo = texto(castellano ? "TIT_CAS" : "TIT_EUS"); });
    paso([&] { strFormateo = normalizado(texto("FORMATEO")); });
    // A hidden column is set to "I", left, whatever its row says, so this has to follow the
    // loading of the alignment.
    if (!booVisible)
        strAlinecion = QStringLiteral("I");
    return bien;
}

// "NULL" is the mark by which the WHERE clause recognises a column without filter and skips it. A
// number column's value goes in bare when it passes the number test and as a text literal
// otherwise.
QString clsCampoConsulta::strValorSQL() const
{
    return platform::failure::guarded(QString(), QString(), [&] {
        const QString valor = runtime::trim(strValorSeleccion);
        if (valor.isEmpty())
            return QStringLiteral("NULL");
        if (strTipo == QLatin1String("STR"))
            return literal(valor);
        return booNumero(valor) ? valor : literal(valor);
    });
}

bool clsCampoConsulta::booValorParametro(runtime::Variant &p_varValor) const
{
    // A blank filter is not singled out here: a text column gives an empty text and a number
    // column gives false. The caller leaves out unfiltered columns beforehand.
    const QString valor = runtime::trim(strValorSeleccion);
    if (strTipo == QLatin1String("STR")) {
        p_varValor = runtime::Variant(valor);
        return true;
    }
    if (!booNumero(valor))
        return false;
    bool ok = false;
    // Whole numbers that fit 32 bits go as int, the rest as double: "12" gives 12, while "12.5"
    // and "3000000000" fall through to the double below.
    const qlonglong entero = valor.toLongLong(&ok);
    if (ok && entero >= std::numeric_limits<int32_t>::min() &&
        entero <= std::numeric_limits<int32_t>::max()) {
        p_varValor = runtime::Variant(int(entero));
        return true;
    }
    p_varValor = runtime::Variant(valor.toDouble(&ok));
    return ok;
}

qint32 clsCampoConsulta::lngColAlignment() const
{
    if (strAlinecion == QLatin1String("C"))
        return 2;
    if (strAlinecion == QLatin1String("D"))
        return 1;
    return 0;
}

// Pads or fits the text to lngLongitud through varJustificar, with any alignment other than "C" or
// "D" taken as left; a failure there yields an empty text.
QString clsCampoConsulta::strValorFormateado(const QString &p_strTexto) const
{
    try {
        const qint16 alineacion =
            strAlinecion == QLatin1String("C")   ? common::FuncionesCadenas::kCentro
            : strAlinecion == QLatin1String("D") ? common::FuncionesCadenas::kDerecha
                                                 : common::FuncionesCadenas::kIzquierda;
        return common::FuncionesCadenas::varJustificar(p_strTexto, alineacion, lngLongitud)
            .toString();
    } catch (const std::exception &) {
    }
    return QString();
}

} // namespace submission

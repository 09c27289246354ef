/*
 * Checks names and numbers and writes names and texts in the form that SQL statements need.
 */
#include "sql/FuncSQL.h"

#include "platform/db/SqlText.h"
#include "runtime/Strings.h"

namespace sql::FuncSQL {

bool booNombreSimple(const QString &p_strNombre)
{
    return platform::db::isPlainName(runtime::trim(p_strNombre));
}

QString strNombreSQL(const QString &p_strNombre)
{
    return QLatin1Char('[') + runtime::uCase(runtime::trim(p_strNombre)) + QLatin1Char(']');
}

QString strLiteralTexto(const QString &p_strTexto)
{
    return platform::db::quoteText(p_strTexto);
}

bool booNumeroSimple(const QString &p_strTexto)
{
    const QString t = runtime::trim(p_strTexto);
    int i = 0;
    const int n = int(t.size());
    if (i < n && t.at(i) == QLatin1Char('-'))
        ++i;
    // Consumes a run of digits from i on and demands at least one, which refuses "-", ".5" and
    // "3.".
    const auto digitos = [&]() {
        const int inicio = i;
        while (i < n && t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9'))
            ++i;
        return i > inicio;
    };
    if (!digitos())
        return false;
    if (i < n && t.at(i) == QLatin1Char('.')) {
        ++i;
        if (!digitos())
            return false;
    }
    // Leftover characters, as in "12a" or "1.2.3", mean the text is not a plain number.
    return i == n;
}

} // namespace sql::FuncSQL

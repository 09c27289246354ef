#include "sql/FuncSQL.h"

#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace sql::FuncSQL {

bool booNombreSimple(const QString &p_strNombre)
{
    const QString nombre = runtime::trim(p_strNombre);
    if (nombre.isEmpty())
        return false;
    for (const QChar c : nombre) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

QString strNombreSQL(const QString &p_strNombre)
{
    return QLatin1Char('[') + runtime::uCase(runtime::trim(p_strNombre)) + QLatin1Char(']');
}

QString strLiteralTexto(const QString &p_strTexto)
{
    QString texto = p_strTexto;
    texto.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + texto + QLatin1Char('\'');
}

bool booNumeroSimple(const QString &p_strTexto)
{
    const QString t = runtime::trim(p_strTexto);
    int i = 0;
    const int n = int(t.size());
    if (i < n && t.at(i) == QLatin1Char('-'))
        ++i;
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
    return i == n;
}

void MostrarError(const QString &p_strTitulo, const std::exception &p_Error)
{
    if (const auto *e = dynamic_cast<const runtime::Error *>(&p_Error))
        platform::showInformation(p_strTitulo, e->description());
    else
        platform::showInformation(p_strTitulo, QString::fromUtf8(p_Error.what()));
}

} // namespace sql::FuncSQL

/*
 * Reads text files into lines and splits lines into items for the message and parameter loaders. A
 * loader takes the lines from colLeerLineas, skips the blank ones and splits the rest; read
 * failures are raised, while a failed split shows a box and returns false.
 */
#include "printservices/FuncBrekovar.h"

#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QFileInfo>

namespace printservices::FuncBrekovar {

namespace {
bool esDescartado(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
} // namespace

// With "|" and 4 elements, "a| b |" gives "a", "b" and two empty texts: the last separator opens
// no item, and the padding fills up to 4. Only the first character of the separator counts;
// without one the whole line is a single item.
bool booDescomponerLinea(const QString &p_strLinea, runtime::Collection &p_colResultado,
                         const QString &p_strSeparador, int16_t p_intElementos)
{
    try {
        p_colResultado.clear();
        const QChar separador = p_strSeparador.isEmpty() ? QChar() : p_strSeparador.at(0);
        QString elemento;
        for (const QChar c : p_strLinea) {
            // Dropped before the separator is tested, so none of these characters can act as
            // separator.
            if (esDescartado(c))
                continue;
            if (!p_strSeparador.isEmpty() && c == separador) {
                p_colResultado.add(runtime::trim(elemento));
                elemento.clear();
            } else {
                elemento.append(c);
            }
        }
        if (!elemento.isEmpty())
            p_colResultado.add(runtime::trim(elemento));
        while (p_intElementos > 0 && p_colResultado.count() < p_intElementos)
            p_colResultado.add(QString());
        return true;
    } catch (const std::exception &e) {
        platform::msgBox(platform::failure::describe(e));
    }
    return false;
}

bool booLineaEnBlanco(const QString &p_strLinea)
{
    for (const QChar c : p_strLinea)
        if (c != QLatin1Char(' ') && !esDescartado(c))
            return false;
    return true;
}

QStringList colLeerLineas(const QString &p_strFichero)
{
    QString texto;
    if (p_strFichero.isEmpty() || !QFileInfo(p_strFichero).isFile() ||
        !platform::readAnsiFile(p_strFichero, texto))
        runtime::raise(runtime::err::FileNotFound);
    QStringList lineas;
    QString actual;
    // Tells whether text follows the last line end: "A\r\nB" and "A\r\nB\r\n" both give two lines,
    // and an empty file gives none.
    bool abierta = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < texto.size() &&
                texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lineas.append(actual);
            actual.clear();
            abierta = false;
        } else {
            actual.append(c);
            abierta = true;
        }
    }
    if (abierta)
        lineas.append(actual);
    return lineas;
}

} // namespace printservices::FuncBrekovar

/*
 * Keeps the texts of one message group in a keyed collection, two entries for each number. Storing
 * and looking up build their keys with the same function, so a change to the key format reaches
 * both. Failures are shown in a box and answered false or with the empty text.
 */
#include "messages/clsTablaMensajes.h"

#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace messages {

QString strNumeroSeisCifras(int32_t p_lngNumero)
{
    // Widened to 64 bits because the smallest int32_t has no positive counterpart in 32 bits; -20
    // gives "-000020".
    const qint64 numero = p_lngNumero;
    const QString cifras =
        QString::number(numero < 0 ? -numero : numero).rightJustified(6, QLatin1Char('0'));
    return numero < 0 ? QLatin1Char('-') + cifras : cifras;
}

QString clsTablaMensajes::strClaveMensaje(int32_t p_lngIndice, const QString &p_strIdioma)
{
    QString idioma = runtime::trim(runtime::uCase(p_strIdioma));
    if (idioma != QLatin1String("E"))
        idioma = QStringLiteral("C");
    return QStringLiteral("K_") + strNumeroSeisCifras(p_lngIndice) + QLatin1Char('_') + idioma;
}

void clsTablaMensajes::Inicializar()
{
    strNombre.clear();
    colTextos.clear();
}

bool clsTablaMensajes::booAgregarMensaje(int32_t p_lngIndice, const QString &p_strMensaje_CAS,
                                         const QString &p_strMensaje_EUS)
{
    bool correcto = true;
    const QString textos[2] = {p_strMensaje_CAS, p_strMensaje_EUS};
    const QString idiomas[2] = {QStringLiteral("C"), QStringLiteral("E")};
    for (int i = 0; i < 2; ++i) {
        // Each language has its own try, so a refused Spanish text does not keep the Basque one
        // from being stored.
        try {
            colTextos.add(textos[i], strClaveMensaje(p_lngIndice, idiomas[i]));
        } catch (const runtime::Error &e) {
            platform::showInformation(QStringLiteral("Agregar Mensaje"), e.description());
            correcto = false;
        }
    }
    return correcto;
}

QString clsTablaMensajes::strMensaje(int32_t p_lngIndice, const QString &p_strIdioma)
{
    const QString clave = strClaveMensaje(p_lngIndice, p_strIdioma);
    // Checked first so that a missing number gets the warning below, which names the group, and
    // not a collection error.
    if (colTextos.contains(clave))
        return colTextos.item(clave).toString();
    platform::msgBox(QStringLiteral("No se encuentra el mensaje número '") +
                         QString::number(p_lngIndice) + QStringLiteral("':'") + p_strIdioma +
                         QStringLiteral("' en la tabla '") + strNombre + QLatin1Char('\''),
                     platform::Buttons::Ok, platform::Icon::Exclamation, QStringLiteral("Mensaje"));
    return QString();
}

} // namespace messages

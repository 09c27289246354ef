/*
 * Holds message entries and hands out their text by code, type and language. Storing and looking
 * up both build the key through strClaveMensaje, so the two sides agree on it. An entry is itself
 * a collection, with its texts under one key per language.
 */
#include "printservices/clsTablaMensajes.h"

#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Strings.h"

namespace printservices {

using runtime::trim;
using runtime::uCase;

QString clsTablaMensajes::strClaveMensaje(const QString &p_strCodigo, const QString &p_strTipo)
{
    // Trimming and upper-casing make the key ignore case and outer blanks: code " ab1 " with type
    // "e" gives "K_AB1_E".
    return QStringLiteral("K_") + uCase(trim(p_strCodigo)) + QStringLiteral("_") +
           uCase(trim(p_strTipo));
}

bool clsTablaMensajes::booAgregarMensaje(const QString &p_strCodigo, const QString &p_strTipo,
                                         const runtime::CollectionPtr &p_colMensaje)
{
    return platform::failure::guarded(QStringLiteral("Agregar Mensaje"), false, [&] {
        m_colMensajes.add(p_colMensaje, strClaveMensaje(p_strCodigo, p_strTipo));
        return true;
    });
}

QString clsTablaMensajes::strMensaje(const QString &p_strCodigo, const QString &p_strTipo,
                                     const QString &p_strIdioma)
{
    const QString clave = strClaveMensaje(p_strCodigo, p_strTipo);
    if (!m_colMensajes.contains(clave)) {
        // The original warned once for the entry and once more for reading its text.
        const QString aviso = QStringLiteral("No se encuentra el mensaje Tipo: '") + p_strTipo +
                              QStringLiteral("', Código: '") + p_strCodigo + QStringLiteral("'");
        platform::showExclamation(QStringLiteral("Mensaje"), aviso);
        platform::showExclamation(QStringLiteral("Mensaje"), aviso);
        return QString();
    }
    const runtime::CollectionPtr entrada = m_colMensajes.item(clave).toCollection();
    // Compared exactly, unlike the parts of the key: "c" matches neither language and falls
    // through to the empty string, without a warning.
    if (p_strIdioma == QLatin1String("C"))
        return entrada->item(QStringLiteral("DES_CAS")).toString();
    if (p_strIdioma == QLatin1String("E"))
        return entrada->item(QStringLiteral("DES_EUS")).toString();
    return QString();
}

} // namespace printservices

/*
 * Shows failures and notices in message boxes. An exception first becomes text through descripcion
 * and is then shown like any other text under a title.
 */
#include "runtime/Avisos.h"

#include "platform/MessageService.h"
#include "runtime/Error.h"

namespace runtime::Avisos {

QString descripcion(const std::exception &p_Error)
{
    // Only runtime::Error supplies its text as a QString; what() of other exceptions gives bytes,
    // read in the local 8-bit encoding.
    if (const auto *error = dynamic_cast<const runtime::Error *>(&p_Error))
        return error->description();
    return QString::fromLocal8Bit(p_Error.what());
}

void mostrar(const QString &p_strTitulo, const std::exception &p_Error)
{
    platform::showInformation(p_strTitulo, descripcion(p_Error));
}

void mostrar(const QString &p_strTitulo, const QString &p_strTexto)
{
    platform::showInformation(p_strTitulo, p_strTexto);
}

void mostrarSinTitulo(const QString &p_strTexto)
{
    platform::msgBox(p_strTexto, platform::Buttons::Ok, platform::Icon::None, QString());
}

} // namespace runtime::Avisos

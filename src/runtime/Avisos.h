#pragma once

#include <QString>
#include <exception>

// The boxes that report a failed step: the failure's description in an information box
// under the title of the operation.
namespace runtime::Avisos {

void mostrar(const QString &p_strTitulo, const std::exception &p_Error);
void mostrar(const QString &p_strTitulo, const QString &p_strTexto);
// A plain box without icon under the application's title.
void mostrarSinTitulo(const QString &p_strTexto);
// The description a box shows for a failure.
QString descripcion(const std::exception &p_Error);

} // namespace runtime::Avisos

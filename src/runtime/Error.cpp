/*
 * Turns a run-time error number into an exception with a Spanish text and throws it. raise()
 * builds an Error, which takes the given description or looks up the standard one, then stores the
 * bracketed form for what().
 */
#include "runtime/Error.h"

namespace runtime {

QString standardDescription(int number)
{
    switch (number) {
    case 3:
        return QStringLiteral("Return sin GoSub");
    case 5:
        return QStringLiteral("Argumento o llamada a procedimiento no válida");
    case 6:
        return QStringLiteral("Desbordamiento");
    case 7:
        return QStringLiteral("Memoria insuficiente");
    case 9:
        return QStringLiteral("Subíndice fuera del intervalo");
    case 11:
        return QStringLiteral("División por cero");
    case 13:
        return QStringLiteral("No coinciden los tipos");
    case 52:
        return QStringLiteral("Nombre o número de archivo incorrecto");
    case 53:
        return QStringLiteral("No se ha encontrado el archivo");
    case 54:
        return QStringLiteral("Modo de archivo incorrecto");
    case 55:
        return QStringLiteral("El archivo ya está abierto");
    case 57:
        return QStringLiteral("Error de E/S de dispositivo");
    case 58:
        return QStringLiteral("El archivo ya existe");
    case 61:
        return QStringLiteral("Disco lleno");
    case 62:
        return QStringLiteral("La entrada sobrepasa el final del archivo");
    case 70:
        return QStringLiteral("Permiso denegado");
    case 75:
        return QStringLiteral("Error de acceso a la ruta o el archivo");
    case 76:
        return QStringLiteral("No se ha encontrado la ruta de acceso");
    case 91:
        return QStringLiteral(
            "Variable de tipo Object o la variable de bloque With no está establecida");
    case 94:
        return QStringLiteral("Uso no válido de Null");
    case 424:
        return QStringLiteral("Se requiere un objeto");
    case 438:
        return QStringLiteral("El objeto no admite esta propiedad o método");
    case 457:
        return QStringLiteral("Esta clave ya está asociada con un elemento de esta colección");
    case 482:
        return QStringLiteral("Error de impresora");
    // A number without a case of its own gets this general text, so the description is not left
    // empty.
    default:
        return QStringLiteral("Error definido por la aplicación o por el objeto");
    }
}

Error::Error(int number) : Error(number, standardDescription(number)) {}

// bracketed() reads the number and the description, so m_what must stay declared after both in the
// class: members are initialised in declaration order. Error 11 gives "[11]:División por cero".
// Storing the text keeps the pointer from what() valid while the exception lives.
Error::Error(int number, const QString &description)
    : m_number(number), m_description(description), m_what(bracketed().toStdString())
{}

QString Error::bracketed() const
{
    return QLatin1Char('[') + QString::number(m_number) + QStringLiteral("]:") + m_description;
}

void raise(int number)
{
    throw Error(number);
}
// The given text replaces the standard description, while handlers can still tell the error by its
// number.
void raise(int number, const QString &description)
{
    throw Error(number, description);
}

} // namespace runtime

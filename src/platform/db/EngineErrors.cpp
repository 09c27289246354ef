/*
 * Turns the engine's error numbers into Spanish message texts and throws them as runtime::Error.
 * The one-argument raiseEngine gets its text from errorText and hands both to the two-argument
 * form, which does the throwing. A caller that has a better text, such as one naming the table
 * concerned, goes straight to the two-argument form and errorText is not consulted. No state is
 * kept, so the calls need no order.
 */
#include "platform/db/EngineErrors.h"

#include "runtime/Error.h"

namespace platform::db {

// A plain lookup in which each case returns, so none falls into the next. The texts hold accented
// letters as typed, so the file must stay in the encoding the compiler reads it in.
QString errorText(int number)
{
    using namespace engine;
    // The labels are the constants of the engine namespace. Two constants with the same number
    // would not compile here, but a constant added to the header without a case still compiles and
    // takes the default branch.
    switch (number) {
    case DuplicateKey:
        // The adjacent pieces are joined into one literal, so each piece keeps the space at its
        // end; without it "porque " and "crearían" would run together.
        return QStringLiteral("No se realizaron los cambios solicitados en la tabla porque "
                              "crearían valores duplicados en el índice, clave principal o "
                              "relación. Cambie los datos en el campo o los campos que "
                              "contienen datos duplicados, quite el índice o vuelva a "
                              "definirlo para permitir entradas duplicadas e inténtelo de "
                              "nuevo.");
    case FileNotFound:
        return QStringLiteral("No se encuentra el archivo.");
    case ReadOnly:
        return QStringLiteral("No se puede actualizar. La base de datos o el objeto es de "
                              "sólo lectura.");
    case ObjectNotValid:
        return QStringLiteral("El objeto no es válido o ya no está establecido.");
    case NoCurrentRecord:
        return QStringLiteral("No hay ningún registro activo.");
    case TableExists:
        return QStringLiteral("La tabla ya existe.");
    // Kept apart from FileNotFound: that text speaks of the file alone, this one sends the user to
    // check the path and the connection to the server.
    case InvalidPath:
        return QStringLiteral("La ruta de acceso no es válida. Asegúrese de que la ruta de "
                              "acceso está escrita correctamente y de que está conectado al "
                              "servidor en el que reside el archivo.");
    case FileInUse:
        return QStringLiteral("No se pudo usar el archivo; ya está en uso.");
    case CorruptDatabase:
        return QStringLiteral("No se puede abrir la base de datos. Puede que no sea una base "
                              "de datos que reconozca su aplicación o que el archivo esté "
                              "dañado.");
    // One text for two causes, another user's exclusive hold or a lack of permission.
    // OpenedExclusively below names the first cause alone.
    case CannotOpen:
        return QStringLiteral("El motor de base de datos no puede abrir el archivo. Ya está "
                              "abierto en modo exclusivo por otro usuario, o necesita permiso "
                              "para ver sus datos.");
    // The count in the text is fixed: errorText receives nothing but the number, so it reads 1
    // however many names were unknown.
    case TooFewParameters:
        return QStringLiteral("Pocos parámetros. Se esperaba 1.");
    case SelectNotExecutable:
        return QStringLiteral("No se puede ejecutar una consulta de selección.");
    case SyntaxError:
        return QStringLiteral("Error de sintaxis en la instrucción SQL.");
    case TableNotFound:
        return QStringLiteral("El motor de base de datos no puede encontrar la tabla o "
                              "consulta de entrada. Asegúrese de que existe y de que su "
                              "nombre está escrito correctamente.");
    case InvalidName:
        return QStringLiteral("El nombre no es válido. Asegúrese de que no incluye "
                              "caracteres o signos de puntuación no válidos y de que no es "
                              "demasiado largo.");
    case InvalidStatement:
        return QStringLiteral("Instrucción SQL no válida; se esperaba 'DELETE', 'INSERT', "
                              "'PROCEDURE', 'SELECT' o 'UPDATE'.");
    case TextAfterStatement:
        return QStringLiteral("Caracteres encontrados después del final de la instrucción "
                              "SQL.");
    case FieldTooSmall:
        return QStringLiteral("El campo es demasiado pequeño para aceptar la cantidad de "
                              "datos que intentó agregar. Intente insertar o pegar menos "
                              "datos.");
    // This and the next case are the two sides of a relation: here the row is still referred to by
    // others, there the row refers to one that does not exist.
    case RelatedRecordsExist:
        return QStringLiteral("No se puede eliminar o cambiar el registro porque la tabla "
                              "incluye registros relacionados.");
    case RelatedRecordMissing:
        return QStringLiteral("No se puede agregar o cambiar el registro porque se necesita "
                              "un registro relacionado en otra tabla.");
    case Locked:
        return QStringLiteral("No se pudo actualizar; bloqueado actualmente.");
    case InvalidOperation:
        return QStringLiteral("Operación no válida.");
    case ItemNotFound:
        return QStringLiteral("Elemento no encontrado en esta colección.");
    case FieldCannotBeNull:
        return QStringLiteral("El campo no puede contener un valor nulo porque su propiedad "
                              "Requerido está establecida como True. Escriba un valor en "
                              "este campo.");
    case ValidationRule:
        return QStringLiteral("Uno o más valores están prohibidos por la regla de "
                              "validación establecida para el campo o la tabla.");
    case UnrecognizedFormat:
        return QStringLiteral("Formato de base de datos no reconocido.");
    case OpenedExclusively:
        return QStringLiteral("Ha intentado abrir una base de datos que otro usuario ya tiene "
                              "abierta en modo exclusivo. Inténtelo de nuevo cuando la base "
                              "de datos esté disponible.");
    case TypeMismatchInCriteria:
        return QStringLiteral("No coinciden los tipos de datos en la expresión de criterios.");
    case DiskOrNetwork:
        return QStringLiteral("Error de disco o de red.");
    // Lets raiseEngine(number) serve run-time library numbers too, since a number with no case
    // above gets its text there.
    default:
        return runtime::standardDescription(number);
    }
}

// The number is thrown as given, with no check that it belongs to the engine namespace. Control
// never comes back, so callers put no return after it, even in functions that must give a value.
void raiseEngine(int number, const QString &description)
{
    throw runtime::Error(number, description);
}

void raiseEngine(int number)
{
    raiseEngine(number, errorText(number));
}

} // namespace platform::db

#pragma once

#include "runtime/Collection.h"
#include "runtime/Variant.h"

#include <QString>
#include <functional>

namespace database {
class clsInterfazAlmacDAO36;
}
namespace objects {
class clsgestorObjetos;
}
namespace sql {
class clsGestorConexSQL;
}

namespace mainprogram {

class Mdi;
class ctlTextBox;

// The start-up module: the start of the program and the helpers the rest shares.
namespace QZ110_MAIN {

inline const QString kAplicacion = QStringLiteral("Declaración y Liquidación");
inline const QString kModelos = QStringLiteral("Modelos 110 - 111");
inline const QString kEjercicio = QStringLiteral("2004");

// Runs the start-up; the main window shown, or null after a failed start (the critical box
// shown, the services released).
Mdi *Main();

// The path of a program file in a folder, found without regard to letter case; the name
// joined to the folder when no such file exists.
QString strFichero(const QString &p_strCarpeta, const char *p_strNombre);

// Sees each status the start-up window is given (for tests); an empty function stops it.
void setObservadorEstados(std::function<void(const QString &)> p_Observador);

void LiberarObjetosGlobales();
bool booCompletarInstalacion();
bool booCargarListas();
bool booRecuperarDatosConexion(const QString &p_strConexion, runtime::Collection &p_Valores,
                               sql::clsGestorConexSQL &p_GestorConexSQL,
                               objects::clsgestorObjetos &p_GestorObjetos,
                               database::clsInterfazAlmacDAO36 *p_BD);
runtime::Variant strObtenerMensaje(const QString &p_strGrupo, int32_t p_lngNumero,
                                   const QString &p_strIdioma);
bool booBuscarCampo(ctlTextBox &p_Caja, const QString &p_strLista, const QString &p_strIdioma);

} // namespace QZ110_MAIN
} // namespace mainprogram

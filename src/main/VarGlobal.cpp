/*
 * Defines the one instance of each service the main program shares, plus the working folder; the
 * smart pointers start out null.
 */
#include "main/VarGlobal.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "main/clsGestorRed.h"
#include "messages/clsGestorMensajes.h"
#include "objects/clsgestorObjetos.h"
#include "records/clsProcesadorFicheros.h"
#include "rules/clsGesVal110.h"
#include "screens/clsGestorPantallas.h"
#include "sql/clsGestorConexSQL.h"

namespace mainprogram::VarGlobal {

QString gstrCarpetaTrabajo;
// Destroying a unique_ptr needs the complete type, which is why the service headers are included
// above.
std::unique_ptr<clsGestorRed> goGestorRed;
std::unique_ptr<database::clsInterfazAlmacDAO36> goBDLectura;
std::unique_ptr<database::clsInterfazAlmacDAO36> goBDEscritura;
std::unique_ptr<messages::clsGestorMensajes> goGestorMensajes;
std::unique_ptr<screens::clsGestorPantallas> goGestorPantallas;
std::shared_ptr<objects::clsgestorObjetos> goGestorObjetos;
runtime::CollectionPtr colListas;
std::unique_ptr<rules::clsGesVal110> goGestorValidaciones;
std::unique_ptr<sql::clsGestorConexSQL> goGestorConexSQL;
std::unique_ptr<records::clsProcesadorFicheros> goGestorFicheros;

} // namespace mainprogram::VarGlobal

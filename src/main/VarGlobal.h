#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <memory>

namespace database {
class clsInterfazAlmacDAO36;
}
namespace messages {
class clsGestorMensajes;
}
namespace screens {
class clsGestorPantallas;
}
namespace objects {
class clsgestorObjetos;
}
namespace rules {
class clsGesVal110;
}
namespace sql {
class clsGestorConexSQL;
}
namespace records {
class clsProcesadorFicheros;
}

namespace mainprogram {

class clsGestorRed;

// The main program's services, one instance each, owned here. The start-up creates them;
// the main window's unload releases them (LiberarObjetosGlobales); the network manager
// lives until the process ends.
namespace VarGlobal {

extern QString gstrCarpetaTrabajo;
extern std::unique_ptr<clsGestorRed> goGestorRed;
extern std::unique_ptr<database::clsInterfazAlmacDAO36> goBDLectura;
extern std::unique_ptr<database::clsInterfazAlmacDAO36> goBDEscritura;
extern std::unique_ptr<messages::clsGestorMensajes> goGestorMensajes;
extern std::unique_ptr<screens::clsGestorPantallas> goGestorPantallas;
extern std::shared_ptr<objects::clsgestorObjetos> goGestorObjetos;
extern runtime::CollectionPtr colListas;
extern std::unique_ptr<rules::clsGesVal110> goGestorValidaciones;
extern std::unique_ptr<sql::clsGestorConexSQL> goGestorConexSQL;
extern std::unique_ptr<records::clsProcesadorFicheros> goGestorFicheros;

} // namespace VarGlobal
} // namespace mainprogram

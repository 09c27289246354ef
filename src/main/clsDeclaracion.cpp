#include "main/clsDeclaracion.h"

namespace mainprogram {

bool clsDeclaracion::booNUEVA(runtime::CollectionPtr &) { return false; }
bool clsDeclaracion::booBAS_MEM(runtime::CollectionPtr &, const runtime::CollectionPtr &, int32_t,
                                const QString &, int32_t)
{
    return false;
}
bool clsDeclaracion::booMEM_BAS(runtime::Collection &, bool, const QString &) { return false; }
bool clsDeclaracion::booELIMINAR(runtime::CollectionPtr &, const runtime::CollectionPtr &,
                                 const QString &)
{
    return false;
}
bool clsDeclaracion::booVALIDAR(runtime::Collection &, QString &, const QString &) { return false; }
void clsDeclaracion::CALCULAR(runtime::CollectionPtr &p_Datos)
{
    if (p_Datos)
        CALCULAR(*p_Datos);
}
void clsDeclaracion::CALCULAR(runtime::Collection &) {}

} // namespace mainprogram

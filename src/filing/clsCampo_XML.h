#pragma once

#include <QString>
#include <QtGlobal>

namespace filing {

// One element of a filing-file section, as a line of the format file gives it.
class clsCampo_XML
{
public:
    QString strNombre;
    qint32 lngContador = 0;
    QString strVDefecto;
    QString strObjeto;
    QString strPropiedad;
    bool booImprimible = false;
    bool booTratable = false;
    QString strFTO_XML;
    qint32 lngLongitud = 0;
};

} // namespace filing

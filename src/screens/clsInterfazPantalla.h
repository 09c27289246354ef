#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class QObject;
class QWidget;

namespace objects {
class clsgestorObjetos;
}

namespace screens {

class clsGestorPantallas;

// The bindings of one screen (rows of INTERFACES_PAN keyed by object and property) and
// the transfer between its controls and the object instances.
class clsInterfazPantalla : public runtime::Object
{
public:
    enum class ModoTransferencia : int16_t {
        PAN_INI = 0,
        MEM_PAN = 1,
        PAN_MEM = 2,
        MEM_GRID = 3,
        MEM_LIST = 4
    };

    QString strPantalla;
    runtime::CollectionPtr Controles = runtime::newCollection();
    // The manager that loaded the set; not owned.
    clsGestorPantallas *GestorPantallas = nullptr;

    QString strKey() const { return strPantalla; }

    QString strMEM_GRID(runtime::Collection &p_Valores, objects::clsgestorObjetos &p_GestorObjetos,
                        clsGestorPantallas *p_GestorPantallas, const QString &p_strIdioma);
    void MEM_LIST(runtime::Collection &p_Valores, objects::clsgestorObjetos &p_GestorObjetos,
                  clsGestorPantallas *p_GestorPantallas, const QString &p_strIdioma,
                  runtime::Collection *p_colValoresListado);
    bool booPAN_INI(QWidget *p_Form, objects::clsgestorObjetos &p_GestorObjetos,
                    const QString &p_strIdioma);
    bool booMEM_PAN(QWidget *p_Form, runtime::Collection &p_Valores,
                    objects::clsgestorObjetos &p_GestorObjetos, const QString &p_strIdioma);
    bool boomem_pan(QWidget *p_Form, runtime::Collection &p_Valores,
                    objects::clsgestorObjetos &p_GestorObjetos, const QString &p_strIdioma)
    {
        return booMEM_PAN(p_Form, p_Valores, p_GestorObjetos, p_strIdioma);
    }
    bool booPAN_MEM(QWidget *p_Form, runtime::Collection &p_Valores,
                    objects::clsgestorObjetos &p_GestorObjetos, const QString &p_strIdioma);
    bool booObtenerControl(QWidget *p_Form, const QString &p_strObjeto,
                           const QString &p_strPropiedad, QObject *&p_Control);

private:
    bool booTransferencia(QWidget *p_Form, runtime::Collection &p_Valores,
                          objects::clsgestorObjetos &p_GestorObjetos, ModoTransferencia p_Modo,
                          QString &p_strLinea, const QString &p_strIdioma,
                          runtime::Collection *p_colValoresListado);
};

} // namespace screens

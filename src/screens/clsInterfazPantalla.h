#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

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
    // The formats of the bindings for the rows of one grid: worked out with its first row
    // and kept for the next ones when that row showed no box.
    class FormatosGrid
    {
        friend class clsInterfazPantalla;
        struct Control
        {
            QString objeto;
            QString propiedad;
            int32_t lngLongitud = 0;
            int32_t lngDecimales = 0;
            bool booMostrarCero = false;
            bool booSeparadoresMiles = false;
            bool booCerosIZQ = false;
            bool booCerosDER = false;
            QString strFormatoGenerico;
            int posicion = 0;   // where the property stood in the last instance
            QString clave = {}; // that instance's key there
        };
        std::vector<Control> m_Controles;
        bool m_booProbado = false; // the first row was made
        bool m_booListos = false;
        const runtime::Collection *m_Bindings = nullptr;
        const clsGestorPantallas *m_Pantallas = nullptr;
        int m_intBindings = 0;
        uint64_t m_lngDefiniciones = 0;
    };
    // strMEM_GRID's texts of a row, one per binding (the line is them joined by tabs).
    QStringList MEM_GRID(runtime::Collection &p_Valores, objects::clsgestorObjetos &p_GestorObjetos,
                         FormatosGrid &p_Formatos, const QString &p_strIdioma);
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
                          runtime::Collection *p_colValoresListado, QStringList *p_Textos = nullptr,
                          FormatosGrid *p_Formatos = nullptr);
};

} // namespace screens

#pragma once

#include "runtime/Collection.h"
#include "submission/clsCampoConsulta.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class QComboBox;

namespace submission {

class clsGesPresentacion;

// One filter combo above the declaration list: the codes of one column, shown by the
// values of another. Entry i of a filled combo box is row i + 1 of colValores.
class clsComboConsulta : public runtime::Object
{
public:
    clsComboConsulta();

    QString strNombre;
    QString strDescripcion;
    bool booOpcionTodos = false;
    qint32 lngAnchura = 0;
    std::shared_ptr<clsCampoConsulta> objCampoCodigo;      // shared with colCampos
    std::shared_ptr<clsCampoConsulta> objCampoDescripcion; // shared with colCampos
    clsGesPresentacion *objGesPresentacion = nullptr;      // borrowed
    runtime::CollectionPtr colValores;

    bool booCargar(runtime::Collection &p_Valores);
    // Refills colValores from the manager's data database; an empty first row stands for
    // all values when booOpcionTodos.
    void CargarValores();
    void CargarComboBox(QComboBox *p_Cbo);
    // The entry the user chose (from 0, -1 for none) becomes the code column's filter.
    void setLngValorSeleccionado(qint32 p_lngIndice);
};

} // namespace submission

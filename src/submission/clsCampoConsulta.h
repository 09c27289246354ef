#pragma once

#include "runtime/Collection.h"
#include "runtime/Variant.h"

#include <QString>
#include <QtGlobal>

namespace submission {

class clsGesPresentacion;

// One column of the declaration list, loaded from one row of the columns table.
class clsCampoConsulta : public runtime::Object
{
public:
    clsGesPresentacion *objGesPresentacion = nullptr; // borrowed
    QString strNombre;
    QString strTipo;
    qint32 lngLongitud = 0;
    QString strAlinecion;
    QString strDescripcion;
    bool booVisible = false;
    bool booOrdenable = false;
    qint16 intOrdenInicial = 0;
    QString strValorSeleccion;
    QString strTitulo;
    QString strFormateo;
    QString strCampoTablaCas;
    QString strCampoTablaEus;

    // The column's field in the manager's language.
    QString strCampoTabla() const;
    // Every step runs; false when one failed (each shown under "Cargar Valores de Campo").
    // Field names must be plain identifiers.
    bool booCargar(runtime::Collection &p_Valores);
    // The filter value as a literal of the list query, "NULL" when not filtered.
    QString strValorSQL() const;
    // The filter value as a statement parameter of the column's type: a text for "STR",
    // a number otherwise. False (nothing set) when a number column's value is no number.
    bool booValorParametro(runtime::Variant &p_varValor) const;
    // 0 left, 1 right, 2 centred.
    qint32 lngColAlignment() const;
    QString strValorFormateado(const QString &p_strTexto) const;
};

} // namespace submission

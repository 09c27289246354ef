#pragma once

#include "common/InterfazAlmacenamiento.h"
#include "objects/clsgestorObjetos.h"
#include "runtime/Collection.h"
#include "runtime/Currency.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace pruebas {

// OBJETOS rows for the declarant, the declaration and an object with bad amount lengths,
// served in the order given (already sorted by object and position).
class AlmacenReglas : public common::InterfazAlmacenamiento
{
public:
    AlmacenReglas()
    {
        // Mandatory texts first, so that an empty one is the first error.
        fila("DECLARANTE", "DOMICILIO", "STR", "S", "40", "TEXTO");
        fila("DECLARANTE", "MUNICIPIO", "STR", "S", "30", "TEXTO");
        fila("DECLARANTE", "NIF", "STR", "S", "9", "TEXTO");
        fila("DECLARANTE", "NOMBRE", "STR", "S", "40", "TEXTO");
        fila("DECLARANTE", "PROVINCIA", "STR", "N", "20", "TEXTO");
        fila("DECLARANTE", "PRO_COD", "LNG", "N", "2", "CODIGO");
        fila("DECLARANTE", "CP", "STR", "N", "5", "CODIGO");
        fila("DECLARANTE", "SIGLAS", "STR", "N", "2", "TEXTO");
        fila("DECLARANTE", "ACT_CLA", "STR", "N", "1", "CODIGO");
        fila("DECLARANTE", "ACT_EPI", "STR", "N", "5", "CODIGO");
        fila("DECLARANTE", "ENTIDAD", "STR", "N", "4", "CODIGO");
        fila("DECLARANTE", "SUCURSAL", "STR", "N", "4", "CODIGO");
        fila("DECLARANTE", "DC", "STR", "N", "2", "CODIGO");
        fila("DECLARANTE", "CUENTA", "STR", "N", "10", "CODIGO");

        fila("DEC110", "EJERCICIO", "LNG", "S", "4", "ENTERO");
        for (int n = 1; n <= 11; ++n)
            fila("DEC110", partida(n), "LNG", "N", "12", "ENTERO");
        for (int n = 12; n <= 39; ++n)
            fila("DEC110", partida(n), "CUR", "N", "12", "IMPORTE");

        fila("DEC_MAL", "IMPORTE_A", "CUR", "N", "15", "IMPORTE");
        fila("DEC_MAL", "IMPORTE_B", "CUR", "N", "0", "IMPORTE");
        fila("DEC_MAL", "IMPORTE_C", "CUR", "N", "3", "IMPORTE");
    }

    static QString partida(int n)
    {
        return QStringLiteral("PARTIDA%1").arg(n, 2, 10, QLatin1Char('0'));
    }

    bool booRecuperarDatos(runtime::Collection &p_Campos, runtime::Collection &p_Tablas,
                           runtime::Collection &, runtime::Collection &,
                           runtime::Collection &p_Datos) override;

private:
    void fila(const QString &objeto, const QString &campo, const QString &tipo,
              const QString &obligatorio, const QString &num, const QString &tipoDato);

    std::vector<QStringList> m_filas;
};

// An object manager loaded from AlmacenReglas.
std::shared_ptr<objects::clsgestorObjetos> gestorPrueba();

// Small code lists of the shape the rules rely on: "PROVINCIAS" K_1..K_48 with codes 1
// to 48 (1 "Álava"/"Araba", 20 "Gipuzkoa", 48 "Bizkaia"), "SIGLAS" (CL, AV and XX with
// an empty Spanish text), "SECCIONES" 0 to 4, "LISTA_EPIGRAFES_1" to "_3" and "ERRORES".
runtime::CollectionPtr listasPrueba();
runtime::CollectionPtr entrada(const QString &codigo, const QString &cas, const QString &eus);

// A new instance of the object with its defaults, then the "NAME=value" assignments (texts
// as they are, LNG and CUR read with "." as the decimal point).
runtime::CollectionPtr instancia(const objects::clsgestorObjetos &gestor, const QString &objeto,
                                 const QStringList &valores);

// "COD:CMP1" of each record, in list order.
QStringList resumen(const runtime::Collection &errores);

runtime::Currency moneda(const QString &texto);

} // namespace pruebas

/*
 * Keeps OBJETOS rows in memory and answers booRecuperarDatos from them, so code that reads through
 * InterfazAlmacenamiento can be tested without a database. A test fills the rows with agregar(),
 * may set a forced failure or a fixed list of names, and afterwards inspects the logged requests.
 * Each request is logged, checked for a forced result, then sorted, cut down to the requested
 * columns and appended to the caller's collection.
 */
#pragma once

#include "Colecciones.h"
#include "common/InterfazAlmacenamiento.h"
#include "runtime/Collection.h"
#include "runtime/Strings.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace pruebas {

// One row of OBJETOS with the usual cells of a property without counters or box.
struct Fila
{
    // Members without a default are null strings, and the "0" defaults give the numeric cells a
    // readable value. A test therefore sets only the cells it cares about.
    QString objeto, orden, campo, des_cas, des_eus, tipo, obligatorio, val_def,
        num = "0", tag, contador = "0", partida, subpartida, tipo_dato, decimales, tipo_ext,
        lon_ext = "0", tipo_sal, lon_sal = "0", admite_neg, contador_alternativo = "0", modalidad;

    // The order must match columnas() position by position, since cells are found by the index of
    // their column name. A new column has to be added to both at the same place.
    QStringList celdas() const
    {
        return {objeto,    orden,    campo,   des_cas,  des_eus, tipo,       obligatorio,
                val_def,   num,      tag,     contador, partida, subpartida, tipo_dato,
                decimales, tipo_ext, lon_ext, tipo_sal, lon_sal, admite_neg, contador_alternativo,
                modalidad};
    }
};

// The lookup by name is case-sensitive and yields -1 for an unknown one, which is no valid cell
// index. Requested and order fields must be spelled exactly as here.
inline const QStringList &columnas()
{
    static const QStringList nombres = {"OBJETO",      "ORDEN",      "CAMPO",
                                        "DES_CAS",     "DES_EUS",    "TIPO",
                                        "OBLIGATORIO", "VAL_DEF",    "NUM",
                                        "TAG",         "CONTADOR",   "PARTIDA",
                                        "SUBPARTIDA",  "TIPO_DATO",  "DECIMALES",
                                        "TIPO_EXT",    "LON_EXT",    "TIPO_SAL",
                                        "LON_SAL",     "ADMITE_NEG", "CONTADOR_ALTERNATIVO",
                                        "MODALIDAD"};
    return nombres;
}

using testsupport::textos;

// A small in-memory OBJETOS table served as the database storage serves it: trimmed texts
// of the requested columns by position, sorted by the order fields (ORDEN as a number),
// one row per distinct value when a single column is asked for.
class AlmacenamientoPrueba : public common::InterfazAlmacenamiento
{
public:
    struct Peticion
    {
        QStringList campos, tablas, orden;
        int opciones = 0;
    };

    std::vector<QStringList> filas;
    std::vector<Peticion> peticiones;
    std::optional<int> fallarEnPeticion;     // 1-based request that answers false
    std::optional<QStringList> nombresFijos; // answer to the object-name request

    void agregar(const Fila &fila) { filas.push_back(fila.celdas()); }

    bool booRecuperarDatos(runtime::Collection &p_Campos, runtime::Collection &p_Tablas,
                           runtime::Collection &p_Opciones, runtime::Collection &p_CamposOrdenacion,
                           runtime::Collection &p_Datos) override
    {
        Peticion peticion{textos(p_Campos), textos(p_Tablas), textos(p_CamposOrdenacion),
                          p_Opciones.count()};
        // Logged before any refusal, so failed requests can be inspected too and the list size is
        // the 1-based number of the current request. With fallarEnPeticion = 2, the second call
        // fails.
        peticiones.push_back(peticion);
        if (fallarEnPeticion && *fallarEnPeticion == int(peticiones.size()))
            return false;
        if (peticion.tablas != QStringList{"OBJETOS"})
            return false;
        // The fixed names apply only when OBJETO is the sole field. They are returned as given,
        // without sorting, trimming or removal of duplicates.
        if (nombresFijos && peticion.campos == QStringList{"OBJETO"}) {
            for (const QString &nombre : *nombresFijos) {
                auto fila = runtime::newCollection();
                fila->add(nombre);
                p_Datos.add(fila);
            }
            return true;
        }
        std::vector<QStringList> ordenadas = filas;
        // Works on a copy, so filas keeps its insertion order. The stable sort leaves rows that
        // tie on every order field in that order, as it does when no order field is given.
        std::stable_sort(ordenadas.begin(), ordenadas.end(),
                         [&](const QStringList &a, const QStringList &b) {
                             for (const QString &campo : peticion.orden) {
                                 const int i = columnas().indexOf(campo);
                                 // Compared as numbers, 9 comes before 10, which text order would
                                 // reverse. Text that is not a number counts as 0.
                                 if (campo == "ORDEN") {
                                     if (a[i].toInt() != b[i].toInt())
                                         return a[i].toInt() < b[i].toInt();
                                 } else if (int c = a[i].compare(b[i], Qt::CaseInsensitive)) {
                                     // Reached only when the texts differ; equal ones move on to
                                     // the next order field.
                                     return c < 0;
                                 }
                             }
                             return false;
                         });
        QStringList vistos;
        for (const QStringList &celdas : ordenadas) {
            auto fila = runtime::newCollection();
            QStringList valores;
            for (const QString &campo : peticion.campos)
                valores << runtime::trim(celdas[columnas().indexOf(campo)]);
            if (peticion.campos.size() == 1) {
                // The comparison ignores case after trimming, so "Pan" and "PAN " yield one row,
                // with the spelling of whichever sorts first.
                if (vistos.contains(valores[0], Qt::CaseInsensitive))
                    continue;
                vistos << valores[0];
            }
            for (const QString &v : valores)
                fila->add(v);
            p_Datos.add(fila);
        }
        return true;
    }
};

} // namespace pruebas

#pragma once

#include "records/clsFPFormato.h"
#include "runtime/Collection.h"

#include <QString>
#include <memory>

namespace records {

class clsProcesadorFicheros;

// A settings file of custom record formats: [General] (DES_CAS, DES_EUS, NUM_FORMATOS),
// one section per format ("Formato"nn) and one per field ("Formato"nn"_Campo"mm).
class clsFPFichero
{
public:
    QString strDescripcionCAS;
    QString strDescripcionEUS;
    runtime::Collection colFormatos; // clsFPFormato keyed by name, in file order
    // The file of the last successful load; "" until then.
    const QString &strFichero() const { return m_strFichero; }

    bool booCargar(const QString &p_strFichero);
    // Writes one field into the file last loaded.
    bool booGuardarCampo(const QString &p_strFormato, const QString &p_strCampo);
    // Puts the caller's field object in place of the format's field of its name, and
    // writes it into the file last loaded.
    bool booModificarCampo(const QString &p_strFormato,
                           const std::shared_ptr<clsFPCampo> &p_objCampo);
    bool booGuardar(const QString &p_strFichero);
    // Custom formats from the engine's fixed formats without repeated groups: the listed
    // names or positions, or every format from the last to the first.
    bool booImportarFormato(clsProcesadorFicheros &p_ProcesadorFicheros,
                            const runtime::Collection *p_colFormatos = nullptr);
    // ---- Records ----
    // The record's values by the format named in p_strFormato or, when it is empty, by
    // the first format that identifies it (its name given back); checked when asked.
    bool booRecuperarValoresRegistro(const QString &p_strRegistro,
                                     runtime::Collection &p_colValores, QString &p_strFormato,
                                     bool p_booValidar,
                                     bool p_booRecuperarValoresNoImportables = false,
                                     runtime::Collection *p_colErrores = nullptr,
                                     bool p_booPorContador = false);
    // The print module's reading: the record is always identified over all formats.
    bool booRecuperarValoresRegistroModuloImpresion(const QString &p_strRegistro,
                                                    runtime::Collection &p_colValores,
                                                    QString &p_strFormato, bool p_booValidar,
                                                    bool p_booRecuperarValoresNoImportables = false,
                                                    runtime::Collection *p_colErrores = nullptr,
                                                    bool p_booPorContador = false);
    // The values keyed by counter.
    bool booFTO_MAC(const QString &p_strRegistro, runtime::Collection &p_colValores,
                    QString &p_strFormato, bool p_booValidar,
                    bool p_booRecuperarValoresNoImportables = false,
                    runtime::Collection *p_colErrores = nullptr);
    // The record of the format from a name-keyed map; "" when a field failed.
    QString strGenerarRegistro(const QString &p_strFormato,
                               const runtime::Collection &p_colValores);
    void ObtenerDatosFormato(const QString &p_strFormato, runtime::Collection &p_colDatos);

    // Numbers the formats and refreshes each format's derived data.
    void GenerarDatosCalculados();

private:
    bool recuperar(const QString &p_strRegistro, runtime::Collection &p_colValores,
                   QString &p_strFormato, bool p_booValidar, bool p_booNoImportables,
                   runtime::Collection *p_colErrores, bool p_booPorContador, bool p_booImpresion);

    QString m_strFichero;
};

} // namespace records

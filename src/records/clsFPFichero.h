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
    bool booModificarCampo(const QString &p_strFormato, const std::shared_ptr<clsFPCampo> &p_objCampo);
    bool booGuardar(const QString &p_strFichero);
    // Custom formats from the engine's fixed formats without repeated groups: the listed
    // names or positions, or every format from the last to the first.
    bool booImportarFormato(clsProcesadorFicheros &p_ProcesadorFicheros,
                            const runtime::Collection *p_colFormatos = nullptr);
    // Numbers the formats and refreshes each format's derived data.
    void GenerarDatosCalculados();

private:
    QString m_strFichero;
};

} // namespace records

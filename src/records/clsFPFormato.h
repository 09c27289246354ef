#pragma once

#include "records/clsFPCampo.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace records {

// A custom record format: fields (clsFPCampo keyed by name) in record order.
class clsFPFormato : public runtime::Object
{
public:
    QString strNombre;
    QString strDescripcionCAS;
    QString strDescripcionEUS;
    int32_t lngNumero = 0;
    runtime::Collection colCampos;

    // "Formato" + lngNumero with at least two digits.
    QString strClaveFormatoINI() const;
    // The largest last position of any field, as of the last GenerarDatosCalculados.
    int32_t lnglongitud() const { return m_lnglongitud; }
    const runtime::Collection &colCamposClave() const { return m_colCamposClave; }

    bool booGuardar(const QString &p_strFichero, int32_t p_lngNumero);
    bool booGuardarCampo(const QString &p_strFichero, const clsFPCampo &p_objCampo) const;
    bool booCargar(const QString &p_strFichero, int32_t p_lngNumero);
    // Numbers the fields, takes the record length and the key fields.
    void GenerarDatosCalculados();

    // ---- Records ----
    // Every key field's text, in key form, equals its default's; false without key fields.
    bool booIdentificarRegistro(const QString &p_strRegistro) const;
    // The record's values: by field name (every field), or by "K_" + counter (fields with
    // a counter). A hidden field reads "" unless p_booRecuperarNoImportables.
    void ObtenerValores(const QString &p_strRegistro, runtime::Collection &p_colValores,
                        bool p_booRecuperarNoImportables = false,
                        bool p_booRecuperarConNombre = false) const;
    // Checks the name-keyed values; findings appended as texts.
    bool booValidar(const runtime::Collection &p_colDatos, runtime::Collection &p_colErrores,
                    bool p_booValidarCamposNoImportables = false,
                    bool p_booValidarCamposObligatorios = true) const;
    // The print module's check: an empty mandatory field always adds its text.
    bool booValidarModuloImpresion(const runtime::Collection &p_colDatos,
                                   runtime::Collection &p_colErrores,
                                   bool p_booValidarCamposNoImportables = false) const;
    void ObtenerDatosFormato(runtime::Collection &p_colDatos) const;

private:
    int32_t m_lnglongitud = 0;
    runtime::Collection m_colCamposClave;
};

} // namespace records

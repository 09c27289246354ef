#pragma once

#include "records/ClsCampo.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace records {

// A repeated group of a record format: the fields of one row, repeated lngFilas times.
class clsTabla : public runtime::Object
{
public:
    clsTabla() = default;

    QString strTipoObjeto() const { return QStringLiteral("TABLA"); }
    const QString &strNombre() const { return m_strNombre; }
    void setStrNombre(const QString &p_strNombre);
    int32_t lngFilas() const { return m_lngFilas; }
    int32_t intCamposEsperados() const { return m_intCamposEsperados; }
    void setIntCamposEsperados(int32_t p_intCampos) { m_intCamposEsperados = p_intCampos; }
    int32_t lngCampos() const { return m_colCampos.count(); }
    int16_t intCampos() const { return int16_t(m_colCampos.count()); }
    int32_t lngLongitudFila() const;
    int32_t lngLongRealTabla() const;
    // Rows whose first character the record reaches, at most lngFilas; 0 without fields.
    int32_t lngFilasEn(const QString &p_strRegistro) const;
    // The fields of one row, in order, keyed by field name.
    const runtime::Collection &colCampos() const { return m_colCampos; }
    // The field of that name; null when there is none.
    std::shared_ptr<ClsCampo> campo(const QString &p_strCampo) const;
    // The same, raising error 5 (or 9 for a position) when there is none.
    std::shared_ptr<ClsCampo> campoRequerido(const QString &p_strCampo) const;
    std::shared_ptr<ClsCampo> campoRequerido(int p_intPosicion) const;

    // Name, rows and fields per row from a split group line (columns 3, 4 and 5).
    void AsignarPropiedades(const runtime::Collection &p_Datos);
    void AgregarCampo(const runtime::Collection &p_Datos, bool p_booConClave);
    bool booAgregar_LngIni_Campos(int32_t &p_lngInicial);

    // The group's rows for a record; the rows are the map's item under the group's name.
    QString strValorFichero(const runtime::Collection &p_Datos, const QString &p_strTipo,
                            QStringList *p_colRechazados = nullptr) const;
    int32_t lngLongitudCampo(const QString &p_strCampo) const;

    bool booObtenerValorCampo(const QString &p_strRegistro, runtime::Collection &p_Datos) const;
    bool booFTO_CamposValoresCOL(const QString &p_strRegistro, runtime::Collection &p_Datos) const;
    QString strExtraerCampo(const QString &p_strRegistro, const QString &p_strCampo) const;
    bool booCargar_Maestro(const QString &p_strRegistro, runtime::Collection &p_Datos,
                           const QString &p_strTipo) const;
    bool booVerificarRegistro(const QString &p_strRegistro, int32_t p_lngFila,
                              runtime::Collection &p_Errores) const;

    // ---- Listings: every row from 1, the fields in order within a row ----
    void ObtenerInforme(runtime::Collection &p_Lista, int16_t &p_intNumero) const;
    void ObtenerDatosTabla(runtime::Collection &p_Datos, int16_t &p_intNumero,
                           const QString &p_strFormato) const;
    bool booLstbox_Maestro(runtime::Collection &p_Maestro, runtime::Collection &p_Lista,
                           QString &p_strObjetoAnterior) const;

    // The group line: format name, "TAB", name, rows and number of fields. "" (after a
    // "Campo" box) when the rows or fields do not fit their columns (999, 99) or a name
    // holds the separator, a tab, CR or LF.
    QString strCadenaFormato(const QString &p_strFormato, const QString &p_strSeparador) const;
    // The group line, then the line of each field.
    bool booFicheroFormato(const QString &p_strFormato, const QString &p_strSeparador,
                           runtime::Collection &p_Lineas) const;

private:
    QString m_strNombre;
    int32_t m_lngFilas = 0;
    int32_t m_intCamposEsperados = 0;
    runtime::Collection m_colCampos;
};

} // namespace records

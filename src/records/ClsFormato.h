#pragma once

#include "records/ClsCampo.h"
#include "records/clsTabla.h"
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace records {

// A record format: its fields and repeated groups in record order.
class ClsFormato : public runtime::Object
{
public:
    ClsFormato() = default;

    const QString &strNombre() const { return m_strNombre; }
    // Stored trimmed and upper-cased.
    void setStrNombre(const QString &p_strNombre);
    // Items in record order: ClsCampo keyed by field name, clsTabla keyed by group name.
    runtime::Collection &colCampos() { return m_colCampos; }
    const runtime::Collection &colCampos() const { return m_colCampos; }
    int16_t intCamposVacios() const { return m_intCamposVacios; }
    // Record length: the room of every field and group.
    int32_t lnglongitud() const;

    // The plain field or group of that name; null when there is none.
    std::shared_ptr<ClsCampo> campo(const QString &p_strCampo) const;
    std::shared_ptr<clsTabla> tabla(const QString &p_strTabla) const;
    // The same, raising error 5 when there is none.
    std::shared_ptr<ClsCampo> campoRequerido(const QString &p_strCampo) const;
    std::shared_ptr<clsTabla> tablaRequerida(const QString &p_strTabla) const;

    // ---- Building ----
    bool booAgregarCampo(const runtime::Collection &p_Datos, bool p_booConClave,
                         const QString &p_strCampoPosterior = QString());
    // False when the group was not added (empty name, or the name is taken).
    bool AgregarTabla(const std::shared_ptr<clsTabla> &p_Tabla);
    void AgregarCampoTabla(const QString &p_strTabla, const runtime::Collection &p_Datos,
                           int16_t &p_intRestantes);
    bool booAgregar_LngIni_Campos();

    // ---- Generation ----
    // The record for a value map of kind "MAC", "MAO" or "COL". A field whose value is
    // refused or missing takes its preset or default text, and its name is appended to
    // p_colRechazados; the empty text only when building itself failed.
    QString strConstruirRegistro(const runtime::Collection &p_Datos, const QString &p_strTipo,
                                 QStringList *p_colRechazados = nullptr) const;

    // ---- Reading ----
    // True when every identifying field holds its fixed value; the record's length is not
    // compared, and a format without identifying fields accepts every record.
    bool booIdentificarRegistro(const QString &p_strRegistro) const;
    bool booExisteCampo(const QString &p_strCampo, const QString &p_strTabla) const;
    QString strExtraerCampo(const QString &p_strRegistro, const QString &p_strCampo,
                            const QString &p_strTabla, int32_t p_intFila) const;
    bool BooAsignarValor(QString &p_strRegistro, const QString &p_strValor,
                         const QString &p_strCampo, const QString &p_strTabla,
                         int32_t p_intFila) const;
    bool booObtenerValorCampoTabla(const QString &p_strRegistro,
                                   runtime::Collection &p_Datos) const;
    bool booFTO_CamposValoresCOL(const QString &p_strRegistro, runtime::Collection &p_Datos) const;
    bool booCargar_Maestro(const QString &p_strRegistro, runtime::Collection &p_Datos,
                           const QString &p_strTipo) const;

    // ---- Checks ----
    bool booVerificarRegistro(const QString &p_strRegistro, runtime::Collection &p_Errores) const;
    bool booValidarCampo(const runtime::Collection &p_Datos, runtime::Collection &p_Errores,
                         const QString &p_strCampo) const;

    // ---- Lookups and editing ----
    int32_t lngLongitudCampo(const QString &p_strTabla, const QString &p_strCampo) const;
    int32_t lngContadorCampo(const QString &p_strCampo) const;
    int32_t lngNumFilasTabla(const QString &p_strTabla) const;
    bool booTieneTabla() const;
    bool booExiste_Si_No_Tabla(runtime::Collection &p_Datos) const;
    bool booModificarCampo(const QString &p_strCampo, const runtime::Collection &p_Datos);
    bool booBorrarCampo(const QString &p_strNombre);
    void AgregarCampoVacio(const QString &p_strCampoPosterior);

    // ---- Listings ----
    // Grid lines of the plain fields; a repeated group is reported and makes it false.
    bool booGridCampos(runtime::Collection &p_Lista) const;
    void ObtenerResumen(runtime::Collection &p_Lista) const;
    // Heading, one numbered line per field and row, closing with the record length.
    void ObtenerInforme(runtime::Collection &p_Lista) const;
    void InformeCabecera(runtime::Collection &p_Lista) const;
    void InformePie(runtime::Collection &p_Lista) const;
    void ObtenerDatosFormato(runtime::Collection &p_Datos) const;
    bool booLstbox_Maestro_For(runtime::Collection &p_Maestro, runtime::Collection &p_Lista) const;

    // ---- Saving ----
    // A line holding one blank, then every item's lines; false at the first item that
    // wrote none.
    bool booFicheroFormato(const QString &p_strSeparador, runtime::Collection &p_Lineas) const;

private:
    QString m_strNombre;
    runtime::Collection m_colCampos;
    int16_t m_intCamposVacios = 0;
};

} // namespace records

#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace records {

// One field of a record format: its definition line, its place in the record, the text
// it takes for a value and the checks of its text in a record.
class ClsCampo : public runtime::Object
{
public:
    ClsCampo() = default;

    // Definition (columns of a definition line, keys of a properties collection).
    QString strTipoObjeto() const { return QStringLiteral("CAMPO"); }
    int32_t lngContador() const { return m_lngContador; }
    const QString &strNombreCampo() const { return m_strNombreCampo; }
    const QString &strTipoCampo() const { return m_strTipoCampo; }
    int16_t intLongCampo() const { return m_intLongCampo; }
    const QString &strCampoCiego() const { return m_strCampoCiego; }
    bool booDefineTipo() const { return m_booDefineTipo; }
    const QString &strCampoDescripcion() const { return m_strCampoDescripcion; }
    bool booObligatorio() const { return m_booObligatorio; }
    const QString &strObjeto() const { return m_strObjeto; }
    const QString &strPropiedad() const { return m_strPropiedad; }
    const QString &strTipoVisor() const { return m_strTipoVisor; }
    // Fixed marks written before and after the value, by type code.
    QString strPrefijoCampo() const;
    QString strSufijoCampo() const;
    // Room the field takes in a record: the value and its marks.
    int32_t lngLongRealCampo() const;

    // Properties from a split definition line (by column) or a keyed collection
    // ("CPO_CON" ... "CPO_VIS"). A property that cannot be read is reported and keeps
    // its value; the others are still assigned.
    void AsignarPropiedades(const runtime::Collection &p_Datos, bool p_booConClave);

    // Positions, set by a load.
    bool booEnTabla() const { return m_booEnTabla; }
    int32_t lngLongitudFilaTabla() const { return m_lngLongitudFilaTabla; }
    // Places the field at p_lngInicial and moves it past the field; a group field also
    // takes its group's row length and row count. Raises overflow (6) when a position of
    // the field would not fit a 32-bit number.
    bool booAgregar_LngIni_Campos(bool p_booTrue, int32_t &p_lngInicial, int32_t p_lngLongitudFila,
                                  int32_t p_lngFilas = 0);
    int32_t lngFilasTabla() const { return m_lngFilasTabla; }
    // First position of the field, and first position after it, in a row (from 1) of
    // its group; the row is ignored outside groups. 0, with the row message, for a group
    // row outside 1..rows.
    int32_t lngPosicionInicial(int32_t p_lngFila) const;
    int32_t lngPosicionFinal(int32_t p_lngFila) const;

    // Type codes and formatting kinds.
    static const QStringList &listaTipos();
    static void ObtenerListaTipos(runtime::Collection &p_Col);
    // The formatting kind ("FTO_TXT" ...); an unknown code is reported and is "FTO_TXT".
    QString strTipoFormateo() const;
    // The kind of a type code without any message; "FTO_TXT" for an unknown code.
    static QString strTipoFormateoDe(const QString &p_strTipo);

    // The field's record text for a value, marks included. A value the type refuses is
    // reported, the text is the type's preset and p_booAceptado is false.
    QString strFormatearValorFichero(const QString &p_strValor,
                                     bool *p_booAceptado = nullptr) const;
    QString strValorPorDefecto() const;
    bool booCumpleObligatorio(const QString &p_strValor) const;
    bool booFormatearValorTexto(const QString &p_strValor, QString &p_strTexto) const;
    bool booFormatearValorNumerico(const QString &p_strValor, bool p_booConSigno,
                                   QString &p_strTexto) const;
    bool booFormatearValorDecimal(const QString &p_strValor, int16_t p_intDecimales,
                                  QString &p_strTexto, bool p_booConSigno,
                                  bool p_booSinPunto) const;
    static bool booDescomponerNumero(const QString &p_strValor, const QString &p_strSeparador,
                                     QString &p_strSigno, QString &p_strEntero,
                                     QString &p_strDecimal);
    static QString strQuitarCerosIzquierda(const QString &p_strTexto);
    static QString strQuitarCerosDerecha(const QString &p_strTexto);
    // Character checks: digits only (the empty text passes); a sign then digits; a sign,
    // digits, "." and p_intDecimales digits.
    static bool booEsNumerico(const QString &p_strTexto);
    static bool booEsNumericoConSigno(const QString &p_strTexto);
    static bool booEsNumericoDecimal(const QString &p_strTexto, int16_t p_intDecimales);

    // The field's record text taken from a value map: by counter (MAC), by object and
    // property (MAO), by position (COL) or by name (one row of a repeated group).
    // p_booValido is false when the value was refused or a mandatory value is missing.
    QString strValorFichero_PorContador(const runtime::Collection &p_Datos,
                                        bool *p_booValido = nullptr) const;
    QString strValorFichero_PorObjetoyPropiedad(const runtime::Collection &p_Datos,
                                                bool *p_booValido = nullptr) const;
    QString strValorFichero_Col(const runtime::Collection &p_Datos, int32_t p_intPosicion,
                                bool *p_booValido = nullptr) const;
    QString strValorFichero_PorNombre(const runtime::Collection &p_Datos,
                                      bool *p_booValido = nullptr) const;

    // Reading and writing the field in a record.
    QString strExtraerValor(const QString &p_strRegistro, int32_t p_intFila) const;
    // False, with the record unchanged, when the value is refused or the record does not
    // reach the field.
    bool BooAsignarValor(QString &p_strRegistro, const QString &p_strValor,
                         int32_t p_intFila) const;
    // Appends the field's text to a COL; a missing mandatory text is reported and keeps
    // its place as an empty text.
    bool booLlenarColeccion(const QString &p_strRegistro, int32_t p_intFila,
                            runtime::Collection &p_Datos) const;
    bool booFTO_CamposValoresCOL(const QString &p_strRegistro, int32_t p_intFila,
                                 runtime::Collection &p_Datos) const;
    bool booCargar_Maestro(const QString &p_strRegistro, int32_t p_intFila,
                           runtime::Collection &p_Datos, const QString &p_strTipo) const;
    void AgregarObjetoMaestro(runtime::Collection &p_Datos) const;

    // Verification of the field's text in a record; findings appended as texts.
    bool booVerificarRegistro(const QString &p_strRegistro, int32_t p_lngFila,
                              runtime::Collection &p_Errores) const;
    // ---- Saving ----
    // Empties p_Datos and fills it with the keyed properties "CPO_CON" .. "CPO_OBJ".
    void ObtenerColPropiedades(runtime::Collection &p_Datos) const;
    // The field's definition line, "" (after a "Campo" box) when the field fails
    // validation or holds what the line cannot carry back: a number wider than its
    // column, or the separator, a tab, CR or LF in a text.
    QString strCadenaFormato(const QString &p_strFormato, const QString &p_strSeparador) const;
    bool booFicheroFormato(const QString &p_strFormato, const QString &p_strSeparador,
                           runtime::Collection &p_Lineas) const;

    // ---- Listings ----
    // Adds the eleven values joined by tabs.
    void PropiedadesGrid(runtime::Collection &p_Lista) const;
    QString strResumenPropiedades() const;
    // The 85-character report line for the row (0 outside groups).
    QString strLineaInforme(int16_t p_intNumero, int32_t p_lngFila) const;
    void ObtenerInforme(int32_t p_lngFila, runtime::Collection &p_Lista, int16_t p_intNumero) const;
    // Adds number, positions, length, type, default, name, description, mandatory,
    // defines-type, length again and viewer type.
    void ObtenerDatosCampo(int16_t p_intNumero, int32_t p_lngFila,
                           runtime::Collection &p_Datos) const;
    // Lists the field's value from a MAO and removes the first value of its object's entry.
    bool booLstbox_Maestro(runtime::Collection &p_Maestro, runtime::Collection &p_Lista,
                           QString &p_strObjetoAnterior) const;
    void ObtenerAtributosTipoVisor(runtime::Collection &p_Atributos) const;
    static bool booTieneAtributo(const runtime::Collection &p_Atributos,
                                 const QString &p_strAtributo);
    // False for a field marked "FILLER,", "OCULTO," or "IMPORTACION_OCULTO,".
    bool booImportable() const;

    // Validation of a field definition held as a keyed properties collection.
    bool booValidarCampo(const runtime::Collection &p_Datos, runtime::Collection &p_Errores) const;
    static void AgregarErrorCampo(const QString &p_strCampo, const QString &p_strMensaje,
                                  runtime::Collection &p_Errores);

private:
    QString strValorFinal(const QString &p_strValor, bool p_booEncontrado,
                          const QString &p_strNoEncontrado, bool *p_booValido) const;
    void AvisarObligatorio(const QString &p_strTitulo) const;

    int32_t m_lngContador = 0;
    QString m_strNombreCampo;
    QString m_strTipoCampo = QStringLiteral(" ");
    int16_t m_intLongCampo = 0;
    QString m_strCampoCiego;
    bool m_booDefineTipo = false;
    QString m_strCampoDescripcion;
    bool m_booObligatorio = false;
    QString m_strObjeto;
    QString m_strPropiedad;
    QString m_strTipoVisor;

    bool m_booEnTabla = false;
    int32_t m_lngLongitudFilaTabla = 0;
    int32_t m_lngFilasTabla = 0;
    int32_t m_lngInicial = 0;
};

} // namespace records

#pragma once

#include "platform/AtomicFile.h"
#include "records/ClsFormato.h"
#include "runtime/Collection.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace records {

// The fixed-format record engine: the record formats of one definition file, records
// built from value maps and read back, identified and verified. Each user creates its
// own engine and loads the file it needs. Failures are shown through the message
// service and give false, 0 or the empty text; no exception leaves a member.
class clsProcesadorFicheros
{
public:
    clsProcesadorFicheros();

    // Column separator of definition lines, "|".
    const QString &strSeparador() const { return m_strSeparador; }
    void setStrSeparador(const QString &p_strSeparador) { m_strSeparador = p_strSeparador; }
    // The loaded formats (ClsFormato) keyed by name, in the order of the file.
    runtime::Collection &colFormatos() { return m_colFormatos; }
    const runtime::Collection &colFormatos() const { return m_colFormatos; }
    // The definition file of the last successful load, "" otherwise.
    const QString &strFicheroFormatos() const { return m_strFicheroFormatos; }

    // ---- Formats ----
    bool booFormatos_Cargar(const QString &p_strFichero);
    bool booAgregarFormato(const QString &p_strFormato);
    bool booDescomponerRegistro(const QString &p_strRegistro, runtime::Collection &p_Datos,
                                const QString &p_strSeparador, int16_t p_intCampos);
    bool booFSP_COL(const QString &p_strRegistro, runtime::Collection &p_Datos,
                    const QString &p_strSeparador, int16_t p_intCampos);

    // ---- Listings and reports ----
    bool booFormat_Con_Sin_Tabla(runtime::Collection &p_Datos);
    bool booGridCampos_Formato(const QString &p_strFormato, runtime::Collection &p_Lista);
    void ResumenFormatos(runtime::Collection &p_Lista);
    // Lists a MAO in the order of the format; the listing consumes the map's values.
    bool booLstbox_Maestro_For(const QString &p_strFor, runtime::Collection &p_Maestro,
                               runtime::Collection &p_colList);
    // The report of one format, or of every format (one print job each) for "".
    bool booFormato_A_Impresora(const QString &p_strFormato);
    bool booFormato_A_Fichero(const QString &p_strFormato, const QString &p_strFichero);
    runtime::Variant ObtenerDatosFormato(const QString &p_strFormato, runtime::Collection &p_Datos);

    // ---- Maintenance and saving ----
    void InsertarCampoVacio(const QString &p_strFormato, const QString &p_strCampo);
    // Deletes (p_booBorrar), modifies (a field name given) or adds a field.
    bool booABM_Campo(const QString &p_strFormato, const QString &p_strCampo,
                      runtime::Collection &p_Datos, bool p_booBorrar);
    bool booTratarFicheroFor(const QString &p_strFichero);
    bool booFicheroFor_GuardarCambios();
    bool booFicheroFor_Guardar(const QString &p_strFichero);
    // Writes every format as a definition file that loads back the same; the file is
    // touched only when every field could be written.
    bool booFormatos_Guardar(const QString &p_strFichero);

    // ---- Lookups and editing ----
    runtime::Variant strNombreFormato(int16_t p_intFormato) const;
    int32_t lngLongitudCampo(const QString &p_strFormato, const QString &p_strTabla,
                             const QString &p_strCampo);
    int32_t lngContadorCampo(const QString &p_strFormato, const QString &p_strCampo);
    int32_t lngNumFilasTabla(const QString &p_strFormato, const QString &p_strTabla);
    bool booBorrarFormato(const QString &p_strFormato);
    bool booModificarFormato(const QString &p_strViejo, const QString &p_strNuevo);
    void ColeccionFormato(runtime::Collection &p_Datos);

    // ---- Value converters ----
    QString strCUR_FIC(runtime::Currency p_curValor, int16_t p_intDecimal,
                       const QString &p_strSeparadorDecimales, bool p_booConsigno);
    QString strLNG_FIC(int32_t p_lngValor);
    QString strBOO_FIC_SN(bool p_booValor);
    QString strBOO_FIC_X(bool p_booValor);
    void ListaTiposDeCampo(runtime::Collection &p_Col);

    // ---- Generation: the whole record, exactly as long as its format, or "" ----
    // A value a field refuses, and a missing mandatory value, are reported and give the
    // field's preset or default: the record is still built, and colCamposRechazados names
    // those fields.
    QString strGenerarRegistro(const QString &p_strRegistro, runtime::Collection &p_Datos);
    QString strMAO_FTO(const QString &p_strTipo, runtime::Collection &p_Datos);
    QString strMAC_FTO(const QString &p_strTipo, runtime::Collection &p_Datos);
    QString strCOL_FTO(const QString &p_strTipo, runtime::Collection &p_Datos);
    // Fields whose values the last generation refused (a group field carries its row).
    const QStringList &colCamposRechazados() const { return m_colCamposRechazados; }

    // ---- Output of lines ----
    // The lines go to the process's line output (platform/LineOutput.h: the printer the
    // program bound), in Courier New of 8 points.
    bool booGenerarImpreso(runtime::Collection &p_Datos, bool p_booFinalizarImpreso);
    bool booCOL_IMP(runtime::Collection &p_Datos, bool p_booFinalizarImpreso);
    bool booGenerarFichero(const QString &p_strFichero, runtime::Collection &p_Datos);
    bool booCOL_FTX(const QString &p_strFichero, runtime::Collection &p_Datos);
    // Unsynced for scratch files (see platform::AtomicFile).
    bool booCOL_FTX(const QString &p_strFichero, runtime::Collection &p_Datos, bool &p_booSinSaltoL,
                    platform::AtomicFile::Durability p_durabilidad = platform::AtomicFile::Synced);
    // The bytes booCOL_FTX writes: each line single-byte, followed by CR LF (the last one
    // too unless p_booSinSaltoL). False, after its box, when a line has characters the file
    // cannot hold (written as '?') or cannot be read.
    static bool booBytesFTX(runtime::Collection &p_Datos, bool p_booSinSaltoL, QByteArray &p_bytes);

    // ---- Identification and reading ----
    void TratarFicheroDatos(const QString &p_strFichero, runtime::Collection &p_Contenedor);
    bool booDescomponerRegistroDatos(const QString &p_strRegistro, runtime::Collection &p_Datos);
    bool booFTO_COL(const QString &p_strRegistro, runtime::Collection &p_Datos);
    bool booFTO_CamposValoresCOL(const QString &p_strRegistro, runtime::Collection &p_Datos);
    bool booFTO_CamposValoresCOL(const QString &p_strRegistro, runtime::Collection &p_Datos,
                                 QString &p_strFormato);
    bool booFTO_MAO(const QString &p_strRegistro, runtime::Collection &p_Datos,
                    QString &p_strFormato);
    bool booFTO_MAC(const QString &p_strRegistro, runtime::Collection &p_Datos,
                    QString &p_strFormato);
    bool booFTO_MAP(const QString &p_strRegistro, runtime::Collection &p_Datos);
    QString strFTO_ExtraerCampo(const QString &p_strRegistro, const QString &p_strNombre,
                                const QString &p_strTabla, int16_t p_intNumFila);
    QString strFTO_ExtraerCampo(const QString &p_strRegistro, const QString &p_strNombre,
                                const QString &p_strTabla, int16_t p_intNumFila,
                                QString &p_strFormato);
    bool booFTO_AsignarValor(QString &p_strRegistro, const QString &p_strValor,
                             const QString &p_strNombreCampo, const QString &p_strTabla,
                             int16_t p_intNumFila);
    bool booFTO_AsignarValor(QString &p_strRegistro, const QString &p_strValor,
                             const QString &p_strNombreCampo, const QString &p_strTabla,
                             int16_t p_intNumFila, QString &p_strFormato);
    int32_t lngFTO_ExtraerCampo(const QString &p_strRegistro, const QString &p_strNombre,
                                const QString &p_strTabla, int16_t p_intNumFila);
    bool booFTO_ExtraerCampo(const QString &p_strRegistro, const QString &p_strNombre,
                             const QString &p_strTabla, int16_t p_intNumFila);
    // p_booImporte other than zero: the field holds hundredths.
    runtime::Currency curFTO_ExtraerCampo(const QString &p_strRegistro, const QString &p_strNombre,
                                          const QString &p_strTabla, int16_t p_intNumFila,
                                          runtime::Currency p_booImporte);
    runtime::Currency curFTO_ExtraerCampoDecimal(const QString &p_strRegistro,
                                                 const QString &p_strNombre,
                                                 const QString &p_strTabla, int16_t p_intNumFila);

    // ---- Verification and validation ----
    bool booVerificarRegistro(const QString &p_strRegistro, runtime::Collection &p_Errores);
    bool booVerificarRegistro_Extendida(const QString &p_strRegistro,
                                        runtime::Collection &p_Errores, QString &p_strFormato);
    bool booFTO_Validar(const QString &p_strRegistro, runtime::Collection &p_Errores);
    bool booFTO_Validar_Extendida(const QString &p_strRegistro, runtime::Collection &p_Errores,
                                  QString &p_strFormato);
    bool booFTO_VerificarRegistro(const QString &p_strRegistro, runtime::Collection &p_Errores,
                                  const QString &p_strFormato);
    bool booValidarCampo(runtime::Collection &p_Datos, runtime::Collection &p_Errores,
                         const QString &p_strCampo);

    // The format of that name (lookup as the collection does); null when not loaded.
    std::shared_ptr<ClsFormato> formato(const QString &p_strFormato) const;
    // The first loaded format that accepts the record; null when none does.
    std::shared_ptr<ClsFormato> IdentificarFormato(const QString &p_strRegistro) const;

private:
    bool booObtenerInformeFormatos(const QString &p_strFormato, runtime::Collection &p_Lineas);
    QString strGenerar(const QString &p_strTipo, runtime::Collection &p_Datos,
                       const QString &p_strMapa, const QString &p_strTitulo);
    std::shared_ptr<ClsFormato> formatoRequerido(const QString &p_strFormato) const;

    QString m_strSeparador = QStringLiteral("|");
    runtime::Collection m_colFormatos;
    QString m_strFicheroFormatos;
    QStringList m_colCamposRechazados;
};

} // namespace records

#pragma once

#include "objects/clsgestorObjetos.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace rules {

// The declaration rules service: checks a declarant or a model 110/111 declaration held in
// an object instance. A finding never shows: it becomes one validation error record,
// a collection keyed "COD" (32-bit code), "OBJ" (object name), "CMP1", "CMP2" (property
// names or empty texts) and "TIP" ("GRAVE"), appended without key to the caller's list.
// A rule returns true only when it appended nothing and trapped no failure; trapped
// failures are shown in information boxes under the operation's title.
//
// Code lists (colListas) are keyed by list name; each entry is keyed "K_" + code and
// holds "CODIGO", "DES_CAS" and "DES_EUS".
class clsGesVal110
{
public:
    clsGesVal110();

    std::shared_ptr<objects::clsgestorObjetos> goGestorObjetos() const { return m_goGestorObjetos; }
    void goGestorObjetos(std::shared_ptr<objects::clsgestorObjetos> p_GesObj)
    {
        m_goGestorObjetos = std::move(p_GesObj);
    }
    QString strOBJ_DECLARANTE() const { return m_strOBJ_DECLARANTE; }
    void strOBJ_DECLARANTE(const QString &p_strValor) { m_strOBJ_DECLARANTE = p_strValor; }
    QString strOBJ_DECLARACION() const { return m_strOBJ_DECLARACION; }
    void strOBJ_DECLARACION(const QString &p_strValor) { m_strOBJ_DECLARACION = p_strValor; }
    QString strOBJ_TITULO() const { return m_strOBJ_TITULO; }
    void strOBJ_TITULO(const QString &p_strValor) { m_strOBJ_TITULO = p_strValor; }
    // "C" Spanish, "E" Basque: the description column of the name lookups.
    QString strIdioma() const { return m_strIdioma; }
    void strIdioma(const QString &p_strValor) { m_strIdioma = p_strValor; }
    runtime::CollectionPtr colListas() const { return m_colListas; }
    void colListas(runtime::CollectionPtr p_Listas) { m_colListas = std::move(p_Listas); }
    // Folder of the validation report "Errores.txt"; empty means the writable program
    // folder (platform::writableProgramFolder()).
    QString strCarpetaTrabajo() const { return m_strCarpetaTrabajo; }
    void strCarpetaTrabajo(const QString &p_strValor) { m_strCarpetaTrabajo = p_strValor; }

    // Keeps the object manager, the three object names and the code lists.
    bool booInicializar(std::shared_ptr<objects::clsgestorObjetos> p_GesObj,
                        QString p_strObjDeclarante, QString p_strObjDeclaracion,
                        QString p_strObjTitulo, runtime::CollectionPtr p_Listas);

    // Declarant rules, in this order: mandatory properties (1), tax number (7), name
    // words (3), province (13, or 14 on "PROVINCIA" when "PRO_COD" differs), postcode
    // (19), street type (15), activity section and epigraph (16, 17), bank account (9).
    bool booValidarDeclarante(const runtime::Collection &p_colDatos,
                              runtime::Collection &p_colErrores);
    // Declaration rules: mandatory properties (1), amount widths (18), rows and totals.
    bool booValidarDeclaracion(const runtime::Collection &p_colDatos,
                               runtime::Collection &p_colErrores);
    // The postcode, trimmed, must be five digits whose first two are the two-digit code
    // of a listed province; otherwise appends error 19 on "CP".
    bool booValidarCodigoPostal(QString p_strCod, const runtime::Collection &p_Lista,
                                runtime::Collection &p_colErrores);
    // Declarant and declaration of p_colDatos (instances keyed by object name) into a new
    // nested result: blocks under strOBJ_TITULO, strOBJ_DECLARANTE and, when the declarant
    // passed, strOBJ_DECLARACION; each block holds heading, name and error list by position.
    bool booValidarModelo110(const runtime::Collection &p_colDatos,
                             runtime::CollectionPtr &p_colErrores, const QString &p_strIdioma);
    // True when the list holds "K_" + code and its "DES_CAS" is not empty.
    bool booValidarSiglas(const runtime::Collection &p_colSiglas, const QString &p_strCod);
    // Name lookups: the first entry whose description in the language's column equals the
    // text exactly; true when found with a code other than 0. The province code is left
    // unchanged when nothing is found; the municipality code becomes 0.
    bool booValidarProvincia(const runtime::Collection &p_colProvincias, const QString &p_strProv,
                             bool &p_booCorrecta, const QString &p_strIdioma, int32_t &p_lngCod);
    bool booValidarMunicipio(const runtime::Collection &p_colMunicipio,
                             const QString &p_strMunicipio, bool &p_booCorrecta,
                             const QString &p_strIdioma, int32_t &p_lngCod);
    // Rows 1 to 11 and totals of the declaration instance (errors 101-106, 100).
    bool booValidarFilas(const QString &p_strObjeto, const runtime::Collection &p_colDatos,
                         runtime::Collection &p_colErrores);
    // Code lookups by position on "CODIGO", exact; the language takes no part.
    bool booValidarEpigrafe(const runtime::Collection &p_colEpigrafes, const QString &p_strEpigrafe,
                            bool &p_booCorrecta, const QString &p_strIdioma, int32_t &p_lngCod);
    bool booValidarSeccion(const runtime::Collection &p_colSecciones, const QString &p_strSeccion,
                           bool &p_booCorrecta, const QString &p_strIdioma, QString &p_strCod);
    // Writes the validation report when the nested result holds errors; p_colMensajes
    // gives the Spanish text of each code under "K_" + code. False when the report could
    // not be written.
    bool booMostrarErrores(const runtime::Collection &p_colErrores,
                           const runtime::Collection &p_colMensajes);
    bool booExistenErrores(const runtime::Collection &p_colErrores);
    // Heading texts of the whole-form check, keyed "K_1", "K_2", "K_3", "K_5".
    void AgregarMsg(const QString &p_strValor, const QString &p_strKey);
    void VaciarMsg();

private:
    void voidAñadirError(int32_t p_lngCodigo, const QString &p_strObjeto,
                         const QString &p_strSeveridad, runtime::Collection &p_colErrores,
                         const QString &p_strCMP1 = QString(),
                         const QString &p_strCMP2 = QString());
    bool booPrimeraPropiedad(const QString &p_strObjeto, int32_t p_lngCodigo,
                             runtime::Collection &p_colErrores,
                             const std::function<bool(const QString &)> &p_booIncumple);
    bool booValidarObligatorios(const QString &p_strObjeto, const runtime::Collection &p_colDatos,
                                runtime::Collection &p_colErrores);
    bool booValidarImportes(const QString &p_strObjeto, const runtime::Collection &p_colDatos,
                            runtime::Collection &p_colErrores);
    QString strObtenerMsg(int32_t p_lngNumero) const;

    // The declarant rules, in their order.
    struct ValidacionDeclarante;
    QString strPropiedad(const ValidacionDeclarante &v, const QString &p_strPropiedad);
    void ErrorDeclarante(ValidacionDeclarante &v, int32_t p_lngCodigo, const QString &p_strCampo);
    void ReglaObligatorios(ValidacionDeclarante &v);
    void ReglaNif(ValidacionDeclarante &v);
    void ReglaNombre(ValidacionDeclarante &v);
    void ReglaProvincia(ValidacionDeclarante &v);
    void ReglaCodigoPostal(ValidacionDeclarante &v);
    void ReglaSiglas(ValidacionDeclarante &v);
    void ReglaActividad(ValidacionDeclarante &v);
    void ReglaCuenta(ValidacionDeclarante &v);

    objects::clsgestorObjetos &gestor() const;
    runtime::CollectionPtr lista(const QString &p_strNombre) const;

    std::shared_ptr<objects::clsgestorObjetos> m_goGestorObjetos;
    QString m_strOBJ_DECLARANTE;
    QString m_strOBJ_DECLARACION;
    QString m_strOBJ_TITULO;
    QString m_strIdioma;
    runtime::CollectionPtr m_colListas;
    runtime::Collection m_colMsg;
    QString m_strCarpetaTrabajo;
};

} // namespace rules

/*
 * Declares a run-time registry of object definitions together with typed access to the value sets
 * built from them. The definitions live in colObjetos, while value sets belong to the caller and
 * are passed in on each access along with the object name that gives them meaning. Objects are
 * registered first, then their properties, and then booCrearObjeto fills a value set; only after
 * that do the accessors find something to read or replace.
 */
#pragma once

#include "runtime/Collection.h"
#include "runtime/Currency.h"

#include <QString>
#include <cstdint>

namespace common {

// A small store of object definitions (name, description, table, typed properties) and
// of value sets made from them: one value per property, keyed by property name, read and
// written with a type check on every access. Names are trimmed and upper-cased.
class clsMiniGesObj
{
public:
    clsMiniGesObj();

    // Object records keyed by normalised name; each holds OBJ_NOMBRE, OBJ_DESCRIPCION, OBJ_TABLA
    // and the nested list OBJ_PROPIEDADES.
    runtime::CollectionPtr colObjetos;

    bool booAgregarObjeto(const QString &p_strNombre, const QString &p_strDescripcion,
                          const QString &p_strTabla);
    // p_strTipo must be one of the four codes below, in either letter case. p_strValorDefecto is
    // given as text and converted to that type, so text that does not convert makes the call
    // return false.
    bool booAgregarPropiedad(const QString &p_strObjeto, const QString &p_strPropiedad,
                             const QString &p_strDescripcion, const QString &p_strTipo,
                             bool p_booObligatorio, const QString &p_strValorDefecto,
                             const QString &p_strCampoBD, const QString &p_strSeparadorBD);

    // These codes are stored in PR_TIPO and compared as exact text on each access, so callers do
    // best to take them from here.
    QString strTipoString() const { return QStringLiteral("STR"); }
    QString strTipoCurrency() const { return QStringLiteral("CUR"); }
    QString strTipoLong() const { return QStringLiteral("LNG"); }
    QString strTipoBoolean() const { return QStringLiteral("BOO"); }

    // A value set carries no mark of the object it came from, so the same p_strObjeto must be
    // given again on later accesses.
    bool booCrearObjeto(const QString &p_strObjeto, runtime::Collection &p_colValores);

    // Writes (the written item moves to the end of the value set).
    void booValor(runtime::Collection &p_colValores, const QString &p_strObjeto,
                  const QString &p_strPropiedad, bool p_booValor);
    void strValor(runtime::Collection &p_colValores, const QString &p_strObjeto,
                  const QString &p_strPropiedad, const QString &p_strValor);
    void curValor(runtime::Collection &p_colValores, const QString &p_strObjeto,
                  const QString &p_strPropiedad, runtime::Currency p_curValor);
    void lngValor(runtime::Collection &p_colValores, const QString &p_strObjeto,
                  const QString &p_strPropiedad, int32_t p_lngValor);
    // Reads (the type's empty value on failure).
    bool booValor(runtime::Collection &p_colValores, const QString &p_strObjeto,
                  const QString &p_strPropiedad);
    QString strValor(runtime::Collection &p_colValores, const QString &p_strObjeto,
                     const QString &p_strPropiedad);
    runtime::Currency curValor(runtime::Collection &p_colValores, const QString &p_strObjeto,
                               const QString &p_strPropiedad);
    int32_t lngValor(runtime::Collection &p_colValores, const QString &p_strObjeto,
                     const QString &p_strPropiedad);

    // The public lookups from here on use names exactly as passed, so give them trimmed and
    // upper-cased, as they were stored.
    QString strObjetoTabla(const QString &p_strObjeto);
    runtime::CollectionPtr colPropiedades(const QString &p_strObjeto);
    QString strPropiedadDescripcion(const QString &p_strObjeto, const QString &p_strPropiedad);
    QString strPropiedadCampoBD(const QString &p_strObjeto, const QString &p_strPropiedad);
    QString strPropiedadSeparadorBD(const QString &p_strObjeto, const QString &p_strPropiedad);
    QString booPropiedadObligatorio(const QString &p_strObjeto, const QString &p_strPropiedad);
    QString strPropiedadTipo(const QString &p_strObjeto, const QString &p_strPropiedad);

private:
    bool booTipoCorrecto(const QString &p_strObjeto, const QString &p_strPropiedad,
                         const QString &p_strTipo);
    void escribir(runtime::Collection &valores, const QString &objeto, const QString &propiedad,
                  const QString &tipo, const runtime::Variant &valor, const QString &titulo);
    // correcto tells a value that was really read from the empty Variant of a failure.
    runtime::Variant leer(runtime::Collection &valores, const QString &objeto,
                          const QString &propiedad, const QString &tipo, const QString &titulo,
                          bool &correcto);
    // clave is one of the PR_ field names written by booAgregarPropiedad.
    QString atributo(const QString &objeto, const QString &propiedad, const char *clave,
                     const QString &titulo);
};

} // namespace common

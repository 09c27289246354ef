#include "records/clsFPCampo.h"

#include "common/KOV_FINI.h"
#include "runtime/Error.h"
#include "runtime/FailureBox.h"
#include "runtime/Strings.h"

#include <cmath>

namespace records {

namespace fini = common::KOV_FINI;

namespace {

QString bandera(bool p_boo)
{
    return p_boo ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

QString clsFPCampo::strClaveCampoINI(const QString &p_strClaveFormato, int32_t p_lngNumero)
{
    return p_strClaveFormato + QStringLiteral("_Campo") +
           QString::number(p_lngNumero).rightJustified(2, QLatin1Char('0'));
}

bool clsFPCampo::booGuardar(const QString &p_strFichero, const QString &p_strClaveFormato,
                            int32_t p_lngNumero) const
{
    const QString titulo = QStringLiteral("Guardar campo de formato personalizado");
    bool correcto = true;
    const QString seccion = strClaveCampoINI(p_strClaveFormato, p_lngNumero);
    const QList<QPair<QString, QString>> claves = {
        {"NOMBRE", strNombre},
        {"OBLIGATORIO", bandera(booObligatorio)},
        {"CLAVE", bandera(booClave)},
        {"DES_CAS", strDescripcionCAS},
        {"DES_EUS", strDescripcionEUS},
        {"TIPO", strTipo},
        {"P_INICIAL", QString::number(lngPosicionInicial)},
        {"LONGITUD", QString::number(lnglongitud)},
        {"LMAX", QString::number(lngLongitudMaxima)},
        {"VDEF", strValorDefecto},
        {"IMPORTABLE", bandera(booImportable)},
        {"MODIFICABLE", bandera(booModificable)},
        {"TAG", strTag},
        {"CONTADOR", QString::number(lngContador)}};
    for (const auto &[clave, valor] : claves) {
        try {
            fini::EscribirValorINI(p_strFichero, seccion, clave, valor);
        } catch (const std::exception &e) {
            runtime::failure::show(titulo, e);
            correcto = false;
        }
    }
    return correcto;
}

bool clsFPCampo::booCargar(const QString &p_strFichero, const QString &p_strClaveFormatoINI,
                           int32_t p_lngNumero)
{
    const QString titulo = QStringLiteral("Cargar campo de formato personalizado");
    const QString seccion = strClaveCampoINI(p_strClaveFormatoINI, p_lngNumero);
    bool correcto = true;
    auto leer = [&](const char *clave, const char *defecto) {
        return fini::strLeerValorINI(p_strFichero, seccion, QString::fromLatin1(clave),
                                     QString::fromLatin1(defecto));
    };
    auto entero = [&](const char *clave, int32_t &destino) {
        try {
            destino = runtime::Variant(leer(clave, "0")).toLong();
        } catch (const std::exception &e) {
            runtime::failure::show(titulo, e);
            correcto = false;
        }
    };
    strNombre = leer("NOMBRE", "");
    booObligatorio = leer("OBLIGATORIO", "N") == QLatin1String("S");
    booClave = leer("CLAVE", "N") == QLatin1String("S");
    strDescripcionCAS = leer("DES_CAS", "");
    strDescripcionEUS = leer("DES_EUS", "@");
    strTipo = leer("TIPO", "TXT");
    entero("P_INICIAL", lngPosicionInicial);
    entero("LONGITUD", lnglongitud);
    entero("LMAX", lngLongitudMaxima);
    strValorDefecto = leer("VDEF", "");
    booImportable = leer("IMPORTABLE", "S") == QLatin1String("S");
    booModificable = leer("MODIFICABLE", "S") == QLatin1String("S");
    strTag = leer("TAG", "");
    try {
        const double contador = std::round(runtime::val(leer("CONTADOR", "")));
        if (!(contador >= -2147483648.0 && contador <= 2147483647.0))
            runtime::raise(runtime::err::Overflow);
        lngContador = int32_t(contador);
    } catch (const std::exception &e) {
        runtime::failure::show(titulo, e);
        correcto = false;
    }
    strValorDefecto = strValorClave(strValorDefecto);
    return correcto;
}

QString clsFPCampo::strValorClave(const QString &p_strValor) const
{
    try {
        if (strTipo == QLatin1String("NUM"))
            return runtime::trim(runtime::doubleToString(runtime::val(p_strValor)));
        if (strTipo == QLatin1String("TXT"))
            return runtime::trim(runtime::uCase(p_strValor));
        return QString();
    } catch (const std::exception &e) {
        runtime::failure::show(QString(), e);
    }
    return p_strValor;
}

} // namespace records

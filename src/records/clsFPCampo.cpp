/*
 * Stores one field of a custom record format in an INI file, loads it back, and converts its
 * values to and from fixed-width record text. Saving and loading share the section name built from
 * the format key and the field number, so both need the same pair. The field's type, "NUM" or
 * "TXT", decides how a value is normalised, checked and padded. Failures are mostly shown to the
 * user and turned into a false or empty result.
 */
#include "records/clsFPCampo.h"

#include "common/KOV_FINI.h"
#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <cmath>

namespace records {

namespace fini = common::KOV_FINI;

namespace {

// booCargar compares with exactly "S", so any other stored text reads back as false.
QString bandera(bool p_boo)
{
    return p_boo ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// Tries the write first and looks for the cause only after it fails, so the message can name a
// line break, a character the ANSI code page lacks or, failing both, the file itself. p_strQue is
// the subject of the sentence shown.
bool booEscribirClaveFP(const QString &p_strFichero, const QString &p_strSeccion,
                        const QString &p_strClave, const QString &p_strValor,
                        const QString &p_strQue)
{
    if (fini::booEscribirValorINI(p_strFichero, p_strSeccion, p_strClave, p_strValor))
        return true;
    bool representable = true;
    platform::toAnsi(p_strValor, &representable);
    QString problema;
    if (p_strValor.contains(QLatin1Char('\r')) || p_strValor.contains(QLatin1Char('\n')))
        problema =
            QStringLiteral("su ") + p_strClave + QStringLiteral(" contiene un salto de l\u00EDnea");
    else if (!representable)
        problema = QStringLiteral("su ") + p_strClave +
                   QStringLiteral(" contiene un car\u00E1cter que el fichero no admite");
    else
        problema = QStringLiteral("no se ha podido escribir su ") + p_strClave +
                   QStringLiteral(" en el fichero '") + p_strFichero + QLatin1Char('\'');
    platform::showInformation(QStringLiteral("Campo"),
                              p_strQue + QStringLiteral(" no se puede guardar: ") + problema +
                                  QLatin1Char('.'));
    return false;
}

// The number is padded to two digits but never cut: 3 gives "_Campo03" and 100 gives "_Campo100".
// Changing this pattern would make sections already saved unreachable for booCargar.
QString clsFPCampo::strClaveCampoINI(const QString &p_strClaveFormato, int32_t p_lngNumero)
{
    return p_strClaveFormato + QStringLiteral("_Campo") +
           QString::number(p_lngNumero).rightJustified(2, QLatin1Char('0'));
}

// Each key is written on its own, and a failure does not stop the rest. A false result can
// therefore leave a section with some keys new and others old or absent.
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
    const QString que = QStringLiteral("El campo '") + strNombre + QLatin1Char('\'');
    for (const auto &[clave, valor] : claves) {
        try {
            if (!booEscribirClaveFP(p_strFichero, seccion, clave, valor, que))
                correcto = false;
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
            correcto = false;
        }
    }
    return correcto;
}

// Fills the field from its section, using a default for each absent key. A number that cannot be
// converted is reported and makes the result false, but its member keeps the value it had and
// loading goes on with the next key.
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
            platform::failure::show(titulo, e);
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
        // Written as a negated range test so that a NaN is refused too. It must come before the
        // cast, since converting a double outside the int32_t range is undefined.
        if (!(contador >= -2147483648.0 && contador <= 2147483647.0))
            runtime::raise(runtime::err::Overflow);
        lngContador = int32_t(contador);
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        correcto = false;
    }
    // This needs strTipo already loaded, because the type selects the normalisation. A default
    // value of a type other than "NUM" or "TXT" becomes empty here.
    strValorDefecto = strValorClave(strValorDefecto);
    return correcto;
}

// Brings a value to one comparable form: a number passes through its numeric value, and a text is
// upper-cased and trimmed.
QString clsFPCampo::strValorClave(const QString &p_strValor) const
{
    return platform::failure::guarded(QString(), p_strValor, [&] {
        if (strTipo == QLatin1String("NUM"))
            return runtime::trim(runtime::doubleToString(runtime::val(p_strValor)));
        if (strTipo == QLatin1String("TXT"))
            return runtime::trim(runtime::uCase(p_strValor));
        return QString();
    });
}

// Positions count from 1, hence the -1: start 5 and length 3 take characters 5 to 7. A record that
// ends inside the field gives a shorter text, and one that ends before it gives an empty one.
QString clsFPCampo::strExtraerValor(const QString &p_strRegistro) const
{
    if (lnglongitud <= 0 || lngPosicionInicial <= 0 || p_strRegistro.size() < lngPosicionInicial)
        return QString();
    return p_strRegistro.mid(lngPosicionInicial - 1, lnglongitud);
}

// Accepts only the digits 0 to 9, so a sign, a blank or a decimal point fails. On failure both
// outputs describe just the part before the offending character. An empty text passes, with
// p_booCeros true.
bool clsFPCampo::booComprobarValorNumerico(const QString &p_strValor, QString &p_strDigitos,
                                           bool &p_booCeros) const
{
    p_strDigitos.clear();
    p_booCeros = true;
    for (QChar c : p_strValor) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        p_strDigitos += c;
        if (c != QLatin1Char('0'))
            p_booCeros = false;
    }
    return true;
}

// Values are looked up by the trimmed, upper-cased field name, so the collection must be keyed
// that way. A missing value reads as empty text.
QString clsFPCampo::strLeerValorColeccion(const runtime::Collection &p_colValores) const
{
    const QString clave = runtime::uCase(runtime::trim(strNombre));
    return p_colValores.contains(clave) ? p_colValores.item(clave).toString() : QString();
}

bool clsFPCampo::booValidar(const QString &p_strValor, bool &p_booErrorObligatorio,
                            bool &p_booErrorTipo) const
{
    p_booErrorObligatorio = false;
    p_booErrorTipo = false;
    bool vacio = false;
    if (strTipo == QLatin1String("NUM")) {
        QString digitos;
        bool ceros = true;
        if (!booComprobarValorNumerico(p_strValor, digitos, ceros))
            p_booErrorTipo = true;
        // A number made only of zeros counts as not filled in, so "000" fails in a mandatory
        // field.
        vacio = ceros;
    } else if (strTipo == QLatin1String("TXT")) {
        // Only a text of length zero is empty here; blanks count as content.
        vacio = p_strValor.isEmpty();
    }
    if (booObligatorio && vacio)
        p_booErrorObligatorio = true;
    return !p_booErrorObligatorio && !p_booErrorTipo;
}

// Builds the text that goes into the record, exactly lnglongitud characters long for the two known
// types. With a width of 5, the number "42" becomes "00042" and the text "AB" gets three blanks on
// its right. A missing value comes out as all zeros or all blanks. p_booCorrecto, when given,
// tells a refused value from a legitimately empty result.
QString clsFPCampo::strObtenerValorSalida(const runtime::Collection &p_colValores,
                                          bool *p_booCorrecto) const
{
    const QString titulo = QStringLiteral("Obtener Valor Salida");
    if (p_booCorrecto)
        *p_booCorrecto = true;
    try {
        QString v = runtime::trim(strLeerValorColeccion(p_colValores));
        const bool numero = strTipo == QLatin1String("NUM");
        if (numero) {
            QString digitos;
            bool ceros = true;
            if (!booComprobarValorNumerico(v, digitos, ceros)) {
                // The digits before the first other character.
                digitos.clear();
                // "12A4" is reduced to "12", and "A12" to nothing, which is then padded to zeros.
                // The user is told, but p_booCorrecto stays true.
                for (QChar c : v) {
                    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                        break;
                    digitos += c;
                }
                platform::showInformation(QStringLiteral("Fichero con Formato Personalizado"),
                                          QStringLiteral("Intenta asignar un valor no numérico '") +
                                              v + QStringLiteral("' al campo '") + strNombre +
                                              QStringLiteral("'.\r\n") +
                                              QStringLiteral("El valor que será asignado será: '") +
                                              digitos + QLatin1Char('\''));
                v = digitos;
            }
        }
        const qsizetype d = qsizetype(lnglongitud) - v.size();
        if (d < 0) {
            // The width test counts characters, leading zeros included, so "0012" is refused in a
            // field of 3. Texts are cut on the right instead.
            if (numero) {
                // Keeping the last digits would write another number.
                platform::showInformation(titulo, QStringLiteral("El valor '") + v +
                                                      QStringLiteral("' no cabe en el campo '") +
                                                      strNombre + QStringLiteral("' de ") +
                                                      QString::number(lnglongitud) +
                                                      QStringLiteral(" cifras."));
                if (p_booCorrecto)
                    *p_booCorrecto = false;
                return QString();
            }
            if (strTipo == QLatin1String("TXT"))
                v = v.left(lnglongitud);
        } else if (d > 0) {
            if (numero)
                v = QString(d, QLatin1Char('0')) + v;
            else if (strTipo == QLatin1String("TXT"))
                v += QString(d, QLatin1Char(' '));
        }
        return v;
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
    }
    if (p_booCorrecto)
        *p_booCorrecto = false;
    return QString();
}

// The items are added without keys, so a reader can find them only by position: inserting or
// reordering one shifts the meaning of those after it. The last item is empty for an importable
// field and holds the mark otherwise.
void clsFPCampo::ObtenerDatosCampo(runtime::Collection &p_colValores) const
{
    platform::failure::step(QStringLiteral("Obtener Datos Campo"), [&] {
        p_colValores.add(runtime::Variant(lngPosicionInicial));
        p_colValores.add(runtime::Variant(int32_t(lngPosicionFinal())));
        p_colValores.add(runtime::Variant(lnglongitud));
        p_colValores.add(strTipo);
        p_colValores.add(strValorDefecto);
        p_colValores.add(strNombre);
        p_colValores.add(strDescripcionCAS);
        p_colValores.add(runtime::Variant(booObligatorio));
        p_colValores.add(runtime::Variant(booClave));
        p_colValores.add(runtime::Variant(lnglongitud));
        p_colValores.add(booImportable ? QString() : QStringLiteral("IMPORTACION_OCULTO"));
    });
}

} // namespace records

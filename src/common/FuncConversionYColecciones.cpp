/*
 * Converts between values in memory and the texts of screens, database fields and files.
 * strMEM_PAN and varPAN_MEM choose the routine by type; the others can also be called directly. An
 * amount being read is split into sign, integer and decimal digits, rounded on those digits and
 * only then built into a Currency, so it does not pass through floating point; an amount being
 * written is rounded first and laid out from its last digit. Failed steps are shown in a box and
 * leave a fallback result, while a date or time that cannot be read gives an empty text without
 * one.
 */
#include "common/FuncConversionYColecciones.h"

#include "common/ConversionDetalle.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace common::FuncConversionYColecciones {

using runtime::Currency;
using runtime::Variant;

namespace {

const QString kTituloMEM_PAN = QStringLiteral("MEM->PAN");
const QString kTituloPAN_MEM = QStringLiteral("PAN->MEM");
const QString kTituloLong = QStringLiteral("LNG->PAN (long)");
const QString kTituloCurrencyPAN = QStringLiteral("MEM->PAN (currency)");
const QString kTituloStringPAN = QStringLiteral("MEM->PAN (string)");
const QString kTituloCurrencyMEM = QStringLiteral("PAN->MEM (currency)");
const QString kTituloLongMEM = QStringLiteral("PAN->MEM (long)");
const QString kTituloStringMEM = QStringLiteral("PAN->MEM (string)");
const QString kTituloBooleanMEM = QStringLiteral("PAN->MEM (boolean)");
const QString kTituloStringBAS = QStringLiteral("(string) BAS -> MEM");
const QString kTituloLongBAS = QStringLiteral("(long) BAS -> MEM");
const QString kTituloSeparar = QStringLiteral("Separar Numero en Partes");
const QString kTituloFormar = QStringLiteral("Formar Currency");
const QString kTituloRedondear = QStringLiteral("Redondear");
const QString kTituloMiles = QStringLiteral("Poner Separadores Miles");

// Both dispatchers use it: strMEM_PAN with the variant's type number, varPAN_MEM with the type
// name as its caller wrote it.
QString tipoNoTratable(const QString &tipo)
{
    return QStringLiteral("Variable de tipo no tratable '") + tipo + QLatin1Char('\'');
}

// A zero or negative count gives the empty text, so callers can pass a difference of lengths
// without testing it.
QString ceros(qsizetype n)
{
    return n > 0 ? QString(n, QLatin1Char('0')) : QString();
}

// A Currency keeps four decimals, so asking for more has no effect; a negative count is taken as
// 0.
int32_t limitarDecimales(int32_t decimales)
{
    return std::clamp<int32_t>(decimales, 0, 4);
}

// The leading number of the text ("." as point), to the nearest integer with halves to
// even; raises 6 beyond 32 bits.
int32_t leerLong(const QString &texto)
{
    // Up to nine digits, with a minus sign or not: the number they write.
    const qsizetype inicio = texto.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Nine digits reach at most 999999999, which fits in 32 bits, so the loop cannot overflow. A
    // lone "-", a "+" or any other character leads to the long way.
    if (texto.size() > inicio && texto.size() - inicio <= 9) {
        int32_t n = 0;
        qsizetype i = inicio;
        for (; i < texto.size() && texto[i] >= QLatin1Char('0') && texto[i] <= QLatin1Char('9');
             ++i)
            n = n * 10 + (texto[i].unicode() - u'0');
        if (i == texto.size())
            return inicio ? -n : n;
    }
    // Here "2.5" gives 2 and "3.5" gives 4. The range is tested on the double because converting
    // one that does not fit to int32_t is undefined.
    const double v = runtime::roundHalfEven(runtime::val(texto));
    if (!std::isfinite(v) || v > double(std::numeric_limits<int32_t>::max()) ||
        v < double(std::numeric_limits<int32_t>::min()))
        runtime::raise(runtime::err::Overflow);
    return int32_t(v);
}

// A whole number written with thousands separators ("1.234", "-1.234.567") loses them, so
// that it reads back as the number it shows. Only a well-formed grouping counts: a first
// group of one to three digits without a leading zero, then groups of exactly three and
// nothing after; any other text ("0.500", "12.345,6") is read as it stands.
QString sinSeparadoresMiles(const QString &texto)
{
    // The separator is normally a point, which unescaped would match any character, so that
    // "1,234" would count as grouped too.
    const QString miles = QRegularExpression::escape(strSeparadorMiles());
    const QRegularExpression agrupado(
        QStringLiteral("^[+-]?[1-9][0-9]{0,2}(%1[0-9]{3})+$").arg(miles));
    const QString t = runtime::trim(texto);
    if (!agrupado.match(t).hasMatch())
        return texto;
    return QString(t).remove(strSeparadorMiles());
}

// Rounds the digits once, half away from zero, to the kept decimals; a carry goes into the
// integer digits.
void redondearDigitos(QString &enteros, QString &decimales, int32_t kept)
{
    // Short decimals are padded because their length carries their place value: "5" kept to two
    // becomes "50", which formarCurrency divides by ten twice.
    if (decimales.size() <= kept) {
        decimales += ceros(kept - decimales.size());
        return;
    }
    const bool subir = decimales[kept] >= QLatin1Char('5');
    // Integer and decimal digits are joined so that a carry crosses the decimal point by itself:
    // "9" and "996" kept to two give "999", which turns into "000" with a "1" in front and is
    // split again into "10" and "00".
    QString digitos = enteros + decimales.left(kept);
    if (subir) {
        qsizetype i = digitos.size() - 1;
        for (; i >= 0; --i) {
            if (digitos[i] == QLatin1Char('9')) {
                digitos[i] = QLatin1Char('0');
            } else {
                digitos[i] = QChar(digitos[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digitos.prepend(QLatin1Char('1'));
    }
    enteros = digitos.left(digitos.size() - kept);
    decimales = digitos.right(kept);
    if (enteros.isEmpty())
        enteros = QStringLiteral("0");
}

} // namespace

QString strSeparadorDecimal()
{
    // Starts empty, so the first call fills in the comma and later calls return what is kept here.
    static QString separador;
    if (runtime::trim(separador).isEmpty())
        separador = QStringLiteral(",");
    return separador;
}

QString strSeparadorMiles()
{
    // Derived from the decimal separator so that the two always differ; otherwise removing the
    // grouping could also remove the decimal point.
    return strSeparadorDecimal() == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
}

// Sorts the characters into sign, integer digits and decimal digits: "-1.234,5" with "," gives
// "-", "1234" and "5". A separator that is not exactly one character is never found, so all digits
// then count as integer ones.
void SepararNumeroEnPartes(const QString &p_strTexto, const QString &p_strSeparadorDecimal,
                           QString &p_strSigno, QString &p_strEnteros, QString &p_strDecimales,
                           int32_t p_intMaximoDecimales)
{
    // The outputs are emptied before the text is read, so none of them may be the same string as
    // p_strTexto.
    p_strSigno.clear();
    p_strEnteros.clear();
    p_strDecimales.clear();
    conversion::paso(kTituloSeparar, [&] {
        QString t = runtime::trim(p_strTexto);
        if (!t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))) {
            p_strSigno = t.left(1);
            // The sign is blanked, and the loop passes over blanks as it does over thousands
            // points and letters. A sign anywhere but in front is therefore ignored.
            t[0] = QLatin1Char(' ');
        }
        bool enDecimales = false;
        for (QChar c : t) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                (enDecimales ? p_strDecimales : p_strEnteros) += c;
            } else if (p_strSeparadorDecimal.size() == 1 && c == p_strSeparadorDecimal[0]) {
                enDecimales = true;
            }
        }
    });
    if (p_strSigno == QLatin1String("+"))
        p_strSigno.clear();
    // Both parts hold at least one digit on return, even for an empty text or after a failed step.
    if (p_strEnteros.isEmpty())
        p_strEnteros = QStringLiteral("0");
    if (p_strDecimales.isEmpty())
        p_strDecimales = QStringLiteral("0");
    // Cuts without rounding. A limit of 0 means none, which is what curCurrencyPAN_MEM passes so
    // that it can round on all the digits.
    if (p_intMaximoDecimales > 0 && p_strDecimales.size() > p_intMaximoDecimales)
        p_strDecimales = p_strDecimales.left(p_intMaximoDecimales);
}

// Reads both digit strings as whole amounts, scales the second down and joins them.
// p_booImporteGrande decides how an overflow is told: true gives the plain message for the screen,
// false the error's own description.
Currency detail::formarCurrency(const QString &p_strSigno, const QString &p_strEnteros,
                                const QString &p_strDecimales, bool *p_booCorrecto,
                                bool p_booImporteGrande)
{
    if (p_booCorrecto)
        *p_booCorrecto = true;
    // Reports the failure, clears the flag and tells whether it was an overflow. An overflow in a
    // part ends the conversion with zero; after any other failure that part counts as zero and the
    // rest goes on.
    auto fallo = [&](const std::exception &e) {
        if (p_booCorrecto)
            *p_booCorrecto = false;
        if (conversion::esDesbordamiento(e) && p_booImporteGrande)
            platform::showInformation(QString(), QStringLiteral("Importe demasiado grande"));
        else
            platform::failure::show(kTituloFormar, e);
        return conversion::esDesbordamiento(e);
    };
    const QString signo = runtime::trim(p_strSigno);
    const QString enteros = runtime::trim(p_strEnteros);
    const QString decimales = runtime::trim(p_strDecimales);
    Currency entero;
    Currency fraccion;
    if (!enteros.isEmpty()) {
        try {
            entero = conversion::leerCurrency(enteros);
        } catch (const std::exception &e) {
            // An amount that does not fit is refused whole.
            if (fallo(e))
                return Currency();
        }
    }
    if (!decimales.isEmpty()) {
        try {
            fraccion = conversion::leerCurrency(decimales);
            // One division per digit puts the decimals in place: "345" is read as 345 and becomes
            // 0.345. Up to four digits fit the currency's four decimals on the way down.
            for (qsizetype i = 0; i < decimales.size(); ++i)
                fraccion = fraccion / int64_t(10);
        } catch (const std::exception &e) {
            if (fallo(e))
                return Currency();
            // A failure halfway through the divisions could leave a partly scaled value, which
            // must not be added.
            fraccion = Currency();
        }
    }
    try {
        // Built on the side of its sign, so that the most negative amount fits.
        if (signo == QLatin1String("-"))
            return (-entero) - fraccion;
        return entero + fraccion;
    } catch (const std::exception &e) {
        fallo(e);
    }
    return Currency();
}

// The form whose overflow message is meant for someone typing an amount; FuncConversionMoneda has
// a namesake that passes false.
Currency curFormarCurrency(const QString &p_strSigno, const QString &p_strEnteros,
                           const QString &p_strDecimales, bool *p_booCorrecto)
{
    return detail::formarCurrency(p_strSigno, p_strEnteros, p_strDecimales, p_booCorrecto, true);
}

Currency curRedondear(Currency p_curValor, int32_t p_intDecimales)
{
    const int32_t decimales = limitarDecimales(p_intDecimales);
    if (p_curValor.isZero())
        return Currency();
    // Starting from the given value means that an overflow, once shown, returns the amount
    // unrounded.
    Currency resultado = p_curValor;
    conversion::paso(kTituloRedondear, [&] {
        const int64_t raw = p_curValor.raw();
        const bool negativo = raw < 0;
        // Negated as unsigned because the most negative int64_t has no positive counterpart.
        const uint64_t absoluto = negativo ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
        uint64_t paso = 1;
        for (int i = decimales; i < 4; ++i)
            paso *= 10;
        // With two decimals paso is 100: 1.2350 is raw 12350, so 123 units and a remainder of 50,
        // whose leading 5 rounds up to 124, raw 12400. At four decimals paso is 1, and the test
        // paso > 1 also prevents a division by zero, since paso / 10 would be 0.
        uint64_t unidades = absoluto / paso;
        if (paso > 1 && (absoluto % paso) / (paso / 10) >= 5)
            ++unidades;
        // The negative side reaches one raw unit further. Dividing the limit by paso detects an
        // overflow before the product is formed.
        const uint64_t limite = negativo ? uint64_t(runtime::Currency::kMaxRaw) + 1
                                         : uint64_t(runtime::Currency::kMaxRaw);
        if (unidades > limite / paso)
            runtime::raise(runtime::err::Overflow);
        const uint64_t redondeado = unidades * paso;
        resultado =
            Currency::fromRaw(negativo ? int64_t(uint64_t(0) - redondeado) : int64_t(redondeado));
    });
    return resultado;
}

// Expects a whole number: every character after the sign counts towards a group of three, so a
// decimal part must not be passed in. A leading "+" is dropped.
QString strPonerSeparadoresMiles(const QString &p_strNumero)
{
    QString resultado;
    conversion::paso(kTituloMiles, [&] {
        QString t = runtime::trim(p_strNumero);
        bool negativo = false;
        if (t.startsWith(QLatin1Char('+'))) {
            t.remove(0, 1);
        } else if (t.startsWith(QLatin1Char('-'))) {
            negativo = true;
            t.remove(0, 1);
        }
        t = runtime::trim(t);
        const QString separador = strSeparadorMiles();
        QString agrupado;
        int enGrupo = 0;
        for (qsizetype i = t.size() - 1; i >= 0; --i) {
            // The separator waits until another digit follows, so "123456" gives "123.456" and not
            // a point in front.
            if (enGrupo == 3) {
                agrupado.prepend(separador);
                enGrupo = 0;
            }
            agrupado.prepend(t[i]);
            ++enGrupo;
        }
        // The sign stays in front, where the readers look for it.
        resultado = negativo ? QStringLiteral("-") + agrupado : agrupado;
    });
    return resultado;
}

// The length matters only for a code (p_booCodigo): its digits are cut or filled to that length
// and the sign is dropped. A zero without p_booMostrarCero gives the empty text even for a code.
QString strLongMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarCero,
                       bool p_booSeparadoresMiles, bool p_booCodigo, bool p_booCerosDER,
                       bool p_booCerosIZQ)
{
    const int32_t longitud = std::max<int32_t>(p_lngLongitud, 0);
    if (p_lngValor == 0 && !p_booMostrarCero)
        return QString();
    QString texto = QString::number(p_lngValor);
    if (p_booCodigo && longitud > 0) {
        conversion::paso(kTituloLong, [&] {
            // The smallest 32-bit value has no positive counterpart, so it is refused before
            // std::abs sees it.
            if (p_lngValor == std::numeric_limits<int32_t>::min())
                runtime::raise(runtime::err::Overflow);
            texto = QString::number(std::abs(p_lngValor));
        });
        if (texto.size() > longitud) {
            // The leading digits are kept: 12345 at length 3 gives "123".
            texto = texto.left(longitud);
        } else if (texto.size() < longitud && !texto.isEmpty()) {
            // The left fill comes first and already reaches the full length, so with both flags
            // set the right fill adds nothing. 7 at length 3 becomes "007", or "700" with only the
            // right one.
            if (p_booCerosIZQ)
                texto.prepend(ceros(longitud - texto.size()));
            if (p_booCerosDER)
                texto.append(ceros(longitud - texto.size()));
        }
    }
    // Grouping follows the fill and counts its zeros: "0007" becomes "0.007", which is longer than
    // the length asked for.
    if (p_booSeparadoresMiles)
        texto = strPonerSeparadoresMiles(texto);
    return texto;
}

QString strCurrencyMEM_PAN(Currency p_curValor, bool p_booSeparadoresMiles, int32_t p_intDecimales,
                           bool p_booMostrarCero)
{
    const int32_t decimales = limitarDecimales(p_intDecimales);
    // Tested before rounding: 0.004 with two decimals is not zero here and gives "0,00" even
    // without p_booMostrarCero.
    if (p_curValor.isZero() && !p_booMostrarCero)
        return QString();
    QString resultado;
    conversion::paso(kTituloCurrencyPAN, [&] {
        // Rounding first leaves zeros in the places dropped below. For -1234.5 with two decimals
        // and grouping, raw is -12345000: the fraction 5000 shrinks to 50, the integer part is
        // 1234, and the text becomes "-1.234,50".
        const int64_t raw = curRedondear(p_curValor, decimales).raw();
        const uint64_t absoluto = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
        const QString separador = strSeparadorDecimal();
        const QString miles = strSeparadorMiles();
        // In one pass from the last digit: the kept decimals, the separator, the integer
        // digits (grouped by three when asked), the sign.
        QChar texto[48];
        // p is the start of the text written so far and moves towards the front. At most 15
        // integer digits, four decimals, the separators and a sign are needed, well within the
        // buffer.
        int p = 48;
        uint64_t fraccion = absoluto % uint64_t(Currency::kScale);
        for (int i = decimales; i < 4; ++i)
            fraccion /= 10;
        for (int i = 0; i < decimales; ++i, fraccion /= 10)
            texto[--p] = QLatin1Char(char('0' + fraccion % 10));
        if (decimales > 0)
            for (qsizetype i = separador.size() - 1; i >= 0; --i)
                texto[--p] = separador[i];
        uint64_t enteros = absoluto / uint64_t(Currency::kScale);
        int enGrupo = 0;
        // Runs at least once, so that 0.5 gets its leading zero, "0,50".
        do {
            if (p_booSeparadoresMiles && enGrupo == 3) {
                for (qsizetype i = miles.size() - 1; i >= 0; --i)
                    texto[--p] = miles[i];
                enGrupo = 0;
            }
            texto[--p] = QLatin1Char(char('0' + enteros % 10));
            enteros /= 10;
            ++enGrupo;
        } while (enteros > 0);
        // The sign is that of the rounded amount, so -0.004 with two decimals shows "0,00" without
        // a minus.
        if (raw < 0)
            texto[--p] = QLatin1Char('-');
        resultado = QString(texto + p, 48 - p);
    });
    return resultado;
}

namespace {

// A text trimmed; with a length, dates and times normalised, others cut to it, and a short
// code of digits zero-filled. A failed step is shown under the title.
QString textoNormalizado(const QString &p_strTexto, int32_t p_lngLongitud,
                         const QString &p_strFormatoGenerico, bool p_booCodigo, bool p_booCerosDER,
                         bool p_booCerosIZQ, const QString &p_strTitulo)
{
    QString texto = runtime::trim(p_strTexto);
    // Without a length only the trim is done, and the FECHA and HORA formats are ignored as well.
    if (p_lngLongitud <= 0)
        return texto;
    conversion::paso(p_strTitulo, [&] {
        const QString formato = runtime::uCase(runtime::trim(p_strFormatoGenerico));
        // For a date or time the length only has to be positive; the result has its own fixed
        // layout, or is empty when the text is not valid.
        if (formato == QLatin1String("FECHA")) {
            texto = strNormalizarFecha(texto);
        } else if (formato == QLatin1String("HORA")) {
            texto = strNormalizarHora(texto);
        } else if (texto.size() > p_lngLongitud) {
            // Trimmed again because the cut may end on a blank: "AB CD" at length 3 leaves "AB".
            texto = runtime::trim(texto.left(p_lngLongitud));
        } else if (texto.size() < p_lngLongitud && !texto.isEmpty() && p_booCodigo &&
                   booSoloDigitos(texto)) {
            const QString relleno = ceros(p_lngLongitud - texto.size());
            if (p_booCerosIZQ)
                texto.prepend(relleno);
            if (p_booCerosDER)
                texto.append(relleno);
        }
    });
    return texto;
}

} // namespace

QString strStringMEM_PAN(const QString &p_strTexto, int32_t p_lngLongitud,
                         const QString &p_strFormatoGenerico, bool p_booCodigo, bool p_booCerosDER,
                         bool p_booCerosIZQ)
{
    return textoNormalizado(p_strTexto, p_lngLongitud, p_strFormatoGenerico, p_booCodigo,
                            p_booCerosDER, p_booCerosIZQ, kTituloStringPAN);
}

QString strBooleanMEM_PAN(bool p_booValor)
{
    return p_booValor ? QStringLiteral("S") : QStringLiteral("N");
}

// Takes the IZQ flag before the DER one, while the routines it calls take them the other way
// round. All are plain bool, so the compiler would not notice a swap.
QString strMEM_PAN(const Variant &p_varValor, int32_t p_lngLongitud, int32_t p_lngDecimales,
                   bool p_booMostrarCero, bool p_booCodigo, bool p_booSeparadoresMiles,
                   const QString &p_strFormatoGenerico, bool p_booCerosIZQ, bool p_booCerosDER)
{
    QString resultado;
    conversion::paso(kTituloMEM_PAN, [&] {
        switch (p_varValor.type()) {
        case runtime::VarType::Long:
            resultado =
                strLongMEM_PAN(p_varValor.toLong(), p_lngLongitud, p_booMostrarCero,
                               p_booSeparadoresMiles, p_booCodigo, p_booCerosDER, p_booCerosIZQ);
            break;
        case runtime::VarType::Currency:
            // Amounts use p_lngDecimales and ignore the length; Long and String values do the
            // reverse.
            resultado = strCurrencyMEM_PAN(p_varValor.toCurrency(), p_booSeparadoresMiles,
                                           p_lngDecimales, p_booMostrarCero);
            break;
        case runtime::VarType::String:
            resultado = strStringMEM_PAN(p_varValor.toString(), p_lngLongitud, p_strFormatoGenerico,
                                         p_booCodigo, p_booCerosDER, p_booCerosIZQ);
            break;
        case runtime::VarType::Boolean:
            resultado = strBooleanMEM_PAN(p_varValor.toBool());
            break;
        default:
            platform::msgBox(tipoNoTratable(QString::number(p_varValor.varType())));
            break;
        }
    });
    return resultado;
}

// p_strTexto is changed for the caller too: it comes back trimmed and, for an amount with
// p_booPuntoComa, with its decimal point turned into a comma.
Variant varPAN_MEM(QString &p_strTexto, const QString &p_strTipoMemoria, int32_t p_lngLongitud,
                   int32_t p_lngDecimales, const QString &p_strFormatoGenerico, bool p_booPuntoComa,
                   bool p_booSigno, bool *p_booCorrecto)
{
    if (p_booCorrecto)
        *p_booCorrecto = true;
    p_strTexto = runtime::trim(p_strTexto);
    Variant resultado;
    const bool bien = conversion::paso(kTituloPAN_MEM, [&] {
        const QString tipo = runtime::uCase(runtime::trim(p_strTipoMemoria));
        if (tipo == QLatin1String("CUR")) {
            // Without this swap "12.5" would be read as 125, because the splitter skips points
            // while the comma is the decimal separator.
            if (p_booPuntoComa)
                p_strTexto = strCambiarPuntoPorComa(p_strTexto);
            Currency valor = curCurrencyPAN_MEM(p_strTexto, p_lngDecimales, p_booCorrecto);
            // Where no sign is allowed a negative amount becomes zero, and the flag is not cleared
            // for it.
            if (!p_booSigno && valor < Currency())
                valor = Currency();
            resultado = valor;
        } else if (tipo == QLatin1String("LNG")) {
            int32_t valor = 0;
            // A step of its own gives the failure the title for whole numbers and lets the
            // conversion go on with 0. It must stand before the null test in the condition, or the
            // text would not be read when no flag is passed. Grouping is removed first, so "1.234"
            // reads as 1234 and not as 1.
            if (!conversion::paso(kTituloLongMEM,
                                  [&] { valor = leerLong(sinSeparadoresMiles(p_strTexto)); }) &&
                p_booCorrecto)
                *p_booCorrecto = false;
            if (!p_booSigno && valor < 0)
                valor = 0;
            resultado = Variant(int(valor));
        } else if (tipo == QLatin1String("STR")) {
            resultado = strStringPAN_MEM(p_strTexto, p_lngLongitud, p_strFormatoGenerico);
        } else if (tipo == QLatin1String("BOO")) {
            resultado = booBooleanPAN_MEM(p_strTexto);
        } else {
            platform::msgBox(tipoNoTratable(p_strTipoMemoria));
            // A text of unknown type is returned as it is, with the flag cleared.
            resultado = p_strTexto;
            if (p_booCorrecto)
                *p_booCorrecto = false;
        }
    });
    if (!bien && p_booCorrecto)
        *p_booCorrecto = false;
    return resultado;
}

namespace detail {

// The builder is a parameter so that the screen and the database share the splitting and rounding
// but differ in how an overflow is shown. With two decimals "1.234,565" splits into "1234" and
// "565", rounds to "57" and gives 1234.57.
Currency curCurrencyPAN_MEM(const QString &p_strTexto, int32_t p_intDecimales,
                            FormarCurrency p_formar, bool *p_booCorrecto)
{
    if (p_booCorrecto)
        *p_booCorrecto = true;
    Currency resultado;
    const bool bien = conversion::paso(kTituloCurrencyMEM, [&] {
        const QString texto = runtime::trim(p_strTexto);
        if (texto.isEmpty())
            return;
        QString signo, enteros, decimales;
        SepararNumeroEnPartes(texto, strSeparadorDecimal(), signo, enteros, decimales, 0);
        // Rounded once, on every decimal digit typed.
        redondearDigitos(enteros, decimales, limitarDecimales(p_intDecimales));
        // The builder sets the flag itself and returns normally after a failure, so afterwards the
        // flag may only be cleared, not set to true again.
        resultado = p_formar(signo, enteros, decimales, p_booCorrecto);
    });
    if (!bien && p_booCorrecto)
        *p_booCorrecto = false;
    return resultado;
}

} // namespace detail

Currency curCurrencyPAN_MEM(const QString &p_strTexto, int32_t p_intDecimales, bool *p_booCorrecto)
{
    return detail::curCurrencyPAN_MEM(p_strTexto, p_intDecimales, &curFormarCurrency,
                                      p_booCorrecto);
}

// Unlike the LNG branch of varPAN_MEM it keeps thousands separators, so "1.234" reads as the
// decimal number and gives 1. A failure is shown and gives 0.
int32_t lngLongPAN_MEM(const QString &p_strTexto)
{
    int32_t resultado = 0;
    conversion::paso(kTituloLongMEM, [&] { resultado = leerLong(p_strTexto); });
    return resultado;
}

QString strStringPAN_MEM(const QString &p_strTexto, int32_t p_lngLongitud,
                         const QString &p_strFormatoGenerico)
{
    // Zero fill belongs to showing codes, so the three flags are off when reading back.
    return textoNormalizado(p_strTexto, p_lngLongitud, p_strFormatoGenerico, false, false, false,
                            kTituloStringMEM);
}

bool booBooleanPAN_MEM(const QString &p_strTexto)
{
    bool resultado = false;
    conversion::paso(kTituloBooleanMEM, [&] {
        resultado = runtime::uCase(runtime::trim(p_strTexto)) == QLatin1String("S");
    });
    return resultado;
}

QString strStringBAS_MEM(const QString &p_strTexto, int32_t p_lngLongitud,
                         const QString &p_strTipoBaseDatos)
{
    QString texto = runtime::trim(p_strTexto);
    conversion::paso(kTituloStringBAS, [&] {
        // The mapping's forms come upper-cased: only another spelling is normalised.
        const bool fecha =
            p_strTipoBaseDatos == QLatin1String("FEC") ||
            (p_strTipoBaseDatos != QLatin1String("TXT") &&
             p_strTipoBaseDatos != QLatin1String("NUM") &&
             runtime::uCase(runtime::trim(p_strTipoBaseDatos)) == QLatin1String("FEC"));
        // A date ignores p_lngLongitud, since its form is fixed; other kinds of text are cut to it
        // and trimmed again.
        if (fecha)
            texto = strFechaBAS_MEM(texto);
        else if (p_lngLongitud > 0 && texto.size() > p_lngLongitud)
            texto = runtime::trim(texto.left(p_lngLongitud));
    });
    return texto;
}

int32_t lngLongBAS_MEM(const QString &p_strTexto, int32_t p_lngLongitud)
{
    // The cut comes before the reading: "12345" at length 3 is read as 123. An empty field gives 0
    // without any box.
    const QString texto = strStringBAS_MEM(p_strTexto, p_lngLongitud, QStringLiteral("TXT"));
    if (texto.isEmpty())
        return 0;
    int32_t resultado = 0;
    conversion::paso(kTituloLongBAS, [&] { resultado = leerLong(texto); });
    return resultado;
}

// Changes a point only when it is the single one and there is no comma: "12.5" becomes "12,5",
// while "1.234.567" and "1.234,5" stay as they are. A lone point counts as decimal, so "1.234"
// becomes "1,234".
QString strCambiarPuntoPorComa(const QString &p_strTexto)
{
    QString resultado = p_strTexto;
    conversion::paso(QString(), [&] {
        if (p_strTexto.contains(QLatin1Char(',')))
            return;
        const qsizetype primero = p_strTexto.indexOf(QLatin1Char('.'));
        if (primero < 0 || primero != p_strTexto.lastIndexOf(QLatin1Char('.')))
            return;
        resultado[primero] = QLatin1Char(',');
    });
    return resultado;
}

bool booSoloDigitos(const QString &p_strTexto)
{
    return runtime::allDigits(p_strTexto);
}

namespace {

// A part of a date or time: empty gives 0; a part too long to be a number gives -1, which
// no range accepts.
int32_t parte(const QString &digitos)
{
    if (digitos.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong v = digitos.toLongLong(&ok);
    if (!ok || v > std::numeric_limits<int32_t>::max())
        return -1;
    return int32_t(v);
}

// Two is the minimum width: 5 gives "05", and longer numbers are not cut.
QString dosDigitos(int32_t v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

void DescomponerFecha(const QString &p_strTexto, int32_t &p_lngDia, int32_t &p_lngMes,
                      int32_t &p_lngAno)
{
    QString texto = p_strTexto;
    // Six or eight bare digits are taken as day, month and year: "050304" becomes "05-03-04".
    if ((texto.size() == 6 || texto.size() == 8) && runtime::allDigits(texto))
        texto =
            texto.left(2) + QLatin1Char('-') + texto.mid(2, 2) + QLatin1Char('-') + texto.mid(4);
    QString partes[3];
    int actual = 0;
    for (QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            partes[actual] += c;
        else if (c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.'))
            actual = std::min(actual + 1, 2);
    }
    p_lngDia = parte(partes[0]);
    p_lngMes = parte(partes[1]);
    p_lngAno = parte(partes[2]);
    // Two-digit years up to 50 fall in the 2000s, 51 to 99 in the 1900s. A missing year is read as
    // 0 and so becomes 2000; the -1 of an unreadable one is left for the range check.
    if (p_lngAno >= 0 && p_lngAno <= 50)
        p_lngAno += 2000;
    else if (p_lngAno >= 51 && p_lngAno <= 99)
        p_lngAno += 1900;
}

// Depends on the runtime's date parser for the reading, and gives the empty text for whatever it
// refuses or throws on.
QString strFormatearFecha(const QString &p_strTexto)
{
    try {
        runtime::Date fecha;
        if (!runtime::parseDate(p_strTexto, fecha))
            return QString();
        const QDate dia = fecha.date();
        if (!dia.isValid())
            return QString();
        return dia.toString(QStringLiteral("dd-MM-yyyy"));
    } catch (const std::exception &) {
        return QString();
    }
}

QString strNormalizarFecha(const QString &p_strTexto)
{
    const QString texto = runtime::trim(p_strTexto);
    if (texto.isEmpty())
        return QString();
    int32_t dia = 0, mes = 0, ano = 0;
    DescomponerFecha(texto, dia, mes, ano);
    // A time after the date does not get through: the digits of "05-03-2004 10:30" make the year
    // 20041030.
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12 || ano < 1 || ano > 9999)
        return QString();
    const QString fecha =
        strFormatearFecha(dosDigitos(dia) + QLatin1Char('/') + dosDigitos(mes) + QLatin1Char('/') +
                          QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0')));
    if (fecha.isEmpty())
        return QString();
    // The range check lets 31-02 pass. Reading the formatted date back and comparing makes sure
    // that the parser neither moved the day nor exchanged it with the month.
    int32_t dia2 = 0, mes2 = 0, ano2 = 0;
    DescomponerFecha(fecha, dia2, mes2, ano2);
    if (dia2 != dia || mes2 != mes || ano2 != ano)
        return QString();
    return fecha;
}

QString strFechaBAS_MEM(const QString &p_strTexto)
{
    const QString texto = runtime::trim(p_strTexto);
    // Exactly ten characters are expected, so a date followed by a time gives the empty text.
    // "2004-03-05" is reordered to "05-03-2004" before it is checked.
    if (texto.size() != 10)
        return QString();
    return strNormalizarFecha(texto.mid(8, 2) + QLatin1Char('-') + texto.mid(5, 2) +
                              QLatin1Char('-') + texto.left(4));
}

// Only ":" separates the parts and there is no compact form: "1030" is 1030 hours, which
// strNormalizarHora refuses. Missing parts count as 0.
void DescomponerHora(const QString &p_strTexto, int32_t &p_lngHoras, int32_t &p_lngMinutos,
                     int32_t &p_lngSegundos)
{
    QString partes[3];
    int actual = 0;
    for (QChar c : p_strTexto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            partes[actual] += c;
        else if (c == QLatin1Char(':'))
            actual = std::min(actual + 1, 2);
    }
    p_lngHoras = parte(partes[0]);
    p_lngMinutos = parte(partes[1]);
    p_lngSegundos = parte(partes[2]);
}

QString strNormalizarHora(const QString &p_strTexto)
{
    const QString texto = runtime::trim(p_strTexto);
    if (texto.isEmpty())
        return QString();
    int32_t horas = 0, minutos = 0, segundos = 0;
    DescomponerHora(texto, horas, minutos, segundos);
    if (horas < 0 || horas > 23 || minutos < 0 || minutos > 59 || segundos < 0 || segundos > 59)
        return QString();
    // Every part is written with two digits, so "9:5" becomes "09:05:00".
    const QString hora = dosDigitos(horas) + QLatin1Char(':') + dosDigitos(minutos) +
                         QLatin1Char(':') + dosDigitos(segundos);
    int32_t h2 = 0, m2 = 0, s2 = 0;
    DescomponerHora(hora, h2, m2, s2);
    if (h2 != horas || m2 != minutos || s2 != segundos)
        return QString();
    return hora;
}

// Files may mark true with "X" as well as "S"; the screen and database readers accept "S" alone.
bool booBooleanFIC_MEM(const QString &p_strTexto)
{
    const QString t = runtime::uCase(runtime::trim(p_strTexto));
    return t == QLatin1String("S") || t == QLatin1String("X");
}

int32_t lngLongFIC_MEM(const QString &p_strTexto)
{
    // A point is the decimal point here too, so the file's number must come without thousands
    // separators.
    return lngLongPAN_MEM(p_strTexto);
}

QString strStringFIC_MEM(const QString &p_strTexto)
{
    return runtime::trim(p_strTexto);
}

runtime::Currency curCurrencyFIC_MEM(const QString &p_strTexto, bool *p_booCorrecto)
{
    // Every point becomes a comma, the decimal separator of the splitter, so "12.50" reads as
    // 12.50. The file text must have no thousands separators: the first one would start the
    // decimals. The amount is rounded to two decimals.
    return curCurrencyPAN_MEM(QString(p_strTexto).replace(QLatin1Char('.'), QLatin1Char(',')), 2,
                              p_booCorrecto);
}

} // namespace common::FuncConversionYColecciones

/*
 * Converts amounts between loose text, the database's text (a point for the decimals, no
 * grouping), Currency and the screen's text (a point every three digits, a comma for the
 * decimals). The long way goes from strFormalizarValorBaseDatos through voidTrocearNumero to
 * curCrearCurrency, which rounds with strRedondearDecimales; StrValorPantalla then builds the
 * screen text. strCurrencyBAS_PAN first tries a short way that must give the same text. Steps run
 * inside paso, which shows a failure and lets the routine go on, so success is reported through
 * the optional flag and not by an exception.
 */
#include "common/KOV_FOR.h"

#include "common/ConversionDetalle.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace common::KOV_FOR {

using runtime::Currency;
using runtime::Variant;

namespace {

QString titulo(const char *rutina)
{
    return QStringLiteral("Funciones generales de conversión de formatos:") + QLatin1String(rutina);
}

// Runs one step of a routine; a failure is shown under the routine's title, which is made
// only then, and the caller goes on.
template <typename F> bool paso(const char *rutina, F &&f)
{
    // A return inside f leaves only f, and paso still answers true. Callers that give up early in
    // that way therefore need a flag of their own, such as creado.
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        platform::failure::show(titulo(rutina), e);
    } catch (...) {
        platform::failure::show(titulo(rutina), QStringLiteral("Error inesperado"));
    }
    return false;
}

// A plain amount as the database gives one ("-1234,5", "7", "0.25": a sign, digits, at
// most one separator of either kind, digits, blanks around), its integer part below the
// currency's largest: read in one pass to what the long way builds, the decimals rounded
// half up to the places. False for any other text, which takes the long way.
bool importeSimple(const QString &p_strImporte, int32_t p_intPosiciones, Currency &p_curValor)
{
    const QString texto = runtime::trim(p_strImporte);
    // A blank text is a valid zero, which the screen shows as an empty text.
    if (texto.isEmpty()) {
        p_curValor = Currency();
        return true;
    }
    return conversion::importePlano(texto, p_intPosiciones, p_curValor);
}

// The screen text of an amount as the long way writes it: zero as the empty text, else
// the sign, the integer digits with a point every three, and the places after a comma.
QString textoPantalla(Currency p_curValor, int32_t p_intPosiciones)
{
    const int64_t raw = p_curValor.raw();
    // Without decimals an amount below one whole unit counts as zero; otherwise -0.5 would come
    // out as "-0".
    if (raw == 0 || (p_intPosiciones == 0 && raw / Currency::kScale == 0))
        return QString();
    // The sign is removed in unsigned arithmetic because the lowest int64_t has no positive
    // counterpart and negating it would overflow.
    const uint64_t absoluto = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    // Filled from the end backwards. A 64-bit number has at most 20 digits, so with six points, a
    // comma, two places and a sign 30 characters are enough.
    QChar texto[40];
    int p = 40;
    if (p_intPosiciones > 0) {
        // Decimals beyond the second are cut here, not rounded, so the amount must arrive already
        // rounded.
        const uint64_t centesimas = absoluto % uint64_t(Currency::kScale) / 100;
        texto[--p] = QLatin1Char(char('0' + centesimas % 10));
        texto[--p] = QLatin1Char(char('0' + centesimas / 10));
        texto[--p] = QLatin1Char(',');
    }
    uint64_t enteros = absoluto / uint64_t(Currency::kScale);
    int enGrupo = 0;
    // The loop runs at least once, so 0.25 gets its "0" before the comma. A point is written only
    // when another digit follows a full group: 1234567 becomes "1.234.567", and 123 stays "123".
    do {
        if (enGrupo == 3) {
            texto[--p] = QLatin1Char('.');
            enGrupo = 0;
        }
        texto[--p] = QLatin1Char(char('0' + enteros % 10));
        enteros /= 10;
        ++enGrupo;
    } while (enteros > 0);
    if (raw < 0)
        texto[--p] = QLatin1Char('-');
    return QString(texto + p, 40 - p);
}

void marcar(bool *p_booCorrecto, bool valor)
{
    // The flag is optional; a caller that passes null gets the value without it.
    if (p_booCorrecto)
        *p_booCorrecto = valor;
}

// The digits as a number; an empty text is 0. Raises 13 for a text that is no number.
double numero(const QString &texto)
{
    if (texto.isEmpty())
        return 0;
    if (runtime::allDigits(texto)) {
        bool ok = false;
        const double v = texto.toDouble(&ok);
        // A text of digits alone can fail here only by being beyond the range of a double, hence
        // the overflow error.
        if (!ok)
            runtime::raise(runtime::err::Overflow);
        return v;
    }
    return Variant(texto).toDouble();
}

// The dropped digits are at least half a unit of the last kept place.
bool alcanzaLaMitad(const QString &resto)
{
    if (resto.isEmpty())
        return false;
    // With digits alone the first one decides: "49" is below half and "50" reaches it, however
    // many follow.
    if (runtime::allDigits(resto))
        return resto[0] >= QLatin1Char('5');
    // Half a unit for a rest of three characters is 5 * 10^2 = 500.
    return Variant(resto).toDouble() >= 5 * lngPotencia(10, int32_t(resto.size() - 1));
}

} // namespace

QString strEliminarCerosDerecha(const QString &p_strTexto)
{
    QString texto = p_strTexto;
    paso("strEliminarCerosDerecha", [&] {
        qsizetype fin = texto.size();
        // The last character left is never removed: "500" gives "5", "000" gives "0", and an empty
        // text stays empty.
        while (fin > 1 && texto[fin - 1] == QLatin1Char('0'))
            --fin;
        texto.truncate(fin);
    });
    return texto;
}

QString strEliminarCerosIzquierda(const QString &p_strTexto)
{
    QString texto = p_strTexto;
    paso("strEliminarCerosIzquierda", [&] {
        qsizetype inicio = 0;
        // As on the right side, one character stays: "007" gives "7" and "000" gives "0".
        while (texto.size() - inicio > 1 && texto[inicio] == QLatin1Char('0'))
            ++inicio;
        texto.remove(0, inicio);
    });
    return texto;
}

QString strEliminarCaracteresNoNumericos(const QString &p_strTexto)
{
    QString digitos;
    paso("strEliminarCaracteresNoNumericos", [&] {
        for (QChar c : p_strTexto)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digitos += c;
    });
    // A text without digits becomes "0", so callers always get something that reads as a number.
    // Signs and separators are lost too and must be taken out beforehand.
    return digitos.isEmpty() ? QStringLiteral("0") : digitos;
}

QString strCeroSiVacio(const QString &p_strTexto)
{
    const QString texto = runtime::trim(p_strTexto);
    return texto.isEmpty() ? QStringLiteral("0") : texto;
}

QString strIncorporarSeparadoresDeMiles(const QString &p_strDigitos, const QString &p_strSeparador)
{
    QString resultado;
    paso("strIncorporarSeparadoresDeMiles", [&] {
        const QString texto = runtime::trim(p_strDigitos);
        int copiados = 0;
        for (qsizetype i = texto.size() - 1; i >= 0; --i) {
            resultado.prepend(texto[i]);
            // "1234567" gets a separator after "567" and after "234". The test on i keeps one from
            // being put before "123". Every character counts towards the groups, so a sign has to
            // be added afterwards.
            if (++copiados % 3 == 0 && i > 0)
                resultado.prepend(p_strSeparador);
        }
    });
    return resultado;
}

double lngPotencia(int32_t p_lngBase, int32_t p_intExponente)
{
    // A negative exponent has no whole result and gives 0, which strRedondearDecimales turns into
    // a division error.
    if (p_intExponente < 0)
        return 0;
    double resultado = 1;
    for (int32_t i = 0; i < p_intExponente; ++i)
        resultado *= p_lngBase;
    return resultado;
}

void voidTrocearNumero(const QString &p_strNumero, QString &p_strSigno, QString &p_strEnteros,
                       QString &p_strDecimales, const QString &p_strSeparador)
{
    // Set before the step, so a blank text leaves a positive zero.
    p_strSigno = QStringLiteral("+");
    p_strEnteros = QStringLiteral("0");
    p_strDecimales = QStringLiteral("0");
    paso("voidTrocearNumero", [&] {
        QString texto = runtime::trim(p_strNumero);
        if (texto.isEmpty())
            return;
        if (texto[0] == QLatin1Char('+') || texto[0] == QLatin1Char('-')) {
            p_strSigno = texto.left(1);
            texto = runtime::trim(texto.mid(1));
        }
        // The last separator counts, so earlier ones fall to the integer part and are removed with
        // the other non-digits. An empty separator means that there are no decimals.
        const qsizetype posicion =
            p_strSeparador.isEmpty() ? -1 : texto.lastIndexOf(p_strSeparador);
        if (posicion >= 0) {
            // The zeros added outside do not change the value and keep both parts from being
            // empty; they are stripped below. With a point as separator, "12.50" gives "012" and
            // "500", then "12" and "5".
            p_strEnteros = QLatin1Char('0') + texto.left(posicion);
            p_strDecimales = texto.mid(posicion + p_strSeparador.size()) + QLatin1Char('0');
        } else {
            p_strEnteros = texto;
        }
        p_strEnteros = strEliminarCerosIzquierda(strEliminarCaracteresNoNumericos(p_strEnteros));
        p_strDecimales = strEliminarCerosDerecha(strEliminarCaracteresNoNumericos(p_strDecimales));
    });
}

void voidTrocearNumero(const QString &p_strNumero, QString &p_strSigno, QString &p_strEnteros,
                       QString &p_strDecimales)
{
    // Unlike the overload with a separator, this one keeps the digits as written and sets no
    // defaults: "007,50" gives no sign, "007" and "50", and a blank text gives three empty parts.
    p_strSigno.clear();
    p_strEnteros.clear();
    p_strDecimales.clear();
    paso("voidTrocearNumero", [&] {
        const QString texto = runtime::trim(p_strNumero);
        if (texto.isEmpty())
            return;
        QChar separador = QLatin1Char(',');
        // A point separates decimals only when it is the single one and there is no comma: "1.5"
        // gives "1" and "5", "1.234.567" is all integer digits, and "1.234,5" gives "1234" and
        // "5".
        if (!texto.contains(separador) && texto.count(QLatin1Char('.')) == 1)
            separador = QLatin1Char('.');
        if (texto[0] == QLatin1Char('+') || texto[0] == QLatin1Char('-'))
            p_strSigno = texto.left(1);
        bool decimales = false;
        for (const QChar c : texto) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                (decimales ? p_strDecimales : p_strEnteros).append(c);
            else if (c == separador)
                decimales = true;
        }
    });
}

QString strFormalizarValorBaseDatos(const QString &p_strImporte)
{
    // Stays as the answer for a blank text, a sign alone and a zero in any form, so "-0,00" also
    // gives "0" without its sign.
    QString resultado = QStringLiteral("0");
    paso("strFormalizarValorBaseDatos", [&] {
        QString texto = runtime::trim(p_strImporte);
        if (texto.isEmpty())
            return;
        QString signo;
        if (texto[0] == QLatin1Char('-') || texto[0] == QLatin1Char('+')) {
            if (texto[0] == QLatin1Char('-'))
                signo = QStringLiteral("-");
            texto = runtime::trim(texto.mid(1));
            if (texto.isEmpty())
                return;
        }
        // Whatever character it is, the last non-digit separates the decimals.
        qsizetype posicion = texto.size() - 1;
        while (posicion >= 0 && texto[posicion] >= QLatin1Char('0') &&
               texto[posicion] <= QLatin1Char('9'))
            --posicion;
        QString enteros = texto;
        QString decimales = QStringLiteral("0");
        // "1.234,50" splits at the comma and ends as "1234.5". A grouping point with no decimals
        // after it is taken for the decimal sign as well: "1.234" stays "1.234", a little over
        // one.
        if (posicion >= 0) {
            enteros = QLatin1Char('0') + texto.left(posicion);
            decimales = texto.mid(posicion + 1) + QLatin1Char('0');
        }
        enteros = strEliminarCerosIzquierda(strEliminarCaracteresNoNumericos(enteros));
        decimales = strEliminarCerosDerecha(strEliminarCaracteresNoNumericos(decimales));
        if (decimales != QLatin1String("0"))
            resultado = signo + enteros + QLatin1Char('.') + decimales;
        else if (enteros != QLatin1String("0"))
            resultado = signo + enteros;
    });
    return resultado;
}

// The answer is the rounded fraction as a number below or equal to 1. For "256" and two places, 25
// is kept, the dropped "6" raises it to 26, and 26 / 100 gives 0.26. "996" gives 100 / 100 = 1, a
// carry that curCrearCurrency adds to the integer part.
QString strRedondearDecimales(const QString &p_strDecimales, int32_t p_intPosiciones)
{
    const int32_t n = p_intPosiciones;
    const qsizetype l = p_strDecimales.size();
    double guardado = 0;
    paso("strRedondearDecimales", [&] {
        if (l == n)
            guardado = numero(p_strDecimales);
        else if (l < n)
            guardado = numero(p_strDecimales + QString(n - l, QLatin1Char('0')));
        else if (n > 0)
            guardado = numero(p_strDecimales.left(n));
    });
    if (l > n) {
        // With no places nothing was kept and the whole text is the rest: "5" gives 1, "49" gives
        // 0.
        paso("strRedondearDecimales", [&] {
            if (alcanzaLaMitad(p_strDecimales.mid(std::max<int32_t>(n, 0))))
                guardado += 1;
        });
    }
    QString resultado = QStringLiteral("0");
    paso("strRedondearDecimales", [&] {
        const double divisor = lngPotencia(10, n);
        // lngPotencia gives 0 for a negative number of places; the error leaves the answer at "0".
        if (divisor == 0)
            runtime::raise(runtime::err::DivisionByZero);
        resultado = runtime::doubleToString(guardado / divisor);
    });
    return resultado;
}

Currency curCrearCurrency(const QString &p_strSigno, const QString &p_strEnteros,
                          const QString &p_strDecimales, const QString &p_strMoneda,
                          bool *p_booCorrecto)
{
    marcar(p_booCorrecto, true);
    // Only "E" has decimals; any other currency is rounded to whole units.
    const int32_t posiciones = p_strMoneda == QLatin1String("E") ? 2 : 0;
    Currency entero;
    Currency fraccion;
    bool desbordado = false;
    auto fallo = [&](const std::exception &e) {
        marcar(p_booCorrecto, false);
        platform::failure::show(titulo("curCrearCurrency"), e);
        // Once an overflow has been seen it stays noted. Other failures clear the caller's flag
        // but let the amount go on with the part that could be read.
        desbordado = desbordado || conversion::esDesbordamiento(e);
    };
    const QString enteros = runtime::trim(p_strEnteros);
    if (!enteros.isEmpty()) {
        try {
            entero = conversion::leerCurrency(enteros);
        } catch (const std::exception &e) {
            // An integer part beyond the range fails the amount whole.
            fallo(e);
            if (desbordado)
                return Currency();
        }
    }
    try {
        const QString redondeado = strRedondearDecimales(p_strDecimales, posiciones);
        if (!runtime::trim(redondeado).isEmpty())
            fraccion = Variant(redondeado).toCurrency();
    } catch (const std::exception &e) {
        fallo(e);
        if (desbordado)
            return Currency();
    }
    try {
        // The sign applies to both parts: "-", "12" and "5" in "E" give -12 - 0.5 = -12.5. A
        // fraction rounded up to 1 carries here, so "9" and "996" give 10.
        if (p_strSigno == QLatin1String("-"))
            return (-entero) - fraccion;
        return entero + fraccion;
    } catch (const std::exception &e) {
        fallo(e);
    }
    return Currency();
}

Currency curBAS_VAL(const QString &p_strImporte, const QString &p_strMoneda, bool *p_booCorrecto)
{
    marcar(p_booCorrecto, true);
    Currency resultado;
    bool creado = true;
    const bool bien = paso("curBAS_VAL", [&] {
        QString signo, enteros, decimales;
        // "1.234,565" in "E" becomes "1234.565", then "1234" and "565", and rounds to 1234.57. The
        // point is passed because the normalised text uses it whatever the input had.
        voidTrocearNumero(strFormalizarValorBaseDatos(p_strImporte), signo, enteros, decimales,
                          QStringLiteral("."));
        resultado = curCrearCurrency(signo, enteros, decimales, p_strMoneda, &creado);
    });
    // Both are needed: curCrearCurrency catches its own failures and reports them in creado, so
    // bien alone would still be true.
    marcar(p_booCorrecto, bien && creado);
    return resultado;
}

QString strCurrencyVAL_BAS(Currency p_curValor, const QString &p_strMoneda, bool *p_booCorrecto)
{
    marcar(p_booCorrecto, true);
    QString resultado;
    bool creado = true;
    const bool bien = paso("strCurrencyVAL_BAS", [&] {
        // The value goes through text to be rounded by the same rules as a typed amount. The
        // decimal sign of that text does not matter, as the last non-digit is taken for it.
        const QString texto = runtime::trim(Variant(p_curValor).toString());
        const Currency redondeado = curBAS_VAL(texto, p_strMoneda, &creado);
        if (!creado)
            return;
        // Normalised again so that the answer has a point and no trailing zeros.
        resultado = strFormalizarValorBaseDatos(runtime::trim(Variant(redondeado).toString()));
    });
    marcar(p_booCorrecto, bien && creado);
    return resultado;
}

QString strCurrencyVAL_PAN(Currency p_curValor, const QString &p_strMoneda, bool *p_booCorrecto)
{
    marcar(p_booCorrecto, true);
    QString resultado;
    bool creado = true;
    const bool bien = paso("strCurrencyVAL_PAN", [&] {
        // Goes through the database text, so the amount is already rounded when StrValorPantalla
        // cuts its decimals.
        const QString base = strCurrencyVAL_BAS(p_curValor, p_strMoneda, &creado);
        if (!creado)
            return;
        QString signo, enteros, decimales;
        voidTrocearNumero(base, signo, enteros, decimales, QStringLiteral("."));
        resultado = StrValorPantalla(signo, enteros, decimales,
                                     p_strMoneda == QLatin1String("P") ? 0 : 2, true);
    });
    marcar(p_booCorrecto, bien && creado);
    return resultado;
}

QString strCurrencyBAS_PAN(const QString &p_strImporte, const QString &p_strMoneda,
                           bool *p_booCorrecto)
{
    marcar(p_booCorrecto, true);
    Currency simple;
    // Rounding and display choose their places separately: "E" has two in both and "P" none. Any
    // other currency is rounded to whole units but shown with two places, so "7" gives "7,00", as
    // on the long way below.
    if (importeSimple(p_strImporte, p_strMoneda == QLatin1String("E") ? 2 : 0, simple))
        return textoPantalla(simple, p_strMoneda == QLatin1String("P") ? 0 : 2);
    QString resultado;
    bool creado = true;
    const bool bien = paso("strCurrencyBAS_PAN", [&] {
        // Texts the short way refuses come here, such as one with both grouping points and a
        // comma.
        const Currency valor = curBAS_VAL(p_strImporte, p_strMoneda, &creado);
        if (!creado)
            return;
        resultado = strCurrencyVAL_PAN(valor, p_strMoneda, &creado);
    });
    marcar(p_booCorrecto, bien && creado);
    return resultado;
}

QString StrValorPantalla(const QString &p_strSigno, const QString &p_strEnteros,
                         const QString &p_strDecimales, int32_t p_intPosiciones,
                         bool p_booSeparadoresMiles)
{
    QString resultado;
    paso("StrValorPantalla", [&] {
        // A "+" is not shown.
        const QString signo = p_strSigno == QLatin1String("-") ? p_strSigno : QString();
        QString enteros = strEliminarCerosIzquierda(strCeroSiVacio(p_strEnteros));
        if (p_booSeparadoresMiles)
            enteros = strIncorporarSeparadoresDeMiles(enteros, QStringLiteral("."));
        if (p_intPosiciones > 0) {
            QString decimales = strEliminarCerosDerecha(strCeroSiVacio(p_strDecimales));
            // Zero is tested on the digits without grouping points. An amount with both parts zero
            // leaves the empty text, not "0,00".
            if (runtime::val(strEliminarCerosIzquierda(strCeroSiVacio(p_strEnteros))) == 0 &&
                runtime::val(decimales) == 0)
                return;
            // With two places "5" is filled to "50" and "567" is cut to "56"; rounding is left to
            // the earlier steps.
            if (decimales.size() < p_intPosiciones)
                decimales += QString(p_intPosiciones - decimales.size(), QLatin1Char('0'));
            else
                decimales = decimales.left(p_intPosiciones);
            resultado = signo + enteros + QLatin1Char(',') + decimales;
        } else {
            // Without places the decimals are ignored altogether, so "0" and "75" give an empty
            // text.
            if (runtime::val(strEliminarCerosIzquierda(strCeroSiVacio(p_strEnteros))) == 0)
                return;
            resultado = signo + enteros;
        }
    });
    return resultado;
}

} // namespace common::KOV_FOR

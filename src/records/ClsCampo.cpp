/*
 * Describes one fixed-width field of a text record and uses that description to place, format,
 * read, check and list its value. AsignarPropiedades must run first, since type and length decide
 * the width; booAgregar_LngIni_Campos then takes a running start position and moves it past the
 * field, which chains the fields of a record. Writing goes through strFormatearValorFichero, which
 * picks a format by type and adds prefix and suffix; reading cuts the same span back out. Many
 * failures end in a message box and a fallback result, so callers must look at the returned flags.
 */
#include "records/ClsCampo.h"

#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "records/ModFunction.h"
#include "runtime/Currency.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <limits>

namespace records {

using runtime::Collection;
using runtime::trim;
using runtime::uCase;

namespace {

// The formats a value can take. strTipoFormateoDe maps the eleven field types onto these six, and
// the formatter, the default value and the checks branch on the format, so NUM and INE+ share
// their digit rules and differ only in prefix and suffix.
const QString kTXT = QStringLiteral("FTO_TXT");
const QString kNUM = QStringLiteral("FTO_NUM");
const QString kNUMS = QStringLiteral("FTO_NUM+-");
const QString kDEC3 = QStringLiteral("FTO_DEC3");
const QString kCENT = QStringLiteral("FTO_CENT");
const QString kCENTS = QStringLiteral("FTO_CENT+-");

QString ceros(qsizetype n)
{
    return n > 0 ? QString(n, QLatin1Char('0')) : QString();
}

// Only ASCII 0 to 9 count; QChar::isDigit would also let digits of other scripts into the record.
bool esDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool esSigno(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

// The value without tabs, line feeds and carriage returns.
QString sinControles(const QString &v)
{
    QString r;
    r.reserve(v.size());
    for (QChar c : v)
        if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            r += c;
    return r;
}

// A map value as text; false when it cannot be one (a collection, Null ...).
bool textoDe(const runtime::Variant &v, QString &out)
{
    try {
        out = v.toString();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// A numeric column: rounded half to even, beyond the range raises overflow.
bool leerNumero(const QString &texto, double minimo, double maximo, double &valor)
{
    // The limits are tested after rounding: in a 16-bit column 32767.4 is accepted as 32767, while
    // 32767.5 goes to the even 32768 and raises overflow. Text that is no number returns false and
    // leaves valor untouched, so the caller keeps what it had.
    double d = 0;
    if (!runtime::parseNumber(texto, d))
        return false;
    d = runtime::roundHalfEven(d);
    if (d < minimo || d > maximo)
        runtime::raise(runtime::err::Overflow);
    valor = d;
    return true;
}

} // namespace

// ---- Definition ----

QString ClsCampo::strPrefijoCampo() const
{
    // In INE+, NE+ and NNE+ the plus belongs to the prefix and the value holds digits only. In
    // NE+- and NNE+- the prefix stops before the sign, which is then the first character of the
    // value. Other types have no prefix.
    const QString &t = m_strTipoCampo;
    if (t == QLatin1String("INE+"))
        return QStringLiteral("*\\+");
    if (t == QLatin1String("NE+"))
        return QStringLiteral("*@+");
    if (t == QLatin1String("NNE+"))
        return QStringLiteral("*&+");
    if (t == QLatin1String("NE+-"))
        return QStringLiteral("*@");
    if (t == QLatin1String("NNE+-"))
        return QStringLiteral("*&");
    return QString();
}

// Must name the same types as strPrefijoCampo, so that a field has both marks or neither.
QString ClsCampo::strSufijoCampo() const
{
    const QString &t = m_strTipoCampo;
    if (t == QLatin1String("INE+") || t == QLatin1String("NE+") || t == QLatin1String("NNE+") ||
        t == QLatin1String("NE+-") || t == QLatin1String("NNE+-"))
        return QStringLiteral("#");
    return QString();
}

// Width of the field in the record. Length 8 gives 3 + 8 + 1 = 12 for NE+, 2 + 8 + 1 = 11 for
// NE+-, and plain 8 for NUM. Positions, extraction and replacement use this width, while text and
// whole numbers are padded to the declared length.
int32_t ClsCampo::lngLongRealCampo() const
{
    return int32_t(m_intLongCampo) + int32_t(strPrefijoCampo().size()) +
           int32_t(strSufijoCampo().size());
}

// Loads the definition by CPO_ key or by column number. Column 1 is not read here; columns 2 to 12
// have the order in which strCadenaFormato writes them. Each property is read on its own, so one
// that cannot be read shows a box and the rest still load.
void ClsCampo::AsignarPropiedades(const Collection &p_Datos, bool p_booConClave)
{
    const QString titulo = QStringLiteral("Asignar Propiedades");
    // A missing entry and one that cannot be text both give false after a box. The property then
    // keeps its earlier value, apart from the counter and the two flags, which are reset before
    // their read.
    auto leer = [&](const char *clave, int columna, QString &texto) {
        try {
            const runtime::Variant &v =
                p_booConClave ? p_Datos.item(QString::fromLatin1(clave)) : p_Datos.item(columna);
            texto = v.toString();
            return true;
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
            return false;
        }
    };
    QString t;

    // Zero means no counter, and a text that is not a number leaves this zero in place.
    m_lngContador = 0;
    if (leer("CPO_CON", 2, t)) {
        platform::failure::step(titulo, [&] {
            double d = 0;
            if (leerNumero(t, std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max(), d))
                m_lngContador = int32_t(d);
        });
    }
    if (leer("CPO_NOM", 3, t))
        m_strNombreCampo = uCase(trim(t));
    if (leer("CPO_TIP", 4, t))
        m_strTipoCampo = uCase(trim(t));
    if (leer("CPO_LON", 5, t)) {
        platform::failure::step(titulo, [&] {
            double d = 0;
            if (leerNumero(t, std::numeric_limits<int16_t>::min(),
                           std::numeric_limits<int16_t>::max(), d)) {
                // A negative length would shift every later field.
                if (d < 0)
                    runtime::raise(runtime::err::InvalidCall);
                m_intLongCampo = int16_t(d);
            }
        });
    }
    if (leer("CPO_CIE", 6, t))
        m_strCampoCiego = uCase(trim(t));
    m_booDefineTipo = false;
    if (leer("CPO_DEF", 7, t))
        m_booDefineTipo = uCase(trim(t)) == QLatin1String("S");
    if (leer("CPO_DES", 8, t))
        m_strCampoDescripcion = t;
    m_booObligatorio = false;
    if (leer("CPO_OBL", 9, t))
        m_booObligatorio = uCase(trim(t)) == QLatin1String("S");
    if (leer("CPO_OBJ", 10, t))
        m_strObjeto = uCase(trim(t));
    if (leer("CPO_PRO", 11, t))
        m_strPropiedad = uCase(trim(t));
    if (leer("CPO_VIS", 12, t))
        m_strTipoVisor = uCase(trim(t));
}

// ---- Positions ----

bool ClsCampo::booAgregar_LngIni_Campos(bool p_booTrue, int32_t &p_lngInicial,
                                        int32_t p_lngLongitudFila, int32_t p_lngFilas)
{
    // p_lngInicial is the running position of the record: the field takes it as its start, counted
    // from 1, and moves it on by its own width. Width 4 at start 10 leaves it at 14. For a table
    // just the first row's start is stored; the other rows are worked out from the row length.
    return platform::failure::guarded(QStringLiteral("lngPosicionInicial"), false, [&] {
        m_booEnTabla = p_booTrue;
        m_lngInicial = p_lngInicial;
        m_lngLongitudFilaTabla = p_booTrue ? p_lngLongitudFila : 0;
        m_lngFilasTabla = p_booTrue ? p_lngFilas : 0;
        bool ok = true;
        // A row length of 0 would put all rows on the same position. The field is still stored and
        // the position still moves on, so the following fields keep their places and the result
        // reports the error.
        if (p_booTrue && p_lngLongitudFila == 0) {
            platform::failure::show(
                QStringLiteral("Establecer posiciones iniciales"),
                QStringLiteral("La longitud de la fila no puede ser 0 en un campo de una tabla."));
            ok = false;
        }
        // The end of the field in its last row must be a position too.
        const int64_t filas = p_booTrue && p_lngFilas > 1 ? p_lngFilas - 1 : 0;
        // Worked in 64 bits because rows times row length can pass the 32-bit range. Start 10, row
        // length 20, 3 rows and width 4 give 10 + 2 * 20 + 4 = 54. On overflow p_lngInicial has
        // not moved yet, though the members above are already set.
        const int64_t final = int64_t(p_lngInicial) + filas * int64_t(m_lngLongitudFilaTabla) +
                              int64_t(lngLongRealCampo());
        if (final > std::numeric_limits<int32_t>::max())
            runtime::raise(runtime::err::Overflow);
        p_lngInicial += lngLongRealCampo();
        return ok;
    });
}

namespace {
// Both position methods return 0 after this box. Positions count from 1, so strExtraerValor and
// BooAsignarValor can take 0 as a refusal.
void avisarFila()
{
    platform::failure::show(
        QStringLiteral("Posición Inicial"),
        QStringLiteral("Debe especificar el número de la fila del campo que desea recuperar."));
}
} // namespace

// Start of the field in the given row. Outside a table the row number is ignored. In a table,
// start 10 and row length 20 give 10 for row 1 and 50 for row 3.
int32_t ClsCampo::lngPosicionInicial(int32_t p_lngFila) const
{
    if (!m_booEnTabla)
        return m_lngInicial;
    if (p_lngFila >= 1 && p_lngFila <= m_lngFilasTabla)
        return int32_t(int64_t(m_lngInicial) + int64_t(p_lngFila - 1) * m_lngLongitudFilaTabla);
    avisarFila();
    return 0;
}

// Position just after the field, not its last character: start 10 and width 4 give 14. The row is
// tested here first, because adding the width to the 0 of a refused row would look like a real
// position.
int32_t ClsCampo::lngPosicionFinal(int32_t p_lngFila) const
{
    if (m_booEnTabla && (p_lngFila < 1 || p_lngFila > m_lngFilasTabla)) {
        avisarFila();
        return 0;
    }
    return lngPosicionInicial(p_lngFila) + lngLongRealCampo();
}

// ---- Types ----

const QStringList &ClsCampo::listaTipos()
{
    // A new type has to be added here and in strTipoFormateoDe, and in the prefix and suffix
    // methods if it has marks. With an entry only here it would pass validation and be formatted
    // as text.
    static const QStringList tipos = {
        QStringLiteral("TXT"),    QStringLiteral("NUM"),  QStringLiteral("NUM+-"),
        QStringLiteral("DEC3+-"), QStringLiteral("INE+"), QStringLiteral("NE+"),
        QStringLiteral("NNE+"),   QStringLiteral("NE+-"), QStringLiteral("NNE+-"),
        QStringLiteral("CENT+-"), QStringLiteral("CENT")};
    return tipos;
}

void ClsCampo::ObtenerListaTipos(Collection &p_Col)
{
    p_Col.clear();
    for (const QString &t : listaTipos())
        p_Col.add(t);
}

// The comparison is exact, so the type must already be trimmed and in upper case, as
// AsignarPropiedades leaves it. Unknown types fall back to text without a message; strTipoFormateo
// is the one that shows a box.
QString ClsCampo::strTipoFormateoDe(const QString &p_strTipo)
{
    if (p_strTipo == QLatin1String("NUM") || p_strTipo == QLatin1String("INE+") ||
        p_strTipo == QLatin1String("NE+") || p_strTipo == QLatin1String("NNE+"))
        return kNUM;
    if (p_strTipo == QLatin1String("NUM+-") || p_strTipo == QLatin1String("NE+-") ||
        p_strTipo == QLatin1String("NNE+-"))
        return kNUMS;
    if (p_strTipo == QLatin1String("DEC3+-"))
        return kDEC3;
    if (p_strTipo == QLatin1String("CENT"))
        return kCENT;
    if (p_strTipo == QLatin1String("CENT+-"))
        return kCENTS;
    return kTXT;
}

QString ClsCampo::strTipoFormateo() const
{
    if (!listaTipos().contains(m_strTipoCampo))
        platform::failure::showUntitled(QStringLiteral("Tipo de campo desconocido '") +
                                        m_strTipoCampo + QLatin1Char('\''));
    return strTipoFormateoDe(m_strTipoCampo);
}

// ---- Formatting ----

QString ClsCampo::strFormatearValorFichero(const QString &p_strValor, bool *p_booAceptado) const
{
    // Gives the full text of the field for a raw value: "42" in an NE+ field of length 5 becomes
    // "*@+00042#". A value refused by its formatter still returns that formatter's blanks or zeros
    // between the marks, so p_booAceptado has to be read to know whether the value was used.
    bool aceptado = false;
    QString texto;
    try {
        const QString valor = sinControles(p_strValor);
        const QString tipo = strTipoFormateo();
        const QString campo =
            QStringLiteral("' en un campo numérico '") + m_strNombreCampo + QLatin1Char('\'');
        QString aviso;
        if (tipo == kNUM) {
            aceptado = booFormatearValorNumerico(valor, false, texto);
            aviso = QStringLiteral("Intenta asignar un valor no numérico '") + valor + campo;
        } else if (tipo == kNUMS) {
            aceptado = booFormatearValorNumerico(valor, true, texto);
            aviso =
                QStringLiteral("Intenta asignar un valor no numérico con signo '") + valor + campo;
        } else if (tipo == kDEC3) {
            aceptado = booFormatearValorDecimal(valor, 3, texto, true, false);
            aviso = QStringLiteral("Intenta asignar un valor no numérico con 3 decimales '") +
                    valor + campo;
        } else if (tipo == kCENT || tipo == kCENTS) {
            // Amounts have two implied decimals and no point, and only CENT+- has a place for the
            // sign. "12.5" in length 7 gives "0001250" for CENT and "+001250" for CENT+-.
            aceptado = booFormatearValorDecimal(valor, 2, texto, tipo == kCENTS, true);
            aviso = QStringLiteral("Intenta asignar un valor incorrecto '") + valor +
                    QStringLiteral("' en el campo '") + m_strNombreCampo + QLatin1Char('\'');
        } else {
            aceptado = booFormatearValorTexto(valor, texto);
            aviso = QStringLiteral("Intenta asignar un valor erróneo '") + valor + campo;
        }
        if (!aceptado)
            platform::failure::show(QStringLiteral("Formatear Valor Fichero"), aviso);
        // The marks go around refused values too, which keeps the field at its full width and the
        // following fields in place.
        texto = strPrefijoCampo() + texto + strSufijoCampo();
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Formatear Valor"), e);
        aceptado = false;
    }
    if (p_booAceptado)
        *p_booAceptado = aceptado;
    return texto;
}

// Raw value for a field that gets none from the data; it still has to be formatted.
// m_strCampoCiego wins unless it is blank or the word FILLER. Otherwise the format decides, and
// the empty text left for TXT and amounts becomes blanks or zeros in the formatters.
QString ClsCampo::strValorPorDefecto() const
{
    return platform::failure::guarded(
        QStringLiteral("Valor Defecto '") + m_strNombreCampo + QLatin1Char('\''), QString(), [&] {
            const QString ciego = uCase(trim(m_strCampoCiego));
            if (!ciego.isEmpty() && ciego != QLatin1String("FILLER"))
                return m_strCampoCiego;
            const QString tipo = strTipoFormateo();
            if (tipo == kNUM)
                return QStringLiteral("0");
            if (tipo == kNUMS)
                return QStringLiteral("+0");
            if (tipo == kDEC3)
                return QStringLiteral("+0.000");
            return QString();
        });
}

// Only an empty string fails a required field. Blanks or zeros pass, so a raw value must be tested
// before formatting pads it.
bool ClsCampo::booCumpleObligatorio(const QString &p_strValor) const
{
    return !(m_booObligatorio && p_strValor.isEmpty());
}

bool ClsCampo::booFormatearValorTexto(const QString &p_strValor, QString &p_strTexto) const
{
    // Pads on the right or cuts to the declared length: in length 4, "ab" gets two trailing blanks
    // and "abcdef" becomes "abcd". A long text is cut without refusal, whereas a number that does
    // not fit is refused.
    return platform::failure::guarded(QStringLiteral("Formatear Valor Texto"), false, [&] {
        if (m_intLongCampo < 0) {
            p_strTexto.clear();
            return false;
        }
        p_strTexto = runtime::space(m_intLongCampo);
        // Each character of the record is one byte of the file.
        QString t = platform::fromAnsi(platform::toAnsi(trim(p_strValor)));
        if (t.size() < m_intLongCampo)
            t += runtime::space(m_intLongCampo - int(t.size()));
        p_strTexto = t.left(m_intLongCampo);
        return true;
    });
}

// Right-aligns a whole number with zeros. In length 5, "0042" becomes "00042"; with a sign in
// length 4, "-7" becomes "-007". Leading zeros go before the size test, so "000123" still fits in
// length 3.
bool ClsCampo::booFormatearValorNumerico(const QString &p_strValor, bool p_booConSigno,
                                         QString &p_strTexto) const
{
    return platform::failure::guarded(QStringLiteral("Formatear Valor Numerico"), false, [&] {
        const int largo = m_intLongCampo;
        if (largo < 0) {
            p_strTexto.clear();
            return false;
        }
        // This zero pattern is what each later refusal leaves in p_strTexto: "+000" for a signed
        // field of length 4, "0000" without a sign.
        p_strTexto =
            p_booConSigno && largo > 0 ? QLatin1Char('+') + ceros(largo - 1) : ceros(largo);
        QString v = trim(p_strValor);
        if (!p_booConSigno) {
            if (!booEsNumerico(v))
                return false;
            v = strQuitarCerosIzquierda(v);
            if (v.size() > largo)
                return false;
            p_strTexto = ceros(largo - v.size()) + v;
            return true;
        }
        // Empty counts as zero and a missing sign as plus, so from here on the first character is
        // a sign and the rest must be digits.
        if (v.isEmpty())
            v = QStringLiteral("+0");
        if (!esSigno(v.at(0)))
            v.prepend(QLatin1Char('+'));
        QString digitos = v.mid(1);
        if (digitos.isEmpty() || !booEsNumerico(digitos))
            return false;
        digitos = strQuitarCerosIzquierda(digitos);
        // The sign takes one place: in length 4, "+123" fits and "+1234" does not.
        if (digitos.size() + 1 > largo)
            return false;
        p_strTexto = v.at(0) + ceros(largo - 1 - digitos.size()) + digitos;
        return true;
    });
}

// Lays out sign, whole part, optional point and decimals over the full width. "12.5" in width 8
// with sign, point and three decimals gives "+012.500". Digits that do not fit are refused, not
// rounded; trailing zeros do not count, so "1.5000" fits in three decimals and "1.2345" does not.
bool ClsCampo::booFormatearValorDecimal(const QString &p_strValor, int16_t p_intDecimales,
                                        QString &p_strTexto, bool p_booConSigno,
                                        bool p_booSinPunto) const
{
    return platform::failure::guarded(QStringLiteral("Formatear Valor Decimal"), false, [&] {
        const int largo = lngLongRealCampo();
        const int decimales = p_intDecimales;
        // Places left for the whole part: 8 - 3 - 1 - 1 = 3 for width 8 with three decimals, sign
        // and point. Below zero the fixed parts alone do not fit.
        const int enteros = largo - decimales - (p_booConSigno ? 1 : 0) - (p_booSinPunto ? 0 : 1);
        if (enteros < 0 || decimales < 0) {
            p_strTexto = ceros(largo);
            return false;
        }
        p_strTexto = (p_booConSigno ? QStringLiteral("+") : QString()) + ceros(enteros) +
                     (p_booSinPunto ? QString() : QStringLiteral(".")) + ceros(decimales);
        QString signo, entero, decimal;
        if (!booDescomponerNumero(p_strValor, QStringLiteral("."), signo, entero, decimal))
            return false;
        if (decimal.size() > decimales || entero.size() > enteros)
            return false;
        // Without a place for the sign a minus is refused, since dropping it would change the
        // amount; a plus can go without loss.
        if (!p_booConSigno) {
            if (signo == QLatin1String("-"))
                return false;
            signo.clear();
        } else if (signo.isEmpty()) {
            signo = QStringLiteral("+");
        }
        p_strTexto = signo + ceros(enteros - entero.size()) + entero +
                     (p_booSinPunto ? QString() : QStringLiteral(".")) + decimal +
                     ceros(decimales - decimal.size());
        return true;
    });
}

// Splits a number as text, so no digits are lost to floating point: "-012.50" gives "-", "12" and
// "5". Parts that do not appear stay empty. An empty text is accepted with three empty parts,
// which booFormatearValorDecimal fills with zeros.
bool ClsCampo::booDescomponerNumero(const QString &p_strValor, const QString &p_strSeparador,
                                    QString &p_strSigno, QString &p_strEntero,
                                    QString &p_strDecimal)
{
    return platform::failure::guarded(QStringLiteral("Descomponer Numero"), false, [&] {
        p_strSigno.clear();
        p_strEntero.clear();
        p_strDecimal.clear();
        bool separador = false;
        for (qsizetype i = 0; i < p_strValor.size(); ++i) {
            const QChar c = p_strValor.at(i);
            // Digits go to the whole part until the separator is seen. A sign counts only as the
            // first character; a second separator, a blank or a letter ends the scan with false
            // and the parts half filled.
            if (esDigito(c)) {
                (separador ? p_strDecimal : p_strEntero) += c;
            } else if (i == 0 && esSigno(c)) {
                p_strSigno = c;
            } else if (!separador && p_strSeparador.size() == 1 && c == p_strSeparador.at(0)) {
                separador = true;
            } else {
                return false;
            }
        }
        p_strEntero = strQuitarCerosIzquierda(p_strEntero);
        p_strDecimal = strQuitarCerosDerecha(p_strDecimal);
        return true;
    });
}

// The last digit stays even when it is zero: "007" gives "7", "000" gives "0", and an empty text
// stays empty.
QString ClsCampo::strQuitarCerosIzquierda(const QString &p_strTexto)
{
    qsizetype i = 0;
    while (i + 1 < p_strTexto.size() && p_strTexto.at(i) == QLatin1Char('0'))
        ++i;
    return p_strTexto.mid(i);
}

// Works from the other end, so it suits decimals only; on a whole part it would change the value.
QString ClsCampo::strQuitarCerosDerecha(const QString &p_strTexto)
{
    qsizetype n = p_strTexto.size();
    while (n > 1 && p_strTexto.at(n - 1) == QLatin1Char('0'))
        --n;
    return p_strTexto.left(n);
}

// An empty text counts as numeric, so callers that need at least one digit test for emptiness
// themselves.
bool ClsCampo::booEsNumerico(const QString &p_strTexto)
{
    for (QChar c : p_strTexto)
        if (!esDigito(c))
            return false;
    return true;
}

bool ClsCampo::booEsNumericoConSigno(const QString &p_strTexto)
{
    if (p_strTexto.size() <= 1 || !esSigno(p_strTexto.at(0)))
        return false;
    return booEsNumerico(p_strTexto.mid(1));
}

// Tests the fixed layout of the record, not free input: sign first, point at a fixed distance from
// the end, digits elsewhere. An empty text passes because the loop does not run.
bool ClsCampo::booEsNumericoDecimal(const QString &p_strTexto, int16_t p_intDecimales)
{
    // For "+12.500" with three decimals the size is 7, so the point must be character 4.
    const qsizetype punto = p_strTexto.size() - p_intDecimales; // from 1
    for (qsizetype i = 1; i <= p_strTexto.size(); ++i) {
        const QChar c = p_strTexto.at(i - 1);
        if (i == 1) {
            if (!esSigno(c))
                return false;
        } else if (i == punto) {
            if (c != QLatin1Char('.'))
                return false;
        } else if (!esDigito(c)) {
            return false;
        }
    }
    return true;
}

// ---- Values from maps ----

void ClsCampo::AvisarObligatorio(const QString &p_strTitulo) const
{
    platform::failure::show(p_strTitulo, QStringLiteral("El campo ") + m_strNombreCampo +
                                             QStringLiteral("es obligatorio. No tiene valor"));
}

// Common end of the four strValorFichero methods below: required test, message for a value not
// found, then formatting. p_booValido needs the required test passed and the value accepted; a
// value not found does not make it false when the default passes both.
QString ClsCampo::strValorFinal(const QString &p_strValor, bool p_booEncontrado,
                                const QString &p_strNoEncontrado, bool *p_booValido) const
{
    bool valido = true;
    if (!booCumpleObligatorio(p_strValor)) {
        AvisarObligatorio(QStringLiteral("Carga Maestro"));
        p_booEncontrado = false;
        valido = false;
    }
    if (!p_booEncontrado && !p_strNoEncontrado.isEmpty())
        platform::failure::show(QStringLiteral("Valor Fichero"), p_strNoEncontrado);
    bool aceptado = false;
    const QString texto = strFormatearValorFichero(p_strValor, &aceptado);
    if (p_booValido)
        *p_booValido = valido && aceptado;
    return texto;
}

// Looks the value up under "K_" plus the counter, for example "K_12", the key that
// booCargar_Maestro writes for "MAC". Counter 0 means no lookup. An entry that is missing or
// cannot be text leaves the default in place and counts as not found.
QString ClsCampo::strValorFichero_PorContador(const Collection &p_Datos, bool *p_booValido) const
{
    QString valor = strValorPorDefecto();
    bool encontrado = true;
    if (m_lngContador != 0) {
        const QString clave = QStringLiteral("K_") + QString::number(m_lngContador);
        QString v;
        if (p_Datos.contains(clave) && textoDe(p_Datos.item(clave), v))
            valor = v;
        else
            encontrado = false;
    }
    return strValorFinal(valor, encontrado,
                         QStringLiteral("No se encuentra el contador '") +
                             QString::number(m_lngContador) + QStringLiteral("' en el objeto '") +
                             m_strObjeto + QStringLiteral("'."),
                         p_booValido);
}

// Looks up the object and then the property in it, the layout booCargar_Maestro builds for "MAO".
// The lookup is skipped only when both names are empty; with just one of them set it still runs.
// After a failure valor still holds the default.
QString ClsCampo::strValorFichero_PorObjetoyPropiedad(const Collection &p_Datos,
                                                      bool *p_booValido) const
{
    QString valor = strValorPorDefecto();
    bool encontrado = true;
    if (!m_strObjeto.isEmpty() || !m_strPropiedad.isEmpty()) {
        try {
            const runtime::CollectionPtr objeto = p_Datos.item(m_strObjeto).toCollection();
            valor = objeto->item(m_strPropiedad).toString();
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Valor Fichero"), e);
            encontrado = false;
        }
    }
    return strValorFinal(valor, encontrado,
                         QStringLiteral("No se encuentra la propiedad '") + m_strPropiedad +
                             QStringLiteral("' en el objeto '") + m_strObjeto +
                             QStringLiteral("'."),
                         p_booValido);
}

// Takes the value by its place, from 1, as booLlenarColeccion appends them. A place out of range
// or a value that cannot be text falls back to the default without a not-found message.
QString ClsCampo::strValorFichero_Col(const Collection &p_Datos, int32_t p_intPosicion,
                                      bool *p_booValido) const
{
    QString valor = strValorPorDefecto();
    QString v;
    if (p_intPosicion >= 1 && p_intPosicion <= p_Datos.count() &&
        textoDe(p_Datos.item(p_intPosicion), v))
        valor = v;
    return strValorFinal(valor, true, QString(), p_booValido);
}

// An empty collection gives the default without a message. Once it has entries, a missing name is
// shown as an error and the default is formatted in its place.
QString ClsCampo::strValorFichero_PorNombre(const Collection &p_Datos, bool *p_booValido) const
{
    QString valor = strValorPorDefecto();
    bool encontrado = true;
    if (p_Datos.count() > 0) {
        try {
            valor = p_Datos.item(trim(m_strNombreCampo)).toString();
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Valor Fichero"), e);
            encontrado = false;
        }
    }
    return strValorFinal(valor, encontrado,
                         QStringLiteral("No se encuentra el Campo '") + m_strNombreCampo +
                             QStringLiteral("' en el objeto '") + m_strObjeto +
                             QStringLiteral("'."),
                         p_booValido);
}

// ---- Records ----

QString ClsCampo::strExtraerValor(const QString &p_strRegistro, int32_t p_intFila) const
{
    // Cuts the field out with prefix and suffix, untrimmed. A record that ends inside the field
    // gives the part that is there; one that ends before it gives an empty text, which a required
    // field then fails on. An exception also gives an empty text, without a box.
    try {
        const int32_t inicial = lngPosicionInicial(p_intFila);
        const int32_t largo = lngLongRealCampo();
        if (inicial < 1 || largo <= 0)
            return QString();
        return p_strRegistro.mid(inicial - 1, largo);
    } catch (const std::exception &) {
    }
    return QString();
}

// Replaces the field and leaves the record untouched when the row, the record length or the value
// is refused. The new text has the full field width, so the fields behind it keep their positions.
bool ClsCampo::BooAsignarValor(QString &p_strRegistro, const QString &p_strValor,
                               int32_t p_intFila) const
{
    return platform::failure::guarded(QStringLiteral("Asignar Valor"), false, [&] {
        const int32_t inicial = lngPosicionInicial(p_intFila);
        if (inicial < 1)
            return false;
        // The record may end right before the field, which is then appended. With start 10 it
        // needs at least 9 characters; with fewer, the text would land too far to the left.
        if (p_strRegistro.size() < inicial - 1) {
            platform::failure::show(QStringLiteral("Asignar Valor"),
                                    QStringLiteral("El registro termina antes del campo '") +
                                        m_strNombreCampo + QStringLiteral("'."));
            return false;
        }
        bool aceptado = false;
        const QString texto = strFormatearValorFichero(p_strValor, &aceptado);
        if (!aceptado)
            return false;
        // First position after the field. With start 5 and width 3 it is 8: the first 4 characters
        // stay, the text follows, and the old record goes on from index 7.
        const int32_t final = inicial + lngLongRealCampo();
        p_strRegistro = p_strRegistro.left(inicial - 1) + texto + p_strRegistro.mid(final - 1);
        return true;
    });
}

// Appends the field's text as it stands in the record, marks included. An item is added even when
// a missing required value makes the result false.
bool ClsCampo::booLlenarColeccion(const QString &p_strRegistro, int32_t p_intFila,
                                  Collection &p_Datos) const
{
    return platform::failure::guarded(QStringLiteral("Llenar_COL"), false, [&] {
        const QString texto = strExtraerValor(p_strRegistro, p_intFila);
        if (!booCumpleObligatorio(texto)) {
            AvisarObligatorio(QStringLiteral("Carga Maestro"));
            // The later values keep their positions.
            p_Datos.add(QString());
            return false;
        }
        p_Datos.add(texto);
        return true;
    });
}

// Appends a small collection with CAMPO and VALOR. The row number is joined to the name to tell
// table rows apart: row 3 of a field X gives "X3", row 0 just "X". A missing required value adds
// nothing, since these entries carry their name and do not depend on position.
bool ClsCampo::booFTO_CamposValoresCOL(const QString &p_strRegistro, int32_t p_intFila,
                                       Collection &p_Datos) const
{
    return platform::failure::guarded(QStringLiteral("FTO CamposValoresCOL"), false, [&] {
        const QString texto = strExtraerValor(p_strRegistro, p_intFila);
        QString nombre = m_strNombreCampo;
        if (p_intFila != 0)
            nombre += QString::number(p_intFila);
        if (!booCumpleObligatorio(texto)) {
            AvisarObligatorio(QStringLiteral("Carga Maestro Campos Valores"));
            return false;
        }
        auto item = runtime::newCollection();
        item->add(nombre, QStringLiteral("CAMPO"));
        item->add(texto, QStringLiteral("VALOR"));
        p_Datos.add(item);
        return true;
    });
}

void ClsCampo::AgregarObjetoMaestro(Collection &p_Datos) const
{
    if (!p_Datos.contains(m_strObjeto))
        p_Datos.add(runtime::newCollection(), m_strObjeto);
}

// Stores the value in one of three shapes: MAO nests it under object and property, MAP appends a
// flat item with both names and the value, MAC uses "K_" plus the counter as key. A field without
// the names or counter its shape needs is skipped, as is an unknown p_strTipo; both still return
// true.
bool ClsCampo::booCargar_Maestro(const QString &p_strRegistro, int32_t p_intFila,
                                 Collection &p_Datos, const QString &p_strTipo) const
{
    return platform::failure::guarded(QStringLiteral("Carga Maestro"), false, [&] {
        const QString valor = strExtraerValor(p_strRegistro, p_intFila);
        const bool conObjeto = !m_strObjeto.isEmpty() && !m_strPropiedad.isEmpty();
        if (p_strTipo == QLatin1String("MAO")) {
            if (conObjeto) {
                AgregarObjetoMaestro(p_Datos);
                // AgregarObjetoMaestro has to come first, because this lookup needs the object to
                // exist. It creates the object once, so later fields of the same object add to it.
                p_Datos.item(m_strObjeto).toCollection()->add(valor, m_strPropiedad);
            }
        } else if (p_strTipo == QLatin1String("MAP")) {
            if (conObjeto) {
                auto item = runtime::newCollection();
                item->add(m_strObjeto, QStringLiteral("OBJETO"));
                item->add(m_strPropiedad, QStringLiteral("PROPIEDAD"));
                item->add(valor, QStringLiteral("VALOR"));
                p_Datos.add(item);
            }
        } else if (p_strTipo == QLatin1String("MAC")) {
            if (m_lngContador != 0)
                p_Datos.add(valor, QStringLiteral("K_") + QString::number(m_lngContador));
        }
        return true;
    });
}

// ---- Checks ----

bool ClsCampo::booVerificarRegistro(const QString &p_strRegistro, int32_t p_lngFila,
                                    Collection &p_Errores) const
{
    // Tests one field of a record and adds a text for each finding instead of stopping at the
    // first. p_Errores is not emptied, so one list can gather the findings of several fields.
    bool correcto = true;
    try {
        auto hallazgo = [&](const QString &texto) {
            p_Errores.add(texto);
            correcto = false;
        };
        const QString texto = strExtraerValor(p_strRegistro, p_lngFila);
        const QString posicion = QString::number(lngPosicionInicial(p_lngFila));
        const QString nombre = m_strNombreCampo + QLatin1Char(' ') + posicion;
        if (!booCumpleObligatorio(texto))
            hallazgo(QStringLiteral("El campo ") + m_strNombreCampo +
                     QStringLiteral("es obligatorio. No tiene valor."));
        const QString prefijo = strPrefijoCampo();
        const QString sufijo = strSufijoCampo();
        // Marks and value are cut by their known sizes. In "*@+00042#", an NE+ field of length 5,
        // the prefix is the first 3 characters, the suffix the last one and the value "00042".
        const QString delante = prefijo.isEmpty() ? QString() : texto.left(prefijo.size());
        const QString detras = sufijo.isEmpty() ? QString() : texto.right(sufijo.size());
        // The qMax matters because a negative length makes QString::mid run to the end of the
        // text, suffix included.
        const QString valor = texto.mid(prefijo.size(), qMax<int>(0, m_intLongCampo));
        if (delante != prefijo)
            hallazgo(QStringLiteral("El prefijo de campo no es correcto ") + nombre);
        if (detras != sufijo)
            hallazgo(QStringLiteral("El sufijo de campo no es correcto ") + nombre);
        const QString tipo = strTipoFormateo();
        const QString alfanumerico = QStringLiteral("Contenido Alfanumerico en un Campo numérico ");
        const QString conSigno = QStringLiteral("Contenido Erroneo en un Campo numérico con signo");
        // Amounts ("CENT", "CENT+-") have no content test.
        if (tipo == kNUM) {
            if (!booEsNumerico(valor))
                hallazgo(alfanumerico + nombre);
        } else if (tipo == kNUMS) {
            if (!booEsNumericoConSigno(valor))
                hallazgo(conSigno + nombre);
        } else if (tipo == kDEC3) {
            if (!booEsNumericoDecimal(valor, 3))
                hallazgo(QStringLiteral("Contenido Erroneo en un Campo numérico con 3 decimales") +
                         nombre);
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Verificar Registro_Campo"), e);
        correcto = false;
    }
    return correcto;
}

// ---- Listings ----

void ClsCampo::PropiedadesGrid(Collection &p_Lista) const
{
    // One row as a single text with tabs between the columns, so the order of this list is the
    // column order. Flags show S or a blank, and counter 0 shows "-".
    platform::failure::step(QStringLiteral("Propiedades Grid"), [&] {
        const QString tab = QStringLiteral("\t");
        p_Lista.add(QStringList{
            m_lngContador == 0 ? QStringLiteral("-") : QString::number(m_lngContador),
            m_strNombreCampo, m_strTipoCampo, QString::number(m_intLongCampo), m_strCampoCiego,
            m_booDefineTipo ? QStringLiteral("S") : QStringLiteral(" "), m_strCampoDescripcion,
            m_booObligatorio ? QStringLiteral("S") : QStringLiteral(" "), m_strObjeto,
            m_strPropiedad, m_strTipoVisor}
                        .join(tab));
    });
}

QString ClsCampo::strResumenPropiedades() const
{
    using ModFunction::strAjustarLongitud;
    return platform::failure::guarded(QStringLiteral("Resumen Propiedades"), QString(), [&] {
        // The counter text is built once and used twice, at the front and again after the length.
        const QString contador = strAjustarLongitud(3, QString::number(m_lngContador), true);
        return contador + strAjustarLongitud(18, m_strNombreCampo, true) +
               strAjustarLongitud(1, m_strTipoCampo, true) + QLatin1Char(' ') +
               strAjustarLongitud(2, QString::number(m_intLongCampo), true) + contador +
               strAjustarLongitud(6, m_strCampoCiego, true) +
               strAjustarLongitud(32, m_strCampoDescripcion, true) +
               strAjustarLongitud(15, m_strObjeto, true) +
               strAjustarLongitud(18, m_strPropiedad, true);
    });
}

// The third column is the last position of the field: start 10 and width 4 give 13. The length
// beside it is the declared one, so for types with prefix and suffix it is less than the span
// between the two positions.
QString ClsCampo::strLineaInforme(int16_t p_intNumero, int32_t p_lngFila) const
{
    using ModFunction::strAjustarLongitud;
    using ModFunction::strAlinearNumero;
    const int32_t inicial = lngPosicionInicial(p_lngFila);
    const QChar b = QLatin1Char(' ');
    return strAlinearNumero(p_intNumero, 5) + b + strAlinearNumero(inicial, 5) + b +
           strAlinearNumero(inicial + lngLongRealCampo() - 1, 5) + b +
           strAlinearNumero(m_intLongCampo, 5) + b + strAlinearNumero(m_lngContador, 5) + b +
           strAjustarLongitud(5, m_strTipoCampo, true) +
           strAjustarLongitud(10, strValorPorDefecto(), true) +
           strAjustarLongitud(40, m_strNombreCampo, true);
}

void ClsCampo::ObtenerInforme(int32_t p_lngFila, Collection &p_Lista, int16_t p_intNumero) const
{
    platform::failure::step(QStringLiteral("Obtener Informe"),
                            [&] { p_Lista.add(strLineaInforme(p_intNumero, p_lngFila)); });
}

// Appends twelve values without keys, so readers depend on the order. The declared length goes in
// twice, as values 4 and 11; leaving one out would shift those behind it.
void ClsCampo::ObtenerDatosCampo(int16_t p_intNumero, int32_t p_lngFila, Collection &p_Datos) const
{
    platform::failure::step(QStringLiteral("Obtener Informe"), [&] {
        const int32_t inicial = lngPosicionInicial(p_lngFila);
        p_Datos.add(runtime::Variant(p_intNumero));
        p_Datos.add(runtime::Variant(inicial));
        p_Datos.add(runtime::Variant(int32_t(inicial + lngLongRealCampo() - 1)));
        p_Datos.add(runtime::Variant(m_intLongCampo));
        p_Datos.add(m_strTipoCampo);
        p_Datos.add(strValorPorDefecto());
        p_Datos.add(m_strNombreCampo);
        p_Datos.add(m_strCampoDescripcion);
        p_Datos.add(runtime::Variant(m_booObligatorio));
        p_Datos.add(runtime::Variant(m_booDefineTipo));
        p_Datos.add(runtime::Variant(m_intLongCampo));
        p_Datos.add(m_strTipoVisor);
    });
}

// Lists one property of a map in the "MAO" shape. The caller keeps p_strObjetoAnterior between
// calls: a heading is written when the object changes, so fields of one object should come one
// after another. A field without object or property is skipped with true.
bool ClsCampo::booLstbox_Maestro(Collection &p_Maestro, Collection &p_Lista,
                                 QString &p_strObjetoAnterior) const
{
    return platform::failure::guarded(QStringLiteral("Carga de Listbox"), false, [&] {
        if (m_strObjeto.isEmpty() || m_strPropiedad.isEmpty())
            return true;
        if (m_strObjeto != p_strObjetoAnterior) {
            p_Lista.add(QStringLiteral(" "));
            p_Lista.add(QStringLiteral("    Objeto: ") + m_strObjeto);
            p_Lista.add(QStringLiteral(" "));
            p_strObjetoAnterior = m_strObjeto;
        }
        if (p_Maestro.count() == 0) {
            platform::showInformation(QStringLiteral("Carga de Listbox"),
                                      QStringLiteral("La colección esta incompleta ,faltan datos"));
            return true;
        }
        // The value is read by name, but the item removed afterwards is the object's first. Fields
        // must therefore come in the order in which their values were loaded, and a map that has
        // been listed cannot be listed again.
        const runtime::CollectionPtr objeto = p_Maestro.item(m_strObjeto).toCollection();
        p_Lista.add(QStringLiteral("    Propiedad  ") + m_strPropiedad + QLatin1Char(' ') +
                    objeto->item(m_strPropiedad).toString());
        // The listing consumes the object's values in order.
        objeto->remove(1);
        return true;
    });
}

// Splits the viewer type at its commas and adds each part with itself as key, which is what
// booTieneAtributo looks for. A part counts only when a comma follows it: "A,B," gives A and B,
// "A,B" gives A alone. Empty parts are skipped.
void ClsCampo::ObtenerAtributosTipoVisor(Collection &p_Atributos) const
{
    QString resto = uCase(trim(m_strTipoVisor));
    qsizetype coma;
    while ((coma = resto.indexOf(QLatin1Char(','))) >= 0) {
        const QString atributo = trim(resto.left(coma));
        resto = trim(resto.mid(coma + 1));
        if (atributo.isEmpty())
            continue;
        try {
            p_Atributos.add(atributo, atributo);
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Obtener Atributos Tipo Visor"),
                                    platform::failure::describe(e) + QStringLiteral("\r\n") +
                                        m_strNombreCampo + QLatin1Char('(') + m_strTipoVisor +
                                        QLatin1Char('|') + atributo + QLatin1Char(')'));
        }
    }
}

bool ClsCampo::booTieneAtributo(const Collection &p_Atributos, const QString &p_strAtributo)
{
    return p_Atributos.contains(p_strAtributo);
}

// A field is importable unless its viewer type holds one of the three attributes below. A failure
// also gives false.
bool ClsCampo::booImportable() const
{
    return platform::failure::guarded(QStringLiteral("booImportable"), false, [&] {
        Collection atributos;
        ObtenerAtributosTipoVisor(atributos);
        for (const char *a : {"FILLER", "OCULTO", "IMPORTACION_OCULTO"})
            if (booTieneAtributo(atributos, QString::fromLatin1(a)))
                return false;
        return true;
    });
}

// ---- Saving ----

void ClsCampo::ObtenerColPropiedades(Collection &p_Datos) const
{
    // Uses the CPO_ keys that AsignarPropiedades and booValidarCampo read. Counter 0 becomes "-",
    // which validation accepts in place of a number.
    platform::failure::step(QStringLiteral("Col Propiedades"), [&] {
        p_Datos.clear();
        p_Datos.add(m_lngContador == 0 ? runtime::Variant(QStringLiteral("-"))
                                       : runtime::Variant(int32_t(m_lngContador)),
                    QStringLiteral("CPO_CON"));
        p_Datos.add(m_strNombreCampo, QStringLiteral("CPO_NOM"));
        p_Datos.add(m_strTipoCampo, QStringLiteral("CPO_TIP"));
        p_Datos.add(runtime::Variant(int16_t(m_intLongCampo)), QStringLiteral("CPO_LON"));
        p_Datos.add(m_strCampoCiego, QStringLiteral("CPO_CIE"));
        // A false flag is empty here and N for CPO_OBL below; the loader treats both the same,
        // since only S sets a flag.
        p_Datos.add(m_booDefineTipo ? QStringLiteral("S") : QString(), QStringLiteral("CPO_DEF"));
        p_Datos.add(m_strCampoDescripcion, QStringLiteral("CPO_DES"));
        p_Datos.add(m_booObligatorio ? QStringLiteral("S") : QStringLiteral("N"),
                    QStringLiteral("CPO_OBL"));
        p_Datos.add(m_strPropiedad, QStringLiteral("CPO_PRO"));
        p_Datos.add(m_strObjeto, QStringLiteral("CPO_OBJ"));
    });
}

namespace {

// Why a definition line could not carry a value back; "" when it can.
QString sinVuelta(const QString &p_strSeparador, const QStringList &p_textos)
{
    // An empty separator is left out of the test because QString::contains finds the empty string
    // in every text. Tabs and line breaks are refused whatever the separator is.
    for (const QString &t : p_textos) {
        if (!p_strSeparador.isEmpty() && t.contains(p_strSeparador))
            return QStringLiteral("contiene el separador '") + p_strSeparador + QStringLiteral("'");
        if (t.contains(QLatin1Char('\t')) || t.contains(QLatin1Char('\r')) ||
            t.contains(QLatin1Char('\n')))
            return QStringLiteral("contiene un tabulador o un salto de línea");
    }
    return QString();
}

} // namespace

// Builds the definition line, or gives "" when the field is refused. Validation comes first and
// only its first error is shown; then the texts are tested for the separator and for line breaks,
// which would upset the columns when the line is read back.
QString ClsCampo::strCadenaFormato(const QString &p_strFormato, const QString &p_strSeparador) const
{
    using ModFunction::strAjustarLongitud;
    using ModFunction::strAlinearNumero;
    return platform::failure::guarded(QStringLiteral("Cadena Formato"), QString(), [&] {
        Collection propiedades, errores;
        ObtenerColPropiedades(propiedades);
        if (!booValidarCampo(propiedades, errores)) {
            if (errores.count() > 0) {
                const runtime::CollectionPtr primero = errores.item(1).toCollection();
                platform::showInformation(QStringLiteral("Campo"),
                                          primero->item(QStringLiteral("CAMPO")).toString() +
                                              QStringLiteral(" - ") +
                                              primero->item(QStringLiteral("MENSAJE")).toString());
            }
            return QString();
        }
        QString problema;
        // The counter column has five places: 99999 fits, 100000 is refused.
        if (QString::number(m_lngContador).size() > 5)
            problema = QStringLiteral("el contador no cabe en su columna");
        else
            problema = sinVuelta(p_strSeparador, {p_strFormato, m_strNombreCampo, m_strTipoCampo,
                                                  m_strCampoCiego, m_strCampoDescripcion,
                                                  m_strObjeto, m_strPropiedad, m_strTipoVisor});
        if (!problema.isEmpty()) {
            platform::showInformation(QStringLiteral("Campo"),
                                      QStringLiteral("El campo '") + m_strNombreCampo +
                                          QStringLiteral("' no se puede guardar: ") + problema +
                                          QLatin1Char('.'));
            return QString();
        }
        const QString b = QStringLiteral(" ");
        // The order must match the column numbers in AsignarPropiedades: format in 1, counter in
        // 2, name in 3 and so on to the viewer type in 12. A column moved or left out would load
        // later properties from the wrong place.
        QStringList columnas;
        columnas << b + strAjustarLongitud(5, p_strFormato, false);
        columnas << (m_lngContador != 0 ? b + strAlinearNumero(m_lngContador, 5) + b
                                        : QStringLiteral("  ") +
                                              strAjustarLongitud(5, QStringLiteral("-"), false));
        columnas << b + strAjustarLongitud(32, m_strNombreCampo, false);
        columnas << b + strAjustarLongitud(4, m_strTipoCampo, false);
        columnas << b + strAlinearNumero(m_intLongCampo, 5) + b;
        columnas << b + strAjustarLongitud(7, m_strCampoCiego, false);
        columnas << b + (m_booDefineTipo ? QStringLiteral("S ") : QStringLiteral("  "));
        columnas << b + strAjustarLongitud(2, m_strCampoDescripcion, false) + b;
        columnas << b + (m_booObligatorio ? QStringLiteral("S ") : QStringLiteral("  "));
        columnas << b + strAjustarLongitud(2, m_strObjeto, false) + b;
        columnas << b + strAjustarLongitud(2, m_strPropiedad, false);
        // The viewer type too, so that a load of the saved file gives the same field.
        columnas << b + m_strTipoVisor;
        return columnas.join(p_strSeparador);
    });
}

bool ClsCampo::booFicheroFormato(const QString &p_strFormato, const QString &p_strSeparador,
                                 Collection &p_Lineas) const
{
    return platform::failure::guarded(QStringLiteral("Campo"), false, [&] {
        // An empty line means refusal. strCadenaFormato has dealt with the message, so this only
        // returns false and leaves p_Lineas as it was.
        const QString linea = strCadenaFormato(p_strFormato, p_strSeparador);
        if (linea.isEmpty())
            return false;
        p_Lineas.add(linea);
        return true;
    });
}

void ClsCampo::AgregarErrorCampo(const QString &p_strCampo, const QString &p_strMensaje,
                                 Collection &p_Errores)
{
    auto item = runtime::newCollection();
    item->add(p_strCampo, QStringLiteral("CAMPO"));
    item->add(p_strMensaje, QStringLiteral("MENSAJE"));
    p_Errores.add(item);
}

// Checks the texts in p_Datos, not the members, and gathers the findings in p_Errores, which is
// emptied first. A property that cannot be read shows a box and sets fallo, so the result can be
// false with an empty list.
bool ClsCampo::booValidarCampo(const Collection &p_Datos, Collection &p_Errores) const
{
    bool fallo = false;
    try {
        p_Errores.clear();
        auto leer = [&](const char *clave) {
            try {
                return p_Datos.item(QString::fromLatin1(clave)).toString();
            } catch (const std::exception &e) {
                platform::failure::show(QStringLiteral("Validar Campo"), e);
                fallo = true;
            }
            return QString();
        };
        const QString con = leer("CPO_CON");
        const QString nom = leer("CPO_NOM");
        const QString tip = leer("CPO_TIP");
        const QString lon = leer("CPO_LON");
        const QString cie = uCase(trim(leer("CPO_CIE")));
        // The value is not used; the read makes a definition without this key fail.
        leer("CPO_DEF");
        const QString pro = leer("CPO_PRO");
        const QString obj = leer("CPO_OBJ");
        const QString falta = QStringLiteral("Falta Dato Obligatorio");

        const QString c = uCase(trim(con));
        if (c != QLatin1String("-") && c != QLatin1String("TAB")) {
            if (c.isEmpty())
                AgregarErrorCampo(QStringLiteral("CPO_CON"), falta, p_Errores);
            else if (!booEsNumerico(con))
                AgregarErrorCampo(QStringLiteral("CPO_CON"),
                                  QStringLiteral("Dato No Numérico, Ni Guión"), p_Errores);
        }
        if (trim(nom).isEmpty())
            AgregarErrorCampo(QStringLiteral("CPO_NOM"), falta, p_Errores);
        const bool hayObjeto = !trim(obj).isEmpty();
        const bool hayPropiedad = !trim(pro).isEmpty();
        // Object and property go together, both or neither, and the error names the missing one.
        if (hayPropiedad && !hayObjeto)
            AgregarErrorCampo(QStringLiteral("CPO_OBJ"), falta, p_Errores);
        else if (hayObjeto && !hayPropiedad)
            AgregarErrorCampo(QStringLiteral("CPO_PRO"), falta, p_Errores);
        if (!listaTipos().contains(tip))
            AgregarErrorCampo(QStringLiteral("CPO_TIP"),
                              QStringLiteral("No se encuentra el tipo del campo '") + tip +
                                  QLatin1Char('\''),
                              p_Errores);
        const QString kind = strTipoFormateoDe(tip);
        qint64 longitud = 0;
        // A minus or a point makes the length not numeric, so negative lengths end here. An empty
        // text passes this test but stays 0, which the minimum for each format below refuses.
        if (!booEsNumerico(lon)) {
            AgregarErrorCampo(QStringLiteral("CPO_LON"), QStringLiteral("Dato no Numérico"),
                              p_Errores);
        } else {
            bool ok = true;
            if (!lon.isEmpty())
                longitud = lon.toLongLong(&ok);
            // Digits too many for 64 bits count as the greatest length, so the minimum tests do
            // not call them too short.
            if (!ok)
                longitud = std::numeric_limits<qint64>::max();
            if (kind == kNUMS) {
                if (longitud < 2)
                    AgregarErrorCampo(
                        QStringLiteral("CPO_LON"),
                        QStringLiteral("La longitud del campo no puede ser inferior a 2"),
                        p_Errores);
            } else if (kind == kDEC3) {
                // The shortest value is "+0.000": sign, one digit, point and three decimals.
                if (longitud < 6)
                    AgregarErrorCampo(
                        QStringLiteral("CPO_LON"),
                        QStringLiteral("La longitud del campo no puede ser inferior a 6"),
                        p_Errores);
            } else if (longitud == 0) {
                AgregarErrorCampo(QStringLiteral("CPO_LON"),
                                  QStringLiteral("La longitud de un campo no puede ser 0"),
                                  p_Errores);
            }
        }
        // CPO_CIE is tested only when nothing else was wrong, because the test needs a known type
        // and a usable length. Blank and FILLER are skipped, as strValorPorDefecto does not use
        // them as values.
        if (p_Errores.count() == 0 && !cie.isEmpty() && cie != QLatin1String("FILLER")) {
            if (kind == kNUM && !booEsNumerico(cie))
                AgregarErrorCampo(QStringLiteral("CPO_CIE"), QStringLiteral("Dato no Numérico"),
                                  p_Errores);
            else if (kind == kNUMS && !booEsNumericoConSigno(cie))
                AgregarErrorCampo(QStringLiteral("CPO_CIE"),
                                  QStringLiteral("Dato no Numérico con signo"), p_Errores);
            else if (kind == kDEC3 && !booEsNumericoDecimal(cie, 3))
                AgregarErrorCampo(QStringLiteral("CPO_CIE"),
                                  QStringLiteral("Dato no Numérico con 3 decimales"), p_Errores);
            // Separate from the tests above, so a value both malformed and too long gives two
            // errors. In a DEC3+- field of length 6, "+12.500" has the right form but is 7 long
            // and is refused.
            if (longitud < cie.size())
                AgregarErrorCampo(
                    QStringLiteral("CPO_CIE"),
                    QStringLiteral(
                        "La longitud del valor ciego no puede superar la longitud del campo"),
                    p_Errores);
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Validar Campo"), e);
        fallo = true;
    }
    return p_Errores.count() == 0 && !fallo;
}

} // namespace records

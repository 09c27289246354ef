/*
 * Aligns, splits, replaces and converts text, rounds numbers, reads and writes settings files, and
 * builds the path and version texts to show. The alignment functions share two private workers,
 * and the settings functions resolve their file through iniPath; a section's key names are first
 * joined into one text and then cut up again by intTrocear. Calls may come in any order, since the
 * only thing kept between them is the host character table, filled at its first use and constant
 * afterwards.
 */
#include "general/FuncionesBasicas.h"

#include "platform/CodePages.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace general::FuncionesBasicas {

namespace {

// The original buffers: a settings value of 255 characters, a key list of 4096.
constexpr int kValueBuffer = 255;
constexpr int kKeyListBuffer = 4096;

// A bare file name is looked for in the Windows folder, as the profile functions did.
QString iniPath(const QString &file)
{
    // The separators are unified first, so one test for "/" tells a bare name from a path. An
    // empty name is returned empty instead of becoming the Windows folder itself.
    const QString native = platform::path::native(file);
    if (native.isEmpty() || native.contains(QLatin1Char('/')))
        return native;
    return platform::path::join(platform::windowsFolder(), native);
}

// Number alignment; `right` keeps the last characters and fills in front.
QString alignNumber(const QString &number, int16_t length, const QString &fill, bool right)
{
    // The sign is set aside so that the fill goes between it and the digits, and it takes one
    // place of the length. With "0" and length 4, "-5" becomes "-005" aligned right and "-500"
    // aligned left.
    QString sign;
    QString rest = number;
    int width = length;
    if (number.startsWith(QLatin1Char('+')) || number.startsWith(QLatin1Char('-'))) {
        sign = number.left(1);
        rest = number.mid(1);
        width = length - 1;
    }
    // Reached by a negative length, or by a signed number with length 0, where the sign alone does
    // not fit. An unsigned number with length 0 goes on and becomes empty.
    if (width < 0)
        return number;
    if (rest.size() < width) {
        if (fill.isEmpty())
            return number;
        const QString pad(width - rest.size(), fill.at(0));
        rest = right ? pad + rest : rest + pad;
    } else {
        // A number too long loses digits without notice: "12345" in 3 places gives "345" aligned
        // right and "123" aligned left.
        rest = right ? rest.right(width) : rest.left(width);
    }
    return sign + rest;
}

enum class Align { Left, Centre, Right };

QString alignText(const QString &text, int16_t length, const QString &fill, Align align)
{
    if (length < 0)
        return text;
    // Only right alignment keeps the end of a text too long; centred text is cut like left-aligned
    // text and keeps its beginning.
    if (text.size() >= length)
        return align == Align::Right ? text.right(length) : text.left(length);
    if (fill.isEmpty())
        return text;
    const qsizetype missing = length - text.size();
    const QChar c = fill.at(0);
    switch (align) {
    case Align::Left:
        return text + QString(missing, c);
    case Align::Right:
        return QString(missing, c) + text;
    case Align::Centre: {
        // An odd number of fill characters is shared out by half-even rounding, so the larger part
        // changes sides: 3 missing give 1.5, rounded to 2 behind and 1 in front, while 5 missing
        // give 2.5, rounded to 2 behind and 3 in front.
        const qsizetype behind = qsizetype(runtime::roundHalfEven(double(missing) / 2.0));
        return QString(missing - behind, c) + text + QString(behind, c);
    }
    }
    return text;
}

} // namespace

void Parar(int32_t p_lngMilliseconds)
{
    // Zero and negative times return at once.
    if (p_lngMilliseconds > 0)
        platform::sleepMs(p_lngMilliseconds);
}

QString strGetTempPath()
{
    return platform::tempPath();
}

runtime::Variant strGetShortFileName(const QString &p_strFileName)
{
    if (booStrVacio(p_strFileName))
        return runtime::Variant();
    return runtime::Variant(p_strFileName);
}

bool booStrVacio(const QString &p_strString)
{
    return runtime::trim(p_strString).isEmpty();
}

QString strAddBS(const QString &p_strPath)
{
    // Trimming comes first, or a blank after the last separator would hide it and a second one
    // would be added.
    QString path = platform::path::native(runtime::trim(p_strPath));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString strAlinNumeroDer(const QString &p_strNumero, int16_t p_intLong,
                         const QString &p_strCarRelleno)
{
    return alignNumber(p_strNumero, p_intLong, p_strCarRelleno, true);
}

QString strAlinNumeroIzq(const QString &p_strNumero, int16_t p_intLong,
                         const QString &p_strCarRelleno)
{
    return alignNumber(p_strNumero, p_intLong, p_strCarRelleno, false);
}

QString strAlinCadenaIzq(const QString &p_strCadena, int16_t p_longitud,
                         const QString &p_strCarRelleno)
{
    return alignText(p_strCadena, p_longitud, p_strCarRelleno, Align::Left);
}

QString strAlinCadenaCen(const QString &p_strCadena, int16_t p_longitud,
                         const QString &p_strCarRelleno)
{
    return alignText(p_strCadena, p_longitud, p_strCarRelleno, Align::Centre);
}

QString strAlinCadenaDer(const QString &p_strCadena, int16_t p_longitud,
                         const QString &p_strCarRelleno)
{
    return alignText(p_strCadena, p_longitud, p_strCarRelleno, Align::Right);
}

// Every comparison with NaN is false, so the second number comes back when either one is NaN.
double dblMax(double p_dblNumero1, double p_dblNumero2)
{
    return p_dblNumero1 >= p_dblNumero2 ? p_dblNumero1 : p_dblNumero2;
}

// With NaN in either place the first number comes back, the opposite of dblMax.
double dblMin(double p_dblNumero1, double p_dblNumero2)
{
    return p_dblNumero1 > p_dblNumero2 ? p_dblNumero2 : p_dblNumero1;
}

runtime::Variant dblRound(double p_dblNumero, int16_t p_intDecimales)
{
    if (!std::isfinite(p_dblNumero))
        return runtime::Variant();
    // A whole number has nothing to round at zero or more decimals, so it is returned before
    // scaling could overflow it. With negative decimals it does go on: 1234 at -2 is scaled to
    // 12.34, cut to 12 and returned as 1200.
    const bool hasFraction = std::floor(p_dblNumero) != p_dblNumero;
    if (!hasFraction && p_intDecimales >= 0)
        return runtime::Variant(p_dblNumero);
    const double scale =
        (hasFraction && p_intDecimales == 0) ? 1.0 : std::pow(10.0, double(p_intDecimales));
    const double scaled = p_dblNumero * scale;
    // A large count of decimals makes the scale infinite and a very negative one makes it 0, which
    // would be a division by zero below.
    if (!std::isfinite(scale) || scale == 0.0 || !std::isfinite(scaled))
        return runtime::Variant();
    // The floor goes down for negative numbers too, which is what sends halves upwards: 2.5 has
    // floor 2 and rest 0.5, giving 3, and -2.5 has floor -3 and rest 0.5, giving -2.
    double whole = std::floor(scaled);
    if (scaled - whole >= 0.5)
        whole += 1.0;
    const double result = whole / scale;
    if (!std::isfinite(result))
        return runtime::Variant();
    return runtime::Variant(result);
}

bool booExisteFile(const QString &p_strFile)
{
    if (booStrVacio(p_strFile))
        return false;
    // A folder of that name counts as well as a file.
    return QFileInfo::exists(platform::path::native(p_strFile));
}

int16_t INI_intLeerSeccion(const QString &p_strFichero, const QString &p_strSeccion,
                           QStringList &p_strEntradas)
{
    const QStringList keys = platform::profile::getKeys(iniPath(p_strFichero), p_strSeccion);
    // Each key is followed by a zero character, the last one included, so the split gives one
    // piece for each key. A section without keys gives 0 and a list with one empty text.
    QString list;
    for (const QString &key : keys)
        list += key + QChar(0);
    // As the profile function does with a buffer too small: cut, two ending zeros.
    if (list.size() > kKeyListBuffer - 2)
        list.truncate(kKeyListBuffer - 2);
    return intTrocear(list, QString(QChar(0)), p_strEntradas);
}

QString INI_strLeerString(const QString &p_strFichero, const QString &p_strSeccion,
                          const QString &p_strEntrada, const QString &p_strDefecto)
{
    try {
        return platform::profile::getString(iniPath(p_strFichero), p_strSeccion, p_strEntrada,
                                            p_strDefecto, kValueBuffer);
    } catch (...) {
        // An exception gives empty text, not p_strDefecto.
        return QString();
    }
}

int16_t INI_intEscribirString(const QString &p_strFichero, const QString &p_strSeccion,
                              const QString &p_strEntrada, const QString &p_strValor)
{
    try {
        return platform::profile::writeString(iniPath(p_strFichero), p_strSeccion, p_strEntrada,
                                              p_strValor)
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}

int16_t intTrocear(const QString &p_strLinea, const QString &p_strSeparador,
                   QStringList &p_strDestino)
{
    // Set before anything can fail, so the caller's old pieces are gone on every return and
    // element 0 can be read even when the count is 0.
    p_strDestino = QStringList{QString()};
    // An empty separator would find an empty piece at the same place for ever.
    if (p_strSeparador.isEmpty())
        return 0;
    QStringList pieces;
    qsizetype pos = 0;
    const qsizetype length = p_strLinea.size();
    // Stops at the end of the text, so a separator in last place adds no empty piece, while
    // leading and doubled ones do: with ";" the text "a;;b;" gives "a", "" and "b", count 3.
    while (pos < length) {
        const qsizetype found = p_strLinea.indexOf(p_strSeparador, pos);
        if (found < 0) {
            pieces << p_strLinea.mid(pos);
            pos = length;
        } else {
            pieces << p_strLinea.mid(pos, found - pos);
            pos = found + p_strSeparador.size();
        }
        // The count is 16-bit.
        if (pieces.size() > std::numeric_limits<int16_t>::max())
            return 0;
    }
    if (!pieces.isEmpty())
        p_strDestino = pieces;
    return int16_t(pieces.size());
}

QString strGetWindowsDirectory()
{
    return platform::windowsFolder();
}

QString strGetSystemDirectory()
{
    return platform::systemFolder();
}

int32_t lngClearColeccion(const runtime::CollectionPtr &p_col)
{
    if (!p_col)
        return 0;
    try {
        const int32_t count = p_col->count();
        // Positions start at 1 and the rest move down after each removal, so taking the first one
        // count times empties the collection.
        for (int32_t i = 0; i < count; ++i)
            p_col->remove(1);
        return count;
    } catch (...) {
        return 0;
    }
}

int32_t lngBorrarColeccion(runtime::CollectionPtr &p_col)
{
    if (!p_col)
        return 0;
    // Emptied before the pointer is dropped, so the elements go even if someone else still holds
    // the collection.
    const int32_t count = lngClearColeccion(p_col);
    p_col.reset();
    return count;
}

QString strOemToAnsi(const QString &p_strOEM)
{
    return platform::oemToAnsi(p_strOEM);
}

QString strAnsiToOem(const QString &p_strANSI)
{
    return platform::ansiToOem(p_strANSI);
}

QString strGetComputerName()
{
    return platform::computerName();
}

bool booIsAppRunning(int32_t p_hInstanceShell)
{
    return lngGetWinHandle(p_hInstanceShell) != 0;
}

int32_t lngGetWinHandle(int32_t p_hInstanceShell)
{
    return platform::isProcessAlive(p_hInstanceShell) ? p_hInstanceShell : 0;
}

QString strSustituirString(const QString &p_strDonde, const QString &p_strOrigen,
                           const QString &p_strDestino, bool p_booCaseSensitive, int16_t p_intVeces)
{
    if (p_strDonde.isEmpty())
        return QString();
    if (p_strOrigen.isEmpty() || p_intVeces == 0)
        return p_strDonde;
    // The letter case rule applies to the check below as well as to the searches; the two must
    // agree for the loop to end.
    const Qt::CaseSensitivity cs = p_booCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // "Replace all" with a replacement that holds the searched text would never end when
    // searching again inside the replacement.
    const bool skipReplacement = p_intVeces < 0 && p_strDestino.contains(p_strOrigen, cs);
    const qsizetype m = p_strOrigen.size();
    // Built in one pass: `out` is final; the search goes on in `pending` (the replacement
    // just written, where the next search starts) followed by the source from `i`.
    QString out;
    out.reserve(p_strDonde.size());
    QString pending;
    qsizetype i = 0;
    int remaining = p_intVeces;
    for (;;) {
        qsizetype k = -1;
        // Text in front of a replacement is already in `out` and is not searched again: taking
        // "ab" out of "aabb" leaves "ab".
        if (!pending.isEmpty()) {
            // A match starting in the replacement: it needs at most m - 1 more characters.
            const QString window = pending + p_strDonde.mid(i, m - 1);
            k = window.indexOf(p_strOrigen, 0, cs);
            if (k >= pending.size())
                k = -1;
        }
        if (k >= 0) {
            out += QStringView(pending).left(k);
            const qsizetype inPending = pending.size() - k;
            QString rest;
            // A match wholly inside `pending` leaves the rest of it to be searched; one that runs
            // past its end uses up source characters and moves `i`. In "abb", replacing every "ab"
            // by "a" leaves "a" pending, which joins the next "b" into a second match, and the
            // result is "a". When all are asked for, only this second kind can occur, so every
            // match advances `i` and the loop ends.
            if (m <= inPending)
                rest = pending.mid(k + m);
            else
                i += m - inPending;
            pending = p_strDestino + rest;
        } else {
            // No match starts in the replacement, so it is final and the search returns to the
            // source.
            out += pending;
            pending.clear();
            const qsizetype at = p_strDonde.indexOf(p_strOrigen, i, cs);
            if (at < 0)
                break;
            out += QStringView(p_strDonde).mid(i, at - i);
            i = at + m;
            if (skipReplacement)
                out += p_strDestino;
            else
                pending = p_strDestino;
        }
        // A negative count never enters this test; the loop then ends only when no match is left.
        if (remaining > 0 && --remaining == 0)
            break;
    }
    out += pending;
    out += QStringView(p_strDonde).mid(i);
    return out;
}

// ---- Print module additions ----

namespace {

// The host character of each Windows-1252 code.
unsigned char caracterHost(int c)
{
    auto en = [c](std::initializer_list<int> codigos) {
        return std::find(codigos.begin(), codigos.end(), c) != codigos.end();
    };
    auto entre = [c](int a, int b) { return c >= a && c <= b; };
    // This test must stay ahead of the wider range 32 to 126 below, which also covers these
    // quotes, brackets and braces and would let them through. The lower case letters come before
    // that range for the same reason.
    if (c <= 31 || en({34, 39, 91, 93, 94, 96}) || entre(123, 127))
        return ' ';
    if (entre(97, 122))
        return static_cast<unsigned char>(c - 32);
    if (entre(32, 126))
        return static_cast<unsigned char>(c);
    if (c == 128)
        return 'E';
    if (en({162, 169, 199, 231}))
        return 'C';
    if (c == 163)
        return 'L';
    // The one result above 127, so the table has to be read as Windows-1252 and not as plain
    // ASCII.
    if (en({165, 208, 209, 241}))
        return 209; // Ñ
    if (c == 174)
        return 'R';
    if (entre(192, 198) || entre(224, 230))
        return 'A';
    if (entre(200, 203) || entre(232, 235))
        return 'E';
    if (entre(204, 207) || entre(236, 239))
        return 'I';
    if (entre(210, 214) || c == 240 || entre(242, 246))
        return 'O';
    if (c == 215)
        return 'X';
    if (en({216, 248}))
        return '0';
    if (entre(217, 220) || entre(249, 252))
        return 'U';
    if (en({221, 253, 255}))
        return 'Y';
    if (en({222, 254}))
        return 'P';
    if (c == 223)
        return 'B';
    if (c == 247)
        return '/';
    return ' ';
}

bool esSeparador(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

} // namespace

bool booConvertir_Cadena_HOST(QString &p_strTexto)
{
    // Built once, at the first call, and indexed by character code; this needs fromAnsi to give
    // one character for each of the 256 bytes.
    static const QString tabla = [] {
        QByteArray bytes(256, '\0');
        for (int c = 0; c < 256; ++c)
            bytes[c] = char(caracterHost(c));
        return platform::fromAnsi(bytes);
    }();
    const qsizetype longitud = p_strTexto.size();
    QString r;
    r.reserve(longitud);
    for (const QChar ch : p_strTexto) {
        // Converted one character at a time so that each gives exactly one result. One without any
        // code is looked up as 0, which is a blank.
        const QByteArray codigo = platform::toAnsi(QString(ch));
        r += tabla.at(codigo.isEmpty() ? 0 : static_cast<unsigned char>(codigo.at(0)));
    }
    p_strTexto = r;
    return p_strTexto.size() == longitud;
}

QString strConvertirHOST_OEM(QString &p_strTexto)
{
    if (!booConvertir_Cadena_HOST(p_strTexto))
        return QString();
    return strAnsiToOem(p_strTexto);
}

QString strAcortarRuta(const QString &p_strRuta, int32_t p_lngAncho)
{
    const QString &p = p_strRuta;
    qsizetype primero = -1;
    qsizetype ultimo = -1;
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (esSeparador(p.at(i))) {
            if (primero < 0)
                primero = i;
            ultimo = i;
        }
    }
    // Without a separator both the head and the name are the whole text, so a text that does not
    // fit ends as itself or as "#"s, never with dots.
    const QString cabeza = primero < 0 ? p : p.left(primero);
    const QString nombre = ultimo < 0 ? p : p.mid(ultimo + 1);
    const QChar separador = primero < 0 ? QLatin1Char('\\') : p.at(primero);
    // The 4 stands for the separator and the three dots. For "C:\datos\libros\archivo.txt" in 20
    // places the head "C:" makes this 6, the name of 11 still fits, and the last 14 characters
    // follow: "C:\...os\archivo.txt".
    const qsizetype h = cabeza.size() + 4;
    if (p.size() < p_lngAncho)
        return p;
    // The tests run from the name alone to the name with its head, so the cut at the end gets a
    // length no smaller than the name. A negative width gives empty text.
    if (nombre.size() > p_lngAncho)
        return QString(qMax<int32_t>(p_lngAncho, 0), QLatin1Char('#'));
    if (nombre.size() + h > p_lngAncho)
        return nombre;
    return cabeza + separador + QStringLiteral("...") + p.right(p_lngAncho - h);
}

int intVersionMayor()
{
    return QZ_VERSION_MAJOR;
}

int intVersionMenor()
{
    return QZ_VERSION_MINOR;
}

int intVersionRevision()
{
    return QZ_VERSION_PATCH;
}

QString strVersionAplicacion(const InterfazBooZel &p_objParametros, const QString &p_strTexto)
{
    return strVersionAplicacion(p_objParametros, p_strTexto, intVersionMayor(), intVersionMenor(),
                                intVersionRevision());
}

QString strVersionAplicacion(const InterfazBooZel &p_objParametros, const QString &p_strTexto,
                             int p_intMayor, int p_intMenor, int p_intRevision)
{
    // Trimming serves only the blank test; the text is added with its own blanks.
    const QString sufijo =
        runtime::trim(p_strTexto).isEmpty() ? QString() : QLatin1Char('-') + p_strTexto;
    QString digito;
    try {
        digito = p_objParametros.BooZel() ? QStringLiteral("1") : QStringLiteral("2");
    } catch (const std::exception &) {
        // a part that cannot be built is left out
    }
    // For example 3, 2, 0 with BooZel true and the text "x" give "V3.2 1-x"; 3, 2, 1 with BooZel
    // false and no text give "V3.2.1 2".
    QString r = QLatin1Char('V') + QString::number(p_intMayor) + QLatin1Char('.') +
                QString::number(p_intMenor);
    if (p_intRevision > 0)
        r += QLatin1Char('.') + QString::number(p_intRevision);
    return r + QLatin1Char(' ') + digito + sufijo;
}

} // namespace general::FuncionesBasicas

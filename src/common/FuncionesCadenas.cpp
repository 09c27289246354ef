/*
 * Pads or cuts texts to a fixed width and splits separated texts into pieces. DescomponerCadena
 * calls DividirCadena repeatedly, feeding each remainder back in until nothing is left, and
 * gathers the pieces in the caller's collection. Message titles are built from one shared module
 * title plus the routine's name.
 */
#include "common/FuncionesCadenas.h"

#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace common::FuncionesCadenas {

namespace {
const QString kTitulo = QStringLiteral("Funciones generales de cadenas de caracteres");
}

// A number loses its leading sign, so "-12" at width 5, right aligned, gives "00012".
QString strJustificar(const QString &p_strTexto, int16_t p_intTipo, int16_t p_intAlineacion,
                      int32_t p_lngAncho)
{
    const bool numero = p_intTipo == kTipoNumero;
    QString texto = runtime::trim(p_strTexto);
    if (numero && !texto.isEmpty() &&
        (texto.at(0) == QLatin1Char('+') || texto.at(0) == QLatin1Char('-')))
        texto = runtime::trim(texto.mid(1));
    if (texto.size() > p_lngAncho) {
        // A negative width is reported, and the trimmed text then returns whole at the size test
        // below.
        if (p_lngAncho < 0) {
            platform::showInformation(kTitulo + QStringLiteral(":strJustificar"),
                                      runtime::standardDescription(runtime::err::InvalidCall));
        } else {
            // Numbers keep their last digits ("12345" at width 3 gives "345"), texts their first
            // characters. Trimming after the cut can leave less than the width, which is then
            // padded.
            texto = runtime::trim(numero ? texto.right(p_lngAncho) : texto.left(p_lngAncho));
        }
    }
    if (texto.size() >= p_lngAncho)
        return texto;
    const QChar relleno = numero ? QLatin1Char('0') : QLatin1Char(' ');
    const int falta = p_lngAncho - int(texto.size());
    switch (p_intAlineacion) {
    case kDerecha:
        return QString(falta, relleno) + texto;
    case kIzquierda:
        return texto + QString(falta, relleno);
    case kCentro:
        // An odd filler goes to the right: 3 missing characters become 1 before and 2 after.
        return QString(falta / 2, relleno) + texto + QString(falta - falta / 2, relleno);
    default:
        return texto;
    }
}

runtime::Variant varJustificar(const QString &p_strTexto, int16_t p_intAlineacion,
                               int32_t p_lngAncho)
{
    return strJustificar(p_strTexto, kTipoTexto, p_intAlineacion, p_lngAncho);
}

// Returns a position counted from 1, or 0 when absent; only the first character of p_strCaracter
// counts. "a.b.c" with "." gives 4.
int32_t strBurcarCaracterDesdeElFinal(const QString &p_strTexto, const QString &p_strCaracter)
{
    if (p_strCaracter.isEmpty())
        return 0;
    return int32_t(p_strTexto.lastIndexOf(p_strCaracter.at(0), -1, Qt::CaseSensitive) + 1);
}

bool DividirCadena(const QString &p_strCadena, QString p_strSeparador, QString &p_strPrimero,
                   QString &p_strResto, bool p_booRecortar)
{
    bool resultado = false;
    platform::failure::step(kTitulo + QStringLiteral(":DividirCadena"), [&] {
        if (p_strSeparador.isEmpty())
            p_strSeparador = QStringLiteral("|");
        const QChar separador = p_strSeparador.at(0);
        const qsizetype p = p_strCadena.indexOf(separador);
        if (p >= 0) {
            // The first piece must be taken before p_strResto is written, because
            // DescomponerCadena passes the same string as source and remainder.
            p_strPrimero = p_strCadena.left(p);
            p_strResto = p_strCadena.mid(p + 1);
            resultado = true;
        } else if (!p_strCadena.isEmpty()) {
            p_strPrimero = p_strCadena;
            p_strResto.clear();
            resultado = true;
        } else {
            p_strPrimero.clear();
            p_strResto.clear();
        }
        if (p_booRecortar) {
            p_strPrimero = runtime::trim(p_strPrimero);
            p_strResto = runtime::trim(p_strResto);
        }
    });
    return resultado;
}

void DescomponerCadena(const QString &p_strCadena, const QString &p_strSeparador,
                       runtime::Collection &p_colPiezas, int16_t p_intMinimo, bool p_booRecortar,
                       bool p_booComoClaves)
{
    const QString titulo = kTitulo + QStringLiteral(":DescomponerCadena");
    p_colPiezas.clear();
    QString resto = p_strCadena;
    QString pieza;
    // Empty pieces inside the text are kept, but an empty remainder ends the loop: "a||b|" gives
    // "a", "" and "b".
    while (DividirCadena(resto, p_strSeparador, pieza, resto)) {
        if (p_booRecortar) {
            pieza = runtime::trim(pieza);
            resto = runtime::trim(resto);
        }
        platform::failure::step(
            titulo, [&] { p_colPiezas.add(pieza, p_booComoClaves ? pieza : QString()); });
    }
    // Fills up with empty, keyless pieces so that callers can count on p_intMinimo entries: "a|b"
    // with 4 gives two extra.
    while (p_colPiezas.count() < p_intMinimo)
        p_colPiezas.add(QString());
}

} // namespace common::FuncionesCadenas

/*
 * Fits texts into fixed-width columns by trimming, cutting and filling, in that order, and finds a
 * character from the end. The variant form goes through strJustificar.
 */
#include "common/KOV_STR.h"

#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace common::KOV_STR {

QString strJustificar(const QString &p_strTexto, int16_t p_intTipo, int16_t p_intAlineacion,
                      int32_t p_lngAncho)
{
    const bool numero = p_intTipo == kTipoNumero;
    QString texto = runtime::trim(p_strTexto);
    if (numero && !texto.isEmpty() &&
        (texto.at(0) == QLatin1Char('+') || texto.at(0) == QLatin1Char('-')))
        texto = runtime::trim(texto.mid(1));
    if (texto.size() > p_lngAncho) {
        // A negative width is reported and nothing is cut; the size test below then returns the
        // trimmed text.
        if (p_lngAncho < 0) {
            platform::showInformation(
                QStringLiteral("Funciones generales de cadenas de caracteres:strJustificar"),
                runtime::standardDescription(runtime::err::InvalidCall));
        } else {
            // Trimming after the cut can shorten the text again, which the fill below makes up:
            // "ab cd" at width 3 becomes "ab" plus one blank.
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
        // An odd remainder goes to the right: 3 missing characters give 1 before and 2 after.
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

int32_t strBurcarCaracterDesdeElFinal(const QString &p_strTexto, const QString &p_strCaracter)
{
    if (p_strCaracter.isEmpty())
        return 0;
    // lastIndexOf gives -1 when nothing is found, so adding 1 also yields the 0 for "absent".
    return int32_t(p_strTexto.lastIndexOf(p_strCaracter.at(0), -1, Qt::CaseSensitive) + 1);
}

} // namespace common::KOV_STR

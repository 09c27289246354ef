/*
 * Lays out text and numbers in fixed-width columns and checks the order of record types in a data
 * file. The layout routines keep no state, while the sequence check lives entirely in the
 * one-character state that the caller passes back in for each record.
 */
#include "records/ModFunction.h"

#include "platform/FailureBox.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace records::ModFunction {

QString strAjustarLongitud(int16_t p_intLongitud, const QString &p_strTexto, bool p_booCortar)
{
    try {
        const int largo = p_strTexto.size();
        if (largo == p_intLongitud)
            return p_strTexto;
        if (largo > p_intLongitud)
            return p_booCortar ? runtime::left(p_strTexto, p_intLongitud) : p_strTexto;
        return p_strTexto + runtime::space(p_intLongitud - largo);
    } catch (const std::exception &e) {
        platform::failure::showUntitled(platform::failure::describe(e));
    }
    return QString();
}

QString strAlinearNumero(int32_t p_lngNumero, int32_t p_intAncho)
{
    QString texto;
    try {
        // Zero leaves the text empty, so the padding below fills the whole column with blanks.
        if (p_lngNumero != 0)
            texto = QString::number(p_lngNumero);
        // The cut keeps the leading digits: 12345 in a column of 3 becomes "123".
        if (texto.size() > p_intAncho)
            return runtime::left(texto, p_intAncho);
        return runtime::space(p_intAncho - int(texto.size())) + texto;
    } catch (const std::exception &e) {
        platform::failure::showUntitled(platform::failure::describe(e));
    }
    return texto;
}

// The state is " " outside a file, "I" after "INI" and "D" after the single record that must
// follow it. A refused record leaves the state unchanged, so INI, X, X fails at the second X with
// the state still "D".
bool booComprobarSecuencia(const QString &p_strTipoRegistro, QString &p_strEstado)
{
    const QString ini = QStringLiteral("INI");
    const QString fir = QStringLiteral("FIR");
    if (p_strEstado == QLatin1String(" ")) {
        if (p_strTipoRegistro != ini)
            return false;
        p_strEstado = QStringLiteral("I");
        return true;
    }
    if (p_strEstado == QLatin1String("I")) {
        if (p_strTipoRegistro == ini || p_strTipoRegistro == fir)
            return false;
        p_strEstado = QStringLiteral("D");
        return true;
    }
    if (p_strEstado == QLatin1String("D")) {
        if (p_strTipoRegistro == ini) {
            p_strEstado = QStringLiteral("I");
            return true;
        }
        if (p_strTipoRegistro == fir) {
            p_strEstado = QStringLiteral(" ");
            return true;
        }
        return false;
    }
    return false;
}

} // namespace records::ModFunction

/*
 * Cuts delimited text into pieces. One routine takes the first piece off a text; the other calls
 * it in a loop, feeding the rest back in until nothing is left, and collects the pieces in a
 * collection. A failure while cutting or storing a piece is shown to the user and does not reach
 * the caller.
 */
#include "records/KOV_STR.h"

#include "platform/FailureBox.h"
#include "runtime/Strings.h"

namespace records::KOV_STR {

namespace {
const QString kTitulo = QStringLiteral("Funciones generales de cadenas de caracteres");
}

bool DividirCadena(const QString &p_strCadena, QString p_strSeparador, QString &p_strPrimero,
                   QString &p_strResto, bool p_booRecortar)
{
    bool resultado = false;
    try {
        if (p_strSeparador.isEmpty())
            p_strSeparador = QStringLiteral("|");
        const QChar separador = p_strSeparador.at(0);
        const qsizetype p = p_strCadena.indexOf(separador);
        if (p >= 0) {
            // The piece is written before the rest because DescomponerCadena passes one string as
            // both p_strCadena and p_strResto; the other order would overwrite the text the piece
            // is still to be read from.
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
    } catch (const std::exception &e) {
        platform::failure::show(kTitulo + QStringLiteral(":DividirCadena"), e);
    }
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
    // "A||B|" gives "A", "" and "B": the separator at the end leaves an empty rest, which stops
    // the loop without one more empty piece.
    while (DividirCadena(resto, p_strSeparador, pieza, resto)) {
        if (p_booRecortar) {
            pieza = runtime::trim(pieza);
            resto = runtime::trim(resto);
        }
        try {
            p_colPiezas.add(pieza, p_booComoClaves ? pieza : QString());
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
        }
    }
    while (p_colPiezas.count() < p_intMinimo)
        p_colPiezas.add(QString());
}

} // namespace records::KOV_STR

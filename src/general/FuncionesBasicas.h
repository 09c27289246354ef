#pragma once

#include "runtime/Collection.h"
#include "runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// System and text helpers of the general library. None shows a message: a failure gives
// the neutral result each routine names (empty text, false, 0 or the input unchanged).
// Arrays of the original (1-based) are QStringLists whose element 0 is index 1.
namespace general::FuncionesBasicas {

void Parar(int32_t p_lngMilliseconds);
// The temporary folder, ending in "/".
QString strGetTempPath();
// Linux has no short names: the name itself; the empty value for a blank name.
runtime::Variant strGetShortFileName(const QString &p_strFileName);
bool booStrVacio(const QString &p_strString);
// Trimmed, letter case kept, "\" read as "/", ending in "/" (an empty path gives "/").
QString strAddBS(const QString &p_strPath);

QString strAlinNumeroDer(const QString &p_strNumero, int16_t p_intLong,
                         const QString &p_strCarRelleno = QStringLiteral("0"));
QString strAlinNumeroIzq(const QString &p_strNumero, int16_t p_intLong,
                         const QString &p_strCarRelleno = QStringLiteral("0"));
QString strAlinCadenaIzq(const QString &p_strCadena, int16_t p_longitud,
                         const QString &p_strCarRelleno = QStringLiteral(" "));
QString strAlinCadenaCen(const QString &p_strCadena, int16_t p_longitud,
                         const QString &p_strCarRelleno = QStringLiteral(" "));
QString strAlinCadenaDer(const QString &p_strCadena, int16_t p_longitud,
                         const QString &p_strCarRelleno = QStringLiteral(" "));

double dblMax(double p_dblNumero1, double p_dblNumero2);
double dblMin(double p_dblNumero1, double p_dblNumero2);
// Halves towards positive infinity; the empty value when the arithmetic overflows.
runtime::Variant dblRound(double p_dblNumero, int16_t p_intDecimales = 0);

bool booExisteFile(const QString &p_strFile);

// Settings files with the Windows profile semantics. A file name without a folder is
// looked for in the Windows folder stand-in; "\" separators are accepted.
int16_t INI_intLeerSeccion(const QString &p_strFichero, const QString &p_strSeccion,
                           QStringList &p_strEntradas);
// At most 254 characters come back, as from the original 255-character buffer.
QString INI_strLeerString(const QString &p_strFichero, const QString &p_strSeccion,
                          const QString &p_strEntrada, const QString &p_strDefecto);
// Non-zero on success.
int16_t INI_intEscribirString(const QString &p_strFichero, const QString &p_strSeccion,
                              const QString &p_strEntrada, const QString &p_strValor);

// Splits at every separator; an empty separator is refused (0, one empty element).
int16_t intTrocear(const QString &p_strLinea, const QString &p_strSeparador,
                   QStringList &p_strDestino);

QString strGetWindowsDirectory();
QString strGetSystemDirectory();

// Removes every element and releases the caller's reference; the count removed.
int32_t lngBorrarColeccion(runtime::CollectionPtr &p_col);
int32_t lngClearColeccion(const runtime::CollectionPtr &p_col);

QString strOemToAnsi(const QString &p_strOEM);
QString strAnsiToOem(const QString &p_strANSI);
QString strGetComputerName();

// A process that is alive stands for the window the original looked for: the handle is
// the process id itself, 0 when the process has ended or never was.
bool booIsAppRunning(int32_t p_hInstanceShell);
int32_t lngGetWinHandle(int32_t p_hInstanceShell);

// Replaces up to p_intVeces occurrences (all when negative). When all are asked for and
// the replacement holds the searched text, the search goes on after each replacement.
QString strSustituirString(const QString &p_strDonde, const QString &p_strOrigen,
                           const QString &p_strDestino, bool p_booCaseSensitive = true,
                           int16_t p_intVeces = 1);

// ---- Print module additions ----

// Reduces the text, in place, to the host character set: upper case A-Z, digits, Ñ,
// blank and ! # $ % & ( ) * + , - . / : ; < = > ? @ \ _ (accents dropped, quotes,
// brackets and control characters as blanks), one character for each. True unless the
// length changed.
bool booConvertir_Cadena_HOST(QString &p_strTexto);
// The host form of the text (converted in place) in the OEM code page; "" when the
// conversion fails.
QString strConvertirHOST_OEM(QString &p_strTexto);
// The path to show in a field of p_lngAncho characters: the path when shorter; else the
// head (before the first "\" or "/"), that separator, "..." and the path's end, exactly
// p_lngAncho long; the file name alone when that does not fit; "#"s when the name alone
// does not.
QString strAcortarRuta(const QString &p_strRuta, int32_t p_lngAncho);

// What strVersionAplicacion asks of the run's parameters.
class InterfazBooZel
{
public:
    virtual ~InterfazBooZel() = default;
    virtual bool BooZel() const = 0;
};
// "V" major "." minor ["." revision when above 0] " " ("1" for BooZel, else "2")
// ["-" text when the text is not blank], with the program's version.
QString strVersionAplicacion(const InterfazBooZel &p_objParametros, const QString &p_strTexto);
QString strVersionAplicacion(const InterfazBooZel &p_objParametros, const QString &p_strTexto,
                             int p_intMayor, int p_intMenor, int p_intRevision);
// The program's version numbers, from the build's project version.
int intVersionMayor();
int intVersionMenor();
int intVersionRevision();

} // namespace general::FuncionesBasicas

/*
 * Declares a stateless set of static calls for padding text, building paths, reading and writing
 * INI files, emptying collections and asking the system for names and handles. With no data
 * members, no call depends on an earlier one through this class. Results come back as return
 * values, or through non-const reference parameters where a list or a collection is handed over.
 */
#pragma once

#include "general/FuncionesBasicas.h"

namespace general {

// The published face of FuncionesBasicas: every member calls the routine of the same
// name; only booBetween is computed here. Members need no instance.
class General
{
public:
    static void Parar(int32_t p_lngMilliseconds);
    static QString strGetTempPath();
    // The result is a Variant and not a QString, so look at what it holds before using it as text.
    static runtime::Variant strGetShortFileName(const QString &p_strFileName);
    static bool booStrVacio(const QString &p_strString);
    static QString strAddBS(const QString &p_strPath);
    // The "0" filler is a default argument, put in at the call site: changing it here affects
    // callers once they are recompiled.
    static QString strAlinNumeroDer(const QString &p_strNumero, int16_t p_intLong,
                                    const QString &p_strCarRelleno = QStringLiteral("0"));
    static QString strAlinNumeroIzq(const QString &p_strNumero, int16_t p_intLong,
                                    const QString &p_strCarRelleno = QStringLiteral("0"));
    static QString strAlinCadenaIzq(const QString &p_strCadena, int16_t p_longitud,
                                    const QString &p_strCarRelleno = QStringLiteral(" "));
    static QString strAlinCadenaCen(const QString &p_strCadena, int16_t p_longitud,
                                    const QString &p_strCarRelleno = QStringLiteral(" "));
    static QString strAlinCadenaDer(const QString &p_strCadena, int16_t p_longitud,
                                    const QString &p_strCarRelleno = QStringLiteral(" "));
    static double dblMax(double p_dblNumero1, double p_dblNumero2);
    static double dblMin(double p_dblNumero1, double p_dblNumero2);
    // Also a Variant, so convert it before calculating with it.
    static runtime::Variant dblRound(double p_dblNumero, int16_t p_intDecimales = 0);
    static bool booExisteFile(const QString &p_strFile);
    // p_strEntradas is a non-const reference, so the caller's own list is what the routine works
    // on; the return value is a separate 16-bit number.
    static int16_t INI_intLeerSeccion(const QString &p_strFichero, const QString &p_strSeccion,
                                      QStringList &p_strEntradas);
    static QString INI_strLeerString(const QString &p_strFichero, const QString &p_strSeccion,
                                     const QString &p_strEntrada, const QString &p_strDefecto);
    static int16_t INI_intEscribirString(const QString &p_strFichero, const QString &p_strSeccion,
                                         const QString &p_strEntrada, const QString &p_strValor);
    static int16_t intTrocear(const QString &p_strLinea, const QString &p_strSeparador,
                              QStringList &p_strDestino);
    static QString strGetWindowsDirectory();
    static QString strGetSystemDirectory();
    // Takes the pointer itself by reference, so the caller's pointer can be changed;
    // lngClearColeccion takes it const and can touch only the collection behind it.
    static int32_t lngBorrarColeccion(runtime::CollectionPtr &p_col);
    static int32_t lngClearColeccion(const runtime::CollectionPtr &p_col);
    static QString strOemToAnsi(const QString &p_strOEM);
    static QString strAnsiToOem(const QString &p_strANSI);
    static QString strGetComputerName();
    static bool booIsAppRunning(int32_t p_hInstanceShell);
    static int32_t lngGetWinHandle(int32_t p_hInstanceShell);
    // Default arguments can be left out only from the right, so a call that gives p_intVeces must
    // also give p_booCaseSensitive.
    static QString strSustituirString(const QString &p_strDonde, const QString &p_strOrigen,
                                      const QString &p_strDestino, bool p_booCaseSensitive = true,
                                      int16_t p_intVeces = 1);
    // Both ends included.
    static bool booBetween(int16_t p_intValor, int16_t p_intInicio, int16_t p_intFinal);
};

} // namespace general

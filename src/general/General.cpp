/*
 * Offers the functions of FuncionesBasicas as methods of a class. Each method but booBetween hands
 * its arguments on in the same order and returns the result untouched, so limits, failure values
 * and exceptions are those of the function called. No method here reads or changes a field of the
 * object. The fb prefix is essential: inside a method the bare name would find the method itself,
 * which would then call itself without end.
 */
#include "general/General.h"

namespace general {

namespace fb = FuncionesBasicas;

void General::Parar(int32_t p_lngMilliseconds)
{
    fb::Parar(p_lngMilliseconds);
}

QString General::strGetTempPath()
{
    return fb::strGetTempPath();
}

runtime::Variant General::strGetShortFileName(const QString &p_strFileName)
{
    return fb::strGetShortFileName(p_strFileName);
}

bool General::booStrVacio(const QString &p_strString)
{
    return fb::booStrVacio(p_strString);
}

QString General::strAddBS(const QString &p_strPath)
{
    return fb::strAddBS(p_strPath);
}

// The fill is passed on explicitly, here and in the other alignment methods, so the defaults
// declared for the free functions play no part in these calls.
QString General::strAlinNumeroDer(const QString &p_strNumero, int16_t p_intLong,
                                  const QString &p_strCarRelleno)
{
    return fb::strAlinNumeroDer(p_strNumero, p_intLong, p_strCarRelleno);
}

QString General::strAlinNumeroIzq(const QString &p_strNumero, int16_t p_intLong,
                                  const QString &p_strCarRelleno)
{
    return fb::strAlinNumeroIzq(p_strNumero, p_intLong, p_strCarRelleno);
}

QString General::strAlinCadenaIzq(const QString &p_strCadena, int16_t p_longitud,
                                  const QString &p_strCarRelleno)
{
    return fb::strAlinCadenaIzq(p_strCadena, p_longitud, p_strCarRelleno);
}

QString General::strAlinCadenaCen(const QString &p_strCadena, int16_t p_longitud,
                                  const QString &p_strCarRelleno)
{
    return fb::strAlinCadenaCen(p_strCadena, p_longitud, p_strCarRelleno);
}

QString General::strAlinCadenaDer(const QString &p_strCadena, int16_t p_longitud,
                                  const QString &p_strCarRelleno)
{
    return fb::strAlinCadenaDer(p_strCadena, p_longitud, p_strCarRelleno);
}

double General::dblMax(double p_dblNumero1, double p_dblNumero2)
{
    return fb::dblMax(p_dblNumero1, p_dblNumero2);
}

double General::dblMin(double p_dblNumero1, double p_dblNumero2)
{
    return fb::dblMin(p_dblNumero1, p_dblNumero2);
}

// The result is a Variant because it can be empty: a caller must allow for that when the number is
// not finite or the scaling overflows.
runtime::Variant General::dblRound(double p_dblNumero, int16_t p_intDecimales)
{
    return fb::dblRound(p_dblNumero, p_intDecimales);
}

bool General::booExisteFile(const QString &p_strFile)
{
    return fb::booExisteFile(p_strFile);
}

// The caller's list is replaced, not added to, and holds one empty text when the count is 0; go by
// the count, not by the size of the list.
int16_t General::INI_intLeerSeccion(const QString &p_strFichero, const QString &p_strSeccion,
                                    QStringList &p_strEntradas)
{
    return fb::INI_intLeerSeccion(p_strFichero, p_strSeccion, p_strEntradas);
}

QString General::INI_strLeerString(const QString &p_strFichero, const QString &p_strSeccion,
                                   const QString &p_strEntrada, const QString &p_strDefecto)
{
    return fb::INI_strLeerString(p_strFichero, p_strSeccion, p_strEntrada, p_strDefecto);
}

int16_t General::INI_intEscribirString(const QString &p_strFichero, const QString &p_strSeccion,
                                       const QString &p_strEntrada, const QString &p_strValor)
{
    return fb::INI_intEscribirString(p_strFichero, p_strSeccion, p_strEntrada, p_strValor);
}

int16_t General::intTrocear(const QString &p_strLinea, const QString &p_strSeparador,
                            QStringList &p_strDestino)
{
    return fb::intTrocear(p_strLinea, p_strSeparador, p_strDestino);
}

QString General::strGetWindowsDirectory()
{
    return fb::strGetWindowsDirectory();
}

QString General::strGetSystemDirectory()
{
    return fb::strGetSystemDirectory();
}

// The pointer is passed by reference and is null for the caller afterwards; lngClearColeccion
// leaves it pointing to the emptied collection.
int32_t General::lngBorrarColeccion(runtime::CollectionPtr &p_col)
{
    return fb::lngBorrarColeccion(p_col);
}

int32_t General::lngClearColeccion(const runtime::CollectionPtr &p_col)
{
    return fb::lngClearColeccion(p_col);
}

QString General::strOemToAnsi(const QString &p_strOEM)
{
    return fb::strOemToAnsi(p_strOEM);
}

QString General::strAnsiToOem(const QString &p_strANSI)
{
    return fb::strAnsiToOem(p_strANSI);
}

QString General::strGetComputerName()
{
    return fb::strGetComputerName();
}

bool General::booIsAppRunning(int32_t p_hInstanceShell)
{
    return fb::booIsAppRunning(p_hInstanceShell);
}

int32_t General::lngGetWinHandle(int32_t p_hInstanceShell)
{
    return fb::lngGetWinHandle(p_hInstanceShell);
}

// All five arguments go through, so how many occurrences are replaced depends on the p_intVeces
// received here: 0 changes nothing and a negative value replaces all.
QString General::strSustituirString(const QString &p_strDonde, const QString &p_strOrigen,
                                    const QString &p_strDestino, bool p_booCaseSensitive,
                                    int16_t p_intVeces)
{
    return fb::strSustituirString(p_strDonde, p_strOrigen, p_strDestino, p_booCaseSensitive,
                                  p_intVeces);
}

// Both ends belong to the range: 5 and 10 lie within 5 to 10, 11 does not. The ends are not put in
// order, so a start above the end gives false for every value.
bool General::booBetween(int16_t p_intValor, int16_t p_intInicio, int16_t p_intFinal)
{
    return p_intInicio <= p_intValor && p_intValor <= p_intFinal;
}

} // namespace general

/*
 * Checks a VAT number by a table of country codes, each with one exact length and a digits-only
 * mark. GB is tested first because it allows several lengths; a code found in neither place is
 * refused.
 */
#include "general/ClsValNifIntra.h"

#include "general/ValidacionUtil.h"
#include "runtime/Strings.h"

namespace general {

namespace {

struct Pais
{
    const char *codigo;
    int longitud;
    bool soloDigitos;
};

// "GB" takes 5, 9 or 12 characters of any kind.
constexpr Pais kPaises[] = {
    {"DK", 8, true},  {"FI", 8, true},   {"LU", 8, true},  {"IE", 8, false}, {"AT", 9, false},
    {"DE", 9, true},  {"BE", 9, true},   {"EL", 9, true},  {"PT", 9, true},  {"FR", 11, false},
    {"IT", 11, true}, {"NL", 12, false}, {"SE", 12, true},
};

} // namespace

bool ClsValNifIntra::ComprobarNumeroNif(const QString &p_strNumero, int32_t p_lngLongitud)
{
    return validacion::allDigits(p_strNumero) && p_strNumero.size() == p_lngLongitud;
}

// Blanks around both texts are ignored here while the stored texts keep them. The code is compared
// with its letter case, so "dk" finds no country.
bool ClsValNifIntra::booValidarNifIntracomunitario() const
{
    const QString numero = runtime::trim(m_strNifIntraComunitario);
    const QString codigo = runtime::trim(m_strCodPais);
    if (codigo == QLatin1String("GB"))
        return numero.size() == 12 || numero.size() == 9 || numero.size() == 5;
    for (const Pais &pais : kPaises) {
        if (codigo == QLatin1String(pais.codigo)) {
            return pais.soloDigitos ? ComprobarNumeroNif(numero, pais.longitud)
                                    : numero.size() == pais.longitud;
        }
    }
    return false;
}

} // namespace general

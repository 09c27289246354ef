/*
 * Works out the control character of a Spanish tax number from its digits and compares it with the
 * last character typed. Asignar_Valor normalises the text and stores it in m_estado, Analizar
 * picks the person or entity reader by mode, and Validar compares once the form is accepted. Mode
 * 0 tries the person reading first and then the entity one; 1 and 2 force one of them. The kind
 * queries rely on the mark the reader left in m_strMarca, so their answers belong to the last text
 * analysed.
 */
#include "general/clsValNIF.h"

#include "general/ValidacionUtil.h"
#include "runtime/Strings.h"

namespace general {

using namespace validacion;

namespace {

// The 0 stands for a first character that is a digit, whichever it is.
const QString kListaPF = QStringLiteral("0KLXTMW");
const QString kListaPJ = QStringLiteral("ABCDEFGHNPQSW");
// The person letter of remainder r is the r-th; remainder 0 takes the 23rd.
const QString kLetrasPF = QStringLiteral("RWAGMYFPDXBNJZSQVHLCKET");
const QString kLetrasPJ = QStringLiteral("JABCDEFGHI");
// Must be at least the length of the longer list, 13, because marcar writes at the index found in
// it.
constexpr int kLongitudMarca = 15;

} // namespace

void clsValNIF::Iniciar_Propiedades()
{
    // Accept-anything mode reports a correct form even when neither reader matched, so a flag left
    // from the previous text would make booPF or booPJ true for the wrong one.
    m_booEsPF = false;
    m_booEsPJ = false;
    m_strLetra_Control.clear();
    m_strDigito_Control.clear();
}

void clsValNIF::MostrarError(const QString &title)
{
    const runtime::Error error = clsValidacion::errorCapturado();
    clsValidacion::MostrarError(title, error);
    m_estado.intError(int16_t(error.number()));
}

void clsValNIF::marcar(const QString &list, QChar c)
{
    // The mark is rebuilt whole on each call, so the entity reading wipes what a failed person
    // reading left.
    m_strMarca = QString(kLongitudMarca, QLatin1Char(' '));
    const qsizetype at = list.indexOf(c);
    if (at >= 0)
        m_strMarca[at] = QLatin1Char('X');
}

// Codes 1 and 2 for a text longer or shorter than nine characters.
bool clsValNIF::nueveCaracteres(const QString &v)
{
    if (v.size() != 9) {
        m_estado.intError(v.size() > 9 ? 1 : 2);
        return false;
    }
    return true;
}

void clsValNIF::Asignar_Valor(const QString &p_strValor, int p_intModo)
{
    try {
        QString t = runtime::uCase(runtime::trim(p_strValor));
        if (!m_booDesconocido && m_booAutoFormato)
            t = rellenarConCeros(t, 8);
        m_estado.strValor(t);
        if (m_estado.booValor_Iniciado() && m_estado.booValor_Cambiado()) {
            Iniciar_Propiedades();
            if (Analizar(p_intModo))
                Validar(p_intModo);
        }
        m_estado.booValor_Cambiado(false);
    } catch (...) {
        MostrarError(QStringLiteral("[ValNif] Asignar_Valor"));
    }
}

bool clsValNIF::Analizar(int p_intModo)
{
    try {
        if (!m_estado.booValor_Iniciado())
            return false;
        if (p_intModo == 0 || p_intModo == 1) {
            if (AnalizarComoNif()) {
                m_estado.booFormato_Correcto(true);
                m_booEsPF = true;
            }
        }
        if ((p_intModo == 0 && !m_booEsPF) || p_intModo == 2) {
            if (AnalizarComoCif()) {
                m_estado.booFormato_Correcto(true);
                m_booEsPJ = true;
            }
        }
        // The readers have run by now, so a recognised number keeps its kind and control
        // characters; another text is accepted with neither kind set.
        if (m_booDesconocido)
            m_estado.booFormato_Correcto(true);
        return m_estado.booFormato_Correcto();
    } catch (...) {
        MostrarError(QStringLiteral("[ValNif] Analizar"));
        return false;
    }
}

bool clsValNIF::AnalizarComoNif()
{
    try {
        const QString v = m_estado.strValor();
        if (!nueveCaracteres(v))
            return false;
        QChar c = v.at(0);
        if (isDigit(c))
            c = QLatin1Char('0');
        marcar(kListaPF, c);
        if (!kListaPF.contains(c)) {
            m_estado.intError(4);
            return false;
        }
        // The number runs to the eighth character; a first letter counts as 0.
        const QString number = c == QLatin1Char('0') ? v.left(8) : v.mid(1, 7);
        if (!allDigits(number)) {
            m_estado.intError(5);
            return false;
        }
        const int n = number.toInt();
        if (n != 1) {
            // The table is shifted by one against the remainder: 12345678 leaves 14, which takes
            // index 13, Z; X1234567 leaves 19, index 18, L.
            const int r = n % 23;
            m_strLetra_Control = kLetrasPF.mid(r == 0 ? 22 : r - 1, 1);
        }
        return true;
    } catch (...) {
        MostrarError(QStringLiteral("[ValNif] AnalizarComoNif"));
        return false;
    }
}

bool clsValNIF::AnalizarComoCif()
{
    try {
        const QString v = m_estado.strValor();
        if (!nueveCaracteres(v))
            return false;
        const QChar first = v.at(0);
        if (isDigit(first)) {
            m_estado.intError(3);
            return false;
        }
        marcar(kListaPJ, first);
        if (!kListaPJ.contains(first)) {
            m_estado.intError(4);
            return false;
        }
        const QString digits = v.mid(1, 7);
        if (!allDigits(digits)) {
            m_estado.intError(5);
            return false;
        }
        // Digits 1, 3, 5 and 7 are doubled and the digits of the product added; digits 2, 4 and 6
        // count as they are. For 1234567 that is 2+2+6+4+1+6+5 = 26, so control is 4: digit 4,
        // letter D.
        int sum = 0;
        for (int i = 0; i < 7; ++i) {
            const int d = digits.at(i).digitValue();
            if (i % 2 == 1) {
                sum += d;
            } else {
                const int twice = 2 * d;
                sum += twice / 10 + twice % 10;
            }
        }
        int control = 10 - sum % 10;
        // A sum ending in 0 gives 10, which is no single digit and lies past the letter table; it
        // becomes 0, letter J.
        if (control == 10)
            control = 0;
        // Left empty for N, so the digit comparison in Validar can't match and just the letter
        // passes.
        if (first != QLatin1Char('N'))
            m_strDigito_Control = QString::number(control);
        m_strLetra_Control = kLetrasPJ.mid(control, 1);
        return true;
    } catch (...) {
        MostrarError(QStringLiteral("[ValNif] AnalizarComoCif"));
        return false;
    }
}

bool clsValNIF::Validar(int p_intModo)
{
    try {
        if (!m_estado.booValor_Iniciado() || !booFmt_Correcto())
            return false;
        const QString v = m_estado.strValor();
        const QString last = v.right(1);
        if ((p_intModo == 0 || p_intModo == 1) && booPF()) {
            if (m_strLetra_Control == last)
                m_estado.booValor_Correcto(true);
        }
        // With the digits 1234567, A accepts both 4 and D at the end, while P accepts D alone.
        if ((p_intModo == 0 || p_intModo == 2) && booPJ()) {
            // Public bodies and non-resident entities end in the letter.
            if (!booPJOrganismoEstatalLocal() && m_strDigito_Control == last)
                m_estado.booValor_Correcto(true);
            else if (m_strLetra_Control == last)
                m_estado.booValor_Correcto(true);
        }
        if (m_booDesconocido)
            m_estado.booValor_Correcto(true);
        return m_estado.booValor_Correcto();
    } catch (...) {
        MostrarError(QStringLiteral("[ValNif] Validar"));
        return false;
    }
}

void clsValNIF::booDesconocido(bool p_booDesconocido)
{
    if (p_booDesconocido == m_booDesconocido)
        return;
    m_booDesconocido = p_booDesconocido;
    if (m_estado.booValor_Iniciado()) {
        // The held text is unchanged, so the flag must be raised by hand or Asignar_Valor would
        // skip the analysis. Mode 0 applies here whichever setter brought the text, so a W number
        // taken as an entity becomes a person number.
        m_estado.booValor_Cambiado(true);
        Asignar_Valor(m_estado.strValor(), 0);
    }
}

bool clsValNIF::marcado(const QString &list, QChar letter) const
{
    const qsizetype at = list.indexOf(letter);
    // The mark is empty until a first text reaches marcar, hence the size check.
    return at >= 0 && at < m_strMarca.size() && m_strMarca.at(at) == QLatin1Char('X');
}

// The flag has to be tested along with the mark, since the same position means different letters
// in the two lists: index 1 is K for a person and B for an entity.
bool clsValNIF::tipoPF(QChar letter) const
{
    return booPF() && marcado(kListaPF, letter);
}

bool clsValNIF::tipoPJ(QChar letter) const
{
    return booPJ() && marcado(kListaPJ, letter);
}

bool clsValNIF::booPFNormal() const
{
    return tipoPF(QLatin1Char('0'));
}
bool clsValNIF::booPFMenorDeEdad() const
{
    return tipoPF(QLatin1Char('K'));
}
bool clsValNIF::booPFResidenteEnExtranjero() const
{
    return tipoPF(QLatin1Char('L'));
}
bool clsValNIF::booPFExtranjeroConNie() const
{
    return tipoPF(QLatin1Char('X'));
}
bool clsValNIF::booPFExtranjeroConNieNoResidente() const
{
    return tipoPF(QLatin1Char('M'));
}
bool clsValNIF::booPFExtranjeroSinNie() const
{
    return tipoPF(QLatin1Char('T'));
}
bool clsValNIF::booPFProvisionalZel() const
{
    return tipoPF(QLatin1Char('W'));
}
bool clsValNIF::booPJSociedadAnonima() const
{
    return tipoPJ(QLatin1Char('A'));
}
bool clsValNIF::booPJSociedadLimitada() const
{
    return tipoPJ(QLatin1Char('B'));
}
bool clsValNIF::booPJSociedadColectiva() const
{
    return tipoPJ(QLatin1Char('C'));
}
bool clsValNIF::booPJSociedadComanditaria() const
{
    return tipoPJ(QLatin1Char('D'));
}
bool clsValNIF::booPJComunidadDeBienes() const
{
    return tipoPJ(QLatin1Char('E'));
}
bool clsValNIF::booPJSociedadCooperativa() const
{
    return tipoPJ(QLatin1Char('F'));
}
bool clsValNIF::booPJAsociacion() const
{
    return tipoPJ(QLatin1Char('G'));
}
bool clsValNIF::booPJComunidadDePropietarios() const
{
    return tipoPJ(QLatin1Char('H'));
}
bool clsValNIF::booPJEntidadNoResidente() const
{
    return tipoPJ(QLatin1Char('N'));
}
bool clsValNIF::booPJCorporacionLocal() const
{
    return tipoPJ(QLatin1Char('P'));
}
bool clsValNIF::booPJOrganismoAutonomo() const
{
    return tipoPJ(QLatin1Char('Q'));
}
bool clsValNIF::booPJOrganoDeLaAdministracion() const
{
    return tipoPJ(QLatin1Char('S'));
}
bool clsValNIF::booPJOrganismoEstatalLocal() const
{
    return booPJCorporacionLocal() || booPJOrganismoAutonomo() || booPJOrganoDeLaAdministracion();
}
// True just for a text read in mode 2: in mode 0 the person reading takes a W with seven digits,
// and a W text it refuses fails the entity reading too.
bool clsValNIF::booPJProvisionalZel() const
{
    return tipoPJ(QLatin1Char('W'));
}

} // namespace general

/*
 * Checks a fixed number by deriving its control letter from the seven digits and comparing it with
 * the last character. Asignar_Valor normalises and stores the text, Analizar checks the form and
 * derives the letter, and Validar compares it; a trapped failure ends quietly at the step where it
 * arose.
 */
#include "general/clsValNumFijo.h"

#include "general/FuncionesBasicas.h"
#include "general/ValidacionUtil.h"
#include "runtime/Strings.h"

namespace general {

using namespace validacion;

namespace {

const QString kLetras = QStringLiteral("ABCDEFGHYJKLMNXPQRSTUVW");

} // namespace

void clsValNumFijo::Iniciar_Propiedades()
{
    // strTipo returns its field whatever the form, so the type of the previous text has to be
    // cleared here.
    m_strLetraControl.clear();
    m_strTipo.clear();
}

void clsValNumFijo::Asignar_Valor(const QString &p_strValor)
{
    try {
        QString t = runtime::uCase(runtime::trim(p_strValor));
        if (m_booAutoFormato)
            t = rellenarConCeros(t, 7);
        m_estado.strValor(t);
        if (m_estado.booValor_Iniciado() && m_estado.booValor_Cambiado()) {
            Iniciar_Propiedades();
            if (Analizar())
                Validar();
        }
        m_estado.booValor_Cambiado(false);
    } catch (...) {
    }
}

bool clsValNumFijo::Analizar()
{
    try {
        const QString v = m_estado.strValor();
        if (v.isEmpty())
            return false;
        // A first character that isn't a digit is taken as the type, with no list to restrict it.
        const qsizetype start = isDigit(v.front()) ? 0 : 1;
        const qsizetype rest = v.size() - start;
        if (rest > 8) {
            m_estado.intError(1);
            return false;
        }
        if (rest < 8) {
            m_estado.intError(2);
            return false;
        }
        const QString block = v.mid(start, 7);
        if (!allDigits(block)) {
            m_estado.intError(5);
            return false;
        }
        const QString check = QStringLiteral("1048") + block;
        int s1 = 0;
        int s2 = 0;
        for (qsizetype i = 0; i < check.size(); ++i)
            (i % 2 == 0 ? s1 : s2) += check.at(i).digitValue();
        // For 1234567 the sums over 10481234567 are 21 and 20; 2120 leaves 4 after division by 23,
        // letter E. Neither sum can pass 41, so two places are enough for each.
        const QString joined = FuncionesBasicas::strAlinNumeroDer(QString::number(s1), 2) +
                               FuncionesBasicas::strAlinNumeroDer(QString::number(s2), 2);
        const int n = joined.toInt();
        m_strLetraControl = kLetras.mid(n % 23, 1);
        m_strTipo = start == 0 ? QString() : v.left(1);
        m_estado.booFormato_Correcto(true);
        return true;
    } catch (...) {
        return false;
    }
}

bool clsValNumFijo::Validar()
{
    try {
        if (!m_estado.booValor_Iniciado() || !booFmtCorrecto())
            return false;
        if (m_strLetraControl == m_estado.strValor().right(1))
            m_estado.booValor_Correcto(true);
        return m_estado.booValor_Correcto();
    } catch (...) {
        return false;
    }
}

} // namespace general

/*
 * Takes a typed date apart into day, month and year, settles the century, checks the result
 * against the calendar and serves it in several layouts. strValor drives this: it resets the
 * parts, runs Analizar and, if that succeeds, Validar_Fecha. A change of separators, format or
 * year limits sends the stored text down the same path through reanalizar. The readers depend on
 * the format being correct, not on the date being valid, so a well-formed but impossible date can
 * still be read. Exceptions caught while parsing or formatting end as error 100.
 */
#include "general/clsValFecha.h"

#include "general/ValidacionUtil.h"

namespace general {

using namespace validacion;

namespace {

// One letter a month from January: "S" for a month of 31 days.
const QString kMeses31 = QStringLiteral("SNSNSNSSNSNS");

// A day or month of one digit gets a "0" in front.
QString dosDigitos(const QString &digitos)
{
    // An empty text stays empty, so a refused date does not turn into a lone "0".
    return digitos.size() == 1 ? QLatin1Char('0') + digitos : digitos;
}

} // namespace

clsValFecha::clsValFecha()
{
    // This resets what was read from a text but not the settings below, which therefore survive
    // each new value.
    Iniciar_Propiedades();
    m_strSeparadores_Validos = QStringLiteral("/-.");
    m_intAno_Menor_Valido = 1500;
    m_intAno_Mayor_Valido = 2500;
    m_Formato = tipffDDMMAAAA;
}

void clsValFecha::Iniciar_Propiedades()
{
    m_booError = false;
    m_intNum_Digitos_Dia = 0;
    m_intDia = 0;
    m_strDia.clear();
    m_intNum_Digitos_Mes = 0;
    m_intMes = 0;
    m_strMes.clear();
    m_intNum_Digitos_Ano = 0;
    m_intAno = 0;
    m_strAno.clear();
    m_booHay_Separador = false;
    // "0" stands for no separator; m_booHay_Separador tells whether the character means anything.
    m_strSeparador = QStringLiteral("0");
    m_intAno_con_siglo = 0;
    m_strAno_con_Siglo.clear();
}

// Called from catch blocks. The code 100 it leaves in m_estado also makes Analizar stop, since its
// check looks for an error above 0.
void clsValFecha::MostrarError(const QString &title)
{
    clsValidacion::MostrarError(title, clsValidacion::errorCapturado());
    m_estado.intError(100);
}

void clsValFecha::strValor(const QString &p_strValor)
{
    try {
        m_estado.strValor(p_strValor);
        if (m_estado.booValor_Iniciado() && m_estado.booValor_Cambiado()) {
            // The reset has to come before the parsing: leerComponente appends to the texts and
            // counts on from the stored digit counts, so old digits would run into the new ones.
            Iniciar_Propiedades();
            if (Analizar())
                Validar_Fecha();
        }
        m_estado.booValor_Cambiado(false);
    } catch (...) {
        MostrarError(QStringLiteral("Let_strValor"));
    }
}

void clsValFecha::reanalizar()
{
    if (m_estado.booValor_Iniciado()) {
        // The text is the same as before, so the changed flag is raised by hand to have it parsed
        // under the new settings.
        m_estado.booValor_Cambiado(true);
        strValor(m_estado.strValor());
    }
}

void clsValFecha::strSeparadores_Validos(const QString &p_strSeparadores)
{
    if (p_strSeparadores == m_strSeparadores_Validos)
        return;
    m_strSeparadores_Validos = p_strSeparadores;
    reanalizar();
}

void clsValFecha::Formato(tipFormatoFecha p_Formato)
{
    if (p_Formato == m_Formato)
        return;
    m_Formato = p_Formato;
    reanalizar();
}

void clsValFecha::intAno_Mayor_Valido(int16_t p_intAno)
{
    // A refused limit is ignored silently, so order matters when moving both: from 1500-1600 to
    // 1700-1800 the upper limit must go first, because 1700 is not below 1600.
    if (p_intAno < 1500 || p_intAno > 2500 || p_intAno == m_intAno_Mayor_Valido ||
        p_intAno <= m_intAno_Menor_Valido)
        return;
    m_intAno_Mayor_Valido = p_intAno;
    reanalizar();
}

void clsValFecha::intAno_Menor_Valido(int16_t p_intAno)
{
    // The mirror case: from 1700-1800 down to 1500-1600 the lower limit must go first.
    if (p_intAno < 1500 || p_intAno > 2500 || p_intAno == m_intAno_Menor_Valido ||
        p_intAno >= m_intAno_Mayor_Valido)
        return;
    m_intAno_Menor_Valido = p_intAno;
    reanalizar();
}

bool clsValFecha::isSeparator(QChar c) const
{
    // An empty list accepts any character; leerComponente has already dealt with digits by the
    // time it asks.
    return m_strSeparadores_Validos.isEmpty() || m_strSeparadores_Validos.contains(c);
}

// Positions count from 1; a reader answers the position after what it read, 0 after a
// finding. A day or year read first may be followed by a separator of the list, which
// ends the day but not the year; the month only takes the separator found before it.
qsizetype clsValFecha::leerComponente(qsizetype p, int16_t maxDigitos, Separador regla,
                                      int16_t codigo, QString &texto, int16_t &digitos,
                                      int16_t &valor, const QString &title)
{
    try {
        const QString t = m_estado.strValor();
        qsizetype i = p;
        bool hallazgo = false;
        // "5/3/2024" read day first: the day takes "5" and "/" and answers 3, the month takes "3"
        // and "/" and answers 5, the year takes four digits and answers 9, one past the end.
        while (i <= t.size()) {
            const QChar c = t.at(i - 1);
            if (isDigit(c)) {
                // A full component leaves the next digit unread for the following one, which is
                // how "05032024" is split without separators.
                if (digitos == maxDigitos)
                    break;
                texto += c;
                ++digitos;
                ++i;
                continue;
            }
            // The second separator must equal the first: in "5/3-2024" the "-" is a finding and
            // gives the month code, 2.
            if (regla == Separador::ElEncontrado && m_booHay_Separador &&
                QString(c) == m_strSeparador) {
                ++i;
                break;
            }
            if ((regla == Separador::Termina || regla == Separador::Sigue) && isSeparator(c)) {
                m_booHay_Separador = true;
                m_strSeparador = QString(c);
                ++i;
                // For a year read first the loop goes on: in "2024/03/05" it takes the "/" and
                // then stops at the "0", because four digits are already held.
                if (regla == Separador::Termina)
                    break;
                continue;
            }
            hallazgo = true;
            break;
        }
        // A component without digits is refused too, as in "/3/2024", where the separator ends the
        // day at once, or when the text runs out early.
        if (hallazgo || digitos == 0) {
            m_booError = true;
            m_estado.intError(codigo);
            return 0;
        }
        // At most four digits get here, so the value is 9999 at most and fits in 16 bits.
        valor = int16_t(texto.toInt());
        return i;
    } catch (...) {
        MostrarError(title);
        return 0;
    }
}

qsizetype clsValFecha::Analizar_Dia(qsizetype p, bool separatorAllowed)
{
    // A day read last takes no separator, so a trailing one, as in "2024/03/05/", is refused with
    // code 1.
    return leerComponente(p, 2, separatorAllowed ? Separador::Termina : Separador::Ninguno, 1,
                          m_strDia, m_intNum_Digitos_Dia, m_intDia,
                          QStringLiteral("[ValFecha]Analizar_Dia"));
}

qsizetype clsValFecha::Analizar_Mes(qsizetype p)
{
    // The month is in the middle in both formats, so its rule is fixed.
    return leerComponente(p, 2, Separador::ElEncontrado, 2, m_strMes, m_intNum_Digitos_Mes,
                          m_intMes, QStringLiteral("[ValFecha]Analizar_Mes"));
}

qsizetype clsValFecha::Analizar_Ano(qsizetype p, bool separatorAllowed)
{
    return leerComponente(p, 4, separatorAllowed ? Separador::Sigue : Separador::Ninguno, 3,
                          m_strAno, m_intNum_Digitos_Ano, m_intAno,
                          QStringLiteral("[ValFecha]Analizar_Ano"));
}

bool clsValFecha::Analizar()
{
    try {
        if (!m_estado.booValor_Iniciado())
            return false;
        // The readers are chained with ||, so each starts where the one before ended and the first
        // failure keeps the rest from running.
        const auto failed = [this](qsizetype p) { return m_estado.intError() > 0 || p == 0; };
        qsizetype p = 0;
        switch (m_Formato) {
        case tipffDDMMAAAA:
            if (failed(p = Analizar_Dia(1, true)) || failed(p = Analizar_Mes(p)) ||
                failed(p = Analizar_Ano(p, false)))
                return false;
            break;
        case tipffaaaammdd:
            if (failed(p = Analizar_Ano(1, true)) || failed(p = Analizar_Mes(p)) ||
                failed(p = Analizar_Dia(p, false)))
                return false;
            break;
        default:
            return false;
        }
        // After a full read p is the length plus 1. In "050320245" the year stops at position 9
        // with one digit left over, which gives code 4.
        if (p <= m_estado.strValor().size()) {
            m_estado.intError(4);
            return false;
        }
        // Must come before the century step, which does nothing until booFmt_Correcto() holds.
        m_estado.booFormato_Correcto(true);
        Asignar_Siglo_Ano();
        return true;
    } catch (...) {
        MostrarError(QStringLiteral("[ValFecha]Analizar"));
        return false;
    }
}

void clsValFecha::Asignar_Siglo_Ano()
{
    try {
        if (!m_estado.booValor_Iniciado() || !booFmt_Correcto())
            return;
        // The number of digits typed decides, not the value: "5" becomes 2005, but "05" has two
        // digits and becomes 1905.
        switch (m_intNum_Digitos_Ano) {
        case 1:
            m_intAno_con_siglo = int16_t(m_intAno + 2000);
            m_strAno_con_Siglo = QStringLiteral("200") + m_strAno;
            break;
        case 2:
            // The pivot is 3: 00-03 are this century, 04-99 the last one.
            if (m_intAno > 3) {
                m_intAno_con_siglo = int16_t(m_intAno + 1900);
                m_strAno_con_Siglo = QStringLiteral("19") + m_strAno;
            } else {
                m_intAno_con_siglo = int16_t(m_intAno + 2000);
                m_strAno_con_Siglo = QStringLiteral("20") + m_strAno;
            }
            break;
        case 3:
            // Three digits lack just the first one: "998" becomes 1998 and "024" becomes 2024.
            if (m_intAno >= 500) {
                m_intAno_con_siglo = int16_t(m_intAno + 1000);
                m_strAno_con_Siglo = QStringLiteral("1") + m_strAno;
            } else {
                m_intAno_con_siglo = int16_t(m_intAno + 2000);
                m_strAno_con_Siglo = QStringLiteral("2") + m_strAno;
            }
            break;
        case 4:
            // Four digits are taken as typed; the year limits are applied later, in Validar_Fecha.
            m_intAno_con_siglo = m_intAno;
            m_strAno_con_Siglo = m_strAno;
            break;
        default:
            break;
        }
    } catch (...) {
        MostrarError(QStringLiteral("Asignar_Siglo_Ano"));
    }
}

bool clsValFecha::booBisiesto(int16_t p_intAno)
{
    if (p_intAno == 0)
        return false;
    // Years ending in 00 are judged by their century: 1900 gives 19, not divisible by 4, so no
    // leap year; 2000 gives 20 and is one.
    if (p_intAno % 100 != 0)
        return p_intAno % 4 == 0;
    return (p_intAno / 100) % 4 == 0;
}

bool clsValFecha::Validar_Fecha()
{
    try {
        if (!m_estado.booValor_Iniciado() || !booFmt_Correcto())
            return false;
        // The first test that matches sets the code, so day 32 in month 13 reports 10. The month
        // range has to be tested before kMeses31 is indexed with month - 1. Years equal to a limit
        // pass.
        int16_t code = 0;
        // A day or month of 0 is refused with the day or month code.
        if (m_intDia > 31 || m_intDia < 1)
            code = 10;
        else if (m_intMes > 12 || m_intMes < 1)
            code = 11;
        else if (m_intAno_con_siglo > m_intAno_Mayor_Valido)
            code = 12;
        else if (m_intAno_con_siglo < m_intAno_Menor_Valido)
            code = 13;
        else if (kMeses31.at(m_intMes - 1) != QLatin1Char('S') && m_intDia == 31)
            code = 14;
        else if (m_intDia > 28 && m_intMes == 2) {
            // February 31 has already been caught as 14, so 15 means February 30, and 16 means
            // February 29 in a common year such as 2023.
            if (m_intDia > 29)
                code = 15;
            else if (!booBisiesto(m_intAno_con_siglo))
                code = 16;
        }
        if (code != 0) {
            m_estado.intError(code);
            return false;
        }
        m_estado.booValor_Correcto(true);
        return true;
    } catch (...) {
        // Unlike the other steps, an exception here sets no error code; the date just does not
        // become valid.
        return false;
    }
}

int16_t clsValFecha::intDia() const
{
    // This gate, repeated in the readers below, holds back parts of a refused text: "12/x" leaves
    // 12 in m_intDia, yet the answer is 0.
    return booFmt_Correcto() ? m_intDia : 0;
}
int16_t clsValFecha::intNum_Digitos_Dia() const
{
    return booFmt_Correcto() ? m_intNum_Digitos_Dia : 0;
}
int16_t clsValFecha::intNum_Digitos_Mes() const
{
    return booFmt_Correcto() ? m_intNum_Digitos_Mes : 0;
}
int16_t clsValFecha::intNum_Digitos_Ano() const
{
    return booFmt_Correcto() ? m_intNum_Digitos_Ano : 0;
}
int16_t clsValFecha::intMes() const
{
    return booFmt_Correcto() ? m_intMes : 0;
}
int16_t clsValFecha::intAno() const
{
    // The year as typed: "24" gives 24 here and 1924 from intAno_con_siglo.
    return booFmt_Correcto() ? m_intAno : 0;
}
int16_t clsValFecha::intAno_con_siglo() const
{
    return booFmt_Correcto() ? m_intAno_con_siglo : 0;
}
QString clsValFecha::strDia() const
{
    return booFmt_Correcto() ? m_strDia : QString();
}
bool clsValFecha::booHay_Separador() const
{
    return booFmt_Correcto() && m_booHay_Separador;
}
QString clsValFecha::strMes() const
{
    return booFmt_Correcto() ? m_strMes : QString();
}
QString clsValFecha::strSeparador() const
{
    // For a correct date typed without separators this is the "0" set by Iniciar_Propiedades, so
    // ask booHay_Separador first.
    return booFmt_Correcto() ? m_strSeparador : QString();
}
QString clsValFecha::strAno() const
{
    return booFmt_Correcto() ? m_strAno : QString();
}

QString clsValFecha::strMes_mm() const
{
    return dosDigitos(strMes());
}

QString clsValFecha::strDia_dd() const
{
    return dosDigitos(strDia());
}

QString clsValFecha::strAno_con_Siglo() const
{
    return booFmt_Correcto() ? m_strAno_con_Siglo : QString();
}
QString clsValFecha::strAno_aaaa() const
{
    return strAno_con_Siglo();
}
QString clsValFecha::strAno_aa() const
{
    // Cut from the full year and not from the typed one, so that a typed "5" gives "05".
    return strAno_con_Siglo().right(2);
}

QString clsValFecha::strFecha_ddmmaa() const
{
    // The parts carry their own gate, so a refused text gives an empty result. "5/3/24" gives
    // "050324".
    return strDia_dd() + strMes_mm() + strAno_aa();
}
QString clsValFecha::strFecha_ddmmaaaa() const
{
    return strDia_dd() + strMes_mm() + strAno_aaaa();
}
QString clsValFecha::strFecha_aaaammdd() const
{
    return strAno_aaaa() + strMes_mm() + strDia_dd();
}

runtime::Variant clsValFecha::strFecha_aammdd() const
{
    // The empty Variant lets a caller tell a missing date from a text.
    if (!booFmt_Correcto())
        return runtime::Variant();
    return runtime::Variant(strAno_aa() + strMes_mm() + strDia_dd());
}

QString clsValFecha::strFecha() const
{
    switch (m_Formato) {
    case tipffDDMMAAAA:
        return strFecha_ddmmaaaa();
    case tipffaaaammdd:
        return strFecha_aaaammdd();
    default:
        return QString();
    }
}

QString clsValFecha::separatorFor(const runtime::Variant &argument) const
{
    // Only the first character of the argument counts. An empty or blank one falls back to the
    // separator that was typed, and then to "/".
    const QString given = argument.isEmpty() ? QString() : argument.toString().left(1);
    if (!given.isEmpty() && given != QLatin1String(" "))
        return given;
    return m_booHay_Separador ? m_strSeparador : QStringLiteral("/");
}

QString clsValFecha::conSeparador(const QString &a, const QString &b, const QString &c,
                                  const runtime::Variant &argument, const char *title)
{
    try {
        if (!booFmt_Correcto())
            return QString();
        // Typed as "5-3-2024" and asked for day first with a four-digit year, this gives
        // "05-03-2024"; with "/" as the argument it gives "05/03/2024".
        const QString s = separatorFor(argument);
        return a + s + b + s + c;
    } catch (...) {
        // This writes the error state, which is why the strFechaS readers are not const.
        MostrarError(QString::fromLatin1(title));
        return QString();
    }
}

QString clsValFecha::strFechaS_ddmmaa(const runtime::Variant &p_strSeparador)
{
    return conSeparador(strDia_dd(), strMes_mm(), strAno_aa(), p_strSeparador,
                        "Get_strFechaS_ddmmaa");
}

QString clsValFecha::strFechaS_ddmmaaaa(const runtime::Variant &p_strSeparador)
{
    return conSeparador(strDia_dd(), strMes_mm(), strAno_aaaa(), p_strSeparador,
                        "Get_strFechaS_ddmmaaaa");
}

QString clsValFecha::strFechaS_aammdd(const runtime::Variant &p_strSeparador)
{
    return conSeparador(strAno_aa(), strMes_mm(), strDia_dd(), p_strSeparador,
                        "Get_strFechaS_aammdd");
}

QString clsValFecha::strFechaS_aaaammdd(const runtime::Variant &p_strSeparador)
{
    return conSeparador(strAno_aaaa(), strMes_mm(), strDia_dd(), p_strSeparador,
                        "Get_strFechaS_aaaammdd");
}

QString clsValFecha::strFechaS()
{
    // The layout follows the format the date was typed in, so the order of the parts is kept while
    // short ones are filled out.
    switch (m_Formato) {
    case tipffDDMMAAAA:
        return strFechaS_ddmmaaaa();
    case tipffaaaammdd:
        return strFechaS_aaaammdd();
    default:
        return QString();
    }
}

} // namespace general

/*
 * Builds a declaration, checks it against its rules and turns it into the value maps for printing
 * and for the file. A declaration is a collection of four object collections under upper-case
 * names; booNuevo creates them, and the other methods expect to find them. The rules read values
 * through leer, which raises when it cannot read, and record each broken rule in p_Errores through
 * Hallazgo. Each public step catches exceptions and answers false, so false means either a
 * recorded finding or a failure shown in a box. The managers for parameters, messages and errors
 * are shared by the process and must exist before validating.
 */
#include "printmodule/clsDeclaracion110.h"

#include "common/FuncConversionYColecciones.h"
#include "general/clsValBanco.h"
#include "general/clsValNIF.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "printservices/ClsGestorErrores.h"
#include "printservices/clsGestorMensajes.h"
#include "printservices/clsGestorParametros.h"
#include "runtime/Currency.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <limits>

using runtime::Collection;
using runtime::Currency;

namespace printmodule {

namespace {
// The order matters: booObtenerMAC_FIC takes the first three by index and XMLIMP separately after
// them, so a new name must not shift these places.
const QStringList kObjetos = {QStringLiteral("DECLARANTE"), QStringLiteral("DEC110"),
                              QStringLiteral("OTROS"), QStringLiteral("XMLIMP")};
const QString kGRV = QStringLiteral("GRV");

// Two digits with a leading zero: 1 gives "PARTIDA01", 34 gives "PARTIDA34".
QString partida(int n)
{
    return QStringLiteral("PARTIDA%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Sum of the leading numbers of the four account texts.
double sumaCuenta(const QString &a, const QString &b, const QString &c, const QString &d)
{
    // Not an account number, only a way to see whether something was filled in: blanks and zeros
    // add up to 0, while "0049" in one part alone gives 49.
    return runtime::val(a) + runtime::val(b) + runtime::val(c) + runtime::val(d);
}
} // namespace

// Finds one object of the declaration by its name, trimmed and in upper case like the keys
// booAgregarObjeto stores. The reference points into the declaration and is good only while the
// object stays there. An item that is not a collection raises 424, so callers need no test of
// their own.
Collection &instancia(Collection &p_Declaracion, const QString &p_strObjeto)
{
    const auto col = p_Declaracion.item(p_strObjeto.trimmed().toUpper()).toCollection();
    if (!col)
        runtime::raise(424, QStringLiteral("No existe el objeto '%1'").arg(p_strObjeto));
    return *col;
}

// ---- Objects and value maps ----

bool clsDeclaracion110::booAgregarObjeto(objects::clsgestorObjetos &p_GestorObjetos,
                                         const QString &p_strObjeto, Collection &p_Declaracion)
{
    return platform::failure::guarded(QStringLiteral("Agregar Objeto"), false, [&]() -> bool {
        const QString clave = p_strObjeto.trimmed().toUpper();
        auto col = runtime::newCollection();
        // The object joins the declaration only after it has been created in full; a refusal
        // leaves the declaration as it was.
        if (!p_GestorObjetos.booCrearObjeto(clave, *col))
            return false;
        p_Declaracion.add(col, clave);
        return true;
    });
}

bool clsDeclaracion110::booNuevo(objects::clsgestorObjetos &p_GestorObjetos,
                                 Collection &p_Declaracion)
{
    // Ends at the first object that fails; those added before it stay in the declaration, so after
    // false it is incomplete.
    for (const QString &nombre : kObjetos)
        if (!booAgregarObjeto(p_GestorObjetos, nombre, p_Declaracion))
            return false;
    return true;
}

bool clsDeclaracion110::booObtenerMAC_IMP(objects::clsgestorObjetos &p_GestorObjetos,
                                          Collection &p_ValoresDeclaracion, Collection &p_MAC_IMP)
{
    return platform::failure::guarded(QStringLiteral("Obtener MAC IMP"), false, [&]() -> bool {
        // Emptied first, because the values of all four objects gather in this one map. After a
        // failure it can hold the values of the objects that came before.
        p_MAC_IMP.clear();
        for (const QString &nombre : kObjetos)
            if (!p_GestorObjetos.booObtenerMAC_IMP(instancia(p_ValoresDeclaracion, nombre), nombre,
                                                   p_MAC_IMP, false))
                return false;
        return true;
    });
}

bool clsDeclaracion110::booObtenerMAC_FIC(objects::clsgestorObjetos &p_GestorObjetos,
                                          Collection &p_ValoresDeclaracion, Collection &p_MAC_FIC)
{
    bool correcto = true;
    try {
        p_MAC_FIC.clear();
        // Objects are taken in order until one fails; the later stages test the same flag, so
        // nothing more is added after a failure.
        for (int i = 0; i < 3 && correcto; ++i) {
            const QString &nombre = kObjetos.at(i);
            correcto = p_GestorObjetos.booObtenerMAC_FIC(instancia(p_ValoresDeclaracion, nombre),
                                                         nombre, p_MAC_FIC, false);
            // Done right after OTROS has put its values in the map. booContador supplies the key
            // under which PDF_RESULTADO was stored, and the dots are taken out of that value:
            // "1.234,56" becomes "1234,56". Without a key, or with the key absent from the map,
            // nothing changes.
            if (nombre == QLatin1String("OTROS")) {
                QString clave;
                if (p_GestorObjetos.booContador(QStringLiteral("OTROS"),
                                                QStringLiteral("PDF_RESULTADO"),
                                                instancia(p_ValoresDeclaracion, nombre), clave) &&
                    p_MAC_FIC.contains(clave))
                    SustituirValor(p_MAC_FIC, clave,
                                   strEliminarCaracter(p_MAC_FIC.item(clave).toString(), '.'));
            }
        }
        if (correcto)
            correcto = p_GestorObjetos.booObtenerMAC_FIC(
                instancia(p_ValoresDeclaracion, QStringLiteral("XMLIMP")), QStringLiteral("XMLIMP"),
                p_MAC_FIC, false);
        // The entries of all four objects go into one inner collection, which joins the map under
        // its own key only when each of them succeeded.
        auto tabla = runtime::newCollection();
        for (const QString &nombre : kObjetos) {
            if (!correcto)
                break;
            correcto = p_GestorObjetos.booObtenerTablaPartidas(
                instancia(p_ValoresDeclaracion, nombre), nombre, *tabla, false);
        }
        if (correcto)
            p_MAC_FIC.add(tabla, QStringLiteral("TABLA_PARTIDAS"));
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Obtener MAC FIC"), e);
        correcto = false;
    }
    return correcto;
}

void clsDeclaracion110::DebugValores(const QString &, objects::clsgestorObjetos &, Collection &) {}

// Drops every occurrence of the character and then the blanks at both ends: " 1.234.567,89 " gives
// "1234567,89".
QString clsDeclaracion110::strEliminarCaracter(const QString &p_strTexto, QChar p_chrCaracter)
{
    QString r;
    for (const QChar c : p_strTexto)
        if (c != p_chrCaracter)
            r += c;
    return r.trimmed();
}

void clsDeclaracion110::SustituirValor(Collection &p_col, const QString &p_strClave,
                                       const QString &p_strValor)
{
    // The old value goes out before the new one comes in under the same key. booObtenerMAC_FIC
    // makes sure beforehand that the key exists.
    platform::failure::step(QStringLiteral("Sustituir Valor "), [&] {
        p_col.remove(p_strClave);
        p_col.add(p_strValor, p_strClave);
    });
}

// ---- Rules ----

int16_t clsDeclaracion110::intObtenerNumeroPalabras(const QString &p_strTexto)
{
    // Counts the starts of words, so several separators in a row make one gap: "GARCIA PEREZ, ANA"
    // gives 3. Only blanks and commas separate; a hyphenated name is one word, and an empty text
    // gives 0.
    int16_t n = 0;
    bool enPalabra = false;
    for (const QChar c : p_strTexto) {
        const bool separador = c == QLatin1Char(' ') || c == QLatin1Char(',');
        if (!separador && !enPalabra)
            ++n;
        enPalabra = !separador;
    }
    return n;
}

// Reads one property of an object in the type the rule needs. A failed read raises 5 instead of
// returning the empty value, because a rule would take that for a real zero or blank; the guard
// around the rule then makes the validation false.
template <typename T>
T clsDeclaracion110::leer(objects::clsgestorObjetos &g, Collection &decl, const QString &obj,
                          const QString &prop) const
{
    T valor{};
    if (!g.RecuperarValor(obj, prop, valor, instancia(decl, obj)))
        runtime::raise(5, QStringLiteral("No se ha podido leer %1.%2").arg(obj, prop));
    return valor;
}

// Goes with each finding so that it can be tied to its declaration. The rules read it first, so a
// declaration without a readable reference fails before anything is checked.
QString clsDeclaracion110::strReferencia(objects::clsgestorObjetos &g, Collection &decl) const
{
    return leer<QString>(g, decl, QStringLiteral("OTROS"), QStringLiteral("REFERENCIA"));
}

// Without the parameter manager the language is simply empty, which is enough for looking up
// texts.
QString clsDeclaracion110::strIdioma() const
{
    return clsGestorParametros ? clsGestorParametros->strParametro(QStringLiteral("IDIOMA"))
                               : QString();
}

bool clsDeclaracion110::booEsInternet() const
{
    // Raises instead of answering no, since a silent no would switch off the rules that apply only
    // to the Internet.
    if (!clsGestorParametros)
        runtime::raise(91);
    // The presence of a text decides, not its content: even "N" counts as yes.
    return !clsGestorParametros->strParametro(QStringLiteral("F_INTERNET")).isEmpty();
}

// Records one broken rule: the message of that code in the current language, followed by the
// detail, under the number of the declaration in process. No separator is put between the two, so
// the spacing must come from the message or the detail. Trimming is asked for only by the rule on
// the total debt.
void clsDeclaracion110::Hallazgo(const QString &p_strCodigo, const QString &p_strAnexo,
                                 const QString &p_strReferencia, Collection &p_Errores,
                                 bool p_booRecortar)
{
    if (!clsGestorMensajes || !clsGestorErrores)
        runtime::raise(91);
    QString texto = clsGestorMensajes->strMensaje(p_strCodigo, kGRV, strIdioma()) + p_strAnexo;
    if (p_booRecortar)
        texto = texto.trimmed();
    // A finding that cannot be recorded raises, so that it is not lost without notice; the calling
    // rule then ends through its guard.
    if (!clsGestorErrores->booActualizarColeccionErrores(m_intNumeroDeclaracionProceso, p_strCodigo,
                                                         kGRV, texto, p_strReferencia, p_Errores))
        runtime::raise(5, QStringLiteral("No se ha podido anotar el error %1").arg(p_strCodigo));
}

bool clsDeclaracion110::booValidar(objects::clsgestorObjetos &p_GestorObjetos,
                                   Collection &p_Declaracion, Collection &p_Errores)
{
    return platform::failure::guarded(QStringLiteral("Validar"), false, [&]() -> bool {
        // Both parts run before the results are joined, so one validation collects the findings of
        // the declarant and of the declaration together.
        const bool declarante = booValidarDeclarante(p_GestorObjetos, p_Declaracion, p_Errores);
        const bool declaracion = booValidarDeclaracion(p_GestorObjetos, p_Declaracion, p_Errores);
        return declarante && declaracion;
    });
}

bool clsDeclaracion110::booValidarDatosObligatorios(objects::clsgestorObjetos &p_GestorObjetos,
                                                    Collection &p_Objeto, Collection &p_Errores,
                                                    const QString &p_strObjeto,
                                                    const QString &p_strReferenciaDeclaracion)
{
    return platform::failure::guarded(
        QStringLiteral("Validar Datos Obligatorios"), false, [&]() -> bool {
            Collection lista;
            // The object manager decides which properties exist and which are mandatory. The loop
            // does not stop at the first gap: each missing one gets its own 095 with its
            // description.
            p_GestorObjetos.ObtenerListaPropiedades(p_strObjeto, lista);
            bool correcto = true;
            for (const runtime::Variant &v : lista) {
                const QString prop = v.toString();
                if (p_GestorObjetos.booErrorDatoObligatorio(p_strObjeto, prop, p_Objeto)) {
                    Hallazgo(QStringLiteral("095"),
                             p_GestorObjetos.strDescripcion(p_strObjeto, prop, strIdioma()),
                             p_strReferenciaDeclaracion, p_Errores);
                    correcto = false;
                }
            }
            return correcto;
        });
}

bool clsDeclaracion110::booValidarDeclarante(objects::clsgestorObjetos &p_GestorObjetos,
                                             Collection &p_Declaracion, Collection &p_Errores)
{
    return platform::failure::guarded(QStringLiteral("Validar Declarante"), false, [&]() -> bool {
        const QString ref = strReferencia(p_GestorObjetos, p_Declaracion);
        // A gap in the mandatory data ends the check here, so the later rules do not add findings
        // about values that are merely missing.
        if (!booValidarDatosObligatorios(p_GestorObjetos,
                                         instancia(p_Declaracion, QStringLiteral("DECLARANTE")),
                                         p_Errores, QStringLiteral("DECLARANTE"), ref))
            return false;
        // Kept in variables so that the activity is checked even when the identification fails.
        const bool nif = booValidarNifNombre(p_GestorObjetos, p_Declaracion, p_Errores);
        const bool act = booValidarActividadPrincipal(p_GestorObjetos, p_Declaracion, p_Errores);
        return nif && act;
    });
}

bool clsDeclaracion110::booValidarDeclaracion(objects::clsgestorObjetos &p_GestorObjetos,
                                              Collection &p_Declaracion, Collection &p_Errores)
{
    return platform::failure::guarded(QStringLiteral("Validar Declaración"), false, [&]() -> bool {
        const QString ref = strReferencia(p_GestorObjetos, p_Declaracion);
        // The same gate as for the declarant: the rules below run only on an object with its
        // mandatory data complete.
        if (!booValidarDatosObligatorios(p_GestorObjetos,
                                         instancia(p_Declaracion, QStringLiteral("DEC110")),
                                         p_Errores, QStringLiteral("DEC110"), ref))
            return false;
        bool correcto = booValidarEjercicioModeloPeriodo(p_GestorObjetos, p_Declaracion, p_Errores);
        // From here on each rule is called before the && with the earlier result; the other way
        // round, the first failure would skip the rest and hide their findings.
        correcto =
            booValidarDatosDomiciliacionBancaria(p_GestorObjetos, p_Declaracion, p_Errores) &&
            correcto;
        correcto = booValidarPartidas(p_GestorObjetos, p_Declaracion, p_Errores) && correcto;
        correcto =
            booValidarAplazamientoDeuda(p_GestorObjetos, p_Declaracion, p_Errores) && correcto;
        correcto =
            booValidarTotalDeudaTributaria(p_GestorObjetos, p_Declaracion, p_Errores) && correcto;
        return correcto;
    });
}

bool clsDeclaracion110::booValidarNifNombre(objects::clsgestorObjetos &g, Collection &d,
                                            Collection &p_Errores)
{
    return platform::failure::guarded(QStringLiteral("Validar Declarante"), false, [&]() -> bool {
        const QString ref = strReferencia(g, d);
        const QString nif =
            leer<QString>(g, d, QStringLiteral("DECLARANTE"), QStringLiteral("NIF"));
        bool correcto = true;
        general::clsValNIF val;
        val.strValor(nif);
        // A number can be well formed and still be refused, when it is of neither of the two kinds
        // accepted here.
        if (!val.booVal_Correcto() || (!val.booPF() && !val.booPJ())) {
            Hallazgo(QStringLiteral("010"), nif, ref, p_Errores);
            correcto = false;
        }
        // Independent of the finding above: a refused number that still counts as booPF has its
        // name checked too.
        if (val.booPF()) {
            const QString nombre =
                leer<QString>(g, d, QStringLiteral("DECLARANTE"), QStringLiteral("NOMBRE"));
            const bool extranjero = val.booPFExtranjeroConNie() ||
                                    val.booPFExtranjeroConNieNoResidente() ||
                                    val.booPFExtranjeroSinNie();
            const int palabras = intObtenerNumeroPalabras(nombre);
            // The name must have at least two words for the foreign kinds and three for the
            // others. "ANA PEREZ" passes for the former and gives 012 for the latter; a single
            // word gives 013 or 012.
            if (extranjero && palabras < 2) {
                Hallazgo(QStringLiteral("013"), QString(), ref, p_Errores);
                correcto = false;
            } else if (!extranjero && palabras < 3) {
                Hallazgo(QStringLiteral("012"), QString(), ref, p_Errores);
                correcto = false;
            }
        }
        return correcto;
    });
}

bool clsDeclaracion110::booValidarActividadPrincipal(objects::clsgestorObjetos &g, Collection &d,
                                                     Collection &p_Errores)
{
    return platform::failure::guarded(
        QStringLiteral("Validar Actividad Principal"), false, [&]() -> bool {
            const QString ref = strReferencia(g, d);
            const QString epi =
                leer<QString>(g, d, QStringLiteral("DECLARANTE"), QStringLiteral("ACT_EPI"));
            const QString cla =
                leer<QString>(g, d, QStringLiteral("DECLARANTE"), QStringLiteral("ACT_CLA"));
            // The class is checked only when ACT_EPI is filled. It is compared as text, so an
            // empty one or "01" is refused like "4".
            if (!epi.isEmpty() && cla != QLatin1String("0") && cla != QLatin1String("1") &&
                cla != QLatin1String("2") && cla != QLatin1String("3")) {
                Hallazgo(QStringLiteral("023"), cla, ref, p_Errores);
                return false;
            }
            return true;
        });
}

bool clsDeclaracion110::booValidarEjercicioModeloPeriodo(objects::clsgestorObjetos &g,
                                                         Collection &d, Collection &p_Errores)
{
    return platform::failure::guarded(
        QStringLiteral("Validar Ejercicio Modelo Periodo"), false, [&]() -> bool {
            const QString ref = strReferencia(g, d);
            bool correcto = true;
            QString modelo = leer<QString>(g, d, QStringLiteral("OTROS"), QStringLiteral("MODELO"));
            if (modelo != QLatin1String("110") && modelo != QLatin1String("111")) {
                // The text ends in ":": the model it refuses follows ('' when there is none).
                Hallazgo(QStringLiteral("005"), modelo.isEmpty() ? QStringLiteral("''") : modelo,
                         ref, p_Errores);
                correcto = false;
            }
            // Takes the leading number of the text, so "03" is period 3, and a blank is 0 and
            // fails below.
            const double p = runtime::val(
                leer<QString>(g, d, QStringLiteral("DEC110"), QStringLiteral("PERIODO")));
            modelo = leer<QString>(g, d, QStringLiteral("OTROS"), QStringLiteral("MODELO"));
            bool valido = false;
            // Model 110 has periods 1 to 4. Any other model is measured against 1 to 12, including
            // one just refused, so 005 and 006 can both be recorded.
            const int maximo = modelo == QLatin1String("110") ? 4 : 12;
            // Compared for equality with each whole number, so 2.5 is refused although it lies
            // within the range.
            for (int i = 1; i <= maximo; ++i)
                valido = valido || p == double(i);
            if (!valido) {
                Hallazgo(QStringLiteral("006"), QString(), ref, p_Errores);
                correcto = false;
            }
            return correcto;
        });
}

bool clsDeclaracion110::booValidarCuentaBancaria(const QString &p_strEntidad,
                                                 const QString &p_strSucursal,
                                                 const QString &p_strDC, const QString &p_strCuenta)
{
    // An exception counts as an account that is not valid and shows no box; the calling rule
    // records 027 for it, as for any other refusal.
    try {
        general::clsValBanco banco;
        banco.strEntidad(p_strEntidad);
        banco.strSucursal(p_strSucursal);
        banco.strDC(p_strDC);
        banco.strCuenta(p_strCuenta);
        return banco.booValidar();
    } catch (const std::exception &) {
    }
    return false;
}

bool clsDeclaracion110::booValidarDatosDomiciliacionBancaria(objects::clsgestorObjetos &g,
                                                             Collection &d, Collection &p_Errores)
{
    return platform::failure::guarded(
        QStringLiteral("Validar Datos Domiciliación Bancaria"), false, [&]() -> bool {
            const QString ref = strReferencia(g, d);
            const QString o = QStringLiteral("DECLARANTE");
            const QString ent = leer<QString>(g, d, o, QStringLiteral("ENTIDAD"));
            const QString suc = leer<QString>(g, d, o, QStringLiteral("SUCURSAL"));
            const QString dc = leer<QString>(g, d, o, QStringLiteral("DC"));
            const QString cta = leer<QString>(g, d, o, QStringLiteral("CUENTA"));
            // A sum of zero means that no account was given, which is allowed. As soon as one part
            // holds a number, all four must form a valid account.
            const Currency suma = Currency::fromDouble(sumaCuenta(ent, suc, dc, cta));
            if (!suma.isZero() && !booValidarCuentaBancaria(ent, suc, dc, cta)) {
                Hallazgo(QStringLiteral("027"), QString(), ref, p_Errores);
                return false;
            }
            return true;
        });
}

// Checks the eleven rows and their totals. A row is spread over three blocks of eleven: row 1 uses
// PARTIDA01, 12 and 23, row 11 uses 11, 22 and 33. The first block is a count, the other two are
// amounts. Totals are compared with what was declared and never corrected, and each difference
// gets its own finding.
bool clsDeclaracion110::booValidarPartidas(objects::clsgestorObjetos &g, Collection &d,
                                           Collection &p_Errores)
{
    return platform::failure::guarded(QStringLiteral("Validar Partidas"), false, [&]() -> bool {
        const QString ref = strReferencia(g, d);
        const QString o = QStringLiteral("DEC110");
        // Wider than the counts it adds, so that a sum beyond 32 bits is noticed below and raises
        // 6 instead of wrapping round to a false total.
        int64_t n = 0;
        Currency a, r;
        bool correcto = true;
        for (int i = 1; i <= 11; ++i) {
            const int32_t ni = leer<int32_t>(g, d, o, partida(i));
            const Currency ai = leer<Currency>(g, d, o, partida(i + 11));
            const Currency ri = leer<Currency>(g, d, o, partida(i + 22));
            n += ni;
            if (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min())
                runtime::raise(6);
            a += ai;
            r += ri;
            // An entirely empty row is fine. If any of the three is filled, the count and the
            // first amount are both required; the second amount may stay zero.
            if (ni == 0 && ai.isZero() && ri.isZero())
                continue;
            // The text ends in ":": the box that is missing follows, as for mandatory data.
            if (ni == 0) {
                Hallazgo(QStringLiteral("095"), g.strDescripcion(o, partida(i), strIdioma()), ref,
                         p_Errores);
                correcto = false;
            }
            // Tested apart from the count, so a row with only its last amount filled gives two
            // findings.
            if (ai.isZero()) {
                Hallazgo(QStringLiteral("095"), g.strDescripcion(o, partida(i + 11), strIdioma()),
                         ref, p_Errores);
                correcto = false;
            }
        }
        // Compared with the sum of all rows, including incomplete ones, so one wrong row can bring
        // a finding here as well.
        if (leer<int32_t>(g, d, o, partida(34)) != n) {
            Hallazgo(QStringLiteral("153"), QString(), ref, p_Errores);
            correcto = false;
        }
        if (leer<Currency>(g, d, o, partida(35)) != a) {
            Hallazgo(QStringLiteral("154"), QString(), ref, p_Errores);
            correcto = false;
        }
        const Currency p36 = leer<Currency>(g, d, o, partida(36));
        const Currency p37 = leer<Currency>(g, d, o, partida(37));
        const Currency p38 = leer<Currency>(g, d, o, partida(38));
        const Currency p39 = leer<Currency>(g, d, o, partida(39));
        if (p36 != r) {
            Hallazgo(QStringLiteral("155"), QString(), ref, p_Errores);
            correcto = false;
        }
        // Uses the declared 36, not the sum of the rows: when only the rows disagree, 155 is
        // recorded and 156 is not.
        if (p39 != p36 + p37 + p38) {
            Hallazgo(QStringLiteral("156"), QString(), ref, p_Errores);
            correcto = false;
        }
        // This amount is optional, but when given it must reach 5 % of PARTIDA36, rounded to two
        // decimals. For 1000.00 the limit is 50.00: 50.00 passes, 49.99 gives 157.
        if (!p37.isZero()) {
            const Currency limite = common::FuncConversionYColecciones::curRedondear(
                Currency::fromDouble(p36.toDouble() / 100.0 * 5.0), 2);
            if (p37 < limite) {
                Hallazgo(QStringLiteral("157"), QString(), ref, p_Errores);
                correcto = false;
            }
        }
        return correcto;
    });
}

bool clsDeclaracion110::booValidarAplazamientoDeuda(objects::clsgestorObjetos &g, Collection &d,
                                                    Collection &p_Errores)
{
    return platform::failure::guarded(
        QStringLiteral("Validar Datos Domiciliación Bancaria"), false, [&]() -> bool {
            const QString ref = strReferencia(g, d);
            // The two marks are read only for the Internet, and the second only when the first is
            // not set. Elsewhere either of them is allowed.
            if (booEsInternet() &&
                (leer<bool>(g, d, QStringLiteral("OTROS"), QStringLiteral("APLAZAM")) ||
                 leer<bool>(g, d, QStringLiteral("OTROS"), QStringLiteral("DEUDA")))) {
                Hallazgo(QStringLiteral("203"), QString(), ref, p_Errores);
                return false;
            }
            return true;
        });
}

bool clsDeclaracion110::booValidarTotalDeudaTributaria(objects::clsgestorObjetos &, Collection &d,
                                                       Collection &p_Errores)
{
    return platform::failure::guarded(
        QStringLiteral("Validar Total Deuda Tributaria"), false, [&]() -> bool {
            // Unlike the other rules, this one reads through the process's object manager and not
            // the one passed in, so that one must be set; otherwise it raises 91.
            if (!clsGestorObjetos)
                runtime::raise(91);
            objects::clsgestorObjetos &g = *clsGestorObjetos;
            const QString ref = strReferencia(g, d);
            const QString o = QStringLiteral("DECLARANTE");
            const double suma = sumaCuenta(leer<QString>(g, d, o, QStringLiteral("ENTIDAD")),
                                           leer<QString>(g, d, o, QStringLiteral("SUCURSAL")),
                                           leer<QString>(g, d, o, QStringLiteral("DC")),
                                           leer<QString>(g, d, o, QStringLiteral("CUENTA")));
            // Refuses a high total over the Internet when no account is given. The conditions run
            // in this order, so PARTIDA39 is read only when the first two hold, and a total equal
            // to the limit still passes. The negated comparison also takes a negative sum as no
            // account.
            if (!(suma > 0) && booEsInternet() &&
                leer<Currency>(g, d, QStringLiteral("DEC110"), partida(39)) >
                    Currency::fromRaw(999999999900LL)) {
                Hallazgo(QStringLiteral("211"), QString(), ref, p_Errores, true);
                return false;
            }
            return true;
        });
}

} // namespace printmodule

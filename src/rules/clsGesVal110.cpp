/*
 * Checks the data of a form in two blocks, declarant and declaration, and collects what is wrong
 * as error records grouped by object. booInicializar supplies the object manager, the code lists
 * and the object names, and AgregarMsg the headings; both come before booValidarModelo110, which
 * builds the blocks and runs the checks. The declarant rules share one ValidacionDeclarante and
 * their order matters; the declaration is examined only when the declarant passes. Steps run
 * through paso, so a failure is shown, makes the result false and lets the next step run.
 * booMostrarErrores then turns a list with errors into a detailed report.
 */
#include "rules/clsGesVal110.h"

#include "common/FuncionesCadenas.h"
#include "general/clsValBanco.h"
#include "general/clsValNIF.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "rules/Paso.h"
#include "rules/clsGestorErrores.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace rules {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Currency;
using runtime::Variant;

namespace {

// The severity of each error that the rules below add.
const QString kGrave = QStringLiteral("GRAVE");

// The number is not padded: 8 gives K_8. Messages are stored under such keys, and so are the
// province entries, by their running number.
QString clave(int32_t p_lngNumero)
{
    return QStringLiteral("K_") + QString::number(p_lngNumero);
}

// Two digits, padded with a zero: 1 gives PARTIDA01 and 39 gives PARTIDA39.
QString partida(int p_intNumero)
{
    return QStringLiteral("PARTIDA%1").arg(p_intNumero, 2, 10, QLatin1Char('0'));
}

// The description column of a language; empty (no column) for any other code.
QString columnaIdioma(const QString &p_strIdioma)
{
    if (p_strIdioma == QLatin1String("C"))
        return QStringLiteral("DES_CAS");
    if (p_strIdioma == QLatin1String("E"))
        return QStringLiteral("DES_EUS");
    return QString();
}

// The name lookups: the first entry whose description in the language's column equals the
// text exactly gives its "CODIGO" as a number. Entries are reached by the keys "K_1",
// "K_2"... or by position; one that is missing or unreadable raises.
bool buscarPorNombre(const Collection &p_colLista, bool p_booPorClave, const QString &p_strTexto,
                     const QString &p_strIdioma, int32_t &p_lngCod)
{
    const QString columna = columnaIdioma(p_strIdioma);
    const int total = p_colLista.count();
    for (int k = 1; k <= total; ++k) {
        // By key, a list of 52 entries must run from K_1 to K_52 without a gap. A raise at a gap
        // ends the search, and the callers answer it with false even if a later entry would match.
        const CollectionPtr entrada =
            (p_booPorClave ? p_colLista.item(clave(k)) : p_colLista.item(k)).toCollection();
        if (entrada->item(columna).toString() == p_strTexto) {
            p_lngCod = entrada->item(QStringLiteral("CODIGO")).toLong();
            return true;
        }
    }
    // p_lngCod is left untouched here, so a caller must clear it or look at the result as well.
    return false;
}

// The code lookups: the "CODIGO" of the first entry, by position, that equals the text
// exactly; p_booEncontrado tells whether there was one. An unreadable entry raises.
Variant buscarPorCodigo(const Collection &p_colLista, const QString &p_strCodigo,
                        bool &p_booEncontrado)
{
    const int total = p_colLista.count();
    for (int k = 1; k <= total; ++k) {
        const Variant codigo = p_colLista.item(k).toCollection()->item(QStringLiteral("CODIGO"));
        // Compared as text, so leading zeros count: "0751" does not match "751". The flag is only
        // ever set to true, which is why the callers clear it first.
        if (codigo.toString() == p_strCodigo) {
            p_booEncontrado = true;
            return codigo;
        }
    }
    return Variant();
}

// (10^n - 1) / 100: n nines with the last two as decimals. A length whose nines do not
// form a currency value (below 1 or above 14) raises the conversion's error.
Currency limiteImporte(int32_t p_lngNumero)
{
    // A length of 5 gives "99999", and divided by 100 the limit is 999.99.
    const QString nueves = p_lngNumero > 0 ? QString(p_lngNumero, QLatin1Char('9')) : QString();
    return Variant(nueves).toCurrency() / int64_t(100);
}

Currency absoluto(Currency p_curValor)
{
    return p_curValor < Currency() ? -p_curValor : p_curValor;
}

} // namespace

// Starts with a manager and an empty set of lists of its own, so both pointers are valid until
// booInicializar replaces them.
clsGesVal110::clsGesVal110()
    : m_goGestorObjetos(std::make_shared<objects::clsgestorObjetos>()),
      m_colListas(runtime::newCollection())
{}

// booInicializar stores whatever pointer it is given, null included. Raising here turns a null
// manager into an ordinary failure that the calling step can show, instead of a null dereference.
objects::clsgestorObjetos &clsGesVal110::gestor() const
{
    if (!m_goGestorObjetos)
        runtime::raise(runtime::err::ObjectNotSet);
    return *m_goGestorObjetos;
}

// Returns a shared pointer. Callers pass the dereferenced result straight on as an argument, which
// holds because the temporary lives until the end of the whole expression.
CollectionPtr clsGesVal110::lista(const QString &p_strNombre) const
{
    if (!m_colListas)
        runtime::raise(runtime::err::ObjectNotSet);
    return m_colListas->item(p_strNombre).toCollection();
}

// Takes the manager, the lists and the three object names together. A null manager or list set is
// accepted here and raises only when a rule first needs it. The language and the work folder are
// not part of this call.
bool clsGesVal110::booInicializar(std::shared_ptr<objects::clsgestorObjetos> p_GesObj,
                                  QString p_strObjDeclarante, QString p_strObjDeclaracion,
                                  QString p_strObjTitulo, runtime::CollectionPtr p_Listas)
{
    return platform::failure::guarded(QStringLiteral("Inicializar Gestor Validaciones"), false,
                                      [&] {
                                          m_goGestorObjetos.reset();
                                          m_goGestorObjetos = std::move(p_GesObj);
                                          m_colListas = std::move(p_Listas);
                                          m_strOBJ_DECLARANTE = std::move(p_strObjDeclarante);
                                          m_strOBJ_DECLARACION = std::move(p_strObjDeclaracion);
                                          m_strOBJ_TITULO = std::move(p_strObjTitulo);
                                          return true;
                                      });
}

// Records are appended without a key, so the same code can appear several times, for example 101
// for two different rows. Within a record the values are found by the keys COD, OBJ, CMP1, CMP2
// and TIP.
void clsGesVal110::voidAñadirError(int32_t p_lngCodigo, const QString &p_strObjeto,
                                   const QString &p_strSeveridad, Collection &p_colErrores,
                                   const QString &p_strCMP1, const QString &p_strCMP2)
{
    platform::failure::step(QStringLiteral("voidAñadirError"), [&] {
        const CollectionPtr registro = runtime::newCollection();
        registro->add(int(p_lngCodigo), QStringLiteral("COD"));
        registro->add(p_strObjeto, QStringLiteral("OBJ"));
        registro->add(p_strCMP1, QStringLiteral("CMP1"));
        registro->add(p_strCMP2, QStringLiteral("CMP2"));
        registro->add(p_strSeveridad, QStringLiteral("TIP"));
        p_colErrores.add(registro);
    });
}

// Both property rules: the first property in definition order that breaks the rule gets the
// error, and later properties are not examined.
bool clsGesVal110::booPrimeraPropiedad(const QString &p_strObjeto, int32_t p_lngCodigo,
                                       Collection &p_colErrores,
                                       const std::function<bool(const QString &)> &p_booIncumple)
{
    const QString titulo = QStringLiteral("Campos obligatorios");
    // The list may already hold errors from earlier rules, so only growth counts: with 2 errors
    // before and 3 after, the result is false.
    const int inicial = p_colErrores.count();
    bool fallo = false;
    Collection nombres;
    // If the property list cannot be read, nombres stays empty and the loop does nothing, but
    // fallo still makes the result false.
    paso(titulo, fallo, [&] { gestor().ObtenerListaPropiedades(p_strObjeto, nombres); });
    for (const Variant &nombre : nombres) {
        bool encontrado = false;
        // One step per property: a check that raises is shown and the search goes on with the next
        // property.
        paso(titulo, fallo, [&] {
            const QString propiedad = nombre.toString();
            if (p_booIncumple(propiedad)) {
                voidAñadirError(p_lngCodigo, p_strObjeto, kGrave, p_colErrores, propiedad);
                encontrado = true;
            }
        });
        if (encontrado)
            break;
    }
    return !fallo && p_colErrores.count() == inicial;
}

// The object manager decides whether a mandatory value is missing; the first one found is reported
// with code 1.
bool clsGesVal110::booValidarObligatorios(const QString &p_strObjeto, const Collection &p_colDatos,
                                          Collection &p_colErrores)
{
    return booPrimeraPropiedad(p_strObjeto, 1, p_colErrores, [&](const QString &p_strPropiedad) {
        return gestor().booErrorDatoObligatorio(p_strObjeto, p_strPropiedad, p_colDatos);
    });
}

// What the declarant rules share: the instance, its errors, and what the tax number tells.
struct clsGesVal110::ValidacionDeclarante
{
    const QString objeto;
    // References to the caller's collections, so this object must not outlive the call to
    // booValidarDeclarante that creates it.
    const Collection &Datos;
    Collection &Errores;
    bool fallo = false;
    // ReglaNif sets both flags and ReglaNombre reads them. While they are false, the strictest
    // name rule applies.
    bool booEntidad = false;
    bool booExtranjero = false;
};

bool clsGesVal110::booValidarDeclarante(const Collection &p_colDatos, Collection &p_colErrores)
{
    // The rules in order; a failure is shown and the next rule runs.
    using Regla = void (clsGesVal110::*)(ValidacionDeclarante &);
    // ReglaNif must stay ahead of ReglaNombre, which depends on its flags. If ReglaNif raises
    // before setting them, both remain false and the name needs three words.
    static const Regla kReglas[] = {&clsGesVal110::ReglaObligatorios, &clsGesVal110::ReglaNif,
                                    &clsGesVal110::ReglaNombre,       &clsGesVal110::ReglaProvincia,
                                    &clsGesVal110::ReglaCodigoPostal, &clsGesVal110::ReglaSiglas,
                                    &clsGesVal110::ReglaActividad,    &clsGesVal110::ReglaCuenta};

    const QString titulo = QStringLiteral("booValidarDeclarante");
    const int inicial = p_colErrores.count();
    ValidacionDeclarante v{m_strOBJ_DECLARANTE, p_colDatos, p_colErrores};
    for (const Regla regla : kReglas)
        paso(titulo, v.fallo, [&] { (this->*regla)(v); });
    // True needs both no new error and no failed step, as a rule that could not finish has proved
    // nothing.
    return !v.fallo && p_colErrores.count() == inicial;
}

// The text starts empty, so a property for which the manager writes nothing reads as empty.
QString clsGesVal110::strPropiedad(const ValidacionDeclarante &v, const QString &p_strPropiedad)
{
    QString valor;
    gestor().RecuperarValor(v.objeto, p_strPropiedad, valor, v.Datos);
    return valor;
}

void clsGesVal110::ErrorDeclarante(ValidacionDeclarante &v, int32_t p_lngCodigo,
                                   const QString &p_strCampo)
{
    voidAñadirError(p_lngCodigo, v.objeto, kGrave, v.Errores, p_strCampo);
}

void clsGesVal110::ReglaObligatorios(ValidacionDeclarante &v)
{
    // The missing property is already in the list by now. Setting fallo also covers a check that
    // failed without adding an error.
    if (!booValidarObligatorios(v.objeto, v.Datos, v.Errores))
        v.fallo = true;
}

// The tax number also tells a legal entity and a foreign natural person apart.
void clsGesVal110::ReglaNif(ValidacionDeclarante &v)
{
    general::clsValNIF nif;
    nif.strValor(strPropiedad(v, QStringLiteral("NIF")));
    // A wrong number leaves booEntidad false, so ReglaNombre will ask for more than one word. The
    // foreigner tests below run in either case.
    if (!nif.booVal_Correcto())
        ErrorDeclarante(v, 7, QStringLiteral("NIF"));
    else
        v.booEntidad = nif.booPJ();
    v.booExtranjero = nif.booPFExtranjeroConNie() || nif.booPFExtranjeroConNieNoResidente() ||
                      nif.booPFExtranjeroSinNie();
}

// An entity needs one word, a foreigner two, anyone else three. Blanks before, after or
// between words make empty pieces, which are not words.
void clsGesVal110::ReglaNombre(ValidacionDeclarante &v)
{
    Collection piezas;
    common::FuncionesCadenas::DescomponerCadena(strPropiedad(v, QStringLiteral("NOMBRE")),
                                                QStringLiteral(" "), piezas, 0, true, false);
    int palabras = 0;
    for (const Variant &pieza : piezas)
        if (!pieza.toString().isEmpty())
            ++palabras;
    // "ANA  RUIZ" with two blanks splits into ANA, an empty piece and RUIZ, so it counts as 2
    // words: enough for an entity or a foreigner, error 3 for anyone else.
    if (palabras < 1 || (palabras == 1 && !v.booEntidad) ||
        (palabras == 2 && !v.booEntidad && !v.booExtranjero))
        ErrorDeclarante(v, 3, QStringLiteral("NOMBRE"));
}

// The province name, then its code. The code error names the province box, the property
// the user corrects (the code follows from the name).
void clsGesVal110::ReglaProvincia(ValidacionDeclarante &v)
{
    int32_t lngCodigo = 0;
    bool booCorrecta = false;
    // An unknown name gives error 13 and ends the rule, since there is no code to compare with.
    if (!booValidarProvincia(*lista(QStringLiteral("PROVINCIAS")),
                             strPropiedad(v, QStringLiteral("PROVINCIA")), booCorrecta, m_strIdioma,
                             lngCodigo)) {
        ErrorDeclarante(v, 13, QStringLiteral("PROVINCIA"));
        return;
    }
    // Starts at 0, while booValidarProvincia succeeds only with a code other than 0. An absent
    // PRO_COD therefore never matches and gives error 14.
    int32_t lngProCod = 0;
    gestor().RecuperarValor(v.objeto, QStringLiteral("PRO_COD"), lngProCod, v.Datos);
    if (lngProCod != lngCodigo)
        ErrorDeclarante(v, 14, QStringLiteral("PROVINCIA"));
}

// The postcode appends its own error.
void clsGesVal110::ReglaCodigoPostal(ValidacionDeclarante &v)
{
    // Error 19 is already in the list when the postcode is wrong; fallo also covers a province
    // entry that could not be read.
    if (!booValidarCodigoPostal(strPropiedad(v, QStringLiteral("CP")),
                                *lista(QStringLiteral("PROVINCIAS")), v.Errores))
        v.fallo = true;
}

void clsGesVal110::ReglaSiglas(ValidacionDeclarante &v)
{
    if (!booValidarSiglas(*lista(QStringLiteral("SIGLAS")),
                          strPropiedad(v, QStringLiteral("SIGLAS"))))
        ErrorDeclarante(v, 15, QStringLiteral("SIGLAS"));
}

// The activity section and epigraph.
void clsGesVal110::ReglaActividad(ValidacionDeclarante &v)
{
    const QString seccion = strPropiedad(v, QStringLiteral("ACT_CLA"));
    const QString epigrafe = strPropiedad(v, QStringLiteral("ACT_EPI"));
    bool booCorrecta = false;
    QString strCodigo;
    // Without a known section the epigraph cannot be judged, so error 16 is the only one this rule
    // gives.
    if (!booValidarSeccion(*lista(QStringLiteral("SECCIONES")), seccion, booCorrecta, m_strIdioma,
                           strCodigo)) {
        ErrorDeclarante(v, 16, QStringLiteral("ACT_CLA"));
        return;
    }
    // Section 0 has no list to search and accepts exactly "00000". Known sections other than 0 to
    // 3 accept any epigraph.
    if (seccion == QLatin1String("0") && epigrafe != QLatin1String("00000"))
        ErrorDeclarante(v, 17, QStringLiteral("ACT_EPI"));
    // Sections 1 to 3 have an epigraph list each.
    if (seccion == QLatin1String("1") || seccion == QLatin1String("2") ||
        seccion == QLatin1String("3")) {
        bool booEncontrado = false;
        int32_t lngCodigo = 0;
        // Section 2 reads the list LISTA_EPIGRAFES_2. The flag and the number are only there to
        // receive output; the result alone decides.
        if (!booValidarEpigrafe(*lista(QStringLiteral("LISTA_EPIGRAFES_") + seccion), epigrafe,
                                booEncontrado, m_strIdioma, lngCodigo))
            ErrorDeclarante(v, 17, QStringLiteral("ACT_EPI"));
    }
}

// The bank account, only when any of its parts is filled.
void clsGesVal110::ReglaCuenta(ValidacionDeclarante &v)
{
    const QString entidad = strPropiedad(v, QStringLiteral("ENTIDAD"));
    const QString sucursal = strPropiedad(v, QStringLiteral("SUCURSAL"));
    const QString dc = strPropiedad(v, QStringLiteral("DC"));
    const QString cuenta = strPropiedad(v, QStringLiteral("CUENTA"));
    // Four parts of blanks count as an empty account and are skipped. One filled part is enough to
    // have all four validated together.
    if (runtime::trim(entidad + sucursal + dc + cuenta).isEmpty())
        return;
    general::clsValBanco banco;
    banco.strCuenta(cuenta);
    banco.strDC(dc);
    banco.strEntidad(entidad);
    banco.strSucursal(sucursal);
    // The validation gives one answer for the whole account, so the error names DC whichever part
    // is wrong.
    if (!banco.booValidar())
        ErrorDeclarante(v, 9, QStringLiteral("DC"));
}

// A postcode is valid when it has five digits and its first two are a province code from the list.
// Anything else adds error 19 here, so callers must not add one of their own.
bool clsGesVal110::booValidarCodigoPostal(QString p_strCod, const Collection &p_Lista,
                                          Collection &p_colErrores)
{
    const QString titulo = QStringLiteral("Validar Código Postal");
    bool fallo = false;
    bool valido = false;
    paso(titulo, fallo, [&] {
        const QString cp = runtime::trim(p_strCod);
        // This return leaves only the step, with valido still false, so the error below is added.
        if (cp.size() != 5 || !runtime::allDigits(cp))
            return;
        const QString prefijo = cp.left(2);
        const int total = p_Lista.count();
        for (int k = 1; k <= total && !valido; ++k) {
            // A step of its own for each entry: an unreadable one is shown and the search
            // continues with the next.
            paso(titulo, fallo, [&] {
                QString codigo = p_Lista.item(clave(k))
                                     .toCollection()
                                     ->item(QStringLiteral("CODIGO"))
                                     .toString();
                // The list may hold one-digit codes. For "08001" the prefix is "08", and an entry
                // with code "8" becomes "08" and matches.
                if (codigo.size() == 1)
                    codigo.prepend(QLatin1Char('0'));
                valido = codigo == prefijo;
            });
        }
    });
    if (!valido) {
        paso(titulo, fallo, [&] {
            voidAñadirError(19, m_strOBJ_DECLARANTE, kGrave, p_colErrores, QStringLiteral("CP"));
        });
    }
    // Even with a match the result is false if an entry failed on the way, and in that case no
    // error 19 was added.
    return valido && !fallo;
}

// The key ends in the code itself rather than a running number: "CL" is looked up as K_CL. The
// entry must also have a text in DES_CAS, whatever the language. Failures are not shown; they
// simply give false.
bool clsGesVal110::booValidarSiglas(const Collection &p_colSiglas, const QString &p_strCod)
{
    try {
        const QString key = QStringLiteral("K_") + p_strCod;
        if (!p_colSiglas.contains(key))
            return false;
        return !p_colSiglas.item(key)
                    .toCollection()
                    ->item(QStringLiteral("DES_CAS"))
                    .toString()
                    .isEmpty();
    } catch (const std::exception &) {
    }
    return false;
}

// Found and valid are separate answers: an entry whose CODIGO is 0 sets p_booCorrecta but returns
// false. When the name is not found, p_lngCod keeps the caller's value, so it may be used only
// after a true result.
bool clsGesVal110::booValidarProvincia(const Collection &p_colProvincias, const QString &p_strProv,
                                       bool &p_booCorrecta, const QString &p_strIdioma,
                                       int32_t &p_lngCod)
{
    p_booCorrecta = false;
    try {
        p_booCorrecta = buscarPorNombre(p_colProvincias, true, p_strProv, p_strIdioma, p_lngCod);
        // A code the caller left in p_lngCod does not count as found.
        return p_booCorrecta && p_lngCod != 0;
    } catch (const std::exception &) {
    }
    return false;
}

// Works like booValidarProvincia, but reaches the entries by position, so their keys do not
// matter. It also clears the code first, which is why the code alone can decide the result.
bool clsGesVal110::booValidarMunicipio(const Collection &p_colMunicipio,
                                       const QString &p_strMunicipio, bool &p_booCorrecta,
                                       const QString &p_strIdioma, int32_t &p_lngCod)
{
    p_booCorrecta = false;
    p_lngCod = 0;
    try {
        p_booCorrecta =
            buscarPorNombre(p_colMunicipio, false, p_strMunicipio, p_strIdioma, p_lngCod);
        return p_lngCod != 0;
    } catch (const std::exception &) {
    }
    return false;
}

// Matches the epigraph as text and returns it as a number. An entry "00000" is therefore found,
// with p_booCorrecta true, but its number is 0 and the result is false. The same split occurs when
// a matching code cannot be converted.
bool clsGesVal110::booValidarEpigrafe(const Collection &p_colEpigrafes,
                                      const QString &p_strEpigrafe, bool &p_booCorrecta,
                                      [[maybe_unused]] const QString &p_strIdioma,
                                      int32_t &p_lngCod)
{
    p_booCorrecta = false;
    p_lngCod = 0;
    try {
        const Variant codigo = buscarPorCodigo(p_colEpigrafes, p_strEpigrafe, p_booCorrecta);
        if (p_booCorrecta)
            p_lngCod = codigo.toLong();
        return p_lngCod != 0;
    } catch (const std::exception &) {
    }
    return false;
}

// The code stays text, and only an empty one counts as missing. Section "0" is thus valid, which
// ReglaActividad needs; a test for a number other than 0, as for epigraphs, would refuse it.
bool clsGesVal110::booValidarSeccion(const Collection &p_colSecciones, const QString &p_strSeccion,
                                     bool &p_booCorrecta,
                                     [[maybe_unused]] const QString &p_strIdioma, QString &p_strCod)
{
    p_booCorrecta = false;
    p_strCod.clear();
    try {
        const Variant codigo = buscarPorCodigo(p_colSecciones, p_strSeccion, p_booCorrecta);
        if (p_booCorrecta)
            p_strCod = codigo.toString();
        return !p_strCod.isEmpty();
    } catch (const std::exception &) {
    }
    return false;
}

// ---- Declaration ----

bool clsGesVal110::booValidarDeclaracion(const Collection &p_colDatos, Collection &p_colErrores)
{
    const QString titulo = QStringLiteral("booValidarCabecera");
    bool fallo = false;
    bool correcto = true;
    // The three checks run whatever the earlier ones found, so one pass can report a missing
    // value, an amount that is too large and wrong rows together.
    paso(titulo, fallo, [&] {
        if (!booValidarObligatorios(m_strOBJ_DECLARACION, p_colDatos, p_colErrores))
            correcto = false;
    });
    paso(titulo, fallo, [&] {
        if (!booValidarImportes(m_strOBJ_DECLARACION, p_colDatos, p_colErrores))
            correcto = false;
    });
    paso(titulo, fallo, [&] {
        if (!booValidarFilas(m_strOBJ_DECLARACION, p_colDatos, p_colErrores))
            correcto = false;
    });
    return correcto && !fallo;
}

// Looks only at properties of type IMPORTE and compares the size without its sign. With a length
// of 5 the limit is 999.99, so both 1000.00 and -1000.00 give error 18.
bool clsGesVal110::booValidarImportes(const QString &p_strObjeto, const Collection &p_colDatos,
                                      Collection &p_colErrores)
{
    return booPrimeraPropiedad(p_strObjeto, 18, p_colErrores, [&](const QString &p_strPropiedad) {
        if (gestor().strTipoDato(p_strObjeto, p_strPropiedad) != QLatin1String("IMPORTE"))
            return false;
        // A length that limiteImporte cannot turn into an amount raises; booPrimeraPropiedad shows
        // that and goes on with the next property.
        const Currency limite = limiteImporte(gestor().lngNumero(p_strObjeto, p_strPropiedad));
        Currency valor;
        gestor().RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_colDatos);
        return absoluto(valor) > limite;
    });
}

// The boxes form 11 rows of three: the number is in PARTIDA01 to 11, the amount 11 places further
// on and the withheld amount 22 places further on. Row 3 thus uses PARTIDA03, PARTIDA14 and
// PARTIDA25. Unlike the property rules, this one reports every breach it finds.
bool clsGesVal110::booValidarFilas(const QString &p_strObjeto, const Collection &p_colDatos,
                                   Collection &p_colErrores)
{
    const QString titulo = QStringLiteral("Validar Filas");
    const int inicial = p_colErrores.count();
    bool fallo = false;
    auto error = [&](int32_t p_lngCodigo, const QString &p_strCampo) {
        voidAñadirError(p_lngCodigo, p_strObjeto, kGrave, p_colErrores, p_strCampo);
    };
    auto importe = [&](const QString &p_strPropiedad) {
        Currency valor;
        gestor().RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_colDatos);
        return valor;
    };

    bool booFilaLlena = false;
    for (int fila = 1; fila <= 11; ++fila) {
        paso(titulo, fallo, [&] {
            // A box the object does not define is not read and counts as 0.
            int32_t numero = 0;
            gestor().RecuperarValor(p_strObjeto, partida(fila), numero, p_colDatos);
            const Currency cantidad = importe(partida(fila + 11));
            const Currency retenido = importe(partida(fila + 22));
            const Currency cero;
            // One row with both a number and an amount is enough for the whole form; a negative
            // amount also counts.
            if (cantidad != cero && numero != 0)
                booFilaLlena = true;
            if (cantidad == cero && numero > 0)
                error(101, partida(fila + 11));
            if (cantidad > cero && numero == 0)
                error(102, partida(fila));
            // The tests are independent, so a row can get more than one error: with no number, no
            // amount and 50 withheld, both 103 and 105 are added.
            if (cantidad == cero && numero == 0 && retenido > cero)
                error(103, partida(fila));
            // Withholding the whole amount is already an error: 100 withheld from 100 gives 105,
            // while 99.99 passes. Rows with nothing withheld are exempt, or an empty row would
            // fail as 0 >= 0.
            if (retenido >= cantidad && retenido > cero)
                error(105, partida(fila + 22));
        });
    }
    // Has to follow the loop, since only then is it known that no row was filled. The error is
    // placed on the first box of the form.
    paso(titulo, fallo, [&] {
        if (!booFilaLlena)
            error(100, partida(1));
    });
    paso(titulo, fallo, [&] {
        // The value tested is in PARTIDA39, but the error names PARTIDA38.
        if (importe(partida(39)) < Currency())
            error(106, partida(38));
    });
    paso(titulo, fallo, [&] {
        const Currency base = importe(partida(36));
        const Currency minimo = importe(partida(37));
        // A value in PARTIDA37 must be at least 5 percent of PARTIDA36: for 1000 that is 50, so
        // 49.99 gives error 104 and 50 passes. Zero means not filled in and is not tested.
        if (!minimo.isZero() && minimo.toDouble() < base.toDouble() / 100.0 * 5.0)
            error(104, partida(37));
    });
    return !fallo && p_colErrores.count() == inicial;
}

// ---- Whole form ----

QString clsGesVal110::strObtenerMsg(int32_t p_lngNumero) const
{
    // A message that is absent or unreadable gives an empty text with no box, so the error blocks
    // are still built when no messages were loaded.
    try {
        const QString key = clave(p_lngNumero);
        if (m_colMsg.contains(key))
            return m_colMsg.item(key).toString();
    } catch (const std::exception &) {
    }
    return QString();
}

// strObtenerMsg finds a text only under a key of the form K_1, so p_strKey has to follow that
// pattern.
void clsGesVal110::AgregarMsg(const QString &p_strValor, const QString &p_strKey)
{
    platform::failure::step(QStringLiteral("Agregar mensaje al Gestor de Validaciones"),
                            [&] { m_colMsg.add(p_strValor, p_strKey); });
}

void clsGesVal110::VaciarMsg()
{
    platform::failure::step(QStringLiteral("Vaciar los mensajes del Gestor de Validaciones"), [&] {
        // Positions start at 1, so removing the first item until none is left empties the
        // collection.
        while (m_colMsg.count() > 0)
            m_colMsg.remove(1);
    });
}

bool clsGesVal110::booValidarModelo110(const Collection &p_colDatos, CollectionPtr &p_colErrores,
                                       [[maybe_unused]] const QString &p_strIdioma)
{
    const QString titulo = QStringLiteral("booValidarModelo110");
    bool fallo = false;
    // Replaces whatever the caller's pointer held. Each block added below has three items,
    // heading, detail and error list, and booExistenErrores relies on the list being the third.
    p_colErrores = runtime::newCollection();

    CollectionPtr declarante;
    QString nombre;
    // If the declarant is absent, declarante stays null and the name empty; the title block is
    // still added, and the declarant step below raises.
    paso(titulo, fallo, [&] {
        declarante = p_colDatos.item(m_strOBJ_DECLARANTE).toCollection();
        gestor().RecuperarValor(m_strOBJ_DECLARANTE, QStringLiteral("NOMBRE"), nombre, *declarante);
    });

    paso(titulo, fallo, [&] {
        const CollectionPtr bloque = runtime::newCollection();
        bloque->add(strObtenerMsg(1) + QStringLiteral("110"));
        bloque->add(strObtenerMsg(2) + nombre);
        // The title block has a list only to keep the common shape; it stays empty.
        bloque->add(runtime::newCollection());
        p_colErrores->add(bloque, m_strOBJ_TITULO);
    });

    bool booDeclaranteCorrecto = false;
    paso(titulo, fallo, [&] {
        const CollectionPtr errores = runtime::newCollection();
        const CollectionPtr bloque = runtime::newCollection();
        bloque->add(strObtenerMsg(3));
        bloque->add(nombre);
        bloque->add(errores);
        // The block goes in before the rules run and shares its list with errores, so the errors
        // found later appear in it, even when the validation stops halfway.
        p_colErrores->add(bloque, m_strOBJ_DECLARANTE);
        // Raised only after the block is in place, so the list still shows the declarant's
        // heading; it also prevents the null dereference in the next call.
        if (!declarante)
            runtime::raise(runtime::err::ObjectNotSet);
        booDeclaranteCorrecto = booValidarDeclarante(*declarante, *errores);
    });

    bool booDeclaracionCorrecta = false;
    // With a wrong declarant the result holds just the title and declarant blocks, and the
    // declaration is not looked at.
    if (booDeclaranteCorrecto) {
        paso(titulo, fallo, [&] {
            // Fetched before its block is built, so data without a declaration adds no block and
            // is only shown as a failure.
            const CollectionPtr declaracion = p_colDatos.item(m_strOBJ_DECLARACION).toCollection();
            const CollectionPtr errores = runtime::newCollection();
            const CollectionPtr bloque = runtime::newCollection();
            bloque->add(strObtenerMsg(5));
            bloque->add(QString());
            bloque->add(errores);
            p_colErrores->add(bloque, m_strOBJ_DECLARACION);
            booDeclaracionCorrecta = booValidarDeclaracion(*declaracion, *errores);
        });
    }
    return booDeclaranteCorrecto && booDeclaracionCorrecta && !fallo;
}

// Expects the blocks of booValidarModelo110 and looks at the third item of each, stopping at the
// first list that is not empty.
bool clsGesVal110::booExistenErrores(const Collection &p_colErrores)
{
    for (const Variant &bloque : p_colErrores) {
        try {
            if (bloque.toCollection()->item(3).toCollection()->count() > 0)
                return true;
        } catch (const std::exception &e) {
            // An unreadable list counts as holding errors.
            platform::failure::show(QStringLiteral("Existen Errores"), e);
            return true;
        }
    }
    return false;
}

// With no errors there is nothing to show, and the result is true without a report being made.
// Otherwise the result tells whether the report could be produced, not whether the form is right.
bool clsGesVal110::booMostrarErrores(const Collection &p_colErrores,
                                     const Collection &p_colMensajes)
{
    return platform::failure::guarded(QStringLiteral("Mostrar Errores"), false, [&] {
        if (!booExistenErrores(p_colErrores))
            return true;
        // The work folder has priority; the writable program folder is used only when none was
        // set.
        const QString carpeta =
            m_strCarpetaTrabajo.isEmpty() ? platform::writableProgramFolder() : m_strCarpetaTrabajo;
        clsGestorErrores gestorErrores;
        // The error manager needs the errors, the messages and the path of Errores.txt before it
        // can give details, so a failed start ends here with false.
        if (!gestorErrores.booInicializar(
                p_colErrores, p_colMensajes,
                platform::path::join(carpeta, QStringLiteral("Errores.txt"))))
            return false;
        return gestorErrores.booDetallarErrores();
    });
}

} // namespace rules

/*
 * Describes an object by a table of property rows and derives from it default objects and output
 * texts. Each row is a collection of cells stored under the property's name. The getters answer
 * from attributes parsed once by atributos() and fall back to the row itself, where a failure can
 * be shown. The output methods walk the rows in order and send each value through textoSalida,
 * which picks a converter by data type. The parsed attributes, the names and the model object are
 * caches filled inside const methods, so any change to the rows must be followed by
 * olvidarAtributos().
 */
#include "objects/clsDefinicionObjeto.h"

#include "common/FuncConversionMoneda.h"
#include "common/FuncConversionYColecciones.h"
#include "platform/FailureBox.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <cmath>
#include <limits>
#include <optional>

namespace objects {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

namespace {

// The common form for types, marks and languages, so that " cur " in a cell still matches "CUR".
QString mayusculas(const QString &texto)
{
    return runtime::uCase(runtime::trim(texto));
}

bool esTipoMemoria(const QString &tipo)
{
    // The types for which booCrearObjeto makes a default value; a row with another type is
    // reported and left out of the object.
    return tipo == QLatin1String("LNG") || tipo == QLatin1String("CUR") ||
           tipo == QLatin1String("BOO") || tipo == QLatin1String("STR");
}

runtime::VarType tipoDeValor(const QString &tipo)
{
    if (tipo == QLatin1String("CUR"))
        return runtime::VarType::Currency;
    if (tipo == QLatin1String("BOO"))
        return runtime::VarType::Boolean;
    if (tipo == QLatin1String("STR"))
        return runtime::VarType::String;
    if (tipo == QLatin1String("LNG"))
        return runtime::VarType::Long;
    // An unknown or empty type is not an error here; the caller gets Empty.
    return runtime::VarType::Empty;
}

} // namespace

// Starts with an empty collection so that booCargarPropiedad can add rows at once.
clsDefinicionObjeto::clsDefinicionObjeto() : Propiedades(runtime::newCollection()) {}

// Reads one cell through the row, by property name and column. Failures leave as exceptions:
// entero and texto turn them into a box and a neutral value, while strTipoDeclarado lets them
// through to its caller.
QString clsDefinicionObjeto::strCelda(const QString &p_strPropiedad, int p_intColumna) const
{
    if (!Propiedades)
        runtime::raise(runtime::err::ObjectNotSet);
    return Propiedades->item(p_strPropiedad).toCollection()->item(p_intColumna).toString();
}

// Answers the parsed attributes of a property, or null when its row could not be parsed or the
// name is not a key. The pointer leads into m_atributos, so it must not be kept across
// olvidarAtributos().
const clsDefinicionObjeto::Atributos *
clsDefinicionObjeto::atributos(const QString &p_strPropiedad) const
{
    if (!m_booAtributos) {
        // Set before the scan, so rows that fail do not cause a new scan on every call.
        m_booAtributos = true;
        m_atributos.clear();
        const int total = Propiedades ? Propiedades->count() : 0;
        // One slot for each row from the start: row i keeps slot i - 1 even when rows before it
        // fail, and a slot left empty sends strPropiedad to the row.
        m_colNombres = QStringList(total);
        for (int i = 1; i <= total; ++i) {
            try {
                const CollectionPtr fila = Propiedades->item(i).toCollection();
                // The name is stored before the type is read, so a row with an unreadable type
                // still has its name here although it gets no entry in m_atributos.
                m_colNombres[i - 1] = mayusculas(fila->item(colCAMPO).toString());
                Atributos a;
                a.tipo = mayusculas(fila->item(colTIPO).toString());
                a.valor = tipoDeValor(a.tipo);
                // Each of the following cells has its own try and its own flag, so one unreadable
                // cell leaves the others usable. No box is shown, because nobody has asked for
                // that cell yet.
                try {
                    a.numero = Variant(fila->item(colNUM).toString()).toLong();
                    a.numeroLeido = true;
                } catch (const std::exception &) {
                    // Read through the row, with its box, when asked.
                }
                try {
                    const QString celda = fila->item(colDECIMALES).toString();
                    // An empty cell means no decimals; intDecimales applies the same rule when it
                    // reads the row, and the two must stay alike.
                    a.decimales =
                        celda.isEmpty() ? int16_t(0) : Variant(runtime::val(celda)).toInteger();
                    a.decimalesLeidos = true;
                } catch (const std::exception &) {
                }
                try {
                    a.contador = Variant(fila->item(colCONTADOR).toString()).toLong();
                    a.contadorLeido = true;
                } catch (const std::exception &) {
                }
                try {
                    a.contadorAlternativo =
                        Variant(fila->item(colCONTADOR_ALTERNATIVO).toString()).toLong();
                    a.contadorAlternativoLeido = true;
                } catch (const std::exception &) {
                }
                try {
                    a.tipoDato = mayusculas(fila->item(colTIPO_DATO).toString());
                    a.tipoDatoLeido = true;
                } catch (const std::exception &) {
                }
                // Stored under the key of the collection, which is the name as loaded, not the
                // upper-cased copy in m_colNombres.
                m_atributos.insert(Propiedades->keyAt(i), a);
            } catch (const std::exception &) {
                // A row that cannot be read stays to the row lookup.
            }
        }
    }
    // The comparison is exact, so a name in other capitals than the key finds nothing here and is
    // left to the row lookup.
    const auto it = m_atributos.constFind(p_strPropiedad);
    return it == m_atributos.constEnd() ? nullptr : &it.value();
}

// Everything derived from the rows goes together: a model left behind would make booCrearObjeto
// hand out objects without a newly loaded property.
void clsDefinicionObjeto::olvidarAtributos()
{
    m_booAtributos = false;
    m_atributos.clear();
    m_colNombres.clear();
    m_modelo.reset();
}

bool clsDefinicionObjeto::booTipoYNumero(const QString &p_strPropiedad, QString &p_strTipo,
                                         int32_t &p_lngNumero) const
{
    // Answers from the parsed attributes alone and shows no box; on false both output arguments
    // are left untouched.
    const Atributos *a = atributos(p_strPropiedad);
    if (!a || !a->numeroLeido)
        return false;
    p_strTipo = a->tipo;
    p_lngNumero = a->numero;
    return true;
}

runtime::VarType clsDefinicionObjeto::tipoValor(const QString &p_strPropiedad) const
{
    if (const Atributos *a = atributos(p_strPropiedad))
        return a->valor;
    // This path is not guarded: a property that cannot be read raises to the caller, unlike in
    // strTipoMemoria.
    return tipoDeValor(strTipoDeclarado(p_strPropiedad));
}

QString clsDefinicionObjeto::strTipoDeclarado(const QString &p_strPropiedad) const
{
    if (const Atributos *a = atributos(p_strPropiedad))
        return a->tipo;
    return mayusculas(strCelda(p_strPropiedad, colTIPO));
}

// The guarded way to a whole number: an unreadable cell shows a box with the given title and
// answers 0, which the caller cannot tell from a stored 0.
int32_t clsDefinicionObjeto::entero(const QString &p_strPropiedad, int p_intColumna,
                                    const QString &titulo) const
{
    return platform::failure::guarded<int32_t>(titulo, 0, [&]() -> int32_t {
        return Variant(strCelda(p_strPropiedad, p_intColumna)).toLong();
    });
}

// The guarded way to a text cell, trimmed and upper-cased; a failure shows the box and answers the
// empty text.
QString clsDefinicionObjeto::texto(const QString &p_strPropiedad, int p_intColumna,
                                   const QString &titulo) const
{
    return platform::failure::guarded(
        titulo, QString(), [&] { return mayusculas(strCelda(p_strPropiedad, p_intColumna)); });
}

bool clsDefinicionObjeto::marca(const QString &p_strPropiedad, int p_intColumna,
                                const QString &p_strMarca, const QString &titulo) const
{
    // The cell arrives in upper case, so the mark has to be given in upper case too. A cell that
    // cannot be read compares as empty and answers false for the marks used here.
    return texto(p_strPropiedad, p_intColumna, titulo) == p_strMarca;
}

bool clsDefinicionObjeto::booCargarPropiedad(const CollectionPtr &p_Propiedad)
{
    return platform::failure::guarded(QStringLiteral("Cargar Propiedad"), false, [&] {
        // Dropped before the row is added, so the next read parses the rows again whether or not
        // the addition succeeds.
        olvidarAtributos();
        // The name cell becomes the key as it stands; a name already loaded is refused by the
        // collection, which shows the box and answers false.
        Propiedades->add(p_Propiedad, p_Propiedad->item(colCAMPO).toString());
        return true;
    });
}

int32_t clsDefinicionObjeto::lngNumero(const QString &p_strPropiedad) const
{
    // The flag matters as much as the entry: a row can be parsed while this cell was not readable,
    // and then entero reads it again and shows its box.
    if (const Atributos *a = atributos(p_strPropiedad); a && a->numeroLeido)
        return a->numero;
    return entero(p_strPropiedad, colNUM, QStringLiteral("Longitud del campo"));
}

int32_t clsDefinicionObjeto::lngLongitudExterna(const QString &p_strPropiedad) const
{
    return entero(p_strPropiedad, colLON_EXT, QStringLiteral("Longitud externa del campo"));
}

int32_t clsDefinicionObjeto::lngLongitudSalida(const QString &p_strPropiedad) const
{
    return entero(p_strPropiedad, colLON_SAL, QStringLiteral("Longitud salida del campo"));
}

int32_t clsDefinicionObjeto::lngContador(const QString &p_strPropiedad) const
{
    if (const Atributos *a = atributos(p_strPropiedad); a && a->contadorLeido)
        return a->contador;
    return entero(p_strPropiedad, colCONTADOR, QStringLiteral("Contador"));
}

int32_t clsDefinicionObjeto::lngContadorAlternativo(const QString &p_strPropiedad) const
{
    if (const Atributos *a = atributos(p_strPropiedad); a && a->contadorAlternativoLeido)
        return a->contadorAlternativo;
    return entero(p_strPropiedad, colCONTADOR_ALTERNATIVO, QStringLiteral("Contador"));
}

QString clsDefinicionObjeto::strTipoMemoria(const QString &p_strPropiedad) const
{
    // An entry exists only when its type was read, so no flag is needed here.
    if (const Atributos *a = atributos(p_strPropiedad))
        return a->tipo;
    return texto(p_strPropiedad, colTIPO, QStringLiteral("Tipo Memoria"));
}

QString clsDefinicionObjeto::strTipoDato(const QString &p_strPropiedad) const
{
    if (const Atributos *a = atributos(p_strPropiedad); a && a->tipoDatoLeido)
        return a->tipoDato;
    return texto(p_strPropiedad, colTIPO_DATO, QStringLiteral("Tipo Dato"));
}

QString clsDefinicionObjeto::strTipoExterno(const QString &p_strPropiedad) const
{
    return texto(p_strPropiedad, colTIPO_EXT, QStringLiteral("Tipo Externo"));
}

QString clsDefinicionObjeto::strTipoSalida(const QString &p_strPropiedad) const
{
    return texto(p_strPropiedad, colTIPO_SAL, QStringLiteral("Tipo Salida"));
}

QString clsDefinicionObjeto::strModalidad(const QString &p_strPropiedad) const
{
    return texto(p_strPropiedad, colMODALIDAD, QStringLiteral("Modalidad"));
}

QString clsDefinicionObjeto::strTag(const QString &p_strPropiedad) const
{
    return texto(p_strPropiedad, colTAG, QStringLiteral("Tag"));
}

QString clsDefinicionObjeto::strPropiedad(int16_t p_intNdx) const
{
    // Called with an empty name only to make the scan run and fill m_colNombres; the answer is not
    // used.
    atributos(QString());
    // Positions count from 1. One out of range, or a name that is empty, goes on to the row
    // lookup, where a failure is shown and answered with the empty text.
    if (p_intNdx >= 1 && p_intNdx <= m_colNombres.size() &&
        !m_colNombres.at(p_intNdx - 1).isEmpty())
        return m_colNombres.at(p_intNdx - 1);
    return platform::failure::guarded(QStringLiteral("Propiedad"), QString(), [&] {
        if (!Propiedades)
            runtime::raise(runtime::err::ObjectNotSet);
        return mayusculas(
            Propiedades->item(int(p_intNdx)).toCollection()->item(colCAMPO).toString());
    });
}

bool clsDefinicionObjeto::booObligatorio(const QString &p_strPropiedad) const
{
    return marca(p_strPropiedad, colOBLIGATORIO, QStringLiteral("S"),
                 QStringLiteral("Obligatorio"));
}

bool clsDefinicionObjeto::booAdmiteNegativo(const QString &p_strPropiedad) const
{
    return marca(p_strPropiedad, colADMITE_NEG, QStringLiteral("S"),
                 QStringLiteral("Admite Negativo"));
}

bool clsDefinicionObjeto::booSubPartida(const QString &p_strPropiedad) const
{
    return marca(p_strPropiedad, colSUBPARTIDA, QStringLiteral("X"), QStringLiteral("SubPartida"));
}

QString clsDefinicionObjeto::strDescripcion(const QString &p_strPropiedad,
                                            const QString &p_strIdioma) const
{
    return platform::failure::guarded(QStringLiteral("Descripcion"), QString(), [&] {
        // Any language but "E" takes the Spanish column.
        const int columna = mayusculas(p_strIdioma) == QLatin1String("E") ? colDES_EUS : colDES_CAS;
        // Returned as stored: texto would trim it and put it in upper case.
        return strCelda(p_strPropiedad, columna);
    });
}

int32_t clsDefinicionObjeto::lngPartida(const QString &p_strPropiedad) const
{
    return platform::failure::guarded<int32_t>(QStringLiteral("Partida"), 0, [&]() -> int32_t {
        const QString celda = strCelda(p_strPropiedad, colPARTIDA);
        // An empty cell is the normal case of a property without an entry, so it gives 0 without
        // going through the conversion; booObtenerTablaPartidas skips that 0.
        return celda.isEmpty() ? 0 : Variant(celda).toLong();
    });
}

int16_t clsDefinicionObjeto::intDecimales(const QString &p_strPropiedad) const
{
    if (const Atributos *a = atributos(p_strPropiedad); a && a->decimalesLeidos)
        return a->decimales;
    // Reached when the cell could not be parsed in the scan; reading it again gives the failure
    // its box and the answer 0.
    return platform::failure::guarded<int16_t>(QStringLiteral("Decimales"), 0, [&]() -> int16_t {
        const QString celda = strCelda(p_strPropiedad, colDECIMALES);
        return celda.isEmpty() ? int16_t(0) : Variant(runtime::val(celda)).toInteger();
    });
}

// Turns the text of a default into a value of the memory type. The type must already be in upper
// case. For "LNG" an empty text gives 0 and "12" gives 12; for "CUR" an empty text gives a zero
// amount.
Variant clsDefinicionObjeto::valorPorDefecto(const QString &p_strTipo, const QString &p_strValDef)
{
    const QString texto = runtime::trim(p_strValDef);
    if (p_strTipo == QLatin1String("LNG"))
        return texto.isEmpty() ? Variant(0) : Variant(Variant(runtime::val(texto)).toLong());
    if (p_strTipo == QLatin1String("CUR"))
        return texto.isEmpty() ? Variant(runtime::Currency())
                               : Variant(runtime::Currency::fromDouble(runtime::val(texto)));
    // The text is trimmed but not upper-cased, so "S" is true while "s", like any other text, is
    // false.
    if (p_strTipo == QLatin1String("BOO"))
        return Variant(texto == QLatin1String("S"));
    if (p_strTipo == QLatin1String("STR"))
        return Variant(texto);
    // Another type gives an empty text; booCrearObjeto filters such types out beforehand,
    // varValorDefecto does not.
    return Variant(QString());
}

Variant clsDefinicionObjeto::varValorDefecto(const QString &p_strPropiedad) const
{
    // Read outside the guard because strTipoMemoria deals with its own failures.
    const QString tipo = strTipoMemoria(p_strPropiedad);
    return platform::failure::guarded<Variant>(
        QStringLiteral("Valor por defecto"), Variant(QString()),
        [&]() -> Variant { return valorPorDefecto(tipo, strCelda(p_strPropiedad, colVAL_DEF)); });
}

bool clsDefinicionObjeto::booCrearObjeto(Collection &p_Objeto) const
{
    // The model was built from the same rows, so copying it replaces whatever p_Objeto held, just
    // as the clear below does.
    if (m_modelo) {
        p_Objeto = *m_modelo;
        return true;
    }
    bool correcto = true;
    // Two results are tracked: correcto is the answer, limpio only decides whether the model is
    // kept. An unknown type leaves the answer true but stops the caching, so its box appears again
    // for the next object.
    bool limpio = true;
    p_Objeto.clear();
    const int total = Propiedades ? Propiedades->count() : 0;
    for (int i = 1; i <= total; ++i) {
        try {
            const CollectionPtr fila = Propiedades->item(i).toCollection();
            const QString tipo = mayusculas(fila->item(colTIPO).toString());
            if (esTipoMemoria(tipo)) {
                // Added in row order under the name as written in the cell, the key by which
                // textoSalida later looks up the value.
                p_Objeto.add(valorPorDefecto(tipo, fila->item(colVAL_DEF).toString()),
                             fila->item(colCAMPO).toString());
            } else {
                limpio = false;
                platform::failure::show(QStringLiteral("Crear Objeto"),
                                        QStringLiteral("Propiedad de tipo desconocido '") + tipo +
                                            QStringLiteral("'"));
            }
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Crear Objeto"), e);
            correcto = false;
        }
    }
    // Later instances are copies of this one: the same entries, without the work.
    if (correcto && limpio)
        m_modelo = std::make_shared<const Collection>(p_Objeto);
    return correcto;
}

void clsDefinicionObjeto::ObtenerListaPropiedades(Collection &p_Lista) const
{
    p_Lista.clear();
    const int total = Propiedades ? Propiedades->count() : 0;
    for (int i = 1; i <= total; ++i) {
        try {
            // The name goes in as stored, without the upper-casing of strPropiedad. Since failing
            // rows are left out, a position in this list can be lower than the row number.
            p_Lista.add(Propiedades->item(i).toCollection()->item(colCAMPO).toString());
        } catch (const std::exception &) {
            // A row that cannot be read is passed over.
        }
    }
}

// ---- Output texts and maps ----

QString clsDefinicionObjeto::strFechaMEM_FIC(const QString &p_strFecha)
{
    // Takes day, month and year in eight characters without separators and puts the year first:
    // "31122024" becomes "20241231". Another length gives the empty text.
    const QString fecha = runtime::trim(p_strFecha);
    if (fecha.size() != 8)
        return QString();
    return runtime::mid(fecha, 5, 4) + runtime::mid(fecha, 3, 2) + runtime::mid(fecha, 1, 2);
}

QString clsDefinicionObjeto::strQuitarPuntoDecimal(const QString &p_strTexto)
{
    return platform::failure::guarded(QStringLiteral("strQuitarPuntoDecimal"), QString(), [&] {
        // Positions count from 1 and 0 means not found. For "123.45" the point is at 4, so three
        // characters are taken before it and the rest from 5, giving "12345". A text without a
        // point answers empty.
        const int punto = runtime::inStr(p_strTexto, QStringLiteral("."));
        if (punto == 0)
            return QString();
        return runtime::left(p_strTexto, punto - 1) + runtime::mid(p_strTexto, punto + 1);
    });
}

bool clsDefinicionObjeto::booObtenerMAC(const Collection &p_ValoresObjeto, Collection &p_MAC,
                                        bool p_booUtilizarContadorAlternativo,
                                        bool p_booFichero) const
{
    const QString titulo =
        p_booFichero ? QStringLiteral("Obtener MAC FIC") : QStringLiteral("Obtener MAC");
    // The map is not cleared, so entries are added to what the caller passes in. A property that
    // fails is shown and the loop goes on, which means a false answer can come with a partly
    // filled map.
    bool correcto = true;
    const int total = Propiedades ? Propiedades->count() : 0;
    for (int i = 1; i <= total; ++i) {
        try {
            const QString propiedad = strPropiedad(int16_t(i));
            const int32_t contador = p_booUtilizarContadorAlternativo
                                         ? lngContadorAlternativo(propiedad)
                                         : lngContador(propiedad);
            // Counter 0 marks a property that has no place in this map.
            if (contador == 0)
                continue;
            const QString texto = p_booFichero ? strValorFIC(propiedad, p_ValoresObjeto)
                                               : strValorPAN(propiedad, p_ValoresObjeto);
            // The counter is the key, for example "K_15", so two properties with the same counter
            // collide: the second is reported and the first one stays.
            p_MAC.add(texto, QStringLiteral("K_") + QString::number(contador));
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
            correcto = false;
        }
    }
    return correcto;
}

bool clsDefinicionObjeto::booObtenerMAC_IMP(const Collection &p_ValoresObjeto,
                                            Collection &p_MAC_IMP,
                                            bool p_booUtilizarContadorAlternativo) const
{
    return booObtenerMAC(p_ValoresObjeto, p_MAC_IMP, p_booUtilizarContadorAlternativo, false);
}

bool clsDefinicionObjeto::booObtenerMAC_FIC(const Collection &p_ValoresObjeto,
                                            Collection &p_MAC_FIC,
                                            bool p_booUtilizarContadorAlternativo) const
{
    return booObtenerMAC(p_ValoresObjeto, p_MAC_FIC, p_booUtilizarContadorAlternativo, true);
}

bool clsDefinicionObjeto::booObtenerTablaPartidas(const Collection &p_ValoresObjeto,
                                                  Collection &p_TablaPartidas,
                                                  bool p_booTexto) const
{
    bool correcto = true;
    const int total = Propiedades ? Propiedades->count() : 0;
    for (int i = 1; i <= total; ++i) {
        try {
            const QString propiedad = strPropiedad(int16_t(i));
            const int32_t partida = lngPartida(propiedad);
            // Entry numbers start at 1; 0, which is also the answer for an empty cell, leaves the
            // property out.
            if (partida <= 0)
                continue;
            // Text properties take part only when the caller asks for them. The same flag goes on
            // to strValorTablaPartidas, where it lets dates have a text.
            if (!p_booTexto && strTipoMemoria(propiedad) == QLatin1String("STR"))
                continue;
            const QString texto = strValorTablaPartidas(propiedad, p_ValoresObjeto, p_booTexto);
            // An empty text drops the whole row, so a zero code, a zero integer or a false logical
            // value does not appear in the table.
            if (texto.isEmpty())
                continue;
            // A new collection for each entry, because the table keeps the row itself: entry 120
            // is stored under "K_120" with its number and its text.
            const CollectionPtr fila = runtime::newCollection();
            fila->add(QString::number(partida), QStringLiteral("PARTIDA"));
            fila->add(texto, QStringLiteral("VALOR"));
            p_TablaPartidas.add(fila, QStringLiteral("K_") + QString::number(partida));
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Obtener Tabla de Partidas"), e);
            correcto = false;
        }
    }
    return correcto;
}

namespace {

enum class Forma { PAN, FIC, TablaPartidas };

QString tituloDe(Forma forma)
{
    switch (forma) {
    case Forma::PAN:
        return QStringLiteral("Valor PAN");
    case Forma::FIC:
        return QStringLiteral("Valor FIC");
    case Forma::TablaPartidas:
        break;
    }
    return QStringLiteral("Valor Tabla Partidas");
}

bool esCero(const Variant &valor)
{
    return valor.toDouble() == 0.0;
}

QString textoRecortado(const Variant &valor)
{
    return runtime::trim(valor.toString());
}

// Numeric values in the file form use this, so that they do not leave an empty field.
QString ceroSiVacio(const QString &texto)
{
    return texto.isEmpty() ? QStringLiteral("0") : texto;
}

} // namespace

namespace {

namespace conv = common::FuncConversionYColecciones;
using common::FuncConversionMoneda::strCurrencyMEM_FIC;

// One value to write in one output form.
struct Salida
{
    // These are references to the arguments and locals of textoSalida, valid only during the
    // converter call; a converter must not keep them.
    const clsDefinicionObjeto &definicion;
    const QString &propiedad;
    const Variant &valor;
    Forma forma;
    bool valorRenta;
};

// The text of a value of one data type; none when the type has no text in that form.
using TextoDeTipo = std::optional<QString> (*)(const Salida &);

// Amounts have two decimals whatever the decimals cell of the property says; textoReal is the one
// that reads it.
std::optional<QString> textoImporte(const Salida &s)
{
    const runtime::Currency importe = s.valor.toCurrency();
    switch (s.forma) {
    case Forma::PAN:
        return conv::strCurrencyMEM_PAN(importe, true, 2, false);
    case Forma::FIC:
        return ceroSiVacio(strCurrencyMEM_FIC(importe, 2));
    case Forma::TablaPartidas:
        // The table form drops the point, so an amount written as "123.45" goes in as "12345".
        return clsDefinicionObjeto::strQuitarPuntoDecimal(strCurrencyMEM_FIC(importe, 2));
    }
    return QString();
}

std::optional<QString> textoFecha(const Salida &s)
{
    switch (s.forma) {
    case Forma::PAN:
        return conv::strNormalizarFecha(s.valor.toString());
    case Forma::FIC: {
        const QString fecha = conv::strNormalizarFecha(s.valor.toString());
        if (fecha.isEmpty())
            return QString();
        // Relies on the normalised date having day, month and year with separators: "31/12/2024"
        // gives "2024", "12" and "31", that is "20241231".
        return runtime::mid(fecha, 7, 4) + runtime::mid(fecha, 4, 2) + runtime::mid(fecha, 1, 2);
    }
    case Forma::TablaPartidas:
        // Works on the value as stored, eight characters without separators, and not on the
        // normalised date. Without the flag a date is empty here and booObtenerTablaPartidas
        // leaves it out.
        return s.valorRenta ? clsDefinicionObjeto::strFechaMEM_FIC(s.valor.toString()) : QString();
    }
    return QString();
}

std::optional<QString> textoReal(const Salida &s)
{
    const int32_t decimales = s.definicion.intDecimales(s.propiedad);
    const runtime::Currency importe = s.valor.toCurrency();
    switch (s.forma) {
    case Forma::PAN:
        return conv::strCurrencyMEM_PAN(importe, false, decimales, false);
    case Forma::FIC:
        return ceroSiVacio(strCurrencyMEM_FIC(importe, decimales));
    case Forma::TablaPartidas: {
        runtime::Currency escalado;
        // Up to 18 decimals the factor fits in an int64_t, whose limit is about 9.2 x 10^18; one
        // more multiplication by 10 would overflow. The integer factor also keeps floating point
        // out: 12.5 with 2 decimals becomes 1250, written without decimals.
        if (decimales >= 0 && decimales <= 18) {
            int64_t escala = 1;
            for (int32_t i = 0; i < decimales; ++i)
                escala *= 10;
            escalado = importe * escala;
        } else {
            // Negative or larger counts of decimals go through floating point instead; -1 would
            // multiply by 0.1.
            escalado =
                runtime::Currency::fromDouble(importe.toDouble() * std::pow(10.0, decimales));
        }
        return strCurrencyMEM_FIC(escalado, 0);
    }
    }
    return QString();
}

std::optional<QString> textoTexto(const Salida &s)
{
    return textoRecortado(s.valor);
}

// An epigraph or a mark has no text in the table of entries.
std::optional<QString> textoEpigrafe(const Salida &s)
{
    // No value is different from an empty text: textoSalida answers it with the box for an unknown
    // type.
    if (s.forma == Forma::TablaPartidas)
        return std::nullopt;
    return textoRecortado(s.valor);
}

std::optional<QString> textoLogico(const Salida &s)
{
    // False is an empty text in all three forms; true is "1" in the table and "X" in the other
    // two.
    if (!s.valor.toBool())
        return QString();
    return s.forma == Forma::TablaPartidas ? QStringLiteral("1") : QStringLiteral("X");
}

std::optional<QString> textoCodigo(const Salida &s)
{
    switch (s.forma) {
    case Forma::PAN: {
        const int32_t digitos = s.definicion.lngNumero(s.propiedad);
        if (digitos <= 0)
            return s.valor.toString();
        // The property's number serves as the width of a mask of zeros: with 4, the value 25 is
        // written "0025". With no positive width the value is written as it is.
        return runtime::format(s.valor, runtime::string(digitos, QLatin1Char('0')));
    }
    case Forma::FIC:
        return ceroSiVacio(textoRecortado(s.valor));
    case Forma::TablaPartidas:
        return esCero(s.valor) ? QString() : textoRecortado(s.valor);
    }
    return QString();
}

std::optional<QString> textoEntero(const Salida &s)
{
    // Zero stays "0" in the file form but is blank on the other two.
    if (s.forma == Forma::FIC)
        return ceroSiVacio(textoRecortado(s.valor));
    return esCero(s.valor) ? QString() : textoRecortado(s.valor);
}

// The data types, each with its text, and whether its file text turns an empty text into
// "0" when the conversion fails.
struct TipoSalida
{
    // Compared with the answer of strTipoDato, which is in upper case, so a name added to the
    // table must be in upper case as well.
    const char *tipo;
    TextoDeTipo texto;
    bool ceroEnFichero;
};

// A new data type needs a row here and a converter that handles each Forma; types that share a
// converter, such as REAL and PORCENTAJE, differ only in name.
constexpr TipoSalida kTiposSalida[] = {
    {"IMPORTE", &textoImporte, true}, {"FECHA", &textoFecha, false},
    {"REAL", &textoReal, true},       {"PORCENTAJE", &textoReal, true},
    {"TEXTO", &textoTexto, false},    {"EPIGRAFE", &textoEpigrafe, false},
    {"MARCA", &textoEpigrafe, false}, {"LOGICO", &textoLogico, false},
    {"CODIGO", &textoCodigo, true},   {"ENTERO", &textoEntero, true},
};

} // namespace

// The text of one value in one of the three output forms, chosen by the property's data type.
static QString textoSalida(const clsDefinicionObjeto &definicion, const QString &p_strPropiedad,
                           const Collection &p_Objeto, Forma forma, bool p_booValorRenta)
{
    const QString titulo = tituloDe(forma);
    Variant valor;
    try {
        // A value missing from the object ends here with a box and an empty text, also in the file
        // form: the type is not known yet, so the "0" used further down does not apply.
        valor = p_Objeto.item(p_strPropiedad);
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        return QString();
    }
    const QString tipo = definicion.strTipoDato(p_strPropiedad);
    // Stays null for a type that is not in the table, which leads to the unknown type box below.
    const TipoSalida *deTipo = nullptr;
    for (const TipoSalida &t : kTiposSalida)
        if (tipo == QLatin1String(t.tipo))
            deTipo = &t;
    try {
        // Only a text returned by a converter leaves here, even an empty one. An unknown type and
        // a type with no text in this form both go on to the same box.
        if (deTipo)
            if (const std::optional<QString> texto =
                    deTipo->texto({definicion, p_strPropiedad, valor, forma, p_booValorRenta}))
                return *texto;
        platform::failure::show(titulo, QStringLiteral("La propiedad '") + p_strPropiedad +
                                            QStringLiteral("' del objeto '") +
                                            definicion.strNombre +
                                            QStringLiteral("' tiene un tipo desconocido '") + tipo +
                                            QStringLiteral("'"));
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        // When a conversion fails, numeric types still write "0" in the file form; dates, texts
        // and logical values are left empty.
        if (forma == Forma::FIC && deTipo && deTipo->ceroEnFichero)
            return QStringLiteral("0");
    }
    return QString();
}

QString clsDefinicionObjeto::strValorPAN(const QString &p_strPropiedad,
                                         const Collection &p_Objeto) const
{
    // The last argument matters only to dates in the table form, so the other two forms pass
    // false.
    return textoSalida(*this, p_strPropiedad, p_Objeto, Forma::PAN, false);
}

QString clsDefinicionObjeto::strValorFIC(const QString &p_strPropiedad,
                                         const Collection &p_Objeto) const
{
    return textoSalida(*this, p_strPropiedad, p_Objeto, Forma::FIC, false);
}

QString clsDefinicionObjeto::strValorTablaPartidas(const QString &p_strPropiedad,
                                                   const Collection &p_Objeto,
                                                   bool p_booValorRenta) const
{
    return textoSalida(*this, p_strPropiedad, p_Objeto, Forma::TablaPartidas, p_booValorRenta);
}

} // namespace objects

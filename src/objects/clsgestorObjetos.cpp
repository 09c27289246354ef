/*
 * Holds the catalogue of object definitions and gives typed access to instances, which are plain
 * collections keyed by property name and owned by the caller. booCargarGestorObjetos fills the
 * catalogue in two passes, first the object names and then their property rows, and builds the
 * index from box number to property along the way. After that almost every method finds its
 * definition through definicion, which keeps a few recent lookups, and hands the work to it.
 * Values go in and out through AsignarValor and RecuperarValor, which check the declared memory
 * type first. Most failures are caught here and become a message box plus a neutral result, so
 * callers have to look at what is returned.
 */
#include "objects/clsgestorObjetos.h"

#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <atomic>

namespace objects {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;
using runtime::VarType;

namespace {

// The order must match clsDefinicionObjeto::Columna, because the rows are queried with these names
// and their cells are then read by position. CAMPO is the third name here and colCAMPO is 3; a
// name inserted in only one of the two places shifts every later cell.
const char *const kColumnas[] = {
    "OBJETO",    "ORDEN",    "CAMPO",   "DES_CAS",  "DES_EUS", "TIPO",       "OBLIGATORIO",
    "VAL_DEF",   "NUM",      "TAG",     "CONTADOR", "PARTIDA", "SUBPARTIDA", "TIPO_DATO",
    "DECIMALES", "TIPO_EXT", "LON_EXT", "TIPO_SAL", "LON_SAL", "ADMITE_NEG", "CONTADOR_ALTERNATIVO",
    "MODALIDAD",
};

// Builds the text key for a number, so 12 gives "K_12". A collection takes a bare number as a
// position, as in item(1), so the prefix makes the lookup go by key. The box index and the counter
// keys of booContador share this form.
QString clave(int32_t numero)
{
    return QStringLiteral("K_") + QString::number(numero);
}

// The kind a variable must hold for a memory type; Empty when the type is not checked.
VarType tipoVariable(const QString &tipoMemoria)
{
    // The comparison is exact and case-sensitive, so a type in any other spelling ends as Empty.
    if (tipoMemoria == QLatin1String("CUR"))
        return VarType::Currency;
    if (tipoMemoria == QLatin1String("BOO"))
        return VarType::Boolean;
    if (tipoMemoria == QLatin1String("STR"))
        return VarType::String;
    if (tipoMemoria == QLatin1String("LNG"))
        return VarType::Long;
    // booCopiarObjeto takes Empty as a type it cannot copy and skips the property.
    return VarType::Empty;
}

// The value converted to the kind the receiving variable already holds.
Variant convertirA(const Variant &valor, VarType tipo)
{
    // The target kind comes from the variable, not from the stored value, so a caller that passes
    // a Long gets a Long back whatever the instance holds.
    switch (tipo) {
    case VarType::Long:
        return Variant(int(valor.toLong()));
    case VarType::Currency:
        return Variant(valor.toCurrency());
    case VarType::Boolean:
        return Variant(valor.toBool());
    case VarType::String:
        return Variant(valor.toString());
    case VarType::Integer:
        return Variant(valor.toInteger());
    case VarType::Double:
        return Variant(valor.toDouble());
    case VarType::Date:
        return Variant(valor.toDate());
    // A variable that is still Empty, or of a kind not listed above, takes the value unconverted.
    default:
        return valor;
    }
}

// Whether the value is of the property's memory type (any value for a type of none of the
// four); a mismatch is shown under the title. Raises when the property is not defined.
bool tipoAdmitido(const clsDefinicionObjeto &definicion, const QString &objeto,
                  const QString &propiedad, const Variant &valor, const QString &inicio,
                  const QString &titulo)
{
    // Asked before anything is shown, so an undefined property leaves by exception and the
    // caller's guard deals with it.
    const VarType esperado = definicion.tipoValor(propiedad);
    // Kinds must be equal and nothing is converted here: a String holding "5" is refused for an
    // LNG property.
    if (esperado == VarType::Empty || valor.type() == esperado)
        return true;
    const QString tipo = definicion.strTipoDeclarado(propiedad);
    // The text in inicio already ends with the opening quote, which is why the closing one follows
    // the property name.
    platform::failure::show(titulo, inicio + propiedad + QStringLiteral("' ") +
                                        QStringLiteral("del objeto '") + objeto +
                                        QStringLiteral("' ") +
                                        QStringLiteral("una variable que no es del tipo '") + tipo +
                                        QStringLiteral("'"));
    return false;
}

} // namespace

namespace {

uint64_t nuevaIdentidad()
{
    // One counter serves all managers in the process, and being atomic it gives different numbers
    // to managers created on different threads. The increment comes first, so the first number
    // handed out is 1.
    static std::atomic<uint64_t> ultima{0};
    return ++ultima;
}

} // namespace

// Prepares the parts of the load queries. Opciones is passed to both queries and is left empty
// here, as are Objetos and IndicePartidas until the load.
clsgestorObjetos::clsgestorObjetos()
    : Objetos(runtime::newCollection()), Campos(runtime::newCollection()),
      Campos_Origen(runtime::newCollection()), Campos_Orden(runtime::newCollection()),
      Opciones(runtime::newCollection()), IndicePartidas(runtime::newCollection()),
      m_lngIdentidad(nuevaIdentidad())
{
    Campos_Origen->add(QStringLiteral("OBJETOS"));
    for (const char *columna : kColumnas)
        Campos->add(QString::fromLatin1(columna));
    // Sorting by object and then by ORDEN makes the rows of an object arrive in sequence, and that
    // sequence becomes the 1-based position strPropiedad works with.
    Campos_Orden->add(QStringLiteral("OBJETO"));
    Campos_Orden->add(QStringLiteral("ORDEN"));
}

// Finds a definition by name, first among the recently used ones and then in Objetos, and raises
// when the name is unknown or the entry is no definition. The reference returned points into a
// slot that later lookups can overwrite, so a method that makes further calls on this manager
// copies the pointer, as booErrorDatoObligatorio does.
const std::shared_ptr<clsDefinicionObjeto> &
clsgestorObjetos::definicion(const QString &p_strObjeto) const
{
    if (!Objetos)
        runtime::raise(runtime::err::ObjectNotSet);
    // The slots are valid for one collection with one number of entries. Replacing Objetos, or
    // adding or removing a definition, changes the address or the count and drops all the slots
    // before they are searched.
    if (m_recientesDe != Objetos.get() || m_recientesTotal != Objetos->count()) {
        for (Reciente &r : m_recientes)
            r = Reciente();
        m_recientesDe = Objetos.get();
        m_recientesTotal = Objetos->count();
    }
    // An unused slot has a null definition, so the first test keeps an empty name from matching
    // it.
    for (const Reciente &r : m_recientes)
        if (r.definicion && r.nombre == p_strObjeto)
            return r.definicion;
    // The lookup finishes before a slot is touched, so a name that fails leaves the remembered
    // definitions as they were.
    auto definicion = Objetos->item(p_strObjeto).objectAs<clsDefinicionObjeto>();
    if (!definicion)
        runtime::raise(runtime::err::TypeMismatch);
    // Slots are reused in turn: after slot 3 the index goes back to 0, since (3 + 1) % 4 is 0. The
    // entry stored longest ago is replaced, even if it was used a moment before. The 4 has to
    // agree with the size of m_recientes.
    Reciente &r = m_recientes[m_siguienteReciente];
    m_siguienteReciente = (m_siguienteReciente + 1) % 4;
    r = {p_strObjeto, std::move(definicion)};
    return r.definicion;
}

// ---- Loading ----

bool clsgestorObjetos::booCrearDefinicionObjeto(const QString &p_strNombre)
{
    // The fallback result is true here, where the other guarded calls in this class use false or
    // an empty value, so a failure while adding does not reach the caller as false.
    return platform::failure::guarded(QStringLiteral("Crear Definicion Objeto"), true, [&] {
        auto definicion = std::make_shared<clsDefinicionObjeto>();
        definicion->strNombre = p_strNombre;
        // The definition goes in without rows; the second pass of the load finds it again under
        // this key and adds them.
        Objetos->add(definicion, p_strNombre);
        return true;
    });
}

bool clsgestorObjetos::booAgregarIndicePartida(int32_t p_lngPartida, const QString &p_strObjeto,
                                               const QString &p_strPropiedad)
{
    // Zero means the property has no box number, which is a normal case: nothing is indexed and
    // the call succeeds.
    if (p_lngPartida == 0)
        return true;
    try {
        const QString key = clave(p_lngPartida);
        // A box number belongs to one property only. The first one loaded keeps it, and the second
        // gets a message and a false that makes the whole load fail.
        if (IndicePartidas->contains(key)) {
            platform::failure::show(
                QStringLiteral("Agregar Indice"),
                QStringLiteral("Hay dos propiedades con el mismo número de partida '") +
                    QString::number(p_lngPartida) + QStringLiteral("'"));
            return false;
        }
        // The entry is read back by these key names in booObtenerObjetoyPropiedadPorPartida, so
        // they must change together.
        const CollectionPtr entrada = runtime::newCollection();
        entrada->add(p_strObjeto, QStringLiteral("OBJETO"));
        entrada->add(p_strPropiedad, QStringLiteral("PROPIEDAD"));
        entrada->add(int(p_lngPartida), QStringLiteral("PARTIDA"));
        IndicePartidas->add(entrada, key);
        return true;
    } catch (const std::exception &) {
    }
    return false;
}

bool clsgestorObjetos::booTipoYNumero(const QString &p_strObjeto, const QString &p_strPropiedad,
                                      QString &p_strTipo, int32_t &p_lngNumero) const
{
    // Unlike the single getters further down, this one shows no box: an unknown object or an
    // unreadable cell just gives false.
    try {
        return definicion(p_strObjeto)->booTipoYNumero(p_strPropiedad, p_strTipo, p_lngNumero);
    } catch (const std::exception &) {
        return false;
    }
}

bool clsgestorObjetos::booCargarGestorObjetos(
    common::InterfazAlmacenamiento &p_InterfazAlmacenamiento)
{
    // The number changes before any reading, so even a load that fails leaves the manager with a
    // new identity. Objetos and IndicePartidas are not emptied: a property row that is already
    // present makes booCargarPropiedad answer false, which ends the load.
    m_lngIdentidad = nuevaIdentidad();
    const QString titulo = QStringLiteral("Cargar Gestor Objetos");
    bool fallo = false;
    // Shows the failure and sets the flag that both loops test, so the first failure ends the
    // load. Whatever was loaded up to then stays in place.
    auto falla = [&](const std::exception &e) {
        platform::failure::show(titulo, e);
        fallo = true;
    };

    // Query 1: the object names.
    Collection filas;
    Collection nombres;
    try {
        // Item 1 of Campos is OBJETO, the first name in kColumnas. The same one-column list serves
        // as the fields to read and as the sort order.
        nombres.add(Campos->item(1));
        if (!p_InterfazAlmacenamiento.booRecuperarDatos(nombres, *Campos_Origen, *Opciones, nombres,
                                                        filas))
            fallo = true;
    } catch (const std::exception &e) {
        falla(e);
    }
    // Rows are consumed from the front until none is left. If the first row cannot be read it is
    // not removed, but the flag set by falla stops the loop from trying it again.
    while (!fallo && filas.count() > 0) {
        try {
            const QString nombre = filas.item(1).toCollection()->item(1).toString();
            filas.remove(1);
            booCrearDefinicionObjeto(nombre);
        } catch (const std::exception &e) {
            falla(e);
        }
    }

    // Query 2: every property row, by object and position.
    if (!fallo) {
        filas.clear();
        try {
            if (!p_InterfazAlmacenamiento.booRecuperarDatos(*Campos, *Campos_Origen, *Opciones,
                                                            *Campos_Orden, filas))
                fallo = true;
        } catch (const std::exception &e) {
            falla(e);
        }
    }
    while (!fallo && filas.count() > 0) {
        try {
            // The pointer keeps the row alive after it is removed from filas on the next line.
            const CollectionPtr fila = filas.item(1).toCollection();
            filas.remove(1);
            // A row whose object was not among the names of the first query raises here and fails
            // the load.
            const auto objeto = definicion(fila->item(clsDefinicionObjeto::colOBJETO).toString());
            if (!objeto->booCargarPropiedad(fila)) {
                fallo = true;
                continue;
            }
            const QString campo = fila->item(clsDefinicionObjeto::colCAMPO).toString();
            // This has to follow booCargarPropiedad, because lngPartida reads the box number from
            // the row just added.
            if (!booAgregarIndicePartida(objeto->lngPartida(campo), objeto->strNombre, campo))
                fallo = true;
        } catch (const std::exception &e) {
            falla(e);
        }
    }
    return !fallo;
}

// ---- Instances ----

bool clsgestorObjetos::booCrearObjeto(const QString &p_strObjeto, Collection &p_Objeto) const
{
    return platform::failure::guarded(QStringLiteral("Crear Objeto"), false, [&] {
        return definicion(p_strObjeto)->booCrearObjeto(p_Objeto);
    });
}

// The variable works in both directions: its kind on entry says what the caller expects and must
// fit the property's type, and on success it receives the value in that same kind.
bool clsgestorObjetos::RecuperarValor(const QString &p_strObjeto, const QString &p_strPropiedad,
                                      Variant &p_valor, const Collection &p_Objeto) const
{
    const QString titulo = QStringLiteral("Recuperar Valor");
    return platform::failure::guarded(titulo, false, [&] {
        if (!tipoAdmitido(*definicion(p_strObjeto), p_strObjeto, p_strPropiedad, p_valor,
                          QStringLiteral("Intenta recuperar la propiedad '"), titulo))
            return false;
        // Reading and converting both happen before the assignment, so when either raises the
        // caller's variable keeps its old content.
        p_valor = convertirA(p_Objeto.item(p_strPropiedad), p_valor.type());
        return true;
    });
}

namespace {
// Serves the four typed overloads below by wrapping the variable in a Variant of its own kind. An
// int32_t asked for a STR property is therefore refused with a box, and valor is written only
// after a successful read.
template <typename T>
bool recuperarTipado(const clsgestorObjetos &gestor, const QString &objeto,
                     const QString &propiedad, T &valor, const Collection &instancia)
{
    Variant variable(valor);
    // Passing a Variant selects the Variant overload, which does the real work, so the typed
    // overloads do not call themselves.
    if (!gestor.RecuperarValor(objeto, propiedad, variable, instancia))
        return false;
    // The branch is chosen at compile time; the last one covers QString, the only other type the
    // overloads use.
    if constexpr (std::is_same_v<T, int32_t>)
        valor = variable.toLong();
    else if constexpr (std::is_same_v<T, runtime::Currency>)
        valor = variable.toCurrency();
    else if constexpr (std::is_same_v<T, bool>)
        valor = variable.toBool();
    else
        valor = variable.toString();
    return true;
}
} // namespace

bool clsgestorObjetos::RecuperarValor(const QString &p_strObjeto, const QString &p_strPropiedad,
                                      int32_t &p_valor, const Collection &p_Objeto) const
{
    return recuperarTipado(*this, p_strObjeto, p_strPropiedad, p_valor, p_Objeto);
}

bool clsgestorObjetos::RecuperarValor(const QString &p_strObjeto, const QString &p_strPropiedad,
                                      runtime::Currency &p_valor, const Collection &p_Objeto) const
{
    return recuperarTipado(*this, p_strObjeto, p_strPropiedad, p_valor, p_Objeto);
}

bool clsgestorObjetos::RecuperarValor(const QString &p_strObjeto, const QString &p_strPropiedad,
                                      bool &p_valor, const Collection &p_Objeto) const
{
    return recuperarTipado(*this, p_strObjeto, p_strPropiedad, p_valor, p_Objeto);
}

bool clsgestorObjetos::RecuperarValor(const QString &p_strObjeto, const QString &p_strPropiedad,
                                      QString &p_valor, const Collection &p_Objeto) const
{
    return recuperarTipado(*this, p_strObjeto, p_strPropiedad, p_valor, p_Objeto);
}

// Stores a value only if it already has the property's kind, with no conversion. It replaces
// existing entries and does not add any, so the instance must have been filled first, normally by
// booCrearObjeto.
bool clsgestorObjetos::AsignarValor(const QString &p_strObjeto, const QString &p_strPropiedad,
                                    const Variant &p_valor, Collection &p_Objeto) const
{
    const QString titulo = QStringLiteral("Asignar Valor");
    return platform::failure::guarded(titulo, false, [&] {
        if (!tipoAdmitido(*definicion(p_strObjeto), p_strObjeto, p_strPropiedad, p_valor,
                          QStringLiteral("Intenta asignar a la propiedad '"), titulo))
            return false;
        // In place: the entry keeps its key and its position.
        const int posicion = p_Objeto.indexOf(p_strPropiedad);
        // Position 0 means the key is not there. The removal is called for the error it raises,
        // which ends the step before item is asked for position 0.
        if (posicion == 0)
            p_Objeto.remove(p_strPropiedad); // absent: raises
        p_Objeto.item(posicion) = p_valor;
        return true;
    });
}

bool clsgestorObjetos::booVacio(const QString &p_strObjeto, const QString &p_strPropiedad,
                                const Collection &p_Objeto) const
{
    const QString tipo = strTipoMemoria(p_strObjeto, p_strPropiedad);
    return platform::failure::guarded(QStringLiteral("Comprobar campo vacío"), false, [&] {
        // Each branch starts from a zero or empty variable of the matching kind, as the type check
        // in RecuperarValor demands. The result of the read is not tested, so a value that cannot
        // be read counts as empty, after its box.
        if (tipo == QLatin1String("CUR")) {
            Variant valor{runtime::Currency()};
            RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_Objeto);
            return valor.toCurrency().isZero();
        }
        if (tipo == QLatin1String("LNG")) {
            Variant valor{0};
            RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_Objeto);
            return valor.toLong() == 0;
        }
        // Both values of a Boolean are an answer, so a BOO property is not reported as empty, even
        // when it is false.
        if (tipo == QLatin1String("BOO"))
            return false;
        if (tipo == QLatin1String("STR")) {
            Variant valor{QString()};
            RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_Objeto);
            // A text made only of blanks counts as empty.
            return runtime::trim(valor.toString()).isEmpty();
        }
        platform::failure::show(QStringLiteral("Gestor de Objetos"),
                                QStringLiteral("La propiedad '") + p_strPropiedad +
                                    QStringLiteral("' del objeto '") + p_strObjeto +
                                    QStringLiteral("' tiene un tipo desconocido '") + tipo +
                                    QStringLiteral("'"));
        return false;
    });
}

bool clsgestorObjetos::booErrorDatoObligatorio(const QString &p_strObjeto,
                                               const QString &p_strPropiedad,
                                               const Collection &p_Objeto) const
{
    return platform::failure::guarded(QStringLiteral("Comprobar campo vacío"), false, [&] {
        const auto objeto = definicion(p_strObjeto);
        // The value is read only for a mandatory property, so an optional one missing from the
        // instance causes no box here.
        return objeto->booObligatorio(p_strPropiedad) &&
               booVacio(p_strObjeto, p_strPropiedad, p_Objeto);
    });
}

Variant clsgestorObjetos::varValorDefecto(const QString &p_strObjeto,
                                          const QString &p_strPropiedad) const
{
    // A failure gives a Variant with an empty text whatever the property's type is, so a caller
    // expecting a number may receive a String.
    return platform::failure::guarded<Variant>(
        QStringLiteral("Valor Por defecto de una Propiedad"), Variant(QString()),
        [&]() -> Variant { return definicion(p_strObjeto)->varValorDefecto(p_strPropiedad); });
}

void clsgestorObjetos::ObtenerListaPropiedades(const QString &p_strObjeto,
                                               Collection &p_Lista) const
{
    platform::failure::step(QStringLiteral("Obtener Lista Propiedades"),
                            [&] { definicion(p_strObjeto)->ObtenerListaPropiedades(p_Lista); });
}

void clsgestorObjetos::ListaValores(const QString &p_strObjeto, const Collection &p_Valores,
                                    Collection &p_Lista, const QString &p_strIdioma) const
{
    const QString titulo = QStringLiteral("Lista Valores");
    platform::failure::step(titulo, [&] {
        // Clearing first means that an unknown object leaves an empty list instead of the entries
        // of an earlier call.
        p_Lista.clear();
        const auto objeto = definicion(p_strObjeto);
        const int total = objeto->Propiedades->count();
        for (int i = 1; i <= total; ++i) {
            const QString propiedad = objeto->strPropiedad(int16_t(i));
            QString valor;
            // The inner step confines a failure to one property: its value stays empty and the
            // loop goes on. With the outer step alone, one missing value would cut the list short.
            platform::failure::step(
                titulo, [&] { valor = runtime::trim(p_Valores.item(propiedad).toString()); });
            // The list holds pointers, so each property needs its own collection; a shared one
            // would make all the entries show the last property.
            const CollectionPtr elemento = runtime::newCollection();
            elemento->add(propiedad, QStringLiteral("PROPIEDAD"));
            elemento->add(objeto->strDescripcion(propiedad, p_strIdioma),
                          QStringLiteral("DESCRIPCION"));
            elemento->add(valor, QStringLiteral("VALOR"));
            p_Lista.add(elemento);
        }
    });
}

void clsgestorObjetos::MostrarValoresObjeto(const QString &p_strRuta, const Collection &p_Valores,
                                            const QString &p_strObjeto) const
{
    // Silent: the file is written whole or not at all.
    try {
        Collection lista;
        definicion(p_strObjeto)->ObtenerListaPropiedades(lista);
        QString texto;
        for (const Variant &nombre : lista) {
            const QString propiedad = nombre.toString();
            // One line per property, NAME=value, in list order. A missing value raises here,
            // before the file is opened.
            texto += propiedad + QLatin1Char('=') + p_Valores.item(propiedad).toString() +
                     QStringLiteral("\r\n");
        }
        platform::writeAnsiFile(
            platform::path::join(p_strRuta,
                                 QStringLiteral("ZEL_") + p_strObjeto + QStringLiteral(".TXT")),
            texto);
    } catch (const std::exception &) {
    }
}

bool clsgestorObjetos::booCopiarObjeto(const QString &p_strObjeto, const Collection &p_ObjOrigen,
                                       Collection &p_objDestino) const
{
    const QString titulo = QStringLiteral("Copiar Objeto");
    bool fallo = false;
    // The destination is emptied before the origin is read, so the two must be different
    // collections. It is also left empty when the object turns out to be unknown.
    p_objDestino.clear();
    try {
        // Called only for the exception it raises on an unknown object; the result is not used.
        definicion(p_strObjeto);
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        platform::msgBox(QStringLiteral("No se encuentra el objeto '") + p_strObjeto +
                         QStringLiteral("' en la lista de objetos."));
        return false;
    }
    // Creates all the keys with their defaults, which AsignarValor needs because it only replaces
    // existing entries.
    booCrearObjeto(p_strObjeto, p_objDestino);
    Collection lista;
    ObtenerListaPropiedades(p_strObjeto, lista);
    while (!fallo && lista.count() > 0) {
        try {
            const QString propiedad = lista.item(1).toString();
            const QString tipo = strTipoMemoria(p_strObjeto, propiedad);
            // The name is removed before the type is tested, since the continue below would
            // otherwise meet the same property again and never end.
            lista.remove(1);
            if (tipoVariable(tipo) == VarType::Empty) {
                platform::failure::show(titulo,
                                        QStringLiteral("La propiedad '") + propiedad +
                                            QStringLiteral("' del objeto '") + p_strObjeto +
                                            QStringLiteral("' tiene un tipo no tratable '") + tipo +
                                            QStringLiteral("'."));
                // The property keeps its default and fallo is not set, so the copy can still
                // return true.
                continue;
            }
            // A property the origin lacks keeps the default the destination was created with.
            Variant valor = clsDefinicionObjeto::valorPorDefecto(tipo, QString());
            // The default made above only gives valor the right kind to pass the type check. A
            // refused read or assignment shows its own box and does not set fallo; the loop moves
            // on to the next property.
            if (RecuperarValor(p_strObjeto, propiedad, valor, p_ObjOrigen))
                AsignarValor(p_strObjeto, propiedad, valor, p_objDestino);
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
            fallo = true;
        }
    }
    return !fallo;
}

bool clsgestorObjetos::booAgregarObjeto_Col(const QString &p_strObjeto,
                                            const Collection &p_colObjetosOrigen,
                                            Collection &p_colObjetosDestino) const
{
    const QString titulo = QStringLiteral("Agregar Objeto");
    return platform::failure::guarded(titulo, false, [&] {
        // Both collections are expected to hold their instances under the object's name as key.
        if (!p_colObjetosOrigen.contains(p_strObjeto)) {
            platform::failure::show(titulo,
                                    QStringLiteral("No se encuentra el objeto '") + p_strObjeto +
                                        QStringLiteral("' en la colección origen de objetos.") +
                                        QStringLiteral("\r\n") +
                                        QStringLiteral("Compruebe que lo ha insertado con la clave "
                                                       "correspondiente: '") +
                                        p_strObjeto + QStringLiteral("'"));
            return false;
        }
        const CollectionPtr origen = p_colObjetosOrigen.item(p_strObjeto).toCollection();
        const CollectionPtr copia = runtime::newCollection();
        // The copy is built apart, so the destination collection is not touched until every check
        // has passed.
        if (!booCopiarObjeto(p_strObjeto, *origen, *copia))
            return false;
        // An object already in the destination is left as it is and the new copy is dropped.
        if (p_colObjetosDestino.contains(p_strObjeto)) {
            platform::failure::show(
                titulo, QStringLiteral("No se puedo agregar el objeto '") + p_strObjeto +
                            QStringLiteral("' a la colección destino de objetos.") +
                            QStringLiteral("\r\n") +
                            QStringLiteral("Compruebe que no le ha agregado antes."));
            return false;
        }
        p_colObjetosDestino.add(copia, p_strObjeto);
        return true;
    });
}

// ---- Attributes ----

#define QZ_ATRIBUTO(Tipo, Nombre, Titulo)                                                          \
    Tipo clsgestorObjetos::Nombre(const QString &p_strObjeto, const QString &p_strPropiedad) const \
    {                                                                                              \
        try {                                                                                      \
            return definicion(p_strObjeto)->Nombre(p_strPropiedad);                                \
        } catch (const std::exception &e) {                                                        \
            platform::failure::show(QStringLiteral(Titulo), e);                                    \
        }                                                                                          \
        return Tipo();                                                                             \
    }

// Each line defines one getter that forwards to the method of the same name in the definition; the
// last argument is the title of its failure box. After a failure the result is an empty text, 0 or
// false, which a caller cannot tell from a stored value of that kind. intDecimales widens the
// definition's int16_t to int32_t.
QZ_ATRIBUTO(QString, strTipoMemoria, "Tipo")
QZ_ATRIBUTO(QString, strTipoDato, "Partida")
QZ_ATRIBUTO(QString, strTipoExterno, "Tipo externo")
QZ_ATRIBUTO(QString, strTipoSalida, "Tipo salida")
QZ_ATRIBUTO(QString, strModalidad, "Modalidad")
QZ_ATRIBUTO(QString, strTag, "TAG")
QZ_ATRIBUTO(int32_t, lngNumero, "Numero")
QZ_ATRIBUTO(int32_t, lngLongitudExterna, "Longitud externa")
QZ_ATRIBUTO(int32_t, lngLongitudSalida, "Longitud salida")
QZ_ATRIBUTO(int32_t, lngContador, "Contador")
QZ_ATRIBUTO(int32_t, lngContadorAlternativo, "Comprobar Admite Negativos")
QZ_ATRIBUTO(int32_t, lngPartida, "Partida")
QZ_ATRIBUTO(int32_t, intDecimales, "Partida")
QZ_ATRIBUTO(bool, booSubPartida, "SubPartida")
QZ_ATRIBUTO(bool, booAdmiteNegativo, "Comprobar Admite Negativos")

#undef QZ_ATRIBUTO

QString clsgestorObjetos::strDescripcion(const QString &p_strObjeto, const QString &p_strPropiedad,
                                         const QString &p_strIdioma) const
{
    return platform::failure::guarded(QStringLiteral("Obtener Descripción"), QString(), [&] {
        return definicion(p_strObjeto)->strDescripcion(p_strPropiedad, p_strIdioma);
    });
}

int16_t clsgestorObjetos::VersionMajor()
{
    return QZ_VERSION_MAJOR;
}
int16_t clsgestorObjetos::VersionMinor()
{
    return QZ_VERSION_MINOR;
}
int16_t clsgestorObjetos::VersionRevision()
{
    return QZ_VERSION_PATCH;
}
QString clsgestorObjetos::VersionPath()
{
    return platform::programFolder();
}

// ---- Counters and box numbers ----

bool clsgestorObjetos::booContador(const QString &p_strObjeto, const QString &p_strPropiedad,
                                   const Collection &, QString &p_strKey) const
{
    return platform::failure::guarded(QStringLiteral("Campo con contador"), false, [&] {
        const int32_t contador = definicion(p_strObjeto)->lngContador(p_strPropiedad);
        // Zero means the property has no counter. The key text is then left unchanged, so it may
        // be used only after a true.
        if (contador == 0)
            return false;
        // Counter 7 gives "K_7".
        p_strKey = clave(contador);
        return true;
    });
}

bool clsgestorObjetos::booObtenerObjetoyPropiedadPorPartida(int32_t p_lngPartida,
                                                            QString &p_strObjeto,
                                                            QString &p_strPropiedad) const
{
    // Cleared at the start, so a false result does not leave the names of an earlier search
    // behind.
    p_strObjeto.clear();
    p_strPropiedad.clear();
    try {
        const QString key = clave(p_lngPartida);
        if (!IndicePartidas->contains(key))
            return false;
        const CollectionPtr entrada = IndicePartidas->item(key).toCollection();
        const QString objeto = entrada->item(QStringLiteral("OBJETO")).toString();
        const QString propiedad = entrada->item(QStringLiteral("PROPIEDAD")).toString();
        // Both texts are read before either is handed over, so a failure on the second cannot
        // return an object without its property.
        p_strObjeto = objeto;
        p_strPropiedad = propiedad;
        return true;
    } catch (const std::exception &) {
    }
    return false;
}

bool clsgestorObjetos::booExisteNumeroPartida(int32_t p_lngPartida) const
{
    // Box number 0 is not found among the entries booAgregarIndicePartida makes, because it skips
    // zero.
    return IndicePartidas->contains(clave(p_lngPartida));
}

// ---- Output maps ----

bool clsgestorObjetos::booObtenerMAC_IMP(const Collection &p_ValoresObjeto,
                                         const QString &p_strNombreObjeto, Collection &p_MAC_IMP,
                                         bool p_booUtilizarContadorAlternativo) const
{
    return platform::failure::guarded(QStringLiteral("Obtener MAC_IMP"), false, [&] {
        return definicion(p_strNombreObjeto)
            ->booObtenerMAC_IMP(p_ValoresObjeto, p_MAC_IMP, p_booUtilizarContadorAlternativo);
    });
}

bool clsgestorObjetos::booObtenerMAC_FIC(const Collection &p_ValoresObjeto,
                                         const QString &p_strNombreObjeto, Collection &p_MAC_FIC,
                                         const Variant &p_booUtilizarContadorAlternativo) const
{
    return platform::failure::guarded(QStringLiteral("Obtener MAC_FIC"), false, [&] {
        const auto objeto = definicion(p_strNombreObjeto);
        // The flag arrives as a Variant and is converted inside the guard, so a value that cannot
        // become a Boolean ends as a false result and does not escape as an exception.
        return objeto->booObtenerMAC_FIC(p_ValoresObjeto, p_MAC_FIC,
                                         p_booUtilizarContadorAlternativo.toBool());
    });
}

bool clsgestorObjetos::booObtenerTablaPartidas(const Collection &p_ValoresObjeto,
                                               const QString &p_strNombreObjeto,
                                               Collection &p_TablaPartidas, bool p_booTexto) const
{
    return platform::failure::guarded(QStringLiteral("Obtener Tabla de Partidas"), false, [&] {
        return definicion(p_strNombreObjeto)
            ->booObtenerTablaPartidas(p_ValoresObjeto, p_TablaPartidas, p_booTexto);
    });
}

} // namespace objects

/*
 * Builds object definitions as nested collections and uses them to create and check value sets
 * that the caller owns. A definition sits in colObjetos under its normalised name and holds its
 * own list of property records, so booAgregarObjeto has to run before booAgregarPropiedad, and
 * both before booCrearObjeto fills a value set with defaults. The typed readers and writers pass
 * through leer and escribir, which first ask booTipoCorrecto whether the declared type matches the
 * one requested. Lookups and conversions run inside paso, so a failure reaches the user as a
 * message and the caller as false or an empty value.
 */
#include "common/clsMiniGesObj.h"

#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Strings.h"

namespace common {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

namespace {

// Gives names and type codes one spelling before they serve as keys or are compared, so " cliente
// " and "CLIENTE" both end up as CLIENTE.
QString nombre(const QString &s)
{
    return runtime::uCase(runtime::trim(s));
}

// Tells the user which object or property is concerned, in addition to any failure that paso has
// already shown.
void informar(const QString &texto)
{
    platform::msgBox(texto, platform::Buttons::Ok, platform::Icon::Information);
}

// Runs one step; a failure is shown under the title and marks the result.
template <typename F> bool paso(const QString &titulo, bool &correcto, F &&f)
{
    if (platform::failure::step(titulo, std::forward<F>(f)))
        return true;
    // correcto is only lowered here, never raised, so several steps can share one flag and a later
    // success cannot hide an earlier failure. The return value speaks for this step alone.
    correcto = false;
    return false;
}

} // namespace

clsMiniGesObj::clsMiniGesObj() : colObjetos(runtime::newCollection()) {}

// The record gets its empty property list here, which booAgregarPropiedad later finds and extends.
// The name is stored twice, inside the record and as the key in colObjetos, both times normalised;
// the description and the table name are kept as given.
bool clsMiniGesObj::booAgregarObjeto(const QString &p_strNombre, const QString &p_strDescripcion,
                                     const QString &p_strTabla)
{
    bool correcto = true;
    const QString titulo = QStringLiteral("Agregar Objeto");
    const QString n = nombre(p_strNombre);
    auto registro = runtime::newCollection();
    paso(titulo, correcto, [&] {
        registro->add(n, QStringLiteral("OBJ_NOMBRE"));
        registro->add(p_strDescripcion, QStringLiteral("OBJ_DESCRIPCION"));
        registro->add(p_strTabla, QStringLiteral("OBJ_TABLA"));
        registro->add(runtime::newCollection(), QStringLiteral("OBJ_PROPIEDADES"));
    });
    paso(titulo, correcto, [&] { colObjetos->add(registro, n); });
    return correcto;
}

// Checks and converts everything before the property joins the object, so each early return leaves
// the object's definition as it was. The default is stored already converted to the declared type,
// which lets booCrearObjeto copy it without knowing about types.
bool clsMiniGesObj::booAgregarPropiedad(const QString &p_strObjeto, const QString &p_strPropiedad,
                                        const QString &p_strDescripcion, const QString &p_strTipo,
                                        bool p_booObligatorio, const QString &p_strValorDefecto,
                                        const QString &p_strCampoBD,
                                        const QString &p_strSeparadorBD)
{
    bool correcto = true;
    const QString titulo = QStringLiteral("Agregar Propiedad");
    const QString objeto = nombre(p_strObjeto);
    const QString propiedad = nombre(p_strPropiedad);
    const QString descripcion = runtime::trim(p_strDescripcion);
    CollectionPtr propiedades;
    // propiedades refers to the list held inside the registered object, so the add at the end
    // changes the definition itself. A missing object makes this lookup fail, and the second
    // message explains that the object must be created first.
    if (!paso(titulo, correcto, [&] {
            propiedades = colObjetos->item(objeto)
                              .toCollection()
                              ->item(QStringLiteral("OBJ_PROPIEDADES"))
                              .toCollection();
        })) {
        informar(QStringLiteral("Antes de agregar la propiedad '") + propiedad +
                 QStringLiteral("', debe crear el objeto '") + objeto + QStringLiteral("'."));
        return false;
    }
    const QString tipo = nombre(p_strTipo);
    Variant defecto;
    // A default made only of blanks counts as absent for the three non-text types; other text is
    // passed on untrimmed. For LNG, three blanks become "0" and then the number 0, and for BOO
    // they become false.
    const QString vacioComo =
        runtime::trim(p_strValorDefecto).isEmpty() ? QString() : p_strValorDefecto;
    const bool convertido = paso(titulo, correcto, [&] {
        // Text defaults use the original parameter and not vacioComo, so blanks survive as a real
        // value for STR.
        if (tipo == strTipoString())
            defecto = Variant(p_strValorDefecto);
        else if (tipo == strTipoCurrency())
            defecto = Variant(
                Variant(vacioComo.isEmpty() ? QStringLiteral("0") : vacioComo).toCurrency());
        else if (tipo == strTipoLong())
            defecto = Variant(
                int(Variant(vacioComo.isEmpty() ? QStringLiteral("0") : vacioComo).toLong()));
        else if (tipo == strTipoBoolean())
            defecto = Variant(vacioComo.isEmpty() ? false : Variant(vacioComo).toBool());
    });
    if (!convertido)
        return false;
    // No branch above assigns defecto when tipo is outside the four known codes, so a Variant
    // still unset at this point means an unknown type, for instance "DAT".
    if (defecto.isEmpty()) {
        informar(QStringLiteral("La propiedad '") + propiedad +
                 QStringLiteral("' tiene un tipo desconocido: '") + tipo + QStringLiteral("'."));
        return false;
    }
    auto registro = runtime::newCollection();
    paso(titulo, correcto, [&] {
        registro->add(propiedad, QStringLiteral("PR_NOMBRE"));
        registro->add(descripcion, QStringLiteral("PR_DESCRIPCION"));
        registro->add(tipo, QStringLiteral("PR_TIPO"));
        registro->add(defecto, QStringLiteral("PR_VDEF"));
        registro->add(p_booObligatorio, QStringLiteral("PR_OBLIGATORIO"));
        // Without a column name the normalised property name serves as one, so a property given as
        // " importe " maps to the column IMPORTE.
        registro->add(p_strCampoBD.isEmpty() ? propiedad : p_strCampoBD,
                      QStringLiteral("PR_CAMPO_BD"));
        // An empty separator is replaced by a single quote whatever the type, so an empty one
        // cannot be recorded.
        registro->add(p_strSeparadorBD.isEmpty() ? QStringLiteral("'") : p_strSeparadorBD,
                      QStringLiteral("PR_SEPARADOR_BD"));
        registro->add(runtime::newCollection(), QStringLiteral("PR_VALORES_POSIBLES"));
    });
    if (!correcto)
        return false;
    // The record is complete by now; adding it under the normalised name is what makes it visible
    // to booTipoCorrecto and booCrearObjeto.
    paso(titulo, correcto, [&] { propiedades->add(registro, propiedad); });
    return correcto;
}

// Turns a definition into a fresh value set: one item per property, holding the default and keyed
// by the property name, in the order of the definition. Whatever the collection held is dropped
// first, so it comes back empty when the object is not defined.
bool clsMiniGesObj::booCrearObjeto(const QString &p_strObjeto, Collection &p_colValores)
{
    bool correcto = true;
    const QString titulo = QStringLiteral("Crear Objeto");
    const QString objeto = nombre(p_strObjeto);
    paso(titulo, correcto, [&] {
        // Positions start at 1 and close up after each removal, so taking the first item until
        // none remain empties the set.
        while (p_colValores.count() > 0)
            p_colValores.remove(1);
    });
    CollectionPtr propiedades;
    if (!paso(titulo, correcto, [&] {
            propiedades = colObjetos->item(objeto)
                              .toCollection()
                              ->item(QStringLiteral("OBJ_PROPIEDADES"))
                              .toCollection();
        })) {
        informar(QStringLiteral("No se encuentra la definición del objeto '") + objeto +
                 QStringLiteral("'"));
        return false;
    }
    paso(titulo, correcto, [&] {
        // PR_NOMBRE was normalised on registration, so these keys match the ones escribir and leer
        // work out from the caller's spelling.
        for (const Variant &v : *propiedades) {
            const CollectionPtr p = v.toCollection();
            p_colValores.add(p->item(QStringLiteral("PR_VDEF")),
                             p->item(QStringLiteral("PR_NOMBRE")).toString());
        }
    });
    return correcto;
}

// Expects names already normalised by escribir or leer. The checks go from object to property to
// type, each with its own message, so the user learns which level failed. If IMPORTE is declared
// CUR and is read through lngValor, declarado is "CUR", p_strTipo is "LNG", and the access is
// refused.
bool clsMiniGesObj::booTipoCorrecto(const QString &p_strObjeto, const QString &p_strPropiedad,
                                    const QString &p_strTipo)
{
    bool correcto = true;
    const QString titulo = QStringLiteral("Tipo Correcto");
    CollectionPtr objeto;
    if (!paso(titulo, correcto, [&] { objeto = colObjetos->item(p_strObjeto).toCollection(); })) {
        platform::failure::showUntitled(QStringLiteral("El objeto '") + p_strObjeto +
                                        QStringLiteral("' no se encuentra definido."));
        return false;
    }
    CollectionPtr propiedad;
    if (!paso(titulo, correcto, [&] {
            propiedad = objeto->item(QStringLiteral("OBJ_PROPIEDADES"))
                            .toCollection()
                            ->item(p_strPropiedad)
                            .toCollection();
        })) {
        platform::failure::showUntitled(QStringLiteral("La propiedad '") + p_strPropiedad +
                                        QStringLiteral("' del objeto '") + p_strObjeto +
                                        QStringLiteral("' no se encuentra definida."));
        return false;
    }
    QString declarado;
    if (!paso(titulo, correcto,
              [&] { declarado = propiedad->item(QStringLiteral("PR_TIPO")).toString(); }))
        return false;
    if (declarado != p_strTipo) {
        platform::failure::showUntitled(
            QStringLiteral("El tipo de la propiedad '") + p_strPropiedad +
            QStringLiteral("' del objeto '") + p_strObjeto + QStringLiteral("' es '") + declarado +
            QStringLiteral("' pretende utilizarla como '") + p_strTipo + QStringLiteral("'"));
        return false;
    }
    return true;
}

// Common path of the four writers. The definition is consulted before the value set is touched, so
// a wrong type leaves the stored value as it was.
void clsMiniGesObj::escribir(Collection &valores, const QString &p_strObjeto,
                             const QString &p_strPropiedad, const QString &tipo,
                             const Variant &valor, const QString &titulo)
{
    const QString objeto = nombre(p_strObjeto);
    const QString propiedad = nombre(p_strPropiedad);
    if (!booTipoCorrecto(objeto, propiedad, tipo))
        return;
    bool correcto = true;
    // Replacing means removing the old item and adding a new one under the same key. The removal
    // also tests that the set has the property: one that was not filled by booCrearObjeto for this
    // object stops here and gains no stray item.
    if (!paso(titulo, correcto, [&] { valores.remove(propiedad); })) {
        platform::failure::showUntitled(QStringLiteral("No se encuentra la propiedad '") +
                                        propiedad + QStringLiteral("' del objeto '") + objeto +
                                        QStringLiteral("'."));
        return;
    }
    paso(titulo, correcto, [&] { valores.add(valor, propiedad); });
}

// Common path of the four readers. correcto starts false and turns true only once the item has
// been fetched, so a caller that sees false must ignore the empty Variant returned.
Variant clsMiniGesObj::leer(Collection &valores, const QString &p_strObjeto,
                            const QString &p_strPropiedad, const QString &tipo,
                            const QString &titulo, bool &correcto)
{
    const QString objeto = nombre(p_strObjeto);
    const QString propiedad = nombre(p_strPropiedad);
    correcto = false;
    if (!booTipoCorrecto(objeto, propiedad, tipo))
        return Variant();
    Variant v;
    // paso gets a flag of its own because correcto has to stay false until the item is in hand.
    bool bien = true;
    if (!paso(titulo, bien, [&] { v = valores.item(propiedad); })) {
        platform::failure::showUntitled(QStringLiteral("No se encuentra la propiedad '") +
                                        propiedad + QStringLiteral("' del objeto '") + objeto +
                                        QStringLiteral("'."));
        return Variant();
    }
    correcto = true;
    return v;
}

// Each writer fixes the type code and wraps its argument in a Variant, so the choice of accessor
// decides which declared type the property must have. The title names the accessor in failure
// messages.
void clsMiniGesObj::booValor(Collection &c, const QString &o, const QString &p, bool v)
{
    escribir(c, o, p, strTipoBoolean(), Variant(v), QStringLiteral("Property Let booValor"));
}
void clsMiniGesObj::strValor(Collection &c, const QString &o, const QString &p, const QString &v)
{
    escribir(c, o, p, strTipoString(), Variant(v), QStringLiteral("Property Let strValor"));
}
void clsMiniGesObj::curValor(Collection &c, const QString &o, const QString &p, runtime::Currency v)
{
    escribir(c, o, p, strTipoCurrency(), Variant(v), QStringLiteral("Property Let curValor"));
}
void clsMiniGesObj::lngValor(Collection &c, const QString &o, const QString &p, int32_t v)
{
    // Stored as int, the same form booAgregarPropiedad gives to LNG defaults, so readers meet one
    // representation for defaults and written values.
    escribir(c, o, p, strTipoLong(), Variant(int(v)), QStringLiteral("Property Let lngValor"));
}

// The conversion can fail after leer has succeeded, so it runs as a step of its own and lowers
// correcto if it does. A false result therefore stands for a stored false as well as for a failed
// read.
bool clsMiniGesObj::booValor(Collection &c, const QString &o, const QString &p)
{
    const QString titulo = QStringLiteral("Property get booValor");
    bool correcto = false;
    const Variant v = leer(c, o, p, strTipoBoolean(), titulo, correcto);
    bool r = false;
    if (correcto)
        paso(titulo, correcto, [&] { r = v.toBool(); });
    return correcto && r;
}
// An empty string comes back both when nothing could be read and when the conversion fails, so the
// result alone cannot tell either from a stored empty text.
QString clsMiniGesObj::strValor(Collection &c, const QString &o, const QString &p)
{
    const QString titulo = QStringLiteral("Property get strValor");
    bool correcto = false;
    const Variant v = leer(c, o, p, strTipoString(), titulo, correcto);
    QString r;
    if (correcto && !paso(titulo, correcto, [&] { r = v.toString(); }))
        r.clear();
    return r;
}
// r starts as a default-built Currency, which is also what the caller gets when the read or the
// conversion fails.
runtime::Currency clsMiniGesObj::curValor(Collection &c, const QString &o, const QString &p)
{
    const QString titulo = QStringLiteral("Property get curValor");
    bool correcto = false;
    const Variant v = leer(c, o, p, strTipoCurrency(), titulo, correcto);
    runtime::Currency r;
    if (correcto && !paso(titulo, correcto, [&] { r = v.toCurrency(); }))
        r = runtime::Currency();
    return r;
}
// Zero is both a legal value and the failure result; the message shown to the user is the only
// sign that tells them apart.
int32_t clsMiniGesObj::lngValor(Collection &c, const QString &o, const QString &p)
{
    const QString titulo = QStringLiteral("Property get lngValor");
    bool correcto = false;
    const Variant v = leer(c, o, p, strTipoLong(), titulo, correcto);
    int32_t r = 0;
    if (correcto && !paso(titulo, correcto, [&] { r = v.toLong(); }))
        r = 0;
    return r;
}

// The result stays empty if the object is unknown, after paso has shown the failure.
QString clsMiniGesObj::strObjetoTabla(const QString &p_strObjeto)
{
    QString r;
    bool correcto = true;
    paso(QStringLiteral("Tabla del objeto"), correcto, [&] {
        r = colObjetos->item(p_strObjeto)
                .toCollection()
                ->item(QStringLiteral("OBJ_TABLA"))
                .toString();
    });
    return r;
}

// Returns a new collection with just the names, without keys, in the order of the definition, so
// adding to it or removing from it does not alter the definition. After a failure it contains the
// names gathered so far, which is none when the object is unknown.
CollectionPtr clsMiniGesObj::colPropiedades(const QString &p_strObjeto)
{
    auto r = runtime::newCollection();
    bool correcto = true;
    paso(QStringLiteral("Obtener colPropiedades"), correcto, [&] {
        const CollectionPtr propiedades = colObjetos->item(p_strObjeto)
                                              .toCollection()
                                              ->item(QStringLiteral("OBJ_PROPIEDADES"))
                                              .toCollection();
        for (const Variant &v : *propiedades)
            r->add(v.toCollection()->item(QStringLiteral("PR_NOMBRE")));
    });
    return r;
}

// Shared lookup behind the property getters below: object, property list, property record, then
// the field named by clave, turned into text. A missing link at any level ends in an empty string
// after a message under titulo.
QString clsMiniGesObj::atributo(const QString &objeto, const QString &propiedad, const char *clave,
                                const QString &titulo)
{
    QString r;
    bool correcto = true;
    paso(titulo, correcto, [&] {
        r = colObjetos->item(objeto)
                .toCollection()
                ->item(QStringLiteral("OBJ_PROPIEDADES"))
                .toCollection()
                ->item(propiedad)
                .toCollection()
                ->item(QLatin1String(clave))
                .toString();
    });
    return r;
}

QString clsMiniGesObj::strPropiedadDescripcion(const QString &o, const QString &p)
{
    return atributo(o, p, "PR_DESCRIPCION", QStringLiteral("Descripción de Propiedad"));
}
QString clsMiniGesObj::strPropiedadCampoBD(const QString &o, const QString &p)
{
    return atributo(o, p, "PR_CAMPO_BD", QStringLiteral("Campo BD de Propiedad"));
}
QString clsMiniGesObj::strPropiedadSeparadorBD(const QString &o, const QString &p)
{
    return atributo(o, p, "PR_SEPARADOR_BD", QStringLiteral("Separador BD de Propiedad"));
}
// The flag was stored as a bool, so what comes back is the text toString makes of it; an empty
// string means that the lookup failed.
QString clsMiniGesObj::booPropiedadObligatorio(const QString &o, const QString &p)
{
    return atributo(o, p, "PR_OBLIGATORIO", QStringLiteral("Obligatoriedad de la propiedad"));
}
QString clsMiniGesObj::strPropiedadTipo(const QString &o, const QString &p)
{
    return atributo(o, p, "PR_TIPO", QStringLiteral("Tipo de Propiedad"));
}

} // namespace common

/*
 * Keeps the layout of a record format as one ordered, keyed collection, m_colCampos, in which
 * plain fields (ClsCampo) and repeated groups (clsTabla) stand side by side, and hands work on a
 * record to them in that order. Elements are added first; booAgregar_LngIni_Campos must then give
 * them their positions before values are read from or written into a record. strConstruirRegistro
 * goes from values to record text by joining the elements' texts, while the reading and loading
 * methods go from a record back to values. Editing the collection does not recompute positions, so
 * they have to be assigned again after a change.
 */
#include "records/ClsFormato.h"

#include "platform/FailureBox.h"
#include "records/Elementos.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <limits>

namespace records {

using runtime::Collection;
using runtime::trim;
using runtime::uCase;

namespace {
const QString kClaveVacio = QStringLiteral("CPO_KKK");
}

// The name is kept trimmed and in upper case, so " cab01 " is stored as "CAB01". Report headings,
// saved lines and the keys made by booExiste_Si_No_Tabla take it in that form.
void ClsFormato::setStrNombre(const QString &p_strNombre)
{
    m_strNombre = uCase(trim(p_strNombre));
}

int32_t ClsFormato::lnglongitud() const
{
    // The sum runs in 64 bits so that it cannot wrap before the limit is tested: two groups of
    // 2,000,000,000 characters add up to 4,000,000,000 and are returned as 2,147,483,647. Marks
    // around the values count too, because each field gives its real length and not its declared
    // one.
    int64_t total = 0;
    for (const runtime::Variant &v : m_colCampos) {
        if (auto c = v.objectAs<ClsCampo>())
            total += c->lngLongRealCampo();
        else if (auto t = v.objectAs<clsTabla>())
            total += t->lngLongRealTabla();
    }
    // A loaded format always fits; one edited past the limit reads as the limit.
    return total > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : int32_t(total);
}

std::shared_ptr<ClsCampo> ClsFormato::campo(const QString &p_strCampo) const
{
    return elemento<ClsCampo>(m_colCampos, p_strCampo);
}

std::shared_ptr<clsTabla> ClsFormato::tabla(const QString &p_strTabla) const
{
    return elemento<clsTabla>(m_colCampos, p_strTabla);
}

// For callers that use the result at once, without a null test, as the methods below do inside a
// guarded block. Use campo() where a missing field is an ordinary case.
std::shared_ptr<ClsCampo> ClsFormato::campoRequerido(const QString &p_strCampo) const
{
    return elementoRequerido<ClsCampo>(m_colCampos, p_strCampo);
}

std::shared_ptr<clsTabla> ClsFormato::tablaRequerida(const QString &p_strTabla) const
{
    return elementoRequerido<clsTabla>(m_colCampos, p_strTabla);
}

// ---- Building ----

bool ClsFormato::booAgregarCampo(const Collection &p_Datos, bool p_booConClave,
                                 const QString &p_strCampoPosterior)
{
    // The properties are assigned before the field is stored because its key is the name they
    // contain. Without p_strCampoPosterior the field goes to the end, otherwise just before the
    // element of that name. The new field has no position until booAgregar_LngIni_Campos runs.
    return platform::failure::guarded(QStringLiteral("Agregar Campo"), false, [&] {
        auto nuevo = std::make_shared<ClsCampo>();
        nuevo->AsignarPropiedades(p_Datos, p_booConClave);
        if (p_strCampoPosterior.isEmpty())
            m_colCampos.add(nuevo, nuevo->strNombreCampo());
        else
            m_colCampos.addBefore(nuevo, nuevo->strNombreCampo(), p_strCampoPosterior);
        return true;
    });
}

bool ClsFormato::AgregarTabla(const std::shared_ptr<clsTabla> &p_Tabla)
{
    // A null or unnamed group is refused without a message: the name is needed as its key in the
    // collection it shares with the plain fields.
    if (!p_Tabla || p_Tabla->strNombre().isEmpty())
        return false;
    return platform::failure::guarded(QStringLiteral("Agregar Tabla"), false, [&] {
        m_colCampos.add(p_Tabla, p_Tabla->strNombre());
        return true;
    });
}

void ClsFormato::AgregarCampoTabla(const QString &p_strTabla, const Collection &p_Datos,
                                   int16_t &p_intRestantes)
{
    platform::failure::step(QStringLiteral("Agregar Tabla_Campo "), [&] {
        auto t = tablaRequerida(p_strTabla);
        t->AgregarCampo(p_Datos, false);
        // Written only once the field has been added, so after a failure the caller's number is
        // unchanged.
        p_intRestantes = int16_t(t->intCamposEsperados());
    });
}

bool ClsFormato::booAgregar_LngIni_Campos()
{
    return platform::failure::guarded(QStringLiteral("Longitud Inicial Campo"), false, [&] {
        // Positions count from 1, and each element moves the counter past itself. Fields with real
        // lengths 3 and 5 start at 1 and 4 and leave the counter at 9. A refusal stops the walk:
        // elements before it already have their new positions, those after it keep the old ones,
        // so the format must not be used for reading after a false.
        int32_t actual = 1;
        for (const runtime::Variant &v : m_colCampos) {
            if (auto c = v.objectAs<ClsCampo>()) {
                if (!c->booAgregar_LngIni_Campos(false, actual, 0))
                    return false;
            } else if (auto t = v.objectAs<clsTabla>()) {
                if (!t->booAgregar_LngIni_Campos(actual))
                    return false;
            }
        }
        return true;
    });
}

// ---- Generation ----

QString ClsFormato::strConstruirRegistro(const Collection &p_Datos, const QString &p_strTipo,
                                         QStringList *p_colRechazados) const
{
    // Two kinds of trouble are kept apart. A refused or missing value only adds the field's name
    // to the list, and its preset fills the place: with lengths 2, 4 and 3 and the second value
    // refused, the record still has 9 characters. An exception leaves a gap of unknown size, so
    // the whole record is given up and the result is empty.
    QStringList rechazados;
    QString registro;
    bool fallo = false;
    // Walked by index because the "COL" kind takes a plain field's value by its place in the
    // format. A group counts as one place: in field, group, field, the last one asks for position
    // 3.
    for (int i = 1; i <= m_colCampos.count(); ++i) {
        // The try block is inside the loop so that one failing element does not hide the messages
        // of those after it.
        try {
            const runtime::Variant &v = m_colCampos.item(i);
            if (auto c = v.objectAs<ClsCampo>()) {
                bool valido = true;
                // The kind says how p_Datos is keyed: "MAC" by counter, "COL" by position, "MAO"
                // by object and property. Another kind raises an error for every plain field,
                // which ends in an empty result.
                if (p_strTipo == QLatin1String("MAC"))
                    registro += c->strValorFichero_PorContador(p_Datos, &valido);
                else if (p_strTipo == QLatin1String("COL"))
                    registro += c->strValorFichero_Col(p_Datos, i, &valido);
                else if (p_strTipo == QLatin1String("MAO"))
                    registro += c->strValorFichero_PorObjetoyPropiedad(p_Datos, &valido);
                else
                    runtime::raise(runtime::err::InvalidCall);
                if (!valido)
                    rechazados.append(c->strNombreCampo());
            } else if (auto t = v.objectAs<clsTabla>()) {
                registro += t->strValorFichero(p_Datos, p_strTipo, &rechazados);
            }
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Construir Registro"), e);
            fallo = true;
        }
    }
    // Names are appended to the caller's list, not put in place of it, and are delivered even when
    // the record itself is given up.
    if (p_colRechazados)
        p_colRechazados->append(rechazados);
    // A refused or missing value keeps its field's preset: the record keeps its layout.
    if (fallo)
        return QString();
    return registro;
}

// ---- Reading ----

bool ClsFormato::booIdentificarRegistro(const QString &p_strRegistro) const
{
    // A record belongs to the format when every plain field that defines the type holds its fixed
    // text, compared without outer blanks or case: an extracted "ab " matches "AB". Groups are not
    // looked at. A format with no defining field accepts any record, so a caller trying several
    // formats should mind their order.
    return platform::failure::guarded(QStringLiteral("Identificar Registro"), false, [&] {
        for (const runtime::Variant &v : m_colCampos) {
            auto c = v.objectAs<ClsCampo>();
            if (!c || !c->booDefineTipo())
                continue;
            if (uCase(trim(c->strExtraerValor(p_strRegistro, 0))) !=
                uCase(trim(c->strCampoCiego())))
                return false;
        }
        return true;
    });
}

bool ClsFormato::booExisteCampo(const QString &p_strCampo, const QString &p_strTabla) const
{
    // A blank table name means the field is looked for among the plain fields, where the type test
    // keeps a group's name from passing as a field. contains is asked before item so that an
    // unknown name ends in the message below and not in an exception.
    bool existe = false;
    if (trim(p_strTabla).isEmpty()) {
        existe = m_colCampos.contains(p_strCampo) &&
                 m_colCampos.item(p_strCampo).objectAs<ClsCampo>() != nullptr;
    } else if (m_colCampos.contains(p_strTabla)) {
        auto t = m_colCampos.item(p_strTabla).objectAs<clsTabla>();
        existe = t && t->colCampos().contains(p_strCampo);
    }
    if (!existe)
        platform::failure::show(QStringLiteral("Identificar Campo"),
                                QStringLiteral("El Nombre del Campo ") + p_strCampo +
                                    QStringLiteral(" no existe en el Formato ") + m_strNombre);
    return existe;
}

QString ClsFormato::strExtraerCampo(const QString &p_strRegistro, const QString &p_strCampo,
                                    const QString &p_strTabla, int32_t p_intFila) const
{
    return platform::failure::guarded(QStringLiteral("Extraer Campo"), QString(), [&] {
        if (p_strCampo.isEmpty()) {
            platform::failure::show(QStringLiteral("Extraer Campo"),
                                    QStringLiteral("Nombre de Campo vacío"));
            return QString();
        }
        if (!booExisteCampo(p_strCampo, p_strTabla))
            return QString();
        if (trim(p_strTabla).isEmpty()) {
            const auto c = campoRequerido(p_strCampo);
            // lngPosicionFinal is the first position after the field, hence the -1: a field at 4
            // with real length 5 ends before 9 and needs a record of at least 8 characters. A
            // shorter record gives an empty text without a message.
            if (p_strRegistro.size() >= c->lngPosicionFinal(0) - 1)
                return c->strExtraerValor(p_strRegistro, 0);
            return QString();
        }
        const auto c = tablaRequerida(p_strTabla)->campoRequerido(p_strCampo);
        // Positions start at 1, so 0 means the row is outside the group; the field has already
        // shown the row message by then.
        if (c->lngPosicionInicial(p_intFila) < 1)
            return QString();
        return c->strExtraerValor(p_strRegistro, p_intFila);
    });
}

bool ClsFormato::BooAsignarValor(QString &p_strRegistro, const QString &p_strValor,
                                 const QString &p_strCampo, const QString &p_strTabla,
                                 int32_t p_intFila) const
{
    // Lookups are checked as in strExtraerCampo, but the length of the record is left to the
    // field, which returns false and leaves the record unchanged when it is too short. p_intFila
    // matters only for a field in a group; a plain field gets row 0.
    return platform::failure::guarded(QStringLiteral("Asignar Valor"), false, [&] {
        if (p_strCampo.isEmpty()) {
            platform::failure::show(QStringLiteral("Asignar Valor"),
                                    QStringLiteral("Nombre de Campo vacío"));
            return false;
        }
        if (!booExisteCampo(p_strCampo, p_strTabla))
            return false;
        if (trim(p_strTabla).isEmpty())
            return campoRequerido(p_strCampo)->BooAsignarValor(p_strRegistro, p_strValor, 0);
        return tablaRequerida(p_strTabla)
            ->campoRequerido(p_strCampo)
            ->BooAsignarValor(p_strRegistro, p_strValor, p_intFila);
    });
}

bool ClsFormato::booObtenerValorCampoTabla(const QString &p_strRegistro, Collection &p_Datos) const
{
    bool correcto = true;
    try {
        // The collection is emptied first because values are appended in format order and their
        // place is what identifies them. A missing mandatory text still takes its place as an
        // empty one, so later values do not shift; for a format of plain fields this is the order
        // that "COL" in strConstruirRegistro reads.
        p_Datos.clear();
        for (const runtime::Variant &v : m_colCampos) {
            if (auto c = v.objectAs<ClsCampo>()) {
                // A false is remembered and the walk goes on, so one call reports the trouble of
                // all elements that can be read. On false p_Datos may therefore be filled or
                // partly filled.
                if (!c->booLlenarColeccion(p_strRegistro, 0, p_Datos))
                    correcto = false;
            } else if (auto t = v.objectAs<clsTabla>()) {
                if (!t->booObtenerValorCampo(p_strRegistro, p_Datos))
                    correcto = false;
            }
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Llenar_Campo_Tabla "), e);
        correcto = false;
    }
    return correcto;
}

bool ClsFormato::booFTO_CamposValoresCOL(const QString &p_strRegistro, Collection &p_Datos) const
{
    // Unlike booObtenerValorCampoTabla, this does not empty p_Datos: the values join what the
    // caller already has there.
    bool correcto = true;
    try {
        for (const runtime::Variant &v : m_colCampos) {
            if (auto c = v.objectAs<ClsCampo>()) {
                if (!c->booFTO_CamposValoresCOL(p_strRegistro, 0, p_Datos))
                    correcto = false;
            } else if (auto t = v.objectAs<clsTabla>()) {
                if (!t->booFTO_CamposValoresCOL(p_strRegistro, p_Datos))
                    correcto = false;
            }
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("FTO_Campos ValoresCOL "), e);
        correcto = false;
    }
    return correcto;
}

bool ClsFormato::booCargar_Maestro(const QString &p_strRegistro, Collection &p_Datos,
                                   const QString &p_strTipo) const
{
    return platform::failure::guarded(QStringLiteral("Cargar Maestro"), false, [&] {
        const int total = m_colCampos.count();
        for (int i = 1; i <= total; ++i) {
            const runtime::Variant &v = m_colCampos.item(i);
            if (auto c = v.objectAs<ClsCampo>()) {
                // Loading stops at the first field that fails, and what earlier elements put into
                // p_Datos stays there.
                if (!c->booCargar_Maestro(p_strRegistro, 0, p_Datos, p_strTipo))
                    return false;
            } else if (auto t = v.objectAs<clsTabla>()) {
                // Groups are loaded only for "MAO". For another kind they are passed over and do
                // not make the result false.
                if (p_strTipo == QLatin1String("MAO") &&
                    !t->booCargar_Maestro(p_strRegistro, p_Datos, p_strTipo))
                    return false;
            }
        }
        return true;
    });
}

// ---- Checks ----

bool ClsFormato::booVerificarRegistro(const QString &p_strRegistro, Collection &p_Errores) const
{
    // Checks go on after a finding so that p_Errores gathers those of the whole record. An
    // exception ends the walk, and the elements after it remain unchecked.
    bool correcto = true;
    try {
        for (const runtime::Variant &v : m_colCampos) {
            if (auto c = v.objectAs<ClsCampo>()) {
                if (!c->booVerificarRegistro(p_strRegistro, 0, p_Errores))
                    correcto = false;
            } else if (auto t = v.objectAs<clsTabla>()) {
                if (!t->booVerificarRegistro(p_strRegistro, 0, p_Errores))
                    correcto = false;
            }
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Verificar Registro"), e);
        correcto = false;
    }
    return correcto;
}

bool ClsFormato::booValidarCampo(const Collection &p_Datos, Collection &p_Errores,
                                 const QString &p_strCampo) const
{
    // The check is a method of a field, so one is needed even for a definition not yet in the
    // format. An unknown name, or the name of a group, gets a blank field to run it; that field is
    // never added.
    std::shared_ptr<ClsCampo> c;
    if (m_colCampos.contains(p_strCampo))
        c = m_colCampos.item(p_strCampo).objectAs<ClsCampo>();
    if (!c)
        c = std::make_shared<ClsCampo>();
    return c->booValidarCampo(p_Datos, p_Errores);
}

// ---- Lookups and editing ----

int32_t ClsFormato::lngLongitudCampo(const QString &p_strTabla, const QString &p_strCampo) const
{
    // This is the declared length of the value, without its marks; lnglongitud adds up real
    // lengths, so the two need not agree. 0 is the result when the lookup fails.
    return platform::failure::guarded<int32_t>(
        QStringLiteral("Longitud Campo"), 0, [&]() -> int32_t {
            if (trim(p_strTabla).isEmpty())
                return campoRequerido(p_strCampo)->intLongCampo();
            return tablaRequerida(p_strTabla)->lngLongitudCampo(p_strCampo);
        });
}

int32_t ClsFormato::lngContadorCampo(const QString &p_strCampo) const
{
    // 0 is the fallback for an unknown field, but also the counter of a field that was never given
    // one.
    return platform::failure::guarded<int32_t>(
        QStringLiteral("Contador Campo"), 0,
        [&]() -> int32_t { return campoRequerido(p_strCampo)->lngContador(); });
}

int32_t ClsFormato::lngNumFilasTabla(const QString &p_strTabla) const
{
    if (p_strTabla.isEmpty()) {
        platform::failure::show(QStringLiteral("Número de Filas Tabla"),
                                QStringLiteral("Nombre de Tabla vácio"));
        return 0;
    }
    return platform::failure::guarded<int32_t>(
        QStringLiteral("Número filas Tabla"), 0,
        [&]() -> int32_t { return tablaRequerida(p_strTabla)->lngFilas(); });
}

bool ClsFormato::booTieneTabla() const
{
    return platform::failure::guarded(QStringLiteral("booTieneTabla"), false, [&] {
        // Whatever is not a plain field counts as a group. An empty format has none.
        for (const runtime::Variant &v : m_colCampos)
            if (!v.objectAs<ClsCampo>())
                return true;
        return false;
    });
}

bool ClsFormato::booExiste_Si_No_Tabla(Collection &p_Datos) const
{
    return platform::failure::guarded(QStringLiteral("Formato-Tabla"), false, [&] {
        if (m_colCampos.count() == 0)
            return false;
        // The entry added to p_Datos under the format's name is itself a collection of two texts:
        // the name under the name, and under "TAB" either "TAB" or an empty text. The second key
        // exists in both cases, so a reader can fetch it without testing for it. An empty format
        // adds nothing and gives false.
        auto marcas = runtime::newCollection();
        marcas->add(m_strNombre, m_strNombre);
        marcas->add(booTieneTabla() ? QStringLiteral("TAB") : QString(), QStringLiteral("TAB"));
        p_Datos.add(marcas, m_strNombre);
        return true;
    });
}

bool ClsFormato::booModificarCampo(const QString &p_strCampo, const Collection &p_Datos)
{
    return platform::failure::guarded(QStringLiteral("Modificar Campo"), false, [&] {
        // The names are compared trimmed and without case, so a change of case alone is no
        // renaming. With the same name the properties are assigned in place, and the field keeps
        // its key and its place.
        const QString nuevo = uCase(trim(p_Datos.item(QStringLiteral("CPO_NOM")).toString()));
        if (nuevo == uCase(trim(p_strCampo))) {
            campoRequerido(p_strCampo)->AsignarPropiedades(p_Datos, true);
            return true;
        }
        // A key cannot be changed in place, so a renamed field is built anew before the old one,
        // which is then removed. Renaming B to X in A, B, C gives A, X, B, C and then A, X, C. The
        // order matters: the old field marks the place for the new one, and it survives if the new
        // one cannot be added.
        if (!booAgregarCampo(p_Datos, true, p_strCampo))
            return false;
        return booBorrarCampo(p_strCampo);
    });
}

bool ClsFormato::booBorrarCampo(const QString &p_strNombre)
{
    QString clave = p_strNombre;
    if (clave.isEmpty() && m_intCamposVacios > 0)
        clave = kClaveVacio;
    if (!m_colCampos.contains(clave)) {
        platform::failure::show(QStringLiteral("Error del Campo"),
                                QStringLiteral("No existe ' ") + clave +
                                    QStringLiteral("' en la Colección de Formato"));
        return false;
    }
    m_colCampos.remove(clave);
    return true;
}

void ClsFormato::AgregarCampoVacio(const QString &p_strCampoPosterior)
{
    try {
        m_colCampos.addBefore(std::make_shared<ClsCampo>(), kClaveVacio, p_strCampoPosterior);
    } catch (const std::exception &) {
        platform::failure::show(QStringLiteral("Agregar Vacío"),
                                QStringLiteral("No puede insertar dos Campos vacíos a la vez"));
    }
    ++m_intCamposVacios;
}

// ---- Listings ----

namespace {
// Ruler of 100 dashes for the headings, wider than the 85-character report line of a field.
const QString kRaya(100, QLatin1Char('-'));
}

bool ClsFormato::booGridCampos(Collection &p_Lista) const
{
    bool correcto = true;
    try {
        for (const runtime::Variant &v : m_colCampos) {
            if (auto c = v.objectAs<ClsCampo>()) {
                c->PropiedadesGrid(p_Lista);
            } else {
                // The grid has rows for plain fields only. A group gets a message and turns the
                // result false, but the fields after it are still listed.
                platform::failure::show(QStringLiteral("Carga de Campos"),
                                        QStringLiteral("Esta intentando cargar una Tabla en un "
                                                       "Grid Campos"));
                correcto = false;
            }
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Grid Campos"), e);
        correcto = false;
    }
    return correcto;
}

void ClsFormato::ObtenerResumen(Collection &p_Lista) const
{
    p_Lista.add(kRaya);
    p_Lista.add(QStringLiteral("    Formato: ") + m_strNombre);
    p_Lista.add(kRaya);
    for (const runtime::Variant &v : m_colCampos) {
        if (auto c = v.objectAs<ClsCampo>()) {
            p_Lista.add(QStringLiteral("    ") + c->strResumenPropiedades());
        } else if (auto t = v.objectAs<clsTabla>()) {
            // A group gets no line of its own: its fields are listed at the same indent as the
            // plain ones. They are fetched by position, which counts from 1.
            for (int i = 1; i <= t->colCampos().count(); ++i)
                p_Lista.add(QStringLiteral("    ") + t->campoRequerido(i)->strResumenPropiedades());
        }
    }
}

void ClsFormato::InformeCabecera(Collection &p_Lista) const
{
    p_Lista.add(kRaya);
    p_Lista.add(QStringLiteral("    Formato: ") + m_strNombre);
    p_Lista.add(kRaya);
}

void ClsFormato::InformePie(Collection &p_Lista) const
{
    p_Lista.add(QString());
    p_Lista.add(QStringLiteral("    Formato: ") + m_strNombre +
                QStringLiteral("  tiene longitud de Registro ") + QString::number(lnglongitud()));
}

void ClsFormato::ObtenerInforme(Collection &p_Lista) const
{
    platform::failure::step(QStringLiteral("Obtener Informe"), [&] {
        InformeCabecera(p_Lista);
        // One running number is used for the whole report and handed on to the groups. It is
        // raised before use, so the first plain field is number 1; the 0 passed with it is the row
        // of a field outside a group.
        int16_t numero = 0;
        for (const runtime::Variant &v : m_colCampos) {
            if (auto c = v.objectAs<ClsCampo>())
                c->ObtenerInforme(0, p_Lista, ++numero);
            else if (auto t = v.objectAs<clsTabla>())
                t->ObtenerInforme(p_Lista, numero);
        }
        InformePie(p_Lista);
    });
}

void ClsFormato::ObtenerDatosFormato(Collection &p_Datos) const
{
    platform::failure::step(QStringLiteral("Obtener Informe"), [&] {
        int16_t numero = 0;
        for (const runtime::Variant &v : m_colCampos) {
            if (auto c = v.objectAs<ClsCampo>()) {
                auto datos = runtime::newCollection();
                // The format's name has to go in first: ObtenerDatosCampo appends its values after
                // it, so readers find the name at place 1 and the field's number at place 2. Each
                // plain field has its own collection in p_Datos.
                datos->add(m_strNombre);
                c->ObtenerDatosCampo(++numero, 0, *datos);
                p_Datos.add(datos);
            } else if (auto t = v.objectAs<clsTabla>()) {
                t->ObtenerDatosTabla(p_Datos, numero, m_strNombre);
            }
        }
    });
}

bool ClsFormato::booLstbox_Maestro_For(Collection &p_Maestro, Collection &p_Lista) const
{
    bool correcto = true;
    try {
        p_Lista.clear();
        InformeCabecera(p_Lista);
        // Carries the object of the last listed field from one element to the next.
        QString anterior;
        const int total = m_colCampos.count();
        for (int i = 1; i <= total; ++i) {
            const runtime::Variant &v = m_colCampos.item(i);
            bool bien = true;
            // Listing uses up p_Maestro: each field removes the first value of its object's entry,
            // so that the next field of the same object finds its own value in front. The elements
            // must be walked in format order, and a caller that needs the values later should keep
            // another collection.
            if (auto c = v.objectAs<ClsCampo>())
                bien = c->booLstbox_Maestro(p_Maestro, p_Lista, anterior);
            else if (auto t = v.objectAs<clsTabla>())
                bien = t->booLstbox_Maestro(p_Maestro, p_Lista, anterior);
            // Combined after the call, so an earlier false does not keep later elements from being
            // listed.
            correcto = correcto && bien;
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Listbox Maestro"), e);
        correcto = false;
    }
    return correcto;
}

// ---- Saving ----

bool ClsFormato::booFicheroFormato(const QString &p_strSeparador, Collection &p_Lineas) const
{
    return platform::failure::guarded(QStringLiteral("Fichero Formato"), false, [&] {
        // A line with a single blank precedes the definition lines of the format.
        p_Lineas.add(QStringLiteral(" "));
        for (const runtime::Variant &v : m_colCampos) {
            bool escrito = false;
            if (auto c = v.objectAs<ClsCampo>())
                escrito = c->booFicheroFormato(m_strNombre, p_strSeparador, p_Lineas);
            else if (auto t = v.objectAs<clsTabla>())
                escrito = t->booFicheroFormato(m_strNombre, p_strSeparador, p_Lineas);
            // A format with an element left out would have another layout when loaded, so the
            // first one that cannot be written ends the saving. p_Lineas then holds the lines
            // before it, and the caller must not save them after a false.
            if (!escrito)
                return false;
        }
        return true;
    });
}

} // namespace records

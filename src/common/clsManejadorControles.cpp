/*
 * Keeps three lists of records about a form's controls and applies them on request: geometry to
 * follow the form's size, values kept in an INI file, and a snapshot of the enabled states.
 * Records hold a control's name and index, never a pointer, so each pass looks the control up
 * again in the form it is given. The form's size must be recorded by one of the two
 * InicializarFormulario methods before controls are assigned or resized. The first two lists hold
 * objects defined in the constructor through objGesObj, while the snapshot uses plain keyed
 * collections.
 */
#include "common/clsManejadorControles.h"

#include "common/Controles.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QWidget>
#include <cmath>

namespace common {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

namespace {

// Names of the two record definitions: OBJ1 for controls that follow the form's size, OBJ2 for
// controls whose value is stored. A record must be read with the same name it was created with.
const QString OBJ1 = QStringLiteral("OBJ1");
const QString OBJ2 = QStringLiteral("OBJ2");

// Runs the callable and turns a standard exception into false, without any message. A return
// inside the callable leaves only the callable, so an early exit there still counts as success.
template <typename F> bool silencioso(F &&f)
{
    try {
        f();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

using platform::failure::step;

// Half to the even number, as the original rounded.
int32_t redondear(double v)
{
    // Infinity and NaN have no integer value, so they are raised as an overflow before the
    // conversion.
    if (!std::isfinite(v))
        runtime::raise(runtime::err::Overflow);
    return int32_t(std::nearbyint(v));
}

} // namespace

// Prepares the INI path, the empty lists and both record definitions. The definitions must exist
// before any AsignarControl method runs, because those methods create their records from them.
clsManejadorControles::clsManejadorControles(const QString &p_strLibreria)
{
    // A failure to find the folder leaves the path unset but does not stop the construction, so
    // resizing and the enabled states keep working.
    silencioso([&] {
        strFicheroConfiguracion = platform::path::join(platform::writableProgramFolder(),
                                                       p_strLibreria + QStringLiteral(".INI"));
    });
    colControlesAdaptables = runtime::newCollection();
    colControlesConMemoria = runtime::newCollection();
    colEstadoControles = runtime::newCollection();

    const QString L = objGesObj.strTipoLong(), S = objGesObj.strTipoString(),
                  B = objGesObj.strTipoBoolean();
    // Defaults are handed over as text, so the text for false is taken from Variant's own
    // conversion and not written by hand.
    const QString falso = Variant(false).toString();
    objGesObj.booAgregarObjeto(
        OBJ1,
        QStringLiteral(
            "Control que cuando cambia de tamaño el fomulario se adapta al nuevo tamaño."),
        QString());
    // One row per property. The texts are plain UTF-8 literals with accented letters, which is why
    // the loops below convert them with fromUtf8.
    struct P
    {
        const char *nombre;
        QString tipo;
        bool obligatorio;
        QString defecto;
        const char *descripcion;
    };
    // The index default -1 stands for a control without an index. A proportion of 1 makes the
    // control take the whole change of the form, 2 half of it.
    const P obj1[] = {
        {"strNombre", S, true, QString(), "Propiedad Name del control"},
        {"lngIndex", L, false, QStringLiteral("-1"), "Propiedad Index del control"},
        {"lngLeft", L, true, QStringLiteral("0"), "Propiedad Left del control"},
        {"lngTop", L, true, QStringLiteral("0"), "Propiedad Top del control"},
        {"lngWidth", L, true, QStringLiteral("0"), "Propiedad Width del control"},
        {"lngHeight", L, true, QStringLiteral("0"), "Propiedad Height del control"},
        {"booControlAncho", B, false, falso, "Indica si vamos a controlar la anchura del control"},
        {"booControlAlto", B, false, falso, "Indica si vamos a controlar la altura del control"},
        {"booControlHorizontal", B, false, falso,
         "Indica si vamos a controlar la posición horizontal del control"},
        {"booControlVertical", B, false, falso,
         "Indica si vamos a controlar la posición vertical del control"},
        {"lngProporcionAncho", L, false, QStringLiteral("1"),
         "Indica la proporción del control de anchura."},
        {"lngProporcionAlto", L, false, QStringLiteral("1"),
         "Indica la proporción del control de altura."},
    };
    for (const P &p : obj1)
        objGesObj.booAgregarPropiedad(OBJ1, QString::fromUtf8(p.nombre),
                                      QString::fromUtf8(p.descripcion), p.tipo, p.obligatorio,
                                      p.defecto, QString(), QString());
    objGesObj.booAgregarObjeto(
        OBJ2, QStringLiteral("Control cuyo valor se guarda/recupera automáticamente"), QString());
    // Here each property is mandatory and only strNombre to strVDEFECTO are kept: the control's
    // geometry plays no part in storing its value.
    const P obj2[] = {
        {"strNombre", S, true, QString(), "Propiedad Name del Control"},
        {"lngIndex", L, true, QString(), "Propiedad Index del Control"},
        {"strSECCION", S, true, QString(), "Nombre de la sección donde se guarda."},
        {"strVARIABLE", S, true, QString(), "Nombre de la variable donde se guarda."},
        {"strVDEFECTO", S, true, QString(), "Valor por defecto para el control."},
    };
    for (const P &p : obj2)
        objGesObj.booAgregarPropiedad(OBJ2, QString::fromUtf8(p.nombre),
                                      QString::fromUtf8(p.descripcion), p.tipo, p.obligatorio,
                                      p.defecto, QString(), QString());
}

// Takes the form's present size as the reference for later resizes, so call it while the controls
// still have the layout that belongs to that size. An MDI child is refused with a message and the
// recorded size stays as it was.
void clsManejadorControles::InicializarFormularioNormal(QWidget *p_Form)
{
    silencioso([&] {
        if (controles::esMDIChild(p_Form)) {
            platform::failure::showUntitled(
                QStringLiteral("Lo formularios MDIChild deben inicilizarse con la función "
                               "InicializarFormularioMDIChild"));
            return;
        }
        m_lngAnchoFormulario = controles::leer(p_Form, QStringLiteral("Width")).toLong();
        m_lngAltoFormulario = controles::leer(p_Form, QStringLiteral("Height")).toLong();
    });
}

// Counterpart for MDI children: the reference size comes from the caller and is not read from the
// form. Any other form is refused with a message and changes nothing.
void clsManejadorControles::InicializarFormularioMdiChild(QWidget *p_Form, int32_t p_lngWidth,
                                                          int32_t p_lngHeight)
{
    silencioso([&] {
        if (controles::esMDIChild(p_Form)) {
            m_lngAnchoFormulario = p_lngWidth;
            m_lngAltoFormulario = p_lngHeight;
        } else {
            platform::failure::showUntitled(
                QStringLiteral("Lo formularios Normales (no MDIchild) deben inicilizarse con la "
                               "función InicializarFormularioNormal"));
        }
    });
}

// A negative width or height means that no size has been recorded; 0 is accepted. Besides
// answering false it shows a message, so callers simply return without reporting anything
// themselves.
bool clsManejadorControles::booFormularioInicializado()
{
    if (m_lngAltoFormulario >= 0 && m_lngAnchoFormulario >= 0)
        return true;
    platform::msgBox(QStringLiteral("No ha inicializado todavía el control"), platform::Buttons::Ok,
                     platform::Icon::Information, QStringLiteral("Desarrollo"));
    return false;
}

// Yields the pair that identifies a control in the records. A negative index means that the
// control has none, and controles::buscar receives the same pair later.
void clsManejadorControles::ObtenerNombreIndice(QObject *p_Control, QString &p_strNombre,
                                                int32_t &p_lngIndice)
{
    p_strNombre = controles::nombre(p_Control);
    p_lngIndice = controles::indice(p_Control);
}

// Records the control's current geometry together with what may change in it. Call it while the
// form has its reference size, since Resize computes from these figures. Assigning the same
// control twice adds a second record, and Resize applies both in the order they were added.
void clsManejadorControles::AsignarControlAdaptable(QObject *p_Control, bool p_booControlarAncho,
                                                    bool p_booControlarAlto,
                                                    bool p_booDesplazarHorizontal,
                                                    bool p_booDesplazarVertical,
                                                    int32_t p_lngProporcionAncho,
                                                    int32_t p_lngProporcionAlto)
{
    silencioso([&] {
        if (!booFormularioInicializado())
            return;
        auto valores = runtime::newCollection();
        // When the record cannot be created, the control is left out of the list and will not be
        // adapted.
        if (!objGesObj.booCrearObjeto(OBJ1, *valores))
            return;
        QString nombre;
        int32_t indice = -1;
        ObtenerNombreIndice(p_Control, nombre, indice);
        auto &g = objGesObj;
        g.strValor(*valores, OBJ1, QStringLiteral("strNombre"), nombre);
        g.lngValor(*valores, OBJ1, QStringLiteral("lngIndex"), indice);
        g.lngValor(*valores, OBJ1, QStringLiteral("lngHeight"),
                   controles::leer(p_Control, QStringLiteral("Height")).toLong());
        g.lngValor(*valores, OBJ1, QStringLiteral("lngWidth"),
                   controles::leer(p_Control, QStringLiteral("Width")).toLong());
        g.lngValor(*valores, OBJ1, QStringLiteral("lngLeft"),
                   controles::leer(p_Control, QStringLiteral("Left")).toLong());
        g.lngValor(*valores, OBJ1, QStringLiteral("lngTop"),
                   controles::leer(p_Control, QStringLiteral("Top")).toLong());
        g.booValor(*valores, OBJ1, QStringLiteral("booControlAncho"), p_booControlarAncho);
        g.booValor(*valores, OBJ1, QStringLiteral("booControlAlto"), p_booControlarAlto);
        g.booValor(*valores, OBJ1, QStringLiteral("booControlHorizontal"),
                   p_booDesplazarHorizontal);
        g.booValor(*valores, OBJ1, QStringLiteral("booControlVertical"), p_booDesplazarVertical);
        g.lngValor(*valores, OBJ1, QStringLiteral("lngProporcionAncho"), p_lngProporcionAncho);
        g.lngValor(*valores, OBJ1, QStringLiteral("lngProporcionAlto"), p_lngProporcionAlto);
        // The record joins the list only once it is complete: an exception in any step above
        // leaves the list as it was.
        colControlesAdaptables->add(valores);
    });
}

// Records where the control's value is stored. Nothing is read or written yet: that happens in
// CargarControlesConMemoria and GuardarControlesConMemoria, which walk this list.
void clsManejadorControles::AsignarControlConMemoria(QObject *p_Control,
                                                     const QString &p_strSeccion,
                                                     const QString &p_strVariable,
                                                     const QString &p_strVDefecto)
{
    silencioso([&] {
        // Section and variable are trimmed so that blanks around them cannot form a different INI
        // key. The default is kept as given, though strLeerValorMemoria trims whatever it returns.
        const QString seccion = runtime::trim(p_strSeccion);
        const QString variable = runtime::trim(p_strVariable);
        if (!booFormularioInicializado())
            return;
        auto valores = runtime::newCollection();
        if (!objGesObj.booCrearObjeto(OBJ2, *valores))
            return;
        QString nombre;
        int32_t indice = -1;
        ObtenerNombreIndice(p_Control, nombre, indice);
        objGesObj.strValor(*valores, OBJ2, QStringLiteral("strNombre"), nombre);
        objGesObj.lngValor(*valores, OBJ2, QStringLiteral("lngIndex"), indice);
        objGesObj.strValor(*valores, OBJ2, QStringLiteral("strSECCION"), seccion);
        objGesObj.strValor(*valores, OBJ2, QStringLiteral("strVARIABLE"), variable);
        objGesObj.strValor(*valores, OBJ2, QStringLiteral("strVDEFECTO"), p_strVDefecto);
        colControlesConMemoria->add(valores);
    });
}

// Works from the reference size and the recorded geometry, not from the previous resize, so
// rounding does not build up over repeated calls and returning to the reference size restores the
// recorded layout.
void clsManejadorControles::Resize(QWidget *p_Form)
{
    silencioso([&] {
        // Tested before the size check so that a form with no adaptable controls does not get the
        // "not initialised" message on each resize.
        if (colControlesAdaptables->count() == 0)
            return;
        if (!booFormularioInicializado())
            return;
        // The difference is reference minus present, so it is negative when the form has grown:
        // 6000 recorded and 6600 now gives -600. AdaptarControl subtracts it, which turns growth
        // into a larger control.
        const int32_t dx = redondear(double(m_lngAnchoFormulario) -
                                     controles::leer(p_Form, QStringLiteral("Width")).toDouble());
        const int32_t dy = redondear(double(m_lngAltoFormulario) -
                                     controles::leer(p_Form, QStringLiteral("Height")).toDouble());
        for (const Variant &v : *colControlesAdaptables)
            AdaptarControl(p_Form, *v.toCollection(), dx, dy);
    });
}

// Applies one record: finds the control, then adjusts height, top, width and left separately, each
// only if its flag is set. dx and dy come from Resize and are shared by all the records of that
// pass.
void clsManejadorControles::AdaptarControl(QWidget *p_Form, Collection &p_Valores, int32_t dx,
                                           int32_t dy)
{
    const QString titulo = QStringLiteral("Resize Control");
    auto &g = objGesObj;
    QString nombre;
    int32_t indice = -1;
    if (!step(titulo, [&] {
            nombre = g.strValor(p_Valores, OBJ1, QStringLiteral("strNombre"));
            indice = g.lngValor(p_Valores, OBJ1, QStringLiteral("lngIndex"));
        }))
        return;
    QObject *control = nullptr;
    // A control that is no longer found is named to the user and skipped; Resize then goes on with
    // the next record. The index appears in the text only when the control has one.
    if (!step(titulo, [&] { control = controles::buscar(p_Form, nombre, indice); })) {
        QString texto =
            QStringLiteral("No se pudo recuperar el control '") + nombre + QLatin1Char('\'');
        if (indice >= 0)
            texto += QStringLiteral(" de índice '") + QString::number(indice) + QLatin1Char('\'');
        platform::msgBox(texto + QLatin1Char('.'), platform::Buttons::Ok,
                         platform::Icon::Information);
        return;
    }
    const int32_t pAlto = g.lngValor(p_Valores, OBJ1, QStringLiteral("lngProporcionAlto"));
    const int32_t pAncho = g.lngValor(p_Valores, OBJ1, QStringLiteral("lngProporcionAncho"));
    // A recorded position of 0 comes back to 0 (the window back at its bound size); a
    // size must stay above 0.
    auto ajustar = [&](const char *bandera, const char *recordado, const char *propiedad,
                       int32_t cambio, int32_t proporcion, bool posicion) {
        step(titulo, [&] {
            if (!g.booValor(p_Valores, OBJ1, QLatin1String(bandera)))
                return;
            // Dividing doubles by 0 would give infinity or NaN and end as an overflow in
            // redondear; raising here reports the real cause.
            if (proporcion == 0)
                runtime::raise(runtime::err::DivisionByZero);
            // With a recorded width of 1000, a change of -600 and a proportion of 2, the new width
            // is 1000 - (-600 / 2) = 1300.
            const int32_t nuevo =
                redondear(double(g.lngValor(p_Valores, OBJ1, QLatin1String(recordado))) -
                          double(cambio) / double(proporcion));
            // A value out of range is not written and the property keeps its present value. A
            // width of 100 with a change of 100 and proportion 1 gives 0, so the control stays at
            // its last width.
            if (posicion ? nuevo >= 0 : nuevo > 0)
                controles::escribir(control, QLatin1String(propiedad), Variant(int(nuevo)));
        });
    };
    // Height and top share the vertical change and its proportion, width and left the horizontal
    // ones. A control that both moves and grows therefore does so by the same amount.
    ajustar("booControlAlto", "lngHeight", "Height", dy, pAlto, false);
    ajustar("booControlVertical", "lngTop", "Top", dy, pAlto, true);
    ajustar("booControlAncho", "lngWidth", "Width", dx, pAncho, false);
    ajustar("booControlHorizontal", "lngLeft", "Left", dx, pAncho, true);
}

// Puts the stored values into their controls, with the recorded default for those that have none.
// Call it after the controls have been assigned, as it only walks the list built by
// AsignarControlConMemoria.
void clsManejadorControles::CargarControlesConMemoria(QWidget *p_Form)
{
    const QString titulo = QStringLiteral("Cargar Controles con Memoria");
    bool fallo = false;
    for (const Variant &v : *colControlesConMemoria) {
        step(titulo, [&] {
            try {
                Collection &c = *v.toCollection();
                const QString nombre = objGesObj.strValor(c, OBJ2, QStringLiteral("strNombre"));
                const int32_t indice = objGesObj.lngValor(c, OBJ2, QStringLiteral("lngIndex"));
                const QString valor =
                    strLeerValorMemoria(strFicheroConfiguracion,
                                        objGesObj.strValor(c, OBJ2, QStringLiteral("strSECCION")),
                                        objGesObj.strValor(c, OBJ2, QStringLiteral("strVARIABLE")),
                                        objGesObj.strValor(c, OBJ2, QStringLiteral("strVDEFECTO")));
                QObject *control = controles::buscar(p_Form, nombre, indice);
                // After one entry has failed, the later ones are still read and looked up, so
                // their own failures show too, but no further value is assigned. Controls filled
                // before the failure keep their new value.
                if (!fallo)
                    controles::asignarValor(control, valor);
            } catch (...) {
                // The flag is set here and the exception thrown on, because the enclosing step is
                // what handles the failure.
                fallo = true;
                throw;
            }
        });
    }
}

// Writes each control's current value to the section and variable from which
// CargarControlesConMemoria reads it.
void clsManejadorControles::GuardarControlesConMemoria(QWidget *p_Form)
{
    const QString titulo = QStringLiteral("Guardar Controles con Memoria");
    bool fallo = false;
    for (const Variant &v : *colControlesConMemoria) {
        step(titulo, [&] {
            try {
                Collection &c = *v.toCollection();
                const QString nombre = objGesObj.strValor(c, OBJ2, QStringLiteral("strNombre"));
                const int32_t indice = objGesObj.lngValor(c, OBJ2, QStringLiteral("lngIndex"));
                const QString seccion = objGesObj.strValor(c, OBJ2, QStringLiteral("strSECCION"));
                const QString clave = objGesObj.strValor(c, OBJ2, QStringLiteral("strVARIABLE"));
                // The stored value, or the default, is read first as a fallback: if the control's
                // value cannot be obtained below, this one is written back.
                QString valor =
                    strLeerValorMemoria(strFicheroConfiguracion, seccion, clave,
                                        objGesObj.strValor(c, OBJ2, QStringLiteral("strVDEFECTO")));
                QObject *control = controles::buscar(p_Form, nombre, indice);
                // As in the loading pass, an earlier failure stops the writing but not the
                // lookups. Entries already written remain in the file.
                if (fallo)
                    return;
                // A failure here is swallowed before it reaches the catch below, so it neither
                // sets the flag nor stops the later entries.
                silencioso([&] { valor = controles::valor(control); });
                EscribirValorMemoria(strFicheroConfiguracion, seccion, clave, valor);
            } catch (...) {
                fallo = true;
                throw;
            }
        });
    }
}

// Returns the trimmed stored value, or the empty text when the read throws. In that case the
// default is not used, since it is only passed on to the profile read.
QString clsManejadorControles::strLeerValorMemoria(const QString &p_strFichero,
                                                   const QString &p_strSeccion,
                                                   const QString &p_strClave,
                                                   const QString &p_strDefecto)
{
    QString r;
    silencioso([&] {
        r = runtime::trim(platform::profile::getString(p_strFichero, p_strSeccion, p_strClave,
                                                       p_strDefecto, 256));
    });
    return r;
}

// A failed write is dropped silently, so the saving pass goes on with the next control and its
// flag stays unset.
void clsManejadorControles::EscribirValorMemoria(const QString &p_strFichero,
                                                 const QString &p_strSeccion,
                                                 const QString &p_strClave,
                                                 const QString &p_strValor)
{
    silencioso([&] {
        platform::profile::writeString(p_strFichero, p_strSeccion, p_strClave, p_strValor);
    });
}

// Takes a new snapshot of the enabled states, to be called before DeshabilitarControles if
// RecuperarEstadoControles is to bring them back. Only one snapshot is held.
void clsManejadorControles::GuardarEstadoControles(QWidget *p_frmForm)
{
    step(QStringLiteral("Guardar Estado Controles"), [&] {
        // The old list is replaced first because GuardarEstadoControl appends; otherwise records
        // of an earlier snapshot would be restored as well.
        colEstadoControles = runtime::newCollection();
        for (QObject *c : controles::todos(p_frmForm))
            GuardarEstadoControl(c);
    });
}

void clsManejadorControles::GuardarEstadoControl(QObject *p_Control)
{
    // All the reads come before the record is added, so a control whose Enabled property cannot be
    // read gets no record and is left alone on restoring.
    silencioso([&] {
        const int i = controles::indice(p_Control);
        // The index is kept as text, empty for a control without one; RestaurarControl turns the
        // empty text back into -1.
        const QString indice = i < 0 ? QString() : QString::number(i);
        const QString nombre = controles::nombre(p_Control);
        const bool activo = controles::leer(p_Control, QStringLiteral("Enabled")).toBool();
        auto registro = runtime::newCollection();
        registro->add(indice, QStringLiteral("INDEX"));
        registro->add(nombre, QStringLiteral("NAME"));
        registro->add(activo, QStringLiteral("ENABLED"));
        colEstadoControles->add(registro);
    });
}

// Restores the states in the order they were saved. The list is not emptied, so the same snapshot
// can be applied again.
void clsManejadorControles::RecuperarEstadoControles(QWidget *p_frmForm)
{
    step(QStringLiteral("Recuperar estado controles"), [&] {
        for (const Variant &v : *colEstadoControles)
            RestaurarControl(*v.toCollection(), p_frmForm);
    });
}

void clsManejadorControles::RestaurarControl(Collection &p_Estado, QWidget *p_Form)
{
    const QString titulo = QStringLiteral("Restaurar Control");
    QString indice, nombre;
    bool activo = false;
    step(titulo, [&] { indice = p_Estado.item(QStringLiteral("INDEX")).toString(); });
    step(titulo, [&] { nombre = p_Estado.item(QStringLiteral("NAME")).toString(); });
    step(titulo, [&] { activo = p_Estado.item(QStringLiteral("ENABLED")).toBool(); });
    QObject *control = nullptr;
    step(titulo, [&] {
        // An empty index searches with -1, the text "3" with 3, matching the form in which
        // GuardarEstadoControl stored it.
        control =
            controles::buscar(p_Form, nombre, indice.isEmpty() ? -1 : Variant(indice).toLong());
    });
    // The pointer is still null when the search failed, and then there is nothing to write to.
    if (control)
        step(titulo,
             [&] { controles::escribir(control, QStringLiteral("Enabled"), Variant(activo)); });
}

// Disables every listed control without saving its state first; that is up to the caller.
void clsManejadorControles::DeshabilitarControles(QWidget *p_frmForm)
{
    silencioso([&] {
        // The inner call covers one control, so one that rejects the write does not stop the rest;
        // the outer one covers the listing itself.
        for (QObject *c : controles::todos(p_frmForm))
            silencioso([&] { controles::escribir(c, QStringLiteral("Enabled"), Variant(false)); });
    });
}

} // namespace common

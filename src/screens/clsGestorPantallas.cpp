/*
 * Loads formats, screen bindings and captions from storage into three registries, then uses them
 * to find and change the controls of open windows. booCargarGestorPantallas must run first, and it
 * loads formats before bindings because each binding's format name is checked against them.
 * Bindings and captions are grouped into one object per screen. The control operations take an
 * object and property name, resolve them through the screen's binding set and write to the control
 * found. Loading problems are shown to the user, while a control that refuses a property is passed
 * over silently.
 */
#include "screens/clsGestorPantallas.h"

#include "common/Controles.h"
#include "common/InterfazAlmacenamiento.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "screens/F_INICIO.h"
#include "screens/F_LISTA.h"
#include "screens/clsDefinicionPantalla.h"
#include "screens/clsFormato.h"
#include "screens/clsInterfazPantalla.h"

#include <QApplication>
#include <QWidget>

namespace screens {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;
namespace ctl = common::controles;

namespace {

// Keeps the order of the names, which matters because rows are later read by column position.
CollectionPtr lista(std::initializer_list<const char *> textos)
{
    auto c = runtime::newCollection();
    for (const char *t : textos)
        c->add(QString::fromLatin1(t));
    return c;
}

// Swallows standard exceptions from one write to a control, since not all controls accept every
// property. Give each write its own call: inside a shared one, the first failure would skip the
// rest.
template <typename F> void silencioso(F &&f)
{
    try {
        f();
    } catch (const std::exception &) {
    }
}

} // namespace

// The column lists are the contract for reading rows by position. In a binding row 2 is OBJETO, 3
// PROPIEDAD and 7 FORMATO; in a caption row 4 is DES_CAS and 5 DES_EUS. Inserting a column
// anywhere but at the end shifts these numbers and breaks the loaders and clsDefinicionPantalla.
// Format rows are converted to named values, so their order is free.
clsGestorPantallas::clsGestorPantallas()
    : Interfaces(runtime::newCollection()),
      Interfaces_Campos(lista({"PANTALLA", "OBJETO", "PROPIEDAD", "CONTROL", "INDICE",
                               "TIPOCONTROL", "FORMATO", "ALINEACION"})),
      Interfaces_CamposOrdenacion(lista({"PANTALLA", "CONTROL", "INDICE"})),
      Interfaces_Tablas(lista({"INTERFACES_PAN"})), Definiciones(runtime::newCollection()),
      Definiciones_Campos(
          lista({"PANTALLA", "CONTROL", "INDICE", "DES_CAS", "DES_EUS", "TIPOCONTROL"})),
      Definiciones_CamposOrdenacion(lista({"PANTALLA", "CONTROL", "INDICE"})),
      Definiciones_Tablas(lista({"DEFINICIONES_PAN"})), Formatos(runtime::newCollection()),
      Formatos_Campos(
          lista({"FORMATO", "FORMATO_GENERICO", "SEPARADORES_MILES", "SIGNO", "LONGITUD",
                 "DECIMALES", "CEROS_IZQUIERDA", "CEROS_DERECHA", "MAYUSCULAS", "MOSTRAR_CERO",
                 "PUNTO_COMA", "CUALQUIER_CARACTER", "ALFABETICOS", "DIGITOS", "ESPACIOS",
                 "OTROS_CARACTERES", "PROHIBIDOS"})),
      Formatos_CamposOrdenacion(lista({"FORMATO"})),
      Formatos_Tablas(lista({"INTERFACES_PAN_FORMATOS"})), m_Opciones(runtime::newCollection())
{}

// The && chain stops at the first loader that returns false, leaving the later registries as they
// were.
bool clsGestorPantallas::booCargarGestorPantallas(
    common::InterfazAlmacenamiento &p_InterfazAlmacenamiento)
{
    return platform::failure::guarded(QStringLiteral("Cargar Gestor Pantallas"), false, [&] {
        return booCargarFormatos(p_InterfazAlmacenamiento) &&
               booCargarInterfaces(p_InterfazAlmacenamiento) &&
               booCargarDefiniciones(p_InterfazAlmacenamiento);
    });
}

// Rebuilds the format registry from scratch. When the rows can't be retrieved it returns false
// with the registry already emptied.
bool clsGestorPantallas::booCargarFormatos(common::InterfazAlmacenamiento &p_Almacen)
{
    return platform::failure::guarded(QStringLiteral("Cargar Formatos"), false, [&] {
        Formatos->clear();
        Collection filas;
        if (!p_Almacen.booRecuperarDatos(*Formatos_Campos, *Formatos_Tablas, *m_Opciones,
                                         *Formatos_CamposOrdenacion, filas))
            return false;
        // Takes rows from the front and removes each once handled, so the loop ends when the
        // collection is empty.
        while (filas.count() > 0) {
            // A plain reference into a row that filas keeps alive, so the removal must stay the
            // last step of the loop.
            Collection &fila = *filas.item(1).toCollection();
            auto formato = std::make_shared<clsFormato>();
            Collection valores;
            // Pairs each value with its column name, because clsFormato looks values up by name.
            // Position 1 becomes the value under FORMATO, position 2 the one under
            // FORMATO_GENERICO.
            for (int i = 1; i <= Formatos_Campos->count(); ++i)
                valores.add(fila.item(i), Formatos_Campos->item(i).toString());
            formato->booCargar(valores);
            // The key is the name as booCargar stored it, trimmed and in upper case, so this has
            // to come after the load.
            Formatos->add(Variant(formato), formato->strFormato);
            filas.remove(1);
        }
        return true;
    });
}

// Builds one binding set per screen, relying on the rows arriving sorted by PANTALLA. The formats
// must already be loaded, or every named format would be reported as undefined.
bool clsGestorPantallas::booCargarInterfaces(common::InterfazAlmacenamiento &p_Almacen)
{
    return platform::failure::guarded(QStringLiteral("Cargar Interfaces"), false, [&] {
        Interfaces->clear();
        Collection filas;
        if (!p_Almacen.booRecuperarDatos(*Interfaces_Campos, *Interfaces_Tablas, *m_Opciones,
                                         *Interfaces_CamposOrdenacion, filas))
            return false;
        // The set being filled. A new one starts when the screen name changes: rows A, A, B give
        // two sets, whereas A, B, A would try to register A a second time.
        std::shared_ptr<clsInterfazPantalla> ultimo;
        while (filas.count() > 0) {
            const CollectionPtr fila = filas.item(1).toCollection();
            const QString pantalla = fila->item(1).toString();
            if (!ultimo || ultimo->strPantalla != pantalla) {
                ultimo = std::make_shared<clsInterfazPantalla>();
                // The set points back to this manager, so the manager has to outlive the use of
                // its sets.
                ultimo->GestorPantallas = this;
                ultimo->strPantalla = pantalla;
                // Registered before its rows are added. That works because the registry and ultimo
                // share the same object.
                if (!booAgregarElemento(*Interfaces, Variant(ultimo), ultimo->strKey()))
                    return false;
            }
            const QString formato = fila->item(7).toString();
            // An undefined format only produces a message; the binding is still added and the load
            // goes on.
            if (!booExisteFormato(formato))
                platform::failure::show(
                    QStringLiteral("Cargar Interfaces"),
                    QStringLiteral("Error en el control '") + fila->item(4).toString() +
                        QLatin1Char('(') + fila->item(5).toString() +
                        QStringLiteral(") de la pantalla '") + pantalla +
                        QStringLiteral(": Su formato '") + formato +
                        QStringLiteral("' no está definido en la tabla INTERFACES_PAN_FORMATOS."));
            // The key lets a control be found by object and property. The set shares ownership of
            // the row, so removing it from filas below does not destroy it.
            ultimo->Controles->add(Variant(fila), strClaveCampoInterfaz(fila->item(2).toString(),
                                                                        fila->item(3).toString()));
            filas.remove(1);
        }
        return true;
    });
}

// Groups the caption rows by screen in the same way as the bindings, again relying on the sort by
// PANTALLA.
bool clsGestorPantallas::booCargarDefiniciones(common::InterfazAlmacenamiento &p_Almacen)
{
    return platform::failure::guarded(QStringLiteral("Cargar Definiciones"), false, [&] {
        Definiciones->clear();
        Collection filas;
        if (!p_Almacen.booRecuperarDatos(*Definiciones_Campos, *Definiciones_Tablas, *m_Opciones,
                                         *Definiciones_CamposOrdenacion, filas))
            return false;
        std::shared_ptr<clsDefinicionPantalla> ultimo;
        while (filas.count() > 0) {
            const CollectionPtr fila = filas.item(1).toCollection();
            const QString pantalla = fila->item(1).toString();
            if (!ultimo || ultimo->strPantalla != pantalla) {
                ultimo = std::make_shared<clsDefinicionPantalla>();
                ultimo->strPantalla = pantalla;
                if (!booAgregarElemento(*Definiciones, Variant(ultimo), ultimo->strKey()))
                    return false;
            }
            // Added without a key, because captions are applied by walking the rows in order
            // rather than by looking one up.
            ultimo->Controles->add(Variant(fila));
            filas.remove(1);
        }
        return true;
    });
}

// Turns an exception from the insertion into false, which makes the calling loader give up with
// what it has registered so far.
bool clsGestorPantallas::booAgregarElemento(Collection &p_Registro, const Variant &p_Elemento,
                                            const QString &p_strKey)
{
    return platform::failure::guarded(QStringLiteral("Agregar elemento"), false, [&] {
        p_Registro.add(p_Elemento, p_strKey);
        return true;
    });
}

// Builds the key under which a binding is stored, so writers and readers must both go through it.
// " cliente" and "Nombre" give "CLIENTE_NOMBRE".
QString clsGestorPantallas::strClaveCampoInterfaz(const QString &p_strObjeto,
                                                  const QString &p_strPropiedad) const
{
    return runtime::uCase(runtime::trim(p_strObjeto)) + QLatin1Char('_') +
           runtime::uCase(runtime::trim(p_strPropiedad));
}

// A blank name counts as existing, since a binding may have no format at all.
bool clsGestorPantallas::booExisteFormato(const QString &p_strFormato) const
{
    const QString nombre = runtime::trim(p_strFormato);
    return nombre.isEmpty() || Formatos->contains(nombre);
}

// Copies the values into the caller's own format, so later changes there do not affect the
// registered one. The lookup and the type check come before the first assignment, so if either
// throws p_Fto stays as it was.
void clsGestorPantallas::CopiarFormato(const QString &p_strFto, clsFormato &p_Fto) const
{
    platform::failure::step(QString(), [&] {
        const auto f = Formatos->item(p_strFto).objectAs<clsFormato>();
        if (!f)
            runtime::raise(runtime::err::TypeMismatch);
        p_Fto.strFormato = f->strFormato;
        p_Fto.strFormatoGenerico = f->strFormatoGenerico;
        p_Fto.booSigno = f->booSigno;
        p_Fto.booSeparadoresMiles = f->booSeparadoresMiles;
        p_Fto.lngLongitud = f->lngLongitud;
        p_Fto.booPuntoComa = f->booPuntoComa;
        p_Fto.booCerosIZQ = f->booCerosIZQ;
        p_Fto.booCerosDER = f->booCerosDER;
        p_Fto.booMostrarCero = f->booMostrarCero;
        p_Fto.lngDecimales = f->lngDecimales;
        p_Fto.booMayusculas = f->booMayusculas;
        p_Fto.booCualquierCaracter = f->booCualquierCaracter;
        p_Fto.booAlfabeticos = f->booAlfabeticos;
        p_Fto.booDigitos = f->booDigitos;
        p_Fto.booEspacios = f->booEspacios;
        p_Fto.strOtrosCaracteres = f->strOtrosCaracteres;
        p_Fto.strProhibidos = f->strProhibidos;
    });
}

// Asks contains first, so an unknown screen gives null instead of reaching item. The result shares
// ownership with the registry.
std::shared_ptr<clsInterfazPantalla>
clsGestorPantallas::interfaz(const QString &p_strPantalla) const
{
    if (!Interfaces->contains(p_strPantalla))
        return nullptr;
    return Interfaces->item(p_strPantalla).objectAs<clsInterfazPantalla>();
}

// Same lookup for the captions: null for an unknown screen, shared ownership otherwise.
std::shared_ptr<clsDefinicionPantalla>
clsGestorPantallas::definicion(const QString &p_strPantalla) const
{
    if (!Definiciones->contains(p_strPantalla))
        return nullptr;
    return Definiciones->item(p_strPantalla).objectAs<clsDefinicionPantalla>();
}

// Clears p_Control before anything can fail, so a caller never sees an old pointer after a false
// result. Unlike interfaz, it goes straight to item under the guard and does not test for the
// screen first.
bool clsGestorPantallas::booObtenerReferenciaControl(QWidget *p_Form, const QString &p_strInterfaz,
                                                     const QString &p_strObjeto,
                                                     const QString &p_strPropiedad,
                                                     QObject *&p_Control)
{
    p_Control = nullptr;
    return platform::failure::guarded(QStringLiteral("Obtener Referencia de Control"), false, [&] {
        const auto set = Interfaces->item(p_strInterfaz).objectAs<clsInterfazPantalla>();
        if (!set)
            runtime::raise(runtime::err::TypeMismatch);
        return set->booObtenerControl(p_Form, p_strObjeto, p_strPropiedad, p_Control);
    });
}

// True only when the lookup succeeded and also produced a control. The pointer is tested after the
// call has filled it, so the order of the two operands matters.
bool clsGestorPantallas::controlAsignado(const QString &objeto, const QString &propiedad,
                                         QWidget *form, const QString &pantalla, QObject *&control)
{
    return booObtenerReferenciaControl(form, pantalla, objeto, propiedad, control) && control;
}

void clsGestorPantallas::Enfocar(const QString &p_strObjeto, const QString &p_strPropiedad,
                                 QWidget *p_Form, const QString &p_strInterfaz)
{
    QObject *c = nullptr;
    if (!controlAsignado(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz, c))
        return;
    silencioso([&] {
        // Only widgets can take the focus; any other kind of object is ignored.
        if (auto *w = qobject_cast<QWidget *>(c))
            w->setFocus(Qt::OtherFocusReason);
    });
}

void clsGestorPantallas::Habilitar(const QString &p_strObjeto, const QString &p_strPropiedad,
                                   QWidget *p_Form, const QString &p_strInterfaz)
{
    QObject *c = nullptr;
    if (!controlAsignado(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz, c))
        return;
    // Two separate guards, so a control without one of the properties still gets the other.
    silencioso([&] { ctl::escribir(c, QStringLiteral("Enabled"), true); });
    silencioso([&] { ctl::escribir(c, QStringLiteral("TabStop"), true); });
}

void clsGestorPantallas::DesHabilitar(const QString &p_strObjeto, const QString &p_strPropiedad,
                                      QWidget *p_Form, const QString &p_strInterfaz)
{
    QObject *c = nullptr;
    if (!controlAsignado(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz, c))
        return;
    // Each of the three writes is guarded alone, so a control that rejects the colour is still
    // disabled and taken out of the tab order.
    silencioso([&] { ctl::escribir(c, QStringLiteral("Enabled"), false); });
    silencioso([&] { ctl::escribir(c, QStringLiteral("lngBackColor"), Variant(0xC0FFFF)); });
    silencioso([&] { ctl::escribir(c, QStringLiteral("TabStop"), false); });
}

// Emptying is sending an empty text, so labels and text controls are told apart in EnviarValor
// alone.
void clsGestorPantallas::Vaciar(const QString &p_strObjeto, const QString &p_strPropiedad,
                                QWidget *p_Form, const QString &p_strInterfaz)
{
    EnviarValor(p_strObjeto, p_strPropiedad, Variant(QString()), p_Form, p_strInterfaz);
}

// Writes the value as plain text without applying the binding's format: a number 12 arrives as
// "12". If no control is bound, nothing happens.
void clsGestorPantallas::EnviarValor(const QString &p_strObjeto, const QString &p_strPropiedad,
                                     const Variant &p_strValor, QWidget *p_Form,
                                     const QString &p_strInterfaz)
{
    QObject *c = nullptr;
    if (!controlAsignado(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz, c))
        return;
    silencioso([&] {
        const QString tipo = runtime::uCase(ctl::tipo(c));
        // Labels show their text through Caption; every other control type is written through
        // Text.
        const QString propiedad =
            tipo == QLatin1String("LABEL") ? QStringLiteral("Caption") : QStringLiteral("Text");
        ctl::escribir(c, propiedad, Variant(p_strValor.toString()));
    });
}

// Passes the language to the controls that declare a strIdioma property. The test avoids pointless
// writes, and the guard covers one that fails even so.
void clsGestorPantallas::AsignarIdiomaControles(QWidget *p_Form, const QString &p_strIdioma)
{
    for (QObject *c : ctl::todos(p_Form))
        if (ctl::tienePropiedad(c, QStringLiteral("strIdioma")))
            silencioso([&] { ctl::escribir(c, QStringLiteral("strIdioma"), p_strIdioma); });
}

void clsGestorPantallas::InicializarInterfaz(QWidget *p_Form,
                                             objects::clsgestorObjetos &p_GestorObjetos,
                                             const QString &p_strInterfaz,
                                             const QString &p_strIdioma)
{
    platform::failure::step(QStringLiteral("Inicializar Interfaz"), [&] {
        // The language goes out first, so the controls already have it when the set initialises
        // them.
        AsignarIdiomaControles(p_Form, p_strIdioma);
        const auto set = Interfaces->item(p_strInterfaz).objectAs<clsInterfazPantalla>();
        if (set)
            set->booPAN_INI(p_Form, p_GestorObjetos, p_strIdioma);
    });
}

void clsGestorPantallas::ObtenerPantallaInicio(F_INICIO *&p_Form)
{
    // Created without a parent, so no other window will delete it.
    p_Form = new F_INICIO;
}

// Shows the pick list as a modal dialog and waits for the user. It returns true only when a choice
// was accepted; when the user cancels, both output texts are cleared, so their earlier contents
// are lost.
bool clsGestorPantallas::booDesplegarListaDescripciones(
    CollectionPtr p_Lista, const QString &p_strIdioma, QString &p_strCodigo,
    QString &p_strDescripcion, const QString &p_strTitulo, int32_t p_lngAncho, int32_t p_lngAlto,
    bool p_booOrdenable, const QString &p_strCaptionOption1, const QString &p_strCaptionOption2)
{
    bool aceptado = false;
    platform::failure::step(QStringLiteral("Desplegar Lista Descripciones"), [&] {
        // Lives on the stack, so its results must be copied out before this block ends. The active
        // window is its parent.
        F_LISTA lista(QApplication::activeWindow());
        lista.strIdioma = p_strIdioma;
        lista.strTitulo = p_strTitulo.isEmpty() ? QStringLiteral("Tarmendia") : p_strTitulo;
        lista.lngAlto = p_lngAlto;
        lista.lngAncho = p_lngAncho;
        lista.strDescripcionOption1 = p_strCaptionOption1;
        lista.strDescripcionOption2 = p_strCaptionOption2;
        lista.booOrdenable = p_booOrdenable;
        // The dialog gets its list and all its settings before exec, because exec returns only
        // once it is closed.
        lista.Lista = p_Lista;
        lista.exec();
        if (lista.booAceptar) {
            p_strDescripcion = lista.strDescripcion;
            p_strCodigo = lista.strCodigo;
            // Set after both texts are copied, so an exception on the way leaves the result false.
            aceptado = true;
        } else {
            p_strDescripcion.clear();
            p_strCodigo.clear();
        }
    });
    return aceptado;
}

} // namespace screens

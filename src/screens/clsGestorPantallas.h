/*
 * Declares a manager that holds three registries, each with the column, sort and table lists used
 * to load it. A single load call fills them, and the window operations then work from memory. Most
 * operations name a control indirectly, by screen, object and property, so callers do not depend
 * on control names. The registries are public and shared through pointers.
 */
#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

class QObject;
class QWidget;

namespace common {
class InterfazAlmacenamiento;
}
namespace objects {
class clsgestorObjetos;
}

namespace screens {

class F_INICIO;
class clsDefinicionPantalla;
class clsFormato;
class clsInterfazPantalla;

// The screen manager: loads the display formats, the screen bindings and the captions
// of the definitions database once, then serves the windows (transfer, captions, the
// control bound to a property, the pick list).
class clsGestorPantallas
{
public:
    // Prepares the query lists and empty registries; no data is read until
    // booCargarGestorPantallas is called.
    clsGestorPantallas();

    // One clsInterfazPantalla per screen, keyed by that object's strKey.
    runtime::CollectionPtr Interfaces;
    // Order matters here: binding rows are read by position in this list.
    runtime::CollectionPtr Interfaces_Campos;
    // PANTALLA must stay first, because the loader starts a new set whenever the screen name
    // changes.
    runtime::CollectionPtr Interfaces_CamposOrdenacion;
    runtime::CollectionPtr Interfaces_Tablas;
    // One clsDefinicionPantalla per screen, keyed by its strKey.
    runtime::CollectionPtr Definiciones;
    // Positions 2 to 6 are read by number when captions are applied.
    runtime::CollectionPtr Definiciones_Campos;
    runtime::CollectionPtr Definiciones_CamposOrdenacion;
    runtime::CollectionPtr Definiciones_Tablas;
    // Formats keyed by their upper-case name; bindings are checked against it during the load.
    runtime::CollectionPtr Formatos;
    runtime::CollectionPtr Formatos_Campos;
    runtime::CollectionPtr Formatos_CamposOrdenacion;
    runtime::CollectionPtr Formatos_Tablas;

    // Call before any window is served. A call made later empties and refills the registries,
    // while objects already handed out live on with their holders.
    bool booCargarGestorPantallas(common::InterfazAlmacenamiento &p_InterfazAlmacenamiento);
    // A new start-up window, not shown yet; the caller owns it.
    void ObtenerPantallaInicio(F_INICIO *&p_Form);
    // p_strCodigo and p_strDescripcion are outputs only. An empty title is replaced by the default
    // one.
    bool booDesplegarListaDescripciones(runtime::CollectionPtr p_Lista, const QString &p_strIdioma,
                                        QString &p_strCodigo, QString &p_strDescripcion,
                                        const QString &p_strTitulo = QStringLiteral("Tarmendia"),
                                        int32_t p_lngAncho = 0, int32_t p_lngAlto = 0,
                                        bool p_booOrdenable = true,
                                        const QString &p_strCaptionOption1 = QString(),
                                        const QString &p_strCaptionOption2 = QString());
    // Like the other control operations below, it does nothing further when no control is bound to
    // the property.
    void Enfocar(const QString &p_strObjeto, const QString &p_strPropiedad, QWidget *p_Form,
                 const QString &p_strInterfaz);
    void Habilitar(const QString &p_strObjeto, const QString &p_strPropiedad, QWidget *p_Form,
                   const QString &p_strInterfaz);
    void DesHabilitar(const QString &p_strObjeto, const QString &p_strPropiedad, QWidget *p_Form,
                      const QString &p_strInterfaz);
    void Vaciar(const QString &p_strObjeto, const QString &p_strPropiedad, QWidget *p_Form,
                const QString &p_strInterfaz);
    // The value is converted to text before it is written, whatever its type.
    void EnviarValor(const QString &p_strObjeto, const QString &p_strPropiedad,
                     const runtime::Variant &p_strValor, QWidget *p_Form,
                     const QString &p_strInterfaz);
    // Takes the window and screen first and the object and property after them, whereas the
    // operations above start with the object. All the names are strings, so a swap compiles.
    bool booObtenerReferenciaControl(QWidget *p_Form, const QString &p_strInterfaz,
                                     const QString &p_strObjeto, const QString &p_strPropiedad,
                                     QObject *&p_Control);
    void InicializarInterfaz(QWidget *p_Form, objects::clsgestorObjetos &p_GestorObjetos,
                             const QString &p_strInterfaz, const QString &p_strIdioma);
    // Trims and upper-cases both parts, so callers may pass names in any case.
    QString strClaveCampoInterfaz(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    bool booExisteFormato(const QString &p_strFormato) const;
    // p_Fto belongs to the caller and is overwritten in place.
    void CopiarFormato(const QString &p_strFto, clsFormato &p_Fto) const;

    // Typed lookups of the registries (the set's key compares without regard to case);
    // null when not registered.
    std::shared_ptr<clsInterfazPantalla> interfaz(const QString &p_strPantalla) const;
    std::shared_ptr<clsDefinicionPantalla> definicion(const QString &p_strPantalla) const;

private:
    // The three loaders run in this order, since the bindings need the formats.
    bool booCargarFormatos(common::InterfazAlmacenamiento &p_Almacen);
    bool booCargarInterfaces(common::InterfazAlmacenamiento &p_Almacen);
    bool booCargarDefiniciones(common::InterfazAlmacenamiento &p_Almacen);
    bool booAgregarElemento(runtime::Collection &p_Registro, const runtime::Variant &p_Elemento,
                            const QString &p_strKey);
    void AsignarIdiomaControles(QWidget *p_Form, const QString &p_strIdioma);
    // Shared first step of the control operations: true means control is not null.
    bool controlAsignado(const QString &objeto, const QString &propiedad, QWidget *form,
                         const QString &pantalla, QObject *&control);

    // Stays empty and is passed to each of the three retrievals as their options.
    runtime::CollectionPtr m_Opciones;
};

} // namespace screens

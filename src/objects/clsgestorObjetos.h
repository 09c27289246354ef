#pragma once

#include "common/InterfazAlmacenamiento.h"
#include "objects/clsDefinicionObjeto.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace objects {

// An object instance: one business object's values keyed by property name, each of the
// property's memory type (LNG int32, CUR runtime::Currency, BOO bool, STR QString).
using ValoresObjeto = runtime::Collection;
using ValoresObjetoPtr = runtime::CollectionPtr;

// The object manager: every object definition, loaded once through a storage object, and
// the operations that create, read, write, test, copy and map object instances.
// Failures are shown in information boxes through the message service; no exception
// leaves a member.
class clsgestorObjetos
{
public:
    clsgestorObjetos();

    // Definitions (clsDefinicionObjeto) keyed by object name, in load order.
    runtime::CollectionPtr Objetos;
    // The 22 column names of OBJETOS, the table name and the order fields of the loading.
    runtime::CollectionPtr Campos;
    runtime::CollectionPtr Campos_Origen;
    runtime::CollectionPtr Campos_Orden;

    // Loads every definition; false when a request or a row failed (boxes shown).
    bool booCargarGestorObjetos(common::InterfazAlmacenamiento &p_InterfazAlmacenamiento);

    // Which definitions these are: another manager, or another load, gives another number,
    // so that a caller may keep what it read of them.
    uint64_t lngIdentidad() const { return m_lngIdentidad; }
    // The memory type (strTipoMemoria) and length (lngNumero) of a property when both are
    // read without a failure; false, showing nothing, otherwise (those two then show it).
    bool booTipoYNumero(const QString &p_strObjeto, const QString &p_strPropiedad,
                        QString &p_strTipo, int32_t &p_lngNumero) const;

    // Instances.
    void ListaValores(const QString &p_strObjeto, const runtime::Collection &p_Valores,
                      runtime::Collection &p_Lista, const QString &p_strIdioma) const;
    // Copies the value into p_valor, which must already hold the memory type's kind;
    // true when the value was copied.
    bool RecuperarValor(const QString &p_strObjeto, const QString &p_strPropiedad,
                        runtime::Variant &p_valor, const runtime::Collection &p_Objeto) const;
    bool RecuperarValor(const QString &p_strObjeto, const QString &p_strPropiedad, int32_t &p_valor,
                        const runtime::Collection &p_Objeto) const;
    bool RecuperarValor(const QString &p_strObjeto, const QString &p_strPropiedad,
                        runtime::Currency &p_valor, const runtime::Collection &p_Objeto) const;
    bool RecuperarValor(const QString &p_strObjeto, const QString &p_strPropiedad, bool &p_valor,
                        const runtime::Collection &p_Objeto) const;
    bool RecuperarValor(const QString &p_strObjeto, const QString &p_strPropiedad, QString &p_valor,
                        const runtime::Collection &p_Objeto) const;
    // Replaces the value in place; true when it was stored.
    bool AsignarValor(const QString &p_strObjeto, const QString &p_strPropiedad,
                      const runtime::Variant &p_valor, runtime::Collection &p_Objeto) const;
    bool booCrearObjeto(const QString &p_strObjeto, runtime::Collection &p_Objeto) const;
    bool booVacio(const QString &p_strObjeto, const QString &p_strPropiedad,
                  const runtime::Collection &p_Objeto) const;
    bool booContador(const QString &p_strObjeto, const QString &p_strPropiedad,
                     const runtime::Collection &p_Objeto, QString &p_strKey) const;
    runtime::Variant varValorDefecto(const QString &p_strObjeto,
                                     const QString &p_strPropiedad) const;
    bool booErrorDatoObligatorio(const QString &p_strObjeto, const QString &p_strPropiedad,
                                 const runtime::Collection &p_Objeto) const;

    // Attributes of a property; the empty value of the type after a box when not found.
    bool booAdmiteNegativo(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    int32_t lngContadorAlternativo(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    QString strTipoMemoria(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    QString strTipoExterno(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    QString strTipoSalida(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    QString strModalidad(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    QString strTag(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    bool booSubPartida(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    int32_t lngContador(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    int32_t lngPartida(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    int32_t intDecimales(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    QString strTipoDato(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    int32_t lngNumero(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    int32_t lngLongitudExterna(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    int32_t lngLongitudSalida(const QString &p_strObjeto, const QString &p_strPropiedad) const;
    QString strDescripcion(const QString &p_strObjeto, const QString &p_strPropiedad,
                           const QString &p_strIdioma) const;

    static int16_t VersionMajor();
    static int16_t VersionMinor();
    static int16_t VersionRevision();
    // The folder the library was loaded from (the program's folder).
    static QString VersionPath();

    void ObtenerListaPropiedades(const QString &p_strObjeto, runtime::Collection &p_Lista) const;
    // Writes p_strRuta/ZEL_<object>.TXT (Windows-1252, CR LF), one "NAME=value" per line.
    void MostrarValoresObjeto(const QString &p_strRuta, const runtime::Collection &p_Valores,
                              const QString &p_strObjeto) const;

    // Box numbers.
    bool booObtenerObjetoyPropiedadPorPartida(int32_t p_lngPartida, QString &p_strObjeto,
                                              QString &p_strPropiedad) const;
    bool booExisteNumeroPartida(int32_t p_lngPartida) const;

    // Output maps: texts keyed "K_" + counter; the box table keyed "K_" + box number.
    bool booObtenerMAC_IMP(const runtime::Collection &p_ValoresObjeto,
                           const QString &p_strNombreObjeto, runtime::Collection &p_MAC_IMP,
                           bool p_booUtilizarContadorAlternativo = false) const;
    bool booObtenerMAC_FIC(const runtime::Collection &p_ValoresObjeto,
                           const QString &p_strNombreObjeto, runtime::Collection &p_MAC_FIC,
                           const runtime::Variant &p_booUtilizarContadorAlternativo = false) const;
    bool booObtenerTablaPartidas(const runtime::Collection &p_ValoresObjeto,
                                 const QString &p_strNombreObjeto,
                                 runtime::Collection &p_TablaPartidas,
                                 bool p_booTexto = false) const;

    // Copies.
    bool booCopiarObjeto(const QString &p_strObjeto, const runtime::Collection &p_ObjOrigen,
                         runtime::Collection &p_objDestino) const;
    bool booAgregarObjeto_Col(const QString &p_strObjeto,
                              const runtime::Collection &p_colObjetosOrigen,
                              runtime::Collection &p_colObjetosDestino) const;

private:
    // The definition of an object; raises runtime::Error when there is none. Held until
    // four other names have been looked up.
    const std::shared_ptr<clsDefinicionObjeto> &definicion(const QString &p_strObjeto) const;
    bool booCrearDefinicionObjeto(const QString &p_strNombre);
    bool booAgregarIndicePartida(int32_t p_lngPartida, const QString &p_strObjeto,
                                 const QString &p_strPropiedad);

    runtime::CollectionPtr Opciones;
    runtime::CollectionPtr IndicePartidas;
    uint64_t m_lngIdentidad;

    // The definitions last looked up, by the name exactly as asked; valid while Objetos is
    // the same collection with as many definitions.
    struct Reciente
    {
        QString nombre;
        std::shared_ptr<clsDefinicionObjeto> definicion;
    };
    mutable Reciente m_recientes[4];
    mutable int m_siguienteReciente = 0;
    mutable const runtime::Collection *m_recientesDe = nullptr;
    mutable int m_recientesTotal = -1;
};

} // namespace objects

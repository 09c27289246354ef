#pragma once

#include "platform/db/SqlText.h"
#include "runtime/Collection.h"

#include <QString>

namespace objects {
class clsgestorObjetos;
}

namespace sql {

// One column of a mapped table: its name, whether it is part of the key, the object
// property that feeds it and the literal form it is written in ("TXT", "NUM", "FEC").
class clsConexionCampo : public runtime::Object
{
public:
    const QString &strTipo() const { return m_strTipo; }
    const QString &strObjeto() const { return m_strObjeto; }
    const QString &strPropiedad() const { return m_strPropiedad; }
    bool booClave() const { return m_booClave; }

    // The literal standing for the column's value in a statement ("NULL" for an empty
    // value). p_booCorrecto becomes false, after a message, when the value cannot be
    // produced: the set lacks the object or the property, the value is of no memory
    // type, or a text is longer than the property's length.
    QString strValorBAS(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                        bool &p_booCorrecto) const;
    // The same literal as a value: strValorBAS is its sql(). Null after a failure.
    platform::db::Literal literalBAS(runtime::Collection &p_Datos,
                                     objects::clsgestorObjetos &p_GestorObjetos,
                                     bool &p_booCorrecto) const;
    // The literal of the value already read from the column's instance.
    platform::db::Literal literalBAS(const runtime::Variant &p_Valor,
                                     objects::clsgestorObjetos &p_GestorObjetos,
                                     bool &p_booCorrecto) const;
    // The column's value in the set; p_Instancia, when it holds the instance of the
    // column's object, is used without looking it up (and is set to it). Raises when the
    // set lacks the object or the instance the property.
    const runtime::Variant &valorEn(runtime::Collection &p_Datos,
                                    runtime::CollectionPtr &p_Instancia,
                                    const QString *&p_strObjetoInstancia) const;

    QString strNombreSQL() const;
    const QString &strNombre() const { return m_strNombre; }

    // p_Fila: column name, key flag, object, property, literal form.
    bool booCargarPropiedades(const QString &p_strConexion, const QString &p_strTabla,
                              runtime::Collection &p_Fila);
    // Takes the other column's text of the object's name when the names are the same (and
    // answers true), so that the two are told the same at a glance.
    bool booCompartirObjeto(const clsConexionCampo &p_Otro);

    // The memory type and length of the column's property, as the object manager's
    // strTipoMemoria and lngNumero give them (with their boxes when they fail); kept for
    // the same definitions once read without a failure.
    void TipoYNumero(const objects::clsgestorObjetos &p_GestorObjetos, QString &p_strTipo,
                     int32_t &p_lngNumero) const;
    // The length alone, as lngNumero gives it.
    int32_t lngNumero(const objects::clsgestorObjetos &p_GestorObjetos) const;

    // The memory types a row's text is read into.
    enum ClaseMemoria { cmOtra, cmCUR, cmLNG, cmBOO, cmSTR };
    // TipoYNumero with the type's kind; p_strTipo receives the type only for another one.
    ClaseMemoria ClaseYNumero(const objects::clsgestorObjetos &p_GestorObjetos, QString &p_strTipo,
                              int32_t &p_lngNumero) const;
    // Stores the value in the instance of the column's object as the object manager's
    // AsignarValor does; a value of the property's type goes straight to where the property
    // stood in the last instance when it stands there again.
    bool booAsignar(runtime::Collection &p_Instancia, const runtime::Variant &p_Valor,
                    const objects::clsgestorObjetos &p_GestorObjetos) const;

private:
    // Whether the type and length of the definitions are kept (read now when not).
    bool booGuardados(const objects::clsgestorObjetos &p_GestorObjetos) const;
    // The position in the instance where the property stood in the last instance, when
    // it stands there again; 0 otherwise.
    int posicionEn(const runtime::Collection &p_Instancia) const;

    mutable int m_intPosicion = 0;          // where the property stood in the last instance
    mutable QString m_strClave;             // that instance's key there (the property's name)
    mutable uint64_t m_lngDefiniciones = 0; // lngIdentidad of the kept ones; 0: none
    mutable QString m_strTipoMemoria;
    mutable int32_t m_lngNumero = 0;
    mutable ClaseMemoria m_Clase = cmOtra;

    QString m_strNombre;
    bool m_booClave = false;
    QString m_strObjeto;
    QString m_strPropiedad;
    QString m_strTipo;
    bool m_booNumero = false; // m_strTipo is "NUM"
};

} // namespace sql

#pragma once

#include "runtime/Collection.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

namespace objects {

// Definition of one business object: its property rows as the storage served them (22 cell
// texts each, in the column order of clsgestorObjetos::Campos), keyed by property name.
// Created and filled by clsgestorObjetos; reachable through its collection Objetos.
class clsDefinicionObjeto : public runtime::Object
{
public:
    // Column positions of a property row.
    enum Columna : int {
        colOBJETO = 1,
        colORDEN,
        colCAMPO,
        colDES_CAS,
        colDES_EUS,
        colTIPO,
        colOBLIGATORIO,
        colVAL_DEF,
        colNUM,
        colTAG,
        colCONTADOR,
        colPARTIDA,
        colSUBPARTIDA,
        colTIPO_DATO,
        colDECIMALES,
        colTIPO_EXT,
        colLON_EXT,
        colTIPO_SAL,
        colLON_SAL,
        colADMITE_NEG,
        colCONTADOR_ALTERNATIVO,
        colMODALIDAD,
    };

    clsDefinicionObjeto();

    QString strNombre;
    runtime::CollectionPtr Propiedades;

    // Empties the instance and fills it with every property's default.
    bool booCrearObjeto(runtime::Collection &p_Objeto) const;
    // Adds a row under its CAMPO; false (after a box) when the name is already there.
    bool booCargarPropiedad(const runtime::CollectionPtr &p_Propiedad);

    int32_t lngNumero(const QString &p_strPropiedad) const;
    int32_t lngLongitudExterna(const QString &p_strPropiedad) const;
    int32_t lngLongitudSalida(const QString &p_strPropiedad) const;
    int32_t lngContador(const QString &p_strPropiedad) const;
    int32_t lngContadorAlternativo(const QString &p_strPropiedad) const;
    QString strTipoMemoria(const QString &p_strPropiedad) const;
    QString strTipoDato(const QString &p_strPropiedad) const;
    QString strTipoExterno(const QString &p_strPropiedad) const;
    QString strTipoSalida(const QString &p_strPropiedad) const;
    QString strModalidad(const QString &p_strPropiedad) const;
    QString strTag(const QString &p_strPropiedad) const;
    // CAMPO of the row at a 1-based position, trimmed and upper-cased.
    QString strPropiedad(int16_t p_intNdx) const;
    bool booObligatorio(const QString &p_strPropiedad) const;
    bool booAdmiteNegativo(const QString &p_strPropiedad) const;
    QString strDescripcion(const QString &p_strPropiedad, const QString &p_strIdioma) const;
    runtime::Variant varValorDefecto(const QString &p_strPropiedad) const;
    void ObtenerListaPropiedades(runtime::Collection &p_Lista) const;
    int32_t lngPartida(const QString &p_strPropiedad) const;
    bool booSubPartida(const QString &p_strPropiedad) const;
    int16_t intDecimales(const QString &p_strPropiedad) const;

    // Texts of a value for screen and print, fixed-format files and the box table.
    QString strValorPAN(const QString &p_strPropiedad, const runtime::Collection &p_Objeto) const;
    QString strValorFIC(const QString &p_strPropiedad, const runtime::Collection &p_Objeto) const;
    QString strValorTablaPartidas(const QString &p_strPropiedad,
                                  const runtime::Collection &p_Objeto, bool p_booValorRenta) const;
    bool booObtenerMAC_IMP(const runtime::Collection &p_ValoresObjeto,
                           runtime::Collection &p_MAC_IMP,
                           bool p_booUtilizarContadorAlternativo = false) const;
    bool booObtenerMAC_FIC(const runtime::Collection &p_ValoresObjeto,
                           runtime::Collection &p_MAC_FIC,
                           bool p_booUtilizarContadorAlternativo = false) const;
    bool booObtenerTablaPartidas(const runtime::Collection &p_ValoresObjeto,
                                 runtime::Collection &p_TablaPartidas,
                                 bool p_booTexto = false) const;

    // DDMMYYYY to YYYYMMDD; any other length gives the empty text.
    static QString strFechaMEM_FIC(const QString &p_strFecha);
    // The text without its first "."; the empty text when it has none.
    static QString strQuitarPuntoDecimal(const QString &p_strTexto);

    // The default of a memory type from a VAL_DEF text; raises runtime::Error on overflow.
    static runtime::Variant valorPorDefecto(const QString &p_strTipo, const QString &p_strValDef);

    // A cell of a property row as stored; raises runtime::Error when the property or the
    // cell is missing.
    QString strCelda(const QString &p_strPropiedad, int p_intColumna) const;
    // TIPO of the property, trimmed and upper-cased; raises as strCelda.
    QString strTipoDeclarado(const QString &p_strPropiedad) const;
    // The kind a value of the property must hold (Empty for a type of none of the four);
    // raises as strCelda.
    runtime::VarType tipoValor(const QString &p_strPropiedad) const;
    // strTipoMemoria and lngNumero, when both read without a failure (false otherwise).
    bool booTipoYNumero(const QString &p_strPropiedad, QString &p_strTipo,
                        int32_t &p_lngNumero) const;

private:
    // What the hot paths read of a row, worked out once from the rows as loaded: found by
    // the property name exactly as CAMPO holds it (any other spelling takes the row lookup).
    struct Atributos
    {
        QString tipo;             // TIPO, trimmed and upper-cased
        int32_t numero = 0;       // NUM
        bool numeroLeido = false; // NUM held a number
        int16_t decimales = 0;    // DECIMALES
        bool decimalesLeidos = false;
        runtime::VarType valor = runtime::VarType::Empty; // the kind of TIPO
        int32_t contador = 0;                             // CONTADOR
        bool contadorLeido = false;
        int32_t contadorAlternativo = 0; // CONTADOR_ALTERNATIVO
        bool contadorAlternativoLeido = false;
        QString tipoDato; // TIPO_DATO, trimmed and upper-cased
        bool tipoDatoLeido = false;
    };
    const Atributos *atributos(const QString &p_strPropiedad) const;
    void olvidarAtributos();

    mutable QHash<QString, Atributos> m_atributos;
    mutable bool m_booAtributos = false;
    // Each row's CAMPO upper-cased, in row order (empty where the row could not be read).
    mutable QStringList m_colNombres;
    // A fresh instance, kept once one was made without a failure or a box.
    mutable std::shared_ptr<const runtime::Collection> m_modelo;

    int32_t entero(const QString &p_strPropiedad, int p_intColumna, const QString &titulo) const;
    QString texto(const QString &p_strPropiedad, int p_intColumna, const QString &titulo) const;
    bool marca(const QString &p_strPropiedad, int p_intColumna, const QString &p_strMarca,
               const QString &titulo) const;
    bool booObtenerMAC(const runtime::Collection &p_ValoresObjeto, runtime::Collection &p_MAC,
                       bool p_booUtilizarContadorAlternativo, bool p_booFichero) const;
};

} // namespace objects

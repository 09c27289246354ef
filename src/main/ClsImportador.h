#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace database {
class clsInterfazAlmacDAO36;
}

namespace mainprogram {

// What the importer asks of the declarant business object: load one declarant from another
// program's database, save one as new.
class DeclaranteImportacion
{
public:
    virtual ~DeclaranteImportacion() = default;
    virtual bool booIMPORTACION_BAS_MEM(runtime::Collection &p_Datos, const QString &p_strNif,
                                        const QStringList &p_colConexion,
                                        database::clsInterfazAlmacDAO36 &p_Interfaz,
                                        const QString &p_strIdioma, bool p_boo190,
                                        bool p_booIva) = 0;
    virtual bool booMEM_BAS(runtime::Collection &p_Datos, bool p_booAlta,
                            const QString &p_strIdioma, bool p_booImportacion) = 0;
};

// The program's declarant class (clsDeclarante) behind that interface.
std::unique_ptr<DeclaranteImportacion> nuevoDeclarante();

// The default folders offered for browsing: the Windows folders of the other programs, here
// below the user's home folder.
QString strCarpetaDefecto(const QString &p_strTipo);

// Brings declarants from the form-190 program ("190"), the VAT program ("IVA") or the
// previous year's edition of this program ("ANTERIOR") into the data database.
class ClsImportador
{
public:
    ClsImportador();
    ~ClsImportador();

    QString strTipo = QStringLiteral("ANTERIOR");
    QString strIdioma = QStringLiteral("C");
    QString strCodigoPrograma;
    QString strNombreBaseDatosAnterior;
    QString strConsultaRecuperacion;
    QStringList colConexionImportacion;
    std::unique_ptr<DeclaranteImportacion> objDeclarante;
    QString strBaseDestino;

    // The other program's data database for strTipo and strCodigoPrograma; "" when it is not
    // registered.
    QString strFicheroMdbAnterior() const;
    // Finds the database and imports: for "190" and "IVA" appends one set per chosen
    // declarant to p_Datos; for "ANTERIOR" copies PERSONAS and DECLARANTES, both or neither.
    // True when nothing failed, also when the user gave up.
    bool booRecuperarDeclarantes(runtime::Collection &p_Datos);
    // Saves every set as a new declarant; true when every save succeeded.
    bool booCargadeTablas(runtime::Collection &p_Datos);

private:
    friend class tst_ClsImportador;
    bool booEsBaseDatosAnterior(const QString &p_strRuta) const;
    QString strMensajesError(const QString &p_strClave) const;
    QString strTipoNormalizado() const;
    bool booBuscar(QString &p_strRuta);
    bool booCopiarAnterior(const QString &p_strOrigen);
    QString strMensaje(int p_lngNumero) const;
};

} // namespace mainprogram

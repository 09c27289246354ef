#pragma once

#include "filing/clsCampo_XML.h"
#include "runtime/Collection.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace filing {

// Builds the Internet filing file: a zip archive holding one tagged text file, the
// envelope, whose control section carries the keyed seal of the rest of it.
//
// One object per run: load the format, add each declaration, generate once. Value maps
// are collections of texts keyed "K_" + counter. Temporary files live in the system's
// temporary folder and never outlive their use: the head, the envelope and the seal's
// copy go when a generation ends, the body file when the object goes.
class clsGestor_XML
{
public:
    clsGestor_XML();
    ~clsGestor_XML();
    clsGestor_XML(const clsGestor_XML &) = delete;
    clsGestor_XML &operator=(const clsGestor_XML &) = delete;

    // True: an element whose value is missing is written empty without a message.
    bool booDesarrollo() const { return m_booDesarrollo; }
    void setBooDesarrollo(bool value) { m_booDesarrollo = value; }
    qint32 lngMaxDeclaraciones() const { return m_lngMaxDeclaraciones; }
    void setLngMaxDeclaraciones(qint32 value) { m_lngMaxDeclaraciones = value; }
    qint32 lngMaxTamaño() const { return m_lngMaxTamaño; }
    void setLngMaxTamaño(qint32 value) { m_lngMaxTamaño = value; }
    QString strNomRegistroP() const { return m_strNomRegistroP; }
    void setStrNomRegistroP(const QString &value) { m_strNomRegistroP = value; }
    // "E1" too many declarations, "E2" archive too large; never reset here.
    QString strCodigoError() const { return m_strCodigoError; }
    void setStrCodigoError(const QString &value) { m_strCodigoError = value; }
    // Where the plain copy of the last envelope goes.
    QString strZELNET() const { return m_strZELNET; }
    void setStrZELNET(const QString &value) { m_strZELNET = value; }

    // Loads the "|"-separated format file; true when all of it was read.
    bool booCargarFormato(const QString &p_strNF);
    // Appends one declaration to the body. False, with nothing of it written, when one
    // of its values cannot be written; such a failure also fails the generation.
    bool AddDeclaracion(const runtime::Collection &p_Datos, const runtime::CollectionPtr &p_colPDF,
                        bool p_booPresentador = false);
    // Writes the archive p_strFichero; an earlier file there is replaced only by a
    // complete new archive.
    bool booGenerarFichero(const QString &p_strFichero, const runtime::Collection &p_colDatos,
                           bool p_booPresentador = false);

    // The loaded format, for its readers and the tests.
    QStringList seccionesCargadas() const;
    const QList<clsCampo_XML> *seccion(const QString &p_strNombre) const;
    // The body file's path ("" when it could not be created).
    QString strFicheroCuerpo() const { return m_strCuerpo; }

private:
    enum class Forma { Corta, Larga };
    enum class Resultado { Escrita, Omitida, Fallida };

    Resultado GenerarSeccion(const QString &p_strSeccion, Forma p_forma,
                             const runtime::Collection &p_Datos, const QString *p_strHash,
                             QByteArray &p_salida) const;
    bool booSellarYEmpaquetar(const QString &p_strCabecera, const QString &p_strFichero,
                              const runtime::Collection &p_colDatos);

    bool m_booDesarrollo = false;
    qint32 m_lngMaxDeclaraciones = 100;
    qint32 m_lngMaxTamaño = 10000;
    QString m_strNomRegistroP;
    QString m_strCodigoError;
    QString m_strZELNET;

    struct Seccion
    {
        QString nombre;
        QList<clsCampo_XML> campos;
    };
    std::vector<Seccion> m_secciones;
    QHash<QString, int> m_indiceSecciones; // folded name -> position
    std::vector<runtime::CollectionPtr> m_colPDFs;
    QString m_strCuerpo;
    bool m_booDeclaracionFallida = false;
};

} // namespace filing

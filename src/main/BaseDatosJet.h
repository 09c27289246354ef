#pragma once

// Data databases of the other programs come as files of our engine or as Jet files (.mdb)
// brought from a Windows machine. A Jet file is read through mdbtools into a private
// temporary copy of our engine, which the import opens in its place.

#include "general/clsFicheroTemporal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace mainprogram::jet {

// Reads the names and rows of a Jet file: the tables and stored queries of the user (no
// system ones) and the rows of one table as mdbtools' CSV export (header line of column
// names; text values in double quotes, a quote doubled; a null value empty without quotes).
class LectorJet
{
public:
    virtual ~LectorJet() = default;
    virtual bool booTablas(const QString &p_strFichero, QStringList &p_Tablas,
                           QString &p_strError) = 0;
    virtual bool booConsultas(const QString &p_strFichero, QStringList &p_Consultas,
                              QString &p_strError) = 0;
    virtual bool booExportar(const QString &p_strFichero, const QString &p_strTabla,
                             QByteArray &p_Csv, QString &p_strError) = 0;
};

// The reader in use: mdbtools' tools started with argument lists, unless a test set another.
LectorJet &lector();
void setLector(std::shared_ptr<LectorJet> p_Lector);
// The longest wait for one run of a tool (2 minutes; 0 or less sets it back); a tool still
// running then is ended with its whole process group and the copy fails.
void setEsperaMaxima(int p_intMilisegundos);

// A regular file (no folder, FIFO or device), links followed.
bool booFicheroNormal(const QString &p_strFichero);
// The file is a regular file that starts as a Jet (or ACE) database does.
bool booEsJet(const QString &p_strFichero);

// A plain identifier (letters, digits, underscore; not starting with a digit): the only
// table and column names the copy takes.
bool booIdentificadorSimple(const QString &p_strNombre);

// Copies every table of the Jet file into a new database of our engine at p_strDestino
// (an existing empty file is replaced); a stored query becomes an empty view of that name.
// Values are bound, never pasted. A table with an odd name or an odd column name is left
// out. The reason in p_strError on failure, in the language p_strIdioma where it is the
// program's own.
bool booConvertir(const QString &p_strJet, const QString &p_strDestino, QString &p_strError,
                  const QString &p_strIdioma = QStringLiteral("C"));

// A source database ready to open: the file itself, or the private copy of a Jet file,
// removed when this object ends.
class BaseDatosOrigen
{
public:
    BaseDatosOrigen() = default;
    BaseDatosOrigen(const BaseDatosOrigen &) = delete;
    BaseDatosOrigen &operator=(const BaseDatosOrigen &) = delete;
    ~BaseDatosOrigen();

    // The language of the reasons.
    QString strIdioma = QStringLiteral("C");

    // False, with the reason, when a Jet file could not be copied or the file is not a
    // regular file.
    bool booPreparar(const QString &p_strFichero, QString &p_strError);
    // The path to open.
    QString strRuta() const { return m_strRuta; }
    bool booCopia() const { return m_booCopia; }

private:
    void borrar();
    general::clsFicheroTemporal m_Temporal;
    QString m_strRuta;
    bool m_booCopia = false;
};

} // namespace mainprogram::jet

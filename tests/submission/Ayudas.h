/*
 * Equips the submission tests with a loaded message table and with simple implementations of the
 * presentation and bank-data interfaces. A test passes the presentation object to the code it
 * exercises and afterwards reads from the shared writer what was recorded.
 */
#pragma once

#include "../platform/db/DbFixture.h"
#include "TestSupport.h"
#include "platform/db/Database.h"
#include "submission/InterfazGesPresentacion.h"
#include "submission/clsGesMSG.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace ayudas {

// The shipped rows of the message table.
inline QString sqlMensajes()
{
    return QString::fromUtf8(
        testsupport::readFile(QStringLiteral(QZ_TEST_DATA_DIR "/presentacion_mensajes.sql")));
}

// A message table loaded from SQL text through a database file in the folder.
inline std::unique_ptr<submission::clsGesMSG> mensajes(const QString &carpeta,
                                                       const QString &sql = sqlMensajes(),
                                                       const QString &idioma = QStringLiteral("C"))
{
    const QString ruta = carpeta + QStringLiteral("/mensajes.mdb");
    if (!dbtest::buildDatabase(ruta, sql))
        return nullptr;
    auto db = platform::db::Database::open(ruta, false, true);
    auto g = std::make_unique<submission::clsGesMSG>();
    g->strTabla = QStringLiteral("PRESENTACION_MENSAJES");
    g->strIdioma = idioma;
    // A failure at any step gives nullptr, so callers must check the result before use.
    if (!db || !g->booCargar(db.get()))
        return nullptr;
    // The database is closed before returning, so the table must answer from what booCargar read.
    db->close();
    return g;
}

// A bank-data writer that records what it was given.
class EscritorPrueba : public submission::InterfazGrabarDatosBanco
{
public:
    // Set to false to make booMEM_BAS report a failure; the call is recorded all the same.
    bool resultado = true;
    int llamadas = 0;
    QStringList ultimos; // NIF, account, DC, entity, branch, language
    bool booMEM_BAS() override
    {
        ++llamadas;
        // Overwritten by each call, so only the latest values remain, while llamadas keeps the
        // total.
        ultimos = {strNif, strCuenta, strDC, strEntidad, strSucursal, strIdioma};
        return resultado;
    }
};

// Texts are built from code and language, so M_CANCELAR gives "M_CANCELAR/C" and a test can see
// which language was in force.
class GesPresentacionPrueba : public submission::InterfazGesPresentacion
{
public:
    QString idioma = QStringLiteral("C");
    std::shared_ptr<EscritorPrueba> escritor = std::make_shared<EscritorPrueba>();
    QString strIdioma() const override { return idioma; }
    std::shared_ptr<submission::InterfazGrabarDatosBanco> objGrabDatosBanco() const override
    {
        return escritor;
    }
    QString strTexto(const QString &p_strCodigo) const override
    {
        return QStringLiteral("%1/%2").arg(p_strCodigo, idioma);
    }
};

} // namespace ayudas

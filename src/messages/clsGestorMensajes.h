#pragma once

#include "messages/clsTablaMensajes.h"
#include "platform/db/Database.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace messages {

// The program's numbered messages in Spanish ("C") or Basque ("E"), from the message table
// of the definitions database: two whole groups in memory (global and local) and, for any
// other group, a direct read kept in a cache of the last 500 answers. Failures are shown
// in information boxes and answered false or with the empty text.
class clsGestorMensajes
{
public:
    clsGestorMensajes();
    ~clsGestorMensajes();
    clsGestorMensajes(const clsGestorMensajes &) = delete;
    clsGestorMensajes &operator=(const clsGestorMensajes &) = delete;

    // Table and column names, used unbracketed in the statements; they must be plain names.
    QString strCampoCas = QStringLiteral("TXT_CAS");
    QString strCampoEus = QStringLiteral("TXT_EUS");
    QString strCampoObjeto = QStringLiteral("OBJETO");
    QString strCampoCodigo = QStringLiteral("CODIGO");
    QString strTabla = QStringLiteral("MENSAJES");

    // Opens the database shared and read-only and loads both groups; on success the cache
    // is emptied.
    bool booInicializar(const QString &p_strBaseDatos, const QString &p_strTablaGlobal,
                        const QString &p_strTablaLocal);
    // Replaces the local group; true at once when it is already the local group.
    bool booCargarTablaMensajes(const QString &p_strNombre);
    // The text of the message, trimmed; the kept groups answer first.
    QString strMensaje(const QString &p_strObjeto, int32_t p_lngCodigo, const QString &p_strIdioma);
    // The text read from the table or from the cache, trimmed; "" for a missing message.
    QString strMensajeInmediato(const QString &p_strObjeto, int32_t p_lngCodigo,
                                const QString &p_strIdioma);

    // The two groups in memory and the cache, for inspection.
    const clsTablaMensajes &TablaGlobal() const { return objTablaGlobal; }
    const clsTablaMensajes &TablaLocal() const { return objTablaLocal; }
    const runtime::Collection &Inmediatos() const { return colInmediatos; }

private:
    void CerrarServidorMensajes();
    bool booConectarServidorMensajes(const QString &p_strBaseDatos);
    // The rows of the group, with a further condition on other columns; the table and
    // column settings must be plain names.
    std::unique_ptr<platform::db::Recordset> AbrirGrupo(const QString &p_strGrupo,
                                                        const QString &p_strCondicion = {}) const;
    bool booLlenarTablaMensajes(const QString &p_strNombre, clsTablaMensajes &p_Tabla);
    static QString strClaveInmediata(const QString &p_strObjeto, int32_t p_lngCodigo,
                                     const QString &p_strIdioma);
    QString strBuscarInmediato(const QString &p_strClave) const;
    void GuardarInmediato(const QString &p_strClave, const QString &p_strTexto);

    std::shared_ptr<platform::db::Database> dtbMensajes;
    clsTablaMensajes objTablaGlobal;
    clsTablaMensajes objTablaLocal;
    runtime::Collection colInmediatos;
};

} // namespace messages

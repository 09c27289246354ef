#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace platform::db {
class Database;
}

namespace mainprogram {

// Coordinates the workstations of one work folder: each running program holds a user slot
// file ("Usuario_0001.TXT" ...) under an exclusive lock for its whole life, and record
// locks are rows of BLOQUEOS (unique over OBJETO and VALOR) in the lock database. The
// network settings come from the program's settings file, [Configuracion Red].
class clsGestorRed
{
public:
    clsGestorRed();
    ~clsGestorRed();
    clsGestorRed(const clsGestorRed &) = delete;
    clsGestorRed &operator=(const clsGestorRed &) = delete;

    QString strBD_RED;
    QString strUsuarioenLinea;

    bool booConectado() const;
    bool booActivo() const;
    bool booInicializar(const QString &p_strCarpetaUsuarios);
    bool booConectarAccesoCompartido();
    bool booConectarAccesoExclusivo();
    bool booBloquear(const QString &p_strObjeto, const QString &p_strValor);
    void Desbloquear(const QString &p_strObjeto, const QString &p_strValor);

    // The slot name held ("" when none), for tests and diagnostics.
    QString strUsuario() const { return m_strUsuario; }
    bool booModoRed() const { return m_booRed; }

private:
    void LeerConfiguracionRed();
    bool booCrearUsuario();
    bool booAbrirFicheroUsuario(const QString &p_strNombre);
    bool booConectar(bool p_booExclusivo);
    void Desconectar();
    void BorrarBloqueos(const QString &p_strUsuario);
    QString strUsuarioBloqueo(const QString &p_strObjeto, const QString &p_strValor);
    bool booUsuarioEnLinea(const QString &p_strUsuario);
    void BorrarUsuario();
    // Runs a delete on the lock database; a failure is ignored.
    void BorrarFilas(const QString &p_strSQL, const QStringList &p_colValores);

    bool m_booRed = true;
    QString m_strCarpetaUsuarios;
    QString m_strFicheroConfiguracion;
    int m_intFichero = -1;
    QString m_strUsuario;
    std::shared_ptr<platform::db::Database> m_dbRed;
};

} // namespace mainprogram

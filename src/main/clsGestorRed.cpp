#include "main/clsGestorRed.h"

#include "common/KOV_FIC.h"
#include "common/KOV_FINI.h"
#include "main/ProgramaINI.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrors.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace mainprogram {

namespace {

const QString kSeccion = QStringLiteral("Configuracion Red");

QString normalizado(const QString &s)
{
    return runtime::uCase(runtime::trim(s));
}

// A holder's name read from the shared table names a slot file of the users folder and
// nothing else.
bool esNombreDeUsuario(const QString &nombre)
{
    static const QRegularExpression patron(QStringLiteral("^Usuario_[0-9]{4}\\.TXT$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return patron.match(nombre).hasMatch();
}

} // namespace

clsGestorRed::clsGestorRed()
{
    m_strCarpetaUsuarios = common::KOV_FIC::strComponerRuta(platform::writableProgramFolder(),
                                                            QStringLiteral("_Usuarios"));
    LeerConfiguracionRed();
}

clsGestorRed::~clsGestorRed()
{
    Desconectar();
    BorrarUsuario();
}

bool clsGestorRed::booConectado() const
{
    return !m_booRed || (m_dbRed && m_dbRed->isOpen());
}

bool clsGestorRed::booActivo() const
{
    return !m_booRed || m_intFichero >= 0;
}

void clsGestorRed::LeerConfiguracionRed()
{
    // One named file: the program's own settings file.
    const QString strFichero = strFicheroINIPrograma();
    m_strFicheroConfiguracion = strFichero;
    const QString strHabilitado = normalizado(common::KOV_FINI::strLeerValorINI(
        strFichero, kSeccion, QStringLiteral("Habilitado"), QString()));
    if (strHabilitado != QLatin1String("SI") && strHabilitado != QLatin1String("NO"))
        return;
    m_booRed = strHabilitado == QLatin1String("SI");
    const QString strCarpeta = common::KOV_FINI::strLeerValorINI(
        strFichero, kSeccion, QStringLiteral("Carpeta Usuarios"), QString());
    if (!strCarpeta.isEmpty())
        m_strCarpetaUsuarios = platform::path::native(strCarpeta);
}

bool clsGestorRed::booInicializar(const QString &p_strCarpetaUsuarios)
{
    const QString strCarpeta = runtime::trim(p_strCarpetaUsuarios);
    if (!strCarpeta.isEmpty())
        m_strCarpetaUsuarios = platform::path::native(strCarpeta);
    common::KOV_FIC::booCrearDirectorio(m_strCarpetaUsuarios);
    if (!booCrearUsuario())
        return false;
    return booActivo();
}

bool clsGestorRed::booCrearUsuario()
{
    return platform::failure::guarded(QStringLiteral("Crear Usuario"), false, [&]() -> bool {
        if (!m_booRed) {
            platform::showExclamation(
                QStringLiteral("Tarmendia"),
                QStringLiteral("La Aplicación se ejecutará sin gestión de usuarios en Red.\r\n\r\n"
                               "Comprobar configuración en: '") +
                    m_strFicheroConfiguracion + QStringLiteral("'."));
            return true;
        }
        if (m_intFichero >= 0)
            return true;
        for (int n = 1; n <= 9999; ++n) {
            if (booAbrirFicheroUsuario(
                    QStringLiteral("Usuario_%1.TXT").arg(n, 4, 10, QLatin1Char('0'))))
                return true;
        }
        return false;
    });
}

bool clsGestorRed::booAbrirFicheroUsuario(const QString &p_strNombre)
{
    const int fd = platform::lockfile::acquire(
        common::KOV_FIC::strComponerRuta(m_strCarpetaUsuarios, p_strNombre), true);
    if (fd < 0)
        return false;
    m_intFichero = fd;
    m_strUsuario = p_strNombre;
    return true;
}

bool clsGestorRed::booConectar(bool p_booExclusivo)
{
    if (!m_booRed)
        return true;
    try {
        if (!booActivo()) {
            platform::showInformation(
                QString(),
                QStringLiteral("No se puede conectar si el usuario no está dado de alta."));
            return false;
        }
        Desconectar();
        if (strBD_RED.isEmpty()) {
            platform::msgBox(QStringLiteral("Debe establecer la propiedad strBD_RED antes de "
                                            "utilizar la función booConectar"));
            Desconectar();
            return false;
        }
        try {
            m_dbRed = platform::db::Database::open(strBD_RED, p_booExclusivo, false);
        } catch (const std::exception &) {
            Desconectar();
            return false;
        }
        // Exclusive: no other program is connected, so every row is stale.
        BorrarBloqueos(p_booExclusivo ? QString() : m_strUsuario);
        return true;
    } catch (const std::exception &) {
        Desconectar();
    }
    return false;
}

bool clsGestorRed::booConectarAccesoCompartido()
{
    return booConectar(false);
}

bool clsGestorRed::booConectarAccesoExclusivo()
{
    if (booConectar(true))
        return true;
    booConectar(false);
    return false;
}

bool clsGestorRed::booBloquear(const QString &p_strObjeto, const QString &p_strValor)
{
    if (!m_booRed)
        return true;
    try {
        const QString strObjeto = normalizado(p_strObjeto);
        QString strValor = normalizado(p_strValor);
        if (strObjeto.isEmpty()) {
            platform::showExclamation(
                QStringLiteral("Red"),
                QStringLiteral("Debe especificar el Objeto que desea bloquear."));
            return false;
        }
        if (strValor.isEmpty())
            strValor = QStringLiteral("-");
        if (!m_dbRed || !m_dbRed->isOpen())
            return false;
        const auto insertar = [&] {
            try {
                m_dbRed->execute(
                    QStringLiteral(
                        "INSERT INTO BLOQUEOS (OBJETO, VALOR, USUARIO) VALUES (?, ?, ?)"),
                    {strObjeto, strValor, m_strUsuario});
                platform::db::Database::idle();
                return 0;
            } catch (const runtime::Error &e) {
                platform::db::Database::idle();
                return e.number();
            }
        };
        const int intError = insertar();
        if (intError == 0)
            return true;
        // Only the unique key's refusal is a conflict; any other failure refuses the lock.
        if (intError != platform::db::engine::DuplicateKey)
            return false;
        const QString strHolder = strUsuarioBloqueo(strObjeto, strValor);
        if (normalizado(strHolder) == normalizado(m_strUsuario))
            return true;
        if (strHolder.isEmpty())
            return false;
        if (booUsuarioEnLinea(strHolder))
            return false;
        return insertar() == 0;
    } catch (const std::exception &) {
    }
    return false;
}

QString clsGestorRed::strUsuarioBloqueo(const QString &p_strObjeto, const QString &p_strValor)
{
    const auto rs = m_dbRed->openRecordset(
        QStringLiteral("SELECT USUARIO FROM BLOQUEOS WHERE OBJETO = ? AND VALOR = ?"),
        {p_strObjeto, p_strValor});
    platform::db::Database::idle();
    const QString strUsuario = rs->eof() ? QString() : rs->field(0).value().toString();
    rs->close();
    return strUsuario;
}

bool clsGestorRed::booUsuarioEnLinea(const QString &p_strUsuario)
{
    strUsuarioenLinea.clear();
    // A name that is no slot file of ours is never taken for a dead holder.
    if (!esNombreDeUsuario(p_strUsuario)) {
        strUsuarioenLinea = p_strUsuario;
        return true;
    }
    const QString strRuta = common::KOV_FIC::strComponerRuta(m_strCarpetaUsuarios, p_strUsuario);
    const QByteArray name = QFile::encodeName(strRuta);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 && errno == ENOENT) {
        BorrarBloqueos(p_strUsuario);
        return false;
    }
    // Its lock refused: the holder runs. Obtained: it does not; its rows and its file go
    // while the lock is still ours, so no new program takes that slot meanwhile.
    const int fd = platform::lockfile::acquire(strRuta, false);
    if (fd < 0) {
        strUsuarioenLinea = p_strUsuario;
        return true;
    }
    BorrarBloqueos(p_strUsuario);
    if (platform::lockfile::namesOpenFile(fd, strRuta))
        ::unlink(name.constData());
    ::close(fd);
    return false;
}

void clsGestorRed::Desbloquear(const QString &p_strObjeto, const QString &p_strValor)
{
    // Without a slot name there are no own rows (an empty name would mean every row).
    if (!m_booRed || m_strUsuario.isEmpty())
        return;
    const QString strObjeto = normalizado(p_strObjeto);
    const QString strValor = normalizado(p_strValor);
    if (strObjeto.isEmpty() && strValor.isEmpty()) {
        BorrarBloqueos(m_strUsuario);
    } else if (!strValor.isEmpty()) {
        // Only this program's own row: another's goes when its holder is found gone.
        BorrarFilas(QStringLiteral("DELETE FROM BLOQUEOS WHERE OBJETO = ? AND VALOR = ? AND "
                                   "USUARIO = ?"),
                    {strObjeto, strValor, m_strUsuario});
    } else {
        BorrarFilas(QStringLiteral("DELETE FROM BLOQUEOS WHERE OBJETO = ? AND USUARIO = ?"),
                    {strObjeto, m_strUsuario});
    }
}

void clsGestorRed::BorrarBloqueos(const QString &p_strUsuario)
{
    if (p_strUsuario.isEmpty())
        BorrarFilas(QStringLiteral("DELETE FROM BLOQUEOS"), {});
    else
        BorrarFilas(QStringLiteral("DELETE FROM BLOQUEOS WHERE USUARIO = ?"), {p_strUsuario});
}

void clsGestorRed::BorrarFilas(const QString &p_strSQL, const QStringList &p_colValores)
{
    if (!m_dbRed || !m_dbRed->isOpen())
        return;
    try {
        QList<runtime::Variant> valores;
        for (const QString &v : p_colValores)
            valores << runtime::Variant(v);
        m_dbRed->execute(p_strSQL, valores);
    } catch (const std::exception &) {
    }
    platform::db::Database::idle();
}

void clsGestorRed::Desconectar()
{
    Desbloquear(QString(), QString());
    if (m_dbRed) {
        m_dbRed->close();
        m_dbRed.reset();
    }
}

void clsGestorRed::BorrarUsuario()
{
    if (m_intFichero >= 0) {
        // Deleted while still locked, so nobody takes the old file meanwhile.
        const QString strRuta =
            common::KOV_FIC::strComponerRuta(m_strCarpetaUsuarios, m_strUsuario);
        if (platform::lockfile::namesOpenFile(m_intFichero, strRuta))
            ::unlink(QFile::encodeName(strRuta).constData());
        ::close(m_intFichero);
        m_intFichero = -1;
    }
    m_strUsuario.clear();
}

} // namespace mainprogram

/*
 * Turns a nested validation result into text lines and appends them to the report file in one
 * locked operation. The values stored by booInicializar feed booDetallarErrores, which gathers the
 * title and the blocks in m_lineas before the file is opened. Reading runs in small separate
 * steps, so an unreadable part costs its own lines and not the whole report. Only
 * booAnadirAlFichero touches the disk, and it cuts back a partial write.
 */
#include "rules/clsGestorErrores.h"

#include "platform/AtomicFile.h"
#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "rules/Paso.h"
#include "runtime/Error.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rules {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

namespace {

// Separator drawn above the title and above the heading of each block that has errors.
const QString kGuiones(41, QLatin1Char('-'));

} // namespace

bool clsGestorErrores::booInicializar(const Collection &p_colErrores,
                                      const Collection &p_colMensajes, const QString &p_strNF_Err)
{
    return platform::failure::guarded(QStringLiteral("Inicializar Errores"), false, [&] {
        m_colErrores = p_colErrores;
        m_colMensajes = p_colMensajes;
        m_strNF_Err = p_strNF_Err;
        return true;
    });
}

bool clsGestorErrores::booDetallarErrores()
{
    const QString titulo = QStringLiteral("Detallar Errores");
    bool fallo = false;
    // The lines live in a member shared with the writing helpers, so they are emptied before and
    // after a run; otherwise a second report would repeat the first.
    m_lineas.clear();
    CollectionPtr cabecera;
    // Position 1 is the title block. If it cannot be read, cabecera stays null and the report goes
    // on with the other blocks.
    paso(titulo, fallo, [&] { cabecera = m_colErrores.item(1).toCollection(); });
    // Without a title block each of its lines fails on its own.
    auto textoCabecera = [&](int p_intPosicion) {
        // Raising turns a null title block into an ordinary failure of the surrounding step
        // instead of a null dereference.
        if (!cabecera)
            runtime::raise(runtime::err::ObjectNotSet);
        return cabecera->item(p_intPosicion).toString();
    };
    booEscribirLinea(kGuiones);
    paso(titulo, fallo, [&] { booEscribirLinea(QStringLiteral(" * ") + textoCabecera(1)); });
    paso(titulo, fallo, [&] {
        booEscribirLinea(QStringLiteral("   ") + textoCabecera(2) + QStringLiteral(" * "));
    });
    // Blocks start at position 2, behind the title; a result holding just the title runs no pass.
    for (int i = 2; i <= m_colErrores.count(); ++i)
        paso(titulo, fallo, [&] { booEscribirBloque(*m_colErrores.item(i).toCollection()); });
    // Runs even after a failed step, so whatever could be gathered still reaches the file while
    // the result stays false.
    if (!booAnadirAlFichero())
        fallo = true;
    m_lineas.clear();
    return !fallo;
}

bool clsGestorErrores::booEscribirBloque(const Collection &p_colBloque)
{
    const QString titulo = QStringLiteral("Escribir bloque");
    bool fallo = false;
    paso(titulo, fallo, [&] {
        const CollectionPtr errores = p_colBloque.item(3).toCollection();
        // An empty error list ends the step before the separator and heading are added, so a block
        // without findings leaves no trace in the report.
        if (errores->count() < 1)
            return;
        booEscribirLinea(kGuiones);
        booEscribirLinea(QStringLiteral(" - ") + p_colBloque.item(1).toString() +
                         QStringLiteral(" ") + p_colBloque.item(2).toString() +
                         QStringLiteral(" - "));
        for (const Variant &elemento : *errores) {
            // Each record is a step of its own: a malformed one loses its line and the following
            // ones are still written.
            paso(titulo, fallo, [&] {
                const CollectionPtr registro = elemento.toCollection();
                // The code as text is both a printed column and the key of its message: 19 prints
                // as "19" and is looked up as "K_19". The line is put together completely before
                // it is stored, so a missing item leaves no half line.
                const QString codigo = registro->item(QStringLiteral("COD")).toString();
                booEscribirLinea(
                    QStringLiteral("   ") + codigo + QStringLiteral(" ") +
                    registro->item(QStringLiteral("TIP")).toString() + QStringLiteral(" ") +
                    strMensajeError(codigo) + QStringLiteral(" ") +
                    registro->item(QStringLiteral("CMP1")).toString() + QStringLiteral(" ") +
                    registro->item(QStringLiteral("CMP2")).toString());
            });
        }
    });
    return !fallo;
}

bool clsGestorErrores::booEscribirLinea(const QString &p_strLinea)
{
    // Empty lines are dropped and count as success, so callers need not test their text.
    if (p_strLinea.isEmpty())
        return true;
    m_lineas << p_strLinea;
    return true;
}

QString clsGestorErrores::strMensajeError(const QString &p_strCodigo) const
{
    // The empty text is the fallback for a code without a message; the record's line then still
    // shows its code, severity and property names.
    return platform::failure::guarded(QStringLiteral("Mensaje de Error"), QString(), [&] {
        return m_colMensajes.item(QStringLiteral("K_") + p_strCodigo)
            .toCollection()
            ->item(QStringLiteral("DES_CAS"))
            .toString();
    });
}

// Earlier reports stay; the new one is appended whole under an exclusive lock on the file,
// so that reports of several processes (a shared folder) follow one another, and a write
// that fails is cut off again, leaving the file as it was.
bool clsGestorErrores::booAnadirAlFichero()
{
    const QString titulo = QStringLiteral("Escribir en fichero de errores");
    if (m_lineas.isEmpty())
        return true;
    // Shows the failure together with the file path and yields false, so each error exit below is
    // a single return.
    auto falla = [&](int p_intNumero) {
        platform::failure::show(titulo, runtime::Error(p_intNumero).description() +
                                            QStringLiteral(": ") + m_strNF_Err);
        return false;
    };
    // The whole text is converted before the file is opened, which keeps the time under the lock
    // down to the write itself. Line ends are added by hand because a raw write translates
    // nothing.
    QByteArray contenido;
    for (const QString &linea : m_lineas) {
        contenido += platform::toAnsi(linea);
        contenido += "\r\n";
    }
    if (m_strNF_Err.isEmpty())
        return falla(runtime::err::PathFileAccess);
    // Never waits on a FIFO in the file's place.
    const int fd = ::open(QFile::encodeName(m_strNF_Err).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return falla(errno == EISDIR ? runtime::err::PathFileAccess
                                     : platform::writeErrorNumber(errno));
    // Closing the descriptor also gives up the lock, on every way out from here.
    auto cerrar = qScopeGuard([fd] { ::close(fd); });
    // The check is made on the open descriptor, so it concerns the very file that will be written.
    // Anything but a regular file is refused.
    struct stat datos;
    if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode))
        return falla(runtime::err::PathFileAccess);
    // Where the file system has no locks the report is still written.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Measured after the lock is requested, since another process may have lengthened the file
    // while this one waited. It is the length to return to; O_APPEND by itself puts the data at
    // the end.
    const off_t antes = ::lseek(fd, 0, SEEK_END);
    qsizetype hecho = 0;
    // One write may take only part of the data: if 300 of 500 bytes are accepted, the next pass
    // sends the remaining 200 from offset 300.
    while (hecho < contenido.size()) {
        const ssize_t n =
            ::write(fd, contenido.constData() + hecho, size_t(contenido.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Saved before ftruncate can overwrite errno. A write of zero bytes sets no errno and
            // is treated as a full disk.
            const int error = n < 0 ? errno : ENOSPC;
            [[maybe_unused]] const bool cortado = antes >= 0 && ::ftruncate(fd, antes) == 0;
            return falla(error == ENOSPC || error == EDQUOT || error == EFBIG
                             ? runtime::err::DiskFull
                             : runtime::err::DeviceIO);
        }
        hecho += n;
    }
    return true;
}

} // namespace rules

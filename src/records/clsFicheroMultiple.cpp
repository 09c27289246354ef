/*
 * Keeps an in-memory index of a container file and uses it to add files to the container and to
 * copy them back out. Opening walks the headers from the first byte and builds one collection per
 * stored file, adding writes a new entry at the end and walks again, and extraction copies bytes
 * from the positions the walk found. Only the container's path and that index are held between
 * calls, so booAbrir or booCrear has to succeed before a file can be added. Each operation opens
 * the container itself and returns false on failure.
 */
#include "records/clsFicheroMultiple.h"

#include "platform/AtomicFile.h"
#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "records/B_FICHEROS_ESPECIALES.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace records {

using runtime::Collection;

namespace {

// Keys under which booCargarIndice files an entry's values and the accessors read them back. Both
// sides, and callers of colIndice, depend on these exact texts.
const QString kNombre = QStringLiteral("NOMBRE");
const QString kDescripcion = QStringLiteral("DESCRIPCION");
const QString kTamano = QStringLiteral("TAMAÑO");
const QString kPosicion = QStringLiteral("POSICION");

// Block sizes bound the memory a copy takes, whatever the file's size: adding 12000 bytes goes
// through as 5000, 5000 and 2000.
constexpr qint64 kBloqueAgregar = 5000;
constexpr qint64 kBloqueExtraer = 10000;
constexpr qint64 kCabecera = 10; // nine digits and a blank

// A failure shown under the title: the run-time error's description, or the text.
void aviso(const QString &p_strTitulo, const QString &p_strTexto)
{
    platform::showInformation(p_strTitulo, p_strTexto);
}

QString descripcion(int numero)
{
    return runtime::standardDescription(numero);
}

// Decimal digits only, at least one, as a whole number; false otherwise or too large.
bool leerTamano(const QString &p_strTexto, qint64 &p_lngValor)
{
    // Eighteen digits at most keep the value below 10^18, which fits a qint64, so the loop below
    // cannot overflow.
    if (p_strTexto.isEmpty() || p_strTexto.size() > 18)
        return false;
    qint64 v = 0;
    for (QChar c : p_strTexto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // "120" builds up as 1, 12, 120; leading zeros leave the value at 0 and do no harm.
        v = v * 10 + (c.unicode() - '0');
    }
    // Written only on success: a refused text leaves the caller's variable as it was.
    p_lngValor = v;
    return true;
}

// Copies `bytes` bytes from `from` to `to` in blocks; false when either side falls short.
bool copiar(QIODevice &from, QIODevice &to, qint64 bytes, qint64 bloque)
{
    // The buffer needs no initial contents because each round writes only the n bytes it has just
    // read. With 0 bytes to copy the loop is skipped and the result is true, so empty files can be
    // stored and extracted.
    QByteArray buffer(int(std::min(bytes, bloque)), Qt::Uninitialized);
    while (bytes > 0) {
        const qint64 n = std::min(bytes, bloque);
        // The read is tested first, so a block that cannot be read in full is not written at all.
        if (from.read(buffer.data(), n) != n || to.write(buffer.constData(), n) != n)
            return false;
        bytes -= n;
    }
    return true;
}

// Expects a name already reduced to its file part. "." and ".." pass that reduction but stand for
// folders, so they are refused here.
bool nombreValido(const QString &p_strNombre)
{
    return !p_strNombre.isEmpty() && p_strNombre != QLatin1String(".") &&
           p_strNombre != QLatin1String("..");
}

} // namespace

clsFicheroMultiple::clsFicheroMultiple() = default;

// Items count from 1. Anything outside 1 to the count gives null, which the accessors below turn
// into an empty text or 0.
runtime::CollectionPtr clsFicheroMultiple::item(qint32 p_lngFichero) const
{
    if (p_lngFichero < 1 || p_lngFichero > m_colIndice.count())
        return nullptr;
    return m_colIndice.item(p_lngFichero).toCollection();
}

QString clsFicheroMultiple::strItemNombre(qint32 p_lngFichero) const
{
    const auto e = item(p_lngFichero);
    return e ? e->item(kNombre).toString() : QString();
}

qint64 clsFicheroMultiple::lngItemPosicion(qint32 p_lngFichero) const
{
    const auto e = item(p_lngFichero);
    // The index holds positions and sizes as double, which is exact for whole numbers up to 2^53.
    // A real position is at least 1, so 0 means there is no such item.
    return e ? qint64(e->item(kPosicion).toDouble()) : 0;
}

// A result of 0 is ambiguous: it is the size of an empty stored file as well as the answer for an
// item that does not exist.
qint64 clsFicheroMultiple::lngItemTamaño(qint32 p_lngFichero) const
{
    const auto e = item(p_lngFichero);
    return e ? qint64(e->item(kTamano).toDouble()) : 0;
}

QString clsFicheroMultiple::strItemDescripcion(qint32 p_lngFichero) const
{
    const auto e = item(p_lngFichero);
    return e ? e->item(kDescripcion).toString() : QString();
}

// There is no file handle to release; forgetting the path is what closes the container, and
// booAgregarFichero then refuses with BadFileName.
void clsFicheroMultiple::Cerrar()
{
    m_strNombre.clear();
    m_colIndice.clear();
}

// Rebuilds the index by hopping from header to header: read the ten fixed bytes, read the record
// they announce, then skip the stored bytes without reading them. m_strNombre must already be set.
bool clsFicheroMultiple::booCargarIndice()
{
    const QString titulo = QStringLiteral("Cargar");
    m_colIndice.clear();
    return platform::failure::guarded(titulo, false, [&] {
        QFile f(platform::path::native(m_strNombre));
        if (m_strNombre.isEmpty() || !f.exists()) {
            aviso(titulo, descripcion(runtime::err::FileNotFound));
            return false;
        }
        if (!f.open(QIODevice::ReadOnly)) {
            aviso(titulo, descripcion(runtime::err::PathFileAccess));
            return false;
        }
        const qint64 largo = f.size();
        // A zero-length file is a valid container without entries, which is just what booCrear
        // leaves behind.
        if (largo == 0)
            return true;
        // Ten header bytes and the record's CR LF already make 12, so a file this short has no
        // room for an index record. It is refused without a message.
        if (largo <= 12)
            return false;
        // Offsets here count from 0 but the message counts from 1, hence the + 1. It returns false
        // so that a check can report and leave in one statement.
        auto incorrecto = [&](qint64 at) {
            aviso(titulo, QStringLiteral("El fichero '") + m_strNombre +
                              QStringLiteral("' tiene una cabecera incorrecta en la posición ") +
                              QString::number(at + 1) + QLatin1Char('.'));
            return false;
        };
        qint64 at = 0;
        while (at < largo) {
            // The room for a whole header is checked before moving there; the seek is needed
            // because the stored bytes in between were never read.
            if (at + kCabecera > largo || !f.seek(at))
                return incorrecto(at);
            const QByteArray cabecera = f.read(kCabecera);
            qint64 lngRegistro = 0;
            // The length must be nine digits followed by a blank, cover at least the CR LF, and
            // end inside the file. The last test comes before the read, so a false length cannot
            // ask for more memory than the file is long.
            if (cabecera.size() != kCabecera || cabecera.at(9) != ' ' ||
                !leerTamano(QString::fromLatin1(cabecera.left(9)), lngRegistro) ||
                lngRegistro < 2 || at + kCabecera + lngRegistro > largo)
                return incorrecto(at);
            const QByteArray registro = f.read(lngRegistro);
            if (registro.size() != lngRegistro)
                return incorrecto(at);
            // For a file a.txt of 100 bytes described as x, the record {100},{a.txt},{x} has 17
            // bytes, so L is 19. With at = 0, primero is 0 + 10 + 19 = 29, the stored position is
            // 30 and the next header is looked for at 129.
            const qint64 primero = at + kCabecera + lngRegistro; // from 0
            Collection items;
            if (!B_FICHEROS_ESPECIALES::booDescomponerRegistroLlaves(platform::fromAnsi(registro),
                                                                     items))
                return false;
            qint64 tamano = 0;
            // Only digits pass as the size, so it is never negative and each round moves on by at
            // least 12 bytes; that is what guarantees the walk ends.
            if (items.count() != 3 || !leerTamano(items.item(1).toString(), tamano))
                return incorrecto(at);
            auto entrada = runtime::newCollection();
            entrada->add(items.item(2).toString(), kNombre);
            entrada->add(items.item(3).toString(), kDescripcion);
            entrada->add(double(tamano), kTamano);
            entrada->add(double(primero + 1), kPosicion);
            m_colIndice.add(entrada);
            // A last entry shorter than its size still lists; its extraction fails.
            at = primero + tamano;
        }
        return true;
    });
}

bool clsFicheroMultiple::booAbrir(const QString &p_strFichero)
{
    try {
        Cerrar();
        // Has to be set before booCargarIndice, which takes the path from it. If the load fails it
        // is cleared again, so the container does not count as open.
        m_strNombre = p_strFichero;
        if (booCargarIndice())
            return true;
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Abrir"), e);
    }
    m_strNombre.clear();
    return false;
}

bool clsFicheroMultiple::booCrear(const QString &p_strFichero)
{
    QFile f(platform::path::native(p_strFichero));
    if (p_strFichero.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Picks the message: an existing folder means the file itself was refused, otherwise the
        // path is wrong. An empty name counts as a wrong path.
        const bool carpeta =
            !p_strFichero.isEmpty() && QFileInfo(f.fileName()).absoluteDir().exists();
        aviso(QStringLiteral("Crear"),
              descripcion(carpeta ? runtime::err::PathFileAccess : runtime::err::PathNotFound));
        return false;
    }
    // Closed before booAbrir opens the same file again to read its index.
    f.close();
    return booAbrir(p_strFichero);
}

bool clsFicheroMultiple::booAgregarFichero(const QString &p_strFichero,
                                           const QString &p_strDescripcion)
{
    const QString titulo =
        QStringLiteral("Agregar Archivo: '") + p_strFichero + QStringLiteral("'.");
    const QString ruta = runtime::trim(p_strFichero);
    const QFileInfo origenInfo(platform::path::native(ruta));
    if (ruta.isEmpty() || !origenInfo.isFile()) {
        aviso(titulo, descripcion(runtime::err::FileNotFound));
        return false;
    }
    QFile origen(origenInfo.filePath());
    if (!origen.open(QIODevice::ReadOnly)) {
        aviso(titulo, descripcion(runtime::err::PathFileAccess));
        return false;
    }
    // Measured once and used for both the header and the copy, so the two agree. If the source
    // gets shorter meanwhile, the copy falls short and is undone.
    const qint64 tamano = origen.size();
    QFile contenedor(platform::path::native(m_strNombre));
    // Unbuffered: a refused write fails at once and nothing is left pending, so the
    // container can be cut back.
    if (m_strNombre.isEmpty() ||
        !contenedor.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        aviso(titulo, descripcion(m_strNombre.isEmpty() ? runtime::err::BadFileName
                                                        : runtime::err::PathFileAccess));
        return false;
    }
    Collection items;
    items.add(QString::number(tamano));
    items.add(platform::path::fileName(ruta));
    items.add(p_strDescripcion);
    bool representable = true;
    const QByteArray registro =
        platform::toAnsi(B_FICHEROS_ESPECIALES::strComponerRegistroLlaves(items), &representable);
    // Checked before the first write, so a refusal here leaves the container untouched. The header
    // has nine digits for the length, which sets the upper limit.
    if (!representable || registro.size() + 2 > 999999999) {
        aviso(titulo, QStringLiteral("El nombre o la descripción no se pueden guardar en el "
                                     "fichero."));
        return false;
    }
    // The length counts the CR LF too: a 17-byte record is announced as "000000019 ".
    const QByteArray cabecera =
        QByteArray::number(registro.size() + 2).rightJustified(9, '0') + ' ' + registro + "\r\n";
    // The old length serves twice, as the place where the new entry starts and as the length to
    // return to on failure.
    const qint64 antes = contenedor.size();
    // Cleared so that a value left by some earlier call does not choose the message below.
    errno = 0;
    const bool copiado = contenedor.seek(antes) && contenedor.write(cabecera) == cabecera.size() &&
                         copiar(origen, contenedor, tamano, kBloqueAgregar);
    if (!copiado) {
        // Saved before resize and close, since either may change errno.
        const int error = errno;
        // No short last entry: the container keeps its former length.
        const bool cortado = contenedor.resize(antes);
        contenedor.close();
        aviso(titulo, descripcion(error == ENOSPC || error == EDQUOT || error == EFBIG
                                      ? runtime::err::DiskFull
                                      : runtime::err::DeviceIO));
        if (!cortado)
            aviso(titulo, QStringLiteral("No se ha podido devolver el fichero '") + m_strNombre +
                              QStringLiteral("' a su longitud anterior."));
        return false;
    }
    // Closed before booCargarIndice opens the container by itself; the result is that of the new
    // walk over all the entries.
    contenedor.close();
    origen.close();
    return booCargarIndice();
}

bool clsFicheroMultiple::booExtraerFichero(qint32 p_lngFichero, QString &p_strNuevaRuta,
                                           const QString &p_strNuevoNombre)
{
    const QString titulo;
    return platform::failure::guarded(titulo, false, [&] {
        // Item 0 keeps the whole range. With an empty index hasta is 0, the loop does not run and
        // the result is true.
        qint32 desde = 1, hasta = m_colIndice.count();
        if (p_lngFichero != 0) {
            if (!item(p_lngFichero)) {
                aviso(titulo, descripcion(runtime::err::SubscriptOutOfRange));
                return false;
            }
            desde = hasta = p_lngFichero;
        }
        p_strNuevaRuta = runtime::trim(p_strNuevaRuta);
        if (p_strNuevaRuta.isEmpty())
            p_strNuevaRuta = platform::path::withTrailingSeparator(
                platform::path::folderOf(platform::path::native(m_strNombre)));
        // The first failure ends the run; files extracted before it stay in the folder.
        for (qint32 i = desde; i <= hasta; ++i) {
            const auto e = item(i);
            // Only a file name: nothing is written outside the destination folder.
            QString nombre = platform::path::fileName(e->item(kNombre).toString());
            // A new name applies to a single item only; used for all of them, each file would
            // replace the one before.
            if (p_lngFichero > 0 && !runtime::trim(p_strNuevoNombre).isEmpty())
                nombre = platform::path::fileName(runtime::trim(p_strNuevoNombre));
            nombre = runtime::trim(nombre);
            if (!nombreValido(nombre)) {
                aviso(titulo, QStringLiteral("El nombre '") + e->item(kNombre).toString() +
                                  QStringLiteral("' no es un nombre de fichero válido."));
                return false;
            }
            const qint64 posicion = lngItemPosicion(i);
            const qint64 tamano = lngItemTamaño(i);
            QFile contenedor(platform::path::native(m_strNombre));
            if (!contenedor.open(QIODevice::ReadOnly)) {
                aviso(titulo, descripcion(runtime::err::FileNotFound));
                return false;
            }
            // The walk does not prove that the last entry's bytes are all there, so it is checked
            // here, before a destination is created. Position 30 with size 100 needs a container
            // of at least 129 bytes.
            if (posicion < 1 || posicion - 1 + tamano > contenedor.size() ||
                !contenedor.seek(posicion - 1)) {
                aviso(titulo, QStringLiteral("El fichero '") + nombre +
                                  QStringLiteral("' no está completo en el fichero '") +
                                  m_strNombre + QStringLiteral("'."));
                return false;
            }
            const QString ruta = platform::path::join(p_strNuevaRuta, nombre);
            if (QFileInfo(ruta).isSymLink()) {
                aviso(titulo, QStringLiteral("El fichero '") + ruta +
                                  QStringLiteral("' es un enlace y no se sustituye."));
                return false;
            }
            platform::AtomicFile destino(ruta);
            if (!destino.open(QIODevice::WriteOnly)) {
                aviso(titulo, descripcion(platform::writeErrorNumber(destino.systemError())));
                return false;
            }
            // The destination gets its final name only through commit, so a failed block or a
            // failed commit is cancelled and an earlier file of that name stays.
            if (!copiar(contenedor, destino, tamano, kBloqueExtraer) || !destino.commit()) {
                destino.cancelWriting();
                aviso(titulo, descripcion(platform::writeErrorNumber(destino.systemError())));
                return false;
            }
        }
        return true;
    });
}

} // namespace records

/*
 * Offers the stream compressor through numbered handles, kept in one process-wide table, for files
 * opened to read or to create. A compression copies its two handles out of the table and works on
 * them under their own mutexes, so the table's lock is held just for lookups and changes. The
 * usual order is open, create, compress, close: the compression marks its output complete, and the
 * close goes by that mark to commit or discard. Extraction needs no handle and goes from path to
 * path.
 */
#include "PkFiles.h"

#include "platform/AtomicFile.h"

#include <QFile>

#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace platform::dcl {

namespace {

// The streams are shared with a compression running on them, and each handle's mutex is
// held for that call, so that a close from another thread waits for it instead of freeing
// the streams mid-write.
struct Handle
{
    std::shared_ptr<QFile> reading;
    std::shared_ptr<platform::AtomicFile> writing;
    std::shared_ptr<std::mutex> busy = std::make_shared<std::mutex>();
    std::shared_ptr<bool> complete =
        std::make_shared<bool>(false); // a compression into it succeeded
};

struct HandleTable
{
    std::mutex mutex;
    std::map<qint32, Handle> open;
    qint32 next = 1;

    // Numbers count up from 1 and pass over those still open, so a number just closed is not
    // handed out again at once.
    qint32 add(Handle handle)
    {
        std::lock_guard lock(mutex);
        while (next <= 0 || open.count(next))
            next = next <= 0 ? 1 : next + 1;
        const qint32 id = next++;
        open.emplace(id, std::move(handle));
        return id;
    }
};

HandleTable &table()
{
    static HandleTable instance;
    return instance;
}

} // namespace

qint32 PKOpenFile(const QString &path)
{
    auto file = std::make_shared<QFile>(path);
    if (path.isEmpty() || !file->open(QIODevice::ReadOnly))
        return -1;
    Handle handle;
    handle.reading = std::move(file);
    return table().add(std::move(handle));
}

qint32 PKCreateFile(const QString &path)
{
    auto file = std::make_shared<platform::AtomicFile>(path);
    if (path.isEmpty() || !file->open(QIODevice::WriteOnly))
        return -1;
    Handle handle;
    handle.writing = std::move(file);
    return table().add(std::move(handle));
}

qint32 PKCloseFile(qint32 handle)
{
    Handle closing;
    {
        auto &t = table();
        std::lock_guard lock(t.mutex);
        auto it = t.open.find(handle);
        if (it == t.open.end())
            return -1;
        closing = std::move(it->second);
        t.open.erase(it);
    }
    // Waited for with the table already unlocked, so a long compression does not hold up calls on
    // other handles. The lock is declared after closing and released before it, so the mutex
    // outlives its lock.
    std::lock_guard busy(*closing.busy);
    if (closing.writing) {
        // An output nothing was compressed into is discarded, and that is no success.
        if (!*closing.complete) {
            closing.writing->cancelWriting();
            return -1;
        }
        return closing.writing->commit() ? 0 : -1;
    }
    return 0;
}

qint32 PKCompressH2H(qint32 input, qint32 output, qint32 dictionarySize, qint32 mode,
                     qint32 &bytesRead, qint32 &bytesWritten)
{
    bytesRead = 0;
    bytesWritten = 0;
    Handle in;
    Handle out;
    {
        auto &t = table();
        std::lock_guard lock(t.mutex);
        auto i = t.open.find(input);
        auto o = t.open.find(output);
        // A handle has either a reader or a writer, so the same number given twice fails here and
        // its mutex is never locked twice below.
        if (i == t.open.end() || o == t.open.end() || !i->second.reading || !o->second.writing)
            return InvalidHandle;
        in = i->second;
        out = o->second;
    }
    if (mode != int(Mode::Binary) && mode != int(Mode::Ascii))
        return InvalidMode;
    // Takes both mutexes without deadlock, whatever order another thread takes them in.
    std::scoped_lock busy(*in.busy, *out.busy);
    qint64 read = 0, written = 0;
    const int status = implode(
        [&](char *buffer, qint64 size) {
            const qint64 n = in.reading->read(buffer, size);
            if (n > 0)
                read += n;
            return n;
        },
        [&](const char *data, qint64 size) {
            if (out.writing->write(data, size) != size)
                return false;
            written += size;
            return true;
        },
        Mode(mode), dictionarySize);
    // Set on failure too, with what had passed until then. Capped at the type's largest value:
    // 3,000,000,000 bytes are reported as 2,147,483,647.
    bytesRead = qint32(std::min<qint64>(read, std::numeric_limits<qint32>::max()));
    bytesWritten = qint32(std::min<qint64>(written, std::numeric_limits<qint32>::max()));
    if (status == Ok)
        *out.complete = true;
    // The writer above refuses data just when a write falls short, so Aborted means a failed write
    // here.
    return status == Aborted ? WriteFailed : status;
}

qint32 PKExtractFile2File(const QString &source, const QString &destination, qint32 &bytesWritten)
{
    bytesWritten = 0;
    const int status = explodeFile(source, destination);
    if (status == Ok)
        bytesWritten =
            qint32(std::min<qint64>(QFile(destination).size(), std::numeric_limits<qint32>::max()));
    return status;
}

int openHandleCount()
{
    auto &t = table();
    std::lock_guard lock(t.mutex);
    return int(t.open.size());
}

} // namespace platform::dcl

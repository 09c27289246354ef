#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace platform {

// Replaces a file as a whole or not at all. The bytes go to a temporary file beside the
// target ("<name>.~XXXXXX", held under flock while written); commit() writes out and checks
// every byte, syncs, and only then renames it over the target. Any failure removes the
// temporary and leaves the old file as it was. An existing target keeps its permission
// bits; a link is replaced through to the file it names. Temporaries a killed writer left
// ("*.~XXXXXX" that no process holds) are swept at a process's first open in that folder.
class AtomicFile : public QIODevice
{
public:
    // Synced: what the user keeps. Unsynced: scratch files (a run's working and diagnostic
    // copies): still replaced whole, but neither the file nor its folder is synced, so a
    // power cut may lose the new file.
    enum Durability { Synced, Unsynced };
    explicit AtomicFile(const QString &path, Durability durability = Synced);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool open(OpenMode mode = WriteOnly) override;
    bool commit();
    void cancelWriting();
    bool isSequential() const override { return true; }

    QString fileName() const { return m_path; }
    // errno of the first failure (0 when none).
    int systemError() const { return m_error; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool flushBuffer();
    bool fail(int error);
    void discard();

    QString m_path;
    QString m_target;
    QByteArray m_tempName;
    QByteArray m_buffer;
    Durability m_durability;
    int m_fd = -1;
    int m_error = 0;
};

// Writes bytes to a file through an AtomicFile; on failure *systemError holds errno.
bool replaceFile(const QString &path, const QByteArray &bytes, int *systemError = nullptr,
                 AtomicFile::Durability durability = AtomicFile::Synced);

// Renames a finished file over another and syncs it and its folder first and after, so the
// renamed file survives a power cut; false (nothing renamed) when the file cannot be synced.
bool renameDurably(const QString &from, const QString &to, int *systemError = nullptr);

// The run-time error number for a failed write: 70 no permission or read-only medium,
// 61 disk or quota full, 76 missing folder, 75 otherwise.
int writeErrorNumber(int systemError);

namespace testing {
// Makes the writes of every AtomicFile of the process fail with `error` once `budget`
// more bytes have been written (0: the first write fails); undone on destruction.
class ScopedWriteFault
{
public:
    explicit ScopedWriteFault(qint64 budget, int error);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault &) = delete;
    ScopedWriteFault &operator=(const ScopedWriteFault &) = delete;
};
// The syncs (of files and folders) every AtomicFile of the process has done so far.
qint64 syncCount();
} // namespace testing

} // namespace platform

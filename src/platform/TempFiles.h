#pragma once

#include <QString>

#include <functional>

namespace platform {

class FolderHandle;

// Temporary file names as the platform made them: folder + up to three characters of
// the prefix + a hexadecimal number + ".TMP". With unique 0 a free number is chosen and
// the file is created empty (O_EXCL, mode 0600); otherwise the name is built from the
// number and nothing is created. Answers the empty text on failure.
// A file created here is held under an exclusive flock until it is deleted or renamed (or
// releaseTempFile). The first such call for a folder and prefix in a process deletes the
// files of that pattern there that no process holds and this one did not make: what a
// killed process left.
QString tempFileName(const QString &folder, const QString &prefix, unsigned unique = 0);

// As tempFileName with unique 0, made by name in the open folder (never through a link).
QString tempFileNameIn(const FolderHandle &folder, const QString &prefix);

// A descriptor of a temporary file this process made and still holds: for writing, the very
// file it made (whatever is at the name now); for reading, the file at the name only when it
// is that file (never through a link, never waiting). -1 otherwise.
int openHeldTempFile(const QString &path, bool write);

// The sweep of tempFileName for the folder and prefix, when this process has not swept them
// yet: files of the pattern that no process holds go; links, FIFOs and held files stay.
void sweepTempFiles(const QString &folder, const QString &prefix);
void sweepTempFiles(const FolderHandle &folder, const QString &prefix);

// Creates a new empty file exclusively (O_EXCL, 0600). False when it exists or fails.
bool createExclusive(const QString &path);

// Lets go of the lock on a temporary file this process made.
void releaseTempFile(const QString &path);

// A held temporary file that was replaced whole at its name (a new file renamed over it)
// stays held: `fd`, locked on the new file, takes the old lock's place. False, and `fd`
// left to the caller, when no temporary file of this process is held at `path`.
bool holdReplacedTempFile(const QString &path, int fd);

namespace testing {
// Runs `hook` with the path of each temporary file tempFileName creates, after the file is
// made and before it is locked (where another process's sweep may find it); undone on
// destruction.
class ScopedAfterTempFileCreated
{
public:
    explicit ScopedAfterTempFileCreated(std::function<void(const QString &)> hook);
    ~ScopedAfterTempFileCreated();
    ScopedAfterTempFileCreated(const ScopedAfterTempFileCreated &) = delete;
    ScopedAfterTempFileCreated &operator=(const ScopedAfterTempFileCreated &) = delete;
};
} // namespace testing

} // namespace platform

#pragma once

#include "AtomicFile.h"

#include <QString>

namespace platform {

// Program name used for per-user folders; set by each program at start-up.
void setProgramName(const QString &name);
QString programName();

// The executable's folder; the environment setting QZ_PROGRAM_DIR overrides it.
QString programFolder();
// Stand-ins of the Windows and system folders: a per-user configuration folder,
// $XDG_CONFIG_HOME/<program> (QZ_WINDOWS_DIR overrides). Naming it makes nothing: the
// folder is made when a file is written there (makeWindowsFolderFor).
QString windowsFolder();
QString systemFolder();
// Makes the Windows folder when `file` lies in it and it is not there yet, as it always is
// on Windows.
void makeWindowsFolderFor(const QString &file);
// The temporary folder, with its final separator.
QString tempPath();
// Per-user data folder, $XDG_DATA_HOME/<program>, created on demand.
QString userDataFolder();
// Where files said to live "in the program folder" are written: the program folder
// when it is writable, otherwise the per-user data folder.
QString writableProgramFolder();
bool isFolderWritable(const QString &folder);

// The path of the file or folder of that name in the folder, the letter case of the
// name not counting: the exact name first, else the first match in name order; "" when
// none.
QString findFileIgnoringCase(const QString &folder, const QString &name);
// Copies a file over the destination through a temporary file in the destination's
// folder and a rename: a failed or interrupted copy leaves the old destination whole and
// no temporary behind. The reason in *error on failure. Unsynced for scratch copies.
bool copyFileReplacing(const QString &source, const QString &destination, QString *error = nullptr,
                       AtomicFile::Durability durability = AtomicFile::Synced);
// Copies a regular file over the destination in place: the bytes written from its start,
// the file then cut after them, without a temporary file, a rename or a sync. For the
// copies a run keeps for diagnosis, which nothing reads after a crash: an interrupted copy
// may leave them of mixed content. A destination that is no regular file (a FIFO, a
// device, a folder) is left alone. The reason in *error on failure.
bool copyFileInPlace(const QString &source, const QString &destination, QString *error = nullptr);

// Files held by an exclusive advisory lock (flock) for as long as they stay open, the
// stand-in of a file opened with all sharing denied.
namespace lockfile {
constexpr int kHeld = -1;     // another holds it, or it is no plain file of ours
constexpr int kUnusable = -2; // no file could be made in the folder
// Opens the file read-write (created when `create`), never following a link or waiting
// on a FIFO, and takes the lock without waiting; after taking it, checks that the name
// still names the locked file (same device and inode), else tries again, so a file its
// holder deleted between our open and our lock is never taken. The descriptor, or
// kHeld / kUnusable.
int acquire(const QString &path, bool create);
// The name names the open file (same device and inode; a link is not followed).
bool namesOpenFile(int fd, const QString &path);
// Closes the descriptor of a lock file opened by `path` and first deletes the file when no
// other descriptor holds a lock on it. Safe only for lock files whose every taker checks,
// after taking its lock, that the name still names the file it locked.
void release(int fd, const QString &path);
} // namespace lockfile

namespace path {
// Accepts "\" and "/" on input; answers "/" separated paths.
QString native(const QString &path);
// Joins parts with one separator between them.
QString join(const QString &a, const QString &b);
QString join(const QString &a, const QString &b, const QString &c);
QString withTrailingSeparator(const QString &folder);
QString fileName(const QString &path);
QString folderOf(const QString &path);
} // namespace path

} // namespace platform

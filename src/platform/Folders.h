#pragma once

#include <QString>

namespace platform {

// Program name used for per-user folders; set by each program at start-up.
void setProgramName(const QString &name);
QString programName();

// The executable's folder; the environment setting QZ_PROGRAM_DIR overrides it.
QString programFolder();
// Stand-ins of the Windows and system folders: a per-user configuration folder,
// $XDG_CONFIG_HOME/<program> (QZ_WINDOWS_DIR overrides), created on demand.
QString windowsFolder();
QString systemFolder();
// The temporary folder, with its final separator.
QString tempPath();
// Per-user data folder, $XDG_DATA_HOME/<program>, created on demand.
QString userDataFolder();
// Where files said to live "in the program folder" are written: the program folder
// when it is writable, otherwise the per-user data folder.
QString writableProgramFolder();
bool isFolderWritable(const QString &folder);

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

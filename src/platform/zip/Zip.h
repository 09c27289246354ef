#pragma once

#include <QString>
#include <QStringList>

// Standard zip archives over libzip: what the zip and unzip controls were asked to do.
namespace platform::zip {

// Results: 0 = success; libzip's own error numbers (1..32) pass through.
enum Status : int {
    Ok = 0,
    SourceMissing = 1001, // a file to pack cannot be read
    DuplicateName = 1002, // two files to pack share a name
    UnsafeName = 1003,    // an entry would be written outside the target folder
    TargetFolder = 1004,  // the target folder cannot be made
    WriteFailed = 1005,
    NothingToPack = 1006, // no file given: no archive would be written
    NameConflict = 1007,  // one path would be both a file and a folder (two entries, or an
                          // entry and what the target folder already holds)
};

// Writes a new archive at `archive` (an existing file there is replaced only when the new
// one is complete) holding each file under its own file name, letter case kept, deflated;
// with a password, every entry is encrypted with traditional PKWARE encryption, which every
// unzip tool reads.
int pack(const QString &archive, const QStringList &files, const QString &password = QString());

// The entry names in archive order.
int list(const QString &archive, QStringList &names, const QString &password = QString());

// Extracts every entry into `folder` (made when missing). Every entry is checked before
// anything is made or written: a name that is absolute, carries a drive or a ":", or has a
// ".." part, and a path through a link, are refused (UnsafeName); a path that would be a
// file and a folder at once is NameConflict. Each file is written complete or not at all.
// `offending` receives the refused name.
int extract(const QString &archive, const QString &folder, const QString &password = QString(),
            QString *offending = nullptr);

// True when an entry name stays inside whatever folder it is extracted into.
bool isSafeEntryName(const QString &name);

} // namespace platform::zip

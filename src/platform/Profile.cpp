#include "Profile.h"

#include "CodePages.h"
#include "Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::profile {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

enum class Kind { Other, Section, Key };

// One line of the file as it was, with its own line end ("" for a last line without one).
struct Line
{
    QString text;
    QString end;
    Kind kind = Kind::Other;
    QString name;
    QString value;
};

struct Document
{
    std::vector<Line> lines;
};

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimmed(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s.at(begin)))
        ++begin;
    while (end > begin && isBlank(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

QString trailingTrimmed(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && isBlank(s.at(end - 1)))
        --end;
    return s.left(end);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void classify(Line &line)
{
    const QString s = trimmed(line.text);
    line.kind = Kind::Other;
    if (s.isEmpty() || s.startsWith(QLatin1Char(';')))
        return;
    if (s.startsWith(QLatin1Char('['))) {
        const qsizetype close = s.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed(s.mid(1, close - 1));
            return;
        }
    }
    const qsizetype equals = s.indexOf(QLatin1Char('='));
    if (equals < 0)
        return;
    const QString name = trimmed(s.left(equals));
    if (name.isEmpty())
        return;
    line.kind = Kind::Key;
    line.name = name;
    line.value = trimmed(s.mid(equals + 1));
}

Line makeLine(const QString &text, const QString &end)
{
    Line line;
    line.text = text;
    line.end = end;
    classify(line);
    return line;
}

Document parse(const QString &text)
{
    Document doc;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), start);
        if (newline < 0) {
            doc.lines.push_back(makeLine(text.mid(start), QString()));
            break;
        }
        const bool crlf = newline > start && text.at(newline - 1) == QLatin1Char('\r');
        const qsizetype contentEnd = crlf ? newline - 1 : newline;
        doc.lines.push_back(
            makeLine(text.mid(start, contentEnd - start), crlf ? kCrLf : QStringLiteral("\n")));
        start = newline + 1;
    }
    return doc;
}

// False only when the file exists and cannot be read.
bool load(const QString &file, Document &doc)
{
    doc = Document();
    if (!QFileInfo::exists(file))
        return true;
    QString text;
    if (!readAnsiFile(file, text))
        return false;
    doc = parse(text);
    return true;
}

bool save(const QString &file, const Document &doc)
{
    QString text;
    for (const Line &line : doc.lines)
        text += line.text + line.end;
    return writeAnsiFile(file, text);
}

qsizetype findSection(const Document &doc, const QString &section, qsizetype from = 0)
{
    for (qsizetype i = from; i < qsizetype(doc.lines.size()); ++i) {
        const Line &line = doc.lines[i];
        if (line.kind == Kind::Section && sameName(line.name, section))
            return i;
    }
    return -1;
}

// Index just past the last line of the section whose header is at `header`.
qsizetype sectionEnd(const Document &doc, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < qsizetype(doc.lines.size()) && doc.lines[i].kind != Kind::Section)
        ++i;
    return i;
}

const Line *findKey(const Document &doc, const QString &section, const QString &key)
{
    const qsizetype header = findSection(doc, section);
    if (header < 0)
        return nullptr;
    const qsizetype end = sectionEnd(doc, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (doc.lines[i].kind == Kind::Key && sameName(doc.lines[i].name, key))
            return &doc.lines[i];
    }
    return nullptr;
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString cut(const QString &value, int bufferSize)
{
    return bufferSize > 0 ? value.left(bufferSize - 1) : value;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// Read-modify-write of one file must not interleave within the process.
QMutex &fileMutex()
{
    static QMutex mutex;
    return mutex;
}

// Across processes (other workstations of a shared folder too) the read-modify-write holds
// an exclusive flock on "<file>.lck", and reads a shared one. The settings file itself is
// replaced by rename, so its own inode cannot carry the lock. The last holder deletes the
// lock file on release; a taker whose file was deleted between its open and its lock
// takes a new one, so two writers never lock two different files. Without one (a folder
// nobody may write to) a read still sees a whole file, because every write is a rename.
class FileLock
{
public:
    FileLock(const QString &file, bool exclusive) : m_name(file + QStringLiteral(".lck"))
    {
        const QByteArray name = QFile::encodeName(m_name);
        // Each new try follows a release by another process, so this ends.
        for (;;) {
            bool existed = false;
            if (exclusive) {
                m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                              0666);
                if (m_fd >= 0) {
                    // Others who may write the settings file may lock it too.
                    struct stat settings;
                    if (::stat(QFile::encodeName(file).constData(), &settings) == 0)
                        ::fchmod(m_fd, settings.st_mode & 0666);
                } else {
                    existed = errno == EEXIST;
                    m_fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
                }
            }
            if (m_fd < 0)
                m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (m_fd < 0) {
                // Its last holder deleted it between our two opens.
                if (existed && errno == ENOENT)
                    continue;
                return;
            }
            while (::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
            }
            if (lockfile::namesOpenFile(m_fd, m_name))
                return;
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock() { lockfile::release(m_fd, m_name); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    QString m_name;
    int m_fd = -1;
};

// Names and values that would not read back as written.
bool roundTrips(const QString &section, const QString &key, const QString &value)
{
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) ||
        section.contains(QLatin1Char(']')) || key.startsWith(QLatin1Char('[')) ||
        key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char(';')))
        return false;
    bool representable = true;
    toAnsi(section + key + value, &representable);
    return representable;
}

QStringList uniqueNames(const QStringList &names)
{
    QStringList out;
    for (const QString &name : names) {
        if (!out.contains(name, Qt::CaseInsensitive))
            out << name;
    }
    return out;
}

// File names compare without regard to case, as on the system the settings files come
// from: a file of the folder whose name differs from the one given only in case is that
// file, for reads and writes alike (and so is its lock).
QString resolvedPath(const QString &file)
{
    if (QFileInfo::exists(file))
        return file;
    const QFileInfo info(file);
    const QString found = findFileIgnoringCase(info.path(), info.fileName());
    return found.isEmpty() ? file : found;
}

} // namespace

QString getString(const QString &given, const QString &section, const QString &key,
                  const QString &defaultValue, int bufferSize)
{
    const QString file = resolvedPath(given);
    Document doc;
    {
        QMutexLocker lock(&fileMutex());
        FileLock shared(file, false);
        load(file, doc);
    }
    if (const Line *line = findKey(doc, trimmed(section), trimmed(key)))
        return cut(unquoted(line->value), bufferSize);
    // As documented for Windows: the default loses its trailing blanks.
    return cut(trailingTrimmed(defaultValue), bufferSize);
}

QStringList getKeys(const QString &given, const QString &section)
{
    const QString file = resolvedPath(given);
    Document doc;
    {
        QMutexLocker lock(&fileMutex());
        FileLock shared(file, false);
        load(file, doc);
    }
    QStringList keys;
    const qsizetype header = findSection(doc, trimmed(section));
    if (header < 0)
        return keys;
    const qsizetype end = sectionEnd(doc, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (doc.lines[i].kind == Kind::Key)
            keys << doc.lines[i].name;
    }
    return uniqueNames(keys);
}

QStringList getSections(const QString &given)
{
    const QString file = resolvedPath(given);
    Document doc;
    {
        QMutexLocker lock(&fileMutex());
        FileLock shared(file, false);
        load(file, doc);
    }
    QStringList sections;
    for (const Line &line : doc.lines) {
        if (line.kind == Kind::Section)
            sections << line.name;
    }
    return uniqueNames(sections);
}

bool writeString(const QString &given, const QString &section, const QString &key,
                 const QString &value)
{
    const QString file = resolvedPath(given);
    const QString sectionName = trimmed(section);
    const QString keyName = trimmed(key);
    if (sectionName.isEmpty() || keyName.isEmpty() || !roundTrips(sectionName, keyName, value))
        return false;
    const QString text = keyName + QLatin1Char('=') + value;

    makeWindowsFolderFor(file);
    QMutexLocker lock(&fileMutex());
    FileLock exclusive(file, true);
    Document doc;
    if (!load(file, doc))
        return false;
    auto &lines = doc.lines;

    const qsizetype header = findSection(doc, sectionName);
    if (header >= 0) {
        const qsizetype end = sectionEnd(doc, header);
        qsizetype lastKey = header;
        for (qsizetype i = header + 1; i < end; ++i) {
            Line &line = lines[i];
            if (line.kind != Kind::Key)
                continue;
            if (sameName(line.name, keyName)) {
                if (line.text == text)
                    return true;
                line = makeLine(text, line.end.isEmpty() ? kCrLf : line.end);
                return save(file, doc);
            }
            lastKey = i;
        }
        if (lines[lastKey].end.isEmpty())
            lines[lastKey].end = kCrLf;
        lines.insert(lines.begin() + lastKey + 1, makeLine(text, kCrLf));
        return save(file, doc);
    }

    // A new section goes at the end, after one blank line unless the file is empty or
    // already ends with a blank line.
    if (!lines.empty()) {
        if (lines.back().end.isEmpty())
            lines.back().end = kCrLf;
        if (!trimmed(lines.back().text).isEmpty())
            lines.push_back(makeLine(QString(), kCrLf));
    }
    lines.push_back(makeLine(QLatin1Char('[') + sectionName + QLatin1Char(']'), kCrLf));
    lines.push_back(makeLine(text, kCrLf));
    return save(file, doc);
}

bool deleteKey(const QString &given, const QString &section, const QString &key)
{
    const QString file = resolvedPath(given);
    QMutexLocker lock(&fileMutex());
    FileLock exclusive(file, QFileInfo::exists(file));
    Document doc;
    if (!load(file, doc))
        return false;
    const qsizetype header = findSection(doc, trimmed(section));
    if (header < 0)
        return true;
    const QString keyName = trimmed(key);
    const qsizetype end = sectionEnd(doc, header);
    bool removed = false;
    for (qsizetype i = end - 1; i > header; --i) {
        if (doc.lines[i].kind == Kind::Key && sameName(doc.lines[i].name, keyName)) {
            doc.lines.erase(doc.lines.begin() + i);
            removed = true;
        }
    }
    return removed ? save(file, doc) : true;
}

bool deleteSection(const QString &given, const QString &section)
{
    const QString file = resolvedPath(given);
    QMutexLocker lock(&fileMutex());
    FileLock exclusive(file, QFileInfo::exists(file));
    Document doc;
    if (!load(file, doc))
        return false;
    const QString name = trimmed(section);
    bool removed = false;
    // Every section of that name goes, with the lines up to the next header.
    for (qsizetype header = findSection(doc, name); header >= 0;
         header = findSection(doc, name, header)) {
        doc.lines.erase(doc.lines.begin() + header, doc.lines.begin() + sectionEnd(doc, header));
        removed = true;
    }
    return removed ? save(file, doc) : true;
}

} // namespace platform::profile

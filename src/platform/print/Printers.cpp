/*
 * Answers which printers exist, which one a name means, and which installed font stands in for a
 * requested one. The printer functions build on installedPrinterNames() and
 * systemDefaultPrinterName(), which ask Qt unless a ScopedInstalledPrinters has put a replacement
 * in place; the PDF pseudo-printer is added on top of their answers. The replacement is shared by
 * the whole process and guarded by a mutex. Fonts are a separate path: resolveFont() looks a name
 * up among the installed families, then among metric substitutes, then falls back to a fixed-pitch
 * face, and remembers the result.
 */
#include "platform/print/Printers.h"

#include "platform/Folders.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <optional>

namespace platform {

const QString kPdfPrinterName = QStringLiteral("Fichero PDF");
namespace {
const QString kPdfPrinterNameBasque = QStringLiteral("PDF fitxategia");
}

namespace printers {

namespace {

// The queries count covers both the list of names and the default printer.
struct Replacement
{
    QStringList names;
    QString defaultName;
    int queries = 0;
};

QMutex &replacementMutex()
{
    static QMutex mutex;
    return mutex;
}

// Callers hold replacementMutex() for as long as they use the reference.
std::optional<Replacement> &replacement()
{
    static std::optional<Replacement> r;
    return r;
}

bool hasGui()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

QStringList installedPrinterNames()
{
    {
        // The inner block releases the lock before Qt is asked, so a slow printer query does not
        // hold up other threads.
        QMutexLocker lock(&replacementMutex());
        if (replacement()) {
            ++replacement()->queries;
            return replacement()->names;
        }
    }
    if (!hasGui())
        return {};
    return QPrinterInfo::availablePrinterNames();
}

QString systemDefaultPrinterName()
{
    {
        QMutexLocker lock(&replacementMutex());
        if (replacement()) {
            ++replacement()->queries;
            return replacement()->defaultName;
        }
    }
    if (!hasGui())
        return {};
    return QPrinterInfo::defaultPrinterName();
}

bool isPdfPrinterHidden()
{
    // Read afresh on each call, so a change takes effect at once. Only "1", blanks aside, hides
    // the printer; "true" does not.
    return qEnvironmentVariable("QZ_HIDE_PDF_PRINTER").trimmed() == QLatin1String("1");
}

bool isPdfPrinter(const QString &name)
{
    const QString n = name.trimmed();
    return n.compare(kPdfPrinterName, Qt::CaseInsensitive) == 0 ||
           n.compare(kPdfPrinterNameBasque, Qt::CaseInsensitive) == 0;
}

QString displayName(const QString &name, const QString &language)
{
    if (!isPdfPrinter(name))
        return name;
    // Codes other than "E", unknown ones included, give the Spanish name.
    const QString code = (language.isEmpty() ? messageLanguage() : language).trimmed();
    return code.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0 ? kPdfPrinterNameBasque
                                                                      : kPdfPrinterName;
}

QStringList printerNames()
{
    QStringList names;
    // An installed printer bearing either PDF name is left out, so that name can only mean the
    // pseudo-printer. Duplicates are compared exactly: "Oficina" and "oficina" both stay.
    for (const QString &n : installedPrinterNames())
        if (!isPdfPrinter(n) && !names.contains(n))
            names.append(n);
    if (!isPdfPrinterHidden())
        names.append(kPdfPrinterName);
    return names;
}

QString defaultPrinterName()
{
    // Makes two queries, so a ScopedInstalledPrinters counts two for each call. A system default
    // missing from the installed list is passed over for the first installed printer.
    const QStringList installed = installedPrinterNames();
    const QString system = systemDefaultPrinterName();
    if (!system.isEmpty() && installed.contains(system))
        return system;
    if (!installed.isEmpty())
        return installed.first();
    return isPdfPrinterHidden() ? QString() : kPdfPrinterName;
}

QString findPrinter(const QString &name)
{
    // No installed printer takes its name (printerNames leaves such ones out).
    if (isPdfPrinter(name) && !isPdfPrinterHidden())
        return kPdfPrinterName;
    // A hidden PDF printer also ends up here and is not found, since the list omits its names.
    const QStringList names = printerNames();
    // The exact match goes first so that two printers differing only in case can each be reached.
    if (names.contains(name))
        return name;
    const QString wanted = name.trimmed();
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

QString pdfFolder()
{
    QString folder = qEnvironmentVariable("QZ_PDF_FOLDER");
    if (folder.trimmed().isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    folder = path::native(folder);
    // "/datos/pdf//" becomes "/datos/pdf", while the root "/" keeps its only slash.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // The path is returned even if it could not be created; the failure then shows when
    // PrintDocument::begin() opens its file there.
    QDir().mkpath(folder);
    return folder;
}

ScopedInstalledPrinters::ScopedInstalledPrinters(const QStringList &names,
                                                 const QString &defaultName)
{
    QMutexLocker lock(&replacementMutex());
    // One scope at a time: a second replaces the first and restarts the count, and the end of
    // either brings back the system's printers, not the earlier replacement.
    replacement() = Replacement{names, defaultName};
}

ScopedInstalledPrinters::~ScopedInstalledPrinters()
{
    QMutexLocker lock(&replacementMutex());
    replacement().reset();
}

int ScopedInstalledPrinters::queries() const
{
    QMutexLocker lock(&replacementMutex());
    return replacement() ? replacement()->queries : 0;
}

} // namespace printers

namespace {

// Returns the family as the font database spells it, whatever case was asked for.
QString installedFamily(const QString &family)
{
    const QString wanted = family.trimmed();
    if (wanted.isEmpty())
        return QString();
    const QStringList families = QFontDatabase::families();
    for (const QString &f : families)
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return f;
    return QString();
}

// Faces drawn with the same advance widths, best first.
QStringList metricSubstitutes(const QString &family)
{
    const QString key = family.trimmed().toLower();
    if (key == QLatin1String("courier new"))
        return {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")};
    if (key == QLatin1String("courier"))
        return {QStringLiteral("Nimbus Mono PS"), QStringLiteral("Nimbus Mono L"),
                QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")};
    return {};
}

// The face for a name with no installed or metric-compatible face: one Qt reports fixed
// pitch (fontconfig's "monospace" may be a face that it does not, such as Noto Sans Mono),
// Liberation Mono first, then the system's monospace face, then the first other one.
QString fixedPitchFallback()
{
    const QString liberation = installedFamily(QStringLiteral("Liberation Mono"));
    if (!liberation.isEmpty() && QFontDatabase::isFixedPitch(liberation))
        return liberation;
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    // QFontInfo gives the face actually matched, not the alias that was requested.
    const QString system = QFontInfo(mono).family();
    if (QFontDatabase::isFixedPitch(system))
        return system;
    const QStringList families = QFontDatabase::families();
    for (const QString &f : families)
        if (!QFontDatabase::isPrivateFamily(f) && QFontDatabase::isFixedPitch(f))
            return f;
    // With no fixed-pitch face installed, the system's match is used even though its widths vary.
    return system;
}

// With "Courier New" missing and Liberation Mono installed, the family is "Liberation Mono",
// compatible, and still reported as "Courier New". A missing name without substitutes is reported
// as the fallback's own family, so the caller can tell what was really drawn.
ResolvedFont resolveInstalled(const QString &family)
{
    ResolvedFont r;
    QString found = installedFamily(family);
    if (found.isEmpty()) {
        for (const QString &s : metricSubstitutes(family)) {
            found = installedFamily(s);
            if (!found.isEmpty())
                break;
        }
    }
    if (!found.isEmpty()) {
        r.family = found;
        r.compatible = true;
        r.reportedName = family;
        return r;
    }
    r.family = fixedPitchFallback();
    r.reportedName = r.family;
    return r;
}

} // namespace

ResolvedFont resolveFont(const QString &family)
{
    // The font database needs a GUI application. This answer is not remembered, so the same name
    // is resolved properly once there is one.
    if (!printers::hasGui()) {
        ResolvedFont r;
        r.family = family;
        r.reportedName = family;
        return r;
    }
    // Every printed field asks: each name is resolved once, until the fonts change.
    static QMutex mutex;
    // Keyed by the name exactly as asked, because reportedName repeats that spelling.
    static QHash<QString, ResolvedFont> known;
    static bool watching = false;
    {
        QMutexLocker lock(&mutex);
        // Checked under the lock so that the handler is connected only once, whichever thread
        // comes first.
        if (!watching) {
            QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] {
                QMutexLocker again(&mutex);
                known.clear();
            });
            watching = true;
        }
        // The result is copied while the lock is held; the handler may clear the table right
        // afterwards.
        const auto it = known.constFind(family);
        if (it != known.constEnd())
            return *it;
    }
    // Resolved without the lock: the handler takes the same non-recursive mutex, so a font change
    // signalled in this thread meanwhile would block forever. Two threads may resolve one name at
    // once; the second insert just overwrites the first.
    const ResolvedFont r = resolveInstalled(family);
    QMutexLocker lock(&mutex);
    known.insert(family, r);
    return r;
}

} // namespace platform

#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The pseudo-printer that writes each document to a new PDF file; no printer needed. Its
// name is the same in every language where it is kept and passed (the settings, the print
// module's parameter file): only the name shown changes (displayName).
extern const QString kPdfPrinterName;

namespace printers {

// Installed printers by device name, as the system gives them.
QStringList installedPrinterNames();
// The system's default printer, empty when it has none.
QString systemDefaultPrinterName();

// Every printer a program may choose: the installed ones, then "Fichero PDF" unless the
// setting QZ_HIDE_PDF_PRINTER=1 hides it.
QStringList printerNames();
// The system's default printer; "Fichero PDF" when the system has none (and it is not
// hidden); empty when there is no printer at all.
QString defaultPrinterName();
// The listed name that this one means: the exact name first, else the first one equal
// but for letter case and outer blanks; empty when none. "Fichero PDF" is found without
// asking the system for its printers.
QString findPrinter(const QString &name);

// The PDF printer by its name in either language, letter case and outer blanks aside.
bool isPdfPrinter(const QString &name);
// The name a window shows for a printer: the PDF printer's in the language ("C" Spanish,
// "E" Basque; messageLanguage() when none is given), any other as the system names it.
QString displayName(const QString &name, const QString &language = QString());
bool isPdfPrinterHidden();
// Where "Fichero PDF" writes: the folder the setting QZ_PDF_FOLDER names, else the
// user's documents folder (one folder for both programs). Created on demand.
QString pdfFolder();

// Replaces the installed printers for a scope (tests).
class ScopedInstalledPrinters
{
public:
    explicit ScopedInstalledPrinters(const QStringList &names,
                                     const QString &defaultName = QString());
    ~ScopedInstalledPrinters();
    // How often the installed printers or the system's default were asked for meanwhile.
    int queries() const;
    ScopedInstalledPrinters(const ScopedInstalledPrinters &) = delete;
    ScopedInstalledPrinters &operator=(const ScopedInstalledPrinters &) = delete;
};

} // namespace printers

// How a font asked by name is drawn.
struct ResolvedFont
{
    QString family;          // the installed family drawn
    bool compatible = false; // the face asked for, or one drawn with its metrics
    QString reportedName;    // the name asked for when compatible, else the family drawn
};

// "Courier New" and "Courier" resolve to metric-compatible faces (Liberation Mono, Nimbus
// Mono) when they are not installed; any other missing name to an installed fixed-pitch
// face (Liberation Mono first).
// Needs a GUI application object; without one the name comes back, not compatible.
ResolvedFont resolveFont(const QString &family);

} // namespace platform

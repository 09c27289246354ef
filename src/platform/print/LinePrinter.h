#pragma once

#include "platform/LineOutput.h"

#include <QPageLayout>
#include <QString>
#include <memory>

namespace platform {

class PrintDocument;

// The printer of the process, used line by line: a printer of the printer service (the
// default one unless setPrinterName chose another; "Fichero PDF" writes a new PDF file),
// or a PDF file a setting names (setPdfFile, or the environment setting
// QZ_PRINT_PDF=<path>). A job starts with its first line and stays open between calls
// until endDoc() or abandonDoc(); lines that do not fit on the page go on a new one.
// Portrait A4, margins of 10 mm: 85 lines of 8 points fit a page.
// Needs a GUI application object (fonts); without one nothing prints. The programs bind it
// as the process's line output (platform::setLineOutput) for the libraries that only list.
class LinePrinter : public LineOutput
{
public:
    LinePrinter();
    ~LinePrinter() override;
    LinePrinter(const LinePrinter &) = delete;
    LinePrinter &operator=(const LinePrinter &) = delete;

    // The next jobs go to this PDF file; an empty path gives the choice back to
    // QZ_PRINT_PDF and the printer. A job already open keeps its output.
    void setPdfFile(const QString &path);
    // The named PDF file the next job would write, empty when it goes to the printer.
    QString pdfTarget() const;
    // The printer of the next jobs, by the printer service's name; empty gives the
    // service's default back.
    void setPrinterName(const QString &name);
    // The printer the next job would use: the one chosen, else the service's default
    // (empty when there is no printer).
    QString printerName() const;

    // Font of the next lines, resolved by platform::resolveFont.
    void setFont(const QString &family, double pointSize, bool bold) override;
    // The font name as the printer reports it: the name asked for when that face or a
    // metric-compatible one is installed, otherwise the family in use.
    QString fontName() const;
    QString fontFamilyUsed() const;
    double fontSize() const { return m_pointSize; }
    bool fontBold() const { return m_bold; }

    // What the next job is ("Relación de declaraciones"): its title and the name of its
    // "Fichero PDF" file; after endDoc() or abandonDoc() jobs take the application's name
    // again.
    void setDocumentName(const QString &name) { m_documentName = name; }
    QString documentName() const { return m_documentName; }

    // Orientation of the next jobs (portrait at start); it stays set afterwards.
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QPageLayout::Orientation orientation() const { return m_orientation; }

    // Prints one line at the current position and moves to the start of the next one.
    bool printLine(const QString &text) override;
    // Ends the open job so that the printer outputs the document; true when there is
    // no open job.
    bool endDoc() override;
    // Drops the open job: nothing is printed and its PDF file is not written.
    void abandonDoc();
    bool isJobOpen() const override;
    // Pages of the open job, or of the last one ended.
    int pageCount() const { return m_pages; }
    // The PDF file of the open job (for "Fichero PDF": once it ends) or of the last one
    // ended; empty for a printer or an abandoned job.
    QString outputFile() const { return m_outputFile; }
    // Description of the last failure.
    QString lastError() const override { return m_lastError; }

private:
    bool startJob();
    void fail(const QString &description);

    std::unique_ptr<PrintDocument> m_job;
    qreal m_y = 0;
    QString m_pdfFile;
    QString m_printerName;
    QString m_documentName;
    QString m_family = QStringLiteral("Courier New");
    double m_pointSize = 8;
    bool m_bold = false;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    int m_pages = 0;
    QString m_outputFile;
    QString m_lastError;
};

// The process's printer.
LinePrinter &linePrinter();

} // namespace platform

#pragma once

#include <QString>
#include <memory>

namespace platform {

// The printer of the process, used line by line: the system's default printer, or a PDF
// file when there is none or when a setting asks for one (setPdfFile, or the environment
// setting QZ_PRINT_PDF=<path>). A job starts with its first line and stays open between
// calls until endDoc(); lines that do not fit on the page go on a new one.
// Needs a GUI application object (fonts); without one nothing prints.
class LinePrinter
{
public:
    LinePrinter();
    ~LinePrinter();
    LinePrinter(const LinePrinter &) = delete;
    LinePrinter &operator=(const LinePrinter &) = delete;

    // The next jobs go to this PDF file; an empty path gives the choice back to
    // QZ_PRINT_PDF and the system printer. A job already open keeps its output.
    void setPdfFile(const QString &path);
    // The PDF file the next job would write, empty when it goes to the system printer.
    QString pdfTarget() const;

    // Font of the next lines. "Courier New" falls back to a metric-compatible face
    // (Liberation Mono) and then to the monospace alias.
    void setFont(const QString &family, double pointSize, bool bold);
    // The font name as the printer reports it: the name asked for when that face or a
    // metric-compatible one is installed, otherwise the family in use.
    QString fontName() const;
    QString fontFamilyUsed() const;
    double fontSize() const { return m_pointSize; }
    bool fontBold() const { return m_bold; }

    // Prints one line at the current position and moves to the start of the next one.
    bool printLine(const QString &text);
    // Ends the open job so that the printer outputs the document; true when there is
    // no open job.
    bool endDoc();
    bool isJobOpen() const;
    // Pages of the open job, or of the last one ended.
    int pageCount() const { return m_pages; }
    // The PDF file of the open job or of the last one ended; empty for a printer.
    QString outputFile() const { return m_outputFile; }
    // Description of the last failure.
    QString lastError() const { return m_lastError; }

private:
    struct Job;
    bool startJob();
    void fail(const QString &description);

    std::unique_ptr<Job> m_job;
    QString m_pdfFile;
    QString m_family = QStringLiteral("Courier New");
    double m_pointSize = 8;
    bool m_bold = false;
    int m_pages = 0;
    QString m_outputFile;
    QString m_lastError;
};

// The process's printer.
LinePrinter &linePrinter();

} // namespace platform

#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace platform {

// One document open on a printer of the printer service, drawn with a QPainter.
// On "Fichero PDF" or a named PDF file nothing shows in the folder until end(): the
// file is written aside and put in place whole; abandon() leaves no file.
class PrintDocument
{
public:
    PrintDocument();
    ~PrintDocument(); // an open document is abandoned
    PrintDocument(const PrintDocument &) = delete;
    PrintDocument &operator=(const PrintDocument &) = delete;

    // Opens a document named `title` on the printer; a non-empty pdfFile writes that
    // file instead (replaced whole at the end). False with lastError() when it cannot.
    bool begin(const QString &printerName, const QString &title, const QPageLayout &layout,
               const QString &pdfFile = QString());
    // Names the file that the next begin on "Fichero PDF" writes after what the document is
    // (the title when empty), before its date and time.
    void setFileStem(const QString &stem) { m_fileStem = stem; }
    bool isOpen() const;
    QPainter &painter();
    QPagedPaintDevice *device();
    // Device units per inch.
    int resolution() const;
    bool newPage();
    int pageCount() const { return m_pages; }
    // Ends the document and delivers it: true when it reached the printer or its file.
    bool end();
    // Drops the open document: nothing printed, no file.
    void abandon();
    // The PDF file of the open document (its final name once ended); empty on a printer.
    QString outputFile() const { return m_outputFile; }
    QString lastError() const { return m_lastError; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_pages = 0;
    QString m_outputFile;
    QString m_lastError;
    QString m_fileStem;
};

} // namespace platform

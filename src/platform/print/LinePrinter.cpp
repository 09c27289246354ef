/*
 * Prints text line by line into a job that the first printLine() opens through startJob() and that
 * stays open, with the vertical position in m_y, until endDoc() outputs it or abandonDoc() drops
 * it. Printer, PDF target, title and orientation are read when the job starts, so changing them
 * affects only later jobs, whereas the font is read anew for each line. Failures leave their
 * description in m_lastError through fail().
 */
#include "platform/print/LinePrinter.h"

#include "platform/Folders.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/Printers.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace platform {

LinePrinter::LinePrinter() = default;

LinePrinter::~LinePrinter()
{
    abandonDoc();
}

void LinePrinter::setPdfFile(const QString &path)
{
    m_pdfFile = path.isEmpty() ? QString() : path::native(path);
}

QString LinePrinter::pdfTarget() const
{
    if (!m_pdfFile.isEmpty())
        return m_pdfFile;
    const QString fromEnv = qEnvironmentVariable("QZ_PRINT_PDF");
    if (!fromEnv.isEmpty())
        return path::native(fromEnv);
    return QString();
}

void LinePrinter::setPrinterName(const QString &name)
{
    m_printerName = name;
}

QString LinePrinter::printerName() const
{
    return m_printerName.isEmpty() ? printers::defaultPrinterName() : m_printerName;
}

void LinePrinter::setFont(const QString &family, double pointSize, bool bold)
{
    m_family = family;
    m_pointSize = pointSize;
    m_bold = bold;
}

QString LinePrinter::fontName() const
{
    return resolveFont(m_family).reportedName;
}

QString LinePrinter::fontFamilyUsed() const
{
    return resolveFont(m_family).family;
}

bool LinePrinter::isJobOpen() const
{
    return m_job != nullptr;
}

void LinePrinter::fail(const QString &description)
{
    m_lastError = description;
}

bool LinePrinter::startJob()
{
    // Held locally until begin() succeeds, so a failed start leaves m_job null and the next line
    // tries again.
    auto job = std::make_unique<PrintDocument>();
    const QPageLayout layout(QPageSize(QPageSize::A4), m_orientation, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
    const QString title = m_documentName.trimmed().isEmpty() ? QCoreApplication::applicationName()
                                                             : m_documentName.trimmed();
    if (!job->begin(printerName(), title, layout, pdfTarget())) {
        fail(job->lastError());
        return false;
    }
    m_outputFile = job->outputFile();
    m_pages = 1;
    m_y = 0;
    m_job = std::move(job);
    return true;
}

bool LinePrinter::printLine(const QString &text)
{
    if (!m_job && !startJob())
        return false;
    QFont font(fontFamilyUsed());
    font.setPointSizeF(m_pointSize > 0 ? m_pointSize : 8);
    font.setBold(m_bold);
    font.setStyleHint(QFont::TypeWriter);
    QPainter &p = m_job->painter();
    p.setFont(font);
    // Measured for the job's device, so that the line height is in the same units as the page
    // height.
    const QFontMetricsF metrics(p.font(), p.device());
    const qreal height = metrics.lineSpacing();
    // With a page height of 1000, a line of 30 at 980 would end at 1010 and goes to a new page.
    // Without m_y > 0, a line taller than the page would leave a blank page before it.
    if (m_y > 0 && m_y + height > m_job->device()->height()) {
        if (!m_job->newPage()) {
            fail(m_job->lastError());
            return false;
        }
        m_pages = m_job->pageCount();
        m_y = 0;
    }
    p.drawText(QPointF(0, m_y + metrics.ascent()), text);
    m_y += height;
    return true;
}

bool LinePrinter::endDoc()
{
    m_documentName.clear();
    if (!m_job)
        return true;
    // Empties m_job before end(), so even after a failure the next line starts a new job.
    std::unique_ptr<PrintDocument> job = std::move(m_job);
    const bool ok = job->end();
    if (!ok)
        fail(job->lastError());
    m_outputFile = job->outputFile();
    return ok;
}

void LinePrinter::abandonDoc()
{
    m_documentName.clear();
    if (!m_job)
        return;
    m_job->abandon();
    m_job.reset();
    m_outputFile.clear();
}

LinePrinter &linePrinter()
{
    // Kept to the end of the process; an open job is output before the application goes.
    static LinePrinter *printer = [] {
        auto *p = new LinePrinter;
        // The object is never deleted, so its destructor, which would drop the open job, does not
        // run.
        qAddPostRoutine([] { linePrinter().endDoc(); });
        return p;
    }();
    return *printer;
}

} // namespace platform

#include "platform/print/LinePrinter.h"

#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace platform {

namespace {

QString installedFamily(const QString &family)
{
    const QString wanted = family.trimmed();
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

struct Resolved
{
    QString family;
    bool compatible = false; // the face asked for, or one with its metrics
};

Resolved resolveFamily(const QString &family)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {family, false};
    QString found = installedFamily(family);
    if (!found.isEmpty())
        return {found, true};
    for (const QString &s : metricSubstitutes(family)) {
        found = installedFamily(s);
        if (!found.isEmpty())
            return {found, true};
    }
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    return {QFontInfo(mono).family(), false};
}

QString defaultPdfPath()
{
    return path::join(userDataFolder(), QStringLiteral("Impresion-%1.pdf")
                                            .arg(QDateTime::currentDateTime().toString(
                                                QStringLiteral("yyyyMMdd-HHmmss-zzz"))));
}

} // namespace

struct LinePrinter::Job
{
    std::unique_ptr<QSaveFile> file;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPrinter> printer;
    QPagedPaintDevice *device = nullptr;
    QPainter painter;
    qreal y = 0;
};

LinePrinter::LinePrinter() = default;

LinePrinter::~LinePrinter()
{
    if (m_job && m_job->painter.isActive())
        m_job->painter.end();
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
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ||
        QPrinterInfo::defaultPrinter().isNull())
        return defaultPdfPath();
    return QString();
}

void LinePrinter::setFont(const QString &family, double pointSize, bool bold)
{
    m_family = family;
    m_pointSize = pointSize;
    m_bold = bold;
}

QString LinePrinter::fontName() const
{
    const Resolved r = resolveFamily(m_family);
    return r.compatible ? m_family : r.family;
}

QString LinePrinter::fontFamilyUsed() const
{
    return resolveFamily(m_family).family;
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
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        fail(QStringLiteral("No hay impresora disponible."));
        return false;
    }
    auto job = std::make_unique<Job>();
    const QString pdfPath = pdfTarget();
    if (!pdfPath.isEmpty()) {
        job->file = std::make_unique<QSaveFile>(pdfPath);
        if (!job->file->open(QIODevice::WriteOnly)) {
            fail(QStringLiteral("No se puede crear el fichero '%1': %2")
                     .arg(pdfPath, job->file->errorString()));
            return false;
        }
        job->pdf = std::make_unique<QPdfWriter>(job->file.get());
        job->pdf->setResolution(600);
        job->pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                            QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        job->device = job->pdf.get();
    } else {
        job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        job->device = job->printer.get();
    }
    if (!job->painter.begin(job->device)) {
        fail(QStringLiteral("No se puede iniciar la impresión."));
        if (job->file)
            job->file->cancelWriting();
        return false;
    }
    job->painter.setBackgroundMode(Qt::TransparentMode);
    m_outputFile = pdfPath;
    m_pages = 1;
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
    QPainter &p = m_job->painter;
    p.setFont(font);
    const QFontMetricsF metrics(p.font(), p.device());
    const qreal height = metrics.lineSpacing();
    if (m_job->y > 0 && m_job->y + height > m_job->device->height()) {
        if (!m_job->device->newPage()) {
            fail(QStringLiteral("No se puede pasar a una página nueva."));
            return false;
        }
        ++m_pages;
        m_job->y = 0;
    }
    p.drawText(QPointF(0, m_job->y + metrics.ascent()), text);
    m_job->y += height;
    return true;
}

bool LinePrinter::endDoc()
{
    if (!m_job)
        return true;
    std::unique_ptr<Job> job = std::move(m_job);
    bool ok = job->painter.end();
    if (!ok)
        fail(QStringLiteral("No se ha podido terminar la impresión."));
    job->pdf.reset();
    if (job->file && !job->file->commit()) {
        fail(QStringLiteral("No se puede escribir el fichero '%1': %2")
                 .arg(job->file->fileName(), job->file->errorString()));
        ok = false;
    }
    return ok;
}

LinePrinter &linePrinter()
{
    // Kept to the end of the process; an open job is output before the application goes.
    static LinePrinter *printer = [] {
        auto *p = new LinePrinter;
        qAddPostRoutine([] { linePrinter().endDoc(); });
        return p;
    }();
    return *printer;
}

} // namespace platform

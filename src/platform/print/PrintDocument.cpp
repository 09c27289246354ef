/*
 * Draws one document, page by page, onto a system printer or into a PDF file, and delivers it only
 * when it is ended. begin() builds an Impl locally and moves it into m_impl only once painting has
 * started, so a non-null m_impl means an open document. PDF bytes run from the painter through
 * QPdfWriter and CheckedOutput into a temporary file, which end() flushes, syncs and puts under
 * its final name. Both end() and abandon() take the Impl out of the object first, so the document
 * is closed whatever they return.
 */
#include "platform/print/PrintDocument.h"

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/TempFiles.h"
#include "platform/print/Printers.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include "runtime/Error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A file-name stem from the document's title: letters, digits, blanks, '-' and '_'.
QString stemFromTitle(const QString &title)
{
    // Runs of blanks shrink to one even across dropped characters: "A / B" gives "A B", because
    // the blank after the slash finds one already at the end.
    QString stem;
    for (const QChar c : title.trimmed()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            stem.append(c);
        else if (c.isSpace() && !stem.endsWith(QLatin1Char(' ')))
            stem.append(QLatin1Char(' '));
    }
    // A title of punctuation alone, such as "***", leaves nothing and takes the fixed name.
    stem = stem.trimmed().left(60);
    return stem.isEmpty() ? QStringLiteral("Impresion") : stem;
}

// The PDF writer's output: its many small writes go to the file in blocks, and the first
// failure is kept, so that a file cut short by a full disk is never taken for a whole one.
class CheckedOutput : public QIODevice
{
public:
    // Unbuffered keeps QIODevice from holding bytes of its own, so m_block is the only buffer that
    // finish() has to empty. The descriptor is borrowed: it is neither closed here nor usable
    // after its file object is gone.
    explicit CheckedOutput(int fd) : m_fd(fd) { QIODevice::open(WriteOnly | Unbuffered); }
    // Writes out what is pending: the first failure of all the writes, 0 when none.
    int finish()
    {
        flushBlock();
        return m_error;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // After a failure nothing more is accepted, so later data cannot land after a gap.
        if (m_error != 0)
            return -1;
        // A block may pass the limit before it goes out: 65000 pending bytes plus 1000 new ones
        // make 66000, over 65536, and are written together.
        m_block.append(data, size);
        if (m_block.size() >= kBlock && !flushBlock())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kBlock = 64 * 1024;

    bool flushBlock()
    {
        qsizetype done = 0;
        // write() may take only part of the block, so the loop goes on from the bytes already
        // done.
        while (m_error == 0 && done < m_block.size()) {
            const ssize_t n =
                ::write(m_fd, m_block.constData() + done, size_t(m_block.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            // A write that takes nothing without an error counts as EIO; otherwise the loop would
            // never end.
            if (n <= 0)
                m_error = n < 0 ? errno : EIO;
            else
                done += n;
        }
        m_block.clear();
        return m_error == 0;
    }

    int m_fd;
    int m_error = 0;
    QByteArray m_block;
};

// "Disco lleno", "Permiso denegado" ...: the failure of a write to a file, and its place.
QString writeFailure(int error, const QString &place)
{
    return QStringLiteral("%1: %2").arg(runtime::standardDescription(writeErrorNumber(error)),
                                        place);
}

// The permissions a new file gets under the user's umask.
void permissionsOfANewFile(int fd)
{
    // The mask can only be read by setting another, so it is put back at once. With a mask of 022
    // the file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

} // namespace

// Member order matters: destruction runs from the bottom up, so the painter ends before its
// device, the PDF writer goes before its output, and the output before the file whose descriptor
// it uses. A begin() that fails halfway relies on this.
struct PrintDocument::Impl
{
    std::unique_ptr<QSaveFile> named;      // a PDF file the caller names
    std::unique_ptr<QTemporaryFile> aside; // "Fichero PDF": a new file at the end
    std::unique_ptr<CheckedOutput> output; // what the PDF writer writes to
    QString folder;
    QString stem;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPrinter> printer;
    QPagedPaintDevice *device = nullptr;
    QPainter painter;

    // Null when printing on a real printer, where neither file is set.
    QFileDevice *file() const
    {
        return named ? static_cast<QFileDevice *>(named.get())
                     : static_cast<QFileDevice *>(aside.get());
    }
};

PrintDocument::PrintDocument() = default;

PrintDocument::~PrintDocument()
{
    abandon();
}

bool PrintDocument::isOpen() const
{
    return m_impl != nullptr;
}

QPainter &PrintDocument::painter()
{
    // Needs an open document; the reference dies with end() or abandon().
    return m_impl->painter;
}

QPagedPaintDevice *PrintDocument::device()
{
    return m_impl ? m_impl->device : nullptr;
}

int PrintDocument::resolution() const
{
    // A PDF gives 600, so 1440 twips become 600 device units; 0 means that nothing is open.
    return m_impl && m_impl->device ? m_impl->device->logicalDpiY() : 0;
}

bool PrintDocument::begin(const QString &printerName, const QString &title,
                          const QPageLayout &layout, const QString &pdfFile)
{
    // A document still open is dropped even if the new one then fails to start.
    abandon();
    m_pages = 0;
    m_outputFile.clear();
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_lastError = QStringLiteral("No hay impresora disponible.");
        return false;
    }
    auto impl = std::make_unique<Impl>();
    const QString docName = title.trimmed().isEmpty() ? QStringLiteral("Impresion") : title;
    // With a named PDF file the printer name is not looked up at all, so it may be empty or
    // unknown.
    QString chosen = pdfFile.isEmpty() ? printers::findPrinter(printerName) : QString();
    if (pdfFile.isEmpty() && chosen.isEmpty()) {
        m_lastError = printerName.trimmed().isEmpty()
                          ? QStringLiteral("No hay impresora disponible.")
                          : QStringLiteral("No existe la impresora '%1'.").arg(printerName);
        return false;
    }
    if (!pdfFile.isEmpty() || printers::isPdfPrinter(chosen)) {
        if (!pdfFile.isEmpty()) {
            m_outputFile = path::native(pdfFile);
            // QSaveFile leaves an existing file of that name untouched until commit().
            impl->named = std::make_unique<QSaveFile>(m_outputFile);
            if (!impl->named->open(QIODevice::WriteOnly)) {
                m_lastError = QStringLiteral("No se puede crear el fichero '%1': %2")
                                  .arg(m_outputFile, impl->named->errorString());
                m_outputFile.clear();
                return false;
            }
        } else {
            impl->folder = printers::pdfFolder();
            impl->stem = stemFromTitle(m_fileStem.trimmed().isEmpty() ? title : m_fileStem);
            // Created in the destination folder itself so that the rename in end() stays within
            // one file system.
            impl->aside = std::make_unique<QTemporaryFile>(
                path::join(impl->folder, QStringLiteral(".impresion-XXXXXX.part")));
            if (!impl->aside->open()) {
                m_lastError = QStringLiteral("No se puede crear un fichero en '%1': %2")
                                  .arg(impl->folder, impl->aside->errorString());
                return false;
            }
        }
        // Bytes go straight to the descriptor, past the file object's own buffer, so nothing else
        // should write through that object.
        impl->output = std::make_unique<CheckedOutput>(impl->file()->handle());
        impl->pdf = std::make_unique<QPdfWriter>(impl->output.get());
        impl->pdf->setTitle(docName);
        impl->pdf->setCreator(QCoreApplication::applicationName());
        impl->pdf->setResolution(600);
        impl->pdf->setPageLayout(layout);
        impl->device = impl->pdf.get();
    } else {
        impl->printer =
            std::make_unique<QPrinter>(QPrinterInfo::printerInfo(chosen), QPrinter::HighResolution);
        impl->printer->setDocName(docName);
        impl->printer->setPageLayout(layout);
        impl->device = impl->printer.get();
    }
    // On failure the local Impl is destroyed here and m_impl stays null, so isOpen() remains
    // false.
    if (!impl->painter.begin(impl->device)) {
        m_lastError = QStringLiteral("No se puede iniciar la impresión.");
        if (impl->named)
            impl->named->cancelWriting();
        m_outputFile.clear();
        return false;
    }
    impl->painter.setBackgroundMode(Qt::TransparentMode);
    // Starting the painter already opens the first page; newPage() counts from the second.
    m_pages = 1;
    m_impl = std::move(impl);
    return true;
}

bool PrintDocument::newPage()
{
    if (!m_impl)
        return false;
    // A failure leaves the document open and the count unchanged: the caller still has to end or
    // abandon it.
    if (!m_impl->device->newPage()) {
        m_lastError = QStringLiteral("No se puede pasar a una página nueva.");
        return false;
    }
    ++m_pages;
    return true;
}

bool PrintDocument::end()
{
    if (!m_impl)
        return true;
    std::unique_ptr<Impl> impl = std::move(m_impl);
    // The painter must end while its device exists; this is also when the PDF writer completes the
    // file's contents.
    bool ok = impl->painter.end();
    if (!ok)
        m_lastError = QStringLiteral("No se ha podido terminar la impresión.");
    impl->pdf.reset();
    impl->printer.reset();
    // Every byte of the PDF reached its file, and the file reached the disk.
    const auto written = [&](const QString &place) {
        // finish() sends the last partial block. fsync() then brings out errors that the system
        // would otherwise meet only after end() had returned true.
        int error = impl->output->finish();
        if (error == 0 && ::fsync(impl->file()->handle()) != 0)
            error = errno;
        if (error != 0 && ok)
            m_lastError = writeFailure(error, place);
        return error == 0;
    };
    if (impl->named) {
        // If the painter failed, written() is not called, and the earlier message stays in
        // m_lastError.
        if (!ok || !written(m_outputFile)) {
            impl->named->cancelWriting();
            m_outputFile.clear();
            return false;
        }
        if (!impl->named->commit()) {
            m_lastError = QStringLiteral("No se puede escribir el fichero '%1': %2")
                              .arg(m_outputFile, impl->named->errorString());
            m_outputFile.clear();
            return false;
        }
        return true;
    }
    if (impl->aside) {
        QTemporaryFile &tmp = *impl->aside;
        if (!ok || !written(impl->folder))
            return false; // the temporary file removes itself
        // It carries the declarant's data: readable as any new file of the user's.
        permissionsOfANewFile(tmp.handle());
        // A new name: reserved exclusively, then replaced whole by the written file.
        const QString base = path::join(
            impl->folder, impl->stem + QLatin1Char('-') +
                              platform::now().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        // Tries base.pdf, then base-2.pdf and so on up to base-9999.pdf, for documents ended
        // within the same second.
        for (int n = 1; n < 10000; ++n) {
            const QString candidate =
                (n == 1 ? base : base + QStringLiteral("-%1").arg(n)) + QStringLiteral(".pdf");
            // A name that exists or cannot be reserved leads to the next number; if every
            // reservation fails, the loop runs out and the message below is given.
            if (QFile::exists(candidate) || !createExclusive(candidate))
                continue;
            if (std::rename(QFile::encodeName(tmp.fileName()).constData(),
                            QFile::encodeName(candidate).constData()) != 0) {
                m_lastError = QStringLiteral("No se puede escribir el fichero '%1': %2")
                                  .arg(candidate, QString::fromLocal8Bit(std::strerror(errno)));
                // Takes away the empty reserved file, which would otherwise stay behind as a
                // broken PDF.
                QFile::remove(candidate);
                return false;
            }
            tmp.setAutoRemove(false);
            // Only now is the name known: outputFile() is empty for such a document while it is
            // open.
            m_outputFile = candidate;
            return true;
        }
        m_lastError = QStringLiteral("No se puede crear un fichero en '%1'.").arg(impl->folder);
        return false;
    }
    // For a real printer the painter's result is the only sign of success.
    return ok;
}

void PrintDocument::abandon()
{
    // After end() there is nothing to drop, so the name of the delivered file survives a later
    // abandon().
    if (!m_impl)
        return;
    std::unique_ptr<Impl> impl = std::move(m_impl);
    // Abort comes before the painter ends, since ending it normally would complete the job and
    // print it.
    if (impl->printer)
        impl->printer->abort();
    if (impl->painter.isActive())
        impl->painter.end();
    // finish() is not called, so bytes still pending in the block are simply discarded with the
    // file.
    impl->pdf.reset();
    impl->printer.reset();
    if (impl->named)
        impl->named->cancelWriting();
    if (impl->named || impl->aside)
        m_outputFile.clear();
    // The temporary file removes itself.
}

} // namespace platform

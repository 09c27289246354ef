#include "Pdf417.h"

#include <QFile>

#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::pdf417 {

namespace {

constexpr int kMaxSegments = 99999; // the format's limit for a Macro PDF417 sequence
constexpr int kMaxLevel = 8;

struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// Data codewords zint needs at most for n bytes in byte compaction: length descriptor,
// latch, five codewords per six bytes, one per byte left; plus the Macro control block.
int dataCodewords(qsizetype bytes, bool macro)
{
    return 2 + int(bytes / 6) * 5 + int(bytes % 6) + (macro ? 10 : 0);
}

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// The bitmaps' resolution, 200 dots per inch: the base module of 2 pixels is 0.254 mm
// wide and a row 0.762 mm high, so that a symbol of 38 rows prints 30 mm high.
constexpr quint32 kPixelsPerMetre = 7874;

// The file and information headers and the black-and-white palette of a one-bit bitmap,
// followed by its rows, all bits clear. Returns the bytes of a row.
int startBmp(QByteArray &out, int width, int height)
{
    const int stride = ((width + 31) / 32) * 4;
    const quint32 offset = 14 + 40 + 8;
    const quint32 imageSize = quint32(stride) * quint32(height);
    out.clear();
    out.reserve(int(offset + imageSize));
    out += "BM";
    put32(out, offset + imageSize);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, quint32(width));
    put32(out, quint32(height));
    put16(out, 1);
    put16(out, 1);
    put32(out, 0); // no compression
    put32(out, imageSize);
    put32(out, kPixelsPerMetre);
    put32(out, kPixelsPerMetre);
    put32(out, 2);
    put32(out, 2);
    put32(out, 0x00000000); // index 0 black
    put32(out, 0x00FFFFFF); // index 1 white
    out.resize(out.size() + qsizetype(imageSize), '\0');
    return stride;
}

// A Windows bitmap file of one bit per pixel from zint's RGB raster.
QByteArray monochromeBmp(const zint_symbol &s)
{
    const int width = s.bitmap_width;
    const int height = s.bitmap_height;
    QByteArray out;
    const int stride = startBmp(out, width, height);
    const qsizetype header = out.size() - qsizetype(stride) * height;
    unsigned char *pixels = reinterpret_cast<unsigned char *>(out.data()) + header;
    const size_t rgbStride = size_t(width) * 3;
    for (int y = height - 1; y >= 0; --y) { // bottom row first
        unsigned char *row = pixels + size_t(height - 1 - y) * size_t(stride);
        const unsigned char *rgb = s.bitmap + size_t(y) * rgbStride;
        // A symbol's rows are drawn several pixels high: a row like the one above is copied.
        if (y < height - 1 && std::memcmp(rgb, rgb + rgbStride, rgbStride) == 0) {
            std::memcpy(row, row - stride, size_t(stride));
            continue;
        }
        for (int x = 0; x < width; ++x)
            row[x >> 3] |= (unsigned char)((rgb[3 * x] >> 7) << (7 - (x & 7)));
    }
    return out;
}

// The same bitmap straight from the symbol's modules, without zint's RGB raster: as the
// raster draws it, `pixels` a module, each row height / rows modules high, a quiet zone of
// two modules around. False (nothing made) when those are not whole pixels.
bool moduleBmp(const zint_symbol &s, int pixels, QByteArray &out)
{
    if (pixels < 1 || s.rows < 1 || s.width < 1)
        return false;
    const float rowModules = s.height / float(s.rows);
    const int rowHeight = int(std::lround(rowModules));
    if (rowHeight < 1 || std::fabs(rowModules - float(rowHeight)) > 1e-3f)
        return false;
    constexpr int kQuiet = 2;
    const int width = (s.width + 2 * kQuiet) * pixels;
    const int height = (s.rows * rowHeight + 2 * kQuiet) * pixels;
    const int stride = startBmp(out, width, height);
    const qsizetype header = out.size() - qsizetype(stride) * height;
    unsigned char *pixelsOut = reinterpret_cast<unsigned char *>(out.data()) + header;
    // One line of pixels per symbol row (white bits set), then the quiet lines.
    std::vector<unsigned char> line(static_cast<size_t>(stride));
    auto paint = [&](int row) { // -1: a quiet line
        std::fill(line.begin(), line.end(), 0);
        int x = 0;
        for (int module = -kQuiet; module < s.width + kQuiet; ++module) {
            const bool black = row >= 0 && module >= 0 && module < s.width &&
                               ((s.encoded_data[row][module >> 3] >> (module & 7)) & 1);
            if (black) {
                x += pixels;
                continue;
            }
            for (int k = 0; k < pixels; ++k, ++x)
                line[size_t(x >> 3)] |= (unsigned char)(0x80 >> (x & 7));
        }
    };
    int lastRow = -2;
    for (int y = 0; y < height; ++y) { // image line y; the file holds the bottom one first
        const int module = y / pixels - kQuiet;
        const int row = module >= 0 && module < s.rows * rowHeight ? module / rowHeight : -1;
        if (row != lastRow) {
            paint(row);
            lastRow = row;
        }
        std::memcpy(pixelsOut + size_t(height - 1 - y) * size_t(stride), line.data(),
                    size_t(stride));
    }
    return true;
}

} // namespace

struct Symbol
{
    std::unique_ptr<zint_symbol, SymbolDeleter> zint;
};

ObjectRecord::ObjectRecord() = default;
ObjectRecord::~ObjectRecord() = default;
ObjectRecord::ObjectRecord(ObjectRecord &&) noexcept = default;
ObjectRecord &ObjectRecord::operator=(ObjectRecord &&) noexcept = default;

Encoder::Encoder() = default;
Encoder::~Encoder() = default;

qint16 Encoder::PDFSetDimType(qint16 type)
{
    return type == 0 ? 1 : 0;
}

qint16 Encoder::PDFSetRowCol(qint16 rows, qint16 columns)
{
    if ((rows != 0 && (rows < 3 || rows > 90)) || columns < 0 || columns > 30)
        return 0;
    m_rows = rows;
    m_columns = columns;
    return 1;
}

qint16 Encoder::PDFSetECCPercent(qint16 percent)
{
    if (percent < 0 || percent > 99)
        return 0;
    m_eccPercent = percent;
    return 1;
}

void Encoder::MPDFEnable()
{
    m_macro = true;
}

qint16 Encoder::MPDFBlockCount(qint32 count)
{
    if (count == 0 || count < -1 || count > kMaxSegments)
        return 0;
    m_blockLimit = count;
    return 1;
}

int Encoder::eccLevel(int dataCodewords) const
{
    const int needed = (dataCodewords * m_eccPercent + 99) / 100;
    int level = 0;
    while (level < kMaxLevel && (2 << level) < needed)
        ++level;
    return level;
}

qint16 Encoder::MakeFilenameObject(ObjectRecord &record, qint16 mode, const QString &path)
{
    record = ObjectRecord();
    if (path.isEmpty() || (mode != 1 && mode != 2))
        return 0;
    if (mode == 1) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return 0;
        record.data = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return 0;
    }
    record.mode = mode;
    record.path = path;
    return 1;
}

qint16 Encoder::MakeDataObject(ObjectRecord &record, const QByteArray &data)
{
    record = ObjectRecord();
    record.mode = 1;
    record.data = data;
    return 1;
}

// Encodes one symbol with the settings in force; keeps it as the last symbol if asked.
bool Encoder::encodes(const QByteArray &segment, int index, int count, const QByteArray &fileId,
                      bool keep)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> s(ZBarcode_Create());
    if (!s)
        return false;
    s->symbology = BARCODE_PDF417;
    s->input_mode = DATA_MODE;
    s->option_1 = eccLevel(dataCodewords(segment.size(), count > 1));
    s->option_2 = m_columns;
    s->option_3 = m_rows;
    s->output_options = BARCODE_QUIET_ZONES;
    if (count > 1) {
        s->structapp.index = index;
        s->structapp.count = count;
        std::memcpy(s->structapp.id, fileId.constData(),
                    std::min<size_t>(size_t(fileId.size()) + 1, sizeof s->structapp.id));
    }
    const int result = ZBarcode_Encode(
        s.get(), reinterpret_cast<const unsigned char *>(segment.constData()), int(segment.size()));
    if (result >= ZINT_ERROR)
        return false;
    // Near a symbol's capacity zint adds rows of its own; the form has room for the rows
    // asked only, so such a symbol does not fit.
    if (m_rows > 0 && s->rows != m_rows)
        return false;
    auto symbol = std::make_shared<Symbol>();
    symbol->zint = std::move(s);
    if (keep)
        m_last = symbol;
    if (count == 1) {
        // The whole data in one symbol: kept, so that encoding it again costs nothing.
        m_single = symbol;
        m_singleData = segment;
        m_singleSettings = settings();
    }
    return true;
}

QByteArray Encoder::settings() const
{
    return QByteArray::number(m_rows) + ',' + QByteArray::number(m_columns) + ',' +
           QByteArray::number(m_eccPercent) + ',' + QByteArray::number(int(m_macro));
}

namespace {
// File id of a sequence: three digits from the whole data, so that sequences differ.
QByteArray fileIdOf(const QByteArray &data)
{
    return QByteArray::number(qChecksum(data) % 900).rightJustified(3, '0');
}
} // namespace

// Splits the data into as few symbols as it needs: each segment the longest that still
// encodes (tried as the last of a long sequence, the largest control block).
bool Encoder::split(ObjectRecord &record)
{
    record.split = true;
    record.segments.clear();
    const QByteArray &data = record.data;
    // The same data with the same settings splits the same way.
    if (!m_splitData.isNull() && m_splitData == data && m_splitSettings == settings()) {
        record.segments = m_splitSegments;
        return true;
    }
    const QByteArray id = fileIdOf(data);
    if (encodes(data, 0, 1, id, false)) {
        record.segments.push_back(data);
        remember(record);
        return true;
    }
    if (!m_macro)
        return false;
    qsizetype at = 0;
    while (at < data.size()) {
        qsizetype low = 1, high = std::min<qsizetype>(data.size() - at, 1200);
        if (!encodes(data.mid(at, 1), kMaxSegments, kMaxSegments, id, false))
            return false;
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (encodes(data.mid(at, mid), kMaxSegments, kMaxSegments, id, false))
                low = mid;
            else
                high = mid - 1;
        }
        record.segments.push_back(data.mid(at, low));
        at += low;
        if (record.segments.size() > size_t(kMaxSegments))
            return false;
    }
    remember(record);
    return true;
}

void Encoder::remember(const ObjectRecord &record)
{
    m_splitData = record.data;
    m_splitSettings = settings();
    m_splitSegments = record.segments;
}

qint16 Encoder::PDFEncode(ObjectRecord &input, qint16 options)
{
    if (input.mode != 1 || options != 0)
        return -2;
    if (!input.split && !split(input)) {
        m_blockCount = 0;
        return m_macro ? -2 : -1;
    }
    m_blockCount = qint32(input.segments.size());
    if (m_blockLimit > 0 && m_blockCount > m_blockLimit)
        return -1;
    if (input.next >= m_blockCount)
        return 0;
    const int index = input.next + 1;
    const QByteArray &segment = input.segments[size_t(input.next)];
    if (m_blockCount == 1 && m_single && m_singleData == segment &&
        m_singleSettings == settings()) {
        m_last = m_single;
    } else if (!encodes(segment, index, m_blockCount, fileIdOf(input.data), true)) {
        return -2;
    }
    input.next = index;
    return qint16(index);
}

qint16 Encoder::PDFOutputAsDIBFile(qint32 format, qint16 options)
{
    const int kind = format & 0xFFFF;
    const int scale = (format >> 16) & 0xFFFF;
    if (kind != 1 || scale < 50 || scale > 1000 || options != 0)
        return 0;
    m_moduleScale = scale;
    return 1;
}

qint16 Encoder::PDFMakeImage(ObjectRecord &output, qint16 &detail)
{
    detail = 0;
    if (output.mode != 2 || !m_last || m_moduleScale == 0)
        return 1;
    zint_symbol *s = m_last->zint.get();
    QByteArray bmp;
    // A module of whole pixels is drawn here; another size through zint's raster.
    if (m_moduleScale % 50 != 0 || !moduleBmp(*s, m_moduleScale / 50, bmp)) {
        s->scale = float(m_moduleScale) / 100.0f;
        const int result = ZBarcode_Buffer(s, 0);
        if (result >= ZINT_ERROR || !s->bitmap) {
            detail = qint16(result);
            return 1;
        }
        bmp = monochromeBmp(*s);
    }
    // A bitmap file is read at once and then removed: written in place, without a sync,
    // and removed again when it could not be written whole. The file named for it is new
    // and empty: it is not truncated first, which would have the file system write it out
    // at its close, only to free it again a moment later.
    const QByteArray nombre = QFile::encodeName(output.path);
    const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    for (qsizetype hecho = 0; ok && hecho < bmp.size();) {
        const ssize_t n = ::write(fd, bmp.constData() + hecho, size_t(bmp.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        hecho += ok ? n : 0;
    }
    struct stat st;
    if (ok && (::fstat(fd, &st) != 0 ||
               (st.st_size > bmp.size() && ::ftruncate(fd, off_t(bmp.size())) != 0)))
        ok = false;
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (ok)
        return 0;
    QFile::remove(output.path);
    return 1;
}

void Encoder::PDFAbort(ObjectRecord &record)
{
    record = ObjectRecord();
}

} // namespace platform::pdf417

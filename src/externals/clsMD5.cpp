#include "externals/clsMD5.h"

#include "externals/FileErrors.h"
#include "platform/CodePages.h"
#include "platform/Folders.h"
#include "runtime/Error.h"

#include <QFile>

#include <cstring>
#include <limits>
#include <vector>

namespace externals {

namespace {

constexpr uint32_t kInitA = 0x67452301;
constexpr uint32_t kInitB = 0xEFCDAB89;
constexpr uint32_t kInitC = 0x98BADCFE;
constexpr uint32_t kInitD = 0x10325476;
constexpr int kKeyBlock = 64;
constexpr int kMaxMark = 64;
constexpr qint64 kReadSize = 1 << 16;

inline uint32_t rotl(uint32_t v, int s)
{
    return (v << s) | (v >> (32 - s));
}

inline uint32_t word(const uint8_t *p)
{
    uint32_t w;
    std::memcpy(&w, p, 4); // little-endian machine, as the digest reads its words
    return w;
}

// The four round functions of RFC 1321, in forms with fewer operations.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z)
{
    return z ^ (x & (y ^ z));
}
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z)
{
    return (x & z) + (y & ~z);
}
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ y ^ z;
}
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z)
{
    return y ^ (x | ~z);
}

} // namespace

// The message word and constant are added first: they do not wait for the last step.
#define QZ_MD5_STEP(f, a, b, c, d, x, t, s)                                                        \
    a += (x) + uint32_t(t);                                                                        \
    a += f(b, c, d);                                                                               \
    a = rotl(a, s) + b

void clsMD5::transformBlocks(const uint8_t *data, size_t blocks)
{
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (; blocks > 0; --blocks, data += 64) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i)
            x[i] = word(data + 4 * i);
        const uint32_t aa = a, bb = b, cc = c, dd = d;

        QZ_MD5_STEP(F, a, b, c, d, x[0], 0xd76aa478, 7);
        QZ_MD5_STEP(F, d, a, b, c, x[1], 0xe8c7b756, 12);
        QZ_MD5_STEP(F, c, d, a, b, x[2], 0x242070db, 17);
        QZ_MD5_STEP(F, b, c, d, a, x[3], 0xc1bdceee, 22);
        QZ_MD5_STEP(F, a, b, c, d, x[4], 0xf57c0faf, 7);
        QZ_MD5_STEP(F, d, a, b, c, x[5], 0x4787c62a, 12);
        QZ_MD5_STEP(F, c, d, a, b, x[6], 0xa8304613, 17);
        QZ_MD5_STEP(F, b, c, d, a, x[7], 0xfd469501, 22);
        QZ_MD5_STEP(F, a, b, c, d, x[8], 0x698098d8, 7);
        QZ_MD5_STEP(F, d, a, b, c, x[9], 0x8b44f7af, 12);
        QZ_MD5_STEP(F, c, d, a, b, x[10], 0xffff5bb1, 17);
        QZ_MD5_STEP(F, b, c, d, a, x[11], 0x895cd7be, 22);
        QZ_MD5_STEP(F, a, b, c, d, x[12], 0x6b901122, 7);
        QZ_MD5_STEP(F, d, a, b, c, x[13], 0xfd987193, 12);
        QZ_MD5_STEP(F, c, d, a, b, x[14], 0xa679438e, 17);
        QZ_MD5_STEP(F, b, c, d, a, x[15], 0x49b40821, 22);

        QZ_MD5_STEP(G, a, b, c, d, x[1], 0xf61e2562, 5);
        QZ_MD5_STEP(G, d, a, b, c, x[6], 0xc040b340, 9);
        QZ_MD5_STEP(G, c, d, a, b, x[11], 0x265e5a51, 14);
        QZ_MD5_STEP(G, b, c, d, a, x[0], 0xe9b6c7aa, 20);
        QZ_MD5_STEP(G, a, b, c, d, x[5], 0xd62f105d, 5);
        QZ_MD5_STEP(G, d, a, b, c, x[10], 0x02441453, 9);
        QZ_MD5_STEP(G, c, d, a, b, x[15], 0xd8a1e681, 14);
        QZ_MD5_STEP(G, b, c, d, a, x[4], 0xe7d3fbc8, 20);
        QZ_MD5_STEP(G, a, b, c, d, x[9], 0x21e1cde6, 5);
        QZ_MD5_STEP(G, d, a, b, c, x[14], 0xc33707d6, 9);
        QZ_MD5_STEP(G, c, d, a, b, x[3], 0xf4d50d87, 14);
        QZ_MD5_STEP(G, b, c, d, a, x[8], 0x455a14ed, 20);
        QZ_MD5_STEP(G, a, b, c, d, x[13], 0xa9e3e905, 5);
        QZ_MD5_STEP(G, d, a, b, c, x[2], 0xfcefa3f8, 9);
        QZ_MD5_STEP(G, c, d, a, b, x[7], 0x676f02d9, 14);
        QZ_MD5_STEP(G, b, c, d, a, x[12], 0x8d2a4c8a, 20);

        QZ_MD5_STEP(H, a, b, c, d, x[5], 0xfffa3942, 4);
        QZ_MD5_STEP(H, d, a, b, c, x[8], 0x8771f681, 11);
        QZ_MD5_STEP(H, c, d, a, b, x[11], 0x6d9d6122, 16);
        QZ_MD5_STEP(H, b, c, d, a, x[14], 0xfde5380c, 23);
        QZ_MD5_STEP(H, a, b, c, d, x[1], 0xa4beea44, 4);
        QZ_MD5_STEP(H, d, a, b, c, x[4], 0x4bdecfa9, 11);
        QZ_MD5_STEP(H, c, d, a, b, x[7], 0xf6bb4b60, 16);
        QZ_MD5_STEP(H, b, c, d, a, x[10], 0xbebfbc70, 23);
        QZ_MD5_STEP(H, a, b, c, d, x[13], 0x289b7ec6, 4);
        QZ_MD5_STEP(H, d, a, b, c, x[0], 0xeaa127fa, 11);
        QZ_MD5_STEP(H, c, d, a, b, x[3], 0xd4ef3085, 16);
        QZ_MD5_STEP(H, b, c, d, a, x[6], 0x04881d05, 23);
        QZ_MD5_STEP(H, a, b, c, d, x[9], 0xd9d4d039, 4);
        QZ_MD5_STEP(H, d, a, b, c, x[12], 0xe6db99e5, 11);
        QZ_MD5_STEP(H, c, d, a, b, x[15], 0x1fa27cf8, 16);
        QZ_MD5_STEP(H, b, c, d, a, x[2], 0xc4ac5665, 23);

        QZ_MD5_STEP(I, a, b, c, d, x[0], 0xf4292244, 6);
        QZ_MD5_STEP(I, d, a, b, c, x[7], 0x432aff97, 10);
        QZ_MD5_STEP(I, c, d, a, b, x[14], 0xab9423a7, 15);
        QZ_MD5_STEP(I, b, c, d, a, x[5], 0xfc93a039, 21);
        QZ_MD5_STEP(I, a, b, c, d, x[12], 0x655b59c3, 6);
        QZ_MD5_STEP(I, d, a, b, c, x[3], 0x8f0ccc92, 10);
        QZ_MD5_STEP(I, c, d, a, b, x[10], 0xffeff47d, 15);
        QZ_MD5_STEP(I, b, c, d, a, x[1], 0x85845dd1, 21);
        QZ_MD5_STEP(I, a, b, c, d, x[8], 0x6fa87e4f, 6);
        QZ_MD5_STEP(I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
        QZ_MD5_STEP(I, c, d, a, b, x[6], 0xa3014314, 15);
        QZ_MD5_STEP(I, b, c, d, a, x[13], 0x4e0811a1, 21);
        QZ_MD5_STEP(I, a, b, c, d, x[4], 0xf7537e82, 6);
        QZ_MD5_STEP(I, d, a, b, c, x[11], 0xbd3af235, 10);
        QZ_MD5_STEP(I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
        QZ_MD5_STEP(I, b, c, d, a, x[9], 0xeb86d391, 21);

        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
    m_state[0] = a;
    m_state[1] = b;
    m_state[2] = c;
    m_state[3] = d;
}

#undef QZ_MD5_STEP

void clsMD5::transform(const uint8_t *block)
{
    transformBlocks(block, 1);
}

clsMD5::clsMD5() = default;

QString clsMD5::strError() const
{
    return m_intError == 0 ? QString() : runtime::standardDescription(m_intError);
}

QString clsMD5::RegisterA() const
{
    return QString::number(qint32(m_state[0]));
}
QString clsMD5::RegisterB() const
{
    return QString::number(qint32(m_state[1]));
}
QString clsMD5::RegisterC() const
{
    return QString::number(qint32(m_state[2]));
}
QString clsMD5::RegisterD() const
{
    return QString::number(qint32(m_state[3]));
}

void clsMD5::MD5Init()
{
    m_state[0] = kInitA;
    m_state[1] = kInitB;
    m_state[2] = kInitC;
    m_state[3] = kInitD;
    m_count = 0;
}

void clsMD5::update(const uint8_t *data, qint64 length)
{
    if (length <= 0)
        return;
    if (length > qint64(std::numeric_limits<qint32>::max()) - m_count)
        runtime::raise(runtime::err::Overflow);
    const int used = m_count & 63;
    m_count += qint32(length);
    if (used > 0) {
        const int take = int(std::min<qint64>(64 - used, length));
        std::memcpy(m_buffer + used, data, size_t(take));
        data += take;
        length -= take;
        if (used + take < 64)
            return;
        transform(m_buffer);
    }
    const size_t blocks = size_t(length / 64);
    transformBlocks(data, blocks);
    data += blocks * 64;
    length -= qint64(blocks) * 64;
    if (length > 0)
        std::memcpy(m_buffer, data, size_t(length));
}

void clsMD5::MD5Update(qint32 InputLen, const QByteArray &InputBuffer)
{
    if (InputLen < 0)
        runtime::raise(runtime::err::InvalidCall);
    if (InputLen > InputBuffer.size())
        runtime::raise(runtime::err::SubscriptOutOfRange);
    update(reinterpret_cast<const uint8_t *>(InputBuffer.constData()), InputLen);
}

void clsMD5::MD5Final()
{
    // The bit length is counted in 32 bits: 2^28 bytes no longer fit.
    if (m_count > std::numeric_limits<qint32>::max() / 8)
        runtime::raise(runtime::err::Overflow);
    const uint32_t bits = uint32_t(m_count) * 8;
    uint8_t tail[128] = {};
    const int used = m_count & 63;
    std::memcpy(tail, m_buffer, size_t(used));
    tail[used] = 0x80;
    const int total = used < 56 ? 64 : 128;
    std::memcpy(tail + total - 8, &bits, 4); // the upper four length bytes stay 0
    transformBlocks(tail, size_t(total / 64));
}

QString clsMD5::GetValues() const
{
    static const char digits[] = "0123456789ABCDEF";
    QString hex;
    hex.reserve(32);
    for (uint32_t reg : m_state)
        for (int i = 0; i < 4; ++i) {
            const uint8_t byte = uint8_t(reg >> (8 * i));
            hex += QLatin1Char(digits[byte >> 4]);
            hex += QLatin1Char(digits[byte & 15]);
        }
    return hex;
}

qint32 clsMD5::LongLeftRotate(qint32 &value, qint32 &bits)
{
    bits %= 32;
    uint32_t v = uint32_t(value);
    if (bits > 0)
        v = rotl(v, bits);
    value = qint32(v);
    return value;
}

QByteArray clsMD5::keyBlock(const QString &key)
{
    QByteArray block(kKeyBlock, ' ');
    for (int i = 0; i < kKeyBlock && i < key.size(); ++i)
        block[i] = char(key.at(i).unicode() & 0xFF);
    return block;
}

QString clsMD5::DigestStrToHexStr(const QString &SourceString)
{
    MD5Init();
    bool representable = true;
    const QByteArray bytes = platform::toAnsi(SourceString, &representable);
    if (!representable)
        runtime::raise(runtime::err::Overflow);
    MD5Update(qint32(bytes.size()), bytes);
    MD5Final();
    return GetValues();
}

QString clsMD5::DigestFileToHexStr(const QString &FileName, qint32 p_lngLongitudMarca,
                                   const std::optional<QString> &p_strClave)
{
    m_intError = 0;
    m_strMarcaFichero.clear();
    // Each step that fails records its number (the first one counts) and the rest go on.
    auto fail = [this](int number) {
        if (m_intError == 0)
            m_intError = qint16(number);
    };
    auto attempt = [&](auto step) {
        try {
            step();
        } catch (const runtime::Error &e) {
            fail(e.number());
        } catch (const std::bad_alloc &) {
            fail(runtime::err::OutOfMemory);
        } catch (const std::exception &) {
            fail(runtime::err::DeviceIO);
        }
    };

    const QString path = platform::path::native(FileName);
    QFile file(path);
    const bool open = !FileName.trimmed().isEmpty() && file.open(QIODevice::ReadOnly);
    if (!open)
        fail(openErrorNumber(path));

    MD5Init();
    if (p_strClave)
        attempt([&] {
            const QByteArray block = keyBlock(*p_strClave);
            update(reinterpret_cast<const uint8_t *>(block.constData()), block.size());
        });

    qint64 dataLength = 0;
    if (open)
        attempt([&] {
            const qint64 size = file.size();
            if (size > std::numeric_limits<qint32>::max())
                runtime::raise(runtime::err::Overflow);
            dataLength = size - p_lngLongitudMarca;
        });

    if (open && dataLength > 0)
        attempt([&] {
            std::vector<uint8_t> buffer(static_cast<size_t>(kReadSize));
            qint64 left = dataLength;
            while (left > 0) {
                const qint64 got =
                    file.read(reinterpret_cast<char *>(buffer.data()), std::min(left, kReadSize));
                if (got <= 0)
                    runtime::raise(got == 0 ? runtime::err::InputPastEnd : runtime::err::DeviceIO);
                update(buffer.data(), got);
                left -= got;
            }
        });
    attempt([&] { MD5Final(); });

    if (open && p_lngLongitudMarca > 0)
        attempt([&] {
            if (dataLength < 0 || !file.seek(dataLength))
                runtime::raise(runtime::err::InvalidCall); // before the first byte
            if (p_lngLongitudMarca > kMaxMark)
                runtime::raise(runtime::err::SubscriptOutOfRange);
            const QByteArray mark = file.read(p_lngLongitudMarca);
            if (mark.size() != p_lngLongitudMarca)
                runtime::raise(runtime::err::InputPastEnd);
            if (mark.size() < 3)
                runtime::raise(runtime::err::InvalidCall);
            // One character per byte, of that code.
            m_strMarcaFichero = platform::fromAnsi(mark.mid(1, mark.size() - 3));
        });
    file.close();
    return GetValues();
}

} // namespace externals

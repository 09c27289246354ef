/*
 * Wraps the library's callback interface in two calls from one byte array to another. Each call
 * builds its own Io and work area, so nothing is kept between calls; the library pulls its input
 * through readPart and hands back its output through writePart.
 */
#pragma once

// StormLib's implementation of the same format, used as an outside reference.

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
unsigned implode(unsigned (*read)(char *, unsigned *, void *),
                 void (*write)(char *, unsigned *, void *), char *work, void *param, unsigned *type,
                 unsigned *dict);
unsigned explode(unsigned (*read)(char *, unsigned *, void *),
                 void (*write)(char *, unsigned *, void *), char *work, void *param);
}

namespace storm {

struct Io
{
    // Borrowed, not copied: the input must outlive the call.
    const QByteArray *in;
    qsizetype at = 0;
    QByteArray out;
};

// Returning 0 marks the end of the input. With 5000 bytes and requests of 2048, it gives 2048,
// 2048, 904 and then 0.
inline unsigned readPart(char *buffer, unsigned *size, void *param)
{
    auto *io = static_cast<Io *>(param);
    const qsizetype n = std::min<qsizetype>(*size, io->in->size() - io->at);
    std::memcpy(buffer, io->in->constData() + io->at, size_t(n));
    io->at += n;
    return unsigned(n);
}

inline void writePart(char *buffer, unsigned *size, void *param)
{
    static_cast<Io *>(param)->out.append(buffer, qsizetype(*size));
}

// Work areas well above what the library needs (36312 and 12596 bytes).
constexpr size_t kWorkSize = 1 << 17;

// 0 = success, as the library answers.
inline unsigned compress(const QByteArray &in, QByteArray &out, unsigned type, unsigned dict)
{
    std::vector<char> work(kWorkSize);
    Io io{&in, 0, {}};
    const unsigned result = ::implode(readPart, writePart, work.data(), &io, &type, &dict);
    // Copied even when the result is an error, so check the result before using out.
    out = io.out;
    return result;
}

inline unsigned decompress(const QByteArray &in, QByteArray &out)
{
    std::vector<char> work(kWorkSize);
    Io io{&in, 0, {}};
    const unsigned result = ::explode(readPart, writePart, work.data(), &io);
    out = io.out;
    return result;
}

} // namespace storm

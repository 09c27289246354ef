#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;

// PKWARE Data Compression Library streams ("implode"/"explode"): two header bytes
// (literal mode, log2(dictionary size) - 6), then an LSB-first bit stream of literals and
// length/distance pairs ended by the end code. No other framing: a stream is
// self-contained and readable by any implementation of the format.
namespace platform::dcl {

enum class Mode : int {
    Binary = 0, // literals as plain bytes
    Ascii = 1,  // literals in the fixed code tuned for text
};

// Results, numbered as the library's callers know them.
enum Status : int {
    Ok = 0,
    InvalidDictionarySize = 1,
    InvalidMode = 2,
    BadData = 3, // not a stream of this format, damaged or cut short
    Aborted = 4, // the output refused data
    InvalidHandle = 5,
    OutOfMemory = 6,
    SourceNotOpened = 100,
    DestinationNotCreated = 101,
    ReadFailed = 102,
    WriteFailed = 103,
};

// Dictionary sizes of the format; 4096 compresses best.
constexpr int kDictionary1024 = 1024;
constexpr int kDictionary2048 = 2048;
constexpr int kDictionary4096 = 4096;

// Fills up to `size` bytes at `buffer`; answers how many, 0 at the end, -1 on failure.
using Reader = std::function<qint64(char *buffer, qint64 size)>;
// Takes `size` bytes from `data`; false stops the work with Aborted.
using Writer = std::function<bool(const char *data, qint64 size)>;

// Streams: memory use stays bounded whatever the length.
int implode(const Reader &input, const Writer &output, Mode mode = Mode::Ascii,
            int dictionarySize = kDictionary4096);
int explode(const Reader &input, const Writer &output);

// Whole buffers. `output` is replaced.
int implode(const QByteArray &input, QByteArray &output, Mode mode = Mode::Ascii,
            int dictionarySize = kDictionary4096);
int explode(const QByteArray &input, QByteArray &output);

// Open devices, read from their current position to the end.
int implode(QIODevice &input, QIODevice &output, Mode mode = Mode::Ascii,
            int dictionarySize = kDictionary4096);
int explode(QIODevice &input, QIODevice &output);

// File to file. The destination is written to a temporary file in its own folder and
// renamed over it only on success, so a failure leaves any earlier destination as it was.
// Source and destination may be the same file.
int implodeFile(const QString &source, const QString &destination, Mode mode = Mode::Ascii,
                int dictionarySize = kDictionary4096);
int explodeFile(const QString &source, const QString &destination);

} // namespace platform::dcl

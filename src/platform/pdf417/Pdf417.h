#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// PDF417 encoder with the call protocol of the encoder library the barcode class drives,
// over zint. What the values mean here:
//
// - PDFSetDimType(type): 0 = the symbol's shape is given by rows and columns
//   (PDFSetRowCol). No other type is known (answer 0 = refused).
// - PDFSetRowCol(rows, columns): rows 3..90 and data columns 1..30, 0 = chosen by the
//   encoder. The programs pass (38, 0) and (58, 0): a fixed number of rows, as many
//   columns as the data needs. Other values are refused. Every symbol has exactly the rows
//   asked: data that would need more rows in one symbol is split into more symbols.
// - PDFSetECCPercent(p), p 0..99: the error-correction level of each symbol is the lowest
//   (0..8) whose 2^(level+1) correction codewords are at least p percent of the symbol's
//   data codewords. 10 gives level 3 for some 100 data codewords and level 6 for a full
//   symbol.
// - MPDFEnable(): data that does not fit one symbol is split into a Macro PDF417 sequence
//   (structured append: segment index, file id and segment count in every symbol). Without
//   it such data fails to encode.
// - MPDFBlockCount(n): the block limit, the largest number of symbols a sequence may
//   take; -1 = no limit other than the format's 99999. Data that needs more fails.
// - MakeFilenameObject(record, mode, path): mode 1 = the file whose bytes are encoded
//   (read at this call), mode 2 = the bitmap file to write. Answers 1 when ready, 0 if not.
// - PDFEncode(record, 0): encodes the record's next symbol; answers its number from 1,
//   0 when all were encoded, -1 when more symbols are needed than allowed (block limit, or
//   Macro PDF417 off), -2 when the data cannot be encoded.
// - MPDFQueryBlockCount(): the number of symbols of the data last encoded.
// - PDFOutputAsDIBFile(format, options): format 0x00640001 = low word 1 for a
//   device-independent bitmap file of one bit per pixel (black on white), high word the
//   module size in percent of the base module (100 = 2 pixels wide, rows 3 modules
//   high); options 0 = none. Answers 1 when accepted, 0 otherwise. The bitmaps are of
//   200 dots per inch (the base module 0.254 mm wide), a size that common scanners read:
//   a symbol of 38 rows prints 30 mm high.
// - PDFMakeImage(outputRecord, detail): writes the symbol last encoded as a bitmap file at
//   the record's path, a file read at once (no sync; a file that could not be written
//   whole is removed); answers 0 on success, and `detail` is 0 or zint's error number.
// - PDFAbort(record): ends the record's work.
namespace platform::pdf417 {

struct Symbol;

// Storage for one input or output, owned by the caller.
struct ObjectRecord
{
    ObjectRecord();
    ~ObjectRecord();
    ObjectRecord(ObjectRecord &&) noexcept;
    ObjectRecord &operator=(ObjectRecord &&) noexcept;

    int mode = 0; // 0 = none, 1 = data to encode, 2 = bitmap to write
    QString path;
    QByteArray data;
    std::vector<QByteArray> segments; // split when first encoded
    int next = 0;                     // segments already encoded
    bool split = false;
};

class Encoder
{
public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder &) = delete;
    Encoder &operator=(const Encoder &) = delete;

    static constexpr qint32 kDibMonochrome = 0x00640001;

    qint16 PDFSetDimType(qint16 type);
    qint16 PDFSetRowCol(qint16 rows, qint16 columns);
    qint16 PDFSetECCPercent(qint16 percent);
    void MPDFEnable();
    qint16 MPDFBlockCount(qint32 count);
    qint16 MakeFilenameObject(ObjectRecord &record, qint16 mode, const QString &path);
    // Mode 1 with the bytes given instead of read from a file. Answers 1.
    qint16 MakeDataObject(ObjectRecord &record, const QByteArray &data);
    qint16 PDFEncode(ObjectRecord &input, qint16 options);
    qint32 MPDFQueryBlockCount() const { return m_blockCount; }
    qint16 PDFOutputAsDIBFile(qint32 format, qint16 options);
    qint16 PDFMakeImage(ObjectRecord &output, qint16 &detail);
    void PDFAbort(ObjectRecord &record);

    // The error-correction level for a number of data codewords.
    int eccLevel(int dataCodewords) const;

private:
    bool split(ObjectRecord &record);
    void remember(const ObjectRecord &record);
    // Encodes one symbol with the settings in force, false when it does not encode or not
    // with the rows asked; keeps it as the last symbol if asked.
    bool encodes(const QByteArray &segment, int index, int count, const QByteArray &fileId,
                 bool keep);
    QByteArray settings() const;

    int m_rows = 0;
    int m_columns = 0;
    int m_eccPercent = 10;
    bool m_macro = false;
    qint32 m_blockLimit = -1;
    qint32 m_blockCount = 0;
    int m_moduleScale = 0;          // percent; 0 = no bitmap output chosen
    std::shared_ptr<Symbol> m_last; // the symbol last encoded
    // The last split, and the last data that fitted one symbol, with their settings: a
    // second pass over the same data (count, then encode) neither splits nor encodes again.
    QByteArray m_splitData, m_splitSettings;
    std::vector<QByteArray> m_splitSegments;
    std::shared_ptr<Symbol> m_single;
    QByteArray m_singleData, m_singleSettings;
};

} // namespace platform::pdf417

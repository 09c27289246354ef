/*
 * Turns a bitmap file into the bytes and sequence fields of the PDF417 symbol drawn in it, so that
 * tests can compare them with what went into the encoder. A file that cannot be loaded or decoded
 * gives the default Decoded, with ok false.
 */
#pragma once

// Reads PDF417 bitmap files back with zxing-cpp, an outside decoder.

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QByteArray>
#include <QImage>
#include <QString>

namespace barcode {

struct Decoded
{
    bool ok = false;
    QByteArray bytes;
    int index = -1; // place in a Macro PDF417 sequence from 0; -1 outside one
    int count = -1;
    QString id;
};

inline Decoded readPdf417(const QString &bitmapPath)
{
    Decoded d;
    QImage image(bitmapPath);
    if (image.isNull())
        return d;
    image = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points at the pixels, so image must outlive it; the stride is passed because
    // QImage pads scan lines to four bytes.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                ZXing::ImageFormat::Lum, int(image.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return d;
    d.ok = true;
    const auto &bytes = result.bytes();
    d.bytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    d.index = result.sequenceIndex();
    d.count = result.sequenceSize();
    d.id = QString::fromStdString(result.sequenceId());
    return d;
}

} // namespace barcode

/*
 * Keeps one print document open for the whole process and hands drawing code its painter. Printer,
 * orientation, title and PDF path wait in a single shared Estado until the first call to pintor()
 * opens a document with them; changing them later leaves the open document as it began. Later
 * calls return the same painter, after starting a new sheet if NuevaPagina() asked for one. A
 * sheet that cannot be started is remembered and makes FinalizarDocumento() return false. Picture
 * printing draws through that painter, while the picture check and the text alignment leave the
 * shared state alone.
 */
#include "printing/B_Impresion.h"

#include "platform/Folders.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/PrintTwips.h"
#include "platform/print/Printers.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace printing::B_Impresion {

namespace {

// A picture kept decoded, with what its file was when it was read.
struct ImagenConservada
{
    QImage imagen;
    QDateTime modificada;
    // No file has this size, so an entry just created in the map cannot pass for an up-to-date
    // one.
    qint64 tamano = -1;
};

struct Estado
{
    QString impresora;
    int32_t orientacion = 1;
    QString titulo;
    // Tells a title set to empty text from one not set; the application name stands in for the
    // latter.
    bool tituloFijado = false;
    QString ficheroPdf;
    QString nombreDocumento;
    std::unique_ptr<platform::PrintDocument> documento;
    bool hojaPendiente = false; // nuevaPagina() was called after a drawing
    bool hojaUsada = false;     // something was drawn on the current sheet
    bool fallo = false;         // a sheet of the open document could not be drawn
    // Text of the last failure. A later success does not clear it, so a caller must compare it
    // with the text from before to see whether it is new.
    QString error;
    QString ultimoFichero;
    std::map<std::pair<QString, bool>, ImagenConservada> imagenes; // (path, white transparent)
};

// Built on first use and destroyed with the other statics, after main; a document still open is
// delivered earlier, by the post routine registered in pintor().
Estado &estado()
{
    static Estado e;
    return e;
}

QPageLayout disposicion(const QString &impresora, bool pdf)
{
    const auto orientacion =
        estado().orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A PDF sheet is printable to its edges; a printer keeps its own margins.
    Q_UNUSED(impresora);
    return QPageLayout(QPageSize(QPageSize::A4), orientacion,
                       pdf ? QMarginsF(0, 0, 0, 0) : QMarginsF(5, 5, 5, 5),
                       QPageLayout::Millimeter);
}

// One bit per pixel, black and white: black first, as a PDF stores a 1-bit image.
bool esBlancoYNegro(const QImage &imagen)
{
    if (imagen.depth() != 1 || imagen.colorCount() != 2)
        return false;
    // Alpha is forced to opaque on both sides, so only the colours themselves are compared.
    const QRgb a = imagen.color(0) | 0xFF000000u, b = imagen.color(1) | 0xFF000000u;
    const QRgb negro = qRgb(0, 0, 0), blanco = qRgb(255, 255, 255);
    return (a == negro && b == blanco) || (a == blanco && b == negro);
}

// Returns a null image when the file cannot be decoded; callers test for that.
QImage leerImagen(const QString &ruta, bool blancoTransparente)
{
    QImage imagen(ruta);
    if (imagen.isNull())
        return imagen;
    if (blancoTransparente) {
        // With 32 bits per pixel each scan line can be read as an array of QRgb. The test below
        // ignores alpha and takes pure white only: FFFFFF becomes transparent, FEFEFE stays.
        imagen = imagen.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < imagen.height(); ++y) {
            auto *fila = reinterpret_cast<QRgb *>(imagen.scanLine(y));
            for (int x = 0; x < imagen.width(); ++x)
                if ((fila[x] & 0x00FFFFFFu) == 0x00FFFFFFu)
                    fila[x] = 0;
        }
    } else if (esBlancoYNegro(imagen)) {
        // Settles the bit order too, as a 1-bit image may also come as Format_MonoLSB.
        imagen = imagen.convertToFormat(QImage::Format_Mono);
        // With white as colour 0, bits and colour table are swapped together, so the picture looks
        // the same: a white pixel goes from bit 0 to bit 1, and entry 1 is now white.
        if ((imagen.color(0) & 0x00FFFFFFu) != 0) {
            imagen.invertPixels();
            imagen.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        }
    }
    return imagen;
}

} // namespace

QString impresoraActual()
{
    return estado().impresora.isEmpty() ? platform::printers::defaultPrinterName()
                                        : estado().impresora;
}

void setImpresoraActual(const QString &p_strNombre)
{
    estado().impresora = p_strNombre;
}

int32_t lngOrientacion()
{
    return estado().orientacion;
}

void setOrientacion(int32_t p_lngOrientacion)
{
    estado().orientacion = p_lngOrientacion;
}

QString strTituloPrograma()
{
    return estado().tituloFijado ? estado().titulo : QCoreApplication::applicationName();
}

void setTituloPrograma(const QString &p_strTitulo)
{
    estado().titulo = p_strTitulo;
    estado().tituloFijado = true;
}

void setNombreDocumento(const QString &p_strNombre)
{
    estado().nombreDocumento = p_strNombre;
}

// The painter belongs to the open document: fetch it again for each drawing and do not keep it
// past FinalizarDocumento() or AbandonarDocumento().
QPainter *pintor()
{
    Estado &e = estado();
    if (!e.documento) {
        auto doc = std::make_unique<platform::PrintDocument>();
        doc->setFileStem(e.nombreDocumento);
        const QString impresora = impresoraActual();
        const bool pdf = !e.ficheroPdf.isEmpty() || platform::printers::isPdfPrinter(impresora);
        if (!doc->begin(impresora, strTituloPrograma(), disposicion(impresora, pdf),
                        e.ficheroPdf)) {
            e.error = doc->lastError();
            // No document is kept, so the next drawing tries to begin again, and a
            // FinalizarDocumento() before that reports the failure.
            e.fallo = true;
            return nullptr;
        }
        e.documento = std::move(doc);
        // A document still open when the application goes is delivered, as the line
        // printer's is.
        static const bool alSalir = [] {
            // Qt runs post routines while the application object is being destroyed. The static
            // registers this one once per process, however many documents are begun.
            qAddPostRoutine([] { FinalizarDocumento(); });
            return true;
        }();
        Q_UNUSED(alSalir);
        e.hojaPendiente = false;
        e.hojaUsada = false;
        e.fallo = false;
        // The printer's own font until a field sets one.
        QFont letra(platform::resolveFont(QStringLiteral("Courier New")).family);
        letra.setPointSizeF(8);
        e.documento->painter().setFont(letra);
        // Has to come after the document is stored in the state, since it does nothing without
        // one.
        PrepararImpresora();
    } else if (e.hojaPendiente) {
        // On failure hojaPendiente stays set, so the next drawing asks for the sheet again instead
        // of painting over the previous one.
        if (!e.documento->newPage()) {
            e.error = e.documento->lastError();
            e.fallo = true;
            return nullptr;
        }
        e.hojaPendiente = false;
        PrepararImpresora();
    }
    // Set as soon as the painter is handed out, whether or not the caller draws; from here
    // NuevaPagina() has a sheet to end.
    e.hojaUsada = true;
    return &e.documento->painter();
}

int intResolucion()
{
    return estado().documento ? estado().documento->resolution() : 0;
}

bool booDocumentoAbierto()
{
    return estado().documento != nullptr;
}

QString strUltimoError()
{
    return estado().error;
}

bool booPintarImagen(const QString &p_strRuta, double p_dblX, double p_dblY,
                     bool p_booBlancoTransparente, QString *p_strError, bool p_booConservar)
{
    // Writes the reason if the caller wants it and gives false, so each check can fail in one
    // return.
    auto falla = [&](const QString &texto) {
        if (p_strError)
            *p_strError = texto;
        return false;
    };
    const QString ruta = platform::path::native(p_strRuta);
    const QFileInfo fichero(ruta);
    if (ruta.isEmpty() || !fichero.isFile())
        return falla(runtime::standardDescription(runtime::err::FileNotFound) +
                     QStringLiteral(" '%1'").arg(p_strRuta));
    QImage imagen;
    if (p_booConservar) {
        // The white flag is part of the key because the two variants hold different pixels. A
        // missing entry is created empty and filled just below; a failed read stays null and is
        // tried again next time.
        ImagenConservada &c = estado().imagenes[{ruta, p_booBlancoTransparente}];
        if (c.imagen.isNull() || c.modificada != fichero.lastModified() ||
            c.tamano != fichero.size()) {
            c = {leerImagen(ruta, p_booBlancoTransparente), fichero.lastModified(), fichero.size()};
        }
        // QImage shares its pixels between copies, so this does not duplicate the kept picture.
        imagen = c.imagen;
    } else {
        imagen = leerImagen(ruta, p_booBlancoTransparente);
    }
    if (imagen.isNull())
        return falla(QStringLiteral("Imagen no válida '%1'").arg(p_strRuta));
    // Asked for after the picture has been read, so a missing or invalid file neither opens a
    // document nor starts a sheet.
    QPainter *p = pintor();
    if (!p)
        return falla(strUltimoError());
    // Must follow pintor(): without an open document the resolution is 0 and the picture would
    // have no size.
    const int ppp = intResolucion();
    // Dots per metre to device units: 0.0254 m per inch.
    const double ancho = imagen.dotsPerMeterX() > 0
                             ? imagen.width() / (imagen.dotsPerMeterX() * 0.0254) * ppp
                             : platform::twipsToDevice(imagen.width() * 15.0, ppp);
    // Each axis uses its own density. 300 dots at 11811 per metre are about one inch, so 600 units
    // at 600 per inch. Without a density a dot counts as 15 twips: 96 dots make 1440 twips, also
    // one inch.
    const double alto = imagen.dotsPerMeterY() > 0
                            ? imagen.height() / (imagen.dotsPerMeterY() * 0.0254) * ppp
                            : platform::twipsToDevice(imagen.height() * 15.0, ppp);
    p->drawImage(QRectF(platform::twipsToDevice(p_dblX, p_dblY, ppp), QSizeF(ancho, alto)), imagen);
    return true;
}

namespace {

// The CRC-32 that PNG uses, one byte at a time through a table built on the first call. Entry 128,
// for example, is shifted down to 1 in seven steps and the eighth gives 0xEDB88320.
quint32 crc32(const char *p_datos, qsizetype p_n)
{
    static const auto tabla = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < p_n; ++i)
        c = tabla[(c ^ uchar(p_datos[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Reads four bytes, highest first: 00 00 00 0D gives 13. The uchar casts keep bytes above 7F from
// being sign-extended.
quint32 grande(const char *p)
{
    return quint32(uchar(p[0])) << 24 | quint32(uchar(p[1])) << 16 | quint32(uchar(p[2])) << 8 |
           quint32(uchar(p[3]));
}

// The chunks of a PNG, each whole with its checksum: IHDR first, image data, IEND last.
bool booPngEntero(const QByteArray &b)
{
    static const QByteArray firma("\x89PNG\r\n\x1a\n", 8);
    if (!b.startsWith(firma))
        return false;
    bool datos = false;
    // A chunk is length (4), type (4), data and checksum (4), so 12 bytes besides its data. The
    // condition keeps those fields inside the buffer; an IHDR with 13 data bytes moves i from 8 to
    // 33.
    for (qsizetype i = 8; i + 12 <= b.size();) {
        const quint32 largo = grande(b.constData() + i);
        // Compared with what is left rather than added to i, so a huge length is refused before it
        // is used as an offset.
        if (largo > quint32(b.size() - i - 12))
            return false;
        const QByteArrayView tipo(b.constData() + i + 4, 4);
        // The checksum covers type and data but not the length, and is stored right after the
        // data.
        if (crc32(b.constData() + i + 4, qsizetype(largo) + 4) !=
            grande(b.constData() + i + 8 + largo))
            return false;
        if (i == 8 && tipo != QByteArrayView("IHDR"))
            return false;
        datos = datos || tipo == QByteArrayView("IDAT");
        i += 12 + qsizetype(largo);
        // The end chunk decides: image data must have been seen and no byte may follow.
        if (tipo == QByteArrayView("IEND"))
            return datos && i == b.size();
    }
    return false;
}

} // namespace

bool booComprobarImagen(const QString &p_strRuta, QString *p_strError)
{
    auto falla = [&](const QString &texto) {
        if (p_strError)
            *p_strError = texto;
        return false;
    };
    const QString ruta = platform::path::native(p_strRuta);
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile())
        return falla(runtime::standardDescription(runtime::err::FileNotFound) +
                     QStringLiteral(" '%1'").arg(p_strRuta));
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        return falla(runtime::standardDescription(runtime::err::PathFileAccess) +
                     QStringLiteral(" '%1'").arg(p_strRuta));
    // Read once into memory, so that the image reader and the chunk check look at the same bytes.
    const QByteArray bytes = fichero.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader lector(&buffer);
    const bool png = lector.format() == "png";
    // Formats other than PNG pass on a recognised header with a valid size; their image data is
    // not examined.
    if (!lector.canRead() || !lector.size().isValid() || (png && !booPngEntero(bytes)))
        return falla(QStringLiteral("Imagen no válida '%1'").arg(p_strRuta));
    return true;
}

// Changes the weight alone; family and size stay as last set on the painter. Without a document
// there is nothing to do, as pintor() calls this when it begins one.
void PrepararImpresora()
{
    Estado &e = estado();
    if (!e.documento)
        return;
    QPainter &p = e.documento->painter();
    QFont f = p.font();
    f.setBold(false);
    p.setFont(f);
    p.setBackgroundMode(Qt::TransparentMode);
}

void NuevaPagina()
{
    Estado &e = estado();
    // A second call with no drawing in between changes nothing: draw, end, end, draw gives two
    // sheets.
    if (e.documento && e.hojaUsada) {
        e.hojaPendiente = true;
        e.hojaUsada = false;
    }
}

bool FinalizarDocumento()
{
    Estado &e = estado();
    e.nombreDocumento.clear();
    if (!e.documento) {
        // No document may mean that beginning one failed; that is reported once and then
        // forgotten.
        const bool ok = !e.fallo;
        e.fallo = false;
        return ok;
    }
    // Taken out of the state first, so no document counts as open while this one is being ended;
    // it is destroyed on return.
    std::unique_ptr<platform::PrintDocument> doc = std::move(e.documento);
    bool ok = doc->end();
    if (!ok)
        e.error = doc->lastError();
    // A delivered document still gives false if one of its sheets could not be started.
    ok = ok && !e.fallo;
    e.ultimoFichero = doc->outputFile();
    e.fallo = false;
    e.hojaPendiente = false;
    e.hojaUsada = false;
    return ok;
}

void AbandonarDocumento()
{
    Estado &e = estado();
    e.nombreDocumento.clear();
    if (e.documento)
        e.documento->abandon();
    e.documento.reset();
    e.fallo = false;
    e.hojaPendiente = false;
    e.hojaUsada = false;
}

QString strUltimoFichero()
{
    return estado().ultimoFichero;
}

void setFicheroPdf(const QString &p_strRuta)
{
    estado().ficheroPdf = p_strRuta;
}

// Pads on the left; text that is too long keeps its end: "42" in 5 gives three spaces and "42",
// "12345" in 3 gives "345". A negative length returns the text as it is.
QString strAlinearDer(const QString &p_strTexto, int16_t p_intLongitud)
{
    if (p_intLongitud < 0)
        return p_strTexto;
    const int n = int(p_strTexto.size());
    if (n >= p_intLongitud)
        return runtime::right(p_strTexto, p_intLongitud);
    return runtime::space(p_intLongitud - n) + p_strTexto;
}

// Pads on the right; text that is too long keeps its start: "12345" in 3 gives "123".
QString strAlinearIzq(const QString &p_strTexto, int16_t p_intLongitud)
{
    if (p_intLongitud < 0)
        return p_strTexto;
    const int n = int(p_strTexto.size());
    if (n >= p_intLongitud)
        return runtime::left(p_strTexto, p_intLongitud);
    return p_strTexto + runtime::space(p_intLongitud - n);
}

QString strAlinearCen(const QString &p_strTexto, int16_t p_intLongitud)
{
    if (p_intLongitud < 0)
        return p_strTexto;
    const int n = int(p_strTexto.size());
    if (n >= p_intLongitud)
        return runtime::left(p_strTexto, p_intLongitud);
    const int hueco = p_intLongitud - n;
    // An odd gap is split unevenly: "AB" in 5 leaves 3, and 1.5 rounds to 2 spaces after and 1
    // before; a gap of 5 puts 2 after and 3 before.
    const int despues = int(std::nearbyint(hueco / 2.0)); // halves to even
    return runtime::space(hueco - despues) + p_strTexto + runtime::space(despues);
}

QString strAlinear(const QString &p_strAlineacion, const QString &p_strTexto, int16_t p_intLongitud)
{
    const QString codigo = runtime::uCase(runtime::trim(p_strAlineacion));
    if (codigo == QLatin1String("D"))
        return strAlinearDer(p_strTexto, p_intLongitud);
    if (codigo == QLatin1String("C"))
        return strAlinearCen(p_strTexto, p_intLongitud);
    if (codigo == QLatin1String("I"))
        return strAlinearIzq(p_strTexto, p_intLongitud);
    return QString();
}

} // namespace printing::B_Impresion

#pragma once

#include <QString>
#include <cstdint>

class QPainter;

namespace printing {

// Printer set-up and text justification of the page-layout printing. The current
// printer, its orientation and the open document belong to the process: one document
// begins with the first drawing after the start or after finalizarDocumento() and
// collects every page until then. Page breaks are lazy: nuevaPagina() only marks that
// the next drawing starts a sheet, so no blank sheet is left behind.
namespace B_Impresion {

// The printer the next document goes to, by the printer service's name; empty for the
// service's default (empty when there is no printer).
QString impresoraActual();
void setImpresoraActual(const QString &p_strNombre);
// 1 portrait, 2 landscape; other values print portrait. Read when a document begins.
int32_t lngOrientacion();
void setOrientacion(int32_t p_lngOrientacion);
// The title print jobs take when their document begins (the program's title).
QString strTituloPrograma();
void setTituloPrograma(const QString &p_strTitulo);

// What the next document is, in the user's language: the name of the file it writes on
// "Fichero PDF" (the title's when empty). Forgotten once that document ends.
void setNombreDocumento(const QString &p_strNombre);

// The painter of the current sheet, in device units: begins the document or the sheet
// marked by nuevaPagina() when needed. Null when it cannot (the reason in
// strUltimoError()); the document then is not delivered whole.
QPainter *pintor();
// Device units per inch of the open document; 0 without one.
int intResolucion();
bool booDocumentoAbierto();
QString strUltimoError();

// Paints a picture file (PNG, JPEG, BMP ...) at its own physical size (its dots per
// metre) with its top-left corner at (X, Y) in twips; with p_booBlancoTransparente its
// white leaves the page untouched. A black-and-white picture of one bit per pixel is
// stored as such (lossless) in a PDF. With p_booConservar the decoded picture is kept for
// the process and read again only when its file changes (the same pictures on every
// sheet): a document then stores it once. False with the reason in *p_strError.
bool booPintarImagen(const QString &p_strRuta, double p_dblX, double p_dblY,
                     bool p_booBlancoTransparente, QString *p_strError = nullptr,
                     bool p_booConservar = false);

// Whether a picture file is there whole, without decoding it: a regular file that the
// image readers know, and for a PNG every chunk whole with its checksum, up to its end
// chunk. False with the reason in *p_strError.
bool booComprobarImagen(const QString &p_strRuta, QString *p_strError = nullptr);

// Font not bold, background transparent.
void PrepararImpresora();
// Ends the sheet: the next drawing starts a new one.
void NuevaPagina();
// Ends the open document so that its printer receives it. True when every sheet since it
// began was drawn and the document was delivered (true also with no document open).
bool FinalizarDocumento();
// Drops the open document without delivering it (tests, failures of the caller).
void AbandonarDocumento();
// The PDF file of the last document delivered to "Fichero PDF" or a PDF file; empty on a
// printer.
QString strUltimoFichero();
// The next documents write this PDF file instead of going to the printer (empty: back
// to the printer).
void setFicheroPdf(const QString &p_strRuta);

QString strAlinearDer(const QString &p_strTexto, int16_t p_intLongitud);
QString strAlinearIzq(const QString &p_strTexto, int16_t p_intLongitud);
QString strAlinearCen(const QString &p_strTexto, int16_t p_intLongitud);
// "D", "C" or "I" (trimmed, any case); any other code gives the empty text.
QString strAlinear(const QString &p_strAlineacion, const QString &p_strTexto,
                   int16_t p_intLongitud);

} // namespace B_Impresion

} // namespace printing

// Pictures of the print module, drawn at build time.
//
//   qzimagenes pagina <DEF_IMP.TXT> <page code> <source> <model> <file.PNG>
//       A4 portrait page background: the drawing of the source, and a frame around every
//       field of the page as the layout file places it, so that pictures and fields meet.
//   qzimagenes marca <file.bmp>      the test marking: mostly white, grey captions
//   qzimagenes icono <file.ico>      the progress window's icon
//
// Source lines (UTF-8, "@" separated, "{MODELO}" stands for the model; "#" lines are
// comments), positions in twips from the page's top-left corner:
//   TITULO@y@x@points@text     bold text        TEXTO@y@x@points@text   plain text
//   MARCO@y@x@height@width     rectangle        LINEA@y1@x1@y2@x2       line
//   FONDO@y@x@height@width     light grey area
// Every failure is written to the error output and ends with exit code 1.

#include "platform/CodePages.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstdio>
#include <stdexcept>

namespace {

struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QString &message)
{
    throw Failure(message.toStdString());
}

constexpr int kDpi = 150;
constexpr int kAnchoA4 = 11906; // twips
constexpr int kAltoA4 = 16838;
// Layout fields print in a fixed-pitch 8-point type: about 96 twips a character.
constexpr int kAnchoCaracter = 96;

double px(double twips)
{
    return twips * kDpi / 1440.0;
}

QImage lienzo(int anchoTwips, int altoTwips, QImage::Format formato)
{
    QImage imagen(qRound(px(anchoTwips)), qRound(px(altoTwips)), formato);
    const int dpm = qRound(kDpi / 0.0254);
    imagen.setDotsPerMeterX(dpm);
    imagen.setDotsPerMeterY(dpm);
    imagen.fill(Qt::white);
    return imagen;
}

QFont letra(double puntos, bool negrita)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(qMax(1, qRound(px(puntos * 20))));
    f.setBold(negrita);
    return f;
}

void guardar(const QImage &imagen, const QString &fichero, const char *formato)
{
    const QString temporal = fichero + QStringLiteral(".tmp");
    QImageWriter writer(temporal, formato);
    if (!writer.write(imagen))
        fail(QStringLiteral("%1: %2").arg(fichero, writer.errorString()));
    QFile::remove(fichero);
    if (!QFile::rename(temporal, fichero))
        fail(QStringLiteral("%1: cannot be written").arg(fichero));
}

QString leerUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1: cannot be read").arg(path));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        fail(QStringLiteral("%1: not UTF-8").arg(path));
    return text;
}

int numero(const QStringList &items, int i, const QString &where)
{
    bool ok = false;
    const int n = items.value(i).trimmed().toInt(&ok);
    if (!ok)
        fail(where + QStringLiteral("item %1 is not a number").arg(i + 1));
    return n;
}

void pagina(const QString &layout, const QString &codigo, const QString &fuente,
            const QString &modelo, const QString &salida)
{
    QImage imagen = lienzo(kAnchoA4, kAltoA4, QImage::Format_RGB32);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPen trazo(Qt::black, px(15));
    p.setPen(trazo);

    const QStringList lineas = leerUtf8(fuente).split(QLatin1Char('\n'));
    for (int i = 0; i < lineas.size(); ++i) {
        const QString linea = lineas.at(i).trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("%1:%2: ").arg(fuente).arg(i + 1);
        QStringList it = linea.split(QLatin1Char('@'));
        const QString tipo = it.value(0).trimmed();
        if (tipo == QStringLiteral("TITULO") || tipo == QStringLiteral("TEXTO")) {
            const QString texto =
                it.mid(4).join(QLatin1Char('@')).replace(QStringLiteral("{MODELO}"), modelo);
            p.setFont(letra(numero(it, 3, where), tipo == QStringLiteral("TITULO")));
            const QFontMetricsF m(p.font());
            p.drawText(QPointF(px(numero(it, 2, where)), px(numero(it, 1, where)) + m.ascent()),
                       texto);
        } else if (tipo == QStringLiteral("MARCO") || tipo == QStringLiteral("FONDO")) {
            const QRectF r(px(numero(it, 2, where)), px(numero(it, 1, where)),
                           px(numero(it, 4, where)), px(numero(it, 3, where)));
            if (tipo == QStringLiteral("FONDO"))
                p.fillRect(r, QColor(232, 232, 232));
            else
                p.drawRect(r);
        } else if (tipo == QStringLiteral("LINEA")) {
            p.drawLine(QPointF(px(numero(it, 2, where)), px(numero(it, 1, where))),
                       QPointF(px(numero(it, 4, where)), px(numero(it, 3, where))));
        } else {
            fail(where + QStringLiteral("unknown drawing %1").arg(tipo));
        }
    }

    // A frame for every field of the page; box numbers beside the boxes.
    QString texto;
    if (!platform::readAnsiFile(layout, texto))
        fail(QStringLiteral("%1: cannot be read").arg(layout));
    static const QRegularExpression casilla(QStringLiteral("^PARTIDA(\\d\\d)$"));
    int campos = 0;
    p.setFont(letra(6, true));
    for (const QString &l : texto.split(QStringLiteral("\r\n"))) {
        const QStringList it = l.split(QLatin1Char('@'));
        if (it.value(0).trimmed() != QStringLiteral("C") || it.value(1).trimmed() != codigo)
            continue;
        ++campos;
        const int y = it.value(2).toInt();
        const int x = it.value(3).toInt();
        const int longitud = it.value(13).toInt();
        const bool tabla = it.value(15).trimmed().toUpper() == QStringLiteral("S");
        if (it.value(8).trimmed() == QStringLiteral("B")) {
            // Room for the barcode of one block.
            p.drawRect(QRectF(px(x - 40), px(y - 40), px(7000), px(2300)));
            continue;
        }
        const double ancho = longitud * kAnchoCaracter + 80;
        if (tabla) {
            // Fifty rows at a pitch of 200 twips.
            p.setPen(QPen(QColor(170, 170, 170), px(8)));
            for (int fila = 0; fila <= 50; ++fila)
                p.drawLine(QPointF(px(x - 40), px(y - 20 + fila * 200)),
                           QPointF(px(x - 40 + ancho), px(y - 20 + fila * 200)));
            p.drawLine(QPointF(px(x - 40), px(y - 20)), QPointF(px(x - 40), px(y - 20 + 50 * 200)));
            p.setPen(trazo);
            continue;
        }
        p.drawRect(QRectF(px(x - 40), px(y - 20), px(ancho), px(230)));
        const auto m = casilla.match(it.value(12).trimmed());
        if (m.hasMatch())
            p.drawText(QRectF(px(x - 360), px(y - 20), px(300), px(230)),
                       Qt::AlignRight | Qt::AlignVCenter, m.captured(1));
    }
    p.end();
    if (campos == 0)
        fail(QStringLiteral("%1: no field of page %2").arg(layout, codigo));
    guardar(imagen, salida, "png");
}

void marca(const QString &salida)
{
    QImage imagen = lienzo(7200, 4200, QImage::Format_RGB32);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(200, 200, 200));
    const QRectF todo(0, 0, imagen.width(), imagen.height());
    p.setFont(letra(40, true));
    p.drawText(todo.adjusted(0, 0, 0, -todo.height() / 2), Qt::AlignHCenter | Qt::AlignBottom,
               QStringLiteral("BORRADOR"));
    p.setFont(letra(24, true));
    p.drawText(todo.adjusted(0, todo.height() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("ZIRRIBORROA"));
    p.end();
    // Grey levels only: an 8-bit picture.
    guardar(imagen.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), salida, "bmp");
}

void icono(const QString &salida)
{
    QImage imagen(32, 32, QImage::Format_ARGB32);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet with lines and a folded corner, an arrow leaving it.
    p.setPen(QPen(QColor(40, 60, 110), 1.5));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF(
        {QPointF(5, 2), QPointF(20, 2), QPointF(26, 8), QPointF(26, 30), QPointF(5, 30)}));
    p.drawLine(QPointF(20, 2), QPointF(20, 8));
    p.drawLine(QPointF(20, 8), QPointF(26, 8));
    for (int y = 12; y <= 24; y += 4)
        p.drawLine(QPointF(9, y), QPointF(22, y));
    p.setPen(QPen(QColor(0, 130, 60), 3));
    p.drawLine(QPointF(16, 22), QPointF(29, 22));
    p.drawLine(QPointF(24, 17), QPointF(29, 22));
    p.drawLine(QPointF(24, 27), QPointF(29, 22));
    p.end();
    guardar(imagen, salida, "ico");
}

int run(const QStringList &args)
{
    if (args.size() == 7 && args.at(1) == QStringLiteral("pagina")) {
        pagina(args.at(2), args.at(3), args.at(4), args.at(5), args.at(6));
        return 0;
    }
    if (args.size() == 3 && args.at(1) == QStringLiteral("marca")) {
        marca(args.at(2));
        return 0;
    }
    if (args.size() == 3 && args.at(1) == QStringLiteral("icono")) {
        icono(args.at(2));
        return 0;
    }
    std::fputs("usage: qzimagenes pagina <DEF_IMP.TXT> <page> <source> <model> <file>\n"
               "       qzimagenes marca <file> | icono <file>\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const Failure &e) {
        std::fprintf(stderr, "qzimagenes: %s\n", e.what());
        return 1;
    }
}

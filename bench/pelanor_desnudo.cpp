// The print module's work done bare, with the libraries alone (Qt's QPdfWriter and
// widgets, zint's C API, libzip), as the yardstick of bench_pelanor. None of the system's
// code. Usage:
//
//   pelanor_desnudo arranque <definitions folder> <parameter file> <data file> <out folder>
//       reads every definition file into lines, copies the parameter and data files, shows a
//       window like the progress window (painted, so its fonts are loaded) and writes a
//       two-line errors file.
//   pelanor_desnudo papel <n> <picture> <texts> <barcode x,y twips> <payload bytes> <out>
//       n PDF files of one A4 page each, written and synced one by one: the form picture at
//       its size, the texts at their places, one PDF417 symbol of 38 rows from zint.
//   pelanor_desnudo internet <picture 1> <texts 1> <picture 2> <texts 2> <data file>
//                            <zip content> <out folder>
//       reads the data file, writes a zip of the content (libzip) and one PDF of two pages,
//       both synced.
//
// A texts file holds one word a line: "x y text", the word's top-left corner in points
// (as pdftotext -bbox gives it).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QWidget>

#include <zint.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

struct Palabra
{
    double x, y; // points
    QString texto;
};

QList<Palabra> leerTextos(const QString &fichero)
{
    QList<Palabra> r;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype a = l.indexOf(QLatin1Char(' ')), b = l.indexOf(QLatin1Char(' '), a + 1);
        if (a > 0 && b > a)
            r.append({l.left(a).toDouble(), l.mid(a + 1, b - a - 1).toDouble(), l.mid(b + 1)});
    }
    return r;
}

QFont letraFormulario()
{
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPointSizeF(8);
    return f;
}

void pintarTextos(QPainter &p, const QList<Palabra> &textos, int ppp)
{
    p.setFont(letraFormulario());
    const QFontMetricsF m(p.font(), p.device());
    for (const Palabra &w : textos)
        p.drawText(QPointF(w.x * ppp / 72.0, w.y * ppp / 72.0 + m.ascent()), w.texto);
}

void pintarImagen(QPainter &p, const QImage &imagen, double xTwips, double yTwips, int ppp)
{
    const double ancho = imagen.width() / (imagen.dotsPerMeterX() * 0.0254) * ppp;
    const double alto = imagen.height() / (imagen.dotsPerMeterY() * 0.0254) * ppp;
    p.drawImage(QRectF(xTwips * ppp / 1440, yTwips * ppp / 1440, ancho, alto), imagen);
}

// A PDF417 symbol of 38 rows as a 1-bit picture of 200 dots per inch.
QImage codigoDeBarras(const QByteArray &datos)
{
    zint_symbol *s = ZBarcode_Create();
    s->symbology = BARCODE_PDF417;
    s->input_mode = DATA_MODE;
    s->option_3 = 38;
    s->output_options = BARCODE_QUIET_ZONES;
    QImage imagen;
    if (ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char *>(datos.constData()),
                                   int(datos.size()), 0) < ZINT_ERROR) {
        imagen = QImage(s->bitmap_width, s->bitmap_height, QImage::Format_Mono);
        imagen.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        imagen.fill(1);
        for (int y = 0; y < s->bitmap_height; ++y)
            for (int x = 0; x < s->bitmap_width; ++x)
                if (s->bitmap[(y * s->bitmap_width + x) * 3] < 128)
                    imagen.setPixel(x, y, 0);
        imagen.setDotsPerMeterX(7874);
        imagen.setDotsPerMeterY(7874);
    }
    ZBarcode_Delete(s);
    return imagen;
}

QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

bool sincronizar(QFile &f)
{
    return f.flush() && ::fsync(f.handle()) == 0;
}

// Sees the window's first paint.
struct Pintada : QObject
{
    bool si = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        si = si || e->type() == QEvent::Paint;
        return false;
    }
};

int arranque(const QStringList &a)
{
    if (a.size() != 4)
        return 2;
    std::vector<QStringList> definiciones;
    for (const QFileInfo &f : QDir(a[0]).entryInfoList(QDir::Files)) {
        QFile d(f.filePath());
        if (d.open(QIODevice::ReadOnly))
            definiciones.push_back(QString::fromLatin1(d.readAll()).split(QStringLiteral("\r\n")));
    }
    QFile::remove(a[3] + QStringLiteral("/par.copia"));
    QFile::remove(a[3] + QStringLiteral("/datos.copia"));
    QFile::copy(a[1], a[3] + QStringLiteral("/par.copia"));
    QFile::copy(a[2], a[3] + QStringLiteral("/datos.copia"));

    QWidget ventana;
    ventana.setFixedSize(349, 148);
    auto *proceso = new QLabel(QStringLiteral("Procesando la declaración"), &ventana);
    proceso->setGeometry(12, 24, 325, 37);
    auto *porcentaje = new QLabel(QStringLiteral("0%"), &ventana);
    porcentaje->move(12, 70);
    auto *general = new QLabel(QStringLiteral("ZEL"), &ventana);
    general->setGeometry(12, 120, 221, 17);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), &ventana);
    cancelar->setGeometry(244, 112, 99, 29);
    Pintada pintada;
    ventana.installEventFilter(&pintada);
    ventana.show();
    for (int i = 0; i < 100 && !pintada.si; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    QFile errores(a[3] + QStringLiteral("/errores.desnudo"));
    if (!errores.open(QIODevice::WriteOnly))
        return 1;
    errores.write("00000 ----------      094 MEN   Inicio del proceso\r\n"
                  "00000                 209 MEN   Proceso terminado correctamente\r\n");
    return definiciones.empty() ? 1 : 0;
}

int papel(const QStringList &a)
{
    if (a.size() != 6)
        return 2;
    const int n = a[0].toInt();
    const QImage fondo(a[1]);
    const QList<Palabra> textos = leerTextos(a[2]);
    const double xBarras = a[3].section(QLatin1Char(','), 0, 0).toDouble();
    const double yBarras = a[3].section(QLatin1Char(','), 1, 1).toDouble();
    const int bytes = a[4].toInt();
    if (fondo.isNull() || textos.isEmpty() || bytes <= 0)
        return 1;
    for (int i = 1; i <= n; ++i) {
        QByteArray datos(bytes, Qt::Uninitialized);
        for (int k = 0; k < bytes; ++k)
            datos[k] = char((k * 131 + i * 7) & 0xFF);
        QFile f(QStringLiteral("%1/%2.pdf").arg(a[5]).arg(i));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        {
            QPdfWriter w(&f);
            w.setTitle(QStringLiteral("Mod.110 - Administración 1"));
            w.setResolution(600);
            w.setPageLayout(a4());
            QPainter p(&w);
            pintarImagen(p, fondo, 0, 0, 600);
            pintarTextos(p, textos, 600);
            const QImage barras = codigoDeBarras(datos);
            if (barras.isNull())
                return 1;
            pintarImagen(p, barras, xBarras, yBarras, 600);
        }
        if (!sincronizar(f))
            return 1;
    }
    return 0;
}

int internet(const QStringList &a)
{
    if (a.size() != 7)
        return 2;
    QFile datos(a[4]);
    if (!datos.open(QIODevice::ReadOnly))
        return 1;
    const QStringList lineas = QString::fromLatin1(datos.readAll()).split(QStringLiteral("\r\n"));
    QFile contenido(a[5]);
    if (lineas.isEmpty() || !contenido.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray cuerpo = contenido.readAll();

    const QByteArray zip = QFile::encodeName(a[6] + QStringLiteral("/envio.desnudo"));
    int error = 0;
    zip_t *z = zip_open(zip.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return 1;
    zip_source_t *fuente = zip_source_buffer(z, cuerpo.constData(), zip_uint64_t(cuerpo.size()), 0);
    if (!fuente || zip_file_add(z, "ZEL0000.TMP", fuente, ZIP_FL_OVERWRITE) < 0 ||
        zip_close(z) != 0)
        return 1;
    QFile archivo(QFile::decodeName(zip)); // the filing file is kept: synced, as the PDF
    if (!archivo.open(QIODevice::ReadWrite) || !sincronizar(archivo))
        return 1;

    QFile f(a[6] + QStringLiteral("/hoja.desnudo.pdf"));
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    {
        QPdfWriter w(&f);
        w.setTitle(QStringLiteral("Modelo 110 - Hoja Intenet"));
        w.setResolution(600);
        w.setPageLayout(a4());
        QPainter p(&w);
        for (int hoja = 0; hoja < 2; ++hoja) {
            if (hoja > 0)
                w.newPage();
            const QImage fondo(a[hoja * 2]);
            if (fondo.isNull())
                return 1;
            pintarImagen(p, fondo, 0, 0, 600);
            pintarTextos(p, leerTextos(a[hoja * 2 + 1]), 600);
        }
    }
    return sincronizar(f) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString modo = a.value(1);
    if (modo == QLatin1String("arranque"))
        return arranque(a.mid(2));
    if (modo == QLatin1String("papel"))
        return papel(a.mid(2));
    if (modo == QLatin1String("internet"))
        return internet(a.mid(2));
    std::fputs("usage: pelanor_desnudo arranque|papel|internet ...\n", stderr);
    return 2;
}

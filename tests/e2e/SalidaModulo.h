#pragma once

// What a run of the print module leaves behind, read with outside tools: the barcode of a
// PDF page, the seal of an Internet envelope, the records of an errors file.

#include "../platform/pdf417/BarcodeReader.h"
#include "StormOracle.h"
#include "platform/CodePages.h"
#include "records/clsProcesadorFicheros.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace e2e {

inline QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a program to its end; its standard output, its exit code in *codigo (-1 crashed).
inline QByteArray ejecutar(const QString &programa, const QStringList &args,
                           const QByteArray &entrada = {}, int *codigo = nullptr)
{
    QProcess p;
    p.start(programa, args);
    p.waitForStarted();
    if (!entrada.isEmpty())
        p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (codigo)
        *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// The page images of the PDF (pdfimages, into the folder given) read as PDF417 by zxing and
// expanded with StormLib; empty when no image decodes or the expansion fails.
inline QByteArray codigoBarrasExpandido(const QString &pdf, const QString &carpeta)
{
    QDir().mkpath(carpeta);
    ejecutar(QStringLiteral("pdfimages"),
             {QStringLiteral("-png"), pdf, carpeta + QStringLiteral("/i")});
    for (const QString &f :
         QDir(carpeta).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const barcode::Decoded d = barcode::readPdf417(carpeta + QLatin1Char('/') + f);
        if (!d.ok)
            continue;
        QByteArray expandido;
        return storm::decompress(d.bytes, expandido) == 0 ? expandido : QByteArray();
    }
    return QByteArray();
}

// The envelope's "HASH" element.
inline QByteArray selloDelSobre(const QByteArray &sobre)
{
    const int h = sobre.indexOf("<HASH>");
    const int fin = sobre.indexOf("</HASH>");
    return h < 0 || fin < h ? QByteArray() : sobre.mid(h + 6, fin - h - 6);
}

// The seal the envelope must carry: md5sum of the 64-byte key block and the head (what lies
// between "</RC>" and "</ENVIO>"), upper case.
inline QByteArray selloEsperado(const QByteArray &sobre, const QByteArray &clave)
{
    const int desde = sobre.indexOf("</RC>\r\n") + 7;
    const int hasta = sobre.lastIndexOf("\r\n</ENVIO>\r\n");
    if (desde < 7 || hasta < desde)
        return QByteArray();
    return ejecutar(QStringLiteral("md5sum"), {QStringLiteral("-")},
                    clave.leftJustified(64, ' ') + sobre.mid(desde, hasta - desde))
        .left(32)
        .toUpper();
}

// Empty when the zip passes `unzip -t`, holds one member, equal to the envelope given, and
// that envelope's seal is right for the key; else what is wrong.
inline QString fallosDelZip(const QString &zip, const QByteArray &sobreEsperado,
                            const QByteArray &clave)
{
    int codigo = -1;
    ejecutar(QStringLiteral("unzip"), {QStringLiteral("-t"), zip}, {}, &codigo);
    if (codigo != 0)
        return QStringLiteral("unzip -t: exit %1").arg(codigo);
    const QStringList miembros =
        QString::fromUtf8(ejecutar(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (miembros.size() != 1)
        return QStringLiteral("members: ") + miembros.join(QLatin1Char(','));
    const QByteArray sobre = ejecutar(QStringLiteral("unzip"), {QStringLiteral("-p"), zip});
    if (sobre.isEmpty() || sobre != sobreEsperado)
        return QStringLiteral("the member differs from the envelope kept");
    const QByteArray sello = selloEsperado(sobre, clave);
    if (sello.isEmpty() || selloDelSobre(sobre) != sello)
        return QStringLiteral("seal ") + QString::fromLatin1(selloDelSobre(sobre)) +
               QStringLiteral(", md5sum ") + QString::fromLatin1(sello);
    return QString();
}

// The errors file's records as "CODIGO TIPO", read with the record engine and F_LOG.TXT.
inline QStringList registrosErrores(const QString &errores, const QString &formatos)
{
    records::clsProcesadorFicheros log;
    if (!log.booFormatos_Cargar(formatos))
        return {QStringLiteral("<F_LOG.TXT not loaded>")};
    QString t;
    platform::readAnsiFile(errores, t);
    QStringList r;
    for (const QString &l : t.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        r << log.strFTO_ExtraerCampo(l, QStringLiteral("CODIGO"), QString(), 0).trimmed() +
                 QLatin1Char(' ') +
                 log.strFTO_ExtraerCampo(l, QStringLiteral("TIPO_ERROR"), QString(), 0).trimmed();
    return r;
}

} // namespace e2e

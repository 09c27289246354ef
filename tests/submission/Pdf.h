#pragma once

#include <QDir>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pdfprueba {

// The pages of a PDF as pdftotext -layout lays them out, each a list of lines without
// trailing blanks, empty lines at a page's end dropped.
inline QList<QStringList> paginas(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<QStringList> out;
    for (const QString &pagina :
         QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'))) {
        QStringList lineas;
        for (QString l : pagina.split(QLatin1Char('\n'))) {
            while (l.endsWith(QLatin1Char(' ')))
                l.chop(1);
            lineas << l;
        }
        while (!lineas.isEmpty() && lineas.last().isEmpty())
            lineas.removeLast();
        if (!lineas.isEmpty())
            out << lineas;
    }
    return out;
}

// "Pages:" of pdfinfo, -1 when it fails.
inline int numeroPaginas(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The PDF files of a folder.
inline QStringList pdfs(const QString &carpeta)
{
    return QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

} // namespace pdfprueba

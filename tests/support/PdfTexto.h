#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// The text of a PDF as pdftotext reads it at the pitch of the font (points per character),
// without the page margin, trailing blanks and final empty lines; empty when pdftotext
// fails.
inline QStringList textoPdf(const QString &pdf, double paso)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {"-fixed", QString::number(paso), "-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList lineas;
    qsizetype margen = -1;
    for (QString l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        l.replace(QLatin1Char('\f'), QString());
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
        if (!l.isEmpty()) {
            qsizetype blancos = 0;
            while (l.at(blancos) == QLatin1Char(' '))
                ++blancos;
            margen = margen < 0 ? blancos : qMin(margen, blancos);
        }
        lineas.append(l);
    }
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    for (QString &l : lineas)
        l = l.mid(qMax<qsizetype>(margen, 0));
    return lineas;
}

} // namespace testsupport

#pragma once

// Poppler's command-line tools as outside oracles for printed PDF files.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pdftools {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages of text as pdftotext -layout gives them, trailing blanks and empty lines left out.
inline QList<QStringList> pages(const QString &pdf)
{
    QList<QStringList> r;
    for (const QString &page :
         run("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).split(QLatin1Char('\f'))) {
        QStringList lines;
        for (QString l : page.split(QLatin1Char('\n'))) {
            while (l.endsWith(QLatin1Char(' ')))
                l.chop(1);
            if (!l.isEmpty())
                lines.append(l);
        }
        if (!lines.isEmpty())
            r.append(lines);
    }
    return r;
}

// Sheets as pdfinfo counts them; -1 when it cannot read the file.
inline int pageCount(const QString &pdf)
{
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline QString info(const QString &pdf, const QString &key)
{
    const auto m =
        QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(QRegularExpression::escape(key)),
                           QRegularExpression::MultilineOption)
            .match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace pdftools

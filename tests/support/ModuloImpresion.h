#pragma once

// Running the built print module in a test's own folders, and reading back its errors file.

#include "platform/CodePages.h"
#include "records/clsProcesadorFicheros.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

// Unattended and offscreen, its program folder `program`, its PDF files in `pdfFolder`,
// its Windows, data and settings folders below `work`; TMPDIR when `temporary` is given.
inline QProcessEnvironment printModuleEnvironment(const QString &work, const QString &program,
                                                  const QString &pdfFolder,
                                                  const QString &temporary = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QZ_UNATTENDED"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QZ_PDF_FOLDER"), pdfFolder);
    env.insert(QStringLiteral("QZ_PROGRAM_DIR"), program);
    env.insert(QStringLiteral("QZ_WINDOWS_DIR"), work + QStringLiteral("/win"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), work + QStringLiteral("/xdg"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work + QStringLiteral("/xdg"));
    if (!temporary.isEmpty())
        env.insert(QStringLiteral("TMPDIR"), temporary);
    return env;
}

// The description of the first record of `code` in an errors file, its continuation
// records' pieces joined by blanks; "" when there is none or a file cannot be read.
inline QString errorDescription(const QString &errorsFile, const QString &logFormat,
                                const QString &code)
{
    records::clsProcesadorFicheros log;
    QString text;
    if (!log.booFormatos_Cargar(logFormat) || !platform::readAnsiFile(errorsFile, text))
        return QString();
    QStringList pieces;
    for (const QString &l : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const auto field = [&](const char *name) {
            return log.strFTO_ExtraerCampo(l, QString::fromLatin1(name), QString(), 0).trimmed();
        };
        if (pieces.isEmpty() && field("CODIGO") == code)
            pieces << field("DESCRIPCION_ERROR");
        else if (!pieces.isEmpty() && field("TIPO_ERROR") == QLatin1String("-----"))
            pieces << field("DESCRIPCION_ERROR");
        else if (!pieces.isEmpty())
            break;
    }
    return pieces.join(QLatin1Char(' '));
}

} // namespace testsupport

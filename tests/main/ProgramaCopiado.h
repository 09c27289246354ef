#pragma once

// A copy of the program folder as the build lays it, in a temporary folder, named by
// QZ_PROGRAM_DIR for the life of the object, with its own Windows and per-user folders.

#include "ProgramaConstruido.h"
#include "platform/Folders.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <optional>

namespace maintest {

class ProgramaCopiado
{
public:
    ProgramaCopiado()
    {
        for (const char *name : {"QZ_PROGRAM_DIR", "QZ_WINDOWS_DIR", "XDG_DATA_HOME"})
            m_saved[name] =
                qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        m_ok = testsupport::copyBuiltProgram(programa());
        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(programa()));
        qputenv("QZ_WINDOWS_DIR", QFile::encodeName(ruta(QStringLiteral("windows"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(ruta(QStringLiteral("datos"))));
        platform::setProgramName(QStringLiteral("quelvix"));
    }
    ~ProgramaCopiado()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }

    bool ok() const { return m_ok; }
    QString ruta(const QString &name) const { return m_dir.filePath(name); }
    QString programa() const { return ruta(QStringLiteral("programa")); }
    QString ini() const { return programa() + QStringLiteral("/quelvix.INI"); }

private:
    QTemporaryDir m_dir;
    QHash<QByteArray, std::optional<QByteArray>> m_saved;
    bool m_ok = false;
};

} // namespace maintest

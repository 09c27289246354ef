#pragma once

// A program folder, a Windows folder and per-user folders of the test's own, set through
// the environment for the life of the object.

#include "platform/Folders.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <optional>

namespace maintest {

class EntornoPrograma
{
public:
    EntornoPrograma()
    {
        for (const char *name :
             {"QZ_PROGRAM_DIR", "QZ_WINDOWS_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            m_saved[name] =
                qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        QDir().mkpath(programa());
        QDir().mkpath(windows());
        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(programa()));
        qputenv("QZ_WINDOWS_DIR", QFile::encodeName(windows()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(ruta("datos-usuario")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(ruta("config-usuario")));
        platform::setProgramName(QStringLiteral("quelvix"));
    }
    ~EntornoPrograma()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
        // A folder made read-only by a test must not stop the clean-up.
        QFile::setPermissions(programa(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }

    QString ruta(const QString &name) const { return m_dir.filePath(name); }
    QString programa() const { return ruta(QStringLiteral("Programa")); }
    QString windows() const { return ruta(QStringLiteral("Windows")); }
    QString ini() const { return programa() + QStringLiteral("/quelvix.INI"); }

private:
    QTemporaryDir m_dir;
    QHash<QByteArray, std::optional<QByteArray>> m_saved;
};

} // namespace maintest

#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace general {

// Temporary files: folder + up to three characters of the prefix ("_$$" by default) + a
// hexadecimal number + ".TMP". Every file named is created here, empty, exclusively and
// readable by its owner only. A new name forgets the one held but keeps its file; Borrar
// deletes every file this instance created that is still the one it created. Releasing
// the instance deletes nothing. Nothing is shown.
class clsFicheroTemporal
{
public:
    clsFicheroTemporal() = default;
    ~clsFicheroTemporal();
    clsFicheroTemporal(const clsFicheroTemporal &) = delete;
    clsFicheroTemporal &operator=(const clsFicheroTemporal &) = delete;

    // Deletes the files this instance created and forgets the name.
    void Borrar();
    bool booCreado() const { return m_booCreado; }
    // Empties the named file again (creating it when gone); false without a name.
    bool booReCrear();
    // The full path of a new file; the empty text when none could be had. The folder
    // is strPath when set, else p_strPath, else the system's temporary folder, and is
    // kept in strPath. A non-zero index gives the number itself.
    QString strCrear(const QString &p_strPath = QString(),
                     const std::optional<QString> &p_strPrefijo = std::nullopt,
                     std::optional<int16_t> p_intIndice = std::nullopt);
    // The prefix when none is given, for the sweep of what a killed process left.
    static QString strPrefijoDefecto() { return QStringLiteral("_$$"); }
    QString strNF_Temporal() const { return m_booCreado ? m_strNF_Temporal : QString(); }
    void strPath(const QString &p_strPath) { m_strPath = p_strPath; }
    QString strPath() const { return m_strPath; }

private:
    // Each file made is kept open (read only) so that its identity cannot be reused by
    // another file of the same name before Borrar compares them.
    struct Creado
    {
        QString path;
        int fd;
    };
    void recordar(const QString &path);

    QString m_strPath;
    QString m_strNF_Temporal;
    bool m_booCreado = false;
    std::vector<Creado> m_creados;
};

} // namespace general

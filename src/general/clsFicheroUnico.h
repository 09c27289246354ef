#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace general {

// A slot among numbered files of a folder: strPrefijo + a number of
// intLongitud - len(strPrefijo) digits + strFileExt. strCrear takes the first number
// whose file it can lock (flock, exclusive), keeps it open and locked, and only then
// empties it; other processes see the slot as taken for as long as the lock is held.
// A link, folder or anything else that is not a plain file at a slot name is passed over.
// Releasing the instance closes and deletes the slot file. Nothing is shown.
class clsFicheroUnico
{
public:
    clsFicheroUnico() = default;
    ~clsFicheroUnico();
    clsFicheroUnico(const clsFicheroUnico &) = delete;
    clsFicheroUnico &operator=(const clsFicheroUnico &) = delete;

    QString strPrefijo() const { return m_strPrefijo; }
    void strPrefijo(const QString &p_strPrefijo) { m_strPrefijo = p_strPrefijo; }
    int16_t intLongitud() const { return m_intLongitud; }
    void intLongitud(int16_t p_intLongitud) { m_intLongitud = p_intLongitud; }
    bool booAbierto() const { return m_booAbierto; }
    // "txt" is kept as ".txt"; a blank value, "." or one with a second "." is ignored.
    void strFileExt(const QString &p_strFileExt);
    QString strFileExt() const { return m_strFileExt; }
    // Trimmed, letter case kept, ending in "/"; a blank value is ignored.
    void strPath(const QString &p_strPath);
    QString strPath() const { return m_strPath; }
    QString strFileName() const { return m_strFileName; }
    QString strCodigo() const { return m_strCodigo; }

    // The full path of the slot taken, or the empty text (also while one is open).
    // Numbers are tried from p_intCodigoInicio (0) up to the largest that fits.
    QString strCrear(const std::optional<QString> &p_strPath = std::nullopt,
                     const std::optional<QString> &p_strPrefijo = std::nullopt,
                     std::optional<int16_t> p_intLongitud = std::nullopt,
                     const std::optional<QString> &p_strFileExt = std::nullopt,
                     std::optional<int32_t> p_intCodigoInicio = std::nullopt);
    // Both answer false; read booAbierto.
    bool booCerrar();
    // Closes and deletes the slot file; a file another process holds meanwhile stays.
    bool booBorrar();

private:
    QString m_strPrefijo;
    int16_t m_intLongitud = 0;
    QString m_strFileExt;
    QString m_strPath;
    QString m_strCodigo;
    QString m_strFileName;
    bool m_booAbierto = false;
    int m_fd = -1;
};

} // namespace general

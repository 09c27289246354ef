#pragma once

#include "externals/clsMD5.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace externals {

// Seals a file with a keyed MD5 digest and verifies a sealed file. A sealed file is the
// file's bytes followed by one mark line: "Z", the 32 upper-case hexadecimal digits of the
// keyed digest of those bytes, CR LF.
//
// The key starts as the installation's seal key: [Sello] Clave of "HALVENOR.INI" in the
// program folder when that holds one, otherwise the built-in one. It is never shown.
class clsZelMD5
{
public:
    clsZelMD5();
    // Removes the temporary sealed copies this object made.
    ~clsZelMD5();
    clsZelMD5(const clsZelMD5 &) = delete;
    clsZelMD5 &operator=(const clsZelMD5 &) = delete;

    bool booUtilizarTemporal() const { return m_booUtilizarTemporal; }
    void setBooUtilizarTemporal(bool value) { m_booUtilizarTemporal = value; }
    QString strMarcaFichero() const { return m_strMarcaFichero; }
    QString strMD5() const { return m_strMD5; }
    // More than 64 characters is refused with a message; "" means plain MD5; any other
    // text is blank-filled to 64 characters.
    void setStrClave(const QString &value);
    QString strFicheroCodificado() const { return m_strFicheroCodificado; }
    qint16 intError() const { return m_intError; }
    bool booClaveIncorrecta() const { return m_intError == kClaveIncorrecta; }
    QString strError() const;
    void MsgBoxError() const;

    // Digests the file and appends the mark line to it, or, with booUtilizarTemporal, to a
    // temporary copy (named by strFicheroCodificado, removed when this object goes).
    bool booCodificarFichero(const QString &p_strFichero);
    // Checks the mark line at the end of a sealed file against its contents.
    bool booDeCodificarFichero(const QString &p_strFichero);

    static constexpr qint16 kClaveIncorrecta = -2;
    static constexpr int kLongitudClave = 64;
    static constexpr int kLongitudMarca = 35;

private:
    bool booAbrir(const QString &path);
    std::optional<QString> clave() const;

    clsMD5 m_md5;
    QString m_strClave;
    bool m_booUtilizarTemporal = true;
    QString m_strMD5;
    QString m_strMarcaFichero;
    QString m_strFicheroCodificado;
    qint16 m_intError = 0;
    QStringList m_temporales;
};

} // namespace externals

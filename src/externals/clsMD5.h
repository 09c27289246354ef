#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <optional>

namespace externals {

// RFC 1321 MD5 over a text or a file, as 32 upper-case hexadecimal digits. For files, an
// optional 64-byte key block (the key's characters, one byte each, blank-filled) is digested
// first, and a trailing mark of a given length is left out of the digest and handed back.
class clsMD5
{
public:
    clsMD5();

    // The mark of the last file digest without its first and its last two characters.
    QString strMarcaFichero() const { return m_strMarcaFichero; }
    // Error number of the last failure inside DigestFileToHexStr; 0 = none.
    qint16 intError() const { return m_intError; }
    QString strError() const;
    bool booProcesoOK() const { return m_intError == 0; }
    // The chaining registers as signed 32-bit decimal numbers.
    QString RegisterA() const;
    QString RegisterB() const;
    QString RegisterC() const;
    QString RegisterD() const;

    // Digest of the key block (when given, even empty) followed by the file's bytes but
    // its last `p_lngLongitudMarca`. Traps every failure into intError and always answers
    // a text, meaningful only while booProcesoOK.
    QString DigestFileToHexStr(const QString &FileName, qint32 p_lngLongitudMarca,
                               const std::optional<QString> &p_strClave = std::nullopt);
    // Digest of the text's Windows-1252 bytes. Throws runtime::Error 6 (overflow) for a
    // character outside that code page.
    QString DigestStrToHexStr(const QString &SourceString);
    QString GetValues() const;

    void MD5Init();
    // Throws runtime::Error 6 when the byte count no longer fits the bit length.
    void MD5Final();
    // Feeds the first `InputLen` bytes. Throws runtime::Error 9 when the buffer is shorter,
    // 5 for a negative length, 6 when the byte counter overflows.
    void MD5Update(qint32 InputLen, const QByteArray &InputBuffer);
    // Rotates `value` left by `bits` modulo 32; both are replaced (bits by bits mod 32).
    qint32 LongLeftRotate(qint32 &value, qint32 &bits);

    // The key block for a key: its first 64 characters (low byte of each), blank-filled.
    static QByteArray keyBlock(const QString &key);

private:
    void update(const uint8_t *data, qint64 length);
    void transform(const uint8_t *block);
    void transformBlocks(const uint8_t *data, size_t blocks);

    uint32_t m_state[4] = {};
    qint32 m_count = 0; // bytes fed since MD5Init
    uint8_t m_buffer[64] = {};
    qint16 m_intError = 0;
    QString m_strMarcaFichero;
};

} // namespace externals

#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <iconv.h>

namespace testsupport {

// A text in another character set by the C library's iconv (e.g. "CP850", the OEM code page),
// an oracle outside the system's own tables; empty when a character has no code there.
inline QByteArray iconvTo(const char *charset, const QString &text)
{
    const iconv_t cd = ::iconv_open(charset, "UTF-8");
    if (cd == iconv_t(-1))
        return QByteArray();
    QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 4 + 16, '\0');
    char *src = in.data();
    char *dst = out.data();
    size_t left = size_t(in.size()), room = size_t(out.size());
    const size_t r = ::iconv(cd, &src, &left, &dst, &room);
    ::iconv_close(cd);
    if (r == size_t(-1) || left != 0)
        return QByteArray();
    out.truncate(dst - out.data());
    return out;
}

} // namespace testsupport

#pragma once

// What the bare peers of the list benchmarks do to show an amount.

#include <QByteArray>
#include <QString>

namespace bench {

// An amount as the screens show it: thousands points, decimal comma, two places rounded
// half up on the decimal digits of the engine's text, zero as the empty text.
inline QString importe(const char *texto)
{
    if (!texto)
        return QString();
    QByteArray t(texto);
    const bool negativo = t.startsWith('-');
    if (negativo || t.startsWith('+'))
        t.remove(0, 1);
    const int punto = int(t.indexOf('.'));
    const QByteArray enteros = punto < 0 ? t : t.left(punto);
    QByteArray decimales = punto < 0 ? QByteArray() : t.mid(punto + 1);
    while (decimales.size() < 3)
        decimales += '0';
    qint64 centimos = enteros.toLongLong() * 100 + decimales.left(2).toInt();
    if (decimales[2] >= '5')
        ++centimos;
    if (centimos == 0)
        return QString();
    char buf[40];
    int p = 0;
    const QByteArray digitos = QByteArray::number(centimos / 100);
    for (int i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            buf[p++] = '.';
        buf[p++] = digitos[i];
    }
    buf[p++] = ',';
    buf[p++] = char('0' + centimos % 100 / 10);
    buf[p++] = char('0' + centimos % 10);
    return (negativo ? QStringLiteral("-") : QString()) + QString::fromLatin1(buf, p);
}

} // namespace bench

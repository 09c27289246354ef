#pragma once

#include "platform/MessageService.h"
#include "runtime/Currency.h"

#include <QString>
#include <QTest>

// Amounts written as text in test tables: "1234.5", or "max" / "min" for the range ends.
inline runtime::Currency importe(const QString &texto)
{
    if (texto == QLatin1String("max"))
        return runtime::Currency::fromRaw(runtime::Currency::kMaxRaw);
    if (texto == QLatin1String("min"))
        return runtime::Currency::fromRaw(runtime::Currency::kMinRaw);
    runtime::Currency c;
    if (!runtime::Currency::parse(texto, c))
        qFatal("bad amount in a test table: %s", qPrintable(texto));
    return c;
}

// The boxes shown, as "title|text" lines.
inline QStringList cajas(platform::MessageRecorder &recorder)
{
    QStringList out;
    for (const auto &m : recorder.messages())
        out << m.title + QLatin1Char('|') + m.text;
    return out;
}

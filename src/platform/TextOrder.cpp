#include "TextOrder.h"

#include "MessageService.h"

#include <QCollator>
#include <QLocale>

namespace platform {

namespace {

QCollator makeCollator(bool basque)
{
    QCollator c(basque ? QLocale(QLocale::Basque, QLocale::Spain)
                       : QLocale(QLocale::Spanish, QLocale::Spain));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

} // namespace

int compareText(const QString &a, const QString &b, const QString &language)
{
    const QString code = language.isEmpty() ? messageLanguage() : language;
    const bool basque = code.trimmed().compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
    // One collator of each language per thread: a collator is not to be shared.
    thread_local const QCollator spanish = makeCollator(false);
    thread_local const QCollator euskara = makeCollator(true);
    return (basque ? euskara : spanish).compare(a, b);
}

} // namespace platform

#pragma once

// Shared by the fuzz targets: message boxes go nowhere, scratch files live in one
// temporary folder of the process, and a broken property stops the run as a crash.
#include "platform/MessageService.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

class Silent : public platform::MessageService
{
public:
    platform::Answer show(platform::Icon, platform::Buttons buttons, const QString &,
                          const QString &) override
    {
        return buttons == platform::Buttons::RetryCancel ? platform::Answer::Cancel
                                                         : platform::Answer::Ok;
    }
};

inline void silence()
{
    static bool done = false;
    if (!done) {
        platform::setMessageService(std::make_shared<Silent>());
        done = true;
    }
}

inline const QString &scratch()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

[[noreturn]] inline void broken(const char *what)
{
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

#define QZ_FUZZ_CHECK(cond)                                                                        \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::fuzz::broken(#cond);                                                                 \
    } while (0)

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace fuzz

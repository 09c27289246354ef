#include "externals/clsCompresorPkware.h"

#include "platform/FailureBox.h"
#include "platform/dcl/PkFiles.h"
#include "runtime/Error.h"

#include <exception>
#include <limits>

namespace externals {

namespace {

constexpr qint32 kDictionary = 4096;
constexpr qint32 kAsciiMode = 1;

// The library's status as the 16-bit number the callers read.
qint16 status16(qint32 status)
{
    if (status < std::numeric_limits<qint16>::min() || status > std::numeric_limits<qint16>::max())
        runtime::raise(runtime::err::Overflow);
    return qint16(status);
}

} // namespace

bool clsCompresorPkware::bPKWCompress(const QString &sSource, const QString &sDestiny)
{
    try {
        const qint32 hDestino = platform::dcl::PKCreateFile(sDestiny);
        const qint32 hOrigen = platform::dcl::PKOpenFile(sSource);
        bool booCorrecto = false;
        if (hDestino != 0 && hDestino != -1) {
            qint32 lngLeidos = 0, lngEscritos = 0;
            booCorrecto =
                status16(platform::dcl::PKCompressH2H(hOrigen, hDestino, kDictionary, kAsciiMode,
                                                      lngLeidos, lngEscritos)) == 0;
        }
        // Closing puts the compressed file in place; only then is it complete.
        const bool booCerrado = platform::dcl::PKCloseFile(hDestino) == 0;
        platform::dcl::PKCloseFile(hOrigen);
        return booCorrecto && booCerrado;
    } catch (const std::exception &e) {
        platform::failure::showUntitled(platform::failure::describe(e));
    }
    return false;
}

bool clsCompresorPkware::bPKWExtract(const QString &sSource, const QString &sDestiny)
{
    try {
        qint32 lngEscritos = 0;
        return status16(platform::dcl::PKExtractFile2File(sSource, sDestiny, lngEscritos)) == 0;
    } catch (const std::exception &e) {
        platform::failure::showUntitled(platform::failure::describe(e));
    }
    return false;
}

} // namespace externals

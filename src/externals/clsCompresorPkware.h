#pragma once

#include <QString>

namespace externals {

// Compresses a file into another as a PKWARE DCL stream (dictionary 4096, ASCII-coded
// literals) and extracts such a stream back, file to file. The destination is replaced
// only when the work succeeds; a failure leaves it as it was.
class clsCompresorPkware
{
public:
    bool bPKWExtract(const QString &sSource, const QString &sDestiny);
    bool bPKWCompress(const QString &sSource, const QString &sDestiny);
};

} // namespace externals

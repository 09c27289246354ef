#pragma once

#include "platform/dcl/Dcl.h"

#include <QString>
#include <QtGlobal>

// The file-handle calls of the compression library binding, over platform::dcl.
// Handles are small positive numbers; 0 and -1 mean failure. A handle made by
// PKCreateFile writes to a temporary file beside the destination: PKCloseFile puts it in
// place only when a PKCompressH2H into it succeeded, and otherwise throws it away, so a
// failed compression never leaves a partial or truncated destination behind.
namespace platform::dcl {

qint32 PKOpenFile(const QString &path);
qint32 PKCreateFile(const QString &path);
// 0 when the handle was open (and, for a created file, committed when complete); -1 otherwise.
qint32 PKCloseFile(qint32 handle);
// Compresses the rest of `input` into `output`. `dictionarySize` 1024/2048/4096, `mode`
// 0 binary or 1 ASCII. The two references receive the bytes read and written.
qint32 PKCompressH2H(qint32 input, qint32 output, qint32 dictionarySize, qint32 mode,
                     qint32 &bytesRead, qint32 &bytesWritten);
// Extracts one compressed file into another (written as implodeFile/explodeFile do).
// `bytesWritten` receives the length extracted.
qint32 PKExtractFile2File(const QString &source, const QString &destination, qint32 &bytesWritten);

// Handles currently open (for checks that nothing is left open).
int openHandleCount();

} // namespace platform::dcl

#pragma once

#include <QString>

namespace platform {

// Where a listing goes line by line. The process's printer (platform/print/LinePrinter.h)
// is one; the libraries that only list lines use this interface, so that they link
// neither Qt Gui nor the printer support.
class LineOutput
{
public:
    virtual ~LineOutput() = default;
    // Font of the next lines.
    virtual void setFont(const QString &family, double pointSize, bool bold) = 0;
    // Prints one line; false with lastError() on failure.
    virtual bool printLine(const QString &text) = 0;
    // Ends the open job so that it is output; true when there is none.
    virtual bool endDoc() = 0;
    virtual bool isJobOpen() const = 0;
    // Description of the last failure.
    virtual QString lastError() const = 0;
};

// The line output in use. Until a program binds one (the programs bind their printer),
// an output without printer: no line prints, each fails with "No hay impresora
// disponible.". The output bound must outlive its use; nullptr gives the default back.
LineOutput &lineOutput();
void setLineOutput(LineOutput *output);

} // namespace platform

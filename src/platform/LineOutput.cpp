/*
 * Keeps one process-wide pointer to the bound line output and falls back to a printerless one,
 * which refuses each line, while that pointer is null.
 */
#include "platform/LineOutput.h"

#include <atomic>

namespace platform {

namespace {

class SinImpresora : public LineOutput
{
public:
    void setFont(const QString &, double, bool) override {}
    bool printLine(const QString &) override { return false; }
    // Succeeds because this output never has an open job to end.
    bool endDoc() override { return true; }
    bool isJobOpen() const override { return false; }
    QString lastError() const override { return QStringLiteral("No hay impresora disponible."); }
};

std::atomic<LineOutput *> g_salida{nullptr};

} // namespace

LineOutput &lineOutput()
{
    static SinImpresora sinImpresora;
    LineOutput *salida = g_salida.load();
    return salida ? *salida : sinImpresora;
}

void setLineOutput(LineOutput *output)
{
    g_salida.store(output);
}

} // namespace platform

/*
 * Keeps one process-wide printer source, created on first use and never left null, because binding
 * a null pointer brings the system's printers back.
 */
#include "printservices/Impresoras.h"

#include <QPrinterInfo>

namespace printservices {

namespace {

class ImpresorasDelSistema : public FuenteImpresoras
{
public:
    QStringList colImpresoras() override { return QPrinterInfo::availablePrinterNames(); }
    QString strImpresoraPredeterminada() override { return QPrinterInfo::defaultPrinterName(); }
};

std::shared_ptr<FuenteImpresoras> &actual()
{
    static std::shared_ptr<FuenteImpresoras> fuente = std::make_shared<ImpresorasDelSistema>();
    return fuente;
}

} // namespace

FuenteImpresoras &impresoras() { return *actual(); }

void setImpresoras(std::shared_ptr<FuenteImpresoras> p_fuente)
{
    actual() = p_fuente ? std::move(p_fuente) : std::make_shared<ImpresorasDelSistema>();
}

// The current source is saved before the new one is bound, and shared ownership keeps it alive
// until the destructor restores it.
ScopedImpresoras::ScopedImpresoras(std::shared_ptr<FuenteImpresoras> p_fuente)
    : m_anterior(actual())
{
    setImpresoras(std::move(p_fuente));
}

ScopedImpresoras::~ScopedImpresoras() { setImpresoras(std::move(m_anterior)); }

} // namespace printservices

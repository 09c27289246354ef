#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace printservices {

// The printers the print module may use, by device name.
class FuenteImpresoras
{
public:
    virtual ~FuenteImpresoras() = default;
    virtual QStringList colImpresoras() = 0;
    // Empty when there is none.
    virtual QString strImpresoraPredeterminada() = 0;
};

// The source in use; the system's own printers until another is bound.
FuenteImpresoras &impresoras();
void setImpresoras(std::shared_ptr<FuenteImpresoras> p_fuente);

// Binds a source for the life of the object.
class ScopedImpresoras
{
public:
    explicit ScopedImpresoras(std::shared_ptr<FuenteImpresoras> p_fuente);
    ~ScopedImpresoras();
    ScopedImpresoras(const ScopedImpresoras &) = delete;
    ScopedImpresoras &operator=(const ScopedImpresoras &) = delete;

private:
    std::shared_ptr<FuenteImpresoras> m_anterior;
};

} // namespace printservices

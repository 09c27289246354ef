#pragma once

#include "main/ClsPresentacion.h"
#include "submission/IFilingDriver.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>

// The one place the windows get their filing driver from: the program's ClsPresentacion in
// the given language unless another maker is set (tests set a recorder).
namespace mainprogram::FabricaPresentacion {

using Fabrica =
    std::function<std::unique_ptr<submission::IFilingDriver>(const QString &p_strIdioma)>;

inline Fabrica &fabricaActual()
{
    static Fabrica f;
    return f;
}

// An empty maker restores the program's driver.
inline void setFabrica(Fabrica p_Fabrica)
{
    fabricaActual() = std::move(p_Fabrica);
}

inline std::unique_ptr<submission::IFilingDriver> crear(const QString &p_strIdioma)
{
    if (const Fabrica &f = fabricaActual())
        return f(p_strIdioma);
    auto p = std::make_unique<ClsPresentacion>();
    p->strIdioma = p_strIdioma;
    return p;
}

// Sets a maker for a scope and puts the previous one back at its end.
class ScopedFabrica
{
public:
    explicit ScopedFabrica(Fabrica p_Fabrica) : m_previa(std::move(fabricaActual()))
    {
        fabricaActual() = std::move(p_Fabrica);
    }
    ~ScopedFabrica() { fabricaActual() = std::move(m_previa); }
    ScopedFabrica(const ScopedFabrica &) = delete;
    ScopedFabrica &operator=(const ScopedFabrica &) = delete;

private:
    Fabrica m_previa;
};

} // namespace mainprogram::FabricaPresentacion

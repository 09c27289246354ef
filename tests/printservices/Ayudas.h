#pragma once

#include "TestSupport.h"
#include "platform/CodePages.h"
#include "printservices/Impresoras.h"
#include "runtime/Collection.h"

#include <QStringList>
#include <memory>

namespace ayudas {

// A text file written as the shipped ones are: Windows-1252, CR LF after every line.
inline QString escribir(const QString &carpeta, const QString &nombre, const QStringList &lineas,
                        bool finalDeLinea = true)
{
    const QString ruta = carpeta + QLatin1Char('/') + nombre;
    QString texto = lineas.join(QStringLiteral("\r\n"));
    if (finalDeLinea && !lineas.isEmpty())
        texto += QStringLiteral("\r\n");
    testsupport::writeFile(ruta, platform::toAnsi(texto));
    return ruta;
}

inline QStringList textos(const runtime::Collection &c)
{
    QStringList r;
    for (const runtime::Variant &v : c)
        r.append(v.toString());
    return r;
}

// A fixed set of printers.
class ImpresorasPrueba : public printservices::FuenteImpresoras
{
public:
    explicit ImpresorasPrueba(QStringList nombres) : m_nombres(std::move(nombres)) {}
    QStringList colImpresoras() override { return m_nombres; }
    QString strImpresoraPredeterminada() override
    {
        return m_nombres.isEmpty() ? QString() : m_nombres.first();
    }

private:
    QStringList m_nombres;
};

inline std::shared_ptr<printservices::FuenteImpresoras> impresoras(QStringList nombres)
{
    return std::make_shared<ImpresorasPrueba>(std::move(nombres));
}

} // namespace ayudas

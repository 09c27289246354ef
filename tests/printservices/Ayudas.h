#pragma once

#include "Colecciones.h"
#include "TestSupport.h"
#include "platform/CodePages.h"
#include "platform/print/Printers.h"
#include "runtime/Collection.h"

#include <QStringList>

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

using testsupport::textos;

// The installed printers for a scope, "Fichero PDF" shown or hidden.
class ImpresorasPrueba
{
public:
    ImpresorasPrueba(const QStringList &instaladas, bool conPdf)
        : m_instaladas(instaladas), m_oculta(qgetenv("QZ_HIDE_PDF_PRINTER"))
    {
        qputenv("QZ_HIDE_PDF_PRINTER", conPdf ? "0" : "1");
    }
    ~ImpresorasPrueba() { qputenv("QZ_HIDE_PDF_PRINTER", m_oculta); }

private:
    platform::printers::ScopedInstalledPrinters m_instaladas;
    QByteArray m_oculta;
};

} // namespace ayudas

/*
 * Shared helpers for the record tests. They build the collections that the code under test takes,
 * locate the shipped data files under QZ_TEST_DATA_DIR, and turn text into ANSI files and back, so
 * the tests can work with QString while the disk holds code page bytes.
 */
#pragma once

#include "Colecciones.h"
#include "PdfTexto.h"
#include "TestSupport.h"
#include "platform/CodePages.h"
#include "records/clsProcesadorFicheros.h"
#include "runtime/Collection.h"

#include <QProcess>
#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

namespace ayudas {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

inline QString datos(const char *nombre)
{
    return QStringLiteral(QZ_TEST_DATA_DIR "/") + QString::fromLatin1(nombre);
}

// Unkeyed items, in order.
inline CollectionPtr lista(std::initializer_list<Variant> items)
{
    auto c = runtime::newCollection();
    for (const Variant &v : items)
        c->add(v);
    return c;
}

inline CollectionPtr conClaves(std::initializer_list<std::pair<QString, Variant>> items)
{
    auto c = runtime::newCollection();
    // The pair reads key first, but add takes the value first and the key second. Swapping them
    // would file the key under the value.
    for (const auto &[clave, valor] : items)
        c->add(valor, clave);
    return c;
}

using testsupport::textos;

// A definition file written as the programs write it: Windows-1252, CR LF.
inline QString escribirDefinicion(const QString &carpeta, const QString &nombre,
                                  const QStringList &lineas)
{
    const QString ruta = carpeta + QLatin1Char('/') + nombre;
    testsupport::writeFile(
        ruta, platform::toAnsi(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return ruta;
}

// The record lines of the shipped test file, as text.
inline QStringList registrosDeReferencia()
{
    const QString texto = platform::fromAnsi(testsupport::readFile(datos("REGISTROS.TXT")));
    QStringList lineas = texto.split(QStringLiteral("\r\n"));
    // A file ending in CR LF splits into one empty piece after the last record; it is dropped so
    // that no test reads it as a record.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

using testsupport::textoPdf;

} // namespace ayudas

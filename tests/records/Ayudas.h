#pragma once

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
    for (const auto &[clave, valor] : items)
        c->add(valor, clave);
    return c;
}

inline QStringList textos(const Collection &c)
{
    QStringList r;
    for (const Variant &v : c)
        r.append(v.toString());
    return r;
}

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
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

// The text of a PDF as pdftotext reads it at the pitch of the font (points per character),
// without the page margin, trailing blanks and final empty lines; empty when pdftotext
// fails.
inline QStringList textoPdf(const QString &pdf, double paso)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {"-fixed", QString::number(paso), "-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList lineas;
    qsizetype margen = -1;
    for (QString l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        l.replace(QLatin1Char('\f'), QString());
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
        if (!l.isEmpty()) {
            qsizetype blancos = 0;
            while (l.at(blancos) == QLatin1Char(' '))
                ++blancos;
            margen = margen < 0 ? blancos : qMin(margen, blancos);
        }
        lineas.append(l);
    }
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    for (QString &l : lineas)
        l = l.mid(qMax<qsizetype>(margen, 0));
    return lineas;
}

} // namespace ayudas

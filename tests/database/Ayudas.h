/*
 * Converts between Qt string lists and the runtime collections that the database interface takes
 * and fills, so tests can write inputs and expected rows as plain lists.
 */
#pragma once

#include "Colecciones.h"
#include "runtime/Collection.h"

#include <QList>
#include <QStringList>

namespace pruebas {

// Adds each text without a key. It overloads testsupport::textos, which goes the other way, from a
// collection to its texts.
inline runtime::Collection textos(const QStringList &nombres)
{
    runtime::Collection c;
    for (const QString &n : nombres)
        c.add(n);
    return c;
}

// Conditions {"CAMPO", "TIPO", "VALOR"} from triples.
inline runtime::Collection condiciones(const QList<QStringList> &triples)
{
    runtime::Collection c;
    for (const QStringList &t : triples) {
        auto condicion = runtime::newCollection();
        condicion->add(t.value(0), QStringLiteral("CAMPO"));
        condicion->add(t.value(1), QStringLiteral("TIPO"));
        condicion->add(t.value(2), QStringLiteral("VALOR"));
        c.add(condicion);
    }
    return c;
}

using testsupport::claves;
using testsupport::textos;

// Rows of collections of texts, by position.
inline QList<QStringList> filas(const runtime::Collection &datos)
{
    QList<QStringList> out;
    // Each element must itself hold a collection, because it is dereferenced unchecked.
    for (const runtime::Variant &v : datos)
        out << textos(*v.toCollection());
    return out;
}

} // namespace pruebas

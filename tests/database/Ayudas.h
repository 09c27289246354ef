#pragma once

#include "runtime/Collection.h"

#include <QList>
#include <QStringList>

namespace pruebas {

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

inline QStringList valores(const runtime::Collection &c)
{
    QStringList out;
    for (const runtime::Variant &v : c)
        out << v.toString();
    return out;
}

inline QStringList claves(const runtime::Collection &c)
{
    QStringList out;
    for (int i = 1; i <= c.count(); ++i)
        out << c.keyAt(i);
    return out;
}

// Rows of collections of texts, by position.
inline QList<QStringList> filas(const runtime::Collection &datos)
{
    QList<QStringList> out;
    for (const runtime::Variant &v : datos)
        out << valores(*v.toCollection());
    return out;
}

} // namespace pruebas

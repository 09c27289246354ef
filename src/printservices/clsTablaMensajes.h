#pragma once

#include "runtime/Collection.h"

#include <QString>

namespace printservices {

// The print module's messages in memory, keyed "K_" + code + "_" + type.
class clsTablaMensajes
{
public:
    static QString strClaveMensaje(const QString &p_strCodigo, const QString &p_strTipo);
    bool booAgregarMensaje(const QString &p_strCodigo, const QString &p_strTipo,
                           const runtime::CollectionPtr &p_colMensaje);
    // The raw text in that language ("C" or "E"); "" for any other language and, after a
    // warning, for a missing message.
    QString strMensaje(const QString &p_strCodigo, const QString &p_strTipo,
                       const QString &p_strIdioma);
    int count() const { return m_colMensajes.count(); }

private:
    runtime::Collection m_colMensajes;
};

} // namespace printservices

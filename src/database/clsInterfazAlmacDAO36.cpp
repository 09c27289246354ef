/*
 * Gives callers one object through which to open a database, run SQL, fetch rows and build code
 * lists. It owns the connection Dtb and a clsSGBD worker in m_SGBD; the thin methods lend the
 * connection to that worker and turn an exception into false. booConectar has to come first,
 * because it is what fills Dtb. The methods with work of their own build on each other:
 * booAgregarLista uses booCrearLista, which uses booRecuperarDatos, which gets its filter from
 * strConstruirWhere.
 */
#include "database/clsInterfazAlmacDAO36.h"

#include "common/KOV_BAS.h"
#include "database/clsSGBD.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/SqlText.h"
#include "runtime/Error.h"
#include "runtime/Regional.h"
#include "runtime/Strings.h"

#include <cmath>

namespace database {

namespace {

using runtime::Collection;

// A number written back as text the way the original's Str wrote it ("." point), trimmed.
QString textoNumero(double valor)
{
    // Whole values below 1e15 are printed as integers, which keeps exponents and decimals out:
    // 12.0 gives "12". The limit keeps the cast well inside the range of qint64.
    if (std::floor(valor) == valor && std::fabs(valor) < 1e15)
        return QString::number(qint64(valor));
    QString s = runtime::doubleToString(valor);
    // The number may arrive with the regional separator, so 2.5 can be "2,5"; the swap makes the
    // text the same under either setting.
    s.replace(runtime::regional().decimalSeparator, QLatin1Char('.'));
    return runtime::trim(s);
}

// Items are added without keys, so their order is what tells them apart; booCrearLista relies on
// this when it reads columns by position.
Collection nombres(std::initializer_list<QString> lista)
{
    Collection c;
    for (const QString &n : lista)
        c.add(n);
    return c;
}

} // namespace

// The worker exists from the start because the methods below dereference it directly; Dtb waits
// for booConectar.
clsInterfazAlmacDAO36::clsInterfazAlmacDAO36() : m_SGBD(std::make_unique<clsSGBD>()) {}

// The worker goes first, then the connection it was being lent. CerrarBD swallows errors from
// closing, so none of them escapes the destructor.
clsInterfazAlmacDAO36::~clsInterfazAlmacDAO36()
{
    m_SGBD.reset();
    CerrarBD();
}

// The worker's result passes through unchanged and an exception becomes false, so callers need no
// try block. The values in p_Parametros travel separately from the SQL text.
bool clsInterfazAlmacDAO36::booEjecutarSQL(const QString &p_strSQL, bool p_booMensajeError,
                                           bool p_booMensajeSiDuplicado, bool p_booExigirFilas,
                                           const QList<runtime::Variant> &p_Parametros)
{
    try {
        return m_SGBD->booEjecutarSQL(p_strSQL, p_booMensajeError, p_booMensajeSiDuplicado,
                                      Dtb.get(), p_booExigirFilas, p_Parametros);
    } catch (...) {
        return false;
    }
}

bool clsInterfazAlmacDAO36::booEjecutarSQL(const platform::db::BoundStatement &p_Sentencia,
                                           bool p_booMensajeError, bool p_booMensajeSiDuplicado,
                                           bool p_booExigirFilas)
{
    try {
        return m_SGBD->booEjecutarSQL(p_Sentencia, p_booMensajeError, p_booMensajeSiDuplicado,
                                      Dtb.get(), p_booExigirFilas);
    } catch (...) {
        return false;
    }
}

// This and the three getters after it read the state m_SGBD holds at the moment of the call, so
// ask right after the statement of interest, before another one can replace it.
bool clsInterfazAlmacDAO36::booClaveDuplicada() const
{
    return m_SGBD->booClaveDuplicada();
}

int32_t clsInterfazAlmacDAO36::lngFilasAfectadas() const
{
    return m_SGBD->lngFilasAfectadas;
}

int32_t clsInterfazAlmacDAO36::lngUltimoError() const
{
    return m_SGBD->lngUltimoError;
}

QString clsInterfazAlmacDAO36::strUltimoError() const
{
    return m_SGBD->strUltimoError;
}

bool clsInterfazAlmacDAO36::booConectar(const QString &p_strBD, bool p_booExclusivo,
                                        bool p_booSoloLectura)
{
    try {
        // Exclusive opening also asks the worker to stay silent, so the caller has to react to a
        // false result itself.
        const bool sinMensajes = p_booExclusivo;
        // The previous connection is closed before the new one is tried, so a failed attempt does
        // not bring the old database back.
        CerrarBD();
        return m_SGBD->booAbrirBaseDatos(Dtb, p_strBD, p_booExclusivo, p_booSoloLectura,
                                         sinMensajes);
    } catch (...) {
        return false;
    }
}

// Each option contributes one equality, and they are joined by AND. EDAD, NUMERICO, " 30 "
// followed by ALTA, NUMERICO, "1" gives the bracketed EDAD with =30, then AND, then the bracketed
// ALTA with =1. No options give an empty text and true.
bool clsInterfazAlmacDAO36::strConstruirWhere(Collection &p_Opciones, QString &p_strWhere)
{
    p_strWhere.clear();
    return platform::failure::guarded(QStringLiteral("Construir Where"), false, [&] {
        QString where;
        for (const runtime::Variant &v : p_Opciones) {
            const runtime::CollectionPtr condicion = v.toCollection();
            const QString campo = condicion->item(QStringLiteral("CAMPO")).toString();
            const QString tipo = condicion->item(QStringLiteral("TIPO")).toString();
            const QString valor = condicion->item(QStringLiteral("VALOR")).toString();
            QString texto = platform::db::bracketName(campo) + QLatin1Char('=');
            if (tipo == QLatin1String("NUMERICO")) {
                // Pasted bare, so it must be a number and nothing else.
                const QString numero = runtime::trim(valor);
                // The error leaves the loop at once; guarded turns it into false, and p_strWhere
                // keeps the empty text set at the top instead of half a filter.
                if (!platform::db::isPlainNumber(numero))
                    platform::db::raiseEngine(
                        platform::db::engine::TypeMismatchInCriteria,
                        QStringLiteral("No coinciden los tipos de datos en la expresión de "
                                       "criterios: el valor '") +
                            valor + QStringLiteral("' del campo '") + campo +
                            QStringLiteral("' no es un número."));
                texto += numero;
            } else {
                // A TIPO other than exactly NUMERICO lands here and is compared as quoted text.
                texto += platform::db::quoteText(valor);
            }
            if (!where.isEmpty())
                where += QStringLiteral(" AND ");
            where += texto;
        }
        p_strWhere = where;
        return true;
    });
}

bool clsInterfazAlmacDAO36::booRecuperarDatos(Collection &p_Campos, Collection &p_Tablas,
                                              Collection &p_Opciones,
                                              Collection &p_CamposOrdenacion, Collection &p_Datos)
{
    return platform::failure::guarded(QStringLiteral("Recuperar Datos"), false, [&] {
        QString where;
        // A failed filter and an absent one both leave where empty, so the result must be tested:
        // going on would read rows without the intended restriction. p_Datos is cleared so that
        // old rows are not taken for an answer.
        if (!strConstruirWhere(p_Opciones, where)) {
            p_Datos.clear();
            return false;
        }
        return m_SGBD->booRecuperarDatos(Dtb.get(), p_Campos, p_Tablas, where, p_CamposOrdenacion,
                                         p_Datos, QString());
    });
}

bool clsInterfazAlmacDAO36::booRecuperarDatosSQL(const QString &p_strSQL, Collection &p_Datos,
                                                 bool p_booIndexar)
{
    try {
        // The statement already carries its own fields, tables and order, so empty collections
        // fill those places.
        Collection campos, tablas, orden;
        return m_SGBD->booRecuperarDatos_Extendida(Dtb.get(), campos, tablas, QString(), orden,
                                                   p_Datos, p_strSQL, p_booIndexar);
    } catch (...) {
        return false;
    }
}

bool clsInterfazAlmacDAO36::booRecuperarDatosSQL(const platform::db::BoundStatement &p_Sentencia,
                                                 Collection &p_Datos, bool p_booIndexar)
{
    try {
        return m_SGBD->booRecuperarDatos_Extendida(Dtb.get(), p_Sentencia, p_Datos, p_booIndexar);
    } catch (...) {
        return false;
    }
}

// Rows come back as plain string lists, in place of the collections booRecuperarDatosSQL fills.
bool clsInterfazAlmacDAO36::booRecuperarFilasSQL(const QString &p_strSQL,
                                                 QList<QStringList> &p_Filas)
{
    try {
        return m_SGBD->booRecuperarFilas(Dtb.get(), p_strSQL, p_Filas);
    } catch (...) {
        return false;
    }
}

bool clsInterfazAlmacDAO36::booRecuperarFilasSQL(const platform::db::BoundStatement &p_Sentencia,
                                                 QList<QStringList> &p_Filas)
{
    try {
        return m_SGBD->booRecuperarFilas(Dtb.get(), p_Sentencia, p_Filas);
    } catch (...) {
        return false;
    }
}

// Reads a code and two descriptions from one table, unfiltered, and adds one element per row.
// Elements go straight into p_Lista, so a failure part way leaves those already added.
bool clsInterfazAlmacDAO36::booCrearLista(const QString &p_strCampoCodigo, bool p_booCodigoNumerico,
                                          const QString &p_strCampoDesCas,
                                          const QString &p_strCampoDesEus,
                                          const QString &p_strCampoOrden, const QString &p_strTabla,
                                          Collection &p_Lista)
{
    return platform::failure::guarded(QStringLiteral("Crear Lista"), false, [&] {
        Collection campos = nombres({p_strCampoCodigo, p_strCampoDesCas, p_strCampoDesEus});
        Collection tablas = nombres({p_strTabla});
        Collection orden = nombres({p_strCampoOrden});
        Collection opciones, datos;
        if (!booRecuperarDatos(campos, tablas, opciones, orden, datos))
            return false;
        for (const runtime::Variant &v : datos) {
            const runtime::CollectionPtr fila = v.toCollection();
            QString codigo = runtime::trim(runtime::uCase(fila->item(1).toString()));
            // Numeric codes lose their padding here: "007" becomes 7 and then "7", giving the key
            // K_7. Text codes keep theirs, so "a07 " gives K_A07.
            if (p_booCodigoNumerico)
                codigo = textoNumero(runtime::val(codigo));
            auto elemento = runtime::newCollection();
            elemento->add(codigo, QStringLiteral("CODIGO"));
            elemento->add(fila->item(2), QStringLiteral("DES_CAS"));
            elemento->add(fila->item(3), QStringLiteral("DES_EUS"));
            p_Lista.add(elemento, QStringLiteral("K_") + codigo);
        }
        return true;
    });
}

bool clsInterfazAlmacDAO36::booAgregarLista(
    const QString &p_strNombre, const QString &p_strCampoCodigo, bool p_booCodigoNumerico,
    const QString &p_strCampoDesCas, const QString &p_strCampoDesEus,
    const QString &p_strCampoOrden, const QString &p_strTabla, Collection &p_Listas)
{
    // The list is built apart and joins p_Listas only when complete, so a failure in booCrearLista
    // adds nothing there.
    auto lista = runtime::newCollection();
    if (!booCrearLista(p_strCampoCodigo, p_booCodigoNumerico, p_strCampoDesCas, p_strCampoDesEus,
                       p_strCampoOrden, p_strTabla, *lista))
        return false;
    return platform::failure::guarded(QStringLiteral("Agregar Lista"), false, [&] {
        p_Listas.add(lista, runtime::trim(runtime::uCase(p_strNombre)));
        return true;
    });
}

bool clsInterfazAlmacDAO36::booObtenerDatosQuery(const QString &p_strNombreQuery,
                                                 Collection &p_colParametrosQuery,
                                                 Collection &p_colResultado)
{
    try {
        return m_SGBD->booObtenerDatosQuery(Dtb.get(), p_strNombreQuery, p_colParametrosQuery,
                                            p_colResultado);
    } catch (...) {
        return false;
    }
}

void clsInterfazAlmacDAO36::CerrarBD()
{
    try {
        if (Dtb)
            Dtb->close();
    } catch (...) {
    }
    // Dtb is dropped even if closing failed. Once it is null a repeated call skips the close, so
    // booConectar and the destructor need not ask whether a database is open.
    Dtb.reset();
}

bool clsInterfazAlmacDAO36::booValidarDiseñoBaseDatos(Collection &p_Diseño)
{
    try {
        return m_SGBD->booValidarDiseñoBaseDatos(Dtb.get(), p_Diseño);
    } catch (...) {
        return false;
    }
}

// Works through KOV_BAS, which receives the connection but not m_SGBD, so the error getters above
// do not describe a failure here. p_strSQL is a non-const reference, so the callee is able to
// change the caller's text.
bool clsInterfazAlmacDAO36::booCargarColeccion(Collection &p_Col, QString &p_strSQL,
                                               int32_t p_lngMaximo)
{
    try {
        return common::KOV_BAS::booBAS_CargarColeccion(Dtb.get(), p_Col, p_strSQL, p_lngMaximo);
    } catch (...) {
        return false;
    }
}

} // namespace database

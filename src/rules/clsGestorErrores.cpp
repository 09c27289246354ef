#include "rules/clsGestorErrores.h"

#include "platform/AtomicFile.h"
#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "rules/Paso.h"
#include "runtime/Error.h"

#include <QFile>

namespace rules {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

namespace {

const QString kGuiones(41, QLatin1Char('-'));

} // namespace

bool clsGestorErrores::booInicializar(const Collection &p_colErrores,
                                      const Collection &p_colMensajes, const QString &p_strNF_Err)
{
    return platform::failure::guarded(QStringLiteral("Inicializar Errores"), false, [&] {
        m_colErrores = p_colErrores;
        m_colMensajes = p_colMensajes;
        m_strNF_Err = p_strNF_Err;
        return true;
    });
}

bool clsGestorErrores::booDetallarErrores()
{
    const QString titulo = QStringLiteral("Detallar Errores");
    bool fallo = false;
    m_lineas.clear();
    CollectionPtr cabecera;
    paso(titulo, fallo, [&] { cabecera = m_colErrores.item(1).toCollection(); });
    // Without a title block each of its lines fails on its own.
    auto textoCabecera = [&](int p_intPosicion) {
        if (!cabecera)
            runtime::raise(runtime::err::ObjectNotSet);
        return cabecera->item(p_intPosicion).toString();
    };
    booEscribirLinea(kGuiones);
    paso(titulo, fallo, [&] { booEscribirLinea(QStringLiteral(" * ") + textoCabecera(1)); });
    paso(titulo, fallo, [&] {
        booEscribirLinea(QStringLiteral("   ") + textoCabecera(2) + QStringLiteral(" * "));
    });
    for (int i = 2; i <= m_colErrores.count(); ++i)
        paso(titulo, fallo, [&] { booEscribirBloque(*m_colErrores.item(i).toCollection()); });
    if (!booAnadirAlFichero())
        fallo = true;
    m_lineas.clear();
    return !fallo;
}

bool clsGestorErrores::booEscribirBloque(const Collection &p_colBloque)
{
    const QString titulo = QStringLiteral("Escribir bloque");
    bool fallo = false;
    paso(titulo, fallo, [&] {
        const CollectionPtr errores = p_colBloque.item(3).toCollection();
        if (errores->count() < 1)
            return;
        booEscribirLinea(kGuiones);
        booEscribirLinea(QStringLiteral(" - ") + p_colBloque.item(1).toString() +
                         QStringLiteral(" ") + p_colBloque.item(2).toString() +
                         QStringLiteral(" - "));
        for (const Variant &elemento : *errores) {
            paso(titulo, fallo, [&] {
                const CollectionPtr registro = elemento.toCollection();
                const QString codigo = registro->item(QStringLiteral("COD")).toString();
                booEscribirLinea(
                    QStringLiteral("   ") + codigo + QStringLiteral(" ") +
                    registro->item(QStringLiteral("TIP")).toString() + QStringLiteral(" ") +
                    strMensajeError(codigo) + QStringLiteral(" ") +
                    registro->item(QStringLiteral("CMP1")).toString() + QStringLiteral(" ") +
                    registro->item(QStringLiteral("CMP2")).toString());
            });
        }
    });
    return !fallo;
}

bool clsGestorErrores::booEscribirLinea(const QString &p_strLinea)
{
    if (p_strLinea.isEmpty())
        return true;
    m_lineas << p_strLinea;
    return true;
}

QString clsGestorErrores::strMensajeError(const QString &p_strCodigo) const
{
    return platform::failure::guarded(QStringLiteral("Mensaje de Error"), QString(), [&] {
        return m_colMensajes.item(QStringLiteral("K_") + p_strCodigo)
            .toCollection()
            ->item(QStringLiteral("DES_CAS"))
            .toString();
    });
}

// Earlier reports stay; the new one is added behind them in one replace of the file, so
// a failure leaves the file as it was.
bool clsGestorErrores::booAnadirAlFichero()
{
    const QString titulo = QStringLiteral("Escribir en fichero de errores");
    if (m_lineas.isEmpty())
        return true;
    auto falla = [&](int p_intNumero) {
        platform::failure::show(titulo, runtime::Error(p_intNumero).description() +
                                            QStringLiteral(": ") + m_strNF_Err);
        return false;
    };
    QByteArray contenido;
    QFile anterior(m_strNF_Err);
    if (anterior.exists()) {
        if (!anterior.open(QIODevice::ReadOnly))
            return falla(runtime::err::PermissionDenied);
        contenido = anterior.readAll();
        if (anterior.error() != QFileDevice::NoError)
            return falla(runtime::err::DeviceIO);
        anterior.close();
    }
    for (const QString &linea : m_lineas) {
        contenido += platform::toAnsi(linea);
        contenido += "\r\n";
    }
    platform::AtomicFile fichero(m_strNF_Err);
    if (!fichero.open(QIODevice::WriteOnly))
        return falla(runtime::err::PathFileAccess);
    if (fichero.write(contenido) != contenido.size()) {
        fichero.cancelWriting();
        return falla(runtime::err::DeviceIO);
    }
    if (!fichero.commit())
        return falla(runtime::err::DeviceIO);
    return true;
}

} // namespace rules

/*
 * Turns error records into text lines laid out by a format file and appends them to the errors
 * file. A record is a keyed collection; each piece of its description becomes one line, and the
 * lines of a record are written as one block. The format has to be loaded with booInicializar and
 * strFicheroErrores set before anything is written. Formatting comes before the file is opened, so
 * a record that cannot be formatted adds nothing to it.
 */
#include "printservices/ClsGestorErrores.h"

#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QFile>

namespace printservices {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

// The keys given here are the ones booLineasRegistro reads back, so a key renamed in one place
// must be renamed in the other.
CollectionPtr colRegistroError(int16_t p_intCorrelativo, const QString &p_strCodigo,
                               const QString &p_strTipo, const QString &p_strDescripcion,
                               const QString &p_strReferencia)
{
    auto registro = runtime::newCollection();
    registro->add(Variant(p_intCorrelativo), QStringLiteral("CORRELATIVO"));
    registro->add(p_strCodigo, QStringLiteral("CODIGO"));
    registro->add(p_strTipo, QStringLiteral("TIPO"));
    registro->add(p_strDescripcion, QStringLiteral("DESCRIPCION"));
    registro->add(p_strReferencia, QStringLiteral("REFERENCIA"));
    return registro;
}

bool ClsGestorErrores::booInicializar(const QString &p_strFichero)
{
    return platform::failure::guarded(QStringLiteral("Formato De Errores"), false, [&] {
        return m_objProcesador.booFormatos_Cargar(p_strFichero);
    });
}

// Cuts at the last blank that leaves at most p_lngAncho characters before it. The blank stays at
// the head of the next piece, so the joined pieces give the text back: "ERROR EN LINEA" with width
// 8 becomes "ERROR EN" and " LINEA". An empty text gives no pieces.
QStringList ClsGestorErrores::colTrozosDescripcion(const QString &p_strDescripcion,
                                                   int32_t p_lngAncho)
{
    QStringList trozos;
    QString resto = p_strDescripcion;
    const qsizetype w = qMax<qsizetype>(p_lngAncho, 0);
    while (!resto.isEmpty()) {
        if (resto.size() <= w) {
            trozos << resto;
            break;
        }
        // One character more than the width is searched, because a blank right after a full piece
        // is a valid cut. A blank at position 0 does not count, since cutting there would give an
        // empty piece.
        const qsizetype blanco = resto.left(w + 1).lastIndexOf(QLatin1Char(' '));
        qsizetype largo;
        if (blanco >= 1) {
            largo = blanco;
        } else {
            // With no usable blank the word itself is cut: "ABCDEFGHIJ" at width 4 gives "ABCD",
            // "EFGH" and "IJ". A leading blank is taken on top of the width, and the minimum of 1
            // keeps the loop moving when the width is 0.
            largo = (resto.startsWith(QLatin1Char(' ')) ? 1 : 0) + w;
            largo = qMax<qsizetype>(largo, 1);
        }
        trozos << resto.left(largo);
        resto = resto.mid(largo);
    }
    return trozos;
}

// May have added some lines before it returns false, so callers drop the list in that case. True
// with no lines means there is nothing to write: an empty description of a type other than "GRV".
bool ClsGestorErrores::booLineasRegistro(Collection &p_Registro, QStringList &p_colLineas)
{
    return platform::failure::guarded(QStringLiteral("Escribir Fichero Errores"), false, [&] {
        const QString correlativo =
            QString::number(p_Registro.item(QStringLiteral("CORRELATIVO")).toInteger());
        QString codigo = p_Registro.item(QStringLiteral("CODIGO")).toString();
        QString tipo = p_Registro.item(QStringLiteral("TIPO")).toString();
        const QString descripcion = p_Registro.item(QStringLiteral("DESCRIPCION")).toString();
        const QString referencia = p_Registro.item(QStringLiteral("REFERENCIA")).toString();

        QStringList trozos;
        try {
            const int32_t ancho = m_objProcesador.lngLongitudCampo(
                QStringLiteral("ERROR"), QString(), QStringLiteral("DESCRIPCION_ERROR"));
            trozos = colTrozosDescripcion(descripcion, ancho);
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Descomponer Descripción"), e);
            return false;
        }
        // A grave error must reach the file even without a text.
        if (trozos.isEmpty() && runtime::trim(tipo) == TipoMensaje::GRV)
            trozos << QString();
        for (const QString &trozo : trozos) {
            Collection valores;
            // The values go in without keys, so their order alone ties them to the fields of the
            // format.
            for (const QString &v : {correlativo, QString(), referencia, QString(), codigo,
                                     QString(), tipo, QString(), trozo})
                valores.add(v);
            const QString linea = m_objProcesador.strCOL_FTO(QStringLiteral("ERROR"), valores);
            if (linea.isEmpty() || !m_objProcesador.colCamposRechazados().isEmpty())
                return false;
            p_colLineas << linea;
            // Only the first line carries the record's own code and type; number and reference are
            // repeated on each line.
            codigo = QStringLiteral("000");
            tipo = TipoMensaje::CONTINUACION;
        }
        return true;
    });
}

bool ClsGestorErrores::booAbrir(QFile &p_Fichero)
{
    p_Fichero.setFileName(strFicheroErrores);
    // Unbuffered: each write reaches the file at once, so a full disk is told apart.
    if (strFicheroErrores.isEmpty() ||
        !p_Fichero.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        platform::failure::show(QStringLiteral("Grabar Error"),
                                runtime::Error(runtime::err::PathFileAccess));
        return false;
    }
    return true;
}

bool ClsGestorErrores::booAnexar(QFile &p_Fichero, const QStringList &p_colLineas)
{
    QByteArray bytes;
    for (const QString &linea : p_colLineas)
        bytes += platform::toAnsi(linea) + QByteArrayLiteral("\r\n");
    // The size before the write is the point the file is cut back to on failure. A write may take
    // only part of the bytes, hence the loop.
    const qint64 antes = p_Fichero.size();
    for (qint64 hecho = 0; hecho < bytes.size();) {
        const qint64 n = p_Fichero.write(bytes.constData() + hecho, bytes.size() - hecho);
        if (n <= 0) {
            // No piece of the record is left behind.
            const bool lleno = p_Fichero.error() == QFileDevice::ResourceError;
            p_Fichero.resize(antes);
            platform::failure::show(
                QStringLiteral("Escritura De Fichero Errores"),
                runtime::Error(lleno ? runtime::err::DiskFull : runtime::err::DeviceIO));
            return false;
        }
        hecho += n;
    }
    return true;
}

bool ClsGestorErrores::booGrabarError(Collection &p_Errores)
{
    return platform::failure::guarded(QStringLiteral("Grabar Error"), false, [&] {
        QStringList lineas;
        if (!booLineasRegistro(p_Errores, lineas))
            return false;
        if (lineas.isEmpty())
            return true;
        QFile fichero;
        return booAbrir(fichero) && booAnexar(fichero, lineas);
    });
}

bool ClsGestorErrores::booGrabarListaErrores(Collection &p_Errores)
{
    return platform::failure::guarded(QStringLiteral("Grabar Error"), false, [&] {
        // The file is opened once for the whole list; each record reaches it whole as it
        // is written.
        QFile fichero;
        // Stops at the first failing record, and those written before it stay in the file. The
        // open waits for the first record with lines, so a list without any leaves the file
        // untouched.
        for (Variant &v : p_Errores) {
            const CollectionPtr registro = v.toCollection();
            QStringList lineas;
            if (!booLineasRegistro(*registro, lineas))
                return false;
            if (lineas.isEmpty())
                continue;
            if (!fichero.isOpen() && !booAbrir(fichero))
                return false;
            if (!booAnexar(fichero, lineas))
                return false;
        }
        return true;
    });
}

bool ClsGestorErrores::booGrabarErrorEjGrave(const QString &p_strDescripcion,
                                             const QString &p_strRef)
{
    return platform::failure::guarded(QStringLiteral("Grabar Error"), false, [&] {
        const QString codigo =
            strCodigoErroresEjecucion.isEmpty() ? QStringLiteral("000") : strCodigoErroresEjecucion;
        const CollectionPtr registro =
            colRegistroError(0, codigo, TipoMensaje::GRV, p_strDescripcion, p_strRef);
        return booGrabarError(*registro);
    });
}

bool ClsGestorErrores::booActualizarColeccionErrores(
    int16_t p_intNumeroDeclaracion, const QString &p_strCodigo, const QString &p_strTipo,
    const QString &p_strDescripcion, const QString &p_strReferencia, Collection &p_colErrores)
{
    return platform::failure::guarded(
        QStringLiteral("Actualizar Coleccion de Errores"), false, [&] {
            // Added without a key, so records with the same code can stand side by side. Nothing
            // reaches the file here; booGrabarListaErrores writes such a collection.
            p_colErrores.add(colRegistroError(p_intNumeroDeclaracion, p_strCodigo, p_strTipo,
                                              p_strDescripcion, p_strReferencia));
            return true;
        });
}

} // namespace printservices

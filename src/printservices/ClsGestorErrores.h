#pragma once

#include "records/clsProcesadorFicheros.h"
#include "runtime/Collection.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace printservices {

// Message types of error records, shared with the message table and the main program.
namespace TipoMensaje {
inline const QString MEN = QStringLiteral("MEN");
inline const QString GRV = QStringLiteral("GRV");
inline const QString AVI = QStringLiteral("AVI");
inline const QString CONTINUACION = QStringLiteral("-----");
} // namespace TipoMensaje

// An error record: CORRELATIVO (16-bit), CODIGO, TIPO, DESCRIPCION, REFERENCIA.
runtime::CollectionPtr colRegistroError(int16_t p_intCorrelativo, const QString &p_strCodigo,
                                        const QString &p_strTipo, const QString &p_strDescripcion,
                                        const QString &p_strReferencia);

// Collects a run's error records and appends them to the errors file as records "ERROR"
// of its format file (F_LOG.TXT), the description cut at blanks into pieces of the
// width of DESCRIPCION_ERROR.
class ClsGestorErrores
{
public:
    QString strCodigoErroresEjecucion;
    QString strFicheroErrores;

    bool booInicializar(const QString &p_strFichero);
    bool booGrabarListaErrores(runtime::Collection &p_Errores);
    // A grave run failure: type "GRV", number 0, strCodigoErroresEjecucion or "000".
    bool booGrabarErrorEjGrave(const QString &p_strDescripcion, const QString &p_strRef);
    bool booGrabarError(runtime::Collection &p_Errores);
    bool booActualizarColeccionErrores(int16_t p_intNumeroDeclaracion, const QString &p_strCodigo,
                                       const QString &p_strTipo, const QString &p_strDescripcion,
                                       const QString &p_strReferencia,
                                       runtime::Collection &p_colErrores);

    // The pieces a description is written in, for a field of width p_lngAncho.
    static QStringList colTrozosDescripcion(const QString &p_strDescripcion, int32_t p_lngAncho);

    records::clsProcesadorFicheros &objProcesador() { return m_objProcesador; }

private:
    bool booLineasRegistro(runtime::Collection &p_Registro, QStringList &p_colLineas);
    bool booAbrir(QFile &p_Fichero);
    bool booAnexar(QFile &p_Fichero, const QStringList &p_colLineas);

    records::clsProcesadorFicheros m_objProcesador;
};

} // namespace printservices

#include "externals/clsPDF.h"

#include "externals/clsFicTemporal.h"
#include "platform/FailureBox.h"
#include "platform/dcl/Dcl.h"
#include "platform/pdf417/Pdf417.h"

#include <QFile>

#include <exception>

namespace externals {

clsPDF::clsPDF() = default;

clsPDF::~clsPDF()
{
    if (m_booGenerado)
        Borrar();
}

void clsPDF::reiniciar()
{
    m_intNum_Bloques = 0;
    m_strBloques = QStringList{QString()};
    m_intContador = 0;
    m_booGenerado = false;
}

QString clsPDF::strNF_Bloque(qint16 p_intInd) const
{
    if (p_intInd < 1 || p_intInd > m_intNum_Bloques || p_intInd > m_strBloques.size())
        return QString();
    return m_strBloques.at(p_intInd - 1);
}

void clsPDF::setStrNF_Origen(const QString &p_strNF)
{
    m_strNF_Origen = p_strNF.trimmed();
    if (m_strNF_Origen.isEmpty())
        return;
    platform::failure::step(QStringLiteral("NF_ORIGEN"), [&] { Borrar(); });
    m_booIniciado = true;
}

void clsPDF::borrarBitmaps()
{
    for (qint16 i = 1; i <= m_intNum_Bloques && i <= m_strBloques.size(); ++i) {
        if (!m_strBloques.at(i - 1).isEmpty())
            QFile::remove(m_strBloques.at(i - 1));
        m_strBloques[i - 1].clear();
    }
}

void clsPDF::Borrar()
{
    if (m_booBorrarBMPsCreados)
        borrarBitmaps();
    reiniciar();
}

// The source compressed (PKWARE DCL, text mode, 4096-byte dictionary, as the compressor
// class does), kept in memory for the encoder: no file is made for it. An empty source is
// error 40.
bool clsPDF::comprimir(QByteArray &p_comprimido)
{
    QFile origen(m_strNF_Origen);
    if (!origen.open(QIODevice::ReadOnly))
        return false;
    const QByteArray datos = origen.readAll();
    if (origen.error() != QFileDevice::NoError)
        return false;
    if (datos.isEmpty()) {
        m_intError = 40;
        return false;
    }
    return platform::dcl::implode(datos, p_comprimido, platform::dcl::Mode::Ascii,
                                  platform::dcl::kDictionary4096) == platform::dcl::Ok;
}

// Settings, counting pass and one bitmap per symbol. True when every bitmap was written.
bool clsPDF::booCodificar(const QByteArray &comprimido)
{
    platform::pdf417::Encoder oPDF;
    if (oPDF.PDFSetDimType(kTipoDimension) == 0) {
        m_intError = 10;
        return false;
    }
    if (oPDF.PDFSetRowCol(m_intFormato, 0) == 0) {
        m_intError = 20;
        return false;
    }
    if (oPDF.PDFSetECCPercent(kPorcentajeECC) == 0) {
        m_intError = 30;
        return false;
    }

    platform::pdf417::ObjectRecord entrada, salida;
    bool booCorrecto = false;
    try {
        oPDF.MPDFEnable();
        oPDF.MPDFBlockCount(kBloquesSinLimite);
        {
            oPDF.MakeDataObject(entrada, comprimido);
            // The counting pass encodes the first symbol already: it is the one drawn first.
            const qint16 intPrimero = oPDF.PDFEncode(entrada, 0);
            const qint16 n = qint16(oPDF.MPDFQueryBlockCount());
            if (n > m_intNum_Maximo_Bloques) {
                m_intError = 30;
            } else {
                qint16 intRespuesta = oPDF.PDFOutputAsDIBFile(kSalidaDIB, 0);
                if (intRespuesta == 1) {
                    bool booTodos = true;
                    for (qint16 i = 1; i <= n; ++i) {
                        m_intNum_Bloques = i;
                        while (m_strBloques.size() < i)
                            m_strBloques.append(QString());
                        intRespuesta = i == 1 ? intPrimero : oPDF.PDFEncode(entrada, 0);
                        if (intRespuesta <= 0) {
                            booTodos = false;
                            break;
                        }
                        m_strBloques[i - 1] = clsFicTemporal().strCrear();
                        qint16 intDetalle = 0;
                        intRespuesta = 1;
                        if (oPDF.MakeFilenameObject(salida, 2, m_strBloques[i - 1]) == 1)
                            intRespuesta = oPDF.PDFMakeImage(salida, intDetalle);
                        // Every symbol must have its bitmap, not only the last one.
                        booTodos = booTodos && intRespuesta == 0;
                        if (i == n)
                            booCorrecto = booTodos;
                    }
                }
                if (intRespuesta < 0)
                    m_intError = 20;
            }
        }
    } catch (const std::exception &) {
        m_intError = 200;
        booCorrecto = false;
    }
    oPDF.PDFAbort(salida);
    oPDF.PDFAbort(entrada);
    return booCorrecto;
}

bool clsPDF::booGenerar()
{
    try {
        reiniciar();
        if (!m_booIniciado)
            return false;
        QByteArray comprimido;
        if (!comprimir(comprimido)) {
            m_intContador = 0;
            return false;
        }
        const bool booCorrecto = booCodificar(comprimido);
        if (booCorrecto) {
            m_booGenerado = true;
        } else {
            // Bitmaps of a failed generation serve no one.
            for (qint16 i = 1; i <= m_intNum_Bloques && i <= m_strBloques.size(); ++i)
                if (!m_strBloques.at(i - 1).isEmpty())
                    QFile::remove(m_strBloques.at(i - 1));
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Generar PDF"), e);
        m_intError = 200;
        m_booGenerado = false;
    }
    m_intContador = 0;
    return m_booGenerado;
}

} // namespace externals

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace externals {

// Turns a data file into PDF417 barcode bitmaps (Macro PDF417 when it needs several
// symbols): the file is compressed (PKWARE DCL, in memory) and each symbol written as a
// monochrome device-independent bitmap into a new temporary file ("ZEL..." in the
// temporary folder).
class clsPDF
{
public:
    clsPDF();
    // After a successful generation and while booBorrarBMPsCreados, deletes the bitmaps.
    ~clsPDF();
    clsPDF(const clsPDF &) = delete;
    clsPDF &operator=(const clsPDF &) = delete;

    bool booBorrarBMPsCreados() const { return m_booBorrarBMPsCreados; }
    void setBooBorrarBMPsCreados(bool value) { m_booBorrarBMPsCreados = value; }
    // Rows of each symbol (0 = chosen by the encoder); the print module sets 38.
    qint16 intFormato() const { return m_intFormato; }
    void setIntFormato(qint16 p_intFormato) { m_intFormato = p_intFormato; }
    qint16 intNum_Maximo_Bloques() const { return m_intNum_Maximo_Bloques; }
    void setIntNum_Maximo_Bloques(qint16 p_intNum_Maximo_Bloques)
    {
        m_intNum_Maximo_Bloques = p_intNum_Maximo_Bloques;
    }
    qint16 intNum_Bloques() const { return m_intNum_Bloques; }
    // 10 dimension type refused, 20 row/column setting refused or the encoder failed,
    // 30 error-correction refused or more symbols needed than allowed, 40 an empty source,
    // 200 a run-time failure. Not cleared by a later success.
    qint16 intError() const { return m_intError; }
    qint16 intContador() const { return m_intContador; }
    void setIntContador(qint16 p_intContador) { m_intContador = p_intContador; }
    bool booGenerado() const { return m_booGenerado; }
    bool booIniciado() const { return m_booIniciado; }

    bool booGenerar();
    void Borrar();
    // Bitmap path of symbol `p_intInd` (from 1); "" outside 1..intNum_Bloques.
    QString strNF_Bloque(qint16 p_intInd) const;
    QString strNF_Origen() const { return m_strNF_Origen; }
    // Trimmed; a non-empty path first clears an earlier generation (Borrar).
    void setStrNF_Origen(const QString &p_strNF);

    // What the encoder is asked for (the library's meaning is in platform/pdf417).
    static constexpr qint16 kTipoDimension = 0;
    static constexpr qint16 kPorcentajeECC = 10;
    static constexpr qint32 kBloquesSinLimite = -1;
    static constexpr qint32 kSalidaDIB = 6553601; // 0x00640001

private:
    void reiniciar();
    bool comprimir(QByteArray &p_comprimido);
    bool booCodificar(const QByteArray &comprimido);
    void borrarBitmaps();

    bool m_booBorrarBMPsCreados = true;
    qint16 m_intFormato = 58;
    qint16 m_intNum_Maximo_Bloques = 1;
    qint16 m_intNum_Bloques = 0;
    qint16 m_intError = 0;
    qint16 m_intContador = 0;
    bool m_booGenerado = false;
    bool m_booIniciado = false;
    QString m_strNF_Origen;
    QStringList m_strBloques{QString()}; // slot i at index i - 1
};

} // namespace externals

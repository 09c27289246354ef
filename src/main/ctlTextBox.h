#pragma once

#include <QFrame>
#include <QString>
#include <cstdint>

class QLineEdit;

namespace mainprogram {

class CajaInterna;

// The program's formatted text box: one inner text box with a format (text, number,
// amount, code, date, time), a keystroke filter, optional upper-casing, focus colours
// and, for numbers and amounts, a normalisation of the typed text when the box is left.
// The screen manager drives it through the properties below, by name.
class ctlTextBox : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString strFormato READ strFormato WRITE setStrFormato)
    Q_PROPERTY(bool booSigno MEMBER booSigno)
    Q_PROPERTY(bool booMayusculas MEMBER booMayusculas)
    Q_PROPERTY(bool booCualquierCaracter MEMBER booCualquierCaracter)
    Q_PROPERTY(bool booAlfabeticos MEMBER booAlfabeticos)
    Q_PROPERTY(bool booDigitos MEMBER booDigitos)
    Q_PROPERTY(bool booEspacios MEMBER booEspacios)
    Q_PROPERTY(QString strOtrosCaracteres MEMBER strOtrosCaracteres)
    Q_PROPERTY(QString strProhibidos MEMBER strProhibidos)
    Q_PROPERTY(int lngDecimales MEMBER lngDecimales)
    Q_PROPERTY(int lngNumeroMaximoDigitos MEMBER lngNumeroMaximoDigitos)
    Q_PROPERTY(QString strValorGotFocus MEMBER strValorGotFocus)
    Q_PROPERTY(QString strCodigo READ strCodigo WRITE setStrCodigo)
    Q_PROPERTY(int lngCodigo READ lngCodigo)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int lngMaxLength READ lngMaxLength WRITE setLngMaxLength)
    Q_PROPERTY(QString strToolTipText READ strToolTipText WRITE setStrToolTipText)
    Q_PROPERTY(int intAlineacion READ intAlineacion WRITE setIntAlineacion)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledBox)
    Q_PROPERTY(int lngBackColor READ lngBackColor WRITE setLngBackColor)
    Q_PROPERTY(bool booTabStop READ booTabStop WRITE setBooTabStop)
    Q_PROPERTY(QString strCaracteresAceptados READ strCaracteresAceptados)

public:
    explicit ctlTextBox(QWidget *parent = nullptr);

    bool booSigno = false;
    bool booMayusculas = false;
    bool booCualquierCaracter = true;
    bool booAlfabeticos = false;
    bool booDigitos = false;
    bool booEspacios = false;
    QString strOtrosCaracteres;
    QString strProhibidos;
    int32_t lngDecimales = 0;
    int32_t lngNumeroMaximoDigitos = 0;
    QString strValorGotFocus;

    QString strFormato() const { return m_strFormato; }
    void setStrFormato(const QString &p_strFormato);
    QString strCodigo() const { return m_strCodigo; }
    void setStrCodigo(const QString &p_strCodigo);
    int lngCodigo() const;
    QString Text() const;
    void setText(const QString &p_strTexto);
    int lngMaxLength() const { return m_lngMaxLength; }
    void setLngMaxLength(int p_lngMaxLength);
    QString strToolTipText() const;
    void setStrToolTipText(const QString &p_strTexto);
    int intAlineacion() const { return m_intAlineacion; }
    void setIntAlineacion(int p_intAlineacion);
    bool Enabled() const;
    void setEnabledBox(bool p_booEnabled);
    // Blue-green-red colour value.
    int lngBackColor() const { return m_lngBackColor; }
    void setLngBackColor(int p_lngColor);
    bool booTabStop() const;
    void setBooTabStop(bool p_booTabStop);
    // Characters the format and flags accept; empty means any character passes.
    QString strCaracteresAceptados() const;

    Q_INVOKABLE void Enfocar();

    // The inner box, for tests and layouts.
    QLineEdit *cajaInterna() const;

Q_SIGNALS:
    void Change();
    void GotFocus();
    void LostFocus();

private:
    friend class CajaInterna;
    void alRecibirFoco();
    void alPerderFoco();
    // The keystroke filter for one character code: false when refused; the character
    // may come back upper-cased.
    bool booFiltrarTecla(int p_lngCodigo, QChar &p_Caracter) const;
    bool booCajaLlena() const;
    // The text with every refused character left out, cut to the room left.
    QString strFiltrarPegado(const QString &p_strTexto) const;
    void pegar(const QString &p_strTexto);
    void aplicarColores(int p_lngFondo, int p_lngTexto);

    CajaInterna *m_caja;
    QString m_strFormato = QStringLiteral("TEXTO");
    QString m_strCodigo;
    int m_lngMaxLength = 0;
    int m_intAlineacion = 0;
    int m_lngBackColor = 0xFFFFFF;
    int m_lngForeColor = 0x000000;
};

} // namespace mainprogram

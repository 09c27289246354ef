#pragma once

#include "platform/dialogs/ModalWindow.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace mainprogram {

// The choice of a declaration's year and period. For a new declaration it only returns the
// choice; in change mode it moves the declaration's row to the chosen year and period. A
// large company choosing a quarter, or another declarant a month, is asked to confirm.
class F_PERIODO : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_PERIODO(QWidget *parent = nullptr);
    ~F_PERIODO() override;

    // In: true for a new declaration, false for a change of period.
    bool booAlta = false;
    // In (change mode): the current year; out: the chosen year, 0 after cancel.
    int32_t lngEjercicio = 0;
    // In (change mode): the declarant's NIF.
    QString strNif;
    // In (change mode): the current period code; out: the chosen one, "" after cancel.
    QString strPeriodo;
    // In (change mode): the declaration's counter.
    int32_t lngContador = 0;
    QString strNombre = QStringLiteral("F_PERIODO");
    // In: the declarant is a large company.
    bool booGran_Empresa = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load() override;
    void Cmd_Click(int index);
    bool booUpdatePeriodoEjercicio(const QString &p_strPeriodo, const QString &p_strPeriodoAnt,
                                   int32_t p_lngEjercicio, int32_t p_lngEjercicioAnt,
                                   int32_t p_lngContador, const QString &p_strModelo,
                                   const QString &p_strNif);

    QGroupBox *fra;
    QLabel *Lbl[2];
    QComboBox *CboEjercicio;
    QComboBox *CboPeriodo;
    QPushButton *Cmd[2];
    runtime::CollectionPtr m_colPeriodos;
    QString m_strPeriodoAnt;
    int32_t m_lngEjercicioAnt = 0;
};

} // namespace mainprogram

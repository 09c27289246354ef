#include "main/F_PERIODO.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace mainprogram {

F_PERIODO::F_PERIODO(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("F_PERIODO"));
    setModal(true);
    fra = new QGroupBox(this);
    for (int i = 0; i < 2; ++i)
        Lbl[i] = new QLabel(fra);
    CboEjercicio = new QComboBox(fra);
    CboPeriodo = new QComboBox(fra);
    for (int i = 0; i < 2; ++i)
        Cmd[i] = new QPushButton(this);
}

F_PERIODO::~F_PERIODO() = default;

void F_PERIODO::showEvent(QShowEvent *event) { QDialog::showEvent(event); }
void F_PERIODO::keyPressEvent(QKeyEvent *event) { QDialog::keyPressEvent(event); }
void F_PERIODO::closeEvent(QCloseEvent *event) { QDialog::closeEvent(event); }
void F_PERIODO::Form_Load() {}
void F_PERIODO::Cmd_Click(int) {}
bool F_PERIODO::booUpdatePeriodoEjercicio(const QString &, const QString &, int32_t, int32_t,
                                          int32_t, const QString &, const QString &)
{
    return false;
}

} // namespace mainprogram

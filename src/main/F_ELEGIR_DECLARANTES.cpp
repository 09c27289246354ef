/*
 * Lets the user choose among the declarants given in colNifs by means of a list with check boxes.
 * Form_Load fills the list and records the initial layout, from which resizeEvent later works out
 * each size and position. Accepting adds the first value of each checked row to
 * colNifsSeleccionados, and booAceptado tells the caller how the window ended. Lines match colNifs
 * by position, so its order must not change while the window is open.
 */
#include "main/F_ELEGIR_DECLARANTES.h"

#include "platform/FailureBox.h"
#include "platform/Twips.h"

#include <QFont>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

namespace mainprogram {

F_ELEGIR_DECLARANTES::F_ELEGIR_DECLARANTES(QWidget *parent)
    : ModalWindow(QStringLiteral("F_ELEGIR_DECLARANTES"), parent)
{
    setCentring(Centring::Parent);
    setSizeGripEnabled(true);
    resize(platform::twipsSize(6780, 5220));

    Fra = new QFrame(this);
    Fra->setObjectName(QStringLiteral("Fra"));
    Fra->setFrameShape(QFrame::StyledPanel);
    Fra->setGeometry(platform::twipsRect(120, 90, 6540, 4380));
    LstElegir = new QListWidget(Fra);
    LstElegir->setObjectName(QStringLiteral("LstElegir"));
    LstElegir->setGeometry(platform::twipsRect(120, 120, 6300, 4140));
    QFont letra(QStringLiteral("Courier New"));
    letra.setStyleHint(QFont::TypeWriter);
    // With a fixed pitch the second column lines up as long as the first values have equal length.
    letra.setFixedPitch(true);
    letra.setPointSizeF(8.25);
    LstElegir->setFont(letra);

    for (int i = 0; i < 3; ++i)
        Cmd[i] =
            arrayButton(QStringLiteral("Cmd"), i, this, [this](int index) { Cmd_Click(index); });
    Cmd[2]->setGeometry(platform::twipsRect(120, 4620, 1950, 435));
    Cmd[0]->setGeometry(platform::twipsRect(4020, 4620, 1260, 435));
    Cmd[1]->setGeometry(platform::twipsRect(5400, 4620, 1260, 435));
    Cmd[0]->setText(QStringLiteral("&Aceptar"));
    Cmd[1]->setText(QStringLiteral("&Cancelar"));
    Cmd[2]->setText(QStringLiteral("&Seleccionar Todos"));
    Cmd[0]->setDefault(true);
}

void F_ELEGIR_DECLARANTES::Form_Load()
{
    platform::failure::step(QStringLiteral("Form Load"), [&] {
        booAceptado = false;
        if (booEuskera()) {
            Cmd[0]->setText(QStringLiteral("&Onartu"));
            Cmd[1]->setText(QStringLiteral("&Utzi"));
            Cmd[2]->setText(QStringLiteral("&Hautatu denak"));
        }
        // A null colNifs gives an empty list. The collection counts from 1, the list widget from
        // 0.
        for (int i = 1; colNifs && i <= colNifs->count(); ++i) {
            const auto fila = colNifs->item(i).objectAs<runtime::Collection>();
            auto *linea = new QListWidgetItem(fila->item(1).toString() + QStringLiteral("  ") +
                                                  fila->item(2).toString(),
                                              LstElegir);
            linea->setFlags(linea->flags() | Qt::ItemIsUserCheckable);
            // Lines start checked, so accepting at once selects them all.
            linea->setCheckState(Qt::Checked);
        }
        m_Ventana = size();
        m_Lista = LstElegir->size();
        m_Marco = Fra->size();
        for (int i = 0; i < 3; ++i)
            m_Izquierda[i] = Cmd[i]->x();
        // One top value is enough because the three buttons share the same row.
        m_Arriba = Cmd[0]->y();
    });
}

void F_ELEGIR_DECLARANTES::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Resizes that come before Form_Load has recorded the layout are ignored.
    if (m_Ventana.isEmpty())
        return;
    // Differences are taken from the recorded size, not the previous one, so clamping at small
    // sizes leaves no lasting error. Recorded at 450 wide and now 500, dW is -50 and the list
    // grows by 50.
    const int dW = m_Ventana.width() - width();
    const int dH = m_Ventana.height() - height();
    const auto medida = [](const QSize &s, int dw, int dh) {
        return QSize(std::max(1, s.width() - dw), std::max(1, s.height() - dh));
    };
    LstElegir->resize(medida(m_Lista, dW, dH));
    Fra->resize(medida(m_Marco, dW, dH));
    // The buttons keep their size and shift with the window's right and bottom edges, stopping at
    // 0.
    for (int i = 0; i < 3; ++i)
        Cmd[i]->move(std::max(0, m_Izquierda[i] - dW), std::max(0, m_Arriba - dH));
}

void F_ELEGIR_DECLARANTES::Cmd_Click(int index)
{
    try {
        switch (index) {
        case 0:
            booAceptado = true;
            for (int i = 0; i < LstElegir->count(); ++i) {
                if (LstElegir->item(i)->checkState() != Qt::Checked)
                    continue;
                auto sel = runtime::newCollection();
                sel->add(colNifs->item(i + 1).objectAs<runtime::Collection>()->item(1));
                colNifsSeleccionados->add(sel);
            }
            accept();
            break;
        case 1:
            booAceptado = false;
            reject();
            break;
        // Button 2 checks every line again and leaves the window open.
        default:
            for (int i = 0; i < LstElegir->count(); ++i)
                LstElegir->item(i)->setCheckState(Qt::Checked);
            break;
        }
    } catch (const std::exception &e) {
        platform::failure::show(QString(), e);
    }
}

} // namespace mainprogram

#include "DialogDriver.h"
#include "TestRegistry.h"
#include "platform/dialogs/ModalWindow.h"

#include <QPushButton>
#include <QTest>

namespace {

// A window on the skeleton that logs its load and its button clicks.
class Ventana : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit Ventana(QWidget *parent = nullptr) : ModalWindow(QStringLiteral("F_PRUEBA"), parent)
    {
        for (int i = 0; i < 3; ++i)
            cmd[i] = commandButton(i);
    }
    int cargas = 0;
    QList<int> pulsados;
    QPushButton *cmd[3];
    bool euskera() const { return booEuskera(); }

private:
    void Form_Load() override { ++cargas; }
    void cmd_Click(int index) override
    {
        pulsados << index;
        if (index == 0) {
            booAceptar = true;
            accept();
        }
    }
};

} // namespace

class tst_ModalWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void esqueleto()
    {
        Ventana v;
        QCOMPARE(v.objectName(), QStringLiteral("F_PRUEBA"));
        QVERIFY(v.isModal());
        QVERIFY(!v.booAceptar);
        QCOMPARE(v.strIdioma, QStringLiteral("C"));
        QVERIFY(!v.euskera());
        v.strIdioma = QStringLiteral("E");
        QVERIFY(v.euskera());
        for (int i = 0; i < 3; ++i) {
            auto *b = v.findChild<QPushButton *>(QStringLiteral("cmd_%1").arg(i));
            QCOMPARE(b, v.cmd[i]);
            QCOMPARE(b->property("index").toInt(), i);
            QVERIFY(!b->autoDefault());
        }
        // Nothing loads before the window shows.
        QCOMPARE(v.cargas, 0);
    }

    // The load runs once, on the first show; the buttons reach cmd_Click with their index.
    void cargaUnaVezYBotones()
    {
        Ventana v;
        whenModal<Ventana>([](Ventana &w) {
            QCOMPARE(w.cargas, 1);
            QTest::mouseClick(w.cmd[2], Qt::LeftButton);
            QTest::mouseClick(w.cmd[1], Qt::LeftButton);
            QTest::mouseClick(w.cmd[0], Qt::LeftButton);
        });
        QCOMPARE(v.exec(), int(QDialog::Accepted));
        QVERIFY(v.booAceptar);
        QCOMPARE(v.pulsados, (QList<int>{2, 1, 0}));
        whenModal<Ventana>([](Ventana &w) { w.reject(); });
        QCOMPARE(v.exec(), int(QDialog::Rejected));
        QCOMPARE(v.cargas, 1);
        QCOMPARE(testsupport::pendingModals(), 0);
    }
};

QZ_REGISTER_TEST(tst_ModalWindow)
#include "tst_ModalWindow.moc"

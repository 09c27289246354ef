#include "DialogDriver.h"
#include "TestRegistry.h"
#include "platform/dialogs/ModalWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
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
    using ModalWindow::Centring;
    using ModalWindow::setCentring;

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

// A window with a box, a frame and a button array of its own name under the frame.
class VentanaCaja : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit VentanaCaja(bool takeFocus) : ModalWindow(QStringLiteral("F_CAJA"), nullptr)
    {
        resize(300, 200);
        txt = new QLineEdit(this);
        txt->setObjectName(QStringLiteral("Txt"));
        auto *marco = new QWidget(this);
        marco->setGeometry(0, 100, 300, 100);
        for (int i = 0; i < 2; ++i)
            Cmd[i] = arrayButton(
                QStringLiteral("Cmd"), i, marco,
                [this](int index) {
                    pulsados << index;
                    focoAlPulsar << focusWidget();
                },
                takeFocus);
        Cmd[1]->setDefault(true);
        Cmd[1]->move(100, 0);
    }
    QLineEdit *txt;
    QPushButton *Cmd[2];
    QList<int> pulsados;
    QList<QWidget *> focoAlPulsar;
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

    // A button array under another name and parent; with takeFocus the button has the
    // focus when its click runs, also when Enter in the box clicks the default button.
    void arrayDeBotones_data()
    {
        QTest::addColumn<bool>("takeFocus");
        QTest::newRow("foco en la caja") << false;
        QTest::newRow("el boton toma el foco") << true;
    }
    void arrayDeBotones()
    {
        QFETCH(bool, takeFocus);
        VentanaCaja v(takeFocus);
        for (int i = 0; i < 2; ++i) {
            auto *b = v.findChild<QPushButton *>(QStringLiteral("Cmd_%1").arg(i));
            QCOMPARE(b, v.Cmd[i]);
            QCOMPARE(b->parentWidget()->parentWidget(), &v);
            QCOMPARE(b->property("index").toInt(), i);
            QVERIFY(!b->autoDefault());
        }
        QVERIFY(!v.findChild<QPushButton *>(QStringLiteral("cmd_0")));
        whenModal<VentanaCaja>([](VentanaCaja &w) {
            w.txt->setFocus();
            QTest::keyClick(w.txt, Qt::Key_Return);
            QTest::mouseClick(w.Cmd[0], Qt::LeftButton);
            w.reject();
        });
        v.exec();
        QCOMPARE(v.pulsados, (QList<int>{1, 0}));
        QCOMPARE(v.focoAlPulsar.at(0),
                 takeFocus ? static_cast<QWidget *>(v.Cmd[1]) : static_cast<QWidget *>(v.txt));
    }

    // Centred at first show on the parent's window, or on the screen; left alone after.
    void centrado()
    {
        QWidget padre;
        padre.setGeometry(40, 30, 900, 700);
        Ventana v(&padre);
        v.resize(200, 100);
        v.setCentring(Ventana::Centring::Parent);
        QPoint posicion;
        whenModal<Ventana>([&](Ventana &w) {
            posicion = w.pos();
            w.reject();
        });
        v.exec();
        QCOMPARE(posicion, padre.geometry().center() - v.rect().center());

        Ventana suelta;
        suelta.resize(200, 100);
        suelta.setCentring(Ventana::Centring::Screen);
        whenModal<Ventana>([&](Ventana &w) {
            posicion = w.pos();
            w.move(5, 5);
            w.reject();
        });
        suelta.exec();
        QCOMPARE(posicion, suelta.screen()->availableGeometry().center() - suelta.rect().center());
        whenModal<Ventana>([&](Ventana &w) {
            posicion = w.pos();
            w.reject();
        });
        suelta.exec();
        QCOMPARE(posicion, QPoint(5, 5));
    }

    // Without a caption of its own a window takes its program window's: the caption, not
    // the name of the child the title bar adds while one is maximised.
    void tituloDelPrograma_data()
    {
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("caption") << "Programa (v1.1)"
                                 << "Programa (v1.1)";
        QTest::newRow("maximised child") << "Programa (v1.1) - [Lista]"
                                         << "Programa (v1.1)";
        QTest::newRow("brackets of its own") << "Programa [v1.1]"
                                             << "Programa [v1.1]";
    }
    void tituloDelPrograma()
    {
        QFETCH(QString, principal);
        QFETCH(QString, esperado);
        QWidget padre;
        padre.setWindowTitle(principal);
        Ventana v(&padre);
        QString titulo;
        whenModal<Ventana>([&](Ventana &w) {
            titulo = w.windowTitle();
            w.reject();
        });
        v.exec();
        QCOMPARE(titulo, esperado);
    }
};

QZ_REGISTER_TEST(tst_ModalWindow)
#include "tst_ModalWindow.moc"

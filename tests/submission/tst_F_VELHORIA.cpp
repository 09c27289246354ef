/*
 * Exercises the F_VELHORIA prompt through booConectarVelhoria, which returns only after the prompt
 * has been answered or closed, or straight away when the settings suppress it. A test prepares an
 * INI file, creates an AlMostrar holding the answer to give, makes the call, and then checks the
 * returned answer, the addresses handed to the opener, the recorded messages and what was written
 * back to the file. The real browser is replaced for the whole run by a callback that logs into
 * m_abiertas and reports m_abre, so these members carry the outcome from the prompt to the checks.
 * The AlMostrar must exist before the call, as it reacts to the prompt's show event.
 */
#include "TestRegistry.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "submission/F_VELHORIA.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Ayudas.h"

using namespace submission;

namespace {

// Runs the action on the prompt once it shows (it is not modal, so the modal-window
// driver does not see it).
class AlMostrar : public QObject
{
public:
    // The action uses this object when it runs, so the instance has to stay in scope until
    // booConectarVelhoria returns. Qt drops the event filter when the object is destroyed, so one
    // test's action does not reach the next test's prompt.
    explicit AlMostrar(std::function<void(F_VELHORIA &)> accion) : m_accion(std::move(accion))
    {
        // A filter on the application sees the events of all widgets, which is why eventFilter has
        // to pick out the prompt by its type.
        qApp->installEventFilter(this);
    }
    // Set when the show event arrives, before the action runs, so a test can tell afterwards
    // whether the prompt appeared at all.
    bool visto = false;

protected:
    // Watches for the first F_VELHORIA to be shown and schedules the action on it; later shows are
    // ignored because visto is already true.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && !visto)
            if (auto *w = qobject_cast<F_VELHORIA *>(o)) {
                visto = true;
                // The zero timer postpones the action until the show event has been handled and
                // the event loop runs again; clicking from inside the filter would act on a
                // half-shown window. With w as context object, Qt cancels the call if the prompt
                // is destroyed first.
                QTimer::singleShot(0, w, [this, w] { m_accion(*w); });
            }
        // Returning false passes the event on, so the prompt still gets shown normally.
        return false;
    }

private:
    std::function<void(F_VELHORIA &)> m_accion;
};

// Finds an answer button by its object name: cmd_0 is yes and cmd_1 is no. The result is null if
// the name changes, and the tests use it unchecked.
QPushButton *cmd(QWidget &w, int i)
{
    return w.findChild<QPushButton *>(QStringLiteral("cmd_%1").arg(i));
}

} // namespace

// The opener installed by the first slot captures this object, so the members below are shared
// between the tests and the code under test.
class tst_F_VELHORIA : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recomputed by init, with the same path each time; the file itself exists only once a test or
    // the prompt writes it.
    QString m_ini;
    // Addresses passed to the opener, in order of the calls, including those for which it reports
    // failure.
    QStringList m_abiertas;
    // What the replaced opener returns: false imitates a browser that cannot be started.
    bool m_abre = true;

    // Decodes the raw bytes from the ANSI code page, so whole-file comparisons also cover line
    // ends and blanks.
    QString contenido() { return platform::fromAnsi(testsupport::readFile(m_ini)); }

private Q_SLOTS:
    // The opener is set on the class, not on one prompt, so a single call here covers the prompts
    // of all the tests.
    void initTestCase()
    {
        F_VELHORIA::setAbridor([this](const QString &d) {
            m_abiertas << d;
            return m_abre;
        });
    }
    // Qt Test runs this before each test function and each data row. Deleting the file matters
    // because the prompt writes its answer there, and a leftover Mostrar=N would suppress the next
    // prompt.
    void init()
    {
        m_ini = m_dir.filePath(QStringLiteral("VELHORIA.INI"));
        QFile::remove(m_ini);
        m_abiertas.clear();
        m_abre = true;
    }
    // Removes the callback that captured this object, so that it cannot be called once the object
    // is gone.
    void cleanupTestCase() { F_VELHORIA::setAbridor(nullptr); }

    // A value that is present but is not the single letter S counts as no, even "SI" or an empty
    // one. A missing entry behaves differently: the prompt then shows, as noFileBuiltInTexts
    // proves.
    void settingSaysNo_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::newRow("N") << "N";
        QTest::newRow("empty") << "";
        QTest::newRow("other") << "SI";
    }
    void settingSaysNo()
    {
        QFETCH(QString, valor);
        testsupport::writeFile(m_ini, platform::toAnsi("[VelHoria]\r\nMostrar=" + valor + "\r\n"));
        // Taken before the call to prove that a suppressed prompt leaves the file byte for byte as
        // it was.
        const QByteArray antes = testsupport::readFile(m_ini);
        F_VELHORIA w;
        AlMostrar nunca([](F_VELHORIA &) { QFAIL("the prompt must not show"); });
        QVERIFY(!w.booConectarVelhoria("C", "", "", "", m_ini));
        QVERIFY(!nunca.visto);
        QCOMPARE(testsupport::readFile(m_ini), antes);
    }

    // " s " is trimmed and compared without regard to case, so the prompt shows. Answering no with
    // the box unticked rewrites the entry in its normal form, Mostrar=S.
    void blanksAroundYes()
    {
        testsupport::writeFile(m_ini, "[Velhoria]\r\nMostrar= s \r\n");
        F_VELHORIA w;
        AlMostrar no([](F_VELHORIA &v) { QTest::mouseClick(cmd(v, 1), Qt::LeftButton); });
        QVERIFY(!w.booConectarVelhoria("C", "", "", "", m_ini));
        QVERIFY(no.visto);
        QVERIFY(m_abiertas.isEmpty());
        QCOMPARE(contenido(), QStringLiteral("[Velhoria]\r\nMostrar=S\r\n"));
    }

    // No settings file: the built-in texts, and no address to open: the yes says so.
    void noFileBuiltInTexts()
    {
        platform::ScopedMessageRecorder rec;
        F_VELHORIA w;
        w.strMensajeSinDireccion = "Sin dirección";
        QStringList textos;
        AlMostrar si([&textos](F_VELHORIA &v) {
            textos << v.findChild<QLabel *>("lblPregunta")->text()
                   << v.findChild<QLabel *>("lblCheck")->text()
                   << v.findChild<QLabel *>("lblAviso")->text() << cmd(v, 0)->text()
                   << (v.findChild<QCheckBox *>("chk")->isHidden() ? "oculto" : "visible");
            // The key goes to the prompt itself and not to a button, which checks that Return
            // stands for yes.
            QTest::keyClick(&v, Qt::Key_Return);
        });
        // " e " selects Basque despite its blanks and lower case: the button reads "&Bai", while
        // the built-in question and notes stay in Spanish. The result is true although nothing
        // opens, because it reports the user's answer and not the success of the opening.
        QVERIFY(w.booConectarVelhoria(" e ", "", "", "", m_ini));
        QCOMPARE(textos,
                 (QStringList{
                     "¿Desea Acceder a la página de Velhoria para realizar la transmisión de la "
                     "declaración?",
                     "No volver a preguntar.",
                     "Para transmitir por Internet, debe estar dado de alta en el sistema Velhoria",
                     "&Bai", "visible"}));
        QCOMPARE(m_abiertas, QStringList{});
        QCOMPARE(rec->texts(), QStringList{"Sin dirección"});
        QCOMPARE(rec->titles(), QStringList{"Velhoria"});
        QCOMPARE(contenido(), QStringLiteral("[Velhoria]\r\nMostrar=S\r\n"));
    }

    // The login page of the language comes from the settings file; one not set for the
    // language opens nothing, not even the other language's.
    void addressesFromTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("ajustes");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("abierta");
        const QByteArray ambas = "[VelHoria]\r\nWWWCas=https://uno.example/es\r\n"
                                 "WWWEus= https://uno.example/eu \r\n";
        QTest::newRow("Spanish") << ambas << "C"
                                 << "https://uno.example/es";
        // Both the language " e" and the address in the file carry blanks; the opener must receive
        // the address trimmed.
        QTest::newRow("Basque") << ambas << " e"
                                << "https://uno.example/eu";
        QTest::newRow("Basque not set")
            << QByteArray("[Velhoria]\r\nWWWCas=https://uno.example/es\r\n") << "E"
            << "";
        QTest::newRow("Spanish empty")
            << QByteArray("[Velhoria]\r\nWWWCas=\r\nWWWEus=https://uno.example/eu\r\n") << "C"
            << "";
    }
    void addressesFromTheSettingsFile()
    {
        QFETCH(QByteArray, ajustes);
        QFETCH(QString, idioma);
        QFETCH(QString, abierta);
        QVERIFY(testsupport::writeFile(m_ini, ajustes));
        platform::ScopedMessageRecorder rec;
        F_VELHORIA w;
        w.strMensajeSinDireccion = "Sin dirección";
        AlMostrar si([](F_VELHORIA &v) { QTest::mouseClick(cmd(v, 0), Qt::LeftButton); });
        QVERIFY(w.booConectarVelhoria(idioma, "", "", "", m_ini));
        QCOMPARE(m_abiertas, abierta.isEmpty() ? QStringList() : QStringList{abierta});
        QCOMPARE(rec->texts(), abierta.isEmpty() ? QStringList{"Sin dirección"} : QStringList());
    }

    // Only a web page opens: an address of another scheme from the settings (a file, a
    // program's own scheme) is refused with a message in the user's language.
    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("abre");
        QTest::newRow("https") << "https://uno.example/es"
                               << "C" << true;
        // The query part has to reach the opener unchanged.
        QTest::newRow("http") << "http://uno.example/es?a=1"
                              << "C" << true;
        // The scheme is matched without regard to case, and the address is opened as written, not
        // converted to lower case.
        QTest::newRow("scheme in capitals") << "HTTPS://uno.example/eu"
                                            << "E" << true;
        QTest::newRow("file") << "file:///etc/passwd"
                              << "C" << false;
        QTest::newRow("file, Basque") << "FILE:///home/ane/.bashrc"
                                      << "E" << false;
        QTest::newRow("program's scheme") << "quelvix:abrir"
                                          << "C" << false;
        QTest::newRow("script") << "javascript:alert(1)"
                                << "E" << false;
        QTest::newRow("mail") << "mailto:ane@uno.example"
                              << "C" << false;
        // With one slash the text after the scheme is a path, so the host is empty. The next row
        // is the reverse, a host without a scheme; an address needs both.
        QTest::newRow("no host") << "https:/uno.example"
                                 << "C" << false;
        QTest::newRow("no scheme") << "//uno.example/es"
                                   << "E" << false;
        QTest::newRow("a path") << "/usr/bin/xterm"
                                << "C" << false;
    }
    void onlyWebAddressesOpen()
    {
        QFETCH(QString, direccion);
        QFETCH(QString, idioma);
        QFETCH(bool, abre);
        // Both language entries get the same address, so that each row tests its own address
        // whichever language it picks.
        QVERIFY(
            testsupport::writeFile(m_ini, platform::toAnsi("[VelHoria]\r\nWWWCas=" + direccion +
                                                           "\r\nWWWEus=" + direccion + "\r\n")));
        platform::ScopedMessageRecorder rec;
        F_VELHORIA w;
        AlMostrar si([](F_VELHORIA &v) { QTest::mouseClick(cmd(v, 0), Qt::LeftButton); });
        QVERIFY(w.booConectarVelhoria(idioma, "", "", "", m_ini));
        QCOMPARE(m_abiertas, abre ? QStringList{direccion} : QStringList());
        const QString aviso =
            idioma == "E" ? "Velhoriaren orrirako konfiguratutako helbidea ez da web-helbide bat "
                            "(https://), eta ez da irekiko: "
                          : "La dirección configurada para la página de Velhoria no es una "
                            "dirección web (https://) y no se abre: ";
        QCOMPARE(rec->texts(), abre ? QStringList() : QStringList{aviso + direccion});
        QCOMPARE(rec->titles(), abre ? QStringList() : QStringList{"Velhoria"});
        // A refused address does not undo the answer: the unticked box is still stored as S. The
        // "?" default would surface if the entry had not been written.
        QCOMPARE(platform::profile::getString(m_ini, "Velhoria", "Mostrar", "?"),
                 QStringLiteral("S"));
        // The static check must agree with what the prompt did for the same address.
        QCOMPARE(F_VELHORIA::booDireccionWeb(direccion), abre);
    }

    // The manager's message table gives the refusal's text.
    void refusalTextFromTheCaller()
    {
        QVERIFY(testsupport::writeFile(m_ini, "[VelHoria]\r\nWWWCas=file:///etc/passwd\r\n"));
        platform::ScopedMessageRecorder rec;
        F_VELHORIA w;
        // This text ends in a colon without a blank, yet the expected message has one before the
        // address, so the separator comes from the prompt.
        w.strMensajeDireccionNoWeb = "No es web:";
        AlMostrar si([](F_VELHORIA &v) { QTest::keyClick(&v, Qt::Key_Return); });
        QVERIFY(w.booConectarVelhoria("C", "", "", "", m_ini));
        QCOMPARE(m_abiertas, QStringList());
        QCOMPARE(rec->texts(), QStringList{"No es web: file:///etc/passwd"});
    }

    void tickAndAnswer_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("resultado");
        QTest::newRow("tick and no") << 1 << false;
        QTest::newRow("tick and yes") << 0 << true;
    }
    // A ticked box stores Mostrar=N with either answer; only the return value and the opening
    // depend on the button. The language "x" is neither C nor E and gets the Spanish address,
    // WWWCas.
    void tickAndAnswer()
    {
        QFETCH(int, boton);
        QFETCH(bool, resultado);
        testsupport::writeFile(m_ini, "[VelHoria]\r\nWWWCas=https://otra.example/login\r\n");
        F_VELHORIA w;
        AlMostrar accion([boton](F_VELHORIA &v) {
            // The caption is a separate label, so a click on it has to be carried over to the
            // check box.
            QTest::mouseClick(v.findChild<QLabel *>("lblCheck"), Qt::LeftButton);
            QVERIFY(v.findChild<QCheckBox *>("chk")->isChecked());
            QTest::mouseClick(cmd(v, boton), Qt::LeftButton);
        });
        QCOMPARE(w.booConectarVelhoria("x", "", "", "", m_ini), resultado);
        QCOMPARE(m_abiertas, resultado ? QStringList{"https://otra.example/login"} : QStringList{});
        QCOMPARE(platform::profile::getString(m_ini, "Velhoria", "Mostrar", "?"),
                 QStringLiteral("N"));
    }

    // Closing the window is no answer: the call returns false and even a ticked box is not saved.
    // As init removed the file, its mere existence would reveal a write.
    void closeBoxWritesNothing()
    {
        F_VELHORIA w;
        AlMostrar cerrar([](F_VELHORIA &v) {
            v.findChild<QCheckBox *>("chk")->setChecked(true);
            v.close();
        });
        QVERIFY(!w.booConectarVelhoria("C", "Pregunta", "Check", "Aviso", m_ini));
        QVERIFY(!QFile::exists(m_ini));
    }

    // Escape counts as a real no, unlike the close box, so Mostrar=S is written. MostrarCheck=N
    // hides the box together with its label, and a non-empty question from the caller replaces the
    // built-in one.
    void escapeAnswersNoAndHiddenCheck()
    {
        testsupport::writeFile(m_ini, "[VelHoria]\r\nMostrarCheck=N\r\n");
        F_VELHORIA w;
        QString pregunta;
        AlMostrar esc([&pregunta](F_VELHORIA &v) {
            QVERIFY(v.findChild<QCheckBox *>("chk")->isHidden());
            QVERIFY(v.findChild<QLabel *>("lblCheck")->isHidden());
            pregunta = v.findChild<QLabel *>("lblPregunta")->text();
            QTest::keyClick(&v, Qt::Key_Escape);
        });
        QVERIFY(!w.booConectarVelhoria("C", "¿Conectar?", "", "", m_ini));
        QCOMPARE(pregunta, QStringLiteral("¿Conectar?"));
        QCOMPARE(platform::profile::getString(m_ini, "Velhoria", "Mostrar", "?"),
                 QStringLiteral("S"));
    }

    // When the opener returns false the user gets a message naming the address, but the call still
    // returns true because the answer was yes.
    void browserThatCannotOpen()
    {
        testsupport::writeFile(m_ini, "[VelHoria]\r\nWWWCas=https://uno.example/es\r\n");
        platform::ScopedMessageRecorder rec;
        m_abre = false;
        F_VELHORIA w;
        AlMostrar si([](F_VELHORIA &v) { QTest::mouseClick(cmd(v, 0), Qt::LeftButton); });
        QVERIFY(w.booConectarVelhoria("C", "", "", "", m_ini));
        QCOMPARE(rec->titles(), QStringList{"Abrir con programa asociado"});
        QVERIFY(rec->texts().first().contains("https://uno.example/es"));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a source file and not
// in a header.
QZ_REGISTER_TEST(tst_F_VELHORIA)
#include "tst_F_VELHORIA.moc"

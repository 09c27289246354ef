/*
 * Drives the window that picks a backup file to restore, using simulated clicks on its widgets,
 * and checks what it shows and returns. The folder filled once by initTestCase is shared, while
 * each test builds its own window, configures it with fill, shows it and then acts on it. The
 * outcome is read from booAceptar and strArchivoEscogido. Where accepting asks for confirmation, a
 * message recorder supplies the scripted answer and keeps the box for inspection.
 */
#include "Captions.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "backup/F_ELEGIR.h"
#include "backup/FolderTree.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace backup;

// Qt Test carries column values in QVariant, so the enum has to be a known meta type before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(platform::Answer)

class tst_F_ELEGIR : public QObject
{
    Q_OBJECT

private:
    // Looks the button up by object name, so cmd(w, 0) finds "cmd_0". Button 0 accepts and button
    // 1 cancels.
    static QPushButton *cmd(QWidget &w, int i)
    {
        return w.findChild<QPushButton *>(QStringLiteral("cmd_%1").arg(i));
    }
    static QListWidget *Archivo(QWidget &w) { return w.findChild<QListWidget *>("Archivo"); }
    // Keeps the order of the list on screen, so comparing the result with a literal list checks
    // the sorting too.
    static QStringList files(QWidget &w)
    {
        QStringList out;
        for (int i = 0; i < Archivo(w)->count(); ++i)
            out << Archivo(w)->item(i)->text();
        return out;
    }
    // visualItemRect answers in viewport coordinates, which is why the click goes to the viewport
    // and not to the list widget. A failed QVERIFY returns from this helper only, not from the
    // test that called it.
    static void clickFile(QWidget &w, const QString &name)
    {
        const auto found = Archivo(w)->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        const QRect rect = Archivo(w)->visualItemRect(found.first());
        QTest::mouseClick(Archivo(w)->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Another file added here would also appear in the exact lists that typesAndFileList expects.
    QTemporaryDir m_dir;

    // Called before show(), so that the window opens with its language, folder and file type in
    // place. The two blanks in the Basque description are deliberate input: languages() expects
    // them again in the combo box.
    void fill(F_ELEGIR &w, const QString &idioma = QStringLiteral("C"))
    {
        w.strIdioma = idioma;
        w.strPathDefecto = m_dir.path();
        w.AddExtension(QStringLiteral("*.ZEL"), QStringLiteral("Copia de seguridad"),
                       QStringLiteral("Segurtasun  kopia"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Created out of alphabetical order, in mixed case and with one foreign type, so that
        // sorting, matching without regard to case and filtering each have something to prove.
        for (const char *name : {"b.ZEL", "a.zel", "notas.txt", "c.ZEL"})
            QVERIFY(testsupport::writeFile(m_dir.filePath(name), "x"));
        QVERIFY(QDir(m_dir.path()).mkdir("sub.ZEL")); // a folder is not a file
    }

    // Every caption whole and the title within the window, in both languages.
    void captionsWhole_data() { testsupport::addLanguageRows(); }
    void captionsWhole()
    {
        QFETCH(QString, idioma);
        F_ELEGIR w;
        fill(w, idioma);
        w.show();
        // The checks below compare geometry, so they wait until the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testsupport::saveShot(&w, "F_ELEGIR_" + idioma);
        QZ_VERIFY_CAPTIONS(&w);
        // The tree and the file list side by side, neither under the buttons.
        QVERIFY(w.findChild<FolderTree *>("Carpeta")->geometry().right() < Archivo(w)->x());
        QVERIFY(Archivo(w)->geometry().right() < w.width());
    }

    void typesAndFileList()
    {
        F_ELEGIR w;
        fill(w);
        w.show();
        auto *cbo = w.findChild<QComboBox *>("cboExtension");
        // fill adds one type only; the second entry, for all files, comes from the window itself.
        QCOMPARE(cbo->count(), 2);
        QCOMPARE(cbo->itemText(0), QStringLiteral("Copia de seguridad (*.ZEL)"));
        QCOMPARE(cbo->itemText(1), QStringLiteral("Todos los archivos (*.*)"));
        QCOMPARE(cbo->currentIndex(), 0);
        QCOMPARE(w.findChild<FolderTree *>("Carpeta")->path(), m_dir.path());
        // a.zel passes the *.ZEL filter, so case does not count, while sub.ZEL matches by name and
        // is still left out.
        QCOMPARE(files(w), (QStringList{"a.zel", "b.ZEL", "c.ZEL"}));
        cbo->setCurrentIndex(1);
        QCOMPARE(files(w), (QStringList{"a.zel", "b.ZEL", "c.ZEL", "notas.txt"}));
    }

    void acceptNeedsAFileAndTheWarning_data()
    {
        QTest::addColumn<platform::Answer>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("yes") << platform::Answer::Yes << true;
        QTest::newRow("no is a cancel") << platform::Answer::No << false;
    }

    // Follows one acceptance from start to end: button 0 is disabled until a file is selected,
    // then its click raises one Yes/No box. Either answer closes the window, but only Yes leaves a
    // path behind.
    void acceptNeedsAFileAndTheWarning()
    {
        QFETCH(platform::Answer, answer);
        QFETCH(bool, accepted);
        platform::ScopedMessageRecorder recorder;
        // The box is raised and answered during the click on button 0, so its answer must be
        // scripted beforehand.
        recorder->script(answer);
        F_ELEGIR w;
        fill(w);
        w.show();
        QVERIFY(!cmd(w, 0)->isEnabled());
        clickFile(w, QStringLiteral("b.ZEL"));
        QVERIFY(cmd(w, 0)->isEnabled());
        QTest::mouseClick(cmd(w, 0), Qt::LeftButton);

        QCOMPARE(recorder->messages().size(), size_t(1));
        const platform::RecordedMessage &box = recorder->messages().front();
        QCOMPARE(box.buttons, platform::Buttons::YesNo);
        QCOMPARE(box.icon, platform::Icon::Information);
        QCOMPARE(box.title,
                 QStringLiteral("Seleccionar el fichero de copia de seguridad para restaurar"));
        // Compared character by character, including the blank before the comma.
        QCOMPARE(box.text,
                 QStringLiteral("Al restaurar la copia de seguridad perderá todos los datos que "
                                "tiene en el programa en este momento , siendo sustituidos por "
                                "los de la copia de seguridad. ¿Desea continuar?"));
        QCOMPARE(w.booAceptar, accepted);
        QVERIFY(!w.isVisible());
        // After No the path is empty although b.ZEL was still the selected file when the button
        // was pressed.
        QCOMPARE(w.strArchivoEscogido(), accepted ? m_dir.filePath("b.ZEL") : QString());
    }

    void cancel()
    {
        platform::ScopedMessageRecorder recorder;
        F_ELEGIR w;
        fill(w);
        w.show();
        // A file is selected first, to show that cancelling drops an existing choice and does so
        // without any warning box.
        clickFile(w, QStringLiteral("b.ZEL"));
        QTest::mouseClick(cmd(w, 1), Qt::LeftButton);
        QVERIFY(!w.booAceptar);
        QCOMPARE(w.strArchivoEscogido(), QString());
        QVERIFY(recorder->messages().empty());
    }

    void anotherFolderEmptiesTheChoice()
    {
        F_ELEGIR w;
        fill(w);
        w.show();
        clickFile(w, QStringLiteral("b.ZEL"));
        QVERIFY(cmd(w, 0)->isEnabled());
        // sub.ZEL is an empty folder, so the list empties, the selection goes with it and button 0
        // must be disabled again.
        QVERIFY(w.findChild<FolderTree *>("Carpeta")->setPath(m_dir.filePath("sub.ZEL")));
        QVERIFY(files(w).isEmpty());
        QVERIFY(!cmd(w, 0)->isEnabled());
    }

    void languages_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstType");
        QTest::addColumn<bool>("basqueWarning");
        const QString es =
            QStringLiteral("Seleccionar el fichero de copia de seguridad para restaurar");
        const QString eu =
            QStringLiteral("Hautatu berreskuratu beharreko segurtasun kopia dagoen fitxategia");
        QTest::newRow("C") << "C" << es << "Copia de seguridad (*.ZEL)" << false;
        QTest::newRow("E") << "E" << eu << "Segurtasun  kopia (*.ZEL)" << true;
        // An unknown code is treated in two ways: captions turn Basque for "E" only, but the
        // warning is Spanish for "C" only. "X" therefore gets Spanish captions and a Basque
        // warning.
        QTest::newRow("other") << "X" << es << "Copia de seguridad (*.ZEL)" << true;
    }

    void languages()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, caption);
        QFETCH(QString, firstType);
        QFETCH(bool, basqueWarning);
        platform::ScopedMessageRecorder recorder;
        recorder->script(platform::Answer::No);
        F_ELEGIR w;
        fill(w, idioma);
        w.show();
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.findChild<QComboBox *>("cboExtension")->itemText(0), firstType);
        QCOMPARE(w.findChild<QComboBox *>("cboExtension")->itemText(1),
                 idioma == "E" ? QStringLiteral("Artxivo Guztiak (*.*)")
                               : QStringLiteral("Todos los archivos (*.*)"));
        QCOMPARE(cmd(w, 0)->text(),
                 idioma == "E" ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
        clickFile(w, QStringLiteral("a.zel"));
        QTest::mouseClick(cmd(w, 0), Qt::LeftButton);
        QCOMPARE(recorder->messages().size(), size_t(1));
        QCOMPARE(recorder->messages().front().title, caption);
        // The warning starts with a single blank between the two words, unlike the file type
        // description with its two.
        QCOMPARE(recorder->messages().front().text.startsWith(QStringLiteral("Segurtasun kopia")),
                 basqueWarning);
    }
};

// The Q_OBJECT class lives in a .cpp, so the moc output is included after it, where the class is
// already defined.
QZ_REGISTER_TEST(tst_F_ELEGIR)
#include "tst_F_ELEGIR.moc"

/*
 * Checks the window that asks for the folder and name of a new backup file, and how it joins the
 * two into one path. Each test sets the public fields first, shows the window, types or clicks,
 * and then reads booAceptar and strArchivoEscogido. One test also covers F_ELEGIR, because both
 * windows have to open their folder tree on the given folder in the same way.
 */
#include "Captions.h"
#include "TestRegistry.h"
#include "backup/F_ELEGIR.h"
#include "backup/F_GUARDAR.h"
#include "backup/FolderTree.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace backup;

class tst_F_GUARDAR : public QObject
{
    Q_OBJECT

private:
    // Index 0 is the accept button and index 1 the cancel button, found by the object names
    // "cmd_0" and "cmd_1".
    static QPushButton *cmd(QWidget &w, int i)
    {
        return w.findChild<QPushButton *>(QStringLiteral("cmd_%1").arg(i));
    }
    static QLineEdit *txtArchivo(QWidget &w) { return w.findChild<QLineEdit *>("txtArchivo"); }

private Q_SLOTS:
    // Every caption whole and the title within the window, in both languages.
    void captionsWhole_data() { testsupport::addLanguageRows(); }
    // QRect::right() is the last pixel inside the rectangle, so the + 1 below gives the true edge
    // of the button. That edge plus a margin of 150 twips has to equal the window width exactly.
    void captionsWhole()
    {
        QFETCH(QString, idioma);
        QTemporaryDir dir;
        F_GUARDAR w;
        w.strIdioma = idioma;
        w.strPathDefecto = dir.path();
        w.strArchivoDefecto = QStringLiteral("Copia Seguridad 110 2004");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testsupport::saveShot(&w, "F_GUARDAR_" + idioma);
        QZ_VERIFY_CAPTIONS(&w);
        // The folder tree and the name box widen with the window, the buttons keep right.
        QCOMPARE(cmd(w, 0)->geometry().right() + 1 + platform::twipsToPixels(150), w.width());
        QVERIFY(w.findChild<FolderTree *>("Carpeta")->geometry().right() < cmd(w, 0)->x());
    }

    // Each row gives a folder, the typed text and the resulting path. The name is trimmed, cut at
    // its first dot and given the extension .ZEL.
    void chosenPath_data()
    {
        QTest::addColumn<QString>("sub"); // folder under the temporary one; "/" = root
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // under the folder
        QTest::newRow("proposed name") << "DATOS"
                                       << "Copia Seguridad 110 2004"
                                       << "DATOS/Copia Seguridad 110 2004.ZEL";
        // Everything from the first dot on is dropped, not just the last suffix: "copia.nueva.txt"
        // becomes "copia" and then "copia.ZEL".
        QTest::newRow("cut at the first dot") << "DATOS"
                                              << "copia.nueva.txt"
                                              << "DATOS/copia.ZEL";
        QTest::newRow("blanks around the name") << "DATOS"
                                                << "  copia  "
                                                << "DATOS/copia.ZEL";
        // The same cut removes the typed extension before .ZEL is added, so the result is not
        // "copia.ZEL.ZEL".
        QTest::newRow("extension already there") << "DATOS"
                                                 << "copia.ZEL"
                                                 << "DATOS/copia.ZEL";
        // The root already ends in a separator; joining it like any other folder would give
        // "//copia.ZEL".
        QTest::newRow("root gets no second separator") << "/"
                                                       << "copia"
                                                       << "/copia.ZEL";
    }

    void chosenPath()
    {
        QFETCH(QString, sub);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString folder = QStringLiteral("/");
        // For a normal folder both the folder and the expected path are moved under the temporary
        // directory, for example "DATOS/copia.ZEL". The root row keeps its absolute values and
        // creates nothing.
        if (sub != QLatin1String("/")) {
            QVERIFY(QDir(dir.path()).mkpath(sub));
            folder = dir.filePath(sub);
            expected = dir.filePath(expected);
        }
        F_GUARDAR w;
        w.strPathDefecto = folder;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.findChild<FolderTree *>("Carpeta")->path(), folder);
        // keyClicks adds to the text already in the box, so any earlier content is cleared first.
        txtArchivo(w)->clear();
        QTest::keyClicks(txtArchivo(w), typed);
        QTest::mouseClick(cmd(w, 0), Qt::LeftButton);
        QVERIFY(w.booAceptar);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.strArchivoEscogido(), expected);
    }

    // Both choosers open on their folder: shown, selected and in view in the tree, however
    // deep it lies.
    void opensOnItsFolder_data()
    {
        QTest::addColumn<bool>("elegir");
        QTest::newRow("F_GUARDAR") << false;
        QTest::newRow("F_ELEGIR") << true;
    }
    // The path is nineteen levels deep below the temporary directory, so the tree must expand and
    // scroll to bring its last folder into view.
    void opensOnItsFolder()
    {
        QFETCH(bool, elegir);
        QTemporaryDir dir;
        const QString folder = dir.filePath("a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/DATOS");
        QVERIFY(QDir().mkpath(folder));
        // Owns whichever window the row asks for. The folder is set through the concrete type
        // first, and the rest of the test then works through the common base.
        std::unique_ptr<platform::ModalWindow> w;
        if (elegir) {
            auto *e = new F_ELEGIR;
            e->strPathDefecto = folder;
            w.reset(e);
        } else {
            auto *g = new F_GUARDAR;
            g->strPathDefecto = folder;
            w.reset(g);
        }
        // Has to come before show(), because Qt does not apply a change of modality to a window
        // that is already visible.
        w->setWindowModality(Qt::NonModal);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto *tree = w->findChild<FolderTree *>("Carpeta");
        QCOMPARE(tree->path(), folder);
        auto *model = qobject_cast<QFileSystemModel *>(tree->model());
        // qobject_cast gives null for a different model type, so this stops the test before the
        // pointer is used.
        QVERIFY(model);
        QCOMPARE(model->filePath(tree->currentIndex()), folder);
        // QFileSystemModel loads folders in the background, so the final scroll position may come
        // only after more events. QTRY_VERIFY keeps processing events and retrying until the row
        // is in view or time runs out.
        QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())));
        // Climbs from the parent of the selected folder to the top level, where parent() returns
        // an invalid index and ends the loop. One collapsed ancestor would hide the folder.
        for (QModelIndex up = tree->currentIndex().parent(); up.isValid(); up = up.parent())
            QVERIFY(tree->isExpanded(up));
        w->close();
    }

    // Button 0 follows the text as it changes: enabled with the proposed name, disabled when the
    // box is empty or holds only blanks.
    void proposedNameAndAcceptButton()
    {
        QTemporaryDir dir;
        F_GUARDAR w;
        w.strPathDefecto = dir.path();
        w.strArchivoDefecto = QStringLiteral("Copia Seguridad 110 2004");
        w.show();
        QCOMPARE(txtArchivo(w)->text(), QStringLiteral("Copia Seguridad 110 2004"));
        QVERIFY(cmd(w, 0)->isEnabled());
        txtArchivo(w)->clear();
        QVERIFY(!cmd(w, 0)->isEnabled());
        QTest::keyClicks(txtArchivo(w), QStringLiteral("   "));
        QVERIFY(!cmd(w, 0)->isEnabled());
        // The box now holds three blanks and "x"; one visible character is enough, since the
        // blanks are trimmed from the name.
        QTest::keyClicks(txtArchivo(w), QStringLiteral("x"));
        QVERIFY(cmd(w, 0)->isEnabled());
    }

    void cancel()
    {
        QTemporaryDir dir;
        F_GUARDAR w;
        w.strPathDefecto = dir.path();
        // A usable name is proposed, so the empty path at the end comes from cancelling and not
        // from a missing name.
        w.strArchivoDefecto = QStringLiteral("copia");
        w.show();
        QTest::mouseClick(cmd(w, 1), Qt::LeftButton);
        QVERIFY(!w.booAceptar);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.strArchivoEscogido(), QString());
    }

    void languages_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("accept");
        QTest::addColumn<QString>("cancel");
        const QString es =
            QStringLiteral("Indicar el nombre del fichero donde crear la copia de seguridad");
        QTest::newRow("C") << "C" << es << "&Aceptar"
                           << "&Cancelar";
        QTest::newRow("E") << "E"
                           << "Adierazi segurtasun kopia gordeko den fitxategiaren izena"
                           << "&Onartu"
                           << "&Ezeztatu";
        // Any code other than those of the two languages falls back to Spanish, here for the title
        // and both buttons.
        QTest::newRow("other") << "X" << es << "&Aceptar"
                               << "&Cancelar";
    }

    void languages()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, caption);
        QFETCH(QString, accept);
        QFETCH(QString, cancel);
        F_GUARDAR w;
        w.strIdioma = idioma;
        w.show();
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(cmd(w, 0)->text(), accept);
        QCOMPARE(cmd(w, 1)->text(), cancel);
    }
};

QZ_REGISTER_TEST(tst_F_GUARDAR)
#include "tst_F_GUARDAR.moc"

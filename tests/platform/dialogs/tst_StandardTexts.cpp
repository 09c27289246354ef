/*
 * Opens Qt's own file dialog after platform::localizeFileDialog has treated it, and reads back
 * what the user would see: headers, tooltip, sidebar, a warning and the file dates. The widgets
 * are found by the object names Qt gives them, which works only with the native dialog switched
 * off. exec() blocks, so a whenModal callback set beforehand collects the texts and closes the
 * dialog, and the comparisons follow once exec() has returned.
 */
#include "DialogDriver.h"
#include "TestRegistry.h"
#include "platform/dialogs/StandardTexts.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

// The file chooser speaks the user's language: the texts the toolkit gives it too.
class tst_StandardTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every data row, failed ones included, so a row that stops early
    // does not hand its modal state to the next.
    void cleanup() { testsupport::clearModals(); }

    void fileChooserInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("columnas");
        QTest::addColumn<QString>("atras");
        QTest::addColumn<QString>("equipo");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QStringList>("botones");
        QTest::newRow("C") << "C" << QStringList{"Nombre", "Tamaño", "Tipo", "Modificado"}
                           << "Atrás"
                           << "Equipo"
                           << "No se encuentra el archivo." << QStringList{"Aceptar"};
        QTest::newRow("E") << "E" << QStringList{"Izena", "Tamaina", "Mota", "Aldatze-data"}
                           << "Atzera"
                           << "Ordenagailua"
                           << "Ez da fitxategia aurkitu." << QStringList{"Onartu"};
    }
    void fileChooserInTheUsersLanguage()
    {
        QFETCH(QString, idioma);
        QFETCH(QStringList, columnas);
        QFETCH(QString, atras);
        QFETCH(QString, equipo);
        QFETCH(QString, aviso);
        QFETCH(QStringList, botones);
        QTemporaryDir dir;
        QFileDialog d(nullptr, QStringLiteral("Examinar"), dir.path());
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setFileMode(QFileDialog::ExistingFile);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        // Called once the options are set and before exec(), so the dialog already has the widgets
        // whose texts are to change.
        platform::localizeFileDialog(d, idioma);
        QStringList titulos, textos, vistos;
        QString consejo, lugar;
        whenModal<QFileDialog>([&](QFileDialog &w) {
            auto *tree = w.findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(tree);
            for (int c = 0; c < 4; ++c)
                titulos << tree->model()->headerData(c, Qt::Horizontal).toString();
            // A missing button or sidebar leaves the string empty, and the comparison after exec()
            // then fails.
            if (auto *b = w.findChild<QToolButton *>(QStringLiteral("backButton")))
                consejo = b->toolTip();
            if (auto *lado = w.findChild<QListView *>(QStringLiteral("sidebar")))
                lugar = lado->model()->index(0, 0).data().toString();
            // A name that is not there, typed and confirmed: the chooser says so.
            whenModal<QMessageBox>([&](QMessageBox &box) {
                // Set before Enter is pressed, because the warning opens inside that key press and
                // blocks it until this callback rejects the box. The text has several lines, the
                // file name first and the notice second, hence value(1) later.
                textos = box.text().split('\n');
                for (QAbstractButton *b : box.buttons())
                    vistos << b->text();
                box.reject();
            });
            auto *nombre = w.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(nombre);
            nombre->setFocus();
            QTest::keyClicks(nombre, QStringLiteral("noexiste.mdb"));
            QTest::keyClick(nombre, Qt::Key_Return);
            // The warning leaves the chooser open, so it has to be closed here for exec() to
            // return.
            w.reject();
        });
        d.exec();
        // Zero covers both callbacks, the chooser's and the nested one for the warning.
        QCOMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(titulos, columnas);
        QCOMPARE(consejo, atras);
        QCOMPARE(lugar, equipo);
        QCOMPARE(textos.value(1), aviso);
        QCOMPARE(vistos, botones);
        QCOMPARE(d.labelText(QFileDialog::LookIn),
                 idioma == "E" ? QStringLiteral("Bilatu hemen:") : QStringLiteral("Buscar en:"));
    }

    // The chooser's modification dates follow the user's language, not the process's
    // locale, and show whole in their column.
    void fileChooserDatesInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("fecha");
        QTest::newRow("C") << "C"
                           << "27/12/2004 10:30";
        QTest::newRow("E") << "E"
                           << "2004/12/27 10:30";
    }
    void fileChooserDatesInTheUsersLanguage()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, fecha);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("QZ110_BDE.MDB")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        // The byte has to reach the disk before the time is set; written later, at close, it would
        // move the modification time to now.
        QVERIFY(f.flush());
        // The time is local, as the chooser shows it, so the expected text holds in any time zone.
        // The 15 seconds do not appear in it.
        QVERIFY(f.setFileTime(QDateTime(QDate(2004, 12, 27), QTime(10, 30, 15)),
                              QFileDevice::FileModificationTime));
        f.close();
        QFileDialog d(nullptr, QStringLiteral("Examinar"), dir.path());
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setFileMode(QFileDialog::ExistingFile);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        platform::localizeFileDialog(d, idioma);
        QString vista;
        bool entera = false;
        whenModal<QFileDialog>([&](QFileDialog &w) {
            auto *tree = w.findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(tree);
            QAbstractItemModel *m = tree->model();
            // The row is looked up anew on each call, because the file model fills in the
            // background and its rows can appear or move between two tries. Column 3 holds the
            // modification date; an invalid index means that the file is not listed yet.
            const auto fila = [&]() -> QModelIndex {
                const QModelIndex raiz = tree->rootIndex();
                for (int r = 0; r < m->rowCount(raiz); ++r)
                    if (m->index(r, 0, raiz).data().toString() == QLatin1String("QZ110_BDE.MDB"))
                        return m->index(r, 3, raiz);
                return {};
            };
            QTRY_VERIFY(fila().isValid() && !fila().data().toString().isEmpty());
            vista = fila().data().toString();
            // The column follows its texts once the view has laid them out.
            const auto cabe = [&] {
                // The text must fit between the cell's margins: with a margin of 3 and a column of
                // 120, it has to be narrower than 114.
                return QFontMetrics(tree->font()).horizontalAdvance(vista) <
                       tree->columnWidth(3) -
                           2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
            };
            QTRY_VERIFY(cabe());
            // A timeout in the line before leaves only the callback, so this stays false and the
            // check after exec() fails as well.
            entera = cabe();
            // When the variable is set, its value is the folder for a picture of the chooser, such
            // as selector_C.png; the outcome of the test does not depend on it.
            if (qEnvironmentVariableIsSet("QZ_CAPTURA"))
                w.grab().save(qEnvironmentVariable("QZ_CAPTURA") + "/selector_" + idioma + ".png");
            w.reject();
        });
        d.exec();
        QCOMPARE(vista, fecha);
        QVERIFY(entera);
    }
};

QZ_REGISTER_TEST(tst_StandardTexts)
#include "tst_StandardTexts.moc"

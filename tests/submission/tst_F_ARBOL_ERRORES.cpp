/*
 * Tests the error-tree window at two levels: the static functions that turn nodes into listing
 * lines, and the window itself, whose print button is pressed and whose PDF is read back as text.
 * The printing tests fill a clsArbolErrores, pass it to imprimir() and compare the pages that come
 * back. The message manager is created once in initTestCase and shared by the tests, so one that
 * changes its language puts C back afterwards. They also run with an empty list of installed
 * printers, which leaves the PDF printer as the selected one.
 */
#include "TestRegistry.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/print/LinePrinter.h"
#include "platform/print/Printers.h"
#include "submission/F_ARBOL_ERRORES.h"
#include "submission/clsArbolErrores.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "Ayudas.h"
#include "Pdf.h"

using namespace submission;
using Nodo = F_ARBOL_ERRORES::Nodo;

namespace {

// Gives the first matching line with its runs of blanks reduced to one, so comparisons do not
// depend on how wide pdftotext makes the gaps. No match gives a null string, which QCOMPARE treats
// as equal to an empty one.
QString conTexto(const QStringList &lineas, const QString &texto)
{
    for (const QString &l : lineas)
        if (l.contains(texto))
            return l.simplified();
    return QString();
}

} // namespace

class tst_F_ARBOL_ERRORES : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<clsGesMSG> m_msg;
    // Name of the last PDF printed, kept because imprimir() deletes the file itself before
    // returning.
    QString m_ultimoFichero;

    // Prints the tree on "Fichero PDF" and gives the PDF's pages.
    QList<QStringList> imprimir(clsArbolErrores &arbol, const QString &idioma = QStringLiteral("C"))
    {
        m_msg->strIdioma = idioma;
        F_ARBOL_ERRORES w;
        w.objGestorMensajes = m_msg.get();
        w.colErrores = arbol.colErrores;
        w.booDemasiadosErrores = arbol.booDemasiadosErrores;
        w.setModal(false);
        w.show();
        auto *cbo = w.findChild<QComboBox *>("cboImpresoras");
        // The PDF printer, by its name in the window's language.
        if (cbo->currentData().toString() != platform::kPdfPrinterName ||
            cbo->currentText() != (idioma == "E" ? "PDF fitxategia" : "Fichero PDF"))
            return {};
        QTest::mouseClick(w.findChild<QPushButton *>("cmdImprimir"), Qt::LeftButton);
        // An empty list stands for a print that produced no file; callers compare the page count
        // first, so they never call last() on it.
        const QString pdf = platform::linePrinter().outputFile();
        if (pdf.isEmpty() || !QFile::exists(pdf))
            return {};
        m_ultimoFichero = QFileInfo(pdf).fileName();
        const auto paginas = pdfprueba::paginas(pdf);
        QFile::remove(pdf);
        // The manager outlives this call, and later tests expect Spanish captions.
        m_msg->strIdioma = QStringLiteral("C");
        return paginas;
    }

    // Gives errores + 1 nodes, the group being one of them, as long as the tree's own maximum of
    // errors is not reached.
    static void grupoConErrores(clsArbolErrores &a, int errores)
    {
        a.AgregarGrupo("12345678Z Declarante", "K_1", "", true, "INFORMATIVO");
        for (int i = 1; i <= errores; ++i)
            a.booAgregarError("K_1", QStringLiteral("Error %1").arg(i), "", "");
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_msg = ayudas::mensajes(m_dir.path());
        QVERIFY(m_msg);
        // PDFs are written to the temporary folder, which QTemporaryDir removes along with the
        // test object.
        qputenv("QZ_PDF_FOLDER", QFile::encodeName(m_dir.path()));
        qputenv("QZ_HIDE_PDF_PRINTER", "0");
    }

    void listingLines_data()
    {
        QTest::addColumn<QVector<Nodo>>("nodos");
        QTest::addColumn<QStringList>("lineas");
        const QString l110 = QString(110, QLatin1Char('a'));
        // 110 characters is the widest line that is left uncut.
        QTest::newRow("110 stay whole") << QVector<Nodo>{{0, l110}} << QStringList{l110};
        QTest::newRow("111 without blank: cut at 110, no indent")
            << QVector<Nodo>{{0, l110 + "b"}} << QStringList{l110, "b"};
        // The node's line is 2 blanks of indent, 7 characters of "CAMPO: " and 121 of message, 130
        // in all. The last blank within the first 110 stands after the x's, so the cut falls at 70
        // and the blank stays on the first piece. The second piece is indented by 2 + 7 = 9.
        const QString mensaje = QString(60, QLatin1Char('x')) + " " + QString(60, QLatin1Char('y'));
        QTest::newRow("continuation under the message")
            << QVector<Nodo>{{0, "G"}, {1, "CAMPO: " + mensaje}}
            << QStringList{"G", "  CAMPO: " + QString(60, QLatin1Char('x')) + " ",
                           QString(9, QLatin1Char(' ')) + QString(60, QLatin1Char('y'))};
        // The separating line holds one blank and comes when a top group follows a deeper node.
        // Consecutive top groups get none, as the 5000 lines for 5000 nodes further down confirm.
        QTest::newRow("blank line before a top group")
            << QVector<Nodo>{{0, "A"}, {1, "e"}, {0, "B"}} << QStringList{"A", "  e", " ", "B"};
        const QString largo = QString(120, QLatin1Char('z'));
        // Level 60 means 120 blanks of indent, more than a whole line of 110, so no width is left
        // for the text. Taking one character a piece is what lets the split come to an end: 240
        // characters give one line of 110 blanks and 130 more lines.
        QTest::newRow("deep nesting ends") << QVector<Nodo>{{60, largo}} << [] {
            QStringList l;
            const QString texto = QString(120, QLatin1Char(' ')) + QString(120, QLatin1Char('z'));
            l << texto.left(110);
            // Rest split one character a piece under the node's own indent.
            for (int i = 0; i < 130; ++i)
                l << QString(120, QLatin1Char(' ')) + texto.mid(110 + i, 1).trimmed();
            return l;
        }();
    }
    void listingLines()
    {
        QFETCH(QVector<Nodo>, nodos);
        QFETCH(QStringList, lineas);
        QCOMPARE(F_ARBOL_ERRORES::colLineasListado(nodos), lineas);
    }

    void truncationAt5000Nodes()
    {
        // The limit counts nodes: exactly 5000 are listed whole, and the 5001st is replaced by the
        // truncation line.
        QVector<Nodo> nodos(5000, Nodo{0, QStringLiteral("n")});
        QCOMPARE(F_ARBOL_ERRORES::colLineasListado(nodos).size(), 5000);
        nodos.append(Nodo{0, QStringLiteral("n")});
        const QStringList l = F_ARBOL_ERRORES::colLineasListado(nodos);
        QCOMPARE(l.size(), 5001);
        QCOMPARE(l.last(), F_ARBOL_ERRORES::kLineaTruncado);
        QCOMPARE(l.last().size(), 71);
    }

    void cutPositionAndPieces()
    {
        // The cut falls just after the last blank within the width: of "ab cd e" the blank at
        // index 5 gives 6. Without a blank it falls at the width itself.
        QCOMPARE(F_ARBOL_ERRORES::CalcularPosicionCorte("ab cd ef", 7), 6);
        QCOMPARE(F_ARBOL_ERRORES::CalcularPosicionCorte("abcdef", 4), 4);
        QStringList trozos;
        // A width of 0 still takes one character at a time, blanks included, so the loop moves on.
        F_ARBOL_ERRORES::SepararEnTrozos("abc def", 0, trozos);
        QCOMPARE(trozos, (QStringList{"a", "b", "c", " ", "d", "e", "f"}));
        trozos.clear();
        F_ARBOL_ERRORES::SepararEnTrozos("abc def ghi", 8, trozos);
        QCOMPARE(trozos, (QStringList{"abc def ", "ghi"}));
    }

    void headers()
    {
        F_ARBOL_ERRORES w;
        w.objGestorMensajes = m_msg.get();
        // The title goes in with blanks around it and must come out trimmed, then padded to 70.
        // With 5 blanks before and 15 after, the right-hand labels start at column 90 on each of
        // the three lines.
        const QStringList c =
            w.ImprimirCabeceras("05/03/2004", "09:07:03", "  Lista de errores  ", 1, 2);
        QCOMPARE(c.size(), 7);
        QCOMPARE(c[0], QString(125, QLatin1Char('_')));
        QCOMPARE(c[1], QString(125, QLatin1Char(' ')));
        QCOMPARE(c[2], QString(90, QLatin1Char(' ')) + " Fecha 05/03/2004");
        QCOMPARE(c[3], QString(5, QLatin1Char(' ')) +
                           QStringLiteral("Lista de errores").leftJustified(70) +
                           QString(15, QLatin1Char(' ')) + "  Hora 09:07:03");
        QCOMPARE(c[4], QString(90, QLatin1Char(' ')) + "Página 1/2");
        // Blanks and lower case around the language code still give the Basque labels.
        m_msg->strIdioma = QStringLiteral(" e ");
        const QStringList e = w.ImprimirCabeceras("05/03/2004", "09:07:03", "T", 3, 3);
        m_msg->strIdioma = QStringLiteral("C");
        QCOMPARE(e[2].trimmed(), QStringLiteral("Data 05/03/2004"));
        // The one-letter title leaves 69 blanks of its padding, and 15 more follow: 84.
        QCOMPARE(e[3].trimmed(),
                 QStringLiteral("T") + QString(84, QLatin1Char(' ')) + " Ordua 09:07:03");
        QCOMPARE(e[4].trimmed(), QStringLiteral("Orria 3/3"));
    }

    void printout_data()
    {
        QTest::addColumn<int>("errores");
        QTest::addColumn<QStringList>("paginas");
        QTest::addColumn<int>("ultimaPagina"); // listing lines on the last page
        // A page holds 78 listing lines. 77 errors and their group fill one exactly; one more
        // error moves a single line to page 2.
        QTest::newRow("78 lines, one page") << 77 << QStringList{"Página 1/1"} << 78;
        QTest::newRow("79 lines, two pages") << 78 << QStringList{"Página 1/2", "Página 2/2"} << 1;
    }
    void printout()
    {
        QFETCH(int, errores);
        QFETCH(QStringList, paginas);
        QFETCH(int, ultimaPagina);
        platform::printers::ScopedInstalledPrinters ninguna({});
        // The header prints the current date and time, so the clock is fixed to make them
        // comparable.
        platform::ScopedClock reloj(QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3)));
        clsArbolErrores a;
        grupoConErrores(a, errores);
        const auto leidas = imprimir(a);
        QCOMPARE(leidas.size(), paginas.size());
        for (int i = 0; i < paginas.size(); ++i) {
            // The header opens every page: its rule comes before the page line.
            const int regla = int(leidas[i].indexOf(QRegularExpression("^\\s*_{100,}$")));
            // A missing rule gives -1. Up to two lines ahead of it are tolerated.
            QVERIFY(regla >= 0);
            QVERIFY(regla < 3);
            QCOMPARE(conTexto(leidas[i], "Página"), paginas[i]);
            QCOMPARE(conTexto(leidas[i], "Fecha"), QStringLiteral("Fecha 05/03/2004"));
            QCOMPARE(conTexto(leidas[i], "Hora"), QStringLiteral("Lista de errores Hora 09:07:03"));
        }
        // The title "Lista de errores" is not counted, since "Error " is matched with its capital
        // and the blank after it.
        int listadas = 0;
        for (const QString &l : leidas.last())
            if (l.contains(QLatin1String("Error ")) || l.contains(QLatin1String("Declarante")))
                ++listadas;
        QCOMPARE(listadas, ultimaPagina);
        QCOMPARE(leidas.last().last().trimmed(), QStringLiteral("Error %1").arg(errores));
    }

    void layoutOnPaper()
    {
        platform::printers::ScopedInstalledPrinters ninguna({});
        clsArbolErrores a;
        a.AgregarGrupo("Primero", "A", "", true, "GRUPO");
        const QString x = QString(60, QLatin1Char('x')), y = QString(60, QLatin1Char('y'));
        a.booAgregarError("A", x + " " + y, "CAMPO", "");
        a.AgregarGrupo(QString(110, QLatin1Char('b')), "B", "", true, "GRUPO");
        a.AgregarGrupo(QString(111, QLatin1Char('c')), "C", "", true, "GRUPO");
        const auto leidas = imprimir(a);
        QCOMPARE(leidas.size(), 1);
        const QStringList &l = leidas[0];
        const int primero = int(l.indexOf(QRegularExpression("^\\s*Primero$")));
        QVERIFY(primero > 0);
        // The separating line reads as empty here because paginas() strips trailing blanks, and
        // the indents are removed so that only the texts are compared. The 111 c's break into 110
        // and 1.
        QCOMPARE(l.mid(primero + 1, 6).replaceInStrings(QRegularExpression("^\\s+"), QString()),
                 (QStringList{"CAMPO: " + x, y, "", QString(110, QLatin1Char('b')),
                              QString(110, QLatin1Char('c')), "c"}));
        // The continuation stands under the message's first letter.
        QCOMPARE(l[primero + 2].indexOf('y') - l[primero].indexOf('P'),
                 l[primero + 1].indexOf('x') - l[primero].indexOf('P'));
    }

    void truncatedAfter5000Nodes()
    {
        platform::printers::ScopedInstalledPrinters ninguna({});
        clsArbolErrores a;
        // Raised above 5000 so that the listing's limit is the one reached, not the tree's.
        a.lngNumeroMaximoErrores = 6000;
        grupoConErrores(a, 5000);
        const auto leidas = imprimir(a);
        // The group and errors 1 to 4999 make 5000 lines, and the truncation line makes 5001. 64
        // pages of 78 hold 4992, so the last 9 lines need page 65.
        QCOMPARE(leidas.size(), 65);
        QCOMPARE(conTexto(leidas.last(), "Página"), QStringLiteral("Página 65/65"));
        QCOMPARE(leidas.last().last().trimmed(), F_ARBOL_ERRORES::kLineaTruncado);
        QCOMPARE(leidas.last()[leidas.last().size() - 2].trimmed(), QStringLiteral("Error 4999"));
    }

    void basqueAndFurtherErrors()
    {
        platform::printers::ScopedInstalledPrinters ninguna({});
        clsArbolErrores a;
        // The third error goes over the maximum: it is not kept, the flag is raised, and the
        // listing ends with the notice of further errors.
        a.lngNumeroMaximoErrores = 2;
        grupoConErrores(a, 3);
        QVERIFY(a.booDemasiadosErrores);
        const auto leidas = imprimir(a, QStringLiteral("E"));
        QCOMPARE(leidas.size(), 1);
        QVERIFY(conTexto(leidas[0], "Orria").startsWith(QStringLiteral("Orria 1/1")));
        QVERIFY(!conTexto(leidas[0], "Data").isEmpty());
        QVERIFY(!conTexto(leidas[0], "Ordua").isEmpty());
        QCOMPARE(leidas[0].last().trimmed(),
                 QStringLiteral("Erakusten ez diren akats gehiago daude."));
        QCOMPARE(conTexto(leidas[0], "Error 3"), QString());
        // Its file is named after the list, in the user's language.
        QVERIFY2(m_ultimoFichero.startsWith(QStringLiteral("Akatsen zerrenda-")),
                 qPrintable(m_ultimoFichero));
        // The same tree printed again in Spanish shows that the file name follows the language at
        // printing time.
        QVERIFY(!imprimir(a, QStringLiteral("C")).isEmpty());
        QVERIFY2(m_ultimoFichero.startsWith(QStringLiteral("Lista de errores-")),
                 qPrintable(m_ultimoFichero));
    }

    void thousandGroupsAtMost()
    {
        platform::ScopedMessageRecorder rec;
        clsArbolErrores a;
        for (int i = 1; i <= 1001; ++i)
            a.AgregarGrupo(QStringLiteral("g%1").arg(i), QStringLiteral("K_%1").arg(i), "", false,
                           "GRUPO");
        F_ARBOL_ERRORES w;
        w.objGestorMensajes = m_msg.get();
        w.colErrores = a.colErrores;
        w.setModal(false);
        w.show();
        auto *arbol = w.findChild<QTreeWidget *>("Arbol");
        // 1000 groups and the notice, which takes the place of group 1001. No message box is
        // involved.
        QCOMPARE(arbol->topLevelItemCount(), 1001);
        QCOMPARE(arbol->topLevelItem(999)->text(0), QStringLiteral("g1000"));
        QCOMPARE(arbol->topLevelItem(1000)->text(0),
                 QStringLiteral("Hay más errores que no se muestran."));
        QVERIFY(rec->messages().empty());
    }

    void noPrinter()
    {
        platform::printers::ScopedInstalledPrinters ninguna({});
        qputenv("QZ_HIDE_PDF_PRINTER", "1");
        F_ARBOL_ERRORES w;
        w.objGestorMensajes = m_msg.get();
        w.colErrores = runtime::newCollection();
        w.setModal(false);
        w.show();
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // the PDF printer hidden for later tests.
        qputenv("QZ_HIDE_PDF_PRINTER", "0");
        QCOMPARE(w.findChild<QComboBox *>("cboImpresoras")->count(), 0);
        QVERIFY(!w.findChild<QPushButton *>("cmdImprimir")->isEnabled());
    }

    void defaultPrinterSelected()
    {
        platform::printers::ScopedInstalledPrinters dos({"Laser", "Tinta"}, "Tinta");
        F_ARBOL_ERRORES w;
        w.objGestorMensajes = m_msg.get();
        w.colErrores = runtime::newCollection();
        w.setModal(false);
        w.show();
        auto *cbo = w.findChild<QComboBox *>("cboImpresoras");
        // The two installed printers and the PDF printer; the default one is preselected.
        QCOMPARE(cbo->count(), 3);
        QCOMPARE(cbo->currentText(), QStringLiteral("Tinta"));
        QVERIFY(w.findChild<QPushButton *>("cmdImprimir")->isEnabled());
    }

    void errorLines_data()
    {
        // Order in the record: message, field, value. An empty part takes its colon or quotes away
        // with it.
        QTest::addColumn<QStringList>("registro");
        QTest::addColumn<QString>("linea");
        QTest::newRow("all three") << QStringList{"mensaje", "Campo", "v"} << "Campo: mensaje 'v'";
        QTest::newRow("message alone") << QStringList{"mensaje", "", ""} << "mensaje";
        QTest::newRow("value alone") << QStringList{"", "", "v"} << "'v'";
        QTest::newRow("nothing") << QStringList{"", "", ""} << "";
    }
    void errorLines()
    {
        QFETCH(QStringList, registro);
        QFETCH(QString, linea);
        runtime::Collection r;
        for (const QString &t : registro)
            r.add(t);
        QCOMPARE(F_ARBOL_ERRORES::strLineaError(r), linea);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included below.
QZ_REGISTER_TEST(tst_F_ARBOL_ERRORES)
#include "tst_F_ARBOL_ERRORES.moc"

/*
 * Fills a combo box from the values of a query column and checks how the chosen entry and the
 * column's filter follow each other. init builds a definitions and a data database in a fresh
 * folder and loads a clsGesPresentacion from them; the tests then take its combos by name and
 * share its columns, so a choice made in a combo narrows the declarations the manager loads next.
 * The last two tests feed booCargar a hand-made row instead, to see what is left after a load that
 * fails.
 */
#include "Fixtures.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "submission/clsComboConsulta.h"
#include "submission/clsGesPresentacion.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

using submission::clsComboConsulta;
using submission::clsGesPresentacion;

namespace {

QStringList entries(const QComboBox &cbo)
{
    QStringList out;
    for (int i = 0; i < cbo.count(); ++i)
        out << cbo.itemText(i);
    return out;
}

} // namespace

class tst_clsComboConsulta : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is destroyed first, while the folder with its databases still
    // exists.
    std::unique_ptr<clsGesPresentacion> m_g;

    std::shared_ptr<clsComboConsulta> combo(const QString &name)
    {
        return m_g->colCombos->item(name).objectAs<clsComboConsulta>();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dbtest::buildDatabase(m_dir->filePath("defs.db"), subtest::definiciones()));
        QVERIFY(dbtest::buildDatabase(m_dir->filePath("datos.db"), subtest::datos()));
        m_g = std::make_unique<clsGesPresentacion>();
        m_g->strBD = m_dir->filePath("datos.db");
        m_g->strConsulta = "LST03";
        m_g->strFicConfiguracion = m_dir->filePath("x.ini");
        QVERIFY(m_g->booCargarConfiguracion(m_dir->filePath("defs.db")));
    }

    void cleanup() { m_g.reset(); }

    void loaded()
    {
        auto c = combo("CBOEJERCICIO");
        QVERIFY(c);
        QCOMPARE(c->strNombre, QStringLiteral("CBOEJERCICIO"));
        QCOMPARE(c->strDescripcion, QStringLiteral("Ejercicio"));
        QCOMPARE(c->booOpcionTodos, true);
        QCOMPARE(c->lngAnchura, 1200);
        QCOMPARE(c->objCampoCodigo.get(),
                 m_g->colCampos->item("EJERCICIO").objectAs<submission::clsCampoConsulta>().get());
        // colValores counts from 1 and the combo box from 0: item 1, an empty collection, is the
        // entry for all at index 0, and 2005 is item 3 at index 2.
        QCOMPARE(c->colValores->count(), 3); // all, 2004, 2005
        QCOMPARE(c->colValores->item(1).toCollection()->count(), 0);
    }

    void fillAndChoose()
    {
        auto c = combo("CBOEJERCICIO");
        QComboBox cbo;
        c->CargarComboBox(&cbo);
        QCOMPARE(entries(cbo), (QStringList{m_g->strTexto("(TODOS)"), "2004", "2005"}));
        QCOMPARE(cbo.currentIndex(), 0);
        QCOMPARE(cbo.toolTip(), QStringLiteral("Ejercicio"));

        // Takes the box index, not the code: 2 writes 2005 into the column's filter, and the next
        // load lists the 2 declarations of that year.
        c->setLngValorSeleccionado(2);
        QCOMPARE(c->objCampoCodigo->strValorSeleccion, QStringLiteral("2005"));
        c->CargarComboBox(&cbo);
        QCOMPARE(cbo.currentIndex(), 2);
        QVERIFY(m_g->booCargarDeclaraciones());
        QCOMPARE(m_g->colDeclaraciones->count(), 2);

        c->setLngValorSeleccionado(0);
        QCOMPARE(c->objCampoCodigo->strValorSeleccion, QString());
        // Puts a filter back so that -1, no entry chosen, has something to clear.
        c->objCampoCodigo->strValorSeleccion = "2005";
        c->setLngValorSeleccionado(-1);
        QCOMPARE(c->objCampoCodigo->strValorSeleccion, QString());
    }

    void rememberedFilterWithoutRow()
    {
        auto c = combo("CBOEJERCICIO");
        c->objCampoCodigo->strValorSeleccion = "1999";
        QComboBox cbo;
        c->CargarComboBox(&cbo);
        // 1999 is no entry, so nothing is selected; filling the box must leave the filter alone,
        // and the list then comes out empty.
        QCOMPARE(cbo.currentIndex(), -1);
        QCOMPARE(c->objCampoCodigo->strValorSeleccion, QStringLiteral("1999"));
        QVERIFY(m_g->booCargarDeclaraciones());
        QCOMPARE(m_g->colDeclaraciones->count(), 0);
    }

    void sameCodeTwiceSelectsTheLast()
    {
        // Codes by PERIODO shown by NOMBRE: 1T comes with two names.
        auto c = combo("CBOPERIODO");
        QCOMPARE(c->booOpcionTodos, false);
        // Matches 1T with blanks and letter case ignored. Both O'Brien (0) and Zubia (1) carry
        // that code, and the later index wins.
        c->objCampoCodigo->strValorSeleccion = " 1t ";
        QComboBox cbo;
        c->CargarComboBox(&cbo);
        QCOMPARE(entries(cbo), (QStringList{"O'Brien", "Zubia", QStringLiteral("Garc\u00EDa")}));
        QCOMPARE(cbo.currentIndex(), 1);
    }

    void allEntryOverNoRows()
    {
        QVERIFY(m_g->dtbW->execute("DELETE FROM DECL") == 4);
        auto c = combo("CBOEJERCICIO");
        // The values were read when the configuration loaded, so they must be read again after the
        // delete.
        c->CargarValores();
        QComboBox cbo;
        c->CargarComboBox(&cbo);
        QCOMPARE(cbo.count(), 1);
        QCOMPARE(cbo.currentIndex(), 0);
    }

    void rowNamingNoColumn()
    {
        clsComboConsulta c;
        c.objGesPresentacion = m_g.get();
        auto row = runtime::newCollection();
        for (const char *k : {"NOMBRE", "DES_CAS", "DES_EUS", "OPCION_TODOS", "ANCHURA"})
            row->add(runtime::Variant("x"), k);
        // The trailing blank is not trimmed, so no column matches; the description column is still
        // found, as the last check shows.
        row->add(runtime::Variant("EJERCICIO "), "CAMPO_CODIGO");
        row->add(runtime::Variant("NIF"), "CAMPO_DESCRIPCION");
        platform::ScopedMessageRecorder boxes;
        QVERIFY(!c.booCargar(*row));
        QCOMPARE(boxes->titles(), QStringList{"Cargar Valores de Combo"});
        QVERIFY(!c.objCampoCodigo);
        QVERIFY(c.objCampoDescripcion);
    }

    // A width beyond 32 bits fails the combo's load under its own title.
    void widthBeyond32Bits()
    {
        clsComboConsulta c;
        c.objGesPresentacion = m_g.get();
        auto row = runtime::newCollection();
        for (const char *k : {"NOMBRE", "DES_CAS", "DES_EUS", "OPCION_TODOS"})
            row->add(runtime::Variant("x"), k);
        row->add(runtime::Variant("EJERCICIO"), "CAMPO_CODIGO");
        row->add(runtime::Variant("EJERCICIO"), "CAMPO_DESCRIPCION");
        row->add(runtime::Variant("99999999999"), "ANCHURA");
        platform::ScopedMessageRecorder boxes;
        QVERIFY(!c.booCargar(*row));
        QCOMPARE(boxes->titles(), QStringList{"Cargar Valores de Combo"});
        // 99999999999 exceeds 2147483647, so the width keeps its 0, while the code column had been
        // set already.
        QCOMPARE(c.lngAnchura, 0);
        QVERIFY(c.objCampoCodigo);
    }
};

QZ_REGISTER_TEST(tst_clsComboConsulta)
#include "tst_clsComboConsulta.moc"

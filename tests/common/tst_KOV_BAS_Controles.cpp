/*
 * Checks the routines that record which controls of a window are enabled, disable them and put the
 * recorded state back. init builds a fresh window of three indexed buttons and one line edit, with
 * the middle button disabled, before each test. A test lets DeshabilitarControlesFormulario fill a
 * collection and hands the same collection to RestaurarControlesFormulario or
 * FijarEstadoControles, then looks at the widgets.
 */
#include "TestRegistry.h"
#include "common/KOV_BAS_Controles.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

using namespace common::KOV_BAS;

namespace {

QString describir(const runtime::Collection &estados)
{
    QStringList out;
    // Collection order is kept, so a comparison checks the order of the records too; a disabled
    // cmd_1 with index 1 reads cmd(1)-.
    for (const runtime::Variant &v : estados) {
        const runtime::Collection &e = *v.toCollection();
        out << e.item(QStringLiteral("NAME")).toString() + "(" +
                   QString::number(e.item(QStringLiteral("INDEX")).toLong()) + ")" +
                   (e.item(QStringLiteral("ENABLED")).toBool() ? "+" : "-");
    }
    return out.join(' ');
}

} // namespace

class tst_KOV_BAS_Controles : public QObject
{
    Q_OBJECT

    QWidget *m_window = nullptr;
    QPushButton *m_cmd[3] = {};
    QLineEdit *m_txt = nullptr;

private Q_SLOTS:
    void init()
    {
        m_window = new QWidget;
        for (int i = 0; i < 3; ++i) {
            m_cmd[i] = new QPushButton(m_window);
            m_cmd[i]->setObjectName(QStringLiteral("cmd_%1").arg(i));
            // txtNif gets no such property, and its record then carries index -1.
            m_cmd[i]->setProperty("index", i);
        }
        m_txt = new QLineEdit(m_window);
        m_txt->setObjectName("txtNif");
        m_cmd[1]->setEnabled(false);
    }

    void cleanup() { delete m_window; }

    void disableAndRestore()
    {
        auto estados = runtime::newCollection();
        // Filling must drop what the collection held before: just the four records are expected
        // afterwards.
        estados->add(runtime::Variant("stale"));
        DeshabilitarControlesFormulario(m_window, *estados, true);
        QCOMPARE(describir(*estados), QStringLiteral("cmd(0)+ cmd(1)- cmd(2)+ txtNif(-1)+"));
        for (QWidget *w :
             {(QWidget *)m_cmd[0], (QWidget *)m_cmd[1], (QWidget *)m_cmd[2], (QWidget *)m_txt})
            QVERIFY(!w->isEnabled());

        RestaurarControlesFormulario(m_window, *estados);
        QVERIFY(m_cmd[0]->isEnabled());
        QVERIFY(!m_cmd[1]->isEnabled());
        QVERIFY(m_cmd[2]->isEnabled());
        QVERIFY(m_txt->isEnabled());
        QCOMPARE(estados->count(), 4);
    }

    void rememberWithoutDisabling()
    {
        auto estados = runtime::newCollection();
        DeshabilitarControlesFormulario(m_window, *estados, false);
        QCOMPARE(estados->count(), 4);
        QVERIFY(m_cmd[0]->isEnabled() && m_txt->isEnabled());
        FijarEstadoControles(m_window, *estados, 1);
        QVERIFY(m_cmd[1]->isEnabled());
        // Mode 7 must change nothing, so cmd_1 stays enabled as mode 1 left it.
        FijarEstadoControles(m_window, *estados, 7);
        QVERIFY(m_cmd[1]->isEnabled());
        FijarEstadoControles(m_window, *estados, 2);
        QVERIFY(!m_cmd[0]->isEnabled() && !m_txt->isEnabled());
    }

    void removedControlPassedOver()
    {
        auto estados = runtime::newCollection();
        DeshabilitarControlesFormulario(m_window, *estados, true);
        // Its record stays in the collection, so restoring meets a name with no widget. Qt takes a
        // deleted child out of its parent, so cleanup does not delete it twice.
        delete m_cmd[2];
        m_cmd[2] = nullptr;
        RestaurarControlesFormulario(m_window, *estados);
        QVERIFY(m_cmd[0]->isEnabled());
        QVERIFY(m_txt->isEnabled());
    }
};

QZ_REGISTER_TEST(tst_KOV_BAS_Controles)
#include "tst_KOV_BAS_Controles.moc"

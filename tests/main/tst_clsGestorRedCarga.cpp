/*
 * Runs many helper programs at once against one users folder and one lock database, to check the
 * lock rules under load. The first test has eight programs log the times of their grants and
 * releases, then looks for overlapping spans in the logs. The second starts and kills programs in
 * rounds and lets survivors take over the locks of the dead. Both drive the programs by text
 * commands, and both require the survivors to exit normally at the end.
 */
#include "../platform/db/DbFixture.h"
#include "EntornoPrograma.h"
#include "ProgramaRed.h"
#include "TestRegistry.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <map>

// Many programs on one work folder at once.
class tst_clsGestorRedCarga : public QObject
{
    Q_OBJECT

private:
    // Must outlive the programs of a test: they are locals there, so they are gone before cleanup
    // drops the folder they work in.
    std::unique_ptr<maintest::EntornoPrograma> m_entorno;
    QString m_bd, m_usuarios;

private Q_SLOTS:
    void init()
    {
        m_entorno = std::make_unique<maintest::EntornoPrograma>();
        m_bd = m_entorno->programa() + "/WQ11003RED.MDB";
        m_usuarios = m_entorno->programa() + "/_Usuarios";
        // The columns have no NOCASE here; the objects and values sent by these tests are
        // upper-case letters or digits.
        QVERIFY(dbtest::buildDatabase(
            m_bd, "CREATE TABLE BLOQUEOS (OBJETO TEXT NOT NULL, VALOR TEXT NOT NULL, "
                  "USUARIO TEXT NOT NULL, UNIQUE (OBJETO, VALOR));"));
    }
    void cleanup() { m_entorno.reset(); }

    // Eight programs lock and release a few values in a loop: no value ever has two
    // holders at once (each grant-to-release span, on the monotonic clock, lies inside
    // the holding of the lock).
    void neverTwoHolders()
    {
        constexpr int kProgramas = 8;
        std::vector<std::unique_ptr<maintest::ProgramaRed>> programas;
        QStringList slots;
        for (int i = 0; i < kProgramas; ++i) {
            programas.push_back(std::make_unique<maintest::ProgramaRed>(m_entorno->programa()));
            // An empty name means that the program did not get a slot or did not connect, and
            // there is no point in going on.
            slots << programas.back()->arrancar(m_usuarios, m_bd);
            QVERIFY(!slots.back().isEmpty());
        }
        // A set drops duplicates, so it has eight members just when the eight programs got
        // different slots.
        QCOMPARE(QSet<QString>(slots.begin(), slots.end()).size(), kProgramas);
        // The command goes to all programs before any reply is read. Waiting for each reply in
        // turn would run them one after another, and no two would compete. Each has its own log,
        // log0 to log7.
        for (int i = 0; i < kProgramas; ++i)
            programas[i]->enviar({"stress", "150", m_entorno->ruta(QString("log%1").arg(i)),
                                  "DECLARANTE", "A", "B", "C"});
        int grants = 0;
        for (auto &p : programas) {
            // The reply is "OK " and the number of grants, so mid(3) leaves the number: "OK 12"
            // gives 12.
            const QString r = p->respuesta(50000);
            QVERIFY2(r.startsWith("OK "), qPrintable(r));
            grants += r.mid(3).toInt();
        }
        QVERIFY(grants > 0);

        std::map<QString, std::vector<std::pair<qint64, qint64>>> spans;
        int leidos = 0;
        for (int i = 0; i < kProgramas; ++i) {
            QFile log(m_entorno->ruta(QString("log%1").arg(i)));
            QVERIFY(log.open(QIODevice::ReadOnly));
            // The value -1 means that no grant is open at this point of the log.
            qint64 desde = -1;
            QString valor;
            for (const QByteArray &line : log.readAll().split('\n')) {
                const QList<QByteArray> f = line.split(' ');
                // Skips the empty piece that split leaves after the last line break.
                if (f.size() != 3)
                    continue;
                // A log line has three fields: a kind, the value and a time. G opens a span; any
                // other kind closes it.
                if (f[0] == "G") {
                    // A program must release one lock before it logs the next grant, so the pairs
                    // can be read one after the other.
                    QCOMPARE(desde, qint64(-1));
                    desde = f[2].toLongLong();
                    valor = QString::fromLatin1(f[1]);
                } else {
                    // A release must name the value of the open grant, otherwise the span would be
                    // filed under the wrong value.
                    QCOMPARE(QString::fromLatin1(f[1]), valor);
                    spans[valor].push_back({desde, f[2].toLongLong()});
                    desde = -1;
                    ++leidos;
                }
            }
        }
        // Each grant reported must have produced a closed span; a grant without its release would
        // make the counts differ.
        QCOMPARE(leidos, grants);
        for (auto &[valor, lista] : spans) {
            // Once sorted by start, comparing neighbours is enough to find an overlap. Spans 10-20
            // and 21-30 pass, while 10-20 and 20-30 fail, because the comparison is strict.
            std::sort(lista.begin(), lista.end());
            for (size_t i = 1; i < lista.size(); ++i)
                QVERIFY2(lista[i].first > lista[i - 1].second,
                         qPrintable("two holders of " + valor));
        }
        for (auto &p : programas)
            QVERIFY(p->salir());
        // After the normal exits no lock row may remain.
        QCOMPARE(dbtest::rawQuery(m_bd, "SELECT COUNT(*) FROM BLOQUEOS"),
                 (QList<QStringList>{{"0"}}));
    }

    // Programs start, lock and are killed while others evict their stale locks: every
    // running program keeps its slot file, held.
    void startAndKillChurn()
    {
        std::vector<std::pair<std::unique_ptr<maintest::ProgramaRed>, QString>> vivos;
        // The fixed seed makes each run choose the same victims and heirs.
        QRandomGenerator azar(20261226);
        int valor = 0;
        for (int ronda = 0; ronda < 8; ++ronda) {
            // Two programs join and one dies per round, so at least one survivor is left to
            // inherit: 2 - 1 = 1 after the first round, 8 after the last.
            for (int n = 0; n < 2; ++n) {
                auto p = std::make_unique<maintest::ProgramaRed>(m_entorno->programa());
                const QString slot = p->arrancar(m_usuarios, m_bd);
                QVERIFY(!slot.isEmpty());
                QCOMPARE(p->orden({"lock", "DECLARANTE", QString::number(valor)}), "OK");
                // The counter moves on with each program, so no two of them ever start with a lock
                // on the same value.
                vivos.emplace_back(std::move(p), QString::number(valor++));
            }
            // Kill one; a survivor takes its lock over, evicting it.
            const int victima = int(azar.bounded(quint32(vivos.size())));
            // Copied before erase, which destroys the pair that holds it.
            const QString suValor = vivos[victima].second;
            vivos[victima].first->matar();
            vivos.erase(vivos.begin() + victima);
            // The reference stays valid for the rest of the round, as vivos does not change again
            // until programs are added in the next one.
            auto &heredero = vivos[azar.bounded(quint32(vivos.size()))];
            QCOMPARE(heredero.first->orden({"lock", "DECLARANTE", suValor}), "OK");
            for (auto &[p, v] : vivos)
                QCOMPARE(p->orden({"check"}), "OK");
            // A running holder's lock is never taken.
            for (auto &[p, v] : vivos) {
                // The heir is left out because asking again for its own lock would succeed.
                if (p != heredero.first)
                    QVERIFY(heredero.first->orden({"lock", "DECLARANTE", v})
                                .startsWith("FAIL Usuario_"));
            }
        }
        for (auto &[p, v] : vivos)
            QVERIFY(p->salir());
    }
};

QZ_REGISTER_TEST(tst_clsGestorRedCarga)
#include "tst_clsGestorRedCarga.moc"

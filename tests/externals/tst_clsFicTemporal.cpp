/*
 * Checks that clsFicTemporal makes distinct, empty files in the folder that TMPDIR names, and
 * gives an empty path when that folder does not exist. The fixture points TMPDIR at a private
 * folder for the whole run, so a test that changes it has to put it back.
 */
#include "TestRegistry.h"
#include "externals/clsFicTemporal.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using externals::clsFicTemporal;

class tst_clsFicTemporal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_temp;
    QByteArray m_old;

private Q_SLOTS:
    void initTestCase()
    {
        m_old = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    }
    void cleanupTestCase() { qputenv("TMPDIR", m_old); }

    void tempPath()
    {
        const QString folder = clsFicTemporal().strGetTempPath();
        QVERIFY(folder.endsWith('/'));
        QCOMPARE(QDir(folder).absolutePath(), QDir(m_temp.path()).absolutePath());
    }

    void twoNewFiles()
    {
        clsFicTemporal temporal;
        const QString a = temporal.strCrear();
        const QString b = temporal.strCrear();
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QVERIFY(a != b);
        // Two files are needed: a second strCrear on the same object must not hand out the first
        // name again.
        for (const QString &path : {a, b}) {
            const QFileInfo info(path);
            QVERIFY(info.exists());
            QCOMPARE(info.size(), qint64(0));
            QVERIFY(info.fileName().startsWith("ZEL"));
            QVERIFY(info.fileName().endsWith(".TMP"));
            QCOMPARE(info.absolutePath(), QFileInfo(m_temp.path()).absoluteFilePath());
            QFile::remove(path);
        }
    }

    void noFolderNoFile()
    {
        qputenv("TMPDIR", QFile::encodeName(m_temp.filePath("gone")));
        const QString path = clsFicTemporal().strCrear();
        // Restored before the check, because a failing QCOMPARE returns from the slot at once.
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        QCOMPARE(path, QString());
    }
};

QZ_REGISTER_TEST(tst_clsFicTemporal)
#include "tst_clsFicTemporal.moc"

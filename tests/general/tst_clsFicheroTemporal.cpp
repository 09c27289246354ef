/*
 * Checks how temporary files are named, created, recreated and deleted, against real files in
 * throwaway folders. strCrear makes an empty file and returns its name, or an empty string on
 * failure. booCreado and strNF_Temporal describe the latest attempt, while Borrar works on the
 * files the instance has made so far. Deletion has to be asked for, because the end of the object
 * leaves its files in place.
 */
#include "TestRegistry.h"
#include "general/clsFicheroTemporal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using general::clsFicheroTemporal;

namespace {

// Points the system's temporary folder at a fresh folder for the life of the object.
class ScopedTempFolder
{
public:
    // The old value is read before the body overwrites it, and the new folder already exists by
    // then because members are constructed first.
    ScopedTempFolder() : m_previous(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    // The body runs before m_dir is destroyed, so TMPDIR is back to its old value before the
    // folder disappears. A null array means the variable was not set, which differs from set but
    // empty.
    ~ScopedTempFolder()
    {
        if (m_previous.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previous);
    }
    QString path() const { return m_dir.path(); }

private:
    QByteArray m_previous;
    QTemporaryDir m_dir;
};

bool writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class tst_clsFicheroTemporal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsInSystemFolder()
    {
        ScopedTempFolder tmp;
        clsFicheroTemporal t;
        QVERIFY(!t.booCreado());
        QCOMPARE(t.strNF_Temporal(), QString());
        const QString name = t.strCrear();
        QVERIFY(!name.isEmpty());
        // Canonical paths are compared because the same folder may be reached through a symbolic
        // link.
        QCOMPARE(QDir(t.strPath()).canonicalPath(), QDir(tmp.path()).canonicalPath());
        const QFileInfo info(name);
        QCOMPARE(QDir(info.path()).canonicalPath(), QDir(tmp.path()).canonicalPath());
        QVERIFY(info.fileName().startsWith("_$$"));
        QVERIFY(info.fileName().endsWith(".TMP"));
        QVERIFY(info.exists());
        QCOMPARE(info.size(), 0);
        // The mode is read with stat and masked to the permission bits: the owner may read and
        // write, group and others get nothing.
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(name).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QVERIFY(t.booCreado());
        QCOMPARE(t.strNF_Temporal(), name);
    }

    void prefixCutToThree()
    {
        QTemporaryDir dir;
        clsFicheroTemporal t;
        const QString name = t.strCrear(dir.path(), QStringLiteral("ZIPPED"));
        QVERIFY(QFileInfo(name).fileName().startsWith("ZIP"));
        QVERIFY(QFile::exists(name));
    }

    // Every file the instance made is deleted when asked, not only the last one.
    void borrarDeletesEveryFileMade()
    {
        QTemporaryDir dir;
        clsFicheroTemporal t;
        const QString first = t.strCrear(dir.path());
        const QString second = t.strCrear(dir.path());
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QVERIFY(first != second);
        QVERIFY(QFile::exists(first) && QFile::exists(second));
        QCOMPARE(t.strNF_Temporal(), second);
        t.Borrar();
        QVERIFY(!QFile::exists(first));
        QVERIFY(!QFile::exists(second));
        QVERIFY(!t.booCreado());
        QCOMPARE(t.strNF_Temporal(), QString());
        // A second call with nothing left to delete must be harmless.
        t.Borrar();
    }

    void releaseDeletesNothing()
    {
        QTemporaryDir dir;
        QString name;
        {
            // The inner scope destroys the instance before the file is looked for.
            clsFicheroTemporal t;
            name = t.strCrear(dir.path());
        }
        QVERIFY(QFile::exists(name));
    }

    void borrarLeavesAFileThatReplacedOurs()
    {
        QTemporaryDir dir;
        clsFicheroTemporal t;
        const QString name = t.strCrear(dir.path());
        // The file is replaced by another one under the same name. Borrar must leave it, so a
        // matching name is not enough reason to delete.
        QVERIFY(QFile::remove(name));
        QVERIFY(writeText(name, "de otro"));
        t.Borrar();
        QVERIFY(QFile::exists(name));
    }

    // A given number names a file that is created too, and never one that exists.
    void givenIndex()
    {
        QTemporaryDir dir;
        clsFicheroTemporal t;
        // The prefix is left out, so the default "_$$" is joined to the number 5 as it is, without
        // zero filling.
        const QString name = t.strCrear(dir.path(), std::nullopt, int16_t(5));
        QCOMPARE(QFileInfo(name).fileName(), QString("_$$5.TMP"));
        QVERIFY(QFile::exists(name));
        QVERIFY(t.booCreado());

        clsFicheroTemporal other;
        // Number 5 is already on disk, so a second instance gets an empty name instead of sharing
        // or emptying the file.
        QCOMPARE(other.strCrear(dir.path(), std::nullopt, int16_t(5)), QString());
        QVERIFY(!other.booCreado());

        t.Borrar();
        QVERIFY(!QFile::exists(name));
    }

    void folderSetFirstWins()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        clsFicheroTemporal t;
        // A folder set through strPath beats the one passed later to strCrear.
        t.strPath(first.path());
        const QString name = t.strCrear(second.path());
        QCOMPARE(QFileInfo(name).absolutePath(), QFileInfo(first.path()).absoluteFilePath());
        QCOMPARE(t.strPath(), first.path());
    }

    void reCrear()
    {
        QTemporaryDir dir;
        clsFicheroTemporal t;
        // With no file made yet there is nothing to recreate.
        QVERIFY(!t.booReCrear());
        const QString name = t.strCrear(dir.path());
        QVERIFY(writeText(name, "contenido"));
        // "contenido" is 9 bytes, so the size of 0 after booReCrear shows that the file was
        // emptied.
        QCOMPARE(QFileInfo(name).size(), 9);
        QVERIFY(t.booReCrear());
        QCOMPARE(QFileInfo(name).size(), 0);
        // Recreating also works when the file has been deleted meanwhile, and it comes back under
        // the same name.
        QVERIFY(QFile::remove(name));
        QVERIFY(t.booReCrear());
        QVERIFY(QFile::exists(name));
    }

    void missingFolder()
    {
        QTemporaryDir dir;
        clsFicheroTemporal t;
        // The missing folders are not created on the way.
        QCOMPARE(t.strCrear(dir.filePath("no/existe")), QString());
        QVERIFY(!t.booCreado());
        QCOMPARE(t.strNF_Temporal(), QString());
    }

    void failureForgetsTheNameHeld()
    {
        QTemporaryDir dir;
        clsFicheroTemporal t;
        const QString name = t.strCrear(dir.path(), std::nullopt, int16_t(7));
        QVERIFY(!name.isEmpty());
        // The instance's own file 7 blocks the second request. The failure clears the current
        // name, but the file stays on disk and in the instance's list, so the later Borrar still
        // removes it.
        QCOMPARE(t.strCrear(dir.path(), std::nullopt, int16_t(7)), QString());
        QVERIFY(!t.booCreado());
        QVERIFY(QFile::exists(name));
        t.Borrar();
        QVERIFY(!QFile::exists(name));
    }
};

QZ_REGISTER_TEST(tst_clsFicheroTemporal)
#include "tst_clsFicheroTemporal.moc"

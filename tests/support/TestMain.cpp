// Runs the test classes of one folder: all of them, or the one named by the first argument.
#include "TestRegistry.h"

#ifdef QZ_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QByteArray>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace testsupport {
std::vector<Entry> &registry()
{
    static std::vector<Entry> entries;
    return entries;
}
} // namespace testsupport

namespace {

// Qt Test does not tell how many functions skipped: each class also writes a plain log to
// a file in memory, whose totals are read back.
class SkipCount
{
public:
    SkipCount() : m_fd(::memfd_create("qztest-log", MFD_CLOEXEC)) {}
    ~SkipCount()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool usable() const { return m_fd >= 0; }
    QByteArray output() const { return "/proc/self/fd/" + QByteArray::number(m_fd) + ",txt"; }
    // The skips of the class just run, from its totals line.
    int skipped() const
    {
        QByteArray log;
        char buf[65536];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(m_fd, buf, sizeof buf, at);
            if (n <= 0)
                break;
            log.append(buf, n);
            at += n;
        }
        const qsizetype totals = log.lastIndexOf("\nTotals: ");
        if (totals < 0)
            return 0;
        const QByteArray line = log.mid(totals + 1, log.indexOf('\n', totals + 1) - totals - 1);
        for (const QByteArray &part : line.mid(8).split(',')) {
            const QByteArray t = part.trimmed();
            if (t.endsWith(" skipped"))
                return t.left(t.indexOf(' ')).toInt();
        }
        return 0;
    }

private:
    int m_fd;
};

} // namespace

int main(int argc, char **argv)
{
#ifdef QZ_TEST_GUI
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // The tests run in the users' locales: one missing here would quietly be C instead.
    if (!std::setlocale(LC_ALL, "")) {
        std::fprintf(stderr,
                     "qztest: the locale asked for (LC_ALL=%s, LANG=%s) is not on this "
                     "machine; scripts/setup generates es_ES.UTF-8 and eu_ES.UTF-8\n",
                     qgetenv("LC_ALL").constData(), qgetenv("LANG").constData());
        return 2;
    }
    auto app = std::make_unique<TestApplication>(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("qztest"));
    const char *only = nullptr;
    int first = 1;
    if (argc > 1 && argv[1][0] != '-') {
        only = argv[1];
        first = 2;
    }
    std::vector<char *> args{argv[0]};
    bool ownOutput = false;
    for (int i = first; i < argc; ++i) {
        args.push_back(argv[i]);
        ownOutput = ownOutput || std::strcmp(argv[i], "-o") == 0;
    }
    // The second log beside the usual one on the standard output, unless the caller chose
    // the outputs.
    SkipCount skips;
    QByteArray console("-,txt"), log = skips.output();
    char dashO[] = "-o";
    if (!ownOutput && skips.usable())
        args.insert(args.begin() + 1, {dashO, console.data(), dashO, log.data()});
    int failures = 0, skipped = 0;
    bool found = false;
    for (const auto &entry : testsupport::registry()) {
        if (only && std::strcmp(only, entry.name) != 0)
            continue;
        found = true;
        auto test = entry.make();
        failures += QTest::qExec(test.get(), int(args.size()), args.data());
        if (!ownOutput && skips.usable())
            skipped += skips.skipped();
    }
    app.reset();
    if (only && !found) {
        qCritical("no test class named %s", only);
        return 2;
    }
    // What CTest reads to show the run as skipped (never when something failed).
    if (failures == 0 && skipped > 0)
        std::printf("qztest: %d skipped, none failed\n", skipped);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

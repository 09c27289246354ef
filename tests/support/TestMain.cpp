// Runs the test classes of one folder: all of them, or the one named by the first argument.
#include "TestRegistry.h"

#ifdef QZ_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QTest>
#include <cstring>

namespace testsupport {
std::vector<Entry> &registry()
{
    static std::vector<Entry> entries;
    return entries;
}
} // namespace testsupport

int main(int argc, char **argv)
{
#ifdef QZ_TEST_GUI
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("qztest"));
    const char *only = nullptr;
    int first = 1;
    if (argc > 1 && argv[1][0] != '-') {
        only = argv[1];
        first = 2;
    }
    std::vector<char *> args{argv[0]};
    for (int i = first; i < argc; ++i)
        args.push_back(argv[i]);
    int failures = 0;
    bool found = false;
    for (const auto &entry : testsupport::registry()) {
        if (only && std::strcmp(only, entry.name) != 0)
            continue;
        found = true;
        auto test = entry.make();
        failures += QTest::qExec(test.get(), int(args.size()), args.data());
    }
    if (only && !found) {
        qCritical("no test class named %s", only);
        return 2;
    }
    return failures == 0 ? 0 : 1;
}

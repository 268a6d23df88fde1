#include "UiTestMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kelvo::framework::ui::test {

std::vector<Suite> &Registry()
{
    static std::vector<Suite> registry;
    return registry;
}

} // namespace kelvo::framework::ui::test

namespace {

void Usage(const char *program)
{
    std::fprintf(stderr,
                 "usage: %s [SUITE [Qt Test options and functions]]\n"
                 "       %s --suites   (one suite name a line)\n"
                 "Without a suite every suite runs, one after another.\n",
                 program, program);
}

} // namespace

int main(int argc, char **argv)
{
    using kelvo::framework::ui::test::Registry;
    using kelvo::framework::ui::test::Suite;
    auto &suites = Registry();
    std::sort(suites.begin(), suites.end(), [](const Suite &a, const Suite &b) { return a.name < b.name; });

    // The test registration lists the suites this way, one entry each.
    if (argc == 2 && std::strcmp(argv[1], "--suites") == 0) {
        for (const Suite &suite : suites) std::printf("%s\n", suite.name.c_str());
        return 0;
    }
    // A first argument that is no option names the suite; the rest goes to Qt Test.
    std::vector<const Suite *> chosen;
    std::vector<char *> args(argv, argv + argc);
    if (argc > 1 && argv[1][0] != '-') {
        auto found = std::find_if(suites.begin(), suites.end(), [&](const Suite &s) { return s.name == argv[1]; });
        if (found == suites.end()) {
            std::fprintf(stderr, "%s: no suite named %s\n", argv[0], argv[1]);
            Usage(argv[0]);
            return 2;
        }
        chosen.push_back(&*found);
        args.erase(args.begin() + 1);
    } else {
        for (const Suite &suite : suites) chosen.push_back(&suite);
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Windows store their positions in the settings: never in the real home.
    // Temporary files go to a folder of this process too, so that suites run
    // side by side never see each other's files.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "%s: no temporary folder\n", argv[0]);
        return 2;
    }
    for (const char *name : {"KELVO_CONFIG_HOME", "KELVO_STATE_HOME"})
        if (qEnvironmentVariableIsEmpty(name)) qputenv(name, (home.path() + "/" + name).toUtf8());
    const QString temp = home.path() + "/tmp";
    if (!QDir().mkpath(temp)) {
        std::fprintf(stderr, "%s: no temporary folder\n", argv[0]);
        return 2;
    }
    qputenv("TMPDIR", temp.toUtf8());

    int count = int(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    int failed = 0;
    for (const Suite *suite : chosen) {
        std::unique_ptr<QObject> test(suite->make());
        failed += QTest::qExec(test.get(), count, args.data());
    }
    return failed == 0 ? 0 : 1;
}

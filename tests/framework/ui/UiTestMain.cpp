#include "UiTestMain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace kelvo::framework::ui::test {

std::vector<std::function<QObject *()>> &Registry()
{
    static std::vector<std::function<QObject *()>> registry;
    return registry;
}

} // namespace kelvo::framework::ui::test

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Windows store their positions in the settings: never in the real home.
    QTemporaryDir home;
    for (const char *name : {"KELVO_CONFIG_HOME", "KELVO_STATE_HOME"})
        if (qEnvironmentVariableIsEmpty(name)) qputenv(name, (home.path() + "/" + name).toUtf8());
    QApplication app(argc, argv);
    int failed = 0;
    for (const auto &make : kelvo::framework::ui::test::Registry()) {
        std::unique_ptr<QObject> test(make());
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}

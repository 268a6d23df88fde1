// A map put on the system clipboard by one program and read back by
// another: runs on a virtual X display (without one it skips).

#include "framework/ui/frmMainBase.h"
#include "lib/containers/Maps.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cstring>
#include <iostream>

using namespace kelvo::containers;

namespace {

std::string Program;

// The entries of a map, one "key=value" line each, in iteration order.
std::string Listing(TMap &m)
{
    std::string text;
    for (TPosition p = m.First(); m.IsValid(p); p = m.Next()) {
        TItem key, value;
        m.GetKey(p, key);
        m.GetValue(p, value);
        text += ItemToText(key) + "=" + ItemToText(value) + "\n";
    }
    return text;
}

int ReadClipboard()
{
    TListMap m;
    m.LoadFromClipboard();
    std::cout << Listing(m) << std::flush;
    return 0;
}

} // namespace

TEST(MapClipboard, AnotherProgramReadsTheSameItemsInTheSameOrder)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "no X display for the clipboard: run under xvfb-run";
    TListMap m;
    m.Add(TItem::FromInteger(3), TItem::FromString("tre"));
    m.Add(TItem::FromString("chiave"), TItem::FromExtended(2.5));
    m.Add(TItem::FromInteger(1), TItem::FromBoolean(true));
    m.SaveToClipboard();

    // The other program asks this one for the data: answer while it runs.
    QProcess reader;
    QEventLoop loop;
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    reader.start(QString::fromStdString(Program), {"--read"});
    loop.exec();
    ASSERT_EQ(reader.state(), QProcess::NotRunning) << "the reading program did not end";
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    EXPECT_EQ(reader.readAllStandardOutput().toStdString(), Listing(m));
}

int main(int argc, char **argv)
{
    Program = argv[0];
    const bool reading = argc > 1 && std::strcmp(argv[1], "--read") == 0;
    if (!reading)
        ::testing::InitGoogleTest(&argc, argv);
    kelvo::framework::ui::TApplication app(argc, argv);
    return reading ? ReadClipboard() : RUN_ALL_TESTS();
}

// The exchange documents of a project and their windows: offscreen, with the
// program's clipboard installed.

#include "framework/ui/frmMainBase.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    kelvo::framework::ui::TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

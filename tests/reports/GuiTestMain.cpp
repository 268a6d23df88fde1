// Pictures and pages are drawn with Qt Gui, without a display.
#include <QFont>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // The templates' font, as the printing of the program substitutes it.
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

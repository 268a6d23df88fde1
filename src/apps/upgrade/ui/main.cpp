// TesraUpgrade: the update wizard, or with "TRAY" the tray notifier.

#include "UpgradeApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("TesraUpgrade");
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    return kelvo::upgrade::ui::RunUpgrade(arguments);
}

// The archive print dialog on a real display, for a look; with a file name
// it saves a picture of itself there and closes.
#include "reports/ui/dlgInputPrintArchiveBase.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    kelvo::reports::ui::TInputPrintArchiveBase dialog;
    if (argc > 1)
        QTimer::singleShot(500, [&] {
            dialog.grab().save(QString::fromLocal8Bit(argv[1]));
            dialog.reject();
        });
    dialog.Execute(QStringLiteral("Archivio strutture"), QStringLiteral("Muro in laterizio da 30 cm"), true, false);
    return 0;
}

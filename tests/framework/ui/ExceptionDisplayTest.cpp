#include "UiTestMain.h"

#include "framework/HttpClient.h"
#include "framework/ui/ExceptionDisplay.h"
#include "lib/util/Exceptions.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvo::framework::ui;
using Kind = TExceptionReport::Kind;

Q_DECLARE_METATYPE(std::exception_ptr)

class ExceptionDisplayTest : public QObject {
    Q_OBJECT
private slots:
    void describes_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");
        const QString nullText =
            QString::fromUtf8("Il record che si sta inserendo o modificando non può contenere un valore nullo.");
        QTest::newRow("abort") << std::make_exception_ptr(kelvo::EAbort()) << int(Kind::Silent) << "" << "";
        QTest::newRow("warning") << std::make_exception_ptr(kelvo::EWarning("Manca il dato")) << int(Kind::Warning)
                                 << "Manca il dato." << "";
        QTest::newRow("warning ending in !") << std::make_exception_ptr(kelvo::EWarning("Attenzione !"))
                                             << int(Kind::Warning) << "Attenzione !" << "";
        QTest::newRow("warning ending in .") << std::make_exception_ptr(kelvo::EWarning("Fatto."))
                                             << int(Kind::Warning) << "Fatto." << "";
        QTest::newRow("empty warning") << std::make_exception_ptr(kelvo::EWarning("")) << int(Kind::Warning) << ""
                                       << "";
        QTest::newRow("null value 3314") << std::make_exception_ptr(kelvo::EADOError("Campo Nome nullo", 3314))
                                         << int(Kind::ErrorDialog) << nullText << "Campo Nome nullo";
        QTest::newRow("null value 3058") << std::make_exception_ptr(kelvo::EADOError("x", 3058))
                                         << int(Kind::ErrorDialog) << nullText << "x";
        // The database's own words never reach the user alone: the program's text, they under the details.
        const QString dbText = QString::fromUtf8(kDatabaseErrorText);
        QTest::newRow("unknown native error") << std::make_exception_ptr(kelvo::EADOError("Disco pieno", 9999))
                                              << int(Kind::ErrorDialog) << dbText << "Disco pieno";
        QTest::newRow("field not found")
            << std::make_exception_ptr(kelvo::EDatabaseError("Vetrate: Field 'Nome' not found")) << int(Kind::ErrorDialog)
            << dbText << "Vetrate: Field 'Nome' not found";
        QTest::newRow("no such column") << std::make_exception_ptr(kelvo::EADOError("no such column: Nome", 0))
                                        << int(Kind::ErrorDialog) << dbText << "no such column: Nome";
        QTest::newRow("network failure")
            << std::make_exception_ptr(kelvo::framework::ENetworkError("Impossibile collegarsi a \"x\". Il server non risponde.",
                                                                      "Failed to connect to x port 80"))
            << int(Kind::ErrorDialog) << QString("Impossibile collegarsi a \"x\". Il server non risponde.")
            << QString("Failed to connect to x port 80");
        QTest::newRow("other") << std::make_exception_ptr(std::runtime_error("guasto")) << int(Kind::Standard)
                               << "guasto" << "";
    }
    void describes()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, details);
        const TExceptionReport report = DescribeException(error);
        QCOMPARE(int(report.kind), kind);
        QCOMPARE(report.title, QString("Tessaril Kelvo"));
        QCOMPARE(report.text, text);
        QCOMPARE(report.details, details);
    }

    void friendlyTexts()
    {
        QVERIFY(FriendlyDatabaseText(3022).contains(QString::fromUtf8("già esistente")));
        QVERIFY(FriendlyDatabaseText(3315).contains("stringa nulla"));
        QVERIFY(FriendlyDatabaseText(3316).contains(QString::fromUtf8("limiti di validità")));
        QVERIFY(FriendlyDatabaseText(3000).isEmpty());
    }

    void errorDialogShowsDetailsOnRequest()
    {
        TErrorDialog dialog("Tessaril Kelvo", FriendlyDatabaseText(3314), "Campo Nome nullo");
        dialog.show();
        QCOMPARE(dialog.height(), 117);
        QCOMPARE(dialog.windowTitle(), QString("Tessaril Kelvo"));
        QCOMPARE(dialog.DetailsBox()->toPlainText(), QString("Campo Nome nullo."));
        QCOMPARE(dialog.DetailsButton()->text(), QString("&Dettagli >>"));
        QCOMPARE(dialog.CloseButton()->text(), QString("&Chiudi"));
        QVERIFY(dialog.CloseButton()->isDefault());
        QTest::mouseClick(dialog.DetailsButton(), Qt::LeftButton);
        QCOMPARE(dialog.height(), 228);
        QVERIFY(!dialog.DetailsButton()->isEnabled());
        QVERIFY(dialog.DetailsBox()->geometry().bottom() < 228);
    }
};

KELVO_UI_TEST(ExceptionDisplayTest);

#include "ExceptionDisplayTest.moc"

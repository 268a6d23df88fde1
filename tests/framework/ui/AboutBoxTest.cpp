/*
 * Checks the texts that the about box composes, then the box itself inside a started test program.
 * The text and parsing functions get fixed inputs, so their results do not depend on the machine;
 * one test reads the real /proc and compares it only with loose bounds. The tests of the form
 * start a TestProgram first, call Prepare to fill the labels and then read them. The link test
 * replaces the handler that opens addresses, so no browser or mail program starts.
 */
#include "UiTestMain.h"
#include "UiProgramSupport.h"

#include "framework/ui/DocumentBackstage.h"
#include "framework/ui/dlgAbout.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::framework::ui::test::TestProgram;

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once per row and fetches the
// columns by name.
class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void theVersionLineNamesVersionBuildAndDate_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("beta");
        QTest::addColumn<QString>("shown");
        // The first two parts are shown as they are, a third part of 0 is dropped and the fourth
        // becomes the build number.
        QTest::newRow("third part 0") << "3.3.0.308" << false << "Versione 3.3  (Build 308)   [05-mar-24]";
        QTest::newRow("third part 1") << "3.3.1.308" << false << "Versione 3.3.1  (Build 308)   [05-mar-24]";
        // "Beta" goes between the two spaces that otherwise stand before the bracket, so the
        // double space of the other rows is intended.
        QTest::newRow("pre-release") << "3.3.0.308" << true << "Versione 3.3 Beta (Build 308)   [05-mar-24]";
        // With no fourth part the build stays empty, but its label and brackets remain.
        QTest::newRow("two parts only") << "3.4" << false << "Versione 3.4  (Build )   [05-mar-24]";
    }
    void theVersionLineNamesVersionBuildAndDate()
    {
        QFETCH(QString, version);
        QFETCH(bool, beta);
        QFETCH(QString, shown);
        // The date is an argument and not today's, so the expected text holds on any day.
        QCOMPARE(AboutVersionText(version, beta, QDate(2024, 3, 5)), shown);
    }

    void freeSpaceIsInGigabytesFrom1024Megabytes_data()
    {
        QTest::addColumn<double>("megabytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("low");
        QTest::newRow("1536 MB") << 1536.0 << "Spazio disponibile su /: 1,50 GB" << false;
        QTest::newRow("exactly 1024 MB") << 1024.0 << "Spazio disponibile su /: 1,00 GB" << false;
        // The unit changes at exactly 1024 MB: 1023,5 stays in megabytes and 1024 becomes 1,00 GB.
        // Numbers follow Italian usage, with a dot for thousands and a comma for decimals.
        QTest::newRow("below 1024 MB") << 1023.5 << "Spazio disponibile su /: 1.023,50 MB" << false;
        QTest::newRow("thousands of GB") << 2048.0 * 1024 << "Spazio disponibile su /: 2.048,00 GB" << false;
        // The limit for low space lies above 19 MB and no higher than 20 MB; these two rows hold
        // it there.
        QTest::newRow("20 MB is not low") << 20.0 << "Spazio disponibile su /: 20,00 MB" << false;
        QTest::newRow("19 MB is low") << 19.0 << "Spazio disponibile su /: 19,00 MB" << true;
        // A negative size marks a volume that could not be read; it is printed unchanged and
        // counts as low.
        QTest::newRow("unreadable") << -1.0 << "Spazio disponibile su /: -1,00 MB" << true;
    }
    void freeSpaceIsInGigabytesFrom1024Megabytes()
    {
        QFETCH(double, megabytes);
        QFETCH(QString, shown);
        QFETCH(bool, low);
        QCOMPARE(AboutDiskText("/", megabytes), shown);
        QCOMPARE(AboutDiskIsLow(megabytes), low);
    }

    void aDriveRootShowsItsLetterAndAMountPointStaysAsItIs()
    {
        // A letter with a colon and either kind of slash is cut to the letter in upper case; other
        // paths pass through unchanged.
        QCOMPARE(AboutVolumeName("c:\\"), QString("C"));
        QCOMPARE(AboutVolumeName("D:/"), QString("D"));
        QCOMPARE(AboutVolumeName("/"), QString("/"));
        QCOMPARE(AboutVolumeName("/home/Dati"), QString("/home/Dati"));
    }

    void memoryProcessorAndDocumentVersionTexts()
    {
        // The argument is in bytes. The cast comes before the multiplication because 16384 *
        // 1048576 is 2^34 and would overflow a 32-bit int.
        QCOMPARE(AboutMemoryText(uint64_t(16384) * 1048576), QString("Memoria disponibile: 16384 MB"));
        QCOMPARE(AboutMemoryText(uint64_t(1048576) * 3 / 2), QString("Memoria disponibile: 1,5 MB"));
        // One kilobyte over a megabyte is 1,0009765 MB, rounded to three decimals. Unlike the disk
        // text, this one drops decimals that are not needed, as the two lines above show.
        QCOMPARE(AboutMemoryText(1048576 + 1024), QString("Memoria disponibile: 1,001 MB"));
        QCOMPARE(AboutProcessorText("  Intel(R) Core(TM) i5 "), QString("Processore: Intel(R) Core(TM) i5"));
        QCOMPARE(AboutProcessorText(""), QString("Processore: non rilevato"));
        // The high byte is the major number and the low byte the minor one: 0x0305 gives 3 and 5.
        QCOMPARE(AboutDocumentVersionText(0x0305), QString("Versione documento: 3.5"));
    }

    void theProcessorIsNamedByTheSystemText_data()
    {
        QTest::addColumn<QByteArray>("cpuinfo");
        QTest::addColumn<QString>("processor");
        // The key must match in full: the "model" line comes first here and its 158 must not be
        // taken for the name.
        QTest::newRow("x86") << QByteArray("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel\t\t: 158\n"
                                           "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\nstepping\t: 10\n")
                             << "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz";
        QTest::newRow("board only") << QByteArray("processor\t: 0\nBogoMIPS\t: 108.00\n\nModel\t\t: Raspberry Pi 4\n")
                                    << "Raspberry Pi 4";
        // Case matters: "Processor" carries a name, while "processor" is only the number of a
        // core.
        QTest::newRow("core only") << QByteArray("Processor\t: ARMv7 Processor rev 10 (v7l)\nprocessor\t: 0\n")
                                   << "ARMv7 Processor rev 10 (v7l)";
        QTest::newRow("no name") << QByteArray("processor\t: 0\nmodel\t\t: 158\n") << "";
        // A name of blanks counts as none; the empty result is what AboutProcessorText turns into
        // "non rilevato".
        QTest::newRow("empty name") << QByteArray("model name\t:   \n") << "";
        QTest::newRow("empty text") << QByteArray() << "";
    }
    void theProcessorIsNamedByTheSystemText()
    {
        QFETCH(QByteArray, cpuinfo);
        QFETCH(QString, processor);
        QCOMPARE(ProcessorNameOf(cpuinfo), processor);
    }

    void theAvailableMemoryIsMemAvailable_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<quint64>("bytes");
        // The kB of this file are units of 1024 bytes, hence the factor.
        QTest::newRow("usual") << QByteArray("MemTotal:       32768000 kB\nMemFree:         1024000 kB\n"
                                             "MemAvailable:   16384000 kB\nBuffers:          200000 kB\n")
                               << quint64(16384000) * 1024;
        // MemFree does not stand in for the missing line; the result is 0, as for a value that
        // cannot be read.
        QTest::newRow("no MemAvailable") << QByteArray("MemTotal:       32768000 kB\nMemFree:  1024000 kB\n")
                                         << quint64(0);
        QTest::newRow("not a number") << QByteArray("MemAvailable:   molti kB\n") << quint64(0);
        QTest::newRow("no unit") << QByteArray("MemAvailable:   1234\n") << quint64(0);
        QTest::newRow("empty text") << QByteArray() << quint64(0);
    }
    void theAvailableMemoryIsMemAvailable()
    {
        QFETCH(QByteArray, meminfo);
        QFETCH(quint64, bytes);
        // The cast gives both sides one type, which QCOMPARE needs: uint64_t and quint64 can be
        // different types of the same size.
        QCOMPARE(quint64(AvailableMemoryOf(meminfo)), bytes);
    }

    void thisMachineIsRead()
    {
        // /proc files say they are empty until read.
        std::ifstream cpuinfo("/proc/cpuinfo");
        // Reads up to the end of the stream without asking for a size. The extra brackets around
        // the first argument keep the line from being parsed as a function declaration.
        const std::string cpuText((std::istreambuf_iterator<char>(cpuinfo)), std::istreambuf_iterator<char>());
        // Not every processor reports a "model name", so a name is demanded only where the machine
        // gives one.
        if (cpuText.find("model name") != std::string::npos)
            QVERIFY(!SystemProcessorName().isEmpty());
        // Both factors are widened before they are multiplied, so the byte count does not overflow
        // where long has 32 bits.
        const uint64_t total = uint64_t(::sysconf(_SC_PHYS_PAGES)) * uint64_t(::sysconf(_SC_PAGE_SIZE));
        const uint64_t available = SystemAvailableMemory();
        QVERIFY(available > 0);
        QVERIFY(available < total);
    }

    void theBoxShowsTheProgramAndItsSystem()
    {
        TestProgram program;
        program.Start();
        TAboutForm about;
        about.Prepare("sviluppo");
        QCOMPARE(about.windowTitle(), QString("Informazioni su %1").arg(TMainFormBase::GetProductName()));
        QVERIFY(about.LabVersion->text().startsWith("Versione "));
        QVERIFY(about.LabVersion->text().contains("(Build "));
        QCOMPARE(about.LabSviluppo->text(), QString("sviluppo"));
        QVERIFY(about.LabDisk->text().startsWith("Spazio disponibile su "));
        QVERIFY(about.LabMem->text().startsWith("Memoria disponibile: "));
        QVERIFY(about.LabProc->text().startsWith("Processore: "));
        // The form is never shown in this test, so isVisible() would be false for every label;
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(about.LabVersioneArchivi->isHidden());
        QVERIFY(!about.LabVersioneDocumento->isHidden());
        QCOMPARE(about.LabVersioneDocumento->text(),
                 AboutDocumentVersionText(program.main->DocsManager().GetDocumentVersion()));
        QCOMPARE(about.LabWWW->text(), TDocumentFormBase::WebAddress());
        QCOMPARE(about.LabEmail->text(), TDocumentFormBase::SupportMailAddress());
        QVERIFY(about.btnCredits->isHidden());
    }

    void theLinksOpenWithTheShellAndReportFailures()
    {
        TestProgram program;
        program.Start();
        QList<QUrl> opened;
        bool succeeds = true;
        // Records the address and returns the current value of succeeds, captured by reference, so
        // the test can switch to failure without installing another handler.
        SetShellOpenHandler([&](const QUrl &url) {
            opened << url;
            return succeeds;
        });
        TAboutForm about;
        about.Prepare(QString());
        about.show();
        QTest::mouseClick(about.LabWWW, Qt::LeftButton);
        QTest::mouseClick(about.LabEmail, Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0], QUrl(TDocumentFormBase::WebAddress()));
        QCOMPARE(opened[1].scheme(), QString("mailto"));
        QVERIFY(opened[1].toString().contains("subject=Informazioni - Kelvo"));
        QVERIFY(program.TakeAsked().isEmpty());
        succeeds = false;
        QTest::mouseClick(about.LabWWW, Qt::LeftButton);
        QTest::mouseClick(about.LabEmail, Qt::LeftButton);
        // Each failed link gives one message of its own, in the order of the clicks.
        QCOMPARE(program.TakeAsked(), (QStringList {"Impossibile collegarsi al sito Tessaril.",
                                                     "Impossibile inviare una mail al sito Tessaril."}));
        SetShellOpenHandler({});
    }
};

// The .moc file is included after the class because a Q_OBJECT class defined in a source file
// needs its generated code in that same file.
KELVO_UI_TEST(AboutBoxTest);
#include "AboutBoxTest.moc"

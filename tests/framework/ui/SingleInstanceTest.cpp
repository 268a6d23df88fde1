#include "UiTestMain.h"

#include "framework/InfoProgrammi.h"
#include "framework/ui/SingleInstance.h"

#include <QDataStream>
#include <QEventLoop>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using kelvo::framework::ui::TSingleInstance;

namespace {

// A running instance that records what reaches it.
struct Running {
    explicit Running(const QString &dir, const QString &name = "Tessaril.Kelvo.3") : instance(name, dir)
    {
        QObject::connect(&instance, &TSingleInstance::OpenRequested, [this](const QString &f) { opened << f; });
        QObject::connect(&instance, &TSingleInstance::BringToFrontRequested, [this] { ++raised; });
    }
    TSingleInstance instance;
    QStringList opened;
    int raised = 0;
};

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void instanceNameComesFromTheCatalogue()
    {
        QCOMPARE(QString::fromStdString(kelvo::framework::GetInfoProgrammi().MutexName(2, 3)),
                 QString("Tessaril.Kelvo.3"));
    }

    void forwardsArgumentsInOrder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<int>("raised");
        QTest::newRow("two paths") << QStringList {"/tmp/a.kvdoc3", "/tmp/b c.kvdoc3"}
                                   << QStringList {"/tmp/a.kvdoc3", "/tmp/b c.kvdoc3"} << 2;
        QTest::newRow("switch then path") << QStringList {"/x", "doc.kvdoc3"} << QStringList {"doc.kvdoc3"} << 2;
        QTest::newRow("dash switch") << QStringList {"-n"} << QStringList {} << 1;
        QTest::newRow("no arguments") << QStringList {} << QStringList {} << 1;
    }
    void forwardsArgumentsInOrder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, opened);
        QFETCH(int, raised);
        QTemporaryDir dir;
        Running first(dir.path());
        QVERIFY(first.instance.Check({}));
        QVERIFY(first.instance.IsListening());

        TSingleInstance second("Tessaril.Kelvo.3", dir.path());
        QVERIFY(!second.Check(arguments));
        QVERIFY(!second.IsListening());
        QTRY_COMPARE(first.raised, raised);
        QCOMPARE(first.opened, opened);
    }

    void switchesAndPaths_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("isSwitch");
        QTest::newRow("slash switch") << "/x" << true;
        QTest::newRow("dash switch") << "-x" << true;
        QTest::newRow("absolute path") << "/home/u/a.kvdoc3" << false;
        QTest::newRow("existing root entry") << "/tmp" << false;
        QTest::newRow("relative path") << "a.kvdoc3" << false;
    }
    void switchesAndPaths()
    {
        QFETCH(QString, argument);
        QFETCH(bool, isSwitch);
        QCOMPARE(TSingleInstance::IsCommandLineSwitch(argument), isSwitch);
    }

    void setupRunningBlocksOnlyASecondStart()
    {
        QTemporaryDir dir;
        QLockFile setup(dir.path() + "/Tessaril.Setup.lock");
        QVERIFY(setup.tryLock(0));

        Running first(dir.path());
        QString shown;
        first.instance.ShowInfo = [&](const QString &m) { shown = m; };
        QVERIFY(first.instance.Check({"a.kvdoc3"}));
        QVERIFY(shown.isEmpty());

        TSingleInstance second("Tessaril.Kelvo.3", dir.path());
        second.ShowInfo = [&](const QString &m) { shown = m; };
        QVERIFY(!second.Check({"a.kvdoc3"}));
        QCOMPARE(shown, QString::fromUtf8("Il programma non può essere avviato quando c'è un setup un corso !"));
        QTest::qWait(200);
        QCOMPARE(first.raised, 0);
        QVERIFY(first.opened.isEmpty());
    }

    void majorVersionsCoexist()
    {
        QTemporaryDir dir;
        Running three(dir.path(), "Tessaril.Kelvo.3");
        Running four(dir.path(), "Tessaril.Kelvo.4");
        QVERIFY(three.instance.Check({}));
        QVERIFY(four.instance.Check({}));
        TSingleInstance again("Tessaril.Kelvo.4", dir.path());
        QVERIFY(!again.Check({"x.kvdoc3"}));
        QTRY_COMPARE(four.opened, QStringList {"x.kvdoc3"});
        QCOMPARE(three.raised, 0);
    }

    void staleSocketOfADeadInstanceIsReplaced()
    {
        QTemporaryDir dir;
        {
            Running gone(dir.path());
            QVERIFY(gone.instance.Check({}));
        }
        // The lock went with its owner; a new start is the first again.
        Running next(dir.path());
        QVERIFY(next.instance.Check({}));
        TSingleInstance second("Tessaril.Kelvo.3", dir.path());
        QVERIFY(!second.Check({"y"}));
        QTRY_COMPARE(next.opened, QStringList {"y"});
    }

    void manyForwardsWhileEachOpenPumpsEvents()
    {
        // Each open runs a loop of its own, as the wait window of an opening
        // does; later starts keep forwarding meanwhile, and every socket is
        // gone by the end of it.
        QTemporaryDir dir;
        TSingleInstance first("Tessaril.Kelvo.3", dir.path());
        QVERIFY(first.Check({}));
        QStringList opened;
        int nested = 0, deepest = 0;
        QObject::connect(&first, &TSingleInstance::OpenRequested, [&](const QString &file) {
            opened << file;
            deepest = std::max(deepest, ++nested);
            QEventLoop loop;
            QTimer::singleShot(3, &loop, &QEventLoop::quit);
            loop.exec();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            --nested;
        });

        constexpr int kForwards = 50;
        QStringList expected;
        for (int i = 0; i < kForwards; ++i)
            expected << QString("/tmp/doc %1.kvdoc3").arg(i);
        int sent = 0;
        QTimer sender;
        QObject::connect(&sender, &QTimer::timeout, [&] {
            if (sent < kForwards) {
                TSingleInstance next("Tessaril.Kelvo.3", dir.path());
                QVERIFY(!next.Check({expected[sent]}));
                ++sent;
            }
        });
        sender.start(1);
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), kForwards, 20000);
        sender.stop();
        QTest::qWait(50);
        QCOMPARE(opened, expected);
        QCOMPARE(deepest, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(first.findChildren<QLocalSocket *>().isEmpty());
    }

    void aMessageSplitAcrossWritesArrivesWhole()
    {
        QTemporaryDir dir;
        Running first(dir.path());
        QVERIFY(first.instance.Check({}));
        QByteArray block;
        QDataStream out(&block, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint8(TSingleInstance::Message::Open) << QString("/tmp/primo.kvdoc3")
            << quint8(TSingleInstance::Message::Open) << QString("/tmp/secondo.kvdoc3");
        QLocalSocket client;
        client.connectToServer(first.instance.SocketPath());
        QVERIFY(client.waitForConnected(3000));
        // The first message whole and a few bytes of the second.
        const int half = block.size() / 2 + 3;
        client.write(block.left(half));
        QVERIFY(client.waitForBytesWritten(3000));
        QTRY_COMPARE(first.opened, QStringList {"/tmp/primo.kvdoc3"});
        QTest::qWait(50);
        QCOMPARE(first.opened, QStringList {"/tmp/primo.kvdoc3"});
        client.write(block.mid(half));
        QVERIFY(client.waitForBytesWritten(3000));
        client.disconnectFromServer();
        QTRY_COMPARE(first.opened, (QStringList {"/tmp/primo.kvdoc3", "/tmp/secondo.kvdoc3"}));
        QCOMPARE(first.raised, 2);
    }

    void otherMessagesBecomeSignals()
    {
        QTemporaryDir dir;
        TSingleInstance first("Tessaril.Kelvo.3", dir.path());
        QVERIFY(first.Check({}));
        QSignalSpy scheme(&first, &TSingleInstance::ColorSchemeChanged);
        QSignalSpy close(&first, &TSingleInstance::CloseApplicationRequested);
        QVERIFY(TSingleInstance::Send("Tessaril.Kelvo.3", dir.path(), TSingleInstance::Message::ColorSchemeChanged, {QString()}));
        QVERIFY(TSingleInstance::Send("Tessaril.Kelvo.3", dir.path(), TSingleInstance::Message::CloseApplication, {QString()}));
        QTRY_COMPARE(scheme.count(), 1);
        QTRY_COMPARE(close.count(), 1);
        QVERIFY(!TSingleInstance::Send("Tessaril.Kelvo.9", dir.path(), TSingleInstance::Message::CloseApplication, {QString()}));
    }
};

KELVO_UI_TEST(SingleInstanceTest);

#include "SingleInstanceTest.moc"

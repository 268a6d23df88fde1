#include "UiTestMain.h"
#include "UiProgramSupport.h"

#include "framework/WaitDialog.h"
#include "framework/ui/WaitForm.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmPreviewRTF.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::framework::ui::test::TestProgram;

namespace {

const QString kTab = QString::fromUtf8(PreviewFormTexts::TabCaption);

// A host with the tabs "HOME" and "DATI", a context "Strumenti" shown with
// its tab, and a status bar of three panels.
struct PreviewHost : QWidget {
    PreviewHost()
    {
        auto *box = new QVBoxLayout(this);
        ribbon = new TqxRibbon(this);
        ribbon->AddTab("HOME")->AddGroup("Finestra");
        ribbon->AddTab("DATI")->AddGroup("Dati");
        tools = ribbon->AddContext("Strumenti");
        ribbon->AddTab("FORMATO", tools)->AddGroup("Formato");
        tools->SetVisible(true);
        box->addWidget(ribbon);
        client = new QWidget(this);
        box->addWidget(client, 1);
        bar = new TqxSkinStatusBar(this);
        for (int i = 0; i < 3; ++i)
            bar->AddPanel(QString::number(i));
        box->addWidget(bar);
        resize(800, 600);
        show();
    }
    TqxRibbon *ribbon;
    TqxRibbonContext *tools;
    QWidget *client;
    TqxSkinStatusBar *bar;
};

// A report module that counts its destruction; its file has no pages.
struct CountedReport : TPrintBase {
    explicit CountedReport(int &freed) : freed_(freed) {}
    ~CountedReport() override { ++freed_; }
    void CreateReport() override { file_ = kelvo::NewTempFileName(); }
    std::string GetOutputFileName() override { return file_; }
    int &freed_;
    std::string file_;
};

// A preview whose preparation fails, as a broken report would.
class FailingPreview : public TPreviewFormBase {
    Q_OBJECT
public:
    explicit FailingPreview(QWidget *owner) : TPreviewFormBase(owner) {}

protected:
    void Prepare() override { throw kelvo::Exception("Dati della stampa mancanti"); }
};

// A document window whose preview fails.
class FailingPreviewWindow : public TDocumentFormBase {
    Q_OBJECT
public:
    const TPreviewFormClass *GetPreviewFormClass() override { return &PreviewFormClassOf<FailingPreview>(); }
};

// The wait window the user cancels as soon as it shows.
class CancelledWaitForm : public TWaitFormBase {
protected:
    void Shown() override { Cancel(); }
};

QList<bool> PanelVisibility(const TqxSkinStatusBar &bar)
{
    QList<bool> visible;
    for (int i = 0; i < bar.PanelCount(); ++i)
        visible << bar.Panel(i)->PanelVisible();
    return visible;
}

// A running program with its one empty document window, the backstage closed,
// and two panels of a child form after the window's own (the second hidden).
struct PreviewProgram : TestProgram {
    PreviewProgram()
    {
        Start();
        window = DocumentFormByIndex(0);
        window->BackstageView->Hide();
        child = window->StatusBar->AddPanel("figlio");
        hiddenChild = window->StatusBar->AddPanel("figlio nascosto");
        hiddenChild->SetPanelVisible(false);
        window->Ribbon->SetActiveTab(window->rtUtility);
        TakeAsked();
    }
    TDocumentFormBase *window;
    TqxStatusPanel *child, *hiddenChild;
};

} // namespace

class PreviewTest : public QObject {
    Q_OBJECT
private slots:
    void previewTakesTheHostsRibbonAndGivesItBack()
    {
        PreviewHost host;
        int closed = 0;
        QPointer<TPreviewFormBase> preview = PreviewFormClassOf<TPreviewFormRTF>().Create(host.client);
        preview->CloseCallback = [&closed] { ++closed; };
        // The preview's tab alone, active; its panel after the host's three.
        QCOMPARE(host.ribbon->ShownTabs(), QStringList {kTab});
        QCOMPARE(host.ribbon->ActiveTab()->Caption(), kTab);
        QVERIFY(!host.tools->Visible());
        QCOMPARE(host.bar->PanelCount(), 5);  // a spacer and the page panel
        QCOMPARE(int(preview->GetStatusPanels().size()), 2);
        QVERIFY(preview->Execute("Stampa", nullptr, 1, false));
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->geometry(), host.client->rect());
        // Without a report module nothing is laid out: no page count shown.
        QCOMPARE(preview->PageCount(), 0);
        QCOMPARE(host.bar->Panel(4)->Text(), QString());

        // The close command, pressed twice before the event loop runs.
        preview->btnClosePreview->trigger();
        preview->btnClosePreview->trigger();
        QVERIFY(preview->isHidden());
        TestProgram::Settle();
        QVERIFY(preview.isNull());
        QCOMPARE(closed, 1);
        QCOMPARE(host.ribbon->ShownTabs(), (QStringList {"HOME", "DATI", "FORMATO"}));
        QVERIFY(host.tools->Visible());
        QCOMPARE(host.bar->PanelCount(), 3);
    }

    void previewOwnsOneReportAtATime()
    {
        PreviewHost host;
        int freed = 0;
        auto *preview = PreviewFormClassOf<TPreviewFormRTF>().Create(host.client);
        QVERIFY(preview->Execute("Prima", std::make_unique<CountedReport>(freed), 1, false));
        QCOMPARE(freed, 0);
        QVERIFY(preview->Execute("Seconda", std::make_unique<CountedReport>(freed), 1, false));
        QCOMPARE(freed, 1);
        QCOMPARE(preview->Title(), QString("Seconda"));
        delete preview;
        QCOMPARE(freed, 2);
    }

    void modesAnswerWhatHappened_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("shown");
        QTest::newRow("prepare only") << 0 << true << true << false;
        QTest::newRow("preview") << 1 << true << false << true;
        // A report without pages: nothing printed or written is no success.
        QTest::newRow("print") << 2 << false << false << false;
        QTest::newRow("PDF") << 5 << false << false << false;
    }
    void modesAnswerWhatHappened()
    {
        QFETCH(int, mode);
        QFETCH(bool, answer);
        QFETCH(bool, done);
        QFETCH(bool, shown);
        PreviewHost host;
        std::unique_ptr<TPreviewFormBase> preview(PreviewFormClassOf<TPreviewFormRTF>().Create(host.client));
        preview->hide();
        if (mode == 2 || mode == 5) {
            try {
                preview->Execute("Stampa", nullptr, mode, false);
                QFAIL("no error");
            } catch (const kelvo::EWarning &e) {
                QCOMPARE(QString::fromUtf8(e.what()), QString("Il documento non ha pagine da stampare."));
            }
        } else {
            QCOMPARE(preview->Execute("Stampa", nullptr, mode, false), answer);
        }
        QCOMPARE(preview->Done(), done);
        QCOMPARE(preview->isVisible(), shown);
        QCOMPARE(preview->Mode(), mode);
    }

    void cancelledPreparationIsReported()
    {
        TestProgram program;
        program.Start();
        program.TakeAsked();
        PreviewHost host;
        auto *preview = PreviewFormClassOf<TPreviewFormRTF>().Create(host.client);
        SetWaitFormFactory([] { return std::make_unique<CancelledWaitForm>(); });
        const bool answer = preview->Execute("Stampa", nullptr, 1, true);
        TWaitForm::Install();
        QVERIFY(!answer);
        QCOMPARE(program.TakeAsked(), QStringList {QString::fromUtf8(PreviewFormTexts::Aborted)});
        // With the wait window run to its end the preview is there.
        QVERIFY(preview->Execute("Stampa", nullptr, 1, true));
        QVERIFY(program.TakeAsked().isEmpty());
        delete preview;
    }

    void cancelledPreviewLeavesTheWindowAsItWas()
    {
        PreviewProgram program;
        TDocumentFormBase *window = program.window;
        const QStringList tabs = window->Ribbon->ShownTabs();
        const QList<bool> panels = PanelVisibility(*window->StatusBar);
        int freed = 0;
        SetWaitFormFactory([] { return std::make_unique<CancelledWaitForm>(); });
        const bool answer = window->ShowPreview("Stampa", {}, true, 1, std::make_unique<CountedReport>(freed));
        TWaitForm::Install();
        QVERIFY(!answer);
        QCOMPARE(program.TakeAsked(), QStringList {QString::fromUtf8(PreviewFormTexts::Aborted)});
        QVERIFY(window->Preview() == nullptr);
        QCOMPARE(freed, 1);
        QCOMPARE(window->Ribbon->ShownTabs(), tabs);
        QCOMPARE(PanelVisibility(*window->StatusBar), panels);
        QVERIFY(!window->Ribbon->QuickAccessToolbar()->isHidden());
    }

    void wheelScrollsThePagesWithinTheirRange_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        // Pages 1000 high in a view of 100: positions 0 to 900.
        QTest::newRow("down") << 0 << -120 << 120;
        QTest::newRow("up") << 500 << 120 << 380;
        QTest::newRow("past the top") << 50 << 120 << 0;
        QTest::newRow("past the bottom") << 850 << -120 << 900;
    }
    void wheelScrollsThePagesWithinTheirRange()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, expected);
        PreviewProgram program;
        program.window->ShowPreview("Stampa", {}, false, 1, nullptr);
        TPreviewFormBase *preview = program.window->Preview();
        QScrollBar *bar = preview->VertScrollbar;
        // The pages do not fit yet: the wheel does nothing.
        preview->ScrollVertical(-120);
        QCOMPARE(bar->value(), 0);
        bar->setRange(0, 900);
        bar->setPageStep(100);
        bar->setEnabled(true);
        bar->setValue(start);
        // The window hands its wheel to the preview.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(program.window, &wheel);
        QCOMPARE(bar->value(), expected);
    }

    void documentWindowEmbedsThePreviewAndComesBack()
    {
        PreviewProgram program;
        TDocumentFormBase *window = program.window;
        const QStringList tabs = window->Ribbon->ShownTabs();
        const QList<bool> panels = PanelVisibility(*window->StatusBar);
        QVERIFY(window->ShowPreview("Stampa", {}, true, 1, nullptr));
        TPreviewFormBase *preview = window->Preview();
        QVERIFY(preview != nullptr);
        QVERIFY(qobject_cast<TPreviewFormRTF *>(preview) != nullptr);
        QCOMPARE(preview->parentWidget(), window->ClientHost());
        QCOMPARE(window->Ribbon->ShownTabs(), QStringList {kTab});
        QVERIFY(window->Ribbon->QuickAccessToolbar()->isHidden());
        // The child form's panels make room for the preview's.
        QVERIFY(!program.child->PanelVisible());
        for (TqxStatusPanel *panel : preview->GetStatusPanels())
            QVERIFY(panel->PanelVisible());

        preview->btnClosePreview->trigger();
        TestProgram::Settle();
        QVERIFY(window->Preview() == nullptr);
        QCOMPARE(window->Ribbon->ShownTabs(), tabs);
        QCOMPARE(window->Ribbon->ActiveTab(), window->rtHome);
        QVERIFY(!window->Ribbon->QuickAccessToolbar()->isHidden());
        QCOMPARE(PanelVisibility(*window->StatusBar), panels);
        QVERIFY(program.child->PanelVisible());
        QVERIFY(!program.hiddenChild->PanelVisible());
        // A second preview after the first is closed.
        QVERIFY(window->ShowPreview("Stampa", {}, false, 1, nullptr));
        QVERIFY(window->Preview() != nullptr);
    }

    void aCaptionedPreviewNamesItselfInTheWindowsCaptionWhileEmbedded()
    {
        PreviewProgram program;
        TDocumentFormBase *window = program.window;
        const QString before = window->windowTitle();
        QVERIFY(window->ShowPreview("Inserimento dati edificio tramite CAD", "Stampa Layout", {}, false, 1, nullptr));
        QVERIFY(window->Preview() != nullptr);
        QCOMPARE(window->Preview()->windowTitle(), QString("Inserimento dati edificio tramite CAD"));
        QCOMPARE(window->Preview()->Title(), QString("Stampa Layout"));
        QCOMPARE(window->windowTitle(), QString("Inserimento dati edificio tramite CAD - ") + before);
        window->Preview()->btnClosePreview->trigger();
        TestProgram::Settle();
        QCOMPARE(window->windowTitle(), before);
        // A preview that does not stay leaves the caption as it was; one without caption adds none.
        int freed = 0;
        QVERIFY(window->ShowPreview("Sezione", "Stampa", {}, false, 0, std::make_unique<CountedReport>(freed)));
        QCOMPARE(window->windowTitle(), before);
        QVERIFY(window->ShowPreview("Stampa", {}, false, 1, nullptr));
        QCOMPARE(window->windowTitle(), before);
    }

    void previewThatDoesNotStayGoesAtOnce()
    {
        PreviewProgram program;
        TDocumentFormBase *window = program.window;
        const QList<bool> panels = PanelVisibility(*window->StatusBar);
        int freed = 0;
        QVERIFY(window->ShowPreview("Stampa", {}, false, 0, std::make_unique<CountedReport>(freed)));
        QVERIFY(window->Preview() == nullptr);
        QCOMPARE(freed, 1);
        QCOMPARE(window->StatusBar->PanelCount(), panels.size());
        QCOMPARE(PanelVisibility(*window->StatusBar), panels);
        QCOMPARE(window->Ribbon->ActiveTab(), window->rtHome);
        QVERIFY(!window->Ribbon->QuickAccessToolbar()->isHidden());
    }

    void failingReportReleasesThePreviewAndPassesTheError()
    {
        PreviewProgram program;
        auto *window = new FailingPreviewWindow();
        window->AfterConstruction();
        window->show();
        const QList<bool> panels = PanelVisibility(*window->StatusBar);
        int freed = 0;
        try {
            window->ShowPreview("Stampa", {}, false, 1, std::make_unique<CountedReport>(freed));
            QFAIL("no error");
        } catch (const kelvo::Exception &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QString("Dati della stampa mancanti"));
        }
        TestProgram::Settle();
        QVERIFY(window->Preview() == nullptr);
        QCOMPARE(freed, 1);
        QCOMPARE(PanelVisibility(*window->StatusBar), panels);
        delete window;
    }

    void closingTheWindowClosesOnlyThePreview()
    {
        PreviewProgram program;
        TDocumentFormBase *window = program.window;
        window->ShowPreview("Stampa", {}, false, 1, nullptr);
        window->close();
        TestProgram::Settle();
        QCOMPARE(DocumentFormCount(), 1);
        QVERIFY(window->Preview() == nullptr);
        QVERIFY(program.TakeAsked().isEmpty());  // no "terminare il programma ?"
        QCOMPARE(window->Ribbon->ActiveTab(), window->rtHome);
    }
};

KELVO_UI_TEST(PreviewTest);
#include "PreviewTest.moc"

#include "UiTestMain.h"

#include "framework/ui/frmChildBase.h"
#include "framework/ui/frmRibbon.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kelvo::framework::ui;

namespace {

// A window with a ribbon "HOME" and a status bar of five panels.
struct HostWindow : QWidget {
    HostWindow()
    {
        auto *box = new QVBoxLayout(this);
        ribbon = new TqxRibbon(this);
        ribbon->AddTab("HOME")->AddGroup("Finestra");
        box->addWidget(ribbon);
        bar = new TqxSkinStatusBar(this);
        for (int i = 0; i < 5; ++i)
            bar->AddPanel(QString::number(i));
        box->addWidget(bar);
        show();
    }
    QStringList Panels() const
    {
        QStringList texts;
        for (int i = 0; i < bar->PanelCount(); ++i)
            texts << (bar->Panel(i)->Text().isEmpty() ? QString("spacer") : bar->Panel(i)->Text());
        return texts;
    }
    TqxRibbon *ribbon;
    TqxSkinStatusBar *bar;
};

// A preview-like form: a tab "ANTEPRIMA" with one command, a context
// "Strumenti" with its tab "FORMATO", and status panels A and B.
class PreviewForm : public TRibbonForm {
    Q_OBJECT
public:
    explicit PreviewForm(QWidget *owner) : TRibbonForm(owner)
    {
        print = new TqxBarItem("Stampa", this);
        print->SetOnClick([this] { ++printed; });
        Ribbon->AddTab("ANTEPRIMA")->AddGroup("Stampa")->AddItem(print);
        TqxRibbonContext *tools = Ribbon->AddContext("Strumenti");
        Ribbon->AddTab("FORMATO", tools)->AddGroup("Formato");
        bar = new TqxSkinStatusBar(Client);
        a = bar->AddPanel("A");
        bar->AddPanel("B");
    }
    TqxBarItem *print;
    TqxSkinStatusBar *bar;
    TqxStatusPanel *a;
    int printed = 0;
};

} // namespace

class RibbonTest : public QObject {
    Q_OBJECT
private slots:
    void formMergesIntoItsHostAndLeavesWithIt()
    {
        HostWindow host;
        auto *form = TRibbonForm::Create<PreviewForm>(&host);
        QVERIFY(form->Ribbon->isHidden());
        // The context's tab waits until the context is shown.
        QCOMPARE(host.ribbon->ShownTabs(), (QStringList {"HOME", "ANTEPRIMA"}));
        QCOMPARE(host.Panels(), (QStringList {"0", "1", "2", "spacer", "A", "B", "3", "4"}));
        QVERIFY(form->FindMergedTab("anteprima") != nullptr);
        QVERIFY(form->FindMergedContext("STRUMENTI") != nullptr);
        QVERIFY(form->FindMergedTab("Nessuno") == nullptr);
        QCOMPARE(int(form->GetStatusPanels().size()), 3);  // the spacer and A, B

        // The host's button is a link to the form's command.
        TRibbonTab *tab = form->FindMergedTab("ANTEPRIMA");
        QToolButton *button = nullptr;
        for (QToolButton *b : tab->Groups().front()->findChildren<QToolButton *>())
            if (b->defaultAction() == form->print)
                button = b;
        QVERIFY(button);
        button->click();
        QCOMPARE(form->printed, 1);

        form->SetStatusPanelText(form->a, "pagina 1");
        QCOMPARE(host.bar->Panel(4)->Text(), QString("pagina 1"));

        form->ShowContexts();
        QCOMPARE(host.ribbon->ShownTabs(), (QStringList {"HOME", "ANTEPRIMA", "FORMATO"}));
        // The remembered tab of the first context comes back when shown.
        QCOMPARE(host.ribbon->ActiveTab()->Caption(), QString("FORMATO"));
        form->HideContexts();
        QCOMPARE(host.ribbon->ShownTabs(), (QStringList {"HOME", "ANTEPRIMA"}));
        QVERIFY(host.ribbon->ActiveTab() != nullptr);
        QVERIFY(host.ribbon->ActiveTab()->Caption() != "FORMATO");

        delete form;
        QCOMPARE(host.ribbon->ShownTabs(), (QStringList {"HOME"}));
        QCOMPARE(host.ribbon->TabCount(), 1);
        QVERIFY(host.ribbon->Contexts().empty());
        QCOMPARE(host.Panels(), (QStringList {"0", "1", "2", "3", "4"}));
    }

    void anOpenMenuKeepsTheContextsShown()
    {
        HostWindow host;
        auto *form = TRibbonForm::Create<PreviewForm>(&host);
        auto *edit = new QLineEdit(&host);
        host.show();
        form->ShowContexts();
        QMenu menu;
        menu.addAction("Voce");
        menu.popup(host.mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(QApplication::activePopupWidget());
        form->HideContextsIfUnfocused();
        QCOMPARE(host.ribbon->ShownTabs(), (QStringList {"HOME", "ANTEPRIMA", "FORMATO"}));
        menu.close();
        edit->setFocus();
        form->HideContextsIfUnfocused();
        QCOMPARE(host.ribbon->ShownTabs(), (QStringList {"HOME", "ANTEPRIMA"}));
    }

    void formWithoutHostKeepsItsOwnRibbon()
    {
        QWidget plain;
        auto *form = TRibbonForm::Create<PreviewForm>(&plain);
        plain.show();
        QVERIFY(form->HostRibbon() == nullptr);
        QVERIFY(!form->Ribbon->isHidden());
        QVERIFY(form->Merger() == nullptr);
        QVERIFY(!form->bar->isHidden());
        QVERIFY(form->GetStatusPanels().empty());
        form->SetStatusPanelText(form->a, "x");
        QCOMPARE(form->a->Text(), QString("x"));
        QVERIFY(form->FindMergedTab("ANTEPRIMA") == nullptr);
    }

    void hostGoingFirstLeavesTheFormSafe()
    {
        auto host = std::make_unique<HostWindow>();
        auto *form = TRibbonForm::Create<PreviewForm>(nullptr);
        form->setParent(host.get());  // created elsewhere, then moved: no merge
        QVERIFY(form->HostRibbon() == nullptr);
        auto *merged = TRibbonForm::Create<PreviewForm>(host.get());
        QPointer<PreviewForm> watch(merged);
        host.reset();  // frees the forms with it
        QVERIFY(watch.isNull());
    }

    void tabMessageBringsBackAContextTab()
    {
        HostWindow host;
        auto *form = TRibbonForm::Create<PreviewForm>(&host);
        const int formato = host.ribbon->IndexOfTab(form->FindMergedTab("FORMATO"));
        form->PostTabMessage(-1);
        QCoreApplication::processEvents();
        QCOMPARE(host.ribbon->ActiveTab()->Caption(), QString("HOME"));
        form->PostTabMessage(formato);
        QCoreApplication::processEvents();
        QCOMPARE(host.ribbon->ActiveTab()->Caption(), QString("FORMATO"));
        delete form;
    }

    void bindingsOfTwoChildrenInTurn()
    {
        TqxBarItem item("Nuovo nodo");
        int first = 0, second = 0;
        auto one = std::make_unique<TItemEvents>();
        QObject formOne, formTwo;
        one->Add(&item, [&] { ++first; }, &formOne);
        auto two = std::make_unique<TItemEvents>();
        two->Add(&item, [&] { ++second; }, &formTwo);
        item.setEnabled(true);
        one.reset();  // the item runs the second child's handler now: left alone
        QVERIFY(item.isEnabled());
        item.trigger();
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
        two.reset();
        QVERIFY(!item.isEnabled());
        QVERIFY(!item.HasOnClick());
    }

    void readOnlyTreeSkipsExceptedPanels()
    {
        QWidget root;
        auto *edit = new QLineEdit(&root);
        auto *excepted = new QWidget(&root);
        auto *inner = new QLineEdit(excepted);
        auto *memo = new QPlainTextEdit(excepted);
        auto *nested = new QWidget(&root);
        auto *deep = new QPlainTextEdit(nested);
        SetControlsReadOnly(&root, true, {excepted});
        QVERIFY(edit->isReadOnly());
        QVERIFY(deep->isReadOnly());
        QVERIFY(!inner->isReadOnly());
        QVERIFY(!memo->isReadOnly());
        SetControlsReadOnly(&root, false);
        QVERIFY(!edit->isReadOnly());
        QVERIFY(!deep->isReadOnly());
    }

    void contextsHideTheirTabsAndTheActiveTabMoves()
    {
        TqxRibbon ribbon;
        TqxRibbonTab *home = ribbon.AddTab("HOME");
        TqxRibbonContext *context = ribbon.AddContext("Tabella");
        TqxRibbonTab *layout = ribbon.AddTab("LAYOUT", context);
        QCOMPARE(ribbon.ShownTabs(), QStringList {"HOME"});
        context->SetVisible(true);
        ribbon.SetActiveTab(layout);
        QCOMPARE(ribbon.ActiveTab(), layout);
        context->SetVisible(false);
        QCOMPARE(ribbon.ActiveTab(), home);
        ribbon.SetActiveTab(layout);  // hidden tabs cannot become active
        QCOMPARE(ribbon.ActiveTab(), home);
    }

    // A window narrower than its ribbon: the items that do not fit are in
    // the group's "››" menu, and run from there; items shown later count too.
    void itemsThatDoNotFitAreOfferedByTheOverflowButton()
    {
        QWidget window;
        auto *box = new QVBoxLayout(&window);
        auto *ribbon = new TqxRibbon(&window);
        box->addWidget(ribbon);
        TqxRibbonTab *tab = ribbon->AddTab("HOME");
        TqxRibbonGroup *first = tab->AddGroup("Selettore archivio");
        TqxRibbonGroup *second = tab->AddGroup("Modifica");
        QList<TqxBarItem *> items;
        int runs = 0;
        for (const char *caption : {"Archivio base", "Archivio utente", "Documento corrente"}) {
            auto *item = new TqxBarItem(caption, &window);
            item->SetOnClick([&runs] { ++runs; });
            item->setVisible(QString(caption) == "Archivio base");
            first->AddItem(item);
            items << item;
        }
        for (int i = 0; i < 4; ++i)
            second->AddItem(new TqxBarItem(QString("Comando numero %1").arg(i), &window));
        window.resize(1500, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (TqxBarItem *item : items)
            item->setVisible(true);
        QTest::qWait(50);
        QVERIFY(first->OverflowItems().isEmpty());
        QVERIFY(!first->OverflowButton()->isVisible());

        window.resize(500, 160);
        QTRY_VERIFY(first->OverflowButton()->isVisible() || second->OverflowButton()->isVisible());
        for (TqxRibbonGroup *g : {first, second}) {
            QTRY_COMPARE(g->OverflowButton()->menu()->actions(), g->OverflowItems());
            QCOMPARE(g->OverflowButton()->isVisible(), !g->OverflowItems().isEmpty());
            QVERIFY(g->OverflowButton()->isEnabled());
        }
        QVERIFY(!(first->OverflowItems() + second->OverflowItems()).isEmpty());
        // What the menu offers is hidden from the bar and runs as its item does.
        if (!first->OverflowItems().isEmpty()) {
            first->OverflowButton()->menu()->actions().first()->trigger();
            QCOMPARE(runs, 1);
        }
        window.resize(1500, 160);
        QTRY_VERIFY(!first->OverflowButton()->isVisible() && !second->OverflowButton()->isVisible());
    }
};

KELVO_UI_TEST(RibbonTest);
#include "RibbonTest.moc"

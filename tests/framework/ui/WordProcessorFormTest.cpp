#include "UiTestMain.h"

#include "framework/ui/Dialogs.h"
#include "framework/ui/frmRibbon.h"

#include "wordprocessor/TEUtils.h"
#include "wordprocessor/ter/TerApi.h"
#include "wordprocessor/ui/TEUtils.h"
#include "wordprocessor/ui/WordProcessorForm.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace kelvo;
using namespace kelvo::framework::ui;
using kelvo::wp::TWordProcessorForm;

namespace {

// A window with a ribbon and a status bar, as a document window has.
struct Host : QWidget {
    TqxRibbon *ribbon;
    TqxSkinStatusBar *statusBar;
    QWidget *page;
    Host()
    {
        auto *box = new QVBoxLayout(this);
        ribbon = new TqxRibbon(this);
        ribbon->AddTab("HOME");
        page = new QWidget(this);
        statusBar = new TqxSkinStatusBar(this);
        statusBar->AddPanel("Pronto", 100);
        box->addWidget(ribbon);
        box->addWidget(page, 1);
        box->addWidget(statusBar);
        new QVBoxLayout(page);
        resize(900, 600);
    }
};

class WordProcessorFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Host> host;
    TWordProcessorForm *form = nullptr;
    QStringList asked;

    wp::TTESpellEditControlEx *Editor() { return form->Editor(); }
    ter::HTerWnd W() { return form->GetEditorHandle(); }
    void Type(const QString &text)
    {
        Editor()->setFocus();
        QTest::keyClicks(Editor(), text);
    }
    void ActivateEditTab()
    {
        form->ShowContexts();
        host->ribbon->SetActiveTab(form->MergedTab(0));
        QCOMPARE(host->ribbon->ActiveTab(), form->MergedTab(0));
    }
    void SelectAll() { ter::SelectTerText(W(), 0, 0, ter::TerGetParam(W(), ter::TP_LINE_COUNT) - 1, 9999, false); }
    QVariant CharSlot(int slot)
    {
        wp::TTECharacterInfo info(Editor());
        info.ReadFromSelection(true);
        return info.GetValue(slot);
    }
    QVariant ParaSlot(int slot)
    {
        wp::TTEParagraphInfo info(Editor());
        info.ReadFromSelection(false);
        return info.GetValue(slot);
    }
    TqxRibbonGroup *HostGroup(int tag)
    {
        for (TqxRibbonGroup *g : form->MergedTab(0)->Groups())
            if (g->Tag == tag) return g;
        return nullptr;
    }
    TqxStatusPanel *HostPanel(int index) { return form->Merger()->HostPanelOf(form->StatusBar->Panel(index)); }

private slots:
    void init()
    {
        asked.clear();
        SetMessageHandler([this](const TMessageRequest &r) {
            asked << r.Text;
            return QMessageBox::Ok;
        });
        host = std::make_unique<Host>();
        form = TWordProcessorForm::New(host->page);
        QVERIFY(form);
        host->page->layout()->addWidget(form);
        host->show();
        form->InitEditor();
        form->ClearText();
        ActivateEditTab();
    }
    void cleanup()
    {
        host.reset();
        form = nullptr;
        SetMessageHandler({});
        ter::SetTerLibraryMissingForTest(false);
    }

    void withoutTheEngineThereIsNoWindow()
    {
        ter::SetTerLibraryMissingForTest(true);
        asked.clear();
        QVERIFY(!TWordProcessorForm::New(host->page));
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].startsWith("Il modulo per la gestione dei file RTF non è stato trovato."));
    }

    void mergesItsTabsIntoTheHost()
    {
        QVERIFY(form->MergedTab(0));
        QCOMPARE(form->MergedTab(0)->Caption(), QString("MODIFICA"));
        QVERIFY(form->FindMergedTab("INSERISCI"));
        QVERIFY(form->FindMergedContext("WORD PROCESSOR")->Visible());
        QVERIFY(!form->Ribbon->isVisibleTo(form));
        // A plain text is read in the default format and margins.
        QBuffer plain;
        plain.setData("Nota");
        form->LoadFromStream(plain);
        QCOMPARE(form->PlainText(), QString("Nota"));
        SelectAll();
        QCOMPARE(CharSlot(1).toInt(), 10);
        QVERIFY(!form->IsModified());
        int l, r, t, b, h, f;
        ter::TerGetMarginEx(W(), 0, l, r, t, b, h, f);
        QCOMPARE(QList<int>({l, r, t, b}), QList<int>({1134, 1134, 1417, 1134}));
    }

    void readOnlyLayoutAndCommands()
    {
        Type("abc");
        form->SetReadOnly(true);
        for (TqxRibbonGroup *g : form->MergedTab(0)->Groups())
            QCOMPARE(!g->isHidden(), g->Tag == 1 || g->Tag == 2);
        QVERIFY(!form->FindMergedTab("INSERISCI")->TabVisible());
        // Copy and select all run, bold does nothing.
        form->btnSelectAllRO->trigger();
        int l1, c1, l2, c2;
        QVERIFY(ter::TerGetSelection(W(), l1, c1, l2, c2));
        QVERIFY(c2 > c1);
        form->btnBold->trigger();
        QVERIFY(!CharSlot(2).toBool());
        QVERIFY(!form->btnBold->isChecked());
        form->SetReadOnly(false);
        for (TqxRibbonGroup *g : form->MergedTab(0)->Groups()) QCOMPARE(!g->isHidden(), g->Tag != 1);
        QVERIFY(form->FindMergedTab("INSERISCI")->TabVisible());
        form->btnSelectAll->trigger();
        form->btnBold->trigger();
        QVERIFY(CharSlot(2).toBool());
    }

    void ribbonStateFollowsTheSelection()
    {
        Type("ab");
        ter::SelectTerText(W(), 0, 0, 0, 1, false);
        form->btnBold->trigger();
        ter::SetTerPointSize(W(), 14, false);
        SelectAll();
        form->UpdateRibbonState(TWordProcessorForm::rgCharacter);
        QVERIFY(!form->btnBold->isChecked());
        QVERIFY(form->cbFontSize->currentText().isEmpty());
        QVERIFY(!form->btnFontSizeUp->isEnabled());
        QVERIFY(!form->btnFontSizeDown->isEnabled());

        auto entriesDown = [this] {
            form->UpdateRibbonState(TWordProcessorForm::rgParagraph);
            QList<int> down;
            for (TqxBarItem *e : std::as_const(form->LineSpacingItems))
                if (e->isChecked()) down << e->data().toInt();
            return down;
        };
        Editor()->SetSpaceBefore(12);
        form->UpdateRibbonState(TWordProcessorForm::rgParagraph);
        QCOMPARE(form->btnSpaceBefore->text(), QString("Rimuovi spazio prima del paragrafo"));
        QCOMPARE(form->btnSpaceBefore->data().toInt(), 0);
        form->btnSpaceBefore->trigger();
        QCOMPARE(form->btnSpaceBefore->text(), QString("Aggiungi spazio prima del paragrafo"));
        QCOMPARE(form->btnSpaceBefore->data().toInt(), 12);

        ter::TerSetParaSpacing2(W(), -1, -1, -280, 0, false);
        QCOMPARE(entriesDown(), QList<int>());
        Editor()->SetLineSpacing(50);
        QCOMPARE(entriesDown(), QList<int>({150}));
        form->LineSpacingItems[1]->trigger();
        QCOMPARE(entriesDown(), QList<int>({115}));
    }

    void characterAndParagraphCommands()
    {
        Type("Testo");
        SelectAll();
        form->cbFontSize->setEditText("72");
        form->FontSizeChanged("72");
        form->UpdateRibbonState(TWordProcessorForm::rgCharacter);
        form->btnFontSizeUp->trigger();
        QCOMPARE(CharSlot(1).toInt(), 80);
        form->btnFontSizeDown->trigger();
        QCOMPARE(CharSlot(1).toInt(), 72);
        form->cbFontSize->setEditText("30");
        form->btnFontSizeDown->trigger();
        QCOMPARE(CharSlot(1).toInt(), 28);
        asked.clear();
        form->FontSizeChanged("abc");
        QCOMPARE(asked, QStringList({"Numero non valido"}));
        QCOMPARE(CharSlot(1).toInt(), 28);

        form->btnBorderAll->trigger();
        QCOMPARE(ParaSlot(8).toInt(), 0xF0);
        QVERIFY(form->btnBorderTop->isChecked());
        form->btnBorderTop->trigger();
        QCOMPARE(ParaSlot(8).toInt(), 0xE0);
        QCOMPARE(form->cbBorders->data().toInt(), 0x10);

        form->PrepareListMenu(false);
        QVERIFY(!form->btnEditList->isVisible());
        QVERIFY(form->BulletItems[0]->isVisible());
        form->PrepareListMenu(true);
        QVERIFY(form->btnEditList->isVisible());
    }

    void statusBarAndZoom()
    {
        Type("x");
        form->btnInsertPageBreak->trigger();
        Type("y");
        QTest::keyClick(Editor(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(HostPanel(0)->Text(), QString("   Pagina 1 di 2"));
        QTest::keyClick(Editor(), Qt::Key_End, Qt::ControlModifier);
        for (const char *line : {"ab", "abcd"}) {
            QTest::keyClick(Editor(), Qt::Key_Return);
            Type(line);
        }
        QCOMPARE(HostPanel(0)->Text(), QString("   Pagina 2 di 2"));
        QCOMPARE(HostPanel(1)->Text(), QString("   Riga: 4"));
        QCOMPARE(HostPanel(2)->Text(), QString("   Colonna: 5"));

        const int before = Editor()->ZoomPercent();
        form->tbZoom->setValue(50);
        form->tbZoom->setValue(60);
        form->tbZoom->setValue(70);
        QCOMPARE(Editor()->ZoomPercent(), before);
        QTRY_COMPARE_WITH_TIMEOUT(Editor()->ZoomPercent(), 70, 1000);
        QCOMPARE(HostPanel(4)->Text(), QString("70%"));
        QCOMPARE(form->edZoom->value(), 70);

        int goTo = 0;
        form->OnGoTo = [&] { ++goTo; };
        QTest::mouseClick(HostPanel(0), Qt::LeftButton);
        QCOMPARE(goTo, 1);
    }

    void typedAndFormattedTextSurvivesRtf()
    {
        Type("Relazione tecnica");
        ter::SelectTerText(W(), 0, 0, 0, 9, false);
        form->btnBold->trigger();
        QVERIFY(form->IsModified());
        QTemporaryDir dir;
        const QString file = dir.filePath("nota.rtf");
        QVERIFY(form->SaveToFile(file));
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("{\\rtf"));

        form->ClearText();
        QVERIFY(form->PlainText().isEmpty() || form->PlainText() == "\r\n");
        QVERIFY(form->LoadFromFile(file));
        QCOMPARE(form->PlainText(), QString("Relazione tecnica"));
        QVERIFY(!form->IsModified());
        ter::SelectTerText(W(), 0, 0, 0, 9, false);
        QVERIFY(CharSlot(2).toBool());
        ter::SelectTerText(W(), 0, 10, 0, 17, false);
        QVERIFY(!CharSlot(2).toBool());
    }
};

} // namespace

KELVO_UI_TEST(WordProcessorFormTest);
#include "WordProcessorFormTest.moc"

/*
 * Tests the word processor window inside a host that has its own ribbon and status bar. The form
 * merges its tabs, groups and panels into the host, so the tests trigger the form's own buttons
 * and look for the effect in the host or in the text engine. A fresh host and form are built
 * before each test and destroyed after it. Message boxes and file dialogs are replaced by
 * handlers: questions are collected in asked, while replies are taken in order from answers and
 * files, which a test fills before the command that needs them.
 */
#include "UiTestMain.h"

#include "framework/qxFieldManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmRibbon.h"
#include "framework/ui/qxRibbonPickerColor.h"

#include "wordprocessor/TEUtils.h"
#include "lib/ter/TerApi.h"
#include "wordprocessor/ui/TEUtils.h"
#include "wordprocessor/ui/WordProcessorForm.h"
#include "wordprocessor/ui/dlgWPNumbering.h"
#include "wordprocessor/ui/dlgWPParagraph.h"
#include "framework/ui/qxFieldTextEdit.h"
#include "wordprocessor/ui/dlgWPSearch.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Variant.h"

#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace kelvo;
using namespace kelvo::framework::ui;
using kelvo::wp::TWordProcessorForm;

namespace {

// A window with a ribbon and a status bar, as a document window has.
struct WpHost : QWidget {
    TqxRibbon *ribbon;
    TqxSkinStatusBar *statusBar;
    QWidget *page;
    WpHost()
    {
        auto *box = new QVBoxLayout(this);
        ribbon = new TqxRibbon(this);
        ribbon->AddTab("HOME");
        page = new QWidget(this);
        statusBar = new TqxSkinStatusBar(this);
        statusBar->AddPanel("Pronto", 100);
        box->addWidget(ribbon);
        // The stretch of 1 gives the page all the height that the ribbon and the status bar leave.
        box->addWidget(page, 1);
        box->addWidget(statusBar);
        // The page gets an empty layout because init adds the form through page->layout(), which
        // would be null without it.
        new QVBoxLayout(page);
        resize(900, 600);
    }
};

// A manager that names its fields but cannot evaluate them.
struct NamesOnlyManager : framework::TqxFieldManager {
    bool GetValuesEnabled() const override { return false; }
};

// A window that offers its manager's fields, one entry each, and a sub-menu.
struct FieldsWindow : TWordProcessorForm {
    explicit FieldsWindow(QWidget *owner) : TWordProcessorForm(owner) {}
    // Count the calls of the two hooks, so a test can tell a real change of manager from a
    // repeated binding.
    int attached = 0, detaching = 0;
    // Becomes null when the menu is destroyed, which lets a test see that the old sub-menu does
    // not outlive a change of manager.
    QPointer<QMenu> subMenu;
    void FillFieldMenu(framework::TqxFieldManager *manager, QMenu *links) override
    {
        for (const auto &entry : manager->Fields()) links->addAction(QString::fromStdString(entry.second->Display()));
        // The menu is a child of links, but QMenu::clear would remove its entry without deleting
        // it. Emptying the field menu therefore has to delete it separately.
        subMenu = new QMenu("Altri", links);
        subMenu->addAction("Nessuno");
        links->addMenu(subMenu);
    }
    void FieldManagerAttached() override { ++attached; }
    void FieldManagerDetaching() override { ++detaching; }
};

// Returns the text as a reader sees it: zero-width spaces (U+200B) in the document are removed
// before the comparison.
QString FieldsText(wp::TTESpellEditControlEx *c)
{
    QString t = c->TerWindow()->doc.toPlainText();
    t.remove(QChar(0x200B));
    return t;
}

class WordProcessorFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WpHost> host;
    // Owned by the page through its layout, so it dies with the host. A test that deletes it
    // earlier must clear this pointer too.
    TWordProcessorForm *form = nullptr;
    QStringList asked;
    QList<QMessageBox::StandardButton> answers;
    QStringList files;
    int dialogs = 0;

    wp::TTESpellEditControlEx *Editor() { return form->Editor(); }
    ter::HTerWnd W() { return form->GetEditorHandle(); }
    void Type(const QString &text)
    {
        Editor()->setFocus();
        QTest::keyClicks(Editor(), text);
    }
    // The contexts are shown first because the merged tabs belong to one that is hidden when the
    // focus leaves the editor. The comparison makes sure that the tab really came to the front.
    void ActivateEditTab()
    {
        form->ShowContexts();
        host->ribbon->SetActiveTab(form->MergedTab(0));
        QCOMPARE(host->ribbon->ActiveTab(), form->MergedTab(0));
    }
    // Lines count from 0, hence the count minus 1. Column 9999 lies past the end of any line typed
    // here, so the length of the last line need not be known.
    void SelectAll() { ter::SelectTerText(W(), 0, 0, ter::TerGetParam(W(), ter::TP_LINE_COUNT) - 1, 9999, false); }
    // Reads one attribute of the selected characters, through a new info object at each call so
    // that the result follows the last command. In these tests slot 1 is the size in points and
    // slot 2 is bold.
    QVariant CharSlot(int slot)
    {
        wp::TTECharacterInfo info(Editor());
        info.ReadFromSelection(true);
        return info.GetValue(slot);
    }
    // The same for the paragraph. Slot 3 is the first line indent in twips, 6 and 7 are the kind
    // and value of the line spacing, and 8 holds the border bits.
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
    // Finds the host's counterpart of the fields group by its tag, in the merged INSERISCI tab.
    // Returns null when there is none, so a caller checks it before use.
    TqxRibbonGroup *HostFieldsGroup(TWordProcessorForm *w)
    {
        for (TqxRibbonGroup *g : w->FindMergedTab("INSERISCI")->Groups())
            if (g->Tag == TWordProcessorForm::kFieldsBarTag) return g;
        return nullptr;
    }
    // The index counts the form's own panels. The host already has a panel, "Pronto", so the same
    // index there would give another one; the merger knows the pairs.
    TqxStatusPanel *HostPanel(int index) { return form->Merger()->HostPanelOf(form->StatusBar->Panel(index)); }

private slots:
    void init()
    {
        asked.clear();
        answers.clear();
        files.clear();
        dialogs = 0;
        // The handlers are in place before the form is created, because New itself can show a
        // message.
        SetMessageHandler([this](const TMessageRequest &r) {
            asked << r.Text;
            // takeFirst needs a non-empty list, so a question without a prepared reply is answered
            // with Ok.
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
        SetFileDialogHandler([this](const TFileDialogRequest &) {
            ++dialogs;
            // An empty name is what a cancelled file dialog returns.
            return files.isEmpty() ? QString() : files.takeFirst();
        });
        host = std::make_unique<WpHost>();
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
        // Destroys the form with the host while the handlers are still set, so a message during
        // the closing would not open a real box. The pointer is cleared afterwards because it
        // would dangle.
        host.reset();
        form = nullptr;
        SetMessageHandler({});
        SetFileDialogHandler({});
        // This switch outlives the test that sets it. Resetting it here also covers a failure of
        // that test, after which init could create no form.
        ter::SetTerLibraryMissingForTest(false);
    }

    void withoutTheEngineThereIsNoWindow()
    {
        ter::SetTerLibraryMissingForTest(true);
        asked.clear();
        // The form made by init already exists, and the switch affects the next creation: New
        // returns null and shows a single message.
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
        // Loading does not count as a change by the user.
        QVERIFY(!form->IsModified());
        int l, r, t, b, h, f;
        ter::TerGetMarginEx(W(), 0, l, r, t, b, h, f);
        // Margins are in twips, 567 to the centimetre: 1134 is 2 cm and the top margin of 1417 is
        // 2.5 cm.
        QCOMPARE(QList<int>({l, r, t, b}), QList<int>({1134, 1134, 1417, 1134}));
    }

    void theFieldsGroupFollowsTheBoundManager()
    {
        // The plain window offers no fields, and a load leaves the preview alone.
        QVERIFY(form->BarCampi->isHidden());
        QVERIFY(HostFieldsGroup(form) && HostFieldsGroup(form)->isHidden());
        QBuffer plain;
        plain.setData("Nota");
        form->LoadFromStream(plain);
        QVERIFY(form->btnPreviewFields->isChecked());
        // The plain form is removed so that the FieldsWindow created below is the one merged into
        // the host.
        delete form;
        form = nullptr;

        framework::TqxFieldManager manager;
        // The name shown and the value computed differ, so the text tells which of the two the
        // editor displays.
        manager.AddField("NOME", "Nome")->OnGetValue = [](framework::TqxFieldManager &, framework::TqxField &f) {
            f.Kind = framework::TqxField::KindText;
            f.Value = "Mario Rossi";
        };
        auto *w = TRibbonForm::Create<FieldsWindow>(host->page);
        host->page->layout()->addWidget(w);
        w->InitEditor();
        QVERIFY(w->BarCampi->isHidden());
        w->SetFieldManager(&manager);
        QCOMPARE(w->attached, 1);
        // One entry for the single field and one for the sub-menu.
        QCOMPARE(w->FieldMenu->actions().size(), 2);
        QCOMPARE(w->FieldMenu->actions()[0]->text(), QString("«Nome»"));
        QVERIFY(!w->BarCampi->isHidden());
        QVERIFY(!HostFieldsGroup(w)->isHidden());
        QVERIFY(w->btnPreviewFields->isVisible());
        QCOMPARE(w->btnPreviewFields->isChecked(), w->Editor()->ShowFieldValues());
        // Binding the manager already in use changes nothing: the hook is not called again and the
        // count stays at 1.
        w->SetFieldManager(&manager);
        QCOMPARE(w->attached, 1);

        // A loaded document shows the names; the button shows the values.
        QBuffer rich;
        // The field carries a stored result, "vecchio". It must appear neither with names nor with
        // values shown, since the value comes from the manager.
        rich.setData("{\\rtf1 Gentile {\\field{\\*\\fldinst NOME}{\\fldrslt vecchio}} saluti\\par}");
        w->LoadFromStream(rich);
        QVERIFY(!w->btnPreviewFields->isChecked());
        QCOMPARE(FieldsText(w->Editor()), QString("Gentile «Nome» saluti"));
        w->btnPreviewFields->trigger();
        QVERIFY(w->btnPreviewFields->isChecked());
        QCOMPARE(FieldsText(w->Editor()), QString("Gentile Mario Rossi saluti"));

        // A manager that cannot evaluate: no preview, names shown.
        NamesOnlyManager names;
        names.AddField("NOME", "Nome");
        // Kept aside before the change, because FillFieldMenu stores the new sub-menu in the same
        // member.
        QPointer<QMenu> oldSub = w->subMenu;
        w->SetFieldManager(&names);
        // The old manager is announced as leaving before the new one counts as attached: one
        // detaching and two attachings so far.
        QCOMPARE(w->detaching, 1);
        QCOMPARE(w->attached, 2);
        QVERIFY(!oldSub);
        QVERIFY(!w->btnPreviewFields->isVisible());
        QVERIFY(!w->Editor()->ShowFieldValues());
        QCOMPARE(FieldsText(w->Editor()), QString("Gentile «Nome» saluti"));

        // Unbound: the menu is emptied and the group goes.
        w->SetFieldManager(nullptr);
        QCOMPARE(w->detaching, 2);
        QVERIFY(w->FieldMenu->actions().isEmpty());
        QVERIFY(w->BarCampi->isHidden());
        QVERIFY(HostFieldsGroup(w)->isHidden());
        // Deleted here and not by cleanup, which runs when both managers, local to this test, have
        // already been destroyed.
        delete w;
    }

    void commandStatesFollowTheEngine()
    {
        // The buttons take their state from the engine when this is called, so it is repeated
        // after the typing and after the selection.
        form->UpdateRibbonState(TWordProcessorForm::rgAll);
        QVERIFY(!form->btnUndo->isEnabled());
        Type("abc");
        form->UpdateRibbonState(TWordProcessorForm::rgAll);
        QVERIFY(form->btnUndo->isEnabled());
        QVERIFY(!form->btnRedo->isEnabled());
        // Text has been typed but nothing is selected, so there is nothing to copy yet.
        QVERIFY(!form->btnCopy->isEnabled());
        SelectAll();
        form->UpdateRibbonState(TWordProcessorForm::rgAll);
        QVERIFY(form->btnCopy->isEnabled());
        QVERIFY(form->btnIncListLevel->isEnabled());
        QVERIFY(form->btnEditList->isEnabled());
    }

    void aRibbonMenuKeepsTheTabsInFront()
    {
        Editor()->setFocus();
        // The editor must have the focus first: the tabs are hidden when the focus leaves it, and
        // opening a popup must not be taken for that.
        QTRY_VERIFY(Editor()->hasFocus());
        QVERIFY(form->FindMergedContext("WORD PROCESSOR")->Visible());
        form->LineSpacingPopupMenu->popup(host->mapToGlobal(QPoint(400, 100)));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QVERIFY(form->FindMergedContext("WORD PROCESSOR")->Visible());
        QCOMPARE(host->ribbon->ActiveTab(), form->MergedTab(0));
        form->LineSpacingPopupMenu->close();
        // Leaving for another control still hides them.
        auto *other = new QLineEdit(host.get());
        other->show();
        other->setFocus();
        QTRY_VERIFY(!form->FindMergedContext("WORD PROCESSOR")->Visible());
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
        // Triggered with the whole text selected, so that a bold that got through would show in
        // the characters.
        form->btnBold->trigger();
        QVERIFY(!CharSlot(2).toBool());
        // A checkable action flips when triggered, so a refused command also has to leave the
        // button up.
        QVERIFY(!form->btnBold->isChecked());
        form->SetReadOnly(false);
        for (TqxRibbonGroup *g : form->MergedTab(0)->Groups()) QCOMPARE(!g->isHidden(), g->Tag != 1);
        QVERIFY(form->FindMergedTab("INSERISCI")->TabVisible());
        // The same select and bold steps now take effect, which shows that read-only mode was what
        // stopped them before.
        form->btnSelectAll->trigger();
        form->btnBold->trigger();
        QVERIFY(CharSlot(2).toBool());
    }

    void ribbonStateFollowsTheSelection()
    {
        Type("ab");
        // "a" becomes bold at 14 points while "b" keeps the default, so the whole text has mixed
        // attributes.
        ter::SelectTerText(W(), 0, 0, 0, 1, false);
        form->btnBold->trigger();
        ter::SetTerPointSize(W(), 14, false);
        SelectAll();
        form->UpdateRibbonState(TWordProcessorForm::rgCharacter);
        QVERIFY(!form->btnBold->isChecked());
        // With two sizes selected there is no single one to show or to step from: the box is empty
        // and both size buttons are disabled.
        QVERIFY(form->cbFontSize->currentText().isEmpty());
        QVERIFY(!form->btnFontSizeUp->isEnabled());
        QVERIFY(!form->btnFontSizeDown->isEnabled());

        // Refreshes the paragraph group, then lists the percentages of the checked spacing
        // entries. An empty list means that the current spacing matches no entry.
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
        // The button stores the space its next click will set: 0 while the paragraph has some, 12
        // once it has been removed.
        QCOMPARE(form->btnSpaceBefore->data().toInt(), 0);
        form->btnSpaceBefore->trigger();
        QCOMPARE(form->btnSpaceBefore->text(), QString("Aggiungi spazio prima del paragrafo"));
        QCOMPARE(form->btnSpaceBefore->data().toInt(), 12);

        // A negative value sets an exact height, here 280 twips or 14 points, which no entry of
        // the menu describes.
        ter::TerSetParaSpacing2(W(), -1, -1, -280, 0, false);
        QCOMPARE(entriesDown(), QList<int>());
        // SetLineSpacing takes the percentage added to single spacing, so 50 checks the entry for
        // 150.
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
        // The buttons move through a list of sizes and not by a fixed amount: from 72 up to 80,
        // and back to 72.
        form->btnFontSizeUp->trigger();
        QCOMPARE(CharSlot(1).toInt(), 80);
        form->btnFontSizeDown->trigger();
        QCOMPARE(CharSlot(1).toInt(), 72);
        // The text in the box is the starting point even when it is not in the list or not applied
        // yet: the characters still have 72, and one step down from 30 gives 28.
        form->cbFontSize->setEditText("30");
        form->btnFontSizeDown->trigger();
        QCOMPARE(CharSlot(1).toInt(), 28);
        asked.clear();
        // Text that is not a number gives one message and leaves the size at 28.
        form->FontSizeChanged("abc");
        QCOMPARE(asked, QStringList({"Numero non valido"}));
        QCOMPARE(CharSlot(1).toInt(), 28);

        form->btnBorderAll->trigger();
        // Each side of the border has a bit and all four make 0xF0. Clicking the top side then
        // clears 0x10 and leaves 0xE0.
        QCOMPARE(ParaSlot(8).toInt(), 0xF0);
        QVERIFY(form->btnBorderTop->isChecked());
        form->btnBorderTop->trigger();
        QCOMPARE(ParaSlot(8).toInt(), 0xE0);
        // The main borders button now carries the side used last.
        QCOMPARE(form->cbBorders->data().toInt(), 0x10);

        // "Sfondo" without a selection shades the paragraph; inside one line
        // it highlights the characters.
        auto rtf = [this] {
            QBuffer b;
            b.open(QIODevice::WriteOnly);
            Editor()->SaveToStream(b);
            return QString::fromLatin1(b.data());
        };
        // Placing the cursor drops the selection, so the colour below goes to the paragraph.
        ter::SetTerCursorPos(W(), 0, 2, false);
        form->BackgroundColorClick(0x00FF00);
        QVERIFY(rtf().contains("\\cbpat"));
        QVERIFY(!rtf().contains("\\highlight"));
        // Columns 1 to 3 select part of one line, the case in which the same command colours
        // characters.
        ter::SelectTerText(W(), 0, 1, 0, 3, false);
        form->BackgroundColorClick(0x0000FF);
        QVERIFY(rtf().contains("\\highlight"));

        // Each list button opens the list menu: only numbering defines a format.
        QVERIFY(form->btnBullet->menu() && form->btnNumbering->menu());
        for (bool numbering : {true, false}) {
            QMenu *menu = (numbering ? form->btnNumbering : form->btnBullet)->menu();
            menu->popup(host->mapToGlobal(QPoint(300, 100)));
            QTRY_VERIFY(menu->isVisible());
            // Both menus are checked for the same entries, so their visibility has to be set again
            // for the button that opens the menu.
            QCOMPARE(form->btnEditList->isVisible(), numbering);
            QCOMPARE(form->BulletItems[0]->isVisible(), !numbering);
            // The bullet gallery under its caption; the numbering gallery has
            // no items here, so neither it nor its caption shows.
            QCOMPARE(form->rgiBullets->isVisible(), !numbering);
            QVERIFY(!form->rgiNumbering->isVisible());
            const QList<QAction *> actions = menu->actions();
            QVERIFY(actions.indexOf(form->rgiBullets) < actions.indexOf(form->BulletItems[0]));
            if (!numbering) {
                // The menu is wider than the caption heading it.
                QVERIFY(menu->width() > menu->fontMetrics().horizontalAdvance(form->rgiBullets->text()) + 12);
            }
            menu->close();
        }
        QCOMPARE(form->rgiBullets->text(), QString("Raccolta punti elenco"));
        QCOMPARE(form->rgiNumbering->text(), QString("Raccolta elenchi numerati"));
        QCOMPARE(form->rgiBullets->objectName(), QString("rgiBullets"));
        QCOMPARE(form->BulletItems[0]->text(), QString::fromUtf8("\u25CF"));
    }

    void colourButtonsOpenTheirPickersAndApplyTheChoice()
    {
        using framework::ui::TqxRibbonColorPickerPopup;
        Type("Testo");
        SelectAll();
        // The cast gives null when the button has no menu or one of another type; the loop below
        // checks this before using the pointer.
        auto picker = [](QAction *a) { return qobject_cast<TqxRibbonColorPickerPopup *>(a->menu()); };
        auto rtf = [this] {
            QBuffer b;
            b.open(QIODevice::WriteOnly);
            Editor()->SaveToStream(b);
            return QString::fromLatin1(b.data());
        };
        // Writes a colour as it stands in the colour table of an RTF file. Red is in the high
        // byte, so 0x00FF00 gives \red0\green255\blue0.
        auto components = [](framework::TColor c) {
            return QString("\\red%1\\green%2\\blue%3").arg((c >> 16) & 0xFF).arg((c >> 8) & 0xFF).arg(c & 0xFF);
        };
        struct Caso {
            QAction *Button;
            bool Enhanced, Auto;
        } casi[] = {{form->cbFontColor, true, true},
                    {form->cbFontBkgColor, false, false},
                    {form->cbBackgroundColor, true, false},
                    {form->btnBorderColor, true, true}};
        for (const Caso &c : casi) {
            TqxRibbonColorPickerPopup *p = picker(c.Button);
            QVERIFY2(p, qPrintable(c.Button->text()));
            QCOMPARE(p->EnhancedStyle(), c.Enhanced);
            QCOMPARE(p->Model().ShowAutoColor(), c.Auto);
            // Each picker offers either the automatic colour or no colour, not both.
            QCOMPARE(p->Model().ShowNoColor(), !c.Auto);
        }

        // A swatch chosen in the text-colour picker colours the selection at once.
        const framework::TColor red = framework::StandardColors(true)[1].Color;
        picker(form->cbFontColor)->Model().ChooseSwatch(framework::TColorGroup::Standard, 1);
        QCOMPARE(form->FontColor, red);
        QVERIFY(rtf().contains(components(red)));
        // Opening it again shows that colour chosen.
        emit picker(form->cbFontColor)->aboutToShow();
        QCOMPARE(picker(form->cbFontColor)->CurrentColor(), red);

        // The border picker colours the paragraph's borders.
        form->btnBorderAll->trigger();
        const framework::TColor blue = framework::StandardColors(true)[7].Color;
        picker(form->btnBorderColor)->Model().ChooseSwatch(framework::TColorGroup::Standard, 7);
        QCOMPARE(form->BorderColor, blue);
        QVERIFY(rtf().contains(components(blue)));

        // No highlight is a choice of its own.
        picker(form->cbFontBkgColor)->Model().ChooseNoColor();
        QCOMPARE(form->FontBkgColor, framework::clNone);
    }

    void statusBarAndZoom()
    {
        Type("x");
        // The break puts "x" on the first page and "y" on the second, so moving between the two
        // ends of the text must change the page panel.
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
        // Lines are counted from the start of the document and not of the page: x, y, ab and abcd
        // make 4. The column counts from 1, so after four letters it is 5.
        QCOMPARE(HostPanel(1)->Text(), QString("   Riga: 4"));
        QCOMPARE(HostPanel(2)->Text(), QString("   Colonna: 5"));

        const int before = Editor()->ZoomPercent();
        // Quick moves of the slider do not zoom at once. The zoom still has its old value after
        // the third, and then goes to the last position, 70, within the time allowed.
        form->tbZoom->setValue(50);
        form->tbZoom->setValue(60);
        form->tbZoom->setValue(70);
        QCOMPARE(Editor()->ZoomPercent(), before);
        QTRY_COMPARE_WITH_TIMEOUT(Editor()->ZoomPercent(), 70, 1000);
        QCOMPARE(HostPanel(4)->Text(), QString("70%"));
        QCOMPARE(form->edZoom->value(), 70);

        // A click on the page panel is a short way to the "go to" tab of the search dialog.
        QTest::mouseClick(HostPanel(0), Qt::LeftButton);
        QVERIFY(form->SearchForm() && form->SearchForm()->isVisible());
        QCOMPARE(form->SearchForm()->CurrentTab(), int(wp::TWPSearch::tabGoTo));
    }

    void typedAndFormattedTextSurvivesRtf()
    {
        Type("Relazione tecnica");
        // Columns 0 to 9 cover "Relazione", so one word is bold and the other is not.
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
        // An empty document may still give one line end as its text.
        QVERIFY(form->PlainText().isEmpty() || form->PlainText() == "\r\n");
        QVERIFY(form->LoadFromFile(file));
        QCOMPARE(form->PlainText(), QString("Relazione tecnica"));
        QVERIFY(!form->IsModified());
        ter::SelectTerText(W(), 0, 0, 0, 9, false);
        QVERIFY(CharSlot(2).toBool());
        // Columns 10 to 17 are "tecnica". The space at column 9 is left out of both selections, so
        // each has one state throughout.
        ter::SelectTerText(W(), 0, 10, 0, 17, false);
        QVERIFY(!CharSlot(2).toBool());
    }

    void findWrapsAndEndsThePass()
    {
        Type("uno due uno tre uno");
        ter::SetTerCursorPos(W(), 0, 6, false);  // inside "due"
        form->btnSearchClick(0);
        wp::TWPSearch *s = form->SearchForm();
        s->edSearch->setEditText("uno");
        // StartPos is where the pass began, column 6. The cursor must return there when the pass
        // is complete.
        const int start = s->StartPos;
        asked.clear();
        QList<int> found;
        for (int i = 0; i < 3; ++i) {
            s->btnSearch->click();
            found << s->FoundPos;
        }
        // Down to the end, then from the start without asking.
        QCOMPARE(found, QList<int>({8, 16, 0}));
        QVERIFY(asked.isEmpty());
        s->btnSearch->click();
        QCOMPARE(asked, QStringList({"Completata la ricerca nel documento."}));
        QCOMPARE(Editor()->CursorPosition(), start);

        asked.clear();
        s->edSearch->setEditText("quattro");
        // Clicked twice: a pass without a match ends at once, and the next click starts another
        // with the same message.
        s->btnSearch->click();
        s->btnSearch->click();
        QCOMPARE(asked, QStringList({"Ricerca nel documento completata. L'elemento cercato non è stato trovato.",
                                     "Ricerca nel documento completata. L'elemento cercato non è stato trovato."}));

        // F3 in the text opens the hidden dialog again.
        s->hide();
        Editor()->setFocus();
        form->FindAgain();
        QVERIFY(s->isVisible());

        s->SetShowOptions(true);
        s->cbDirection->setCurrentIndex(1);
        s->cbCaseSensitive->setChecked(true);
        s->cbWholeWords->setChecked(true);
        // The summary line is rebuilt from the three settings above, in the order direction, case,
        // whole words.
        QCOMPARE(s->edOption->text(), QString("cerca in alto, Maiuscole/minuscole, parole intere"));
        QCOMPARE(s->SearchFlags(true), 0x40 | 0x100 | 0x1 | 0x10 | 0x20 | 0x80);
    }

    void replaceAllEndsWhenTheReplacementHoldsTheText()
    {
        Type("a ba ca");
        // The cursor stands in the middle, yet the "a" before it must be replaced as well.
        ter::SetTerCursorPos(W(), 0, 3, false);
        form->btnSearchClick(1);
        wp::TWPSearch *s = form->SearchForm();
        s->edSearch->setEditText("a");
        s->edReplace->setEditText("aa");
        s->btnReplaceAll->click();
        // Each "a" found becomes "aa" once. If the inserted text were searched again, every
        // replacement would supply a new match and the command would not end.
        QCOMPARE(form->PlainText(), QString("aa baa caa"));
        QVERIFY(form->IsModified());
    }

    void readOnlySearchOffersNoReplacing()
    {
        form->btnSearchClick(0);
        wp::TWPSearch *s = form->SearchForm();
        QCOMPARE(s->Tabs(), QList<int>({0, 1, 2}));
        form->SetReadOnly(true);
        // The dialog already open loses its replace tab as soon as the form becomes read-only,
        // without being opened again.
        QCOMPARE(s->Tabs(), QList<int>({0, 2}));
        form->btnSearchClick(1);
        // Asking for the missing replace tab falls back to the search tab.
        QCOMPARE(s->CurrentTab(), 0);
        form->SetReadOnly(false);
        QCOMPARE(s->Tabs(), QList<int>({0, 1, 2}));
    }

    void goToAPage()
    {
        Type("x");
        form->btnInsertPageBreak->trigger();
        Type("y");
        form->btnSearchClick(2);
        wp::TWPSearch *s = form->SearchForm();
        // Page 0 does not exist; the dialog goes to the first page and does not complain.
        s->edGoTo->setText("0");
        s->btnGoTo->click();
        int count = 0, current = 0;
        ter::TerGetPageCount(W(), count, current);
        QCOMPARE(current, 1);
        s->edGoTo->setText("2");
        s->btnGoTo->click();
        ter::TerGetPageCount(W(), count, current);
        QCOMPARE(current, 2);
        asked.clear();
        s->edGoTo->setText("x");
        s->btnGoTo->click();
        QCOMPARE(asked, QStringList({"Impossibile determinare la destinazione"}));
    }

    void fileCommands()
    {
        QTemporaryDir dir;
        // "Carica" answered No opens no dialog.
        answers << QMessageBox::No;
        form->btnLoad->trigger();
        // The refusal comes before any file is asked for, so the counter of file dialogs stays at
        // 0.
        QCOMPARE(dialogs, 0);

        Type("Prima");
        const QString rtf = dir.filePath("a.rtf");
        files << rtf;
        form->btnSave->trigger();
        QVERIFY(QFile::exists(rtf));
        form->ClearText();
        // Loading replaces the text, so it needs the consent first and then the file name.
        answers << QMessageBox::Yes;
        files << rtf;
        form->btnLoad->trigger();
        QCOMPARE(form->PlainText(), QString("Prima"));
        // Loading through the command counts as a change to the document, unlike LoadFromFile,
        // which leaves it unmodified.
        QVERIFY(form->IsModified());

        // A text file in capitals is inserted as its characters.
        const QString txt = dir.filePath("NOTE.TXT");
        {
            // The inner block closes the file, so its bytes are on the disk before the command
            // reads it.
            QFile f(txt);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("citt\xe0");  // Windows-1252
        }
        // The insertion happens at the cursor, so it is moved to the end to get "Prima" followed
        // by the new text.
        QTest::keyClick(Editor(), Qt::Key_End, Qt::ControlModifier);
        files << txt;
        form->btnInsertRtf->trigger();
        QCOMPARE(form->PlainText(), QString::fromUtf8("Primacittà"));

        // A file another program holds is left alone, with the warning.
        TFileLock held;
        QVERIFY(held.Acquire(rtf.toStdString()));
        // The document is now longer than the saved file. An unchanged size shows that the refused
        // save neither emptied nor rewrote it.
        const qint64 size = QFileInfo(rtf).size();
        asked.clear();
        files << rtf;
        form->btnSave->trigger();
        QCOMPARE(asked, QStringList({"Il file \"a.rtf\" è attualmente in uso da un altro programma. Impossibile continuare."}));
        QCOMPARE(QFileInfo(rtf).size(), size);
    }

    void paragraphDialogIndentsAndSpacing()
    {
        Type("Paragrafo");
        // Minus 567 twips is a hanging indent of 1 cm. The dialog shows the sign as the kind
        // "Sporgente" and the size as a positive 1.0.
        ter::TerSetParaIndent(W(), -1, -1, -567, false);
        wp::TWPParagraph dialog(form);
        dialog.Prepare(Editor());
        QCOMPARE(dialog.cbIndent->currentIndex(), 2);  // "Sporgente"
        QCOMPARE(dialog.edFirstIdent->Value(), 1.0);
        dialog.cbIndent->setCurrentIndex(1);
        dialog.edFirstIdent->SetValue(2.0);
        dialog.ApplyChanges();
        // Kind 1 with 2.0 cm is stored as a positive 1134; kind 2 with 1.0 below gives -567 again.
        QCOMPARE(ParaSlot(3).toInt(), 1134);
        dialog.Prepare(Editor());
        dialog.cbIndent->setCurrentIndex(2);
        dialog.edFirstIdent->SetValue(1.0);
        dialog.ApplyChanges();
        QCOMPARE(ParaSlot(3).toInt(), -567);

        ter::TerSetParaSpacing2(W(), -1, -1, -280, 0, false);
        dialog.Prepare(Editor());
        QCOMPARE(dialog.cbLineSpacingType->currentText(), QString("Esatta"));
        // An exact height of 280 twips is shown in points, 20 twips each: 14.
        QCOMPARE(dialog.edLineSpacingValue->Value(), 14.0);
        QCOMPARE(dialog.lblUMLineSpacingValue->text(), QString("pt"));

        Editor()->SetLineSpacing(15);
        dialog.Prepare(Editor());
        QCOMPARE(dialog.cbLineSpacingType->currentText(), QString("Multipla"));
        // 15 percent over single spacing appears as a factor, 1.15, which has no unit, so the
        // label is empty.
        QCOMPARE(dialog.edLineSpacingValue->Value(), 1.15);
        QCOMPARE(dialog.lblUMLineSpacingValue->text(), QString());
        dialog.ApplyChanges();
        QCOMPARE(ParaSlot(6).toInt(), 5);
        // Rounded to hundredths, because 1.15 has no exact binary form.
        QCOMPARE(std::lround(ParaSlot(7).toDouble() * 100), 115L);

        // A value typed for a single spacing makes it a multiple.
        dialog.cbLineSpacingType->setCurrentIndex(0);
        dialog.UpdateLineSpacingControls();
        QVERIFY(dialog.edLineSpacingValue->EditValue().IsNullOrEmpty());
        dialog.edLineSpacingValue->setFocus();
        // The field is empty for single spacing. The first digit typed there must already switch
        // the kind to the multiple, entry 5.
        QTest::keyClick(dialog.edLineSpacingValue, Qt::Key_2);
        QCOMPARE(dialog.cbLineSpacingType->currentIndex(), 5);
    }

    void paragraphDialogTabStops()
    {
        Type("Tabulazioni");
        wp::TWPParagraph dialog(form);
        dialog.Prepare(Editor());
        dialog.btnTabsClick();
        QVERIFY(dialog.TabsPage());
        for (int i = 0; i < 20; ++i) {
            // Twenty distinct positions, from 1.0 to 10.5 cm, fill the list to its limit.
            dialog.edTabPos->SetValue(1.0 + i * 0.5);
            dialog.btnSetTabClick();
        }
        QCOMPARE(dialog.lbTabs->count(), 20);
        asked.clear();
        // 15.0 is not in the list yet, so the refusal is due to the limit and not to a repeated
        // position.
        dialog.edTabPos->SetValue(15.0);
        dialog.btnSetTabClick();
        QCOMPARE(asked, QStringList({"Impossibile aggiungere un altro tab"}));
        QCOMPARE(dialog.lbTabs->count(), 20);
        dialog.ApplyChanges();
        dialog.hide();

        dialog.Prepare(Editor());
        QCOMPARE(int(dialog.Tabs.ToStrings().size()), 20);
        dialog.btnTabsClick();
        dialog.btnDeleteAllTabsClick();
        dialog.edTabPos->SetValue(3.0);
        dialog.btnSetTabClick();
        // Deletions wait until the changes are applied. Until then the label names them, with
        // "Tutto" when all were removed, even though a new stop has been set since.
        QVERIFY(dialog.lblDeletedTabs->text().endsWith("Tutto"));
        dialog.ApplyChanges();
        dialog.hide();
        wp::TTEParagraphInfo info(Editor());
        info.ReadFromSelection(true);
        QCOMPARE(int(info.Tabs.size()), 1);
        // The stop at 3 cm is stored in twips: 3 times 567 is 1701. The twenty earlier ones are
        // gone.
        QCOMPARE(info.Tabs[0]->Position, 1701);
    }

    void listFormatDialog()
    {
        Type("Voce");
        wp::TWPNumberingForm dialog(form);
        // Outside a list there is nothing to define.
        QVERIFY(!dialog.Prepare(Editor()));

        form->btnNumbering->trigger();
        QVERIFY(dialog.Prepare(Editor()));
        // Levels count from 0, so this is the second one. The changes stay in the dialog's own
        // levels until ApplyLevels writes them to the document.
        wp::TTENumberingInfo &second = dialog.Levels()->Level(1);
        second.SetNumberKind(1);
        second.SetStartAt(1);
        // A number between tildes stands for the number of that level. The format box shows each
        // as a field, so ~1~ becomes the one with @L1.
        second.SetLevelText("~1~.~2~.");
        dialog.Levels()->Level(0).SetNumberKind(1);
        dialog.Levels()->Level(0).SetStartAt(3);
        dialog.ApplyLevels();

        QVERIFY(dialog.Prepare(Editor()));
        dialog.ShowLevel(1);
        QCOMPARE(dialog.edFormat->EditValue(), QString("{\\fldinst @L1}.{\\fldinst @L2}."));
        // The preview uses the start values set above: 3 for the first level and 1 for the second.
        QVERIFY(dialog.edFormat->text().contains("3.1."));
        QVERIFY(dialog.cbReset->isEnabled());
        dialog.ApplyLevels();
        // Read again from the document by the list's ID, so the check does not rely on what the
        // dialog still holds.
        wp::TTENumberingInfos stored(Editor(), dialog.Levels()->ListId);
        stored.Read();
        QCOMPARE(QString::fromStdString(stored.Level(1).LevelText), QString("~1~.~2~."));

        // Level 3 from level 1: the numbers of levels 1, 2 and 3 with dots.
        dialog.ShowLevel(2);
        // The third level can begin from either of the two levels above it, hence two choices.
        QCOMPARE(dialog.cbStartLevel->count(), 2);
        dialog.cbStartLevel->setCurrentIndex(0);
        dialog.cbStartLevelClick();
        QCOMPARE(QString::fromStdString(dialog.Levels()->Level(2).LevelText), QString("~1~.~2~.~3~."));
        // The first level has no start level and no restart rule.
        dialog.ShowLevel(0);
        QVERIFY(!dialog.cbStartLevel->isEnabled());
        QVERIFY(!dialog.cbReset->isEnabled());
        QCOMPARE(dialog.LevelRects().size(), 9);
    }
};

} // namespace

KELVO_UI_TEST(WordProcessorFormTest);
#include "WordProcessorFormTest.moc"

// Window-bound program helpers: the document of a control, the ribbon of a
// document, committing the pending edit, button groups, the data-check
// window class and the picture-size warning.
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/qxRibbon.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>

#include <fstream>

using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using namespace kelvo::framework::ui::test;

namespace {

QWidget *Dummy(TDocumentBase &, QWidget *) { return nullptr; }
// The registry is given pointers to these records and the lookups are compared by address, so both
// need to live as long as they are registered. Their factory is only a filler: no window is
// created through it here.
const TVerificaDatiFormClass kStandard{"TVerificaDatiForm", &Dummy};
const TVerificaDatiFormClass kLiguria{"TVerificaDatiLiguriaForm", &Dummy};

} // namespace

class KelvoUtilsUITest : public QObject {
    Q_OBJECT
private slots:
    void documentOfAComponentFollowsItsParents()
    {
        TestProgram program;
        program.Start();
        TDocumentFormBase *window = TDocumentFormBase::NewDocument();
        QVERIFY(window && window->Document());
        // Two levels below the window, so the document is found only by climbing the chain of
        // parents. The main form and a widget without parent have no document above them and give
        // null.
        auto *frame = new QWidget(window->ClientHost());
        auto *inner = new QLineEdit(frame);
        QCOMPARE(GetDocumentOfComponent(inner), window->Document());
        QCOMPARE(GetDocumentOfComponent(window), window->Document());
        QVERIFY(GetDocumentOfComponent(program.main.get()) == nullptr);
        QWidget loose;
        QVERIFY(GetDocumentOfComponent(&loose) == nullptr);
        QVERIFY(GetDocumentOfComponent(nullptr) == nullptr);

        QCOMPARE(GetDocumentBarManager(window->Document()), window->Ribbon);
        QVERIFY(GetDocumentBarManager(nullptr) == nullptr);
        window->CloseDocument();
    }

    void committingTheActiveEditPostsIt()
    {
        TestProgram program;
        program.Start();
        TDocumentFormBase *window = TDocumentFormBase::NewDocument();
        auto *edit = new QLineEdit(window->ClientHost());
        auto *spin = new QDoubleSpinBox(window->ClientHost());
        // With tracking off, typed text stays in the inner editor and value() keeps the old number
        // until the edit is finished. This is the pending state that the commit has to resolve.
        spin->setKeyboardTracking(false);
        edit->show();
        spin->show();
        window->show();
        // QApplication::focusWidget() needs an active window. Without this step the check before
        // CommitFocusedEdit() would depend on the window manager.
        QApplication::setActiveWindow(window);
        QSignalSpy finished(edit, &QLineEdit::editingFinished);

        edit->setFocus();
        QCOMPARE(window->focusWidget(), static_cast<QWidget *>(edit));
        QTest::keyClicks(edit, "12");
        QCOMPARE(finished.count(), 0);
        // Typing alone does not emit editingFinished, which normally takes Enter or the loss of
        // focus. The commit brings it about with neither from the user, and the edit has the focus
        // again afterwards.
        CommitActiveEdit(window->Document());
        QCOMPARE(finished.count(), 1);
        // The same through the control that has the focus, wherever it is.
        QTest::keyClicks(edit, "3");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
        CommitFocusedEdit();
        QCOMPARE(finished.count(), 2);

        // A spin box reads the text of its inner editor when it is left.
        spin->setFocus();
        // The text is formatted with the box's own locale, since the box parses it with the same
        // one: a fixed "7.00" could be refused where the decimal separator is a comma.
        spin->findChild<QLineEdit *>()->setText(spin->locale().toString(7.0, 'f', 2));
        QCOMPARE(spin->value(), 0.0);
        CommitActiveEdit(window->Document());
        QCOMPARE(spin->value(), 7.0);

        // Nothing for a document without window.
        CommitActiveEdit(nullptr);
        window->CloseDocument();
    }

    void buttonsAreEnabledTogether()
    {
        TqxBarItem a("A"), b("B");
        QWidget c;
        // Null entries are skipped, so a caller can list buttons that may not exist.
        SetButtonsEnabled({&a, nullptr, &b}, false);
        QVERIFY(!a.isEnabled() && !b.isEnabled());
        SetButtonsEnabled({&a, &b}, true);
        QVERIFY(a.isEnabled() && b.isEnabled());
        // Plain widgets are accepted as well as bar items.
        SetButtonsEnabled({&c}, false);
        QVERIFY(!c.isEnabled());
    }

    void dataCheckWindowFollowsTheMethod()
    {
        TestProgram program;
        program.Start();
        TDocumentFormBase *window = TDocumentFormBase::NewDocument();
        TDocumentBase &document = *window->Document();
        // Starts from an empty registry, since registrations are global and could come from
        // elsewhere. With nothing registered the lookup gives null.
        RegisterVerificaDatiFormClasses(nullptr, nullptr, {});
        QVERIFY(GetVerificaDatiFormClass(document) == nullptr);

        bool liguria = false;
        // The predicate is evaluated at each lookup: changing the captured flag switches the
        // answer from the first class to the second without a new registration.
        RegisterVerificaDatiFormClasses(&kStandard, &kLiguria, [&](const TDocumentBase &) { return liguria; });
        QCOMPARE(GetVerificaDatiFormClass(document), &kStandard);
        liguria = true;
        QCOMPARE(GetVerificaDatiFormClass(document), &kLiguria);
        // The predicate sees the document asked about.
        RegisterVerificaDatiFormClasses(&kStandard, &kLiguria,
                                        [&](const TDocumentBase &d) { return &d == &document; });
        QCOMPARE(GetVerificaDatiFormClass(document), &kLiguria);
        // The last predicate refers to the local document, so it must not stay registered after
        // the window is closed and the test returns.
        RegisterVerificaDatiFormClasses(nullptr, nullptr, {});
        window->CloseDocument();
    }

    void largePicturesAreWarnedAbout()
    {
        TestProgram program;
        const std::string file = program.dir + "/foto.jpg";
        // Makes a file of exactly the given size by seeking to the last byte and writing only that
        // one. The content is no real picture, so the check under test has to go by the size
        // alone.
        auto write = [&](std::streamoff size) {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.seekp(size - 1);
            out.put('x');
        };
        // The limit itself is still accepted: 0x300000 is 3145728 bytes, that is 3072 * 1024. One
        // byte more, in the second write, brings the warning.
        write(0x300000);
        QVERIFY(!WarnIfImageTooLarge(QString::fromStdString(file)));
        QVERIFY(program.Asked.empty());
        write(0x300001);
        QVERIFY(WarnIfImageTooLarge(QString::fromStdString(file)));
        QCOMPARE(program.Asked.size(), size_t(1));
        QCOMPARE(program.Asked[0].Type, TMsgDlgType::Warning);
        QCOMPARE(program.Asked[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(program.Asked[0].Text,
                 QString::fromUtf8("Attenzione: l'immagine che si vuole memorizzare ha una dimensione superiore ai "
                                   "3072 kB."));
    }
};

KELVO_UI_TEST(KelvoUtilsUITest);

#include "KelvoUtilsUITest.moc"

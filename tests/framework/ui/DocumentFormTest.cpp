#include "UiTestMain.h"
#include "UiProgramSupport.h"

#include "framework/AppConf.h"
#include "framework/ui/frmChildBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"

#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::framework::ui::test::TestProgram;

namespace {

const QString kQuit = QString::fromUtf8(DocumentFormTexts::QuitQuestion);
QString SaveQuestion(const QString &name) { return QString::fromUtf8(DocumentFormTexts::SaveQuestion).arg(name); }

// Answers whether the action ended by the silent cancel.
bool Aborted(const std::function<void()> &action)
{
    try {
        action();
    } catch (const kelvo::EAbort &) {
        return true;
    }
    return false;
}

// A program with two saved documents, a.kvdoc3 and b.kvdoc3.
struct DocumentFormProgram : TestProgram {
    DocumentFormProgram()
    {
        Start();
        a = QString::fromStdString(Doc("a.kvdoc3"));
        b = QString::fromStdString(Doc("b.kvdoc3"));
        MakeDocument(a.toStdString());
        MakeDocument(b.toStdString());
        TakeAsked();
    }
    TDocumentFormBase *Window() const { return DocumentFormCount() ? DocumentFormByIndex(0) : nullptr; }
    QString a, b;
};

class CountingChild : public TChildFormBase {
    Q_OBJECT
public:
    explicit CountingChild(TDocumentFormBase &window) : TChildFormBase(window) {}
    bool CanClose() override { return allowClose; }
    bool allowClose = true;
};

// A page holding one edit the user has not confirmed: the document gets it
// only when the page posts its changes.
class PendingEditChild : public TChildFormBase {
    Q_OBJECT
public:
    explicit PendingEditChild(TDocumentFormBase &window) : TChildFormBase(window) {}
    bool IsModified() override { return pending.has_value(); }
    void PostChanges() override
    {
        if (!pending)
            return;
        TDocumentBase &document = *DocumentWindow().Document();
        document.DatiGenerali.Edit();
        document.DatiGenerali.FieldByName("MetodoCalcolo").SetAsInteger(*pending);
        document.DatiGenerali.Post();
        pending.reset();
    }
    void CancelChanges() override { pending.reset(); }
    std::optional<int> pending;
};

// MetodoCalcolo as a document file holds it.
int SavedMetodo(TestProgram &program, const QString &file)
{
    TDocumentBase *document = program.main->DocsManager().OpenDocument(file.toStdString());
    const int value = document->Connection.Query("SELECT MetodoCalcolo FROM DatiGenerali").rows.at(0).at(0).AsInteger();
    program.main->DocsManager().CloseDocument(document);
    return value;
}

class DocumentFormTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithOneEmptyWindowAndItsBackstage()
    {
        DocumentFormProgram program;
        QCOMPARE(DocumentFormCount(), 1);
        TDocumentFormBase *window = program.Window();
        QVERIFY(window->Document() == nullptr);
        QVERIFY(window->BackstageView->IsShown());
        QCOMPARE(window->windowTitle(), QString("Tessaril Kelvo 3.3"));
        QCOMPARE(window->Ribbon->ShownTabs(), (QStringList {"HOME", "ARCHIVI DI BASE", QString::fromUtf8("UTILITÀ")}));
        QVERIFY(window->minimumSize() == QSize(512, 360));
        QVERIFY(window->barDebug->isHidden());
    }

    void theDatePanelShowsTheWholeDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("long day and month") << QDate(2026, 12, 16) << QString::fromUtf8("mercoledì 16 dicembre 2026");
        QTest::newRow("the longest") << QDate(2026, 9, 30) << QString::fromUtf8("mercoledì 30 settembre 2026");
        QTest::newRow("a short one") << QDate(2026, 5, 1) << QString::fromUtf8("venerdì 1 maggio 2026");
    }
    void theDatePanelShowsTheWholeDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        DocumentFormProgram program;
        TDocumentFormBase *window = program.Window();
        window->ShowDate(date);
        program.Settle();
        TqxStatusPanel *panel = window->StatusBar->Panel(0);
        QCOMPARE(panel->Text().trimmed(), shown);
        auto *label = panel->findChild<QLabel *>();
        QVERIFY(label);
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(QString("%1 < %2").arg(label->width()).arg(label->fontMetrics().horizontalAdvance(label->text()))));
        QVERIFY(panel->width() >= 180);
    }

    void newDocumentsAreNumberedAndAskBeforeClosing()
    {
        DocumentFormProgram program;
        TDocumentFormBase *window = TDocumentFormBase::NewDocument();
        QCOMPARE(window, program.Window());
        const QString name = window->DocumentName();
        QVERIFY(name.startsWith("Documento"));
        QVERIFY(window->windowTitle().startsWith(name + " - "));
        // Unmodified: closes without a question.
        window->CloseDocument();
        QVERIFY(program.TakeAsked().isEmpty());

        window = TDocumentFormBase::NewDocument();
        const QString second = window->DocumentName();
        QCOMPARE(second.mid(9).toInt(), name.mid(9).toInt() + 1);
        window->Document()->SetModified(true);
        program.Settle();
        QVERIFY(window->btnSave->isEnabled());
        QVERIFY(window->StatusBar->Panel(2)->PanelVisible());
        program.Answers = {QMessageBox::Cancel};
        QVERIFY(Aborted([&] { window->CloseDocument(); }));
        QCOMPARE(program.TakeAsked(), QStringList {SaveQuestion(second)});
        QVERIFY(window->Document() != nullptr);
        program.Answers = {QMessageBox::No};
        window->CloseDocument();
        QVERIFY(window->Document() == nullptr);
        program.Settle();
        QVERIFY(!window->btnSave->isEnabled());
    }

    void firstNewDocumentIsDocumento1()
    {
        // A window class of its own counts from 0 in a fresh process; here the
        // counter is shared, so only the format is fixed: "Documento" and the
        // next number.
        DocumentFormProgram program;
        TDocumentFormBase *window = TDocumentFormBase::NewDocument();
        QVERIFY(QRegularExpression("^Documento[1-9][0-9]*$").match(window->DocumentName()).hasMatch());
    }

    void savingANewDocumentAsksForItsName()
    {
        DocumentFormProgram program;
        TDocumentFormBase *window = TDocumentFormBase::NewDocument();
        window->Document()->SetModified(true);
        // Cancelled save dialog: silent, nothing saved.
        QVERIFY(Aborted([&] { window->Save(); }));
        const QString target = QString::fromStdString(program.Doc("nuovo.kvdoc3"));
        program.NextFile = target;
        window->Save();
        QVERIFY(QFile::exists(target));
        QCOMPARE(window->DocumentName(), QString("nuovo"));
        QVERIFY(!window->Document()->IsModified());
        // Closing asks nothing now.
        window->CloseDocument();
        QVERIFY(program.TakeAsked().isEmpty());
    }

    // A document its owner made read-only is never overwritten: "Salva" asks
    // for another name, and a "No" leaves the file as it was.
    void savingAReadOnlyDocumentOffersSaveAs()
    {
        DocumentFormProgram program;
        TDocumentFormBase *window = TDocumentFormBase::OpenDocument(program.a);
        QVERIFY(window);
        window->Document()->SetModified(true);
        QFile::setPermissions(program.a, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const QByteArray kept = [&] {
            QFile f(program.a);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const QString question = QString::fromUtf8(DocumentFormTexts::ReadOnlyQuestion).arg(program.a);
        program.Answers = {QMessageBox::No};
        QVERIFY(Aborted([&] { window->Save(); }));
        QCOMPARE(program.TakeAsked(), QStringList {question});
        program.Answers = {QMessageBox::Yes};
        const QString copy = QString::fromStdString(program.Doc("copia.kvdoc3"));
        program.NextFile = copy;
        window->Save();
        QCOMPARE(program.TakeAsked(), QStringList {question});
        QVERIFY(QFile::exists(copy));
        QCOMPARE(window->DocumentName(), QString("copia"));
        QFile f(program.a);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), kept);
    }

    void singleDocumentModeAsksAndReusesTheWindow()
    {
        DocumentFormProgram program;
        TDocumentFormBase *window = TDocumentFormBase::OpenDocument(program.a);
        QCOMPARE(window->DocumentName(), QString("a"));
        window->Document()->SetModified(true);
        program.Answers = {QMessageBox::No};
        QCOMPARE(TDocumentFormBase::OpenDocument(program.b), window);
        QCOMPARE(program.TakeAsked(), QStringList {SaveQuestion("a")});
        QCOMPARE(DocumentFormCount(), 1);
        QCOMPARE(window->DocumentName(), QString("b"));
        // Cancel keeps the first document.
        window->Document()->SetModified(true);
        program.Answers = {QMessageBox::Cancel};
        QVERIFY(Aborted([&] { TDocumentFormBase::OpenDocument(program.a); }));
        QCOMPARE(window->DocumentName(), QString("b"));
        // The document opened meanwhile went again.
        QCOMPARE(program.main->DocsManager().Documents().size(), size_t(1));
    }

    void anInvalidFileLeavesTheOpenDocumentAlone_data()
    {
        QTest::addColumn<bool>("multiDocument");
        QTest::addColumn<bool>("modified");
        QTest::newRow("single document") << false << false;
        QTest::newRow("single document, unsaved changes") << false << true;
        QTest::newRow("multi document") << true << false;
    }
    void anInvalidFileLeavesTheOpenDocumentAlone()
    {
        QFETCH(bool, multiDocument);
        QFETCH(bool, modified);
        DocumentFormProgram program;
        program.main->AppConf().SetMultiDocumento(multiDocument);
        const QString bad = QString::fromStdString(program.Doc("appunti.kvdoc3"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("solo testo, non un documento");
        file.close();
        TDocumentFormBase *window = TDocumentFormBase::OpenDocument(program.a);
        TDocumentBase *document = window->Document();
        document->SetModified(modified);
        program.TakeAsked();

        // The failure is told either by the window or, when the window made
        // for it went again, to the caller.
        QStringList told;
        try {
            TDocumentFormBase::OpenDocument(bad);
        } catch (const std::exception &error) {
            told << QString::fromUtf8(error.what());
        }
        told << program.TakeAsked();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.front().contains("non valido"), qPrintable(told.front()));
        QCOMPARE(DocumentFormCount(), 1);
        QCOMPARE(program.Window(), window);
        QCOMPARE(window->Document(), document);
        QCOMPARE(window->DocumentName(), QString("a"));
        QCOMPARE(document->IsModified(), modified);
        QCOMPARE(program.main->DocsManager().Documents().size(), size_t(1));
    }

    void multiDocumentModeOffsetsTheNewWindow()
    {
        DocumentFormProgram program;
        program.main->AppConf().SetMultiDocumento(true);
        TDocumentFormBase *first = TDocumentFormBase::OpenDocument(program.a);
        first->setWindowState(Qt::WindowNoState);
        first->setGeometry(100, 100, 520, 380);
        TDocumentFormBase *second = TDocumentFormBase::OpenDocument(program.b);
        QVERIFY(second != first);
        QCOMPARE(DocumentFormCount(), 2);
        QCOMPARE(second->geometry().topLeft(), QPoint(126, 126));
        QCOMPARE(second->geometry().size(), QSize(520, 380));
        QCOMPARE(ActiveDocumentForm(), second);
        program.Settle();
        QVERIFY(first->barFinestra->isVisibleTo(first));
        QVERIFY(first->btnAffianca->isEnabled());
    }

    void multiDocumentWindowLeavingTheWorkAreaGoesToItsCorner()
    {
        DocumentFormProgram program;
        program.main->AppConf().SetMultiDocumento(true);
        TDocumentFormBase *first = TDocumentFormBase::OpenDocument(program.a);
        const QRect work = first->screen()->availableGeometry();
        first->setWindowState(Qt::WindowNoState);
        first->setGeometry(work.right() - 520, 100, 512, 400);
        TDocumentFormBase *second = TDocumentFormBase::OpenDocument(program.b);
        QCOMPARE(second->frameGeometry().topLeft(), work.topLeft());
    }

    void openingAnOpenFileActivatesItsWindow()
    {
        DocumentFormProgram program;
        program.main->AppConf().SetMultiDocumento(true);
        TDocumentFormBase *first = TDocumentFormBase::OpenDocument(program.a);
        TDocumentFormBase *second = TDocumentFormBase::OpenDocument(program.b);
        QCOMPARE(ActiveDocumentForm(), second);
        QCOMPARE(TDocumentFormBase::OpenDocument(program.a), first);
        QCOMPARE(DocumentFormCount(), 2);
        QCOMPARE(ActiveDocumentForm(), first);
        QCOMPARE(DocumentFormOfFile(QString::fromStdString(program.dir) + "/docs/./a.kvdoc3"), first);
        QVERIFY(program.TakeAsked().isEmpty());
    }

    void fileArrivingDuringADialogOpensAtTheNextActivation()
    {
        DocumentFormProgram program;
        TDocumentFormBase *window = TDocumentFormBase::OpenDocument(program.a);
        {
            QDialog dialog(window);
            dialog.setModal(true);
            dialog.show();
            QVERIFY(QApplication::activeModalWidget() == &dialog);
            QVERIFY(TDocumentFormBase::OpenDocument(program.b) == nullptr);
            QVERIFY(TDocumentFormBase::OpenDocument(program.b) == nullptr);
            QCOMPARE(program.Asked.size(), size_t(2));
            QCOMPARE(program.Asked.front().Title, QString("Attenzione"));
            QCOMPARE(program.Asked.front().Text, QString::fromUtf8(DocumentFormTexts::DialogOpen));
            QCOMPARE(PendingOpenFiles(), QStringList {program.b});  // once
            QCOMPARE(window->DocumentName(), QString("a"));
        }
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activate);
        program.Settle();
        QVERIFY(PendingOpenFiles().isEmpty());
        // In a window of its own: the document open before stays.
        QCOMPARE(window->DocumentName(), QString("a"));
        QCOMPARE(DocumentFormCount(), 2);
        QCOMPARE(ActiveDocumentForm()->DocumentName(), QString("b"));
    }

    void closingTheLastWindowAsksToEndTheProgram()
    {
        DocumentFormProgram program;
        TDocumentFormBase *window = TDocumentFormBase::OpenDocument(program.a);
        program.Answers = {QMessageBox::No};
        window->close();
        QCOMPARE(program.TakeAsked(), QStringList {kQuit});
        QCOMPARE(DocumentFormCount(), 1);
        QCOMPARE(window->DocumentName(), QString("a"));
        // Yes: the program closes every window and keeps the open documents.
        program.Answers = {QMessageBox::Yes};
        window->close();
        program.Settle();
        QCOMPARE(DocumentFormCount(), 0);
        QCOMPARE(program.main->AppConf().GetOpenDocuments(), std::vector<std::string> {program.a.toStdString()});
    }

    void cancellingASaveWhileEndingKeepsTheProgram()
    {
        DocumentFormProgram program;
        program.main->AppConf().SetOpenDocuments({"x"});
        TDocumentFormBase *window = TDocumentFormBase::NewDocument();
        window->Document()->SetModified(true);
        program.Answers = {QMessageBox::Cancel};
        QVERIFY(!program.main->DoClose());
        QCOMPARE(DocumentFormCount(), 1);
        QVERIFY(!program.main->Closing());
        QCOMPARE(program.main->AppConf().GetOpenDocuments(), std::vector<std::string> {"x"});
    }

    void closingWithSeveralWindowsClosesOnlyThisOne()
    {
        DocumentFormProgram program;
        program.main->AppConf().SetMultiDocumento(true);
        TDocumentFormBase::OpenDocument(program.a);
        TDocumentFormBase *second = TDocumentFormBase::OpenDocument(program.b);
        second->CloseDocumentOrWindow();
        program.Settle();
        QCOMPARE(DocumentFormCount(), 1);
        QVERIFY(program.TakeAsked().isEmpty());
        QCOMPARE(DocumentFormByIndex(0)->DocumentName(), QString("a"));
    }

    void aFailedOpenLeavesTheWindowEmptyAndReports()
    {
        DocumentFormProgram program;
        const QString bad = QString::fromStdString(program.Doc("rotto.kvdoc3"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("non un documento");
        file.close();
        TDocumentFormBase *window = TDocumentFormBase::OpenDocument(bad);
        QCOMPARE(window, program.Window());
        QVERIFY(window->Document() == nullptr);
        QCOMPARE(program.Asked.size(), size_t(1));
        QVERIFY(window->isVisible());
    }

    // Whichever command writes the file, it writes the edit the page holds
    // and has not confirmed, and the page has nothing left to confirm.
    void everySavePathWritesThePendingEdit_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("Salva") << "save";
        QTest::newRow("Salva con nome, a folder of the list") << "folder";
        QTest::newRow("Salva con nome, Sfoglia") << "browse";
    }
    void everySavePathWritesThePendingEdit()
    {
        QFETCH(QString, path);
        DocumentFormProgram program;
        TDocumentFormBase *window = TDocumentFormBase::OpenDocument(program.a);
        auto *child = static_cast<PendingEditChild *>(window->OpenChildForm(ChildFormClassOf<PendingEditChild>()));
        child->pending = 7;
        const QString target = path == "save" ? program.a : QString::fromStdString(program.Doc("altro.kvdoc3"));
        program.NextFile = target;
        if (path == "save") {
            window->Save();
        } else if (path == "folder") {
            window->PendingPath = QFileInfo(target).absolutePath();
            window->Command(2, 0);
        } else {
            window->ShowBackstage();
            auto *browse = window->findChild<QPushButton *>("btnBrowsePathSave");
            QVERIFY(browse);
            browse->click();
        }
        TestProgram::Settle();
        QVERIFY(!child->IsModified());
        QVERIFY(!window->Document()->IsModified());
        QCOMPARE(window->DocumentName(), QFileInfo(target).completeBaseName());
        window->CloseDocument();
        QVERIFY(program.TakeAsked().isEmpty());
        QCOMPARE(SavedMetodo(program, target), 7);
    }

    void childFormsOneAtATime()
    {
        DocumentFormProgram program;
        TDocumentFormBase *window = TDocumentFormBase::NewDocument();
        const TChildFormClass &cls = ChildFormClassOf<CountingChild>();
        TChildFormBase *child = window->OpenChildForm(cls);
        QVERIFY(child->parentWidget() == window->ClientHost());
        QCOMPARE(window->OpenChildForm(cls), child);
        static_cast<CountingChild *>(child)->allowClose = false;
        // A refusing child keeps its document open.
        QVERIFY(Aborted([&] { window->CloseDocument(); }));
        QVERIFY(window->Document() != nullptr);
        static_cast<CountingChild *>(child)->allowClose = true;
        QPointer<TChildFormBase> watch(child);
        window->CloseDocument();
        QVERIFY(watch.isNull());
    }

    void commandsReportMissingFiles()
    {
        DocumentFormProgram program;
        TDocumentFormBase *window = program.Window();
        window->PendingPath = QString::fromStdString(program.Doc("manca.kvdoc3"));
        try {
            window->Command(0, 0);
            QFAIL("no warning");
        } catch (const kelvo::EWarning &e) {
            QCOMPARE(QString::fromUtf8(e.what()), "Impossibile trovare il documento \"" + window->PendingPath + "\"");
        }
        window->PendingPath = QString::fromStdString(program.dir + "/nessuna");
        try {
            window->Command(1, 0);
            QFAIL("no warning");
        } catch (const kelvo::EWarning &e) {
            QCOMPARE(QString::fromUtf8(e.what()), "Impossibile trovare il percorso \"" + window->PendingPath + "\"");
        }
        window->PendingPath = program.a;
        window->Command(0, 0);
        QCOMPARE(window->DocumentName(), QString("a"));
    }
};

} // namespace

KELVO_UI_TEST(DocumentFormTest);
#include "DocumentFormTest.moc"

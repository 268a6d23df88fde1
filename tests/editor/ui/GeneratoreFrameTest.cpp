// The generator page as a new user meets it in the building window: a
// boiler under the new document's plant shows the combustion page, its
// buttons fill their fields, a button that needs the power says so, and the
// other kinds show their own page.

#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/ui/frameGeneratore.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/frmEdificio.h"
#include "framework/ui/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::framework::TDBVirtualNode;

namespace {

// The program these tests run in: the document class, its window and the generator pages are
// registered before Start. It must outlive the window helper, so a test declares it first.
class Program : public test::TestProgram {
public:
    Program()
    {
        kelvo::document::RegisterDocumentClass();
        RegisterDocumentForm();
        RegistraPagineGeneratori();
        Start();
    }
    ~Program()
    {
        // The program stops while its document window class is still registered; only then is that
        // global setting cleared, so that it does not carry over into the next test.
        Stop();
        SetProgramDocumentFormClass(nullptr);
    }
};

// A new document's window plus a record of the messages it raises. The message handler captures
// this object's address, so the object must stay where it was built.
struct Finestra {
    TDocumentForm *window = nullptr;
    TEdificioForm *form = nullptr;
    document::TDocument *doc = nullptr;
    QStringList messaggi;
    TMessageHandler previous;

    Finestra()
    {
        window = qobject_cast<TDocumentForm *>(TDocumentFormBase::NewDocument());
        // When no window comes up the pointers stay null, which is why the tests check form before
        // they use anything else.
        if (window) {
            form = qobject_cast<TEdificioForm *>(window->ChildForm());
            doc = dynamic_cast<document::TDocument *>(window->Document());
        }
        // Each message is recorded and answered with Ok at once, so a button that complains does
        // not wait for a user. Messages raised while the document was being created are not in the
        // list.
        previous = SetMessageHandler([this](const TMessageRequest &r) {
            messaggi << r.Text;
            return QMessageBox::Ok;
        });
        test::TestProgram::Settle();
    }
    ~Finestra() { SetMessageHandler(previous); }
    TDBVirtualNode *NodeOfKind(int kind, const Variant &key = Variant()) const
    {
        // The first match in tree order wins. With no key, kind alone decides.
        for (TDBVirtualNode *n : form->TreeForm()->DBTree.AllNodes())
            if (n->NodeType == kind && (key.IsEmpty() || n->Key.AsInteger() == key.AsInteger())) return n;
        return nullptr;
    }
    // A generator of that kind under the document's plant, focused.
    int Generatore(int tipologia, const char *nome)
    {
        TDBVirtualNode *centrale = NodeOfKind(document::tree::kCentraleTermica);
        if (!centrale) return 0;
        const int id = form->AddTreeNode(nome, document::tree::kGeneratoreTermico, centrale->Key, tipologia);
        db::TDataSet &g = doc->GeneratoriTermici;
        if (!g.Active()) g.Open();
        // The row may already exist once the node is added: it is then edited, otherwise appended
        // under the node's ID, so that node and row stay paired without a duplicate.
        if (!g.Locate("ID", id)) {
            g.Append();
            g.FieldByName("ID").SetValue(id);
        } else {
            g.Edit();
        }
        g.FieldByName("Tipologia").SetValue(tipologia);
        g.FieldByName("TipoSistema").SetValue(3);
        g.Post();
        test::TestProgram::Settle();
        // Shown afresh now that its row is complete.
        if (!form->Tree()->UserFocus(centrale)) return 0;
        test::TestProgram::Settle();
        // Looked up by ID as well as kind, because one test adds several generators to the same
        // plant and kind alone could return an earlier one.
        TDBVirtualNode *n = NodeOfKind(document::tree::kGeneratoreTermico, id);
        if (!n || !form->Tree()->UserFocus(n)) return 0;
        test::TestProgram::Settle();
        return id;
    }
    TGeneratoreFrame *Host() const
    {
        return qobject_cast<TGeneratoreFrame *>(form->TreeForm()->MultiPage->CurrentPage());
    }
    template <class T>
    T *Dettaglio() const
    {
        // Pages are nested: the tree form shows the generator frame, which shows the page of the
        // kind. Null means that either level shows something else.
        TGeneratoreFrame *h = Host();
        return h ? qobject_cast<T *>(h->MultiPage->CurrentPage()) : nullptr;
    }
    // Reads the dataset's current row, including values not yet posted; it does not look for the
    // focused node's row.
    Variant Campo(const char *nome) { return doc->GeneratoriTermici.FieldByName(nome).Value(); }
};

// Replaces the text, then raises editingFinished by hand, since typing alone emits it only on
// Enter or loss of focus.
void Digita(QLineEdit *e, const QString &testo)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, testo);
    QMetaObject::invokeMethod(e, "editingFinished");
}

} // namespace

class GeneratoreFrameTest : public QObject {
    Q_OBJECT
private slots:
    void boilerPageButtonsFillTheirFields()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(1, "Caldaia") > 0);
        QVERIFY(f.Host());
        auto *p = f.Dettaglio<TGeneratoreStandardFrame>();
        QVERIFY(p);
        QCOMPARE(p->PanelTop->text(), QString("Generatore a combustione"));

        // Without a power the default buttons say so and write nothing.
        p->findChild<QPushButton *>("btnCalcolaRTU100")->click();
        // value(0) gives an empty string when no message came, so the check fails with a readable
        // result instead of reading past the list.
        QVERIFY2(f.messaggi.value(0).startsWith("La potenza del generatore non è stata inserita"), qPrintable(f.messaggi.join("|")));
        QVERIFY(f.Campo("RTU100").IsNull());

        Digita(p->findChild<QLineEdit *>("cePotenza"), "24");
        auto *tipo = p->findChild<QComboBox *>("cbTipoCombustione");
        tipo->setCurrentIndex(tipo->findData(1));
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
        // signal is raised here.
        QMetaObject::invokeMethod(tipo, "activated", Q_ARG(int, tipo->currentIndex()));
        p->findChild<QPushButton *>("btnCalcolaRTU30")->click();
        p->findChild<QPushButton *>("btnPl0")->click();
        p->findChild<QPushButton *>("btnWPn")->click();
        // Still only the message from the first click: with the power entered, the three buttons
        // raised none.
        QCOMPARE(f.messaggi.size(), 1);
        QCOMPARE(f.Campo("Potenza").AsFloat(), 24.0);
        QCOMPARE(f.Campo("RTU30").AsFloat(), 98.4);
        QCOMPARE(f.Campo("Pl0").AsFloat(), 379.0);
        QCOMPARE(f.Campo("WPn").AsFloat(), 207.0); // a condensing boiler counts as blown-air
        // The comma is replaced so that the check holds whichever decimal separator the editor
        // shows.
        QCOMPARE(p->findChild<QLineEdit *>("ceRTU30")->text().replace(',', '.'), QString("98.4"));
        f.doc->GeneratoriTermici.Post();
        // Read again after Post, to show that the value survives being saved to the row.
        QCOMPARE(f.Campo("RTU30").AsFloat(), 98.4);
    }

    void eachKindShowsItsPage()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(7, "Collettori") > 0);
        auto *st = f.Dettaglio<TGeneratoreSTFrame>();
        QVERIFY(st);
        QCOMPARE(st->PanelTop->text(), QString("Generatore solare termico"));
        st->findChild<QPushButton *>("SpeedButton1")->click();
        QVERIFY2(f.messaggi.value(0).startsWith("Superficie captante non inserita"), qPrintable(f.messaggi.join("|")));
        Digita(st->findChild<QLineEdit *>("ceAreaCaptante"), "10");
        // The same button again, now with an area of 10: it fills WPn with 100 where the first
        // click only gave the message.
        st->findChild<QPushButton *>("SpeedButton1")->click();
        QCOMPARE(f.Campo("WPn").AsFloat(), 100.0);

        // Each call adds and focuses another generator; the typed lookup then fails unless the
        // page has changed to the new kind's class.
        QVERIFY(f.Generatore(5, "Scaldacqua") > 0);
        QVERIFY(f.Dettaglio<TGeneratoreACSFrame>());
        QVERIFY(f.Generatore(4, "Teleriscaldamento") > 0);
        QVERIFY(f.Dettaglio<TGeneratoreTeleFrame>());
        QVERIFY(f.Generatore(6, "Elettrico") > 0);
        QVERIFY(f.Dettaglio<TGeneratoreElettricoFrame>());
    }
};

KELVO_UI_TEST(GeneratoreFrameTest);

#include "GeneratoreFrameTest.moc"

// The electric generator pages as a new user meets them in the building
// window: a photovoltaic field under a new electric plant shows the
// building's photovoltaic page, its panel type and area give the peak power,
// its monthly production and albedo are stored as the loader reads them and
// come back after a cancel; a wind generator shows the generic page.

#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/GeneratoriElettrici.h"
#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"
#include "exchange/ClipboardUtils.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/frmEdificio.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmMain.h"
#include "framework/ui/qxEdit.h"
#include "lib/containers/Clipboard.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <map>
#include <optional>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::framework::TDBVirtualNode;

namespace {

// Registers the document class, its window and the generator pages before Start, so that they are
// known when the first window opens. The destructor stops the program first and then withdraws the
// window class.
class ProgramGeneratoriElettrici : public test::TestProgram {
public:
    ProgramGeneratoriElettrici()
    {
        kelvo::document::RegisterDocumentClass();
        RegisterDocumentForm();
        RegistraPagineGeneratoriElettrici();
        Start();
    }
    ~ProgramGeneratoriElettrici()
    {
        Stop();
        SetProgramDocumentFormClass(nullptr);
    }
};

// A new document's window with its building form and document. It records messages and answers
// them with Ok, and restores the previous handler at the end. The pointers stay null if a cast
// fails, so tests check form before going on.
struct FinestraGeneratoreElettrico {
    TDocumentForm *window = nullptr;
    TEdificioForm *form = nullptr;
    document::TDocument *doc = nullptr;
    QStringList messaggi;
    TMessageHandler previous;
    int centrale = 0;

    FinestraGeneratoreElettrico()
    {
        window = qobject_cast<TDocumentForm *>(TDocumentFormBase::NewDocument());
        if (window) {
            form = qobject_cast<TEdificioForm *>(window->ChildForm());
            doc = dynamic_cast<document::TDocument *>(window->Document());
        }
        previous = SetMessageHandler([this](const TMessageRequest &r) {
            messaggi << r.Text;
            return QMessageBox::Ok;
        });
        test::TestProgram::Settle();
    }
    ~FinestraGeneratoreElettrico() { SetMessageHandler(previous); }
    // First node of that kind, or the one with that key as well when a key is given. Null if there
    // is none.
    TDBVirtualNode *NodeOfKind(int kind, const Variant &key = Variant()) const
    {
        for (TDBVirtualNode *n : form->TreeForm()->DBTree.AllNodes())
            if (n->NodeType == kind && (key.IsEmpty() || n->Key.AsInteger() == key.AsInteger())) return n;
        return nullptr;
    }
    // Opens every folder above the node and then focuses it as a user would. False when the node
    // is missing or the focus is refused.
    bool Focus(int kind, int id)
    {
        TDBVirtualNode *n = NodeOfKind(kind, id);
        if (!n) return false;
        for (TDBVirtualNode *a = n->Parent(); a && !a->IsHiddenRoot(); a = a->Parent()) form->Tree()->UserExpand(a);
        if (!form->Tree()->UserFocus(n)) return false;
        test::TestProgram::Settle();
        return true;
    }
    // An electric generator of that kind under a new electric plant, focused.
    int Generatore(int tipologia, const char *nome)
    {
        // The electric plant is made once and kept in centrale, so further generators go under the
        // same one. A result of 0 means that a step failed.
        if (!centrale) {
            TDBVirtualNode *cartella = NodeOfKind(document::tree::kCentraliElettriche);
            if (!cartella) return 0;
            centrale = form->AddTreeNode("Centrale elettrica", 115, cartella->Key, 1);
            db::TDataSet &c = doc->CentraliElettriche;
            if (!c.Active()) c.Open();
            // The row may already exist once the node has been added; it is appended only when
            // missing, so the id is never inserted twice.
            if (!c.Locate("ID", centrale)) {
                c.Append();
                c.FieldByName("ID").SetValue(centrale);
                c.Post();
            }
        }
        const int id = form->AddTreeNode(nome, 57, centrale, tipologia);
        db::TDataSet &g = doc->GeneratoriElettrici;
        if (!g.Active()) g.Open();
        if (!g.Locate("ID", id)) {
            g.Append();
            g.FieldByName("ID").SetValue(id);
        } else {
            g.Edit();
        }
        // The kind is written to the row as well as to the node, since the page is chosen by the
        // Tipologia of the row.
        g.FieldByName("Tipologia").SetValue(tipologia);
        g.Post();
        test::TestProgram::Settle();
        // Shown afresh now that its row is complete.
        if (!Focus(115, centrale)) return 0;
        return Focus(57, id) ? id : 0;
    }
    // The outer page of the generator, which holds the page for its kind in a MultiPage of its
    // own. Null when another page is showing.
    TGeneratoreEnergiaElettricaFrameBase *Host() const
    {
        return qobject_cast<TGeneratoreEnergiaElettricaFrameBase *>(form->TreeForm()->MultiPage->CurrentPage());
    }
    // The inner page as a T, or null if there is no host or the page is of another class.
    template <class T>
    T *Dettaglio() const
    {
        TGeneratoreEnergiaElettricaFrameBase *h = Host();
        return h ? qobject_cast<T *>(h->MultiPage->CurrentPage()) : nullptr;
    }
    // Value of the current generator in the dataset, including an edit that is still open, so it
    // can be read before Post.
    Variant Campo(const char *nome) { return doc->GeneratoriElettrici.FieldByName(nome).Value(); }
};

// Types over the selected content, or deletes it for an empty text. Enter then commits the value,
// as when a user leaves the box.
void DigitaOCancella(QLineEdit *e, const QString &testo)
{
    e->setFocus();
    e->selectAll();
    if (testo.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, testo);
    QTest::keyClick(e, Qt::Key_Return);
}

// Picks an entry by its data. Qt emits activated only for a choice made by the user, so it is
// raised here by hand after the index is set; a handler on that signal would not run otherwise.
void ScegliVoce(QComboBox *c, const QVariant &dato)
{
    c->setCurrentIndex(c->findData(dato));
    QMetaObject::invokeMethod(c, "activated", Q_ARG(int, c->currentIndex()));
}

// The clipboard of the energy program, under the maker's private format.
class Appunti : public containers::TClipboard {
public:
    // Puts itself in place of the current clipboard, if there is one, and the destructor restores
    // it, so the system clipboard is not involved.
    Appunti() : previous_(containers::HasClipboard() ? &containers::Clipboard() : nullptr) { containers::SetClipboard(this); }
    ~Appunti() override { containers::SetClipboard(previous_); }
    void SetFormatData(const std::string &format, const std::string &bytes) override { data[format] = bytes; }
    std::optional<std::string> GetFormatData(const std::string &format) const override
    {
        // A format that was never set gives no value, which differs from a format set to an empty
        // string.
        auto it = data.find(format);
        return it == data.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::map<std::string, std::string> data;

private:
    containers::TClipboard *previous_;
};

std::string Ripeti(const std::string &s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

} // namespace

// Each slot starts its own program and window, declared in that order so that the window goes
// first.
class GeneratoreElettricoFrameTest : public QObject {
    Q_OBJECT
private slots:
    // Takes a photovoltaic field through its peak power, efficiency, albedo and monthly
    // production, including what a cancelled edit restores.
    void photovoltaicFieldGetsItsPowerAndSeries()
    {
        ProgramGeneratoriElettrici program;
        FinestraGeneratoreElettrico f;
        QVERIFY(f.form);
        const int id = f.Generatore(1, "Campo fotovoltaico");
        QVERIFY(id > 0);
        // On failure the message names the class of the page that is showing, or "none".
        QVERIFY2(f.Host(), f.form->TreeForm()->MultiPage->CurrentPage()
                               ? f.form->TreeForm()->MultiPage->CurrentPage()->metaObject()->className()
                               : "none");
        auto *p = f.Dettaglio<TEdificioGeneratoreFVFrame>();
        QVERIFY(p);
        QCOMPARE(p->PanelTop->text(), QString("Generatore fotovoltaico"));
        QCOMPARE(p->lblGriglia->text(), QString("Energia prodotta dal generatore fotovoltaico [kWh]"));

        // Cadmium telluride on 20 m2.
        ScegliVoce(p->cbTipoCalcoloPotenza, 0);
        ScegliVoce(p->cbTipoCelle, 5);
        DigitaOCancella(p->ceAreaCaptante, "20");
        // The cell type sets the factor 0.095, and the power is 0.095 x 20 = 1.9.
        QCOMPARE(f.Campo("FattorePotenza").AsFloat(), 0.095);
        QCOMPARE(f.Campo("Potenza").AsFloat(), 1.9);
        QVERIFY(p->cePotenza->isReadOnly());
        // Very ventilated modules lock the efficiency at 0.8.
        ScegliVoce(p->cbIntegrazione, 2);
        QCOMPARE(f.Campo("EfficienzaSistema").AsFloat(), 0.8);
        QVERIFY(p->ceEfficienzaSistema->isReadOnly());
        // Albedo 0.2 in every month.
        for (int m = 0; m < 12; ++m) p->GridAlbedo->item(0, m)->setData(Qt::EditRole, 0.2);
        QCOMPARE(p->ceAlbedoMedio->EditValue().AsFloat(), 0.2);
        f.doc->GeneratoriElettrici.Post();
        // The series is one string with four characters a month, "0.20", and no separators, 48
        // characters in all.
        QCOMPARE(f.Campo("Albedo").AsString(), Ripeti("0.20", 12));
        // Nothing typed in the production grid: twelve zeros in five characters.
        QCOMPARE(f.Campo("Epv").AsString(), Ripeti("    0", 12));

        // Clearing the area clears the power.
        DigitaOCancella(p->ceAreaCaptante, "");
        // An empty area leaves the power null and not 0. Cancel then brings back the posted 1.9.
        QVERIFY(f.Campo("Potenza").IsNull());
        f.doc->GeneratoriElettrici.Cancel();
        QCOMPARE(f.Campo("Potenza").AsFloat(), 1.9);

        // Production typed by hand.
        ScegliVoce(p->cbMetodoCalcolo, 1);
        // Method 1 brings the page with the editable production grid to the front.
        QCOMPARE(p->pcMetodo->currentIndex(), 1);
        p->GridView->item(0, 0)->setData(Qt::EditRole, 1234.0);
        // 99999 fills the five characters of a month completely.
        p->GridView->item(0, 11)->setData(Qt::EditRole, 99999.0);
        // An edit in the grid must put the dataset in edit, or there would be nothing to post.
        QCOMPARE(f.doc->GeneratoriElettrici.State(), db::dsEdit);
        f.doc->GeneratoriElettrici.Post();
        // January is padded on the left to five characters, ten empty months follow, and December
        // takes its full width: 1 + 10 + 1 = 12 months.
        QCOMPARE(f.Campo("Epv").AsString(), " 1234" + Ripeti("    0", 10) + "99999");

        // A cancelled edit shows the stored values again.
        p->GridView->item(0, 0)->setData(Qt::EditRole, 5.0);
        p->GridAlbedo->item(0, 3)->setData(Qt::EditRole, 0.9);
        f.doc->GeneratoriElettrici.Cancel();
        // The grids are not bound field by field, so they have to be filled again from the stored
        // strings after Cancel, and the mean with them.
        QCOMPARE(p->GridView->item(0, 0)->data(Qt::EditRole).toDouble(), 1234.0);
        QCOMPARE(p->GridAlbedo->item(0, 3)->data(Qt::EditRole).toDouble(), 0.2);
        QCOMPARE(p->ceAlbedoMedio->EditValue().AsFloat(), 0.2);
        QVERIFY(f.messaggi.isEmpty());
    }

    // First four contents that must be refused without touching the row, then one that is
    // accepted.
    void productionDataArePastedFromTheClipboard()
    {
        ProgramGeneratoriElettrici program;
        FinestraGeneratoreElettrico f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(1, "Campo fotovoltaico") > 0);
        auto *p = f.Dettaglio<TEdificioGeneratoreFVFrame>();
        QVERIFY(p);
        Appunti appunti;
        const QString avviso = QString::fromUtf8(editor::impianti::kMsgProduzioneNonTrovata);
        // Nothing on the clipboard, a document of another kind, another root, bytes that are no XML.
        for (const std::string &contenuto :
             {std::string(), std::string("<Tessaril id=\"Solare\"><Generatore/></Tessaril>"),
              std::string("<documento id=\"Fotovoltaico\"><Generatore/></documento>"), std::string("<non xml")}) {
            appunti.data.clear();
            // The empty string stands for a clipboard without the format: nothing is set at all.
            if (!contenuto.empty()) appunti.data[exchange::kTessarilClipboardFormat] = contenuto;
            try {
                p->btnPasteClick();
                // Reached only if the paste does not throw. The refusal is an EWarning with the
                // same text in all four cases.
                QFAIL("the paste must refuse it");
            } catch (const EWarning &e) {
                QCOMPARE(QString::fromStdString(e.what()), avviso);
            }
            // A refused paste must not leave the row in edit.
            QCOMPARE(f.doc->GeneratoriElettrici.State(), db::dsBrowse);
        }

        // Months are elements with Italian three-letter names. January and July get values of
        // their own, so a shifted or swapped month would show.
        std::string mesi;
        for (const char *m : {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"})
            mesi += std::string("<") + m + ">" + (std::string(m) == "gen" ? "150" : std::string(m) == "lug" ? "420" : "10") +
                    "</" + m + ">";
        appunti.data[exchange::kTessarilClipboardFormat] =
            "<Tessaril id=\"Fotovoltaico\"><Generatore><Note>Tetto sud</Note><Efv>" + mesi + "</Efv></Generatore></Tessaril>";
        p->btnPasteClick();
        // The paste fills the open edit and does not post, so the user can still cancel it.
        QCOMPARE(f.doc->GeneratoriElettrici.State(), db::dsEdit);
        QCOMPARE(p->pcMetodo->currentIndex(), 1);
        f.doc->GeneratoriElettrici.Post();
        // Pasting switches the generator to production typed by hand, as the grid's page showed
        // above.
        QCOMPARE(f.Campo("MetodoCalcolo").AsInteger(), 1);
        QCOMPARE(f.Campo("Note").AsString(), std::string("Tetto sud"));
        // January 150, five months of 10, July 420, five months of 10, five characters each.
        QCOMPARE(f.Campo("Epv").AsString(), "  150" + Ripeti("   10", 5) + "  420" + Ripeti("   10", 5));
    }

    // A kind without a page of its own uses the generic one, with title and grid label worded for
    // wind.
    void windGeneratorShowsTheGenericPage()
    {
        ProgramGeneratoriElettrici program;
        FinestraGeneratoreElettrico f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(2, "Eolico") > 0);
        auto *p = f.Dettaglio<TGeneratoreEnergiaElettricaFrame>();
        QVERIFY(p);
        // The photovoltaic page must not appear here, even as a subclass of the generic one.
        QVERIFY(!qobject_cast<TGeneratoreFVFrame *>(p));
        QCOMPARE(p->PanelTop->text(), QString("Generatore eolico"));
        QCOMPARE(p->lblGriglia->text(), QString("Energia prodotta dal generatore eolico [kWh]"));
        p->GridView->item(0, 5)->setData(Qt::EditRole, 321.0);
        f.doc->GeneratoriElettrici.Post();
        // Column 5 is June: five empty months before it and six after.
        QCOMPARE(f.Campo("Epv").AsString(), Ripeti("    0", 5) + "  321" + Ripeti("    0", 6));
        // A kind outside 1..3 has no page.
        f.doc->GeneratoriElettrici.Edit();
        f.doc->GeneratoriElettrici.FieldByName("Tipologia").SetValue(4);
        f.doc->GeneratoriElettrici.Post();
        // For kind 4 the call still returns true, but no page is left in front.
        QVERIFY(f.Host()->ActivatePage(false));
        QVERIFY(!f.Host()->MultiPage->CurrentPage());
    }
};

KELVO_UI_TEST(GeneratoreElettricoFrameTest);
#include "GeneratoreElettricoFrameTest.moc"

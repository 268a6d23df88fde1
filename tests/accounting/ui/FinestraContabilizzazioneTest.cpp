// The accounting window as a new user meets it: an accounting document opens
// in it with the tree its document builds, icons and the options' visibility;
// the ribbon and the menus follow the focused node; elements are added,
// renamed, moved, duplicated and deleted from the menus, and stay so after
// saving, closing and reopening. Also the pages' own commands.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "accounting/ContabilizzazioneFinestra.h"
#include "accounting/ui/PagineContabilizzazione.h"
#include "accounting/ui/frmContabilizzazione.h"
#include "framework/ui/qxEdit.h"
#include "framework/ui/qxRibbon.h"
#include "lib/db/GenUtilsDB.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QTest>

using namespace kelvo;
using namespace kelvo::framework::ui;
using namespace kelvo::accounting;
using namespace kelvo::accounting::nodi;
using kelvo::accounting::ui::TContabilizzazioneForm;

namespace {

struct Programma : kelvo::editor::ui::testing::ProgrammaEdificio {
    Programma() { kelvo::accounting::ui::RegistraFinestraContabilizzazione(); }
    ~Programma() { kelvo::editor::ui::RegistraFinestraFiglia(3, nullptr); }
};

// A new accounting document's window; names asked are taken in order.
struct Finestra {
    kelvo::editor::ui::TDocumentForm *window = nullptr;
    TContabilizzazioneForm *form = nullptr;
    document::TDocument *doc = nullptr;
    std::deque<QString> names;
    QStringList told;

    explicit Finestra(bool nuovo = true)
    {
        if (!nuovo) return;
        Attach(TDocumentFormBase::NewDocument([](framework::TDocumentBase &d) {
            db::TDataSet &g = d.DatiGenerali;
            g.Edit();
            g.FieldByName("ID").SetAsInteger(3);
            g.Post();
        }));
    }
    void Attach(TDocumentFormBase *w)
    {
        window = qobject_cast<kelvo::editor::ui::TDocumentForm *>(w);
        form = window ? qobject_cast<TContabilizzazioneForm *>(window->ChildForm()) : nullptr;
        doc = window ? dynamic_cast<document::TDocument *>(window->Document()) : nullptr;
        if (!form) return;
        form->AskName = [this](const QString &, QString &name) {
            if (names.empty()) return false;
            name = names.front();
            names.pop_front();
            return true;
        };
        form->Confirm = [](const QString &) { return true; };
        form->Inform = [this](const QString &text, bool) { told << text; };
        test::TestProgram::Settle();
    }
    framework::TDBVirtualNode *NodeOfKind(int kind, int nth = 0) const
    {
        for (framework::TDBVirtualNode *n : form->TreeForm()->DBTree.AllNodes())
            if (n->NodeType == kind && nth-- == 0) return n;
        return nullptr;
    }
    bool Focus(framework::TDBVirtualNode *node) const
    {
        const bool ok = node && form->Tree()->UserFocus(node);
        test::TestProgram::Settle();
        return ok;
    }
    bool Focus(int kind, int nth = 0) const { return Focus(NodeOfKind(kind, nth)); }
    QStringList MenuItems() const
    {
        QStringList r;
        for (QAction *a : form->ContextMenu()->actions())
            if (!a->isSeparator()) r << a->objectName();
        return r;
    }
    // Runs the context-menu item; the focused ID afterwards, 0 when not offered.
    int Menu(const QString &item, const QString &name = {})
    {
        if (!name.isEmpty()) names.push_back(name);
        for (QAction *a : form->ContextMenu()->actions())
            if (a->objectName() == item) {
                a->trigger();
                test::TestProgram::Settle();
                return form->FocusedID();
            }
        return 0;
    }
    void Options(std::initializer_list<std::pair<const char *, bool>> values)
    {
        db::TDataSet &o = doc->Contabilizzazione_DatiGenerali;
        o.Edit();
        for (const auto &[f, v] : values) o.FieldByName(f).SetAsBoolean(v);
        o.Post();
        form->ReloadTree();
        test::TestProgram::Settle();
    }
    int Count(const std::string &sql, const Variant &p = Variant()) const
    {
        return db::LookupValue(doc->Connection, sql, p).AsInteger();
    }
    QString Name(int id) const
    {
        return QString::fromStdString(
            db::LookupValue(doc->Connection, "SELECT Nome FROM Contabilizzazione_Tree WHERE ID = ?", Variant(id)).AsString());
    }
};

} // namespace

class FinestraContabilizzazioneTest : public QObject {
    Q_OBJECT
private slots:
    void anAccountingDocumentOpensInThisWindowWithItsTree()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        const auto nodes = f.form->TreeForm()->DBTree.AllNodes();
        QCOMPARE(int(nodes.size()), 29);
        for (framework::TDBVirtualNode *n : nodes) {
            int image = -2;
            f.form->Tree()->Model().OnGetImageIndex(n, image);
            QCOMPARE(image, IconaMostrata(IconaTipo(n->NodeType), n->Expanded()));
            QVERIFY(!f.form->Tree()->Model().Images.at(size_t(IconaTipo(n->NodeType))).isNull());
        }
        // The root reads "Contabilizzazione" whatever its Nome.
        db::ExecSQLParams(f.doc->Connection, "UPDATE Contabilizzazione_Tree SET Nome = 'Altro' WHERE Tipo = 200");
        db::RequeryDataSet(f.doc->Contabilizzazione_Tree);
        f.form->ReloadTree();
        QCOMPARE(QString::fromStdString(f.form->TreeForm()->DBTree.FirstTopLevel()->Text), QString("Contabilizzazione"));
        QVERIFY(f.window->btnContabilizzazione->isVisible());
        QVERIFY(f.window->btnContabilizzazione->isChecked());
    }

    void theOptionsShowAndHideNodes()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        f.Options({{"Previsionale", false}, {"Consuntivo", false}, {"LocaliUsoCollettivo", false},
                   {"Ripartitori", false}, {"Termoregolazione", false}, {"ImpiantoRadiatori", false}});
        for (int k : {Sistema, Vettori, ContPrevisionale, Stagioni, RipPrevisionale, RipConsuntivo, Locali, DatiImpianto,
                      Componenti})
            QVERIFY2(f.form->IsNodeHidden(f.NodeOfKind(k)), qPrintable(QString::number(k)));
        QVERIFY(!f.form->IsNodeHidden(f.NodeOfKind(Edificio)));
        f.Options({{"Consuntivo", true}, {"LocaliUsoCollettivo", true}, {"Ripartitori", true}});
        for (int k : {Sistema, Vettori, Stagioni, RipConsuntivo, Locali, DatiImpianto, Componenti})
            QVERIFY2(!f.form->IsNodeHidden(f.NodeOfKind(k)), qPrintable(QString::number(k)));
        QVERIFY(f.form->IsNodeHidden(f.NodeOfKind(Radiatori)));
    }

    void theRibbonAndTheMenusFollowTheFocusedNode()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        f.Options({{"LocaliUsoCollettivo", true}});
        QVERIFY(f.Focus(Edificio));
        QVERIFY(!f.window->btnMoveUp->isEnabled());
        QVERIFY(f.window->btnElimina->isEnabled());
        QVERIFY(f.window->btnRename->isEnabled());
        QVERIFY(!f.window->btnExport->isEnabled());
        QVERIFY(!f.window->btnRotate->isVisible());
        QVERIFY(f.Focus(Generatori));
        QVERIFY(f.window->btnNuovo->isEnabled());
        QStringList nuovi;
        for (QAction *a : f.window->NewPopupMenu->actions()) nuovi << a->objectName();
        QCOMPARE(nuovi, QStringList({"btnNuovaCaldaia", "btnNuovaPompa", "btnNuovoCogeneratore",
                                     "btnNuovoTeleriscaldamento", "btnNuovoGeneratoreST"}));
        QVERIFY(f.MenuItems().contains("btnImportaGeneratore"));
        // A unit with allocators offers its six named rooms.
        db::ExecSQLParams(f.doc->Connection, "UPDATE Contabilizzazione_Subalterni SET ContatoreRiscaldamento = 2");
        QVERIFY(f.Focus(Subalterno));
        for (const char *s : {"btnInserisciRadiatoreCucina", "btnInserisciRadiatoreSoggiorno", "btnInserisciRadiatoreBagno",
                              "btnInserisciRadiatoreCameraLetto", "btnInserisciRadiatoreCameretta",
                              "btnInserisciRadiatoreCorridoio"})
            QVERIFY2(f.MenuItems().contains(s), s);
        QVERIFY(!f.form->TreeForm()->IsMovableNode(f.form->TreeForm()->DBTree, f.NodeOfKind(Condominio)));
    }

    // As a new user: a second building with two units, a boiler, a radiator
    // type and a season; renamed, moved, duplicated, deleted; saved, closed
    // and reopened.
    void aUserBuildsTheCondominiumAndFindsItAgain()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        f.Options({{"Consuntivo", true}, {"Termoregolazione", true}, {"ImpiantoRadiatori", true}});
        QVERIFY(f.Focus(Condominio));
        const int building = f.Menu("btnNuovoEdificio", "Edificio B");
        QVERIFY(building);
        const int u1 = f.Menu("btnNuovoSubalterno", "Interno 1");
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(building))));
        const int u2 = f.Menu("btnNuovoSubalterno", "Interno 2");
        QVERIFY(u1 && u2 && u1 != u2);
        QCOMPARE(f.Count("SELECT ParentID FROM Contabilizzazione_Subalterni WHERE ID = ?", u2), building);
        QVERIFY(f.Focus(Generatori));
        const int boiler = f.Menu("btnNuovaCaldaia", "Caldaia");
        QCOMPARE(f.Count("SELECT Tipologia FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", boiler), 1);
        QVERIFY(f.Focus(Radiatori));
        const int radiator = f.Menu("btnNuovoRadiatore", "Tubolare");
        QVERIFY(radiator);
        QVERIFY(f.Focus(Stagioni));
        const int season = f.Menu("btnInserisciStagione", "2024/2025");
        QVERIFY(season);

        // Renamed, moved, duplicated, deleted.
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(u2))));
        f.names.push_back("Attico");
        f.window->btnRename->trigger();
        test::TestProgram::Settle();
        QCOMPARE(f.Name(u2), QString("Attico"));
        QVERIFY(f.window->btnMoveUp->isEnabled());
        f.window->btnMoveUp->trigger();
        test::TestProgram::Settle();
        QVERIFY(f.Count("SELECT Posizione FROM Contabilizzazione_Tree WHERE ID = ?", u2) <
                f.Count("SELECT Posizione FROM Contabilizzazione_Tree WHERE ID = ?", u1));
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(radiator))));
        f.window->btnDuplicate->trigger();
        test::TestProgram::Settle();
        const int copy = f.form->FocusedID();
        QVERIFY(copy != radiator);
        QCOMPARE(f.Name(copy), QString("Tubolare [1]"));
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(u1))));
        QVERIFY(f.form->Elimina());
        QCOMPARE(f.Count("SELECT COUNT(*) FROM Contabilizzazione_Subalterni WHERE ID = ?", u1), 0);

        const QString file = QString::fromStdString(program.Doc("Condominio.kvdoc3"));
        f.window->SaveAs(file);
        f.window->CloseDocument();
        test::TestProgram::Settle();
        TDocumentFormBase *reopened = TDocumentFormBase::OpenDocument(file);
        test::TestProgram::Settle();
        QVERIFY(reopened);
        Finestra g(false);
        g.Attach(reopened);
        QVERIFY(g.form);
        for (int id : {building, u2, boiler, radiator, copy, season})
            QVERIFY2(g.form->TreeForm()->DBTree.LoadPathTo(Variant(id)), qPrintable(QString::number(id)));
        QVERIFY(!g.form->TreeForm()->DBTree.LoadPathTo(Variant(u1)));
        QCOMPARE(g.Name(u2), QString("Attico"));
        QCOMPARE(g.Count("SELECT COUNT(*) FROM Contabilizzazione_CorpiScaldanti"), 2);
        QCOMPARE(g.Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni WHERE ID = ?", season), 1);
        QCOMPARE(g.Count("SELECT ParentID FROM Contabilizzazione_Subalterni WHERE ID = ?", u2), building);
    }

    void anExportTellsWhatHappened()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        f.Options({{"Termoregolazione", true}, {"ImpiantoRadiatori", true}});
        QVERIFY(f.Focus(Radiatori));
        QVERIFY(f.Menu("btnNuovoRadiatore", "Piastra"));
        QVERIFY(f.window->btnExport->isEnabled());
        f.form->Esporta();
        QCOMPARE(f.told, QStringList({QString::fromUtf8(kEsportazioneRiuscita)}));
        // A radiator whose row is gone is not exported, and the user hears so.
        const int orphan = f.doc->AddContTreeNode("Senza riga", f.NodeOfKind(Radiatori)->Key, Radiatore, 9);
        f.form->ReloadTree();
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.LoadPathTo(Variant(orphan))));
        f.told.clear();
        f.form->Esporta();
        QCOMPARE(f.told, QStringList({QString::fromUtf8(kElementoNonTrovato)}));
    }

    void typedHeatNeedsGiveTheUnitsShares()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        f.Options({{"Previsionale", true}, {"ClimatizzazioneInvernale", true}, {"ACS", true}});
        QVERIFY(f.Focus(Subalterno));
        auto *page = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneSubalternoFrame *>();
        QVERIFY(page);
        QVERIFY(page->edQuicli->isEnabled());
        struct Case {
            const char *cli, *acs;
            double kcli, kacs;
        };
        for (const Case &c : {Case {"600", "200", 0.75, 0.25}, Case {"0", "0", 0, 0}}) {
            page->edQuicli->selectAll();
            QTest::keyClicks(page->edQuicli, c.cli);
            page->edQuiacs->selectAll();
            QTest::keyClicks(page->edQuiacs, c.acs);
            QCOMPARE(db::VarToFloatZero(page->Campo("kcli")), c.kcli);
            QCOMPARE(db::VarToFloatZero(page->Campo("kacs")), c.kacs);
        }
        f.form->CancelChanges();
    }

    void theBuildingPageCopiesTheAddressOnly()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        db::TDataSet &g = f.doc->DatiGenerali;
        g.Edit();
        g.FieldByName("Indirizzo").SetAsString("Via Roma");
        g.FieldByName("Civico").SetAsString("12");
        g.FieldByName("Comune").SetAsString("Torino");
        g.Post();
        QVERIFY(f.Focus(Edificio));
        auto *page = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneEdificioFrame *>();
        QVERIFY(page);
        page->edDenominazione->setText("Condominio Aurora");
        QTest::keyClick(page->edDenominazione, Qt::Key_Tab);
        page->btnInfo->click();
        test::TestProgram::Settle();
        QCOMPARE(page->edIndirizzo->text(), QString("Via Roma"));
        QCOMPARE(page->edCivico->text(), QString("12"));
        f.form->PostChanges();
        const int id = f.NodeOfKind(Edificio)->Key.AsInteger();
        QCOMPARE(QString::fromStdString(db::LookupValue(f.doc->Connection,
                                                        "SELECT Indirizzo FROM Contabilizzazione_Edifici WHERE ID = ?",
                                                        Variant(id))
                                            .AsString()),
                 QString("Via Roma"));
    }
};

KELVO_UI_TEST(FinestraContabilizzazioneTest);

#include "FinestraContabilizzazioneTest.moc"

// The building window's element commands as a user runs them: a wall and a
// window of the project put in a room through the import palette, a zone
// moved and duplicated in the tree, a room removed from the tree's menu, the
// rooms turned with the rotation dialog.

#include "AnswerDialog.h"
#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "editor/ui/dialoghi/dlgRuotaLocali.h"
#include "framework/ui/frmArchiveBase.h"
#include "lib/db/GenUtilsData.h"

#include <QButtonGroup>
#include <QTest>
#include <QTreeWidget>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::framework::TDBVirtualNode;
using kelvo::framework::TDropEffect;
using kelvo::framework::TDropMode;

namespace {

using Program = kelvo::editor::ui::testing::ProgrammaEdificio;
using Finestra = kelvo::editor::ui::testing::FinestraEdificio;

Variant ValoreFinestra(Finestra &f, const std::string &sql, const Variant &p = Variant())
{
    return db::LookupValue(f.doc->Connection, sql, p);
}

TDBVirtualNode *Nodo(Finestra &f, int id) { return f.form->TreeForm()->DBTree.FindNodeByKey(Variant(id)); }

// The node in sight, as a user reaches it before clicking it.
TDBVirtualNode *Visibile(Finestra &f, int id)
{
    TDBVirtualNode *n = Nodo(f, id);
    for (TDBVirtualNode *p = n ? n->Parent() : nullptr; p && !p->IsHiddenRoot(); p = p->Parent())
        f.form->Tree()->UserExpand(p);
    return n;
}

// A building with its unit, zone and room; answers the room.
int Locale(Finestra &f)
{
    f.Focus(119);
    f.Menu("btnNuovoEdificio", "Palazzina");
    f.Menu("btnNuovoSubalterno", "Interno 1");
    f.Menu("btnNuovaZona", "Zona giorno");
    return f.Menu("btnNuovoLocaleRisc", "Soggiorno");
}

// The element focused in the open palette goes where the project tree's focus is.
bool Importa(TDBVirtualNode *(*trova)(TArchiveFormBase &, int), int tipo)
{
    TArchiveFormBase *palette = CurrentArchiveForm();
    if (!palette) return false;
    palette->Tree->Data().FullExpand();
    TDBVirtualNode *n = trova(*palette, tipo);
    if (!n || !palette->Tree->UserFocus(n)) return false;
    palette->btnImportClick();
    test::TestProgram::Settle();
    return true;
}

TDBVirtualNode *DiTipo(TArchiveFormBase &palette, int tipo)
{
    for (TDBVirtualNode *n : palette.Tree->Data().AllNodes())
        if (n->NodeType == tipo) return n;
    return nullptr;
}

} // namespace

class EdificioComandiTest : public QObject {
    Q_OBJECT
private slots:
    void aWallAndAWindowOfTheProjectGoIntoARoomThroughThePalette()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        const int locale = Locale(f);
        QVERIFY(f.Focus(108));
        const int parete = f.Menu("btnNuovaParete", "Muro");
        QVERIFY(parete > 0);
        QVERIFY(f.Focus(108));
        const int nuova = f.Menu("btnNuovaParete", "Muro nuovo");
        QVERIFY(nuova > 0);
        QVERIFY(f.Focus(113));
        const int finestra = f.Menu("btnNuovaFinestra", "Vasistas");
        QVERIFY(finestra > 0);
        db::ExecSQLParams(f.doc->Connection, "UPDATE Finestre SET AreaTotale = 1.2 WHERE ID = ?", finestra);

        // The room offers the wall palette on the project's own walls.
        QVERIFY(f.Focus(Visibile(f, locale)));
        QVERIFY(f.MenuItems().contains("btnAddParete"));
        f.Menu("btnAddParete", "");
        TArchiveFormBase *palette = CurrentArchiveForm();
        QVERIFY(palette);
        QCOMPARE(palette->GetArchiveSource(), int(framework::asDocument));
        QVERIFY(palette->windowTitle().startsWith("Importazione"));
        QVERIFY(Importa(DiTipo, 50));
        const Variant struttura = ValoreFinestra(f, "SELECT ID FROM Stanze_Strutture WHERE ParentID = ?", locale);
        QVERIFY(!struttura.IsNullOrEmpty());
        QCOMPARE(ValoreFinestra(f, "SELECT StructID FROM Stanze_Strutture WHERE ID = ?", struttura).AsInteger(), parete);
        QCOMPARE(QString::fromStdString(f.doc->GetTreeNodeName(struttura)), QString("Muro"));
        QCOMPARE(ValoreFinestra(f, "SELECT Tipo FROM Tree WHERE ID = ?", struttura).AsInteger(), 127);
        db::ExecSQLParams(f.doc->Connection, "UPDATE Stanze_Strutture SET AreaLorda = 10, Area = 10 WHERE ID = ?",
                          struttura);

        // On the room structure the window palette, then the window goes in.
        f.form->TreeForm()->DBTree.RefreshTree();
        QVERIFY(f.Focus(Visibile(f, struttura.AsInteger())));
        QVERIFY(f.MenuItems().contains("btnAddFinestra"));
        f.Menu("btnAddFinestra", "");
        QVERIFY(CurrentArchiveForm() != palette);
        palette = CurrentArchiveForm();
        test::TestProgram::Settle();
        QVERIFY(Importa(DiTipo, 53));
        const Variant apertura =
            ValoreFinestra(f, "SELECT ID FROM Stanze_Strutture_Serramenti WHERE ParentID = ?", struttura);
        QVERIFY(!apertura.IsNullOrEmpty());
        QCOMPARE(ValoreFinestra(f, "SELECT StructID FROM Stanze_Strutture_Serramenti WHERE ID = ?", apertura).AsInteger(),
                 finestra);
        QCOMPARE(ValoreFinestra(f, "SELECT Area FROM Stanze_Strutture_Serramenti WHERE ID = ?", apertura).AsFloat(), 1.2);
        QCOMPARE(ValoreFinestra(f, "SELECT Area FROM Stanze_Strutture WHERE ID = ?", struttura).AsFloat(), 8.8);
        QCOMPARE(ValoreFinestra(f, "SELECT COUNT(*) FROM Tree WHERE Tipo = 130").AsInteger(), 1);
        QCOMPARE(ValoreFinestra(f, "SELECT COUNT(*) FROM Finestre").AsInteger(), 1);
        QVERIFY(Nodo(f, apertura.AsInteger()));
        palette->ReleaseArchive();
        test::TestProgram::Settle();

        // "Sostituisci elemento" on the room's wall: its node takes the new wall's name at once.
        QVERIFY(f.Focus(Visibile(f, struttura.AsInteger())));
        TqxBarItem *sostituisci = f.window->Item("btnReplace");
        QVERIFY(sostituisci);
        QVERIFY(sostituisci->isEnabled());
        sostituisci->trigger();
        test::TestProgram::Settle();
        palette = CurrentArchiveForm();
        QVERIFY(palette);
        QCOMPARE(palette->btnImport->text(), QString("Sostituisci"));
        QVERIFY(Importa(
            [](TArchiveFormBase &p, int) -> TDBVirtualNode * {
                for (TDBVirtualNode *n : p.Tree->Data().AllNodes())
                    if (n->Text == "Muro nuovo") return n;
                return nullptr;
            },
            0));
        QCOMPARE(ValoreFinestra(f, "SELECT StructID FROM Stanze_Strutture WHERE ID = ?", struttura).AsInteger(), nuova);
        TDBVirtualNode *sostituita = Nodo(f, struttura.AsInteger());
        QVERIFY(sostituita);
        QCOMPARE(QString::fromStdString(sostituita->Text), QString("Muro nuovo"));
        // The replacement let the palette go.
        test::TestProgram::Settle();
    }

    void aZoneMovesToTheFolderOnlyAsAMoveAndIsDuplicated()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        Locale(f);
        const int zona = ValoreFinestra(f, "SELECT ID FROM Tree WHERE Nome = 'Zona giorno'").AsInteger();
        TEdificioTree *tree = f.form->TreeForm();
        QVERIFY(f.Focus(Nodo(f, zona)));
        TDBVirtualNode *cartella = f.NodeOfKind(121);
        QVERIFY(cartella);
        tree->SetDragSource(&tree->DBTree);
        TDropEffect copia = TDropEffect::Copy, sposta = TDropEffect::Move;
        QCOMPARE(int(tree->DropModeFor(&tree->DBTree, cartella, TDropMode::Below, copia)), int(TDropMode::Nowhere));
        QCOMPARE(int(tree->DropModeFor(&tree->DBTree, cartella, TDropMode::Below, sposta)), int(TDropMode::OnNode));

        // Duplicated in its unit: the copy has its own systems and the room.
        const int sistemi = ValoreFinestra(f, "SELECT COUNT(*) FROM Zone_Sistemi WHERE ParentID = ?", zona).AsInteger();
        f.window->btnDuplicate->trigger();
        test::TestProgram::Settle();
        const Variant copia2 = ValoreFinestra(f, "SELECT ID FROM Tree WHERE Tipo = 125 AND ID <> ? AND ParentID = "
                                                 "(SELECT ParentID FROM Tree WHERE ID = ?)",
                                              Variant::Array({Variant(zona), Variant(zona)}));
        QVERIFY(!copia2.IsNullOrEmpty());
        QCOMPARE(ValoreFinestra(f, "SELECT COUNT(*) FROM Zone_Sistemi WHERE ParentID = ?", copia2).AsInteger(), sistemi);
        QCOMPARE(ValoreFinestra(f, "SELECT COUNT(*) FROM Stanze WHERE ParentID = ?", copia2).AsInteger(), 1);
        QVERIFY(ValoreFinestra(f, "SELECT Nome FROM Tree WHERE ID = ?", copia2).AsString() != "Zona giorno");

        // Moved into the folder of the zones outside the units.
        QVERIFY(f.Focus(Nodo(f, zona)));
        tree->DropNodes(tree->DBTree, f.NodeOfKind(121), TDropMode::OnNode, TDropEffect::Move);
        test::TestProgram::Settle();
        QCOMPARE(ValoreFinestra(f, "SELECT Tipo FROM Tree WHERE ID = (SELECT ParentID FROM Tree WHERE ID = ?)", zona).AsInteger(),
                 121);
    }

    void aRoomIsRemovedFromTheMenuAfterAYes()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        const int locale = Locale(f);
        QVERIFY(f.window->btnElimina->isVisible());
        QVERIFY(f.MenuItems().contains("btnEliminaLocaleRisc"));
        program.Answers = {QMessageBox::No};
        f.Menu("btnEliminaLocaleRisc", "");
        QVERIFY(Nodo(f, locale));
        QCOMPARE(program.Asked.back().Text, QString("Rimuovere l'elemento selezionato?"));
        program.Answers = {QMessageBox::Yes};
        f.Menu("btnEliminaLocaleRisc", "");
        QVERIFY(!Nodo(f, locale));
        QVERIFY(ValoreFinestra(f, "SELECT ID FROM Stanze WHERE ID = ?", locale).IsNullOrEmpty());
        // The focus went to the zone, the room's parent.
        QCOMPARE(f.form->FocusedKind(), 125);
    }

    void theRoomsAreTurnedWithTheRotationDialog()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        // No rooms yet: the warning, never the dialog.
        program.Asked.clear();
        f.window->btnRotate->trigger();
        test::TestProgram::Settle();
        QVERIFY(!program.Asked.empty());
        QCOMPARE(program.Asked.back().Text, QString("Non è stato definito alcun locale."));

        const int locale = Locale(f);
        const int superficie = f.doc->AddTreeNode("Parete sud", locale, 127, 1);
        db::ExecSQLParams(f.doc->Connection, "INSERT INTO Stanze_Strutture (ID, ParentID, Esposizione) VALUES (?, ?, 1)",
                          Variant::Array({Variant(superficie), Variant(locale)}));
        bool mostrato = false;
        QStringList avvisi;
        std::vector<int> ticked;
        test::AnswerDialog([&](QWidget *modal) {
            auto *dialog = qobject_cast<TRuotaLocaliForm *>(modal);
            if (!dialog) return;
            mostrato = true;
            QCOMPARE(dialog->windowTitle(), QString("Ruota locali"));
            // OK without a choice, then without a room, warns and stays.
            dialog->Button1Click();
            avvisi << program.Asked.back().Text;
            dialog->Choose("r2");
            dialog->Button1Click();
            avvisi << program.Asked.back().Text;
            // Ticking the building ticks its rooms.
            const auto trovati = dialog->Tree()->findItems("Palazzina", Qt::MatchExactly | Qt::MatchRecursive);
            if (trovati.size() == 1) trovati.front()->setCheckState(0, Qt::Checked);
            ticked = dialog->TickedRooms();
            dialog->Button1Click();
        });
        f.window->btnRotate->trigger();
        test::TestProgram::Settle();
        QVERIFY(mostrato);
        QCOMPARE(ticked, std::vector<int> {locale});
        QCOMPARE(avvisi, (QStringList {"Selezionare una rotazione o un ribaltamento.", "Selezionare almeno un locale."}));
        QCOMPARE(ValoreFinestra(f, "SELECT Esposizione FROM Stanze_Strutture WHERE ID = ?", superficie).AsInteger(), 3);
    }
};

KELVO_UI_TEST(EdificioComandiTest);

#include "EdificioComandiTest.moc"

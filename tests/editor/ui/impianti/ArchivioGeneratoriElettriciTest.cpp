// The electric generators archive over the work area's program archives:
// "Nuovo" by the focused node, a photovoltaic field and a wind generator
// created by kind, each shown on its archive page; the building window's
// "Importa generatore di energia elettrica" opens it as the import palette.

#include "AnswerDialog.h"
#include "ArchiviProva.h"
#include "../DocumentoProva.h"
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"
#include "editor/ui/impianti/frameGeneratoreEnergiaElettrica.h"
#include "editor/ui/impianti/frmArchiveGeneratoriElettrici.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/dlgInput.h"
#include "framework/ui/frmArchiveBase.h"
#include "lib/db/GenUtilsData.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::testing::Nome;

namespace {

} // namespace

// Checks electric generators in two places: the archive window, where they are created by kind and
// shown on the matching page, and the building window, which takes one over into a plant. The
// first test stays within the archive. The second creates a field in the user archive, closes that
// window, opens the archive again from the plant's context menu and compares the imported record
// with the values written at the start. The records are tied together by name and parent, as the
// imported copy has a key of its own.
class ArchivioGeneratoriElettriciTest : public QObject {
    Q_OBJECT
private slots:
    // Creates a category and then one generator of each of two kinds in it, checking after each
    // the stored fields and the class of the page.
    void generatorsAreCreatedByKindAndShownOnTheirPage()
    {
        test::TestProgram program;
        program.Start();
        TArchiveGeneratoriElettriciForm w;
        w.PrepareExecute(nullptr);
        w.show();
        QCOMPARE(w.windowTitle(), QString("Archivio generatori elettrici"));
        w.SelectClick(asUser);
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FirstTopLevel()));
        QVERIFY(w.btnNew->isEnabled());
        QVERIFY(!w.btnNew->menu());
        // On the root the button creates a category, so the kinds have to be disabled there; they
        // are enabled once the category has the focus.
        for (QAction *a : w.NewKinds) QVERIFY(!a->isEnabled());

        db::TDataSet *ds = w.TreeDataSet();
        QString caption;
        Nome(&caption, "Fotovoltaico");
        w.NuovoClick();
        test::TestProgram::Settle();
        // The dataset is placed on the new record by name, and its key then serves to focus the
        // node in the tree.
        QVERIFY(ds->Locate("Nome", Variant("Fotovoltaico")));
        QCOMPARE(ds->FieldByName("Tipo").AsInteger(), 2);
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(ds->FieldByName("ID").Value())));
        QVERIFY(w.btnNew->menu() == w.NewMenu);
        for (QAction *a : w.NewKinds) QVERIFY(a->isEnabled());

        Nome(&caption, "Tetto sud");
        w.NuovoGeneratore(1);
        test::TestProgram::Settle();
        QCOMPARE(w.GetNewItemName(), std::string("nuovo generatore elettrico"));
        QVERIFY(ds->Locate("Nome", Variant("Tetto sud")));
        QCOMPARE(ds->FieldByName("Tipo").AsInteger(), 57);
        // The argument of NuovoGeneratore is stored in Tipologia: 1 here for the photovoltaic
        // field, 2 below for the wind generator. Tipo 57 marks the record as a generator.
        QCOMPARE(ds->FieldByName("Tipologia").AsInteger(), 1);
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(ds->FieldByName("ID").Value())));
        test::TestProgram::Settle();
        // The window's page is a host frame; the page for the kind sits in the host's own
        // MultiPage, which is why two casts are needed.
        auto *host = qobject_cast<TGeneratoreEnergiaElettricaFrameBase *>(w.MultiPage->CurrentPage());
        QVERIFY(host);
        // Outside the building editor the archive's photovoltaic page, not the building's.
        QVERIFY(qobject_cast<TGeneratoreFVFrame *>(host->MultiPage->CurrentPage()));
        // qobject_cast also accepts derived classes, so the positive check alone would not exclude
        // the building's page if it were derived from the archive's.
        QVERIFY(!qobject_cast<TEdificioGeneratoreFVFrame *>(host->MultiPage->CurrentPage()));

        // The focus is on the field just created, so it goes back to the category before the next
        // generator is added beside it.
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(
            db::LookupValue(GetDocsManager().GetUserArchiveKelvo()->Connection,
                            "SELECT ID FROM GeneratoriElettrici WHERE Nome = 'Fotovoltaico'"))));
        Nome(&caption, "Pala");
        w.NuovoGeneratore(2);
        test::TestProgram::Settle();
        QCOMPARE(w.GetNewItemName(), std::string("nuovo generatore eolico"));
        QVERIFY(ds->Locate("Nome", Variant("Pala")));
        QCOMPARE(ds->FieldByName("Tipologia").AsInteger(), 2);
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(ds->FieldByName("ID").Value())));
        test::TestProgram::Settle();
        // The host is read again, since another record now has the focus and the page may have
        // been replaced.
        host = qobject_cast<TGeneratoreEnergiaElettricaFrameBase *>(w.MultiPage->CurrentPage());
        QVERIFY(host);
        QVERIFY(qobject_cast<TGeneratoreEnergiaElettricaFrame *>(host->MultiPage->CurrentPage()));
    }

    // Follows one generator from the user archive into the document. The values set at the
    // beginning are unusual enough to tell a real copy from a record with defaults.
    void theImportCommandBringsAnArchiveGeneratorIntoThePlant()
    {
        editor::ui::testing::Programma program;
        // The generator pages are registered before the document window is created, so that it can
        // find them.
        RegistraPagineGeneratoriElettrici();
        editor::ui::testing::Documento f;
        QVERIFY(f.form);
        // A photovoltaic field of the user's archive, with its data.
        db::TADOConnection &archivio = GetDocsManager().GetUserArchiveKelvo()->Connection;
        // The key outlives the block below: it is needed to find the field again in the import
        // palette.
        Variant campo;
        {
            // This window lives in its own block, so it is gone before the import command opens
            // another one of the same class.
            TArchiveGeneratoriElettriciForm w;
            w.PrepareExecute(nullptr);
            w.SelectClick(asUser);
            QVERIFY(w.Tree->UserFocus(w.Tree->Data().FirstTopLevel()));
            QString caption;
            Nome(&caption, "Fotovoltaico");
            w.NuovoClick();
            test::TestProgram::Settle();
            QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(
                db::LookupValue(archivio, "SELECT ID FROM GeneratoriElettrici WHERE Nome = 'Fotovoltaico'"))));
            Nome(&caption, "Tetto sud");
            w.NuovoGeneratore(1);
            test::TestProgram::Settle();
            campo = db::LookupValue(archivio, "SELECT ID FROM GeneratoriElettrici WHERE Nome = 'Tetto sud'");
            QVERIFY(!campo.IsNullOrEmpty());
            db::TDataSet *ds = w.GetCurrentSourceDataSet();
            QVERIFY(ds && ds->Locate("ID", campo));
            // The data are written through the dataset and posted, so they are in the archive's
            // table when the palette reads it.
            ds->Edit();
            ds->FieldByName("AreaCaptante").SetValue(Variant(20.0));
            ds->FieldByName("TipoCelle").SetValue(Variant(3));
            ds->FieldByName("Potenza").SetValue(Variant(1.9));
            ds->Post();
        }

        QVERIFY(f.Focus(114));
        f.Menu("btnNuovaCentraleElettrica", "Centrale fotovoltaica");
        // The new plant is taken as the highest key of Tipo 115, and the next checks make sure
        // that it exists and has the focus.
        const int centrale = db::LookupValue(f.doc->Connection, "SELECT MAX(ID) FROM Tree WHERE Tipo = 115").AsInteger();
        QVERIFY(centrale > 0);
        QCOMPARE(f.form->FocusedID(), centrale);
        QAction *importa = nullptr;
        // The command is searched by object name in the context menu of the focused plant; the
        // pointer stays null if the menu does not offer it.
        for (QAction *a : f.form->ContextMenu()->actions())
            if (a->objectName() == "btnImportaGeneratoreElettrico") importa = a;
        QVERIFY(importa);
        QCOMPARE(importa->text(), QString("Importa generatore di energia elettrica"));
        importa->trigger();
        test::TestProgram::Settle();
        // The command does not return its window, so the palette is fetched as the current archive
        // form. The cast gives null if none is open or it is another archive.
        auto *palette = qobject_cast<TArchiveGeneratoriElettriciForm *>(CurrentArchiveForm());
        QVERIFY(palette);
        palette->SelectClick(asUser);
        // The palette is put on the user archive first, because the key of the field belongs to
        // that archive.
        QVERIFY(palette->GetTree()->UserFocus(palette->GetTree()->Data().FindNodeByKey(campo)));
        palette->btnImport->trigger();
        test::TestProgram::Settle();
        // The palette is released before the document is examined, and the events it leaves behind
        // are settled.
        palette->ReleaseArchive();
        test::TestProgram::Settle();

        // The plant holds the field once, with the archive's data.
        auto &doc = f.doc->Connection;
        // Counting the children of the plant catches a second import, which a search by name alone
        // would not show.
        QCOMPARE(db::LookupValue(doc, "SELECT COUNT(*) FROM Tree WHERE Tipo = 57 AND ParentID = ?", centrale).AsInteger(), 1);
        const Variant id =
            db::LookupValue(doc, "SELECT ID FROM Tree WHERE Tipo = 57 AND ParentID = ? AND Nome = 'Tetto sud'", centrale);
        QVERIFY(!id.IsNullOrEmpty());
        // The tree node and its data share the same key: the ID found in Tree opens the record in
        // GeneratoriElettrici.
        auto g = db::NewSQLQuery(doc, "SELECT * FROM GeneratoriElettrici WHERE ID = ?", id);
        g->Open();
        QVERIFY(!g->Eof());
        QCOMPARE(g->FieldByName("Tipologia").AsInteger(), 1);
        QCOMPARE(g->FieldByName("AreaCaptante").AsFloat(), 20.0);
        QCOMPARE(g->FieldByName("TipoCelle").AsInteger(), 3);
        QCOMPARE(g->FieldByName("Potenza").AsFloat(), 1.9);
    }
};

KELVO_UI_TEST(ArchivioGeneratoriElettriciTest);
#include "ArchivioGeneratoriElettriciTest.moc"

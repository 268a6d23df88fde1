// The building editor's glazing page as a new user meets it: a glazing made
// from the tree's menu, the check panels of the document's rules, the kind
// locked once a window type uses the glazing, and what the user typed
// surviving save and reopen.

#include "../FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "editor/ui/involucro/ArchiviInvolucro.h"
#include "archives/ui/frameEdificioVetrata.h"
#include "archives/ui/frameFinestra.h"
#include "framework/ui/frmArchiveBase.h"
#include "document/TreeKinds.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <filesystem>

using namespace kelvo;
using namespace kelvo::framework::ui;
using kelvo::archives::ui::TEdificioVetrataFrame;
using kelvo::editor::ui::testing::DigitaInvio;
using kelvo::editor::ui::testing::Riapri;

namespace {

using Finestra = kelvo::editor::ui::testing::FinestraEdificio;

} // namespace

class VetrataEdificioTest : public QObject {
    Q_OBJECT
private slots:
    void theGlazingPageOfTheProjectKeepsWhatTheUserTyped()
    {
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        programma.WithShippedData();
        editor::ui::RegistraPagineInvolucro();
        Finestra f;
        QVERIFY(f.form);
        QVERIFY(f.Focus(document::tree::kVetrate));
        const int id = f.Menu("btnNuovaVetrata", "Vetrocamera 4-16-4");
        QVERIFY(id > 0);
        // Checked under the rules before 2015 in zone E, as a renovation: both panels.
        db::TDataSet &g = f.doc->DatiGenerali;
        g.Edit();
        g.FieldByName("Zona").SetAsString("E");
        g.FieldByName("TipoVerifica").SetAsInteger(1);
        g.FieldByName("TipoIntervento").SetAsInteger(2);
        g.FieldByName("DataApplicazione").SetAsFloat(41914);
        g.Post();
        QVERIFY(f.Focus(document::tree::kVetrate));
        QVERIFY(f.Focus(f.form->TreeForm()->Tree->Data().FindNodeByKey(id)));
        QCOMPARE(f.form->FocusedID(), id);
        auto *p = f.PaginaCorrente<TEdificioVetrataFrame>();
        QVERIFY2(p, "the glazing node shows the glazing page");
        QVERIFY(p->pnlLimite->isVisibleTo(p));
        QCOMPARE(p->ceLimite->text(), QString("1,700"));
        QVERIFY(p->pnlEscludi->isVisibleTo(p));
        QCOMPARE(p->cbEscludi->text(), QString("Escludi dalle verifiche"));
        QVERIFY2(p->cbTipologia->isEnabled(), "no window type uses the new glazing");

        // Producer's data: the transmittance typed, and the glazing left out of the checks.
        if (!p->cbDatiProduttore->isChecked()) p->cbDatiProduttore->click();
        QVERIFY(p->ceU->isEnabled());
        DigitaInvio(p->ceU, "1,3");
        p->cbEscludi->click();
        p->FlushEdits();
        f.doc->Vetrate.Post();
        QCOMPARE(f.doc->Vetrate.FieldByName("U").AsFloat(), 1.3);

        // A window type with this glazing locks the kind once the page is shown again.
        QVERIFY(f.Focus(document::tree::kFinestre));
        const int finestra = f.Menu("btnNuovaFinestra", "Finestra soggiorno");
        QVERIFY(finestra > 0);
        db::ExecSQLParams(f.doc->Connection, "UPDATE Finestre SET ID_Vetrata = ? WHERE ID = ?",
                          Variant::Array({id, finestra}));
        db::RefreshDataSet(f.doc->Finestre, "ID");

        QVERIFY(Riapri(programma, f, "Vetrata.kvdoc3"));
        QVERIFY(f.Focus(f.form->TreeForm()->Tree->Data().FindNodeByKey(id)));
        p = f.PaginaCorrente<TEdificioVetrataFrame>();
        QVERIFY(p);
        QCOMPARE(p->ceU->EditValue().AsFloat(), 1.3);
        QVERIFY(p->cbEscludi->isChecked());
        QVERIFY2(!p->cbTipologia->isEnabled(), "a window type uses the glazing");

        // Under the 2015 rules the document gives no glazing limit: its panel goes.
        db::TDataSet &riaperti = f.doc->DatiGenerali;
        riaperti.Edit();
        riaperti.FieldByName("DataApplicazione").SetAsFloat(45292);
        riaperti.Post();
        QVERIFY(f.Focus(document::tree::kVetrate));
        QVERIFY(f.Focus(f.form->TreeForm()->Tree->Data().FindNodeByKey(id)));
        p = f.PaginaCorrente<TEdificioVetrataFrame>();
        QVERIFY(p);
        QVERIFY(!p->pnlLimite->isVisibleTo(p));
        f.window->close();
    }

    // A window that has a glazing takes another from the archive's import
    // window: the new one, its U with it, not the one it had.
    void aGlazingImportedOnAWindowReplacesTheOneItHad()
    {
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        programma.WithShippedData();
        editor::ui::RegistraPagineInvolucro();
        Finestra f;
        QVERIFY(f.form);
        QVERIFY(f.Focus(document::tree::kVetrate));
        const int vecchia = f.Menu("btnNuovaVetrata", "Vetrocamera 4-12-4");
        QVERIFY(vecchia > 0);
        db::ExecSQLParams(f.doc->Connection, "UPDATE Vetrate SET Tipologia = 0, Dati_Produttore = 1, U = 2.8 WHERE ID = ?",
                          Variant(vecchia));
        QVERIFY(f.Focus(document::tree::kFinestre));
        const int finestra = f.Menu("btnNuovaFinestra", "Finestra soggiorno");
        QVERIFY(finestra > 0);
        db::ExecSQLParams(f.doc->Connection, "UPDATE Finestre SET Tipologia = 0, ID_Vetrata = ?, Ug = 2.8 WHERE ID = ?",
                          Variant::Array({vecchia, finestra}));
        for (db::TDataSet *ds : {static_cast<db::TDataSet *>(&f.doc->Vetrate), static_cast<db::TDataSet *>(&f.doc->Finestre)})
            db::RefreshDataSet(*ds, "ID");
        QVERIFY(f.Focus(document::tree::kFinestre));
        QVERIFY(f.Focus(f.form->TreeForm()->Tree->Data().FindNodeByKey(finestra)));
        auto *p = f.PaginaCorrente<archives::ui::TFinestraFrame>();
        QVERIFY(p);
        QCOMPARE(p->Serramenti[0].NomeVetrata->text(), QString("Vetrocamera 4-12-4"));

        // The catalogue's triple glazing, picked in the import window.
        p->ImportaVetrata(0);
        test::TestProgram::Settle();
        TArchiveFormBase *vetrate = CurrentArchiveForm();
        QVERIFY(vetrate);
        vetrate->SelectClick(kelvo::framework::asBase);
        test::TestProgram::Settle();
        const int triplo = 13;
        QVERIFY(vetrate->GetTree()->UserFocus(vetrate->GetTree()->Data().FindNodeByKey(triplo)));
        vetrate->btnImport->trigger();
        test::TestProgram::Settle();
        vetrate->close();
        test::TestProgram::Settle();
        f.doc->Finestre.Post();
        const Variant nuova = db::LookupValue(f.doc->Connection, "SELECT ID_Vetrata FROM Finestre WHERE ID = ?", Variant(finestra));
        QVERIFY(nuova.AsInteger() != vecchia);
        QCOMPARE(QString::fromStdString(db::LookupValue(f.doc->Connection, "SELECT Nome FROM Tree WHERE ID = ?", nuova).AsString()),
                 QString("Triplo vetro 4-12-4-12-4 basso emissivo argon"));
        QCOMPARE(db::LookupValue(f.doc->Connection, "SELECT Ug FROM Finestre WHERE ID = ?", Variant(finestra)).AsFloat(), 0.6);
        f.window->close();
    }
};

KELVO_UI_TEST(VetrataEdificioTest);
#include "VetrataEdificioTest.moc"

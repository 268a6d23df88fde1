// The thermal plant page as a new user meets it in the building window:
// the services decide the inputs, the zones served keep their thousandths,
// the primary distribution follows the tab of its service with its design
// flow, the secondary distributions are added and removed, and the plant is
// linked to an electric plant.

#include "AnswerDialog.h"
#include "../FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "editor/CentraleTermica.h"
#include "editor/Distribuzione.h"
#include "editor/ui/dialoghi/dlgCalcoliImpianto.h"
#include "editor/ui/impianti/frameDistribuzione.h"
#include "editor/ui/impianti/frameEdificioCentraleTermica.h"
#include "editor/ui/impianti/frmArchiveCentrali.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/qxRibbon.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QPointer>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;

namespace {

// Takes over the program's messages for as long as it lives: every text is recorded and answered
// with Ok, so a refusal shows up in Testi instead of waiting for a user. The handler captures
// this, so an instance has to stay where it was built. Declare it just before the step whose
// message is expected, and Testi starts empty there.
struct RisposteCentrale {
    QStringList Testi;
    TMessageHandler precedente;
    RisposteCentrale()
    {
        // SetMessageHandler hands back the handler it replaces, which the destructor puts back.
        precedente = SetMessageHandler([this](const TMessageRequest &r) {
            Testi << r.Text;
            return QMessageBox::Ok;
        });
    }
    ~RisposteCentrale() { SetMessageHandler(precedente); }
};

// A started program with a building window, plus the tree ids of its thermal plant and thermal
// zone. The member order matters: programma is built before d and destroyed after it, so the
// window never outlives the program.
struct Impianto {
    kelvo::editor::ui::testing::ProgrammaEdificio programma;
    kelvo::editor::ui::testing::FinestraEdificio d;
    int centrale = 0, zona = 0;

    Impianto()
    {
        // Both ids are found by node kind. The same id is the key of the node in Tree and of its
        // row in CentraliTermiche or Zone, which is why the tests use it in both.
        centrale = db::LookupValue(d.doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kCentraleTermica)
                       .AsInteger();
        zona = db::LookupValue(d.doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kZonaTermica)
                   .AsInteger();
    }
    // Writes to the database behind the open datasets. A page already on screen does not follow,
    // so call Pagina() afterwards and use the pointer it returns.
    void Sql(const std::string &sql, const Variant &v) { db::ExecSQLParams(d.doc->Connection, sql, v); }
    // The plant's page, shown anew (after changes made behind it).
    TEdificioCentraleTermicaFrame *Pagina()
    {
        // Rereads the rows that Sql() may have changed; without it the page would show the
        // dataset's earlier values.
        if (d.doc->CentraliTermiche.Active()) db::RefreshDataSet(d.doc->CentraliTermiche, "ID");
        // Going to the zone first makes the return to the plant a real change of node. Focusing a
        // plant that is already focused would not have to show anything again.
        if (!d.Focus(document::tree::kZonaTermica)) return nullptr;
        // As a user does: the plant is reached by opening its folders.
        std::vector<framework::TDBVirtualNode *> su;
        // Walks up from the plant to the last folder below the hidden root, inserting each parent
        // at the front, so that the expansion runs from the outermost folder inwards.
        for (auto *n = d.NodeOfKind(document::tree::kCentraleTermica); n && n->Parent() && !n->Parent()->IsHiddenRoot();
             n = n->Parent())
            su.insert(su.begin(), n->Parent());
        for (auto *n : su) d.form->Tree()->UserExpand(n);
        if (!d.Focus(document::tree::kCentraleTermica)) return nullptr;
        // Null when a step on the way fails, hence the QVERIFY(p) after most calls.
        return d.PaginaCorrente<TEdificioCentraleTermicaFrame>();
    }
    // Reads the stored value from the database, not from the dataset's edit buffer: post the edit
    // first or the earlier value comes back. The column name is joined into the SQL text, so pass
    // a literal; the plant's id goes in as a parameter.
    Variant Campo(const char *campo)
    {
        return db::LookupValue(d.doc->Connection, std::string("SELECT ") + campo + " FROM CentraliTermiche WHERE ID = ?",
                               centrale);
    }
};

// The texts in the order shown, so a comparison with a list checks both content and order.
QStringList Voci(QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
}

} // namespace

// Each slot builds its own Impianto, so the rows it changes in the document do not reach the next
// slot.
class CentraleTermicaFrameTest : public QObject {
    Q_OBJECT
private slots:
    // Sets TipoSistema to hot water alone, then to all three services, and checks what the page
    // shows and hides each time.
    void theServicesDecideWhatThePageShows()
    {
        Impianto t;
        QVERIFY(t.centrale > 0);
        auto *p = t.Pagina();
        QVERIFY(p);
        // In list order the entries match TipoSistema 1 to 7, read as a sum of 1 for heating, 2
        // for hot water and 4 for cooling. So 5 = 1 + 4 is heating with cooling, and 7 is all
        // three.
        QCOMPARE(Voci(p->cbTipoSistema),
                 QStringList({"Solo riscaldamento", "Solo acqua calda sanitaria", "Riscaldamento + acqua calda sanitaria",
                              "Solo raffrescamento", "Riscaldamento + raffrescamento",
                              "Acqua calda sanitaria + raffrescamento",
                              "Riscaldamento + acqua calda sanitaria + raffrescamento"}));
        // The user cannot change the services here, which is why the tests set TipoSistema through
        // SQL.
        QVERIFY(!p->cbTipoSistema->isEnabled());

        t.Sql("UPDATE CentraliTermiche SET TipoSistema = 2 WHERE ID = ?", t.centrale);
        p = t.Pagina();
        QVERIFY(p);
        // The value is compared through the item's data, since the index of an entry is one less
        // than its value.
        QCOMPARE(p->cbTipoSistema->currentData().toInt(), 2);
        QCOMPARE(p->lblTipoImpianto->text(), QString("Tipo impianto per la produzione di acs:"));
        // The tabs are numbered as the Servizio field of a distribution: 0 heating, 1 hot water, 2
        // cooling. With value 2 just tab 1 remains, and it must also become the current one.
        QVERIFY(!p->tcDistribuzione->isTabVisible(0));
        QVERIFY(p->tcDistribuzione->isTabVisible(1));
        QVERIFY(!p->tcDistribuzione->isTabVisible(2));
        QCOMPARE(p->tcDistribuzione->currentIndex(), 1);
        QVERIFY(!p->PageControl1->isTabVisible(p->PageControl1->indexOf(p->tabUTA)));
        QVERIFY(!p->PageControl1->isTabVisible(p->PageControl1->indexOf(p->tabRegolazione)));
        // isHidden reads the widget's own flag. isVisible would also be false for a shown widget
        // on a tab that is not in front, and so would prove nothing here.
        QVERIFY(p->cbBatteriaRisc->isHidden());
        // The hot-water distribution of the plant: water only, no temperatures.
        QCOMPARE(t.d.doc->DistribuzioneCentrale.FieldByName("Servizio").AsInteger(), 1);
        QCOMPARE(Voci(p->FrameDistr->cbFluido), QStringList({"Nessuno", "Acqua"}));
        QVERIFY(p->FrameDistr->gbTemperature->isHidden());

        // Value 7 = 1 + 2 + 4 brings back all three tabs, and UTAPresente brings back the unit's
        // tab.
        t.Sql("UPDATE CentraliTermiche SET TipoSistema = 7, UTAPresente = 1 WHERE ID = ?", t.centrale);
        p = t.Pagina();
        // The label names heating and hot water but not cooling, although 7 includes it.
        QCOMPARE(p->lblTipoImpianto->text(), QString("Tipo impianto per il riscaldamento e la produzione di acs:"));
        QVERIFY(p->PageControl1->isTabVisible(p->PageControl1->indexOf(p->tabUTA)));
        QVERIFY(p->PageControl1->isTabVisible(p->PageControl1->indexOf(p->tabDistribuzioneSecondaria)));
        for (int i = 0; i < 3; ++i) QVERIFY(p->tcDistribuzione->isTabVisible(i));
    }

    // Follows a zone into the plant's heating list, then edits its thousandths with a valid and an
    // out-of-range number.
    void theZonesServedKeepTheirThousandths()
    {
        Impianto t;
        // The plant serves heating and hot water, so an empty list below can come only from the
        // zone's own link.
        t.Sql("UPDATE CentraliTermiche SET TipoSistema = 3 WHERE ID = ?", t.centrale);
        // Any link the new document already has is removed, so the row inserted next is the zone's
        // only one.
        t.Sql("DELETE FROM Zone_Centrali WHERE IDZona = ?", t.zona);
        // Served for hot water only: not in the heating list.
        t.Sql("INSERT INTO Zone_Centrali (IDZona, IDCentrale, Servizi, Posizione) VALUES (?, ?, 2, 1)",
              Variant::Array({Variant(t.zona), Variant(t.centrale)}));
        auto *p = t.Pagina();
        QVERIFY(p);
        QCOMPARE(p->GridZone->rowCount(), 0);
        // Servizi adds up like TipoSistema: 3 = 1 + 2 adds heating to the hot water, and the zone
        // enters the list.
        t.Sql("UPDATE Zone_Centrali SET Servizi = 3 WHERE IDZona = ?", t.zona);
        p = t.Pagina();
        QCOMPARE(p->GridZone->rowCount(), 1);

        RisposteCentrale risposte;
        // Setting the item's text raises the table's change signal as an edit by hand would. The
        // comma is the decimal sign of the page, and 250.5 must reach the database.
        p->GridZone->item(0, 1)->setText("250,5");
        test::TestProgram::Settle();
        // Read from the database without any Post by the test: the grid stores the value by
        // itself.
        QCOMPARE(db::LookupValue(t.d.doc->Connection, "SELECT Millesimi FROM [Zone] WHERE ID = ?", t.zona).AsFloat(), 250.5);
        QVERIFY(t.d.doc->Connection.Modified());
        // The results were reset: the window may have shown the page anew.
        p = t.d.PaginaCorrente<TEdificioCentraleTermicaFrame>();
        QVERIFY(p);
        // Beyond 1000: refused in Italian, the stored value stays.
        p->GridZone->item(0, 1)->setText("1200");
        test::TestProgram::Settle();
        QVERIFY(risposte.Testi.contains("I millesimi devono essere un numero compreso tra 0 e 1000."));
        QCOMPARE(db::LookupValue(t.d.doc->Connection, "SELECT Millesimi FROM [Zone] WHERE ID = ?", t.zona).AsFloat(), 250.5);
        // The refused text must not stay in the cell either; the stored value is written back in
        // its Italian form.
        QCOMPARE(p->GridZone->item(0, 1)->text(), QString("250,5"));

        // Heat metering ticked hides the thousandths where the method shares by them.
        const bool colonna = !p->GridZone->isColumnHidden(1);
        // The checkbox is not offered for every plant; where it is hidden these checks are
        // skipped.
        if (!p->cbContabilizzazione->isHidden()) {
            p->cbContabilizzazione->click();
            QVERIFY(p->GridZone->isColumnHidden(1));
            // The second click undoes the first, and the column must return to the state noted
            // above.
            p->cbContabilizzazione->click();
            QCOMPARE(!p->GridZone->isColumnHidden(1), colonna);
        }
    }

    // Goes through the primary distribution by tab: heating with its methods and design flow, then
    // the message for equal temperatures, then cooling.
    void thePrimaryDistributionFollowsItsTabAndComputesItsFlow()
    {
        Impianto t;
        // 5 = 1 + 4, heating and cooling: tabs 0 and 2 are both there for the switch at the end.
        // The zone's link below carries the same 5.
        t.Sql("UPDATE CentraliTermiche SET TipoSistema = 5 WHERE ID = ?", t.centrale);
        t.Sql("DELETE FROM Zone_Centrali WHERE IDZona = ?", t.zona);
        t.Sql("INSERT INTO Zone_Centrali (IDZona, IDCentrale, Servizi, Posizione) VALUES (?, ?, 5, 1)",
              Variant::Array({Variant(t.zona), Variant(t.centrale)}));
        // Existing systems of the zone would add their power to the flow worked out below, so they
        // go first.
        t.Sql("DELETE FROM Zone_Sistemi WHERE ParentID = ?", t.zona);
        // One heating system with P = 2500 and two terminals: 2 x 2500 = 5000 W for the plant.
        t.Sql("INSERT INTO Zone_Sistemi (ParentID, Servizio, P, NumTerm) VALUES (?, 0, 2500, 2)", t.zona);
        auto *p = t.Pagina();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->tabDistribuzione);
        test::TestProgram::Settle();
        TDistribuzioneFrame *f = p->FrameDistr;
        // One frame and one dataset serve all the tabs. The reference stays good when the tab
        // changes, but the current row behind it becomes another, so post before switching.
        db::TDataSet &dist = t.d.doc->DistribuzioneCentrale;
        QCOMPARE(dist.FieldByName("Servizio").AsInteger(), 0);
        QVERIFY(dist.FieldByName("Primario").AsBoolean());
        QCOMPARE(Voci(f->cbMetodoCalcoloDistribuzione),
                 QStringList({"Perdite del circuito primario non considerate", "UNI/TS 11300-2 - Appendice A - Analitico"}));
        // A primary distribution whose losses are not considered has no loss inputs.
        dist.Edit();
        // Fluid 1 is water, the second entry of the fluid list, and it makes the water group
        // appear.
        dist.FieldByName("Fluido").SetValue(Variant(1));
        dist.FieldByName("MetodoCalcoloDistribuzione").SetValue(Variant(0));
        dist.FieldByName("MetodoCalcoloTemperatura").SetValue(Variant(0));
        dist.Post();
        QVERIFY(!f->gbAcqua->isHidden());
        QVERIFY(f->pnlPerdite->isHidden());
        dist.Edit();
        dist.FieldByName("MetodoCalcoloDistribuzione").SetValue(Variant(1));
        dist.Post();
        QVERIFY(!f->pnlPerdite->isHidden());
        // The analytic method has its own page of loss inputs, number 1; the simplified one of a
        // zone system uses page 0.
        QCOMPARE(f->pcPerdite->currentIndex(), 1);

        // Design flow: P from the zones' systems (2 x 2500 W), 70 / 50 °C.
        dist.Edit();
        dist.FieldByName("Tf").SetValue(Variant(70.0));
        dist.FieldByName("Tr").SetValue(Variant(50.0));
        dist.Post();
        // Receives the flow from GetPortata. The -1 stays if the dialog never opens, so the
        // comparison fails in that case too.
        double potenza = -1;
        // Set up before the click, because a modal dialog keeps the click from returning until
        // something answers it. The cast passes over any other widget.
        test::AnswerDialog([&potenza](QWidget *w) {
            if (auto *d = qobject_cast<TCalcolaPortataDistribuzioneForm *>(w)) {
                potenza = d->GetPortata();
                d->OKButton->click();
            }
        });
        f->BtnCalcolaPortata->click();
        test::TestProgram::Settle();
        // 5000 W over 70 - 50 = 20 °C is 250 W per degree, for which the dialog gives 216.
        QCOMPARE(potenza, 216.0);
        QCOMPARE(dist.FieldByName("Portata").AsFloat(), 216.0);
        // The dialog's OK fills the field of the current row; the post stores it before the next
        // edit begins.
        dist.Post();
        // The same temperatures: the message, nothing opened.
        RisposteCentrale risposte;
        dist.Edit();
        // Tf is still 70, so the difference is 0 and a flow cannot be worked out from it.
        dist.FieldByName("Tr").SetValue(Variant(70.0));
        dist.Post();
        f->BtnCalcolaPortata->click();
        QVERIFY(risposte.Testi.contains("Le temperature di mandata e ritorno non possono essere uguali."));

        // The cooling tab: its own row, the cooling pair of temperatures.
        p->tcDistribuzione->setCurrentIndex(2);
        test::TestProgram::Settle();
        QCOMPARE(dist.FieldByName("Servizio").AsInteger(), 2);
        f->btnCalcolaTemperaturaMedia->click();
        // Cooling water leaves colder than it returns, 7 against 12 °C, the reverse of the heating
        // pair.
        QCOMPARE(dist.FieldByName("Tf").AsFloat(), 7.0);
        QCOMPARE(dist.FieldByName("Tr").AsFloat(), 12.0);
        dist.Post();
        // "Come distribuzione riscaldamento" only for the analytic method of the cooling tab.
        dist.Edit();
        dist.FieldByName("MetodoCalcoloDistribuzione").SetValue(Variant(1));
        dist.Post();
        // The method was changed through the dataset and not through the combo, so the test asks
        // for the update itself before looking at the checkbox.
        p->UpdateRaffComeRisc();
        QVERIFY(!p->cbDistribuzioneRaffComeRisc->isHidden());
        p->tcDistribuzione->setCurrentIndex(0);
        test::TestProgram::Settle();
        // The heating row also uses the analytic method, set earlier, so it is the tab that hides
        // the checkbox here.
        QVERIFY(p->cbDistribuzioneRaffComeRisc->isHidden());
    }

    // A unit recovers heat with or without a heating coil; the coil asks its
    // water's flow temperature, empty being the primary network's.
    void theUnitsRecoveryAndItsCoilsFlowTemperature()
    {
        Impianto t;
        // Starts with the unit present and its heating coil absent, so that the recovery inputs
        // are seen without the coil's panel.
        t.Sql("UPDATE CentraliTermiche SET TipoSistema = 1, UTAPresente = 1, BatteriaRisc = 0 WHERE ID = ?", t.centrale);
        auto *p = t.Pagina();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->tabUTA);
        test::TestProgram::Settle();
        // Found by object name; a renamed widget gives null, which the next check reports before
        // the pointer is used.
        auto *eta = p->findChild<TqxCurrencyEdit *>("edEfficienzaNomRecuperatore");
        QVERIFY(eta);
        // isVisibleTo answers for the widgets between the input and the tab, so the result does
        // not depend on whether the window itself is on screen.
        QVERIFY(eta->isVisibleTo(p->tabUTA));
        QVERIFY(p->findChild<QWidget *>("edPortataNomRecuperatore")->isVisibleTo(p->tabUTA));
        QVERIFY(!p->cbBatteriaRisc->isChecked());
        QVERIFY(!p->pnlBatteria->isVisibleTo(p->tabUTA));
        kelvo::editor::ui::testing::DigitaInvio(eta, "80");
        // Read from the dataset while the edit is still open: Enter moves the value into the
        // field, and nothing is posted yet.
        QCOMPARE(t.d.doc->CentraliTermiche.FieldByName("EfficienzaNomRecuperatore").AsFloat(), 80.0);

        p->cbBatteriaRisc->click();
        test::TestProgram::Settle();
        QVERIFY(p->pnlBatteria->isVisibleTo(p->tabUTA));
        QVERIFY(eta->isVisibleTo(p->tabUTA));
        QVERIFY(p->edTfBatteriaRisc->isVisibleTo(p->tabUTA));
        // A plant that never had the value shows an empty box, not 0, and the label beside it says
        // what empty means.
        QVERIFY(p->edTfBatteriaRisc->text().isEmpty());
        QCOMPARE(p->lblTfBatteriaRisc->text(), QString("Se vuota: la temperatura di mandata della distribuzione primaria"));
        kelvo::editor::ui::testing::DigitaInvio(p->edTfBatteriaRisc, "55");
        QCOMPARE(t.d.doc->CentraliTermiche.FieldByName("TfBatteriaRisc").AsFloat(), 55.0);
        // No water at 0 °C or boiling heats the air: refused, the value kept.
        RisposteCentrale risposte;
        // 0 is the excluded lower limit; 100 is still accepted according to the message.
        kelvo::editor::ui::testing::DigitaInvio(p->edTfBatteriaRisc, "0");
        QVERIFY(risposte.Testi.contains(
            "La temperatura di mandata della batteria deve essere maggiore di 0 °C e non superiore a 100 °C."));
        QCOMPARE(t.d.doc->CentraliTermiche.FieldByName("TfBatteriaRisc").AsFloat(), 55.0);
        // The post after the refusal shows that the row can still be saved and that 55, not 0, is
        // what reaches the database.
        t.d.doc->CentraliTermiche.Post();
        QCOMPARE(t.Campo("TfBatteriaRisc").AsFloat(), 55.0);
    }

    // Adds one secondary distribution, has a zone use it, then tries to delete it with both
    // answers to the question.
    void theSecondaryDistributionsAreAddedAndRemoved()
    {
        Impianto t;
        t.Sql("UPDATE CentraliTermiche SET TipoSistema = 1, UTAPresente = 1, DistribuzioneSecondaria = 1 WHERE ID = ?",
              t.centrale);
        auto *p = t.Pagina();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->tabDistribuzioneSecondaria);
        test::TestProgram::Settle();
        QVERIFY(!p->pnlDistribuzioneSec->isHidden());
        QCOMPARE(p->ViewDistribuzioneSec->rowCount(), 0);
        // With no rows there is nothing to delete, so the button has to be off until one is added.
        QVERIFY(!p->btnEliminaDistrSec->isEnabled());
        p->btnNuovaDistrSec->click();
        test::TestProgram::Settle();
        QCOMPARE(p->ViewDistribuzioneSec->rowCount(), 1);
        // The plant's primary distributions carry the same IDCentrale, so Primario tells them
        // apart. The list held no rows before the click, so the match is the new one.
        const Variant id = db::LookupValue(t.d.doc->Connection,
                                           "SELECT ID FROM Distribuzione WHERE IDCentrale = ? AND Primario = False",
                                           t.centrale);
        QVERIFY(!id.IsNullOrEmpty());
        // A new secondary distribution starts with fluid 2, which the list shows as "Aria", and
        // with service 0, heating.
        QCOMPARE(db::LookupValue(t.d.doc->Connection, "SELECT Fluido FROM Distribuzione WHERE ID = ?", id).AsInteger(), 2);
        QCOMPARE(db::LookupValue(t.d.doc->Connection, "SELECT Servizio FROM Distribuzione WHERE ID = ?", id).AsInteger(), 0);
        QCOMPARE(p->ViewDistribuzioneSec->item(0, 1)->text(), QString("Aria"));
        QVERIFY(p->btnEliminaDistrSec->isEnabled());
        QVERIFY(!p->FrameDistrSec->isHidden());
        // The secondary page carries its own list of temperature methods.
        QCOMPARE(p->FrameDistrSec->cbMetodoCalcoloTemperatura->itemText(0),
                 QString("Regolazione in base alla temperatura esterna"));

        // Used by a zone: No keeps everything, Yes unlinks and deletes.
        t.Sql("DELETE FROM Zone_Centrali WHERE IDZona = ?", t.zona);
        // IDDistribuzioneRisc makes the zone a user of the new distribution, which is what raises
        // the question on deleting.
        t.Sql("INSERT INTO Zone_Centrali (IDZona, IDCentrale, Servizi, Posizione, IDDistribuzioneRisc) VALUES (?, ?, 1, 1, ?)",
              Variant::Array({Variant(t.zona), Variant(t.centrale), id}));
        QStringList domande;
        // Replaces the page's question with an answer of No and keeps its text. The lambda refers
        // to the local domande, so it must not be called after this test ends; a later one without
        // captures takes its place.
        p->Chiedi = [&domande](const std::string &q) {
            domande << QString::fromStdString(q);
            return false;
        };
        // The handler is called directly and asks through Chiedi, so no message box opens.
        p->btnEliminaDistrSecClick();
        QCOMPARE(domande.size(), 1);
        QCOMPARE(domande[0], QString::fromUtf8(editor::impianti::kMsgDistribuzioneUsata));
        QCOMPARE(p->ViewDistribuzioneSec->rowCount(), 1);
        p->Chiedi = [](const std::string &) { return true; };
        p->btnEliminaDistrSecClick();
        QCOMPARE(p->ViewDistribuzioneSec->rowCount(), 0);
        // The zone's reference is cleared along with the deletion; otherwise it would point at a
        // row that no longer exists.
        QVERIFY(db::LookupValue(t.d.doc->Connection, "SELECT IDDistribuzioneRisc FROM Zone_Centrali WHERE IDZona = ?", t.zona)
                    .IsNull());
        QVERIFY(!db::SQLHasRecords("SELECT ID FROM Distribuzione WHERE ID = ?", t.d.doc->Connection, id));
        QVERIFY(p->FrameDistrSec->isHidden());
    }

    // Links an electric plant through a chooser supplied by the test, clears the link, then links
    // it again through the archive window.
    void thePlantIsLinkedToAnElectricPlant()
    {
        Impianto t;
        auto *p = t.Pagina();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->tabCentraliElettriche);
        RisposteCentrale risposte;
        // The new document has no electric plant yet, so the button gives a message and the link
        // stays empty.
        p->btnImportaCentraleElettrica->click();
        QVERIFY(risposte.Testi.contains("Nessuna centrale elettrica definita."));
        QVERIFY(!p->btnClearCentraleElettrica->isEnabled());
        const int elettrica = t.d.doc->AddTreeNode(
            "Fotovoltaico tetto",
            db::LookupValue(t.d.doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kCentraliElettriche),
            115, 1);
        // The plant is a tree node plus a row in CentraliElettriche with the same id, and both are
        // needed.
        t.Sql("INSERT INTO CentraliElettriche (ID) VALUES (?)", elettrica);
        // Returns the id of the one plant offered. With a list of any other length it returns 0,
        // and the name check below fails.
        p->ScegliCentraleElettrica = [](const std::vector<std::pair<int, std::string>> &c) {
            return c.size() == 1 ? c[0].first : 0;
        };
        p->btnImportaCentraleElettrica->click();
        QCOMPARE(p->edCentraleElettrica->text(), QString("Fotovoltaico tetto"));
        QVERIFY(p->btnClearCentraleElettrica->isEnabled());
        // The link sits in the open edit until it is posted; Campo reads the database and would
        // miss it before.
        t.d.doc->CentraliTermiche.Post();
        QCOMPARE(t.Campo("ID_FV").AsInteger(), elettrica);
        p->btnClearCentraleElettrica->click();
        QVERIFY(p->edCentraleElettrica->text().isEmpty());
        t.d.doc->CentraliTermiche.Post();
        // A cleared link is stored as null and not as 0, which would read as an id.
        QVERIFY(t.Campo("ID_FV").IsNull());

        // Without a chooser of its own the page opens the document's electric plants.
        // The tree was reloaded behind the window (the plant added above): the page is shown again.
        p = t.Pagina();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->tabCentraliElettriche);
        // An empty function makes the page fall back on the archive window.
        p->ScegliCentraleElettrica = nullptr;
        p->btnImportaCentraleElettrica->click();
        test::TestProgram::Settle();
        auto *picker = qobject_cast<TArchiveCentraliElettricheForm *>(CurrentArchiveForm());
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), QString("Importazione centrali elettriche"));
        picker->Tree->Data().FullExpand();
        QStringList nomi;
        for (framework::TDBVirtualNode *n : picker->DBTree.AllNodes()) nomi << QString::fromStdString(n->Text);
        QCOMPARE(nomi, QStringList({"Centrali elettriche", "Fotovoltaico tetto"}));
        // The import takes the focused node, so the plant is focused as a user would and
        // IDSelezionato is checked before the import.
        QVERIFY(picker->Tree->UserFocus(picker->Tree->Data().FindNodeByKey(elettrica)));
        QCOMPARE(picker->IDSelezionato(), elettrica);
        picker->btnImport->Click();
        test::TestProgram::Settle();
        QCOMPARE(p->edCentraleElettrica->text(), QString("Fotovoltaico tetto"));
        // The picker is let go here and is not used again; Settle runs the pending events of its
        // closing.
        picker->ReleaseArchive();
        test::TestProgram::Settle();
        t.d.doc->CentraliTermiche.Post();
        QCOMPARE(t.Campo("ID_FV").AsInteger(), elettrica);
    }

    // Opens the archive window of thermal plants on the document and checks that it shows the same
    // page class without letting it be edited.
    void thePlantsPickerShowsThePlantReadOnly()
    {
        Impianto t;
        t.Sql("UPDATE CentraliTermiche SET TipoSistema = 2 WHERE ID = ?", t.centrale);
        // This test does not go through Pagina(), so it rereads the plants itself after the SQL
        // change.
        db::RefreshDataSet(t.d.doc->CentraliTermiche, "ID");
        auto *picker = new TArchiveCentraliTermicheForm(t.d.window);
        // The window frees itself on closing, so the test never deletes it and does not touch the
        // pointer after ReleaseArchive and Settle.
        picker->setAttribute(Qt::WA_DeleteOnClose);
        picker->ShowImport(t.d.doc, {});
        test::TestProgram::Settle();
        picker->Tree->Data().FullExpand();
        QStringList nomi;
        for (framework::TDBVirtualNode *n : picker->DBTree.AllNodes()) nomi << QString::fromStdString(n->Text);
        QCOMPARE(nomi, QStringList({"Centrali termiche", "Centrale termica"}));
        // The page sits in the details part, which has to be switched on before a plant is
        // focused.
        picker->btnDetails->setChecked(true);
        picker->UpdateLayout();
        QVERIFY(picker->Tree->UserFocus(picker->Tree->Data().FindNodeByKey(t.centrale)));
        test::TestProgram::Settle();
        QCOMPARE(picker->IDSelezionato(), t.centrale);
        auto *p = qobject_cast<TEdificioCentraleTermicaFrame *>(picker->MultiPage->CurrentPage());
        QVERIFY(p);
        QVERIFY(!p->Editable());
        QCOMPARE(p->lblTipoImpianto->text(), QString("Tipo impianto per la produzione di acs:"));
        // Read-only covers the buttons too: importing an electric plant would change the row.
        QVERIFY(!p->btnImportaCentraleElettrica->isEnabled());
        picker->ReleaseArchive();
        test::TestProgram::Settle();
    }

    // "Nuovo generatore" offers the new elements of the plant, nothing to remove.
    void newGeneratorOffersOnlyNewElements()
    {
        Impianto t;
        auto *p = t.Pagina();
        QVERIFY(p);
        QVERIFY(p->btnNuovoGeneratore->isVisibleTo(p));
        QVERIFY(p->btnNuovoGeneratore->isEnabled());
        // The call returns with the menu still open, so it can be picked up as the active popup.
        p->btnNuovoGeneratoreClick();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // It is the window's own menu for new elements and not a second one built by the page.
        QCOMPARE(menu, t.d.window->NewPopupMenu);
        QStringList voci;
        for (QAction *a : menu->actions())
            if (!a->isSeparator()) voci << a->objectName();
        QVERIFY(voci.contains("btnNuovaCaldaia"));
        // Names are compared instead of captions. A name such as "btnNuovaCaldaia" passes, and an
        // action for removing would be reported by its name.
        for (const QString &v : voci) QVERIFY2(v.startsWith("btnNuov"), qPrintable(v));
        // An open popup holds the mouse and keyboard, so it is closed before the window goes.
        menu->close();
    }

    // "Importa generatore": the boiler keeps its fuel, the document's fuel
    // of that name, brought in with it the first time.
    void anImportedGeneratorKeepsItsFuel()
    {
        Impianto i;
        // Two databases take part: doc is the building's document and utente the user's archive.
        // Their ids are unrelated, so fuels are compared by name.
        auto &doc = i.d.doc->Connection;
        db::TADOConnection &utente = GetDocsManager().GetUserArchiveKelvo()->Connection;
        const int radiceCombustibili = db::LookupValue(utente, "SELECT ID FROM Combustibili WHERE Tipo = 1").AsInteger();
        db::ExecSQLParams(utente, "INSERT INTO Combustibili (ParentID, Posizione, Tipo, Nome, Tipologia, PCI) "
                                  "VALUES (?, 1, 61, 'Gas di prova', 1, 9.45)", radiceCombustibili);
        // The new row is taken to be the one with the highest id, so read it before inserting
        // anything else in the table.
        const int gas = db::LookupValue(utente, "SELECT Max(ID) FROM Combustibili").AsInteger();
        const int radice = db::LookupValue(utente, "SELECT ID FROM GeneratoriTermici WHERE Tipo = 1").AsInteger();
        // The boiler points to the fuel by its id in the archive, a number that means nothing in
        // the document and has to be translated on import.
        db::ExecSQLParams(utente, "INSERT INTO GeneratoriTermici (ParentID, Posizione, Tipo, Nome, Combustibile) "
                                  "VALUES (?, 1, 55, 'Caldaia di prova', ?)", Variant::Array({radice, gas}));
        const Variant caldaia = db::LookupValue(utente, "SELECT Max(ID) FROM GeneratoriTermici");
        // The archive's windows read its open tables.
        for (db::TDataSet *t : {&GetDocsManager().GetUserArchiveKelvo()->Combustibili,
                                &GetDocsManager().GetUserArchiveKelvo()->GeneratoriTermici})
            if (t->Active()) db::RefreshDataSet(*t, "ID");
        // The document must not know the fuel beforehand, or the first import would not show that
        // it is brought in.
        QVERIFY(db::LookupValue(doc, "SELECT COUNT(*) FROM Combustibili WHERE Nome = 'Gas di prova'").AsInteger() == 0);
        // The first round brings in the fuel along with the boiler; the second must find that fuel
        // by name and use it again.
        for (int volta = 1; volta <= 2; ++volta) {
            TEdificioCentraleTermicaFrame *p = i.Pagina();
            QVERIFY(p);
            p->btnImportaGeneratore->click();
            test::TestProgram::Settle();
            auto *palette = CurrentArchiveForm();
            QVERIFY(palette);
            // Switches the palette to the user's archive, where the test boiler is.
            palette->SelectClick(framework::asUser);
            test::TestProgram::Settle();
            framework::TDBVirtualNode *nodo = palette->GetTree()->Data().FindNodeByKey(caldaia);
            QVERIFY(nodo);
            QVERIFY(palette->GetTree()->UserFocus(nodo));
            {
                // These checks tell a palette that is not ready from an import that goes wrong:
                // the focused node, the open source and its current row must all be the test
                // boiler.
                db::TDataSet *ds = palette->TreeDataSet();
                QVERIFY2(palette->Tree->Data().FocusedNode(), "no focused node");
                QVERIFY2(ds && ds->Active() && !ds->IsEmpty(), "no source");
                QVERIFY2(ds->FieldByName("ID").Value() == caldaia, qPrintable(QString::fromStdString(ds->FieldByName("ID").AsString())));
                QVERIFY2(CurrentArchiveForm() == palette, "other palette");
            }
            palette->btnImport->trigger();
            test::TestProgram::Settle();
            palette->ReleaseArchive();
            test::TestProgram::Settle();
            // From the second round on there are two boilers of this name; the highest tree id is
            // the one just imported.
            const Variant combustibile = db::LookupValue(
                doc, "SELECT TOP 1 Combustibile FROM GeneratoriTermici INNER JOIN Tree ON GeneratoriTermici.ID = Tree.ID "
                     "WHERE Tree.ParentID = ? AND Tree.Nome = 'Caldaia di prova' ORDER BY Tree.ID DESC",
                Variant(i.centrale));
            // The id is looked up in the document. Had the archive's id been copied as it was,
            // this would find another fuel or none.
            QCOMPARE(db::LookupValue(doc, "SELECT Nome FROM Combustibili WHERE ID = ?", combustibile).AsString(),
                     std::string("Gas di prova"));
            QCOMPARE(db::LookupValue(doc, "SELECT COUNT(*) FROM Combustibili WHERE Nome = 'Gas di prova'").AsInteger(), 1);
            // The boiler itself is copied each time, 1 and then 2, while the fuel above stays at
            // 1.
            QCOMPARE(db::LookupValue(doc, "SELECT COUNT(*) FROM Tree WHERE ParentID = ? AND Nome = 'Caldaia di prova'",
                                     Variant(i.centrale)).AsInteger(), volta);
        }
    }
};

// Registers the class with the test runner. The class has Q_OBJECT in a .cpp file, so its moc
// output is included right after.
KELVO_UI_TEST(CentraleTermicaFrameTest);
#include "CentraleTermicaFrameTest.moc"

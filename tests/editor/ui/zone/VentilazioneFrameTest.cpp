// The ventilation tab of the zone page as a new user meets it: the design
// flow's editor follows the category, the mechanical panels follow the kind
// and the flow direction, the flow and FCve calculators write their results
// into the zone, and the table buttons set n50 and the wind coefficients.

#include "AnswerDialog.h"
#include "../FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "editor/ui/dialoghi/dlgCalcoliVentilazione.h"
#include "editor/ui/zone/frameEdificioZona.h"
#include "editor/ui/zone/frameVentilazione.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::testing::ProgrammaConDati;

namespace {

// Catches the program's message boxes for as long as the object lives: the constructor installs
// its own handler and keeps the previous one, the destructor puts that back. The handler holds
// "this", so the object must stay where it was built.
struct RisposteVentilazione {
    QStringList Testi;
    TMessageHandler precedente;
    RisposteVentilazione()
    {
        precedente = SetMessageHandler([this](const TMessageRequest &r) {
            Testi << r.Text;
            return QMessageBox::Ok;
        });
    }
    ~RisposteVentilazione() { SetMessageHandler(precedente); }
    // The warning shown, whatever closing full stop the display adds.
    bool Detto(const QString &t) const
    {
        return std::any_of(Testi.begin(), Testi.end(), [&t](const QString &x) { return x.startsWith(t); });
    }
};

// The fixture of the tests that need a document. The members are built in the order written, so
// the program's data exist before the building window opens and outlive it; the constructor's body
// then looks up the zone.
struct Zona {
    ProgrammaConDati programma;
    kelvo::editor::ui::testing::FinestraEdificio d;
    int zona = 0;
    Zona() { zona = Id(document::tree::kZonaTermica); }
    int Id(int tipo)
    {
        return db::LookupValue(d.doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?", tipo).AsInteger();
    }
    // Writes straight to the database, behind the open datasets, so a change made here reaches the
    // page only through Frame(), which refreshes Zone first.
    void Sql(const std::string &sql, const Variant &v) { db::ExecSQLParams(d.doc->Connection, sql, v); }
    TVentilazioneFrame *Frame()
    {
        if (d.doc->Zone.Active()) db::RefreshDataSet(d.doc->Zone, "ID");
        // Passing through the thermal plant's node makes the zone node take the focus anew, so the
        // page shows the refreshed record even if it was already in view. Either focus failing
        // gives nullptr, which the tests check.
        if (!d.Focus(document::tree::kCentraleTermica) || !d.Focus(d.NodeOfKind(document::tree::kZonaTermica)))
            return nullptr;
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        if (!p) return nullptr;
        p->PageControl1->setCurrentWidget(p->tabVentilazione);
        test::TestProgram::Settle();
        return p->FrameVentilazione;
    }
    // Reads the stored column, not the dataset, so an edit not yet posted does not show here. The
    // column name is joined into the SQL because a parameter can carry only a value; pass
    // literals.
    Variant Campo(const char *campo)
    {
        return db::LookupValue(d.doc->Connection, std::string("SELECT ") + campo + " FROM [Zone] WHERE ID = ?", zona);
    }
};

} // namespace

class VentilazioneFrameTest : public QObject {
    Q_OBJECT
private slots:
    void theDesignFlowEditorAndThePanelsFollowTheRow()
    {
        Zona z;
        z.Sql("UPDATE [Zone] SET Classificazione = 0, PortataMinVentNaturale = NULL, TipoVentilazione = 0 WHERE ID = ?",
              z.zona);
        TVentilazioneFrame *f = z.Frame();
        QVERIFY(f);
        QCOMPARE(f->lblPortata->text(), QString("Ricambi d'aria di progetto"));
        QCOMPARE(f->lblUnitaPortata->text(), QString("vol/h"));
        // isHidden() tells whether the widget itself was hidden, whatever its parents do;
        // isVisible() would also depend on the window and on the current tab.
        QVERIFY(!f->edRicambi->isHidden());
        QVERIFY(f->edPortataMinNaturale->isHidden());
        QVERIFY(!f->edRicambi->isEnabled());
        QVERIFY(f->gbMeccanica->isHidden());

        z.Sql("UPDATE [Zone] SET Classificazione = 4 WHERE ID = ?", z.zona);
        // The category was changed by SQL, so the page is reached again, and f is assigned again
        // because the page may be a new object.
        f = z.Frame();
        QCOMPARE(f->lblPortata->text(), QString("Portata minima di progetto"));
        QCOMPARE(f->lblUnitaPortata->text(), QString("m³/h"));
        QVERIFY(!f->edPortataMinNaturale->isHidden());
        QVERIFY(f->edPortataMinNaturale->isEnabled());

        db::TDataSet &zone = z.d.doc->Zone;
        // From here the changes go through the dataset, without calling Frame(): the panels have
        // to follow the fields at once, while the zone is still being edited.
        zone.Edit();
        zone.FieldByName("TipoVentilazione").SetValue(Variant(2));
        zone.FieldByName("DirezioneFlussoVentilazione").SetValue(Variant(2));
        zone.FieldByName("ImpiantoClimatizzazioneVentilazione").SetValue(Variant(true));
        QVERIFY(!f->gbMeccanica->isHidden());
        QVERIFY(!f->pnlNSegnato->isHidden());
        QVERIFY(!f->pnlRecuperatore->isHidden());
        QVERIFY(!f->pnlEtaV->isHidden());
        // Extraction only: no recovery unit, and none is kept.
        zone.FieldByName("DirezioneFlussoVentilazione").SetValue(Variant(1));
        QVERIFY(f->pnlRecuperatore->isHidden());
        QVERIFY(f->pnlPreriscaldamento->isHidden());
        // Hiding the panel is not enough: the flag set to true above must go back to false, or the
        // zone would be posted with a recovery unit the page no longer shows.
        QVERIFY(!zone.FieldByName("ImpiantoClimatizzazioneVentilazione").AsBoolean());
        zone.FieldByName("TipoVentilazione").SetValue(Variant(1));
        QVERIFY(f->pnlNSegnato->isHidden());
        zone.FieldByName("FreeCooling").SetValue(Variant(true));
        QVERIFY(!f->pnlNotturna->isHidden());
        zone.Post();
    }

    void theFlowCalculatorWritesTheZone()
    {
        Zona z;
        z.Sql("UPDATE [Zone] SET Classificazione = 4, PortataMinVentNaturale = NULL WHERE ID = ?", z.zona);
        TVentilazioneFrame *f = z.Frame();
        QVERIFY(f);
        {
            // No rooms with area and volume: the message, nothing opened.
            RisposteVentilazione risposte;
            z.Sql("UPDATE Stanze SET Area = 0, Volume = 0 WHERE ParentID = ?", z.zona);
            f->btnCalcolaPortata->click();
            QVERIFY(risposte.Detto("I dati di area e volume non sono corretti. Controllare i locali della zona termica"));
        }
        QVERIFY(z.d.Focus(document::tree::kZonaTermica));
        QVERIFY(z.d.Menu("btnNuovoLocaleRisc", "Ufficio"));
        z.Sql("UPDATE Stanze SET Area = 100, Volume = 300 WHERE ParentID = ?", z.zona);
        f = z.Frame();
        QVERIFY(f);
        double qve0 = 0;
        // Starts as true, the value the test refuses, so a dialog that never appears fails the
        // check after the click instead of passing it.
        bool classeLibera = true;
        // The answer is prepared before the click, because the click does not return until the
        // dialog is closed. The lambda fills the locals by reference.
        test::AnswerDialog([&](QWidget *w) {
            auto *d = qobject_cast<TCalcolaPortataVentilazione *>(w);
            if (!d) return;
            classeLibera = d->cbClasse->isEnabled();
            d->cbTipoCalcolo->setCurrentIndex(0);
            d->ceQop->SetEditValue(Variant(11.0));
            d->cens->SetEditValue(Variant(0.5));
            d->ceEfficienza->SetEditValue(Variant(0.8));
            d->ceCoefficiente->SetEditValue(Variant(1.0));
            d->Ricalcola();
            qve0 = d->ceQve0->EditValue().AsFloat();
            d->OKButton->click();
        });
        f->btnCalcolaPortata->click();
        test::TestProgram::Settle();
        QVERIFY(!classeLibera);
        // 11 × 0.5 per m² × 100 m² = 550, and × 3.6 (l/s to m³/h) = 1980, with a coefficient of 1.
        // The efficiency of 0.8 is stored but does not change this figure.
        QCOMPARE(qve0, 1980.0);
        // OK leaves the results in the zone's open edit; they are posted before Campo reads them
        // from the database.
        z.d.doc->Zone.Post();
        QCOMPARE(z.Campo("PortataMinVentNaturale").AsFloat(), 1980.0);
        QCOMPARE(z.Campo("TipoCalcoloPortata").AsInteger(), 0);
        QCOMPARE(z.Campo("Qop").AsFloat(), 11.0);
        // The air changes follow from the flow and the room's volume: 1980 / 300 = 6.6 vol/h.
        QCOMPARE(z.Campo("Ricambi").AsFloat(), 6.6);
        QCOMPARE(z.Campo("EfficienzaVentNaturale").AsFloat(), 0.8);

        // A residential zone with the fixed rate: no minimum flow, 0.5 vol/h.
        z.Sql("UPDATE [Zone] SET Classificazione = 0, PortataMinVentNaturale = NULL WHERE ID = ?", z.zona);
        f = z.Frame();
        double n = 0;
        test::AnswerDialog([&](QWidget *w) {
            auto *d = qobject_cast<TCalcolaPortataVentilazione *>(w);
            if (!d) return;
            // -1 marks a dialog that did not open on the fixed rate, so that the comparison with
            // 0.5 fails and shows why.
            n = d->cbRicambioFisso->isChecked() ? d->cen->EditValue().AsFloat() : -1;
            qve0 = d->ceQve0->EditValue().AsFloat();
            d->OKButton->click();
        });
        f->btnCalcolaPortata->click();
        test::TestProgram::Settle();
        QCOMPARE(n, 0.5);
        // 0.5 vol/h × 300 m³ = 150 m³/h.
        QCOMPARE(qve0, 150.0);
        z.d.doc->Zone.Post();
        QVERIFY(z.Campo("PortataMinVentNaturale").IsNull());
        QCOMPARE(z.Campo("Ricambi").AsFloat(), 0.5);
        QCOMPARE(z.Campo("TipoCalcoloPortata").AsInteger(), 2);
        // The fixed rate leaves the efficiency written by the first calculation as it was.
        QCOMPARE(z.Campo("EfficienzaVentNaturale").AsFloat(), 0.8);

        // A cancelled calculator writes nothing.
        test::AnswerDialog([](QWidget *w) {
            if (auto *d = qobject_cast<TCalcolaPortataVentilazione *>(w)) d->CancelButton->click();
        });
        f->btnCalcolaPortata->click();
        test::TestProgram::Settle();
        // Still in browse: cancelling does not even open an edit on the zone.
        QCOMPARE(z.d.doc->Zone.State(), db::dsBrowse);
    }

    void theFactorButtonsSetTheirTablesValues()
    {
        Zona z;
        z.Sql("UPDATE [Zone] SET Classificazione = 0, TipoVentilazione = 1 WHERE ID = ?", z.zona);
        // The zone's ParentID is a Tree node, and that node's own parent is the building: two
        // steps up from the zone.
        const Variant edificio = db::LookupValue(
            z.d.doc->Connection, "SELECT Tree.ParentID FROM [Zone] INNER JOIN Tree ON [Zone].ParentID = Tree.ID WHERE [Zone].ID = ?",
            z.zona);
        z.Sql("UPDATE Edifici SET Tipologia = 0, Permeabilita = 2, NumFacciateVento = 1 WHERE ID = ?", edificio);
        db::TDataSet &g = z.d.doc->DatiGenerali;
        g.Edit();
        g.FieldByName("Schermatura").SetValue(Variant(2));
        g.Post();
        TVentilazioneFrame *f = z.Frame();
        QVERIFY(f);
        // These two buttons need no answer prepared: they take the building's and the general data
        // set above and write the zone's fields directly.
        f->btnCalcolaN50->click();
        f->btnCalcolaVento->click();
        // The humidity sensor: 0.6 in any category.
        test::AnswerDialog([](QWidget *w) {
            auto *d = qobject_cast<TCalcolaFCveForm *>(w);
            if (!d) return;
            // The sensor is chosen by its stored code, 3, not by its place in the list, which
            // changes with the category.
            d->cbSensore->setCurrentIndex(d->cbSensore->findData(3));
            d->OKButton->click();
        });
        f->btnCalcolaFCve->click();
        test::TestProgram::Settle();
        z.d.doc->Zone.Post();
        QCOMPARE(z.Campo("TassoRicambio_n50").AsFloat(), 14.0);
        QCOMPARE(z.Campo("CoeffEspVento_e").AsFloat(), 0.02);
        QCOMPARE(z.Campo("CoeffEspVento_f").AsFloat(), 20.0);
        QCOMPARE(z.Campo("EfficienzaReg_FCve").AsFloat(), 0.6);
        QCOMPARE(z.Campo("TipoSensoreVentilazione").AsInteger(), 3);
        // With the humidity sensor no control device is stored: the field is Null, not 0.
        QVERIFY(z.Campo("ImpiantoVentilazione").IsNull());

        // fve,t needs the zone's category.
        z.Sql("UPDATE [Zone] SET Classificazione = NULL WHERE ID = ?", z.zona);
        f = z.Frame();
        RisposteVentilazione risposte;
        f->btnCalcolaFvet->click();
        QVERIFY(risposte.Detto("Classificazione non inserita"));
    }

    void theFCveCalculatorFiltersItsLists()
    {
        Zona z;
        db::TDataSet &zone = z.d.doc->Zone;
        if (!zone.Active()) zone.Open();
        // The dialog is used without being shown: Prepara fills its lists for a category and may
        // be called again on the same object for another.
        TCalcolaFCveForm d;
        // Category 6 accepts only the CO2 sensor; its list is locked.
        d.Prepara(6, zone);
        QCOMPARE(d.cbSensore->count(), 1);
        QCOMPARE(d.cbSensore->currentData().toInt(), 2);
        QVERIFY(!d.cbSensore->isEnabled());
        QVERIFY(d.pnlTipoLocale->isHidden());
        // Offices: the room kinds of the category; a meeting room with variable fan speed.
        d.Prepara(4, zone);
        QVERIFY(!d.pnlTipoLocale->isHidden());
        QCOMPARE(d.cbTipoLocale->count(), 3);
        d.cbTipoLocale->setCurrentIndex(d.cbTipoLocale->findData(2));
        d.cbSensore->setCurrentIndex(d.cbSensore->findData(0));
        d.cbImpianto->setCurrentIndex(d.cbImpianto->findData(2));
        // The result follows the three choices made just before: room kind 2, sensor 0, device 2.
        QCOMPARE(d.GetFCve(), 0.6);
        // Device 0 only with the presence sensor.
        d.cbSensore->setCurrentIndex(d.cbSensore->findData(1));
        // Changing the sensor filters the device list again; findData gives -1 for a code the list
        // does not hold.
        QCOMPARE(d.cbImpianto->findData(0), -1);
    }
};

KELVO_UI_TEST(VentilazioneFrameTest);
#include "VentilazioneFrameTest.moc"

// The accounting data pages as a user types into them: a dwelling unit's
// radiator with its output, the thermoregulation data and results with the
// valve chart, the general and forecast accounting, and a season's readings,
// saved, closed and found again where they were typed.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "accounting/ContabilizzazioneFinestra.h"
#include "accounting/Main.h"
#include "accounting/ui/frameContabilizzazioneConsuntivo.h"
#include "accounting/ui/frameContabilizzazioneGenerale.h"
#include "accounting/ui/frameContabilizzazioneRadiatoreSubalterno.h"
#include "accounting/ui/frameTermoregolazioneInfGenerali.h"
#include "accounting/ui/frameTermoregolazioneRisultati.h"
#include "accounting/ui/frmContabilizzazione.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/formula/dlgParseError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItem>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace kelvo;
using namespace kelvo::framework::ui;
using namespace kelvo::accounting;
using namespace kelvo::accounting::nodi;
using namespace kelvo::accounting::ui;

namespace {

struct ProgrammaDati : kelvo::editor::ui::testing::ProgrammaEdificio {
    ProgrammaDati() { RegistraFinestraContabilizzazione(); }
    ~ProgrammaDati() { kelvo::editor::ui::RegistraFinestraFiglia(3, nullptr); }
};

// A new accounting document's window, or a reopened one.
struct FinestraDati {
    kelvo::editor::ui::TDocumentForm *window = nullptr;
    TContabilizzazioneForm *form = nullptr;
    document::TDocument *doc = nullptr;
    std::deque<QString> names;

    explicit FinestraDati(TDocumentFormBase *w = nullptr)
    {
        if (!w)
            w = TDocumentFormBase::NewDocument([](framework::TDocumentBase &d) {
                db::TDataSet &g = d.DatiGenerali;
                g.Edit();
                g.FieldByName("ID").SetAsInteger(3);
                g.Post();
            });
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
        form->Inform = [](const QString &, bool) {};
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
    bool FocusID(int id) const { return Focus(form->TreeForm()->DBTree.LoadPathTo(Variant(id))); }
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
    void Options(std::initializer_list<std::pair<const char *, Variant>> values)
    {
        db::TDataSet &o = doc->Contabilizzazione_DatiGenerali;
        o.Edit();
        for (const auto &[f, v] : values) o.FieldByName(f).SetValue(v);
        o.Post();
        form->ReloadTree();
        test::TestProgram::Settle();
    }
    Variant Value(const std::string &sql, const Variant &p = Variant()) const
    {
        return db::LookupValue(doc->Connection, sql, p);
    }
    double Number(const std::string &sql, const Variant &p = Variant()) const { return db::VarToFloatZero(Value(sql, p)); }
    void Sql(const std::string &sql, const Variant &p = Variant()) const { db::ExecSQLParams(doc->Connection, sql, p); }
    template <class Page>
    Page *Shown() const
    {
        for (Page *p : form->findChildren<Page *>())
            if (p->isVisibleTo(form)) return p;
        return nullptr;
    }
};

void DigitaDati(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClicks(e, text);
}

void ConfermaDati(QLineEdit *e) { QTest::keyClick(e, Qt::Key_Return); }

void ScegliDati(QComboBox *c, int index)
{
    c->setCurrentIndex(index);
    emit c->activated(index);
    test::TestProgram::Settle();
}

} // namespace

class PagineDatiContabilizzazioneTest : public QObject {
    Q_OBJECT
private slots:
    void aUnitRadiatorsOutputFollowsItsTypeAndMethod()
    {
        ProgrammaDati program;
        FinestraDati f;
        QVERIFY(f.form);
        f.Options({{"Termoregolazione", Variant(true)}, {"ImpiantoRadiatori", Variant(true)}});
        QVERIFY(f.Focus(Radiatori));
        const int type = f.Menu("btnNuovoRadiatore", "Tubolare");
        QVERIFY(type);
        f.Sql("UPDATE Contabilizzazione_CorpiScaldanti SET Altezza = 500, Larghezza = 100, Profondita = 100, n = 1.3, "
              "P50 = 100 WHERE ID = ?",
              Variant(type));
        QVERIFY(f.Focus(Subalterno));
        const int unit = f.form->FocusedID();
        const int radiator = f.Menu("btnInserisciRadiatoreSubalterno", "Soggiorno");
        QVERIFY(radiator && radiator != unit);
        auto *page = f.Shown<TContabilizzazioneRadiatoreSubalternoFrame>();
        QVERIFY(page);
        QVERIFY(page->pcMain->isTabVisible(page->pcMain->indexOf(page->tabRadiatore)));
        // Allocators are not this unit's heat metering: no allocator tab.
        QVERIFY(!page->pcMain->isTabVisible(page->pcMain->indexOf(page->tabRipartitore)));
        // The pipe lengths are stored in metres: the unit beside them says so.
        for (QWidget *e : {(QWidget *)page->edLunghezzaTuboValvola, (QWidget *)page->edLunghezzaTuboDetentore}) {
            const QList<QLabel *> unita = e->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
            QCOMPARE(unita.size(), 1);
            QCOMPARE(unita[0]->text(), QString("m"));
        }
        f.form->PostChanges();

        // The type through the import window, which shows the document's own types.
        QStringList warned;
        page->Warn = [&warned](const QString &w) { warned << w; };
        page->btnImportaRadiatore->click();
        test::TestProgram::Settle();
        QVERIFY(warned.isEmpty());
        TArchiveFormBase *archive = CurrentArchiveForm();
        QVERIFY(archive);
        QVERIFY(!archive->btnSelectBase->isVisible());
        QVERIFY(archive->Tree->UserFocus(archive->Tree->Data().LoadPathTo(Variant(type))));
        page->ImportRadiatore();
        archive->ReleaseArchive();
        test::TestProgram::Settle();
        QCOMPARE(db::VarToIntZero(page->Campo("IDRadiatore")), type);
        QCOMPARE(page->edRadiatore->text(), QString("Tubolare"));
        QVERIFY(page->btnClearRadiatore->isEnabled());

        ScegliDati(page->cbMetodoCalcolo, 0);
        DigitaDati(page->edNumeroElementi[0], "10");
        ConfermaDati(page->edNumeroElementi[0]);
        QCOMPARE(page->edSuperficie[0]->text(), QString("1,30"));
        QCOMPARE(page->edVolume[0]->text(), QString("0,0500"));
        QCOMPARE(db::VarToFloatZero(page->Campo("PotenzaRadiatore")), 408.2); // C empty: 314 × S
        DigitaDati(page->edC, "18000");
        QVERIFY(std::fabs(db::VarToFloatZero(page->Campo("PotenzaRadiatore")) - 1308.2) < 1e-9);
        // The calculator's C.
        page->AskC = [] { return std::optional<int>(17000); };
        page->btnCalcolaC->click();
        QCOMPARE(db::VarToIntZero(page->Campo("C")), 17000);
        QVERIFY(std::fabs(db::VarToFloatZero(page->Campo("PotenzaRadiatore")) - (850 + 408.2)) < 1e-9);
        page->AskC = [] { return std::optional<int>(); };
        page->btnCalcolaC->click();
        QCOMPARE(db::VarToIntZero(page->Campo("C")), 17000);

        ScegliDati(page->cbMetodoCalcolo, 1);
        QCOMPARE(page->pcMetodo->currentIndex(), 1);
        QVERIFY(!page->edPotenzaRadiatore->isEnabled());
        QVERIFY(std::fabs(db::VarToFloatZero(page->Campo("PotenzaRadiatore")) - 10 * 100 * std::pow(1.2, 1.3)) < 1e-6);
        QCOMPARE(QString::number(db::VarToFloatZero(page->Campo("PotenzaRadiatore")), 'f', 2), QString("1267.46"));

        // Known output: typed, kept when the elements change; the pipes add to it.
        ScegliDati(page->cbMetodoCalcolo, 2);
        QVERIFY(page->edPotenzaRadiatore->isEnabled());
        DigitaDati(page->edPotenzaRadiatore, "900");
        ConfermaDati(page->edPotenzaRadiatore);
        DigitaDati(page->edNumeroElementi[2], "12");
        QCOMPARE(page->edSuperficie[2]->text(), QString("1,54"));
        DigitaDati(page->edPotenzaTuboIngresso, "50");
        DigitaDati(page->edPotenzaTuboUscita, "25");
        ConfermaDati(page->edPotenzaTuboUscita);
        QCOMPARE(db::VarToFloatZero(page->Campo("PotenzaRadiatore")), 900.0);
        QCOMPARE(db::VarToFloatZero(page->Campo("PotenzaTotale")), 975.0);
        f.form->PostChanges();
        QCOMPARE(f.Number("SELECT PotenzaTotale FROM Contabilizzazione_RadiatoriSubalterno WHERE ID = ?", radiator), 975.0);
        // The unit's power follows its radiators.
        QCOMPARE(f.Number("SELECT PotenzaRiscaldamento FROM Contabilizzazione_Subalterni WHERE ID = ?", unit), 975.0);

        // Opening the page again writes nothing, even where the type has changed since.
        f.Sql("UPDATE Contabilizzazione_CorpiScaldanti SET Altezza = 600 WHERE ID = ?", Variant(type));
        f.Sql("UPDATE Contabilizzazione_RadiatoriSubalterno SET Metodo = 0 WHERE ID = ?", Variant(radiator));
        QVERIFY(f.Focus(Subalterno));
        QVERIFY(f.FocusID(radiator));
        page = f.Shown<TContabilizzazioneRadiatoreSubalternoFrame>();
        QVERIFY(page);
        QVERIFY(!page->InModifica());
        QCOMPARE(f.Number("SELECT PotenzaRadiatore FROM Contabilizzazione_RadiatoriSubalterno WHERE ID = ?", radiator),
                 900.0);
        QCOMPARE(page->edAltezza[1]->text(), QString("600"));

        // Cleared: no type, no output.
        page->btnClearRadiatore->click();
        QVERIFY(page->edRadiatore->text().isEmpty());
        QVERIFY(!page->btnClearRadiatore->isEnabled());
        QCOMPARE(db::VarToFloatZero(page->Campo("PotenzaRadiatore")), 0.0);
        QCOMPARE(db::VarToFloatZero(page->Campo("PotenzaTotale")), 75.0);
        f.form->CancelChanges();
        // No component of a kind: the user is told.
        page->Warn = [&warned](const QString &w) { warned << w; };
        page->btnImportaValvola->click();
        page->btnImportaDetentore->click();
        page->btnImportaRipartitore->click();
        QCOMPARE(warned, QStringList({"Nessuna valvola definita.", "Nessun detentore definito.",
                                      "Nessun componente definito."}));
    }

    // A value the thermoregulation cannot take is refused and told, naming
    // the field; so is a text that is neither a number nor a formula.
    void theThermoregulationRefusesANegativeTemperatureDifferenceNamingTheField()
    {
        ProgrammaDati program;
        FinestraDati f;
        QVERIFY(f.form);
        f.Options({{"Termoregolazione", Variant(true)}, {"ImpiantoRadiatori", Variant(true)}});
        QVERIFY(f.Focus(TermoDatiGenerali));
        auto *data = f.Shown<TTermoregolazioneInfGeneraliFrame>();
        QVERIFY(data);
        TqxCurrencyEdit *salto = data->edSaltoProgetto;
        salto->setText("20");
        QVERIFY(salto->ValidateEdit());
        program.TakeAsked();
        salto->setText("-5");
        QVERIFY(!salto->ValidateEdit());
        QCOMPARE(salto->EditValue().AsFloat(), 20.0);
        QStringList asked = program.TakeAsked();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith("Salto termico di progetto aria/acqua: il valore -5 non è ammesso"),
                 qPrintable(asked[0]));
        QStringList errori;
        formula::SetParseErrorHook([&errori](const std::string &t) { errori << QString::fromStdString(t); });
        salto->setText("2+");
        QVERIFY(!salto->ValidateEdit());
        formula::SetParseErrorHook(nullptr);
        QCOMPARE(errori.size(), 1);
        QVERIFY2(errori[0].startsWith("Salto termico di progetto aria/acqua: \"2+\" non è un numero né una formula "
                                      "valida.\nerrore di sintassi al carattere # 3"),
                 qPrintable(errori[0]));
        QCOMPARE(salto->EditValue().AsFloat(), 20.0);
    }

    void theThermoregulationDataAndResults()
    {
        ProgrammaDati program;
        FinestraDati f;
        QVERIFY(f.form);
        f.Options({{"Termoregolazione", Variant(true)}, {"ImpiantoRadiatori", Variant(true)}});
        QVERIFY(f.Focus(TermoDatiGenerali));
        auto *data = f.Shown<TTermoregolazioneInfGeneraliFrame>();
        QVERIFY(data);
        for (QPushButton *b : {data->btnSaltoProgetto, data->btnSaltoNuovaInstallazione, data->btnSaltoImpianto,
                               data->btnPrevalenzaRadiatori, data->btnPerditaCaricoTubazioni,
                               data->btnMassimaPerditaCarico})
            b->click();
        f.form->PostChanges();
        const char *values = "SELECT SaltoProgetto * 1000000 + SaltoNuovaInstallazione * 10000 + SaltoImpianto * 100 + "
                             "PrevalenzaRadiatori * 10 + PerditaCaricoTubazioni + MassimaPerditaCarico * 0.1 FROM "
                             "Contabilizzazione_Termoregolazione";
        QCOMPARE(f.Number(values), 60201013.3);
        QVERIFY(!data->gbDatiGeneratore->isVisibleTo(data));
        data->cbGeneratore->click();
        QVERIFY(data->gbDatiGeneratore->isVisibleTo(data));
        QStringList warned;
        data->Warn = [&warned](const QString &w) { warned << w; };
        f.Sql("DELETE FROM Contabilizzazione_GeneratoriTermici");
        data->btnImportaGeneratoreClick();
        QCOMPARE(warned, QStringList {"Nessun generatore definito."});
        // Chosen among the document's own generators.
        QVERIFY(f.Focus(Generatori));
        const int boiler = f.Menu("btnNuovaCaldaia", "Caldaia");
        QVERIFY(f.Focus(TermoDatiGenerali));
        data = f.Shown<TTermoregolazioneInfGeneraliFrame>();
        // The new installation's drop is spelled right, on the page and on its button.
        QStringList salti;
        for (QLabel *l : data->findChildren<QLabel *>())
            if (l->text().startsWith("Salto termico mandata/ritorno nuova")) salti << l->text();
        QCOMPARE(salti, QStringList {"Salto termico mandata/ritorno nuova installazione"});
        QCOMPARE(data->btnSaltoNuovaInstallazione->toolTip(),
                 QString("Calcola salto termico mandata/ritorno nuova installazione"));
        std::vector<std::pair<int, QString>> offered;
        data->ChooseGeneratore = [&offered](const std::vector<std::pair<int, QString>> &items) {
            offered = items;
            return std::optional<int>(items.front().first);
        };
        data->btnImportaGeneratoreClick();
        QCOMPARE(int(offered.size()), 1);
        QCOMPARE(offered[0].second, QString("Caldaia"));
        QCOMPARE(data->edGeneratore->text(), QString("Caldaia"));
        f.form->PostChanges();
        QCOMPARE(f.Number("SELECT IDGeneratore FROM Contabilizzazione_Termoregolazione"), double(boiler));

        // No engine: only the notice.
        QVERIFY(f.Focus(TermoRisultati));
        auto *results = f.Shown<TTermoregolazioneRisultatiFrame>();
        QVERIFY(results);
        QVERIFY(results->lblNonCalcolato->isVisibleTo(results));
        QVERIFY(!results->pnlDati->isVisibleTo(results));

        // An engine with three radiators: two on one valve at the same setting, one without a valve.
        QVERIFY(f.Focus(Subalterno));
        const int unit = f.form->FocusedID();
        const int r1 = f.Menu("btnInserisciRadiatoreSubalterno", "Cucina");
        QVERIFY(f.FocusID(unit));
        const int r2 = f.Menu("btnInserisciRadiatoreSubalterno", "Bagno");
        QVERIFY(f.FocusID(unit));
        const int r3 = f.Menu("btnInserisciRadiatoreSubalterno", "Corridoio");
        const int building = db::VarToIntZero(f.Value("SELECT ParentID FROM Contabilizzazione_Subalterni WHERE ID = ?", unit));
        QVERIFY(f.Focus(Valvole));
        const int valve = f.Menu("btnNuovaValvola", "Termostatica");
        QVERIFY(valve);
        f.form->PostChanges();
        auto engine = std::make_shared<TCONTEngine>();
        engine->SetPrevalenzaProgetto(4);
        engine->SetPrevalenzaPortataNulla(3);
        engine->SetPortataMassimaPompa(1.5);
        const ICONTValvolaPtr v = engine->GetValvole()->Add();
        v->SetID(valve);
        const ICONTEdificioPtr e = engine->GetEdifici()->Add();
        e->SetID(building);
        const ICONTSubalternoPtr s = e->GetSubalterni()->Add();
        s->SetID(unit);
        for (auto [id, setting, withValve] : {std::tuple {r1, "3", true}, std::tuple {r2, "3", true},
                                              std::tuple {r3, "*F.S. *1", false}}) {
            const ICONTRadiatoreSubalternoPtr r = s->GetRadiatoriSubalterno()->Add();
            r->SetID(id);
            r->SetPosizione(setting);
            if (withValve) r->SetValvola(v);
        }
        f.Sql("UPDATE Contabilizzazione_Termoregolazione SET PrevalenzaPompa = 4, MassimaPerditaCarico = 3, "
              "PortataPompa = 7");
        db::RequeryDataSet(f.doc->Contabilizzazione_Termoregolazione);
        engine->SaveToFile(f.doc->GetContabilizzazioneFileName());
        f.doc->SetContEngine(engine);
        QVERIFY(f.Focus(TermoDatiGenerali));
        QVERIFY(f.Focus(TermoRisultati));
        results = f.Shown<TTermoregolazioneRisultatiFrame>();
        QVERIFY(results);
        QVERIFY(!results->lblNonCalcolato->isVisibleTo(results));
        QCOMPARE(results->edPortataPompa->text(), QString("1,500"));
        QCOMPARE(f.Number("SELECT PortataPompa FROM Contabilizzazione_Termoregolazione"), 7.0);
        QVERIFY(!results->InModifica());
        // The design head reaches the pump's: red; the no-flow head at the limit: green.
        QCOMPARE(results->edPrevalenzaProgetto->palette().color(QPalette::Disabled, QPalette::Base), QColor(255, 0, 0));
        QCOMPARE(results->edPrevalenzaPortataNulla->palette().color(QPalette::Disabled, QPalette::Base),
                 QColor(0, 128, 0));
        QCOMPARE(int(results->Righe().size()), 3);
        // The flow column holds the flow at the chosen setting: its caption says so.
        QCOMPARE(results->grdDati->model()->headerData(3, Qt::Horizontal).toString(), QString("Portata effettiva [kg/h]"));
        QVERIFY(results->gbLegenda->isVisibleTo(results));
        const QColor base = results->grdDati->palette().color(QPalette::Base);
        if (base == QColor(255, 255, 255))
            QCOMPARE(results->Righe()[2].ItemPosizione->background().color(), QColor(255, 76, 76));
        QCOMPARE(results->cbValvola->count(), 2);
        QCOMPARE(results->cbValvola->itemData(0).toInt(), valve);
        QCOMPARE(results->cbValvola->itemData(1).toInt(), 0);
        QCOMPARE(results->Categorie(), QStringList {"3"});
        QCOMPARE(results->Altezze(), std::vector<int> {2});

        // A cancelled edit leaves the rows as stored.
        QVERIFY(results->ImpostaRiga(r1, 1, 40));
        QVERIFY(results->InModifica());
        f.form->CancelChanges();
        test::TestProgram::Settle();
        QCOMPARE(results->Righe()[0].Maggiorazione, 0);
        // A distance typed: into the engine at once, into the document with the page's record.
        QVERIFY(results->ImpostaRiga(r2, 2, 15));
        QVERIFY(results->InModifica());
        QCOMPARE(s->GetRadiatoriSubalterno()->FindByID(r2)->GetDistanzaGruppoPompaggio(), 2);
        QCOMPARE(s->GetRadiatoriSubalterno()->FindByID(r2)->GetMaggiorazione(), 15);
        QVERIFY(f.doc->HasContabilizzazioneResults());
        f.form->PostChanges();
        QCOMPARE(f.Number("SELECT DistanzaGruppoPompaggio FROM Contabilizzazione_RadiatoriSubalterno WHERE ID = ?", r2),
                 2.0);
        QCOMPARE(f.Number("SELECT Maggiorazione FROM Contabilizzazione_RadiatoriSubalterno WHERE ID = ?", r2), 15.0);
        QCOMPARE(f.Number("SELECT Maggiorazione FROM Contabilizzazione_RadiatoriSubalterno WHERE ID = ?", r1), 0.0);
        QVERIFY(!f.doc->HasContabilizzazioneResults());
    }

    void theGeneralAndForecastPages()
    {
        ProgrammaDati program;
        FinestraDati f;
        QVERIFY(f.form);
        f.Options({{"ClimatizzazioneInvernale", Variant(true)}, {"ACS", Variant(true)}, {"AltriUsi", Variant(true)},
                   {"Consuntivo", Variant(true)}, {"Ripartitori", Variant(true)}, {"Previsionale", Variant(true)}});
        QVERIFY(f.Focus(ContGenerale));
        auto *page = f.Shown<TContabilizzazioneGeneraleFrame>();
        QVERIFY(page);
        QVERIFY(page->gbInvolontario->isVisibleTo(page));
        // The boxes of a group stand in one column, however long their captions.
        const auto x = [page](QWidget *w) { return w->mapTo(page, QPoint()).x(); };
        QCOMPARE(x(page->edQhacs), x(page->edQhcli));
        QCOMPARE(x(page->edTetaf), x(page->edQhcli));
        if (!page->cbInserimentoManuale->isChecked()) page->cbInserimentoManuale->click();
        QVERIFY(page->edQhcli->isEnabled());
        struct Caso {
            const char *cli, *acs, *au;
            double kcli, kacs, kau;
        };
        for (const Caso &c : {Caso {"300", "100", "100", 0.6, 0.2, 0.2}, Caso {"0", "0", "0", 0, 0, 0}}) {
            DigitaDati(page->edQhcli, c.cli);
            DigitaDati(page->edQhacs, c.acs);
            DigitaDati(page->edQhau, c.au);
            QVERIFY(std::fabs(db::VarToFloatZero(page->Campo("kcli")) - c.kcli) < 1e-12);
            QVERIFY(std::fabs(db::VarToFloatZero(page->Campo("kacs")) - c.kacs) < 1e-12);
            QVERIFY(std::fabs(db::VarToFloatZero(page->Campo("kau")) - c.kau) < 1e-12);
        }
        f.form->PostChanges();

        // The calculation type shows its own fields and keeps the others' values.
        f.Sql("UPDATE Contabilizzazione_ContGenerale SET Pcli = 12, Qhidcli = 34, Fdcli = 0.2");
        db::RequeryDataSet(f.doc->Contabilizzazione_ContGenerale);
        ScegliDati(page->cbTipoCalcolo, 1);
        QVERIFY(page->pnlQhidcli->isVisibleTo(page) && page->pnlfdcli->isVisibleTo(page));
        QVERIFY(!page->pnlPcli->isVisibleTo(page));
        ScegliDati(page->cbTipoCalcolo, 0);
        QVERIFY(page->pnlPcli->isVisibleTo(page));
        QVERIFY(!page->pnlQhidcli->isVisibleTo(page) && !page->pnlfdcli->isVisibleTo(page));
        QVERIFY(!page->InModifica());
        QCOMPARE(f.Number("SELECT TipoCalcolo FROM Contabilizzazione_ContGenerale"), 0.0);
        QCOMPARE(f.Number("SELECT Pcli + Qhidcli + Fdcli FROM Contabilizzazione_ContGenerale"), 46.2);

        // k,inv: cancelled changes nothing; taken into fdcli.
        page->AskKinv = [] { return std::optional<double>(); };
        page->btnCalcola->click();
        QVERIFY(!page->InModifica());
        QCOMPARE(db::VarToFloatZero(page->Campo("fdcli")), 0.2);
        page->AskKinv = [] { return std::optional<double>(0.25); };
        page->btnCalcola->click();
        QCOMPARE(db::VarToFloatZero(page->Campo("fdcli")), 0.25);
        f.form->PostChanges();

        // Unticked: the needs come from the dwelling units.
        f.Sql("UPDATE Contabilizzazione_Subalterni SET Quicli = 100, Quiacs = 50");
        page->cbInserimentoManuale->click();
        test::TestProgram::Settle();
        QVERIFY(!page->edQhcli->isEnabled());
        const double units = f.Number("SELECT Sum(Quicli) FROM Contabilizzazione_Subalterni");
        QVERIFY(units > 0);
        QCOMPARE(f.Number("SELECT Qhcli FROM Contabilizzazione_ContGenerale"), units);

        // Options: other uses off hides its need and coefficient; forecast only hides the involuntary group.
        f.Options({{"AltriUsi", Variant(false)}, {"Consuntivo", Variant(false)}});
        QVERIFY(f.Focus(ContPrevisionale));
        QVERIFY(f.Focus(ContGenerale));
        page = f.Shown<TContabilizzazioneGeneraleFrame>();
        QVERIFY(!page->pnlQhau->isVisibleTo(page));
        QVERIFY(!page->pnlkau->isVisibleTo(page));
        QVERIFY(page->pnlkcli->isVisibleTo(page));
        QVERIFY(!page->gbInvolontario->isVisibleTo(page));

        // Forecast: Totale follows the two expenses while they are typed.
        QVERIFY(f.Focus(ContPrevisionale));
        auto *forecast = f.Shown<TContabilizzazionePrevisionaleFrame>();
        QVERIFY(forecast);
        DigitaDati(forecast->edS1cm, "1200");
        QCOMPARE(db::VarToFloatZero(forecast->Campo("Totale")), 1200.0);
        DigitaDati(forecast->edS1cr, "300");
        QCOMPARE(db::VarToFloatZero(forecast->Campo("Totale")), 1500.0);
        // Euros and cents with the thousands separator, as the two expenses and the prints.
        QCOMPARE(forecast->edTotale->text(), QString("1.500,00"));
        f.form->PostChanges();
        QCOMPARE(forecast->edTotale->text(), QString("1.500,00"));
        QVERIFY(f.Focus(ContGenerale));
        QVERIFY(f.Focus(ContPrevisionale));
        forecast = f.Shown<TContabilizzazionePrevisionaleFrame>();
        QCOMPARE(forecast->edTotale->text(), QString("1.500,00"));
        QCOMPARE(forecast->edS1cm->text(), QString("1.200,00"));
        forecast->edTotale->setFocus();
        QCOMPARE(forecast->edTotale->text(), QString("1.500,00"));
        QCOMPARE(f.Number("SELECT Totale FROM Contabilizzazione_ContPrevisionale"), 1500.0);
        // Outside editing the total stays as stored.
        f.Sql("UPDATE Contabilizzazione_ContPrevisionale SET S1cm = 10");
        db::RequeryDataSet(f.doc->Contabilizzazione_ContPrevisionale);
        QCOMPARE(f.Number("SELECT Totale FROM Contabilizzazione_ContPrevisionale"), 1500.0);
    }

    void aUnitsAllocatorsAreFittedAndRead()
    {
        ProgrammaDati program;
        FinestraDati f;
        QVERIFY(f.form);
        f.Options({{"Termoregolazione", Variant(true)}, {"ImpiantoRadiatori", Variant(true)},
                   {"Ripartitori", Variant(true)}, {"Consuntivo", Variant(true)}});
        QVERIFY(f.Focus(Radiatori));
        const int type = f.Menu("btnNuovoRadiatore", "Piastra");
        f.Sql("UPDATE Contabilizzazione_CorpiScaldanti SET Altezza = 600 WHERE ID = ?", Variant(type));
        QVERIFY(f.Focus(Componenti));
        const int allocator = f.Menu("btnNuovoComponente", "Ripartitore A");
        QVERIFY(allocator);
        f.Sql("UPDATE Contabilizzazione_Componenti SET Sensori = 1, Lettura = 2 WHERE ID = ?", Variant(allocator));
        const int unit = f.NodeOfKind(Subalterno, 0)->Key.AsInteger();
        f.Sql("UPDATE Contabilizzazione_Subalterni SET ContatoreCombinato = 0, ContatoreRiscaldamento = 2 WHERE ID = ?",
              Variant(unit));
        QVERIFY(f.FocusID(unit));
        const int radiator = f.Menu("btnInserisciRadiatoreCucina");
        QVERIFY(radiator && radiator != unit);
        auto *page = f.Shown<TContabilizzazioneRadiatoreSubalternoFrame>();
        QVERIFY(page);
        QVERIFY(page->pcMain->isTabVisible(page->pcMain->indexOf(page->tabRipartitore)));
        page->pcMain->setCurrentWidget(page->tabRipartitore);
        QVERIFY(page->pnlAltezzaMontaggio->isVisibleTo(page));
        f.form->PostChanges();
        f.Sql("UPDATE Contabilizzazione_RadiatoriSubalterno SET IDRadiatore = ?, IDRipartitore = ? WHERE ID = ?",
              Variant::Array({Variant(type), Variant(allocator), Variant(radiator)}));
        db::RequeryDataSet(f.doc->Contabilizzazione_RadiatoriSubalterno);
        f.doc->Contabilizzazione_RadiatoriSubalterno.Locate("ID", Variant(radiator));
        page->ActivatePage(false);
        QCOMPARE(page->edRipartitore->text(), QString("Ripartitore A"));
        QCOMPARE(page->cbSensori->currentText(), QString("Radiatore + ambiente"));
        QCOMPARE(page->cbLettura->currentText(), QString("Lettura locale con check number"));
        // Wall mounting shows its fields; the height on the radiator gives the mounting height.
        QVERIFY(!page->pnlParete->isVisibleTo(page));
        ScegliDati(page->cbInstallazione, 1);
        QVERIFY(page->pnlParete->isVisibleTo(page));
        DigitaDati(page->edAltezzaPosizionamento, "75");
        QCOMPARE(db::VarToFloatZero(page->Campo("AltezzaMontaggio")), 450.0);
        f.form->PostChanges();

        // The season's allocator readings of the unit's radiators.
        QVERIFY(f.Focus(Stagioni));
        const int season = f.Menu("btnInserisciStagione", "2025/2026");
        auto *s = f.Shown<TContabilizzazioneConsuntivoFrame>();
        QVERIFY(s);
        s->pcMain->setCurrentWidget(s->tabEdifici);
        QVERIFY(s->FocusGridRow(0, "grdSubalterni"));
        QVERIFY(s->pnlLocali->isVisibleTo(s));
        QCOMPARE(int(s->Righe(s->grdLocali).size()), 1);
        QCOMPARE(s->Righe(s->grdLocali)[0].Nome, f.form->TreeForm()->DBTree.FindNodeByKey(Variant(radiator))
                                                     ? QString::fromStdString(
                                                           f.doc->GetContTreeNodeName(Variant(radiator)))
                                                     : QString());
        QVERIFY(s->edL1Ripartitori->isEnabled());
        DigitaDati(s->edL1Ripartitori, "10");
        DigitaDati(s->edL2Ripartitore, "25,5");
        QCOMPARE(s->edurRipartitore->text(), QString("15.5"));
        f.form->PostChanges();
        QCOMPARE(f.Number("SELECT L2 - L1 FROM Contabilizzazione_ContStagioni_Locali WHERE IDStagione = ? AND "
                          "IDLocale = ?",
                          Variant::Array({Variant(season), Variant(radiator)})),
                 15.5);
        // The other unit has no allocators: no radiators panel.
        QVERIFY(s->FocusGridRow(1, "grdSubalterni"));
        QVERIFY(!s->pnlLocali->isVisibleTo(s));
    }

    void aSeasonsReadingsAreSavedWithTheSeasonAndFoundAgain()
    {
        ProgrammaDati program;
        FinestraDati f;
        QVERIFY(f.form);
        f.Options({{"Consuntivo", Variant(true)}, {"ClimatizzazioneInvernale", Variant(true)},
                   {"LocaliUsoCollettivo", Variant(false)}, {"ContabilizzazioneInvernale", Variant(0)}});
        QVERIFY(f.Focus(Generatori));
        const int boiler = f.Menu("btnNuovaCaldaia", "Caldaia");
        f.Sql("INSERT INTO Contabilizzazione_Combustibili (Nome, Stato, Elettrico) VALUES ('Metano', 0, 0)");
        const int fuel = db::VarToIntZero(f.Value("SELECT ID FROM Contabilizzazione_Combustibili WHERE Nome = 'Metano'"));
        f.Sql("UPDATE Contabilizzazione_GeneratoriTermici SET Combustibile = ?, TipologiaContabilizzazione = 2 WHERE ID = ?",
              Variant::Array({Variant(fuel), Variant(boiler)}));
        // The first unit has a combined meter, the second a heat meter.
        const int u1 = f.NodeOfKind(Subalterno, 0)->Key.AsInteger();
        const int u2 = f.NodeOfKind(Subalterno, 1)->Key.AsInteger();
        f.Sql("UPDATE Contabilizzazione_Subalterni SET ContatoreCombinato = 1, ContatoreRiscaldamento = 2 WHERE ID = ?", u1);
        f.Sql("UPDATE Contabilizzazione_Subalterni SET ContatoreCombinato = 0, ContatoreRiscaldamento = 1, "
              "ContatoreACS = 1 WHERE ID = ?",
              u2);
        // A radiator of the second unit, typed.
        f.Options({{"Termoregolazione", Variant(true)}, {"ImpiantoRadiatori", Variant(true)}});
        QVERIFY(f.Focus(Radiatori));
        const int type = f.Menu("btnNuovoRadiatore", "Colonna");
        f.Sql("UPDATE Contabilizzazione_CorpiScaldanti SET Altezza = 500, Larghezza = 100, Profondita = 100 WHERE ID = ?",
              Variant(type));
        QVERIFY(f.FocusID(u2));
        const int radiator = f.Menu("btnInserisciRadiatoreBagno");
        auto *r = f.Shown<TContabilizzazioneRadiatoreSubalternoFrame>();
        QVERIFY(r);
        f.Sql("UPDATE Contabilizzazione_RadiatoriSubalterno SET IDRadiatore = ? WHERE ID = ?",
              Variant::Array({Variant(type), Variant(radiator)}));
        db::RequeryDataSet(f.doc->Contabilizzazione_RadiatoriSubalterno);
        f.doc->Contabilizzazione_RadiatoriSubalterno.Locate("ID", Variant(radiator));
        DigitaDati(r->edNumeroElementi[0], "10");
        ConfermaDati(r->edNumeroElementi[0]);
        DigitaDati(r->edC, "18000");
        ConfermaDati(r->edC);
        DigitaDati(r->edLunghezzaTuboValvola, "350");
        ConfermaDati(r->edLunghezzaTuboValvola);
        f.form->PostChanges();

        QVERIFY(f.Focus(Stagioni));
        const int season = f.Menu("btnInserisciStagione", "2024/2025");
        QVERIFY(season);
        auto *page = f.Shown<TContabilizzazioneConsuntivoFrame>();
        QVERIFY(page);
        QVERIFY(!page->pcMain->isTabVisible(page->pcMain->indexOf(page->tabLocaliCollettivo)));

        // Central metering: only the heat meter, whatever the generator's own.
        QCOMPARE(int(page->Righe(page->grdGeneratori).size()), 1);
        // No heading of the readings grids is cut.
        for (QTableView *g : {page->grdGeneratori, page->grdVettori, page->grdSubalterni}) {
            QHeaderView *h = g->horizontalHeader();
            for (int c = 0; c < h->count(); ++c)
                QVERIFY2(h->sectionSize(c) >= h->sectionSizeHint(c),
                         qPrintable(g->objectName() + ": " + g->model()->headerData(c, Qt::Horizontal).toString()));
        }
        QVERIFY(page->ContatoreCalore.Gruppo->isEnabled());
        QVERIFY(!page->ContatoreCombustibile.Gruppo->isEnabled());
        QVERIFY(!page->ContatoreEnergia.Gruppo->isEnabled());
        // Cancelled readings are gone from the page too.
        DigitaDati(page->ContatoreCalore.L1, "999");
        QVERIFY(page->InModifica());
        f.form->CancelChanges();
        test::TestProgram::Settle();
        QVERIFY(!page->Righe(page->grdGeneratori)[0].Valori[0]);
        QVERIFY(page->ContatoreCalore.L1->text().isEmpty());
        DigitaDati(page->ContatoreCalore.L1, "1000");
        DigitaDati(page->ContatoreCalore.L2, "4500");
        QCOMPARE(page->ContatoreCalore.Consumo->text(), QString("3500,00"));

        // The carrier: expense typed gives the unit cost; manual entry the reverse.
        QVERIFY(page->FocusGridRow(0, "grdVettori"));
        QCOMPARE(page->lblUnitaL1Vettore->text(), QString("Nm³"));
        DigitaDati(page->edL1Vettore, "100");
        DigitaDati(page->edL2Vettore, "350");
        DigitaDati(page->edSpesaVettore, "500");
        QCOMPARE(page->edConsumoVettore->DisplayText(), QString("250,00"));
        QCOMPARE(page->edCostoVettore->DisplayText(), QString("2,0000"));
        QVERIFY(!page->edCostoVettore->isEnabled());
        page->cbInserimentoManuale->click();
        QVERIFY(page->edCostoVettore->isEnabled() && !page->edSpesaVettore->isEnabled());
        DigitaDati(page->edCostoVettore, "2,1");
        QCOMPARE(page->edSpesaVettore->DisplayText(), QString("525,00"));

        // Units grouped by building: the combined one offers only its group.
        page->pcMain->setCurrentWidget(page->tabEdifici);
        QVERIFY(page->FocusGridRow(0, "grdSubalterni"));
        QVERIFY(page->SubalternoCombinato.Gruppo->isEnabled());
        QVERIFY(!page->SubalternoInvernale.Gruppo->isEnabled());
        QVERIFY(!page->SubalternoContatore.Gruppo->isEnabled());
        QVERIFY(!page->pnlLocali->isVisibleTo(page));
        DigitaDati(page->SubalternoCombinato.L1, "10");
        QVERIFY(page->FocusGridRow(1, "grdSubalterni"));
        QVERIFY(page->SubalternoInvernale.Gruppo->isEnabled() && page->SubalternoContatore.Gruppo->isEnabled());
        DigitaDati(page->SubalternoInvernale.L1, "20");
        DigitaDati(page->SubalternoInvernale.L2, "abc");
        DigitaDati(page->SubalternoContatore.L1, "5");
        DigitaDati(page->SubalternoContatore.L1, "");
        QVERIFY(!page->FocusGridRow(2, "grdSubalterni"));

        // The period: a date before 2 October 2014 is refused.
        auto *inizio = page->findChild<TqxDateEdit *>("deInizioPeriodoClimatizzazione");
        QVERIFY(inizio);
        DigitaDati(inizio, "01/10/2014");
        ConfermaDati(inizio);
        QVERIFY(page->Campo("InizioPeriodoClimatizzazione").IsNullOrEmpty());
        DigitaDati(page->edS1cm, "700,25");
        DigitaDati(page->edS1cr, "2050,5");
        QCOMPARE(db::VarToFloatZero(page->Campo("Totale")), 2750.75);
        // The cents stay shown, as the prints keep them.
        QCOMPARE(page->edS1cm->text(), QString("700,25"));
        QCOMPARE(page->edTotale->text(), QString("2.750,75"));
        DigitaDati(page->edS1cm, "700");
        DigitaDati(page->edS1cr, "50");
        QCOMPARE(db::VarToFloatZero(page->Campo("Totale")), 750.0);

        // Nothing is in the tables until the season is posted.
        const char *carrier = "SELECT L2 FROM Contabilizzazione_ContStagioni_Vettori WHERE IDStagione = ?";
        QVERIFY(f.Value(carrier, season).IsNullOrEmpty());
        f.form->PostChanges();
        QVERIFY(!page->InModifica());
        QCOMPARE(f.Number(carrier, season), 350.0);

        const QString file = QString::fromStdString(program.Doc("Stagione.kvdoc3"));
        f.window->SaveAs(file);
        f.window->CloseDocument();
        test::TestProgram::Settle();
        FinestraDati g(TDocumentFormBase::OpenDocument(file));
        QVERIFY(g.form);
        const auto row = [dd = g.doc, season](const std::string &table, const std::string &fields, const char *key,
                                              int id) {
            return db::LookupValue(dd->Connection,
                                   "SELECT " + fields + " FROM " + table + " WHERE IDStagione = ? AND " + key + " = ?",
                                   Variant::Array({Variant(season), Variant(id)}));
        };
        QCOMPARE(db::VarToFloatZero(row("Contabilizzazione_ContStagioni_Generatori", "L2ContatoreCalore - L1ContatoreCalore",
                                        "IDGeneratore", boiler)),
                 3500.0);
        QCOMPARE(db::VarToFloatZero(row("Contabilizzazione_ContStagioni_Vettori",
                                        "Consumo * 10000 + Spesa + Costo + InserimentoManuale", "IDCombustibile", fuel)),
                 250 * 10000 + 525 + 2.1 + 1);
        QCOMPARE(db::VarToFloatZero(row("Contabilizzazione_ContStagioni_Subalterni", "L1Combinato", "IDSubalterno", u1)),
                 10.0);
        QCOMPARE(db::VarToFloatZero(row("Contabilizzazione_ContStagioni_Subalterni", "L1Invernale", "IDSubalterno", u2)),
                 20.0);
        // "abc" was refused, the emptied reading stays empty.
        QVERIFY(row("Contabilizzazione_ContStagioni_Subalterni", "L2Invernale", "IDSubalterno", u2).IsNullOrEmpty());
        QVERIFY(row("Contabilizzazione_ContStagioni_Subalterni", "L1Contatore", "IDSubalterno", u2).IsNullOrEmpty());
        QCOMPARE(g.Number("SELECT Totale FROM Contabilizzazione_ContStagioni WHERE ID = ?", season), 750.0);
        QCOMPARE(g.Number("SELECT NumeroElementi * 100000 + C FROM Contabilizzazione_RadiatoriSubalterno WHERE ID = ?",
                          radiator),
                 10 * 100000 + 18000.0);
        QVERIFY(std::fabs(g.Number("SELECT PotenzaTotale FROM Contabilizzazione_RadiatoriSubalterno WHERE ID = ?",
                                   radiator) -
                          1308.2) < 1e-9);
        QCOMPARE(g.Number("SELECT LunghezzaTuboValvola FROM Contabilizzazione_RadiatoriSubalterno WHERE ID = ?", radiator),
                 350.0);
        QVERIFY(g.FocusID(season));
        page = g.Shown<TContabilizzazioneConsuntivoFrame>();
        QVERIFY(page);
        QVERIFY(page->FocusGridRow(0, "grdVettori"));
        QCOMPARE(page->edSpesaVettore->DisplayText(), QString("525,00"));
        QVERIFY(page->cbInserimentoManuale->isChecked());
        QVERIFY(page->FocusGridRow(1, "grdSubalterni"));
        QCOMPARE(page->SubalternoInvernale.L1->DisplayText(), QString("20,00"));
        QVERIFY(page->SubalternoInvernale.L2->DisplayText().isEmpty());
        // An accepted date posts at once.
        auto *fine = page->findChild<TqxDateEdit *>("deFinePeriodoClimatizzazione");
        DigitaDati(fine, "15/04/2025");
        ConfermaDati(fine);
        QVERIFY(!page->InModifica());
        QVERIFY(!g.Value("SELECT FinePeriodoClimatizzazione FROM Contabilizzazione_ContStagioni WHERE ID = ?", season)
                     .IsNullOrEmpty());
    }
};

KELVO_UI_TEST(PagineDatiContabilizzazioneTest);

#include "PagineDatiContabilizzazioneTest.moc"

// The accounting prints on a calculated project: the installed-power sheet,
// the thousandths table and the forecast or final statement, their bands
// and variables against the engine's figures, and what each prints.

#include "StampeContabilizzazioneProva.h"

#include "accounting/dmStampaContabilizzazioneMillesimale.h"
#include "accounting/dmStampaContabilizzazionePotenza.h"
#include "accounting/dmStampaContabilizzazionePrevisionale.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cmath>

using namespace kelvo;
using namespace kelvo::accounting;
using namespace kelvo::accounting::testing;

namespace {

std::vector<int> IDsBanda(db::TDataSet &banda)
{
    std::vector<int> ids;
    for (banda.First(); !banda.Eof(); banda.Next()) ids.push_back(banda.FieldByName("ID").AsInteger());
    banda.First();
    return ids;
}

// The first line at or after From holding the text; -1 when none.
int RigaStampa(const std::vector<std::string> &righe, const std::string &testo, int From = 0)
{
    for (int i = std::max(From, 0); i < int(righe.size()); ++i)
        if (righe[size_t(i)].find(testo) != std::string::npos) return i;
    return -1;
}

std::string TestoStampa(const std::vector<std::string> &righe)
{
    std::string t;
    for (const std::string &r : righe) t += r + "\n";
    return t;
}

} // namespace

// --- the texts ---------------------------------------------------------------------------------

TEST(TestiStampeContabilizzazione, OutputAt60KelvinIsTheFloatTextCutToTenCharacters)
{
    struct Caso {
        int metodo;
        double p50, n;
        std::string atteso;
    };
    for (const Caso &c : {Caso{1, 1000, 1.3, "1267.46396"}, Caso{2, 1000, 1.3, "--"}, Caso{0, 1000, 1.3, "--"},
                          Caso{1, 0, 0, "0"}, Caso{1, 500, 0, "500"}})
        EXPECT_EQ(TestoDT60(c.metodo, c.p50, c.n), c.atteso) << c.metodo << " " << c.p50 << " " << c.n;
}

TEST(TestiStampeContabilizzazione, MetersAndGeneratorsAreNamedAsTheStatementPrintsThem)
{
    using TCR = TContatoreRiscaldamento;
    EXPECT_EQ(TestoContatoreRiscaldamento(true, TCR::tcrRipartitore), "Contatore di calore combinato");
    EXPECT_EQ(TestoContatoreACS(true, TContatoreACS::tcaNone), "Contatore di calore combinato");
    EXPECT_EQ(TestoContatoreRiscaldamento(false, TCR::tcrNone), "--");
    EXPECT_EQ(TestoContatoreRiscaldamento(false, TCR::tcrContatoreCalore), "Contatore di calore");
    EXPECT_EQ(TestoContatoreRiscaldamento(false, TCR::tcrRipartitore), "Ripartitore");
    EXPECT_EQ(TestoContatoreRiscaldamento(false, TCR::tcrNoContabilizzazione), "Assenza di contabilizzazione");
    EXPECT_EQ(TestoContatoreACS(false, TContatoreACS::tcaNone), "--");
    EXPECT_EQ(TestoContatoreACS(false, TContatoreACS::tcaContatoreVolumetrico), "Contatore volumetrico");
    EXPECT_EQ(TestoContatoreACS(false, TContatoreACS::tcaNoContabilizzazione), "Assenza di contabilizzazione");
    using TTC = TTipologiaContabilizzazione;
    // Only with one meter per generator does the generator's own meter count.
    for (TTC t : {TTC::ttcNone, TTC::ttcCombustibile, TTC::ttcEnergia})
        for (int sistema : {0, 1}) EXPECT_EQ(TestoTipologiaGeneratore(sistema, t), "Contatore di calore");
    EXPECT_EQ(TestoTipologiaGeneratore(2, TTC::ttcNone), "Nessun contatore");
    EXPECT_EQ(TestoTipologiaGeneratore(2, TTC::ttcCalore), "Contatore di calore");
    EXPECT_EQ(TestoTipologiaGeneratore(2, TTC::ttcCombustibile), "Contatore di combustibile");
    EXPECT_EQ(TestoTipologiaGeneratore(2, TTC::ttcEnergia), "Contatore di energia elettrica");
}

// --- every report ------------------------------------------------------------------------------

TEST_F(StampeContabilizzazione, WithoutACalculationNoReportIsMade)
{
    auto potenza = framework::TPrintBase::Create<TStampaContabilizzazionePotenza>(*doc);
    auto millesimi = framework::TPrintBase::Create<TStampaContabilizzazioneMillesimale>(*doc);
    auto prospetto = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc);
    for (framework::TPrintBase *s : std::vector<framework::TPrintBase *>{potenza.get(), millesimi.get(), prospetto.get()})
        EXPECT_EQ(reports::testing::Message([&] { s->CreateReport(); }), "Calcolo non ancora effettuato");
}

TEST_F(StampeContabilizzazione, CommonVariablesComeFromTheAccountingAndTheProject)
{
    StoreGeneral("Committente", "Impresa Lodi");
    StoreGeneral("Indirizzo", "Corso Cavour");
    StoreGeneral("Civico", "7");
    StoreGeneral("Comune", "Vigevano");
    StoreGeneral("Direttore", "Ing. Carlo Sala");
    Calcola();
    auto s = framework::TPrintBase::Create<TStampaContabilizzazioneMillesimale>(*doc);
    s->PrepareReportData();
    auto var = [&](const char *n) { return s->EkRTF1.GetVariable(n).AsString(); };
    EXPECT_EQ(var("Condominio"), "Condominio Aurora");
    EXPECT_EQ(var("Nome_condominio"), "Condominio Aurora");
    EXPECT_EQ(var("CF_condominio"), "80012345678");
    EXPECT_EQ(var("Committente"), "Impresa Lodi");
    EXPECT_EQ(var("Indirizzo"), "Corso Cavour 7 Vigevano");
    EXPECT_EQ(var("Indirizzo_condominio"), "Corso Cavour");
    EXPECT_EQ(var("Luogo"), "Vigevano");
    EXPECT_EQ(var("Nometecnico"), "Ing. Carlo Sala");
    EXPECT_EQ(var("Nome_amministratore"), "Anna");
    EXPECT_EQ(var("Cognome_amministratore"), "Neri");
    EXPECT_EQ(var("Indirizzo_amministratore"), "Via Roma 12, 27100, Pavia (PV)");
    // No plant manager typed: every part empty.
    EXPECT_EQ(var("Indirizzo_responsabile"), "");
    EXPECT_EQ(var("Ragionesociale"), "");
    EXPECT_EQ(s->EkRTF1.GetVariable("Data").Type(), VarType::DateTime);
    EXPECT_DOUBLE_EQ(s->EkRTF1.GetVariable("Data").AsDateTime(), Date());
}

// What is not typed leaves no separator behind it on the statements: the
// client, the plant manager, the place before the date, an owner without
// address, the technician's phone and fax; what is typed keeps its own.
TEST_F(StampeContabilizzazione, PartsNotTypedLeaveNoSeparatorsOnTheStatements)
{
    Calcola();
    auto righe = [&](framework::TPrintBase &s) {
        s.CreateReport();
        return Righe(s);
    };
    auto potenza = framework::TPrintBase::Create<TStampaContabilizzazionePotenza>(*doc);
    potenza->IDSubalterno = 0;
    std::vector<std::string> r = righe(*potenza);
    const std::string t = TestoStampa(r);
    for (const char *riga : {"Committente:", "Responsabile dell'impianto:", "Recapiti:"})
        EXPECT_EQ(Trim(r.at(size_t(RigaStampa(r, riga)))), riga) << t;
    EXPECT_EQ(Trim(r.at(size_t(RigaStampa(r, "Amministratore:")))), "Amministratore: Anna Neri, Via Roma 12, 27100, Pavia (PV)");
    // Bianchi owns without an address, Verdi's unit has no owner typed.
    EXPECT_EQ(Trim(r.at(size_t(RigaStampa(r, "Proprietario:", RigaStampa(r, "Interno Bianchi"))))), "Proprietario: Bianchi Luisa");
    EXPECT_EQ(Trim(r.at(size_t(RigaStampa(r, "Proprietario:", RigaStampa(r, "Interno Verdi"))))), "Proprietario:");
    EXPECT_EQ(Trim(r.at(size_t(RigaStampa(r, "Proprietario:")))), "Proprietario: Rossi Mario, Via Po 3 Pavia");
    const std::string oggi = DateTimeToStr(Date());
    EXPECT_EQ(RigaStampa(r, ", " + oggi), -1) << t;
    EXPECT_GE(RigaStampa(r, oggi), 0) << t;

    StoreGeneral("Committente", "Impresa Lodi");
    StoreGeneral("Comune", "Vigevano");
    Exec("UPDATE Contabilizzazione_DatiGenerali SET NomeResponsabileImpianti = 'Carlo', CognomeResponsabileImpianti = 'Sala'");
    db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
    auto tipizzati = [&](framework::TPrintBase &s) {
        r = righe(s);
        EXPECT_EQ(Trim(r.at(size_t(RigaStampa(r, "Committente:")))), "Committente: Impresa Lodi, Vigevano") << TestoStampa(r);
        EXPECT_EQ(Trim(r.at(size_t(RigaStampa(r, "Responsabile dell'impianto:")))), "Responsabile dell'impianto: Carlo Sala");
        EXPECT_GE(RigaStampa(r, "Vigevano, " + oggi), 0) << TestoStampa(r);
    };
    tipizzati(*framework::TPrintBase::Create<TStampaContabilizzazionePotenza>(*doc));
    tipizzati(*framework::TPrintBase::Create<TStampaContabilizzazioneMillesimale>(*doc));
    tipizzati(*framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc));
}

// --- installed power ---------------------------------------------------------------------------

TEST_F(StampeContabilizzazione, PowerSheetOfAllUnitsGivesEachItsOwnRadiators)
{
    Calcola();
    // 0 is what "Stampa tutti i subalterni" gives; Null and a unit the engine
    // does not hold print every unit as well.
    for (const Variant &scelta : {Variant(0), Variant::Null(), Variant(987654)}) {
        auto s = framework::TPrintBase::Create<TStampaContabilizzazionePotenza>(*doc);
        s->IDSubalterno = scelta;
        s->CreateReport();
        EXPECT_EQ(IDsBanda(s->Subalterni), (std::vector<int>{a1, a2, b1})) << scelta.AsString();
        const auto righe = Righe(*s);
        const int rossi = RigaStampa(righe, "Interno Rossi"), bianchi = RigaStampa(righe, "Interno Bianchi"),
                  verdi = RigaStampa(righe, "Interno Verdi");
        ASSERT_GE(rossi, 0) << TestoStampa(righe);
        ASSERT_GT(bianchi, rossi);
        ASSERT_GT(verdi, bianchi);
        const int soggiorno = RigaStampa(righe, "Soggiorno"), bagno = RigaStampa(righe, "Bagno"), cucina = RigaStampa(righe, "Cucina"),
                  camera = RigaStampa(righe, "Camera");
        EXPECT_TRUE(soggiorno > rossi && soggiorno < bianchi && bagno > rossi && bagno < bianchi) << TestoStampa(righe);
        EXPECT_TRUE(cucina > bianchi && cucina < verdi) << TestoStampa(righe);
        EXPECT_GT(camera, verdi);
        // Each radiator once: no unit repeats another's.
        EXPECT_EQ(RigaStampa(righe, "Soggiorno", soggiorno + 1), -1);
        EXPECT_EQ(RigaStampa(righe, "Cucina", cucina + 1), -1);
    }
}

TEST_F(StampeContabilizzazione, OneUnitOfTheSecondBuildingPrintsAlone)
{
    Calcola();
    auto s = framework::TPrintBase::Create<TStampaContabilizzazionePotenza>(*doc);
    s->IDSubalterno = b1;
    s->CreateReport();
    EXPECT_EQ(IDsBanda(s->Subalterni), std::vector<int>{b1});
    EXPECT_EQ(IDsBanda(s->CorpiScaldanti), std::vector<int>{radB});
    const auto righe = Righe(*s);
    EXPECT_GE(RigaStampa(righe, "Interno Verdi"), 0);
    EXPECT_GE(RigaStampa(righe, "Camera"), 0);
    for (const char *altro : {"Interno Rossi", "Interno Bianchi", "Soggiorno", "Cucina"})
        EXPECT_EQ(RigaStampa(righe, altro), -1) << altro;
}

TEST_F(StampeContabilizzazione, RadiatorRowsCarryTheirMethodTypeAndOutputs)
{
    Calcola();
    auto s = framework::TPrintBase::Create<TStampaContabilizzazionePotenza>(*doc);
    s->IDSubalterno = a1;
    s->PrepareReportData();
    db::TDataSet &c = s->CorpiScaldanti;
    ASSERT_EQ(IDsBanda(c), (std::vector<int>{radUni, radDim}));
    const ICONTSubalternoPtr unita = Engine()->FindSubalterno(a1);
    ASSERT_TRUE(unita);

    ASSERT_TRUE(c.Locate("ID", radUni));
    EXPECT_EQ(c.FieldByName("Nome").AsString(), "Soggiorno");
    EXPECT_EQ(c.FieldByName("Metodo").AsString(), "UNI EN 442-2");
    EXPECT_FALSE(c.FieldByName("Dimensionale").AsBoolean());
    EXPECT_EQ(c.FieldByName("DT60").AsString(), "1267.46396");
    EXPECT_EQ(c.FieldByName("DT50").AsFloat(), 1000);
    EXPECT_EQ(c.FieldByName("n").AsFloat(), 1.3);
    EXPECT_EQ(c.FieldByName("Marca").AsString(), "Termaf");
    EXPECT_EQ(c.FieldByName("Modello").AsString(), "Ala 600");
    EXPECT_EQ(c.FieldByName("Dimensioni").AsString(), "800 x 600 x 80");
    EXPECT_EQ(c.FieldByName("Potenzaradiatore").AsFloat(),
              unita->GetRadiatoriSubalterno()->FindByID(radUni)->GetPotenzaRadiatore());
    EXPECT_EQ(c.FieldByName("Potenzatotaleemessa").AsFloat(), 1250);
    EXPECT_EQ(c.FieldByName("Tuboingresso").AsString(), "0,50 / 12,00");
    EXPECT_EQ(c.FieldByName("Tubouscita").AsString(), "0,40 / 10,00");

    ASSERT_TRUE(c.Locate("ID", radDim));
    EXPECT_EQ(c.FieldByName("Metodo").AsString(), "Dimensionale");
    EXPECT_TRUE(c.FieldByName("Dimensionale").AsBoolean());
    EXPECT_EQ(c.FieldByName("DT60").AsString(), "--");
    EXPECT_EQ(c.FieldByName("Numeroelementi").AsInteger(), 8);
    EXPECT_EQ(c.FieldByName("C").AsFloat(), 5);

    s->FillCorpiScaldanti(a2);
    ASSERT_TRUE(c.Locate("ID", radNota));
    EXPECT_EQ(c.FieldByName("Metodo").AsString(), "Potenza nota");
    // Its output was typed: its type's output at 50 and 60 K is not its own.
    EXPECT_TRUE(c.FieldByName("DT50").IsNull());
    EXPECT_TRUE(c.FieldByName("n").IsNull());
    EXPECT_EQ(c.FieldByName("DT60").AsString(), "--");
    EXPECT_EQ(c.FieldByName("Marca").AsString(), "Termaf");

    // Nothing typed prints nothing, not its separators; one value missing is marked.
    Exec("UPDATE Contabilizzazione_RadiatoriSubalterno SET IDRadiatore = NULL, LunghezzaTuboValvola = NULL, "
         "PotenzaTuboIngresso = NULL, LunghezzaTuboDetentore = NULL WHERE ID = ?",
         radNota);
    doc->Contabilizzazione_RadiatoriSubalterno.Requery();
    Calcola();
    s = framework::TPrintBase::Create<TStampaContabilizzazionePotenza>(*doc);
    s->IDSubalterno = a2;
    s->PrepareReportData();
    db::TDataSet &n = s->CorpiScaldanti;
    ASSERT_TRUE(n.Locate("ID", radNota));
    EXPECT_EQ(n.FieldByName("Dimensioni").AsString(), "");
    EXPECT_EQ(n.FieldByName("Tuboingresso").AsString(), "");
    EXPECT_EQ(n.FieldByName("Tubouscita").AsString(), "-- / 10,00");
}

TEST_F(StampeContabilizzazione, UnitRowsCarryOwnerAndOccupant)
{
    Calcola();
    // The unit of the second building loses its row after the calculation.
    Exec("DELETE FROM Contabilizzazione_Subalterni WHERE ID = ?", b1);
    auto s = framework::TPrintBase::Create<TStampaContabilizzazionePotenza>(*doc);
    s->IDSubalterno = 0;
    s->PrepareReportData();
    db::TDataSet &u = s->Subalterni;
    ASSERT_TRUE(u.Locate("ID", a1));
    EXPECT_EQ(u.FieldByName("Nome").AsString(), "Interno Rossi");
    EXPECT_EQ(u.FieldByName("Scala").AsString(), "B");
    EXPECT_EQ(u.FieldByName("Piano").AsString(), "2");
    EXPECT_EQ(u.FieldByName("Proprietario").AsString(), "Rossi Mario");
    // The owner lives there.
    EXPECT_EQ(u.FieldByName("Occupante").AsString(), "Rossi Mario");
    EXPECT_EQ(u.FieldByName("Indirizzo").AsString(), "Via Po 3 Pavia");
    EXPECT_EQ(u.FieldByName("Identificativo").AsString(), "F12 P34 S5");
    ASSERT_TRUE(u.Locate("ID", a2));
    EXPECT_EQ(u.FieldByName("Proprietario").AsString(), "Bianchi Luisa");
    EXPECT_EQ(u.FieldByName("Occupante").AsString(), "Gallo Piero");
    ASSERT_TRUE(u.Locate("ID", b1));
    EXPECT_EQ(u.FieldByName("Nome").AsString(), "Interno Verdi");
    for (const char *campo : {"Scala", "Piano", "Proprietario", "Occupante", "Indirizzo", "Identificativo", "Datarilievo"})
        EXPECT_TRUE(u.FieldByName(campo).IsNull()) << campo;
    // And still prints, with its radiator.
    s->CreateReport();
    const auto righe = Righe(*s);
    EXPECT_GT(RigaStampa(righe, "Camera", RigaStampa(righe, "Interno Verdi")), 0);
}

// --- thousandths -------------------------------------------------------------------------------

TEST_F(StampeContabilizzazione, ThousandthsOneRowPerUnitBuildingsInOrderTotalsAreTheSums)
{
    Calcola();
    auto s = framework::TPrintBase::Create<TStampaContabilizzazioneMillesimale>(*doc);
    s->CreateReport();
    db::TDataSet &m = s->Millesimi;
    ASSERT_EQ(IDsBanda(m), (std::vector<int>{a1, a2, b1}));
    const ICONTEnginePtr e = Engine();
    double mcli = 0, macs = 0;
    for (m.First(); !m.Eof(); m.Next()) {
        const int id = m.FieldByName("ID").AsInteger();
        const ICONTSubalternoPtr u = e->FindSubalterno(id);
        ASSERT_TRUE(u);
        EXPECT_EQ(m.FieldByName("Edificio").AsString(), id == b1 ? "Palazzina Sud" : "Palazzina Nord");
        EXPECT_EQ(m.FieldByName("Qhcli").AsFloat(), u->GetQ1uicli());
        EXPECT_EQ(m.FieldByName("Qhacs").AsFloat(), u->GetQ1uiacs());
        EXPECT_EQ(m.FieldByName("mcli").AsFloat(), u->Getmqcli());
        EXPECT_EQ(m.FieldByName("macs").AsFloat(), u->Getmqacs());
        mcli += u->Getmqcli();
        macs += u->Getmqacs();
    }
    ASSERT_TRUE(m.Locate("ID", a2));
    EXPECT_EQ(m.FieldByName("Unita").AsString(), "Interno Bianchi");
    EXPECT_NEAR(m.FieldByName("mcli").AsFloat(), 300, 1e-9);
    EXPECT_EQ(s->EkRTF1.GetVariable("Qhclitotale").AsFloat(), e->GetQhcli());
    EXPECT_EQ(s->EkRTF1.GetVariable("Qhacstotale").AsFloat(), e->GetQhacs());
    EXPECT_EQ(s->EkRTF1.GetVariable("mclitotale").AsFloat(), mcli);
    EXPECT_EQ(s->EkRTF1.GetVariable("macstotale").AsFloat(), macs);
    EXPECT_NEAR(mcli, 1000, 1e-9);
    EXPECT_NEAR(macs, 1000, 1e-9);
}

TEST_F(StampeContabilizzazione, ThousandthsOfAPlantWithoutConsumptionTotalZero)
{
    Exec("UPDATE Contabilizzazione_Subalterni SET Quicli = 0, Quiacs = 0");
    Calcola();
    auto s = framework::TPrintBase::Create<TStampaContabilizzazioneMillesimale>(*doc);
    s->CreateReport();
    EXPECT_EQ(IDsBanda(s->Millesimi).size(), 3u);
    EXPECT_EQ(s->EkRTF1.GetVariable("mclitotale").AsFloat(), 0);
    EXPECT_EQ(s->EkRTF1.GetVariable("macstotale").AsFloat(), 0);
}

// --- forecast and final statement --------------------------------------------------------------

TEST_F(StampeContabilizzazione, ForecastPrintsTheEngineForecastEvenWithSeasons)
{
    Calcola();
    const ICONTEnginePtr e = Engine();
    ASSERT_GT(e->GetStagioni()->GetCount(), 0);
    auto s = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc);
    s->IDStagione = 0;
    s->CreateReport();
    auto num = [&](const char *n) { return s->EkRTF1.GetVariable(n).AsFloat(); };
    EXPECT_EQ(s->EkRTF1.GetVariable("TipoRelazione").AsString(), "PREVISIONALE");
    EXPECT_FALSE(s->Stagione);
    EXPECT_EQ(num("Scm"), e->GetScmprev());
    EXPECT_EQ(num("Scm"), 800);
    EXPECT_EQ(num("Scr"), e->GetScrprev());
    EXPECT_EQ(num("Quiclit"), e->GetQtuicliprev());
    EXPECT_EQ(num("Qcli"), e->GetQtcliprev());
    EXPECT_EQ(num("Qt"), e->GetQtprev());
    EXPECT_EQ(num("Ccli"), e->GetCcliprev());
    EXPECT_EQ(num("Suicli"), e->GetSuicliprev());
    EXPECT_EQ(num("Spacs"), e->GetSpacsprev());
    EXPECT_EQ(num("St"), e->GetStprev());
    EXPECT_GT(num("St"), 0);
    EXPECT_EQ(s->EkRTF1.GetVariable("Criterio").AsString(), "Millesimi di potenza");
    EXPECT_EQ(s->EkRTF1.GetVariable("Tipologia").AsString(), "Semplificato");
    // Heating only: the heating period.
    EXPECT_EQ(s->EkRTF1.GetVariable("Inizio_periodo").AsDateTime(), 45566);
    EXPECT_EQ(s->EkRTF1.GetVariable("Fine_periodo").AsDateTime(), 45747);

    ASSERT_EQ(IDsBanda(s->Vettori), std::vector<int>{metano});
    EXPECT_EQ(s->Vettori.FieldByName("Descrizione").AsString(), "Metano");
    EXPECT_EQ(s->Vettori.FieldByName("Unita").AsString(), "Nm³");
    EXPECT_EQ(s->Vettori.FieldByName("Qvecli").AsFloat(), e->GetVettori()->FindByID(metano)->GetQ1vecli());
    EXPECT_EQ(s->Vettori.FieldByName("Cve").AsFloat(), e->GetVettori()->FindByID(metano)->GetC1ve());
    ASSERT_EQ(IDsBanda(s->Generatori), std::vector<int>{caldaia});
    EXPECT_EQ(s->Generatori.FieldByName("Descrizione").AsString(), "Caldaia a condensazione");
    EXPECT_EQ(s->Generatori.FieldByName("Tipologia").AsString(), "Contatore di calore");
    EXPECT_EQ(s->Generatori.FieldByName("Qgncli").AsFloat(), e->GetGeneratori()->FindByID(caldaia)->GetQ1gncli());
    ASSERT_EQ(IDsBanda(s->Subalterni), (std::vector<int>{a1, a2, b1}));
    EXPECT_EQ(s->Subalterni.FieldByName("Descrizione").AsString(), "Interno Rossi");
    EXPECT_EQ(s->Subalterni.FieldByName("Climatizzazione").AsString(), "Contatore di calore");
    EXPECT_EQ(s->Subalterni.FieldByName("ACS").AsString(), "Contatore volumetrico");
    EXPECT_EQ(s->Subalterni.FieldByName("Quicli").AsFloat(), e->FindSubalterno(a1)->GetQ1uicli());
    // No common rooms: the band stays empty and the variable False.
    EXPECT_TRUE(s->Locali.IsEmpty());
    EXPECT_FALSE(s->EkRTF1.GetVariable("LocaliUsoCollettivo").AsBoolean());
    EXPECT_EQ(IDsBanda(s->Edificio), (std::vector<int>{edificioA, edificioB}));

    s->FillSubalterniEdificio(edificioA);
    ASSERT_EQ(IDsBanda(s->SubalterniEdificio), (std::vector<int>{a1, a2}));
    const ICONTSubalternoPtr u = e->FindSubalterno(a1);
    EXPECT_EQ(s->SubalterniEdificio.FieldByName("Suicli").AsFloat(), u->GetSsinguicliprev());
    EXPECT_EQ(s->SubalterniEdificio.FieldByName("Succli").AsFloat(), u->GetSsinguccliprev());
    EXPECT_EQ(s->SubalterniEdificio.FieldByName("Spcli").AsFloat(), u->GetSsingpcliprev());
    EXPECT_EQ(s->SubalterniEdificio.FieldByName("St").AsFloat(), u->GetStsinguiprev());
    s->FillSubalterniEdificio(edificioB);
    EXPECT_EQ(IDsBanda(s->SubalterniEdificio), std::vector<int>{b1});
}

TEST_F(StampeContabilizzazione, FinalStatementPrintsTheSeasonAndItsTypedExpenses)
{
    Calcola();
    const ICONTEnginePtr e = Engine();
    const ICONTStagionePtr st = e->GetStagioni()->FindByID(stagione);
    ASSERT_TRUE(st);
    auto s = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc);
    s->IDStagione = stagione;
    s->CreateReport();
    auto num = [&](const char *n) { return s->EkRTF1.GetVariable(n).AsFloat(); };
    EXPECT_EQ(s->EkRTF1.GetVariable("TipoRelazione").AsString(), "CONSUNTIVO");
    EXPECT_EQ(num("Scm"), 500.75);
    EXPECT_EQ(num("Scr"), 120.5);
    EXPECT_EQ(num("Qcli"), st->GetQtclicons());
    EXPECT_EQ(num("Ccli"), st->Getcclicons());
    EXPECT_EQ(num("Scli"), st->GetStclicons());
    EXPECT_EQ(num("St"), st->GetStcons());
    EXPECT_EQ(s->EkRTF1.GetVariable("Inizio_periodo").AsDateTime(), 45931);
    EXPECT_EQ(s->EkRTF1.GetVariable("Fine_periodo").AsDateTime(), 46112);
    ASSERT_EQ(IDsBanda(s->Vettori), std::vector<int>{metano});
    EXPECT_EQ(s->Vettori.FieldByName("Cve").AsFloat(), st->GetVettori()->GetItem(0)->GetCosto());
    ASSERT_EQ(IDsBanda(s->Generatori), std::vector<int>{caldaia});
    EXPECT_EQ(s->Generatori.FieldByName("Qgncli").AsFloat(), st->GetGeneratori()->GetItem(0)->GetQgnclicons());
    ASSERT_EQ(IDsBanda(s->Subalterni).size(), size_t(st->GetSubalterni()->GetCount()));
    s->FillSubalterniEdificio(edificioB);
    ASSERT_EQ(IDsBanda(s->SubalterniEdificio), std::vector<int>{b1});
    for (int i = 0; i < st->GetSubalterni()->GetCount(); ++i) {
        const ICONTSubalternoStagionePtr r = st->GetSubalterni()->GetItem(i);
        if (r->GetIDSubalterno() != b1) continue;
        EXPECT_EQ(s->SubalterniEdificio.FieldByName("St").AsFloat(), r->GetStsinguicons());
        EXPECT_EQ(s->SubalterniEdificio.FieldByName("Suicli").AsFloat(), r->GetSsinguiclicons());
    }
}

// Each cost row of the statement can be traced: the thousandths each unit's
// share is divided by are printed beside its readings, and the involuntary
// charges are split into the consumption and the fixed costs they hold.
TEST_F(StampeContabilizzazione, StatementPrintsTheThousandthsAndTheFixedCostsItDividesBy)
{
    Calcola();
    const ICONTEnginePtr e = Engine();
    const ICONTStagionePtr st = e->GetStagioni()->FindByID(stagione);
    ASSERT_TRUE(st);
    ASSERT_FALSE(e->GetTermoregolazione());
    struct Caso {
        const char *nome;
        int idStagione;
        double Scmcli, Scrcli, Spcli, Scmacs, Scracs, Spacs;
    } casi[] = {
        {"forecast", 0, e->GetScmcliprev(), e->GetScrcliprev(), e->GetSpcliprev(), e->GetScmacsprev(),
         e->GetScracsprev(), e->GetSpacsprev()},
        {"final", stagione, st->GetScmclicons(), st->GetScrclicons(), st->GetSpclicons(), st->GetScmacscons(),
         st->GetScracscons(), st->GetSpacscons()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        auto s = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc);
        s->IDStagione = c.idStagione;
        s->CreateReport();
        auto num = [&](const char *n) { return s->EkRTF1.GetVariable(n).AsFloat(); };
        EXPECT_GT(c.Scmcli, 0);
        EXPECT_EQ(num("Scmcli"), c.Scmcli);
        // The shares the fixed costs are split by are printed with them.
        EXPECT_DOUBLE_EQ(num("kclicm"), e->Getkclicm());
        EXPECT_DOUBLE_EQ(num("kacscm"), e->Getkacscm());
        EXPECT_GT(num("kclicm"), 0);
        EXPECT_EQ(num("Scrcli"), c.Scrcli);
        EXPECT_EQ(num("Scmacs"), c.Scmacs);
        EXPECT_EQ(num("Scracs"), c.Scracs);
        // The three parts are the involuntary charges to the cent.
        EXPECT_EQ(std::llround((num("Sinvcli") + num("Scmcli") + num("Scrcli")) * 100), std::llround(c.Spcli * 100));
        EXPECT_EQ(std::llround((num("Sinvacs") + num("Scmacs") + num("Scracs")) * 100), std::llround(c.Spacs * 100));
        EXPECT_LT(num("Sinvcli"), c.Spcli);
        // Without thermoregulation the involuntary heating follows the power.
        double mp = 0, mcli = 0, macs = 0;
        s->Subalterni.First();
        for (const int id : IDsBanda(s->Subalterni)) {
            ASSERT_TRUE(s->Subalterni.Locate("ID", id));
            const ICONTSubalternoPtr u = e->FindSubalterno(id);
            ASSERT_TRUE(u);
            EXPECT_EQ(s->Subalterni.FieldByName("Mp").AsFloat(), u->Getmp()) << id;
            EXPECT_EQ(s->Subalterni.FieldByName("Mcli").AsFloat(), u->Getmphi()) << id;
            EXPECT_EQ(s->Subalterni.FieldByName("Macs").AsFloat(), u->Getmqacs()) << id;
            mp += u->Getmp();
            mcli += u->Getmphi();
            macs += u->Getmqacs();
        }
        EXPECT_DOUBLE_EQ(num("Mptot"), mp);
        EXPECT_DOUBLE_EQ(num("Mclitot"), mcli);
        EXPECT_DOUBLE_EQ(num("Macstot"), macs);
        EXPECT_EQ(s->EkRTF1.GetVariable("ChiaveVolontarie").AsString(),
                  c.idStagione ? "Consumo letto di ogni unità" : "Consumo dell'anno precedente");
    }
}

TEST_F(StampeContabilizzazione, ASeasonNoLongerCalculatedGivesTheForecast)
{
    Calcola();
    auto s = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc);
    s->IDStagione = stagione + 1000;
    s->CreateReport();
    EXPECT_EQ(s->EkRTF1.GetVariable("TipoRelazione").AsString(), "PREVISIONALE");
    EXPECT_EQ(s->EkRTF1.GetVariable("Scm").AsFloat(), 800);
}

TEST_F(StampeContabilizzazione, HotWaterAccountedPrintsTheHotWaterPeriod)
{
    Exec("UPDATE Contabilizzazione_DatiGenerali SET ACS = 1, Termoregolazione = 1");
    db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
    Calcola();
    auto s = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc);
    s->IDStagione = 0;
    s->PrepareReportData();
    EXPECT_EQ(s->EkRTF1.GetVariable("Inizio_periodo").AsDateTime(), 45474);
    EXPECT_EQ(s->EkRTF1.GetVariable("Fine_periodo").AsDateTime(), 45838);
    EXPECT_EQ(s->EkRTF1.GetVariable("Criterio").AsString(), "Millesimi di fabbisogno");
}

TEST_F(StampeContabilizzazione, CommonRoomsArePrintedWhenTheAccountingHasThem)
{
    const int locale = RoomNode();
    Exec("UPDATE Contabilizzazione_Tree SET Nome = 'Lavanderia' WHERE ID = ?", locale);
    Exec("INSERT INTO Contabilizzazione_Locali (ID, Servizi_Invernale, Servizi_ACS, ContatoreRiscaldamento, "
         "ContatoreACS, Q1uccli, Tipologia_Perdite) VALUES (?, 1, 0, 2, 0, 75.5, 30)",
         locale);
    doc->Contabilizzazione_Locali.Requery();
    Exec("UPDATE Contabilizzazione_DatiGenerali SET LocaliUsoCollettivo = 1");
    db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
    Calcola();
    auto s = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc);
    s->IDStagione = 0;
    s->CreateReport();
    EXPECT_TRUE(s->EkRTF1.GetVariable("LocaliUsoCollettivo").AsBoolean());
    ASSERT_EQ(IDsBanda(s->Locali), std::vector<int>{locale});
    EXPECT_EQ(s->Locali.FieldByName("Descrizione").AsString(), "Lavanderia");
    EXPECT_EQ(s->Locali.FieldByName("Climatizzazione").AsString(), "Ripartitore");
    EXPECT_EQ(s->Locali.FieldByName("Quicli").AsFloat(), Engine()->GetLocali()->FindByID(locale)->GetQ1uccli());
    EXPECT_GE(RigaStampa(Righe(*s), "Lavanderia"), 0);
}

TEST_F(StampeContabilizzazione, EachBuildingPrintsFollowedByItsOwnUnits)
{
    Calcola();
    for (const Variant &id : {Variant(0), Variant(stagione)}) {
        auto s = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc);
        s->IDStagione = id;
        s->CreateReport();
        const auto righe = Righe(*s);
        // The charges part: after the units' table.
        const int riparto = RigaStampa(righe, "RIPARTIZIONE DELLE SPESE");
        ASSERT_GE(riparto, 0) << TestoStampa(righe);
        const int nord = RigaStampa(righe, "Palazzina Nord", riparto), sud = RigaStampa(righe, "Palazzina Sud", riparto);
        ASSERT_GT(nord, riparto) << TestoStampa(righe);
        ASSERT_GT(sud, nord);
        const int rossi = RigaStampa(righe, "Interno Rossi", nord), bianchi = RigaStampa(righe, "Interno Bianchi", nord),
                  verdi = RigaStampa(righe, "Interno Verdi", nord);
        EXPECT_TRUE(rossi > nord && rossi < sud) << TestoStampa(righe);
        EXPECT_TRUE(bianchi > nord && bianchi < sud) << TestoStampa(righe);
        EXPECT_GT(verdi, sud);
        EXPECT_EQ(RigaStampa(righe, "Interno Rossi", sud), -1);
    }
}

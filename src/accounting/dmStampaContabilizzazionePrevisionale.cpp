/*
 * Prepares a cost statement in two forms, forecast or final, depending on whether IDStagione names
 * a season the engine knows. PrepareReportData settles that choice in Stagione, sets the report
 * variables and then fills the bands; the Fill methods for carriers, generators, units and common
 * rooms test Stagione themselves, so it must be set before they run. The season objects supply the
 * figures of the final form and the engine's own getters those of the forecast, under the same
 * variable and column names, so one template serves both. The units of a building form a detail
 * band, which a scan hook refills for the building being printed.
 */
#include "accounting/dmStampaContabilizzazionePrevisionale.h"

#include "accounting/Importi.h"
#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/GenUtilsDB.h"

namespace kelvo::accounting {

using db::FieldType;

// A combined meter takes precedence over the unit's own meter type: with Combinato true even
// tcrNone gives the combined text. The empty text after the switch covers a value that matches
// none of the enumerators.
std::string TestoContatoreRiscaldamento(bool Combinato, TContatoreRiscaldamento Contatore)
{
    if (Combinato) return "Contatore di calore combinato";
    switch (Contatore) {
    case TContatoreRiscaldamento::tcrNone: return "--";
    case TContatoreRiscaldamento::tcrContatoreCalore: return "Contatore di calore";
    case TContatoreRiscaldamento::tcrRipartitore: return "Ripartitore";
    case TContatoreRiscaldamento::tcrNoContabilizzazione: return "Assenza di contabilizzazione";
    }
    return {};
}

// The combined case gives the same words as in the heating column, so a unit with one meter for
// both services shows it twice.
std::string TestoContatoreACS(bool Combinato, TContatoreACS Contatore)
{
    if (Combinato) return "Contatore di calore combinato";
    switch (Contatore) {
    case TContatoreACS::tcaNone: return "--";
    case TContatoreACS::tcaContatoreVolumetrico: return "Contatore volumetrico";
    case TContatoreACS::tcaNoContabilizzazione: return "Assenza di contabilizzazione";
    }
    return {};
}

// The generator's own metering type counts only when the general setting is 2. With
// ttcCombustibile, a setting of 2 gives "Contatore di combustibile", while 1 or 0 gives "Contatore
// di calore".
std::string TestoTipologiaGeneratore(int ContabilizzazioneInvernale, TTipologiaContabilizzazione Contabilizzazione)
{
    if (ContabilizzazioneInvernale != 2) return "Contatore di calore";
    switch (Contabilizzazione) {
    case TTipologiaContabilizzazione::ttcNone: return "Nessun contatore";
    case TTipologiaContabilizzazione::ttcCalore: return "Contatore di calore";
    case TTipologiaContabilizzazione::ttcCombustibile: return "Contatore di combustibile";
    case TTipologiaContabilizzazione::ttcEnergia: return "Contatore di energia elettrica";
    }
    return {};
}

// The two fixed costs are taken out of the charge and the difference is converted to cents and
// back to euros. If Centesimi returns no value, the plain difference is used, so the caller gets a
// number either way. For 500, 120 and 80 the result is 300.
double CostoConsumiInvolontari(double Spese, double Conduzione, double Contabilizzazione)
{
    const auto c = Centesimi(Spese - Conduzione - Contabilizzazione);
    return c ? Euro(*c) : Spese - Conduzione - Contabilizzazione;
}

// The list of variables with their starting values, built once on the first call and shared by
// reference afterwards. AfterConstruction sets them from here, so a new variable of the statement
// belongs in this list as well as in PrepareReportData.
const std::vector<std::pair<std::string, Variant>> &TStampaContabilizzazionePrevisionale::DeclaredVariables()
{
    static const std::vector<std::pair<std::string, Variant>> v = [] {
        // The starting value also gives the variable its type: date, text, float or boolean.
        std::vector<std::pair<std::string, Variant>> r{{"Inizio_periodo", Variant::FromDateTime(0)},
                                                       {"Fine_periodo", Variant::FromDateTime(0)},
                                                       {"Criterio", Variant(std::string())},
                                                       {"Tipologia", Variant(std::string())},
                                                       {"ChiaveVolontarie", Variant(std::string())}};
        for (const char *n : {"Scm", "Scr", "Quiclit", "Quiacst", "Qucclit", "Qucacst", "Qinvcli", "Qinvacs", "Qcli",
                              "Qacs", "Qt", "Ccli", "Cacs", "Suicli", "Suiacs", "Succli", "Sucacs", "Spcli", "Spacs",
                              "Scli", "Sacs", "St", "Sinvcli", "Sinvacs", "Scmcli", "Scmacs", "Scrcli", "Scracs",
                              "Mptot", "Mclitot", "Macstot", "kclicm", "kacscm"})
            r.emplace_back(n, Variant(0.0));
        r.emplace_back("LocaliUsoCollettivo", Variant(false));
        r.emplace_back("TipoRelazione", Variant(std::string()));
        return r;
    }();
    return v;
}

TStampaContabilizzazionePrevisionale::TStampaContabilizzazionePrevisionale(document::TDocument &Document)
    : TStampaContabilizzazione(Document)
{
    // The three queries stay open for the life of the object: one supplies the forecast period,
    // one the calculation type and one the names and units of the energy carriers.
    auto apri = [&](const char *sql) {
        auto q = db::NewSQLQuery(Document.Connection, sql, Variant());
        q->Open();
        return q;
    };
    ContPrevisionale = apri("Select * from Contabilizzazione_ContPrevisionale");
    ContGenerale = apri("Select * from Contabilizzazione_ContGenerale");
    ADOVettori = apri("SELECT * FROM Contabilizzazione_Combustibili");

    // Builds a band with the ID column first, then the texts with their sizes, then the floats.
    // The columns are defined before Open, and the band is left open and empty.
    auto banda = [](framework::TMemData &b, const char *nome, const std::vector<std::pair<const char *, int>> &testi,
                    const std::vector<const char *> &numeri) {
        b.SetName(nome);
        b.CreateField("ID", FieldType::Integer, 0);
        for (const auto &[n, size] : testi) b.CreateField(n, FieldType::String, size);
        for (const char *n : numeri) b.CreateField(n, FieldType::Float, 0);
        b.Open();
    };
    banda(Vettori, "Vettori", {{"Descrizione", 128}, {"Unita", 20}}, {"Qvecli", "Qveacs", "Cve"});
    banda(Generatori, "Generatori", {{"Descrizione", 128}, {"Tipologia", 80}}, {"Qgncli", "Qgnacs"});
    // A unit's thousandths beside its readings: each is the key of a cost the statement divides.
    banda(Subalterni, "Subalterni", {{"Descrizione", 128}, {"Climatizzazione", 80}, {"ACS", 80}},
          {"Quicli", "Quiacs", "Mp", "Mcli", "Macs"});
    banda(Locali, "Locali", {{"Descrizione", 128}, {"Climatizzazione", 80}, {"ACS", 80}}, {"Quicli", "Quiacs"});
    // This band carries only ID and description; the ID is the key by which the scan hook loads
    // the detail band defined next.
    banda(Edificio, "Edificio", {{"Descrizione", 128}}, {});
    // The column names must match the campi list in FillSubalterniEdificio, which writes them by
    // name.
    banda(SubalterniEdificio, "SubalterniEdificio", {{"Descrizione", 128}},
          {"Suicli", "Suiacs", "Succli", "Sucacs", "Spcli", "Spacs", "Scli", "Sacs", "St"});
    // Without a season the forecast is printed.
    IDStagione = Variant::Null();
}

TStampaContabilizzazionePrevisionale::~TStampaContabilizzazionePrevisionale() = default;

void TStampaContabilizzazionePrevisionale::AfterConstruction()
{
    TStampaContabilizzazione::AfterConstruction();
    // Gives the variables a value of the right type before any figures are computed.
    for (const auto &[nome, valore] : DeclaredVariables()) SetVar(nome, valore);
    // Each building row the template walks shows its own units.
    EkRTF1.OnScanBefore = [this](db::TDataSet &ds) {
        // Only the scan of the detail band triggers a refill, and only while a building row is
        // there to read the ID from.
        if (&ds == &SubalterniEdificio && Edificio.Active() && !Edificio.IsEmpty())
            FillSubalterniEdificio(Edificio.FieldByName("ID").AsInteger());
    };
}

// Takes the base dataset type so that the season's query and the forecast's query can both be
// passed. The general ACS setting decides which pair of dates is read: those of hot water when it
// is true, those of heating when it is false or null.
void TStampaContabilizzazionePrevisionale::FillPeriodo(db::TDataSet &Righe)
{
    const Variant acs = DatoGenerale("ACS");
    const bool periodoACS = !acs.IsNullOrEmpty() && acs.AsBoolean();
    // A closed or empty dataset has no row to read, and both dates then become Null instead of
    // keeping an earlier period.
    const bool riga = Righe.Active() && !Righe.IsEmpty();
    auto data = [&](const char *campo) {
        const Variant v = riga ? Righe.FieldByName(campo).Value() : Variant::Null();
        // Rebuilt with FromDateTime so that the variable holds a date whatever type the column
        // value has.
        return v.IsNullOrEmpty() ? Variant::Null() : Variant::FromDateTime(v.AsDateTime());
    };
    SetVar("Inizio_Periodo", data(periodoACS ? "InizioPeriodoACS" : "InizioPeriodoClimatizzazione"));
    SetVar("Fine_Periodo", data(periodoACS ? "FinePeriodoACS" : "FinePeriodoClimatizzazione"));
}

void TStampaContabilizzazionePrevisionale::FillVettori()
{
    Vettori.Close();
    Vettori.Open();
    // Writes one carrier; the two branches below differ only in where they take the ID, the two
    // quantities and the cost from.
    auto riga = [&](int id, double qcli, double qacs, double costo) {
        AggiungiRigaStampaContabilizzazione(Vettori, [&] {
            Vettori.FieldByName("ID").SetAsInteger(id);
            // A carrier missing from the query still gets its row with quantities and cost, but no
            // description or unit.
            if (ADOVettori->Locate("ID", id)) {
                Vettori.FieldByName("Descrizione").SetAsString(ADOVettori->FieldByName("Nome").AsString());
                const Variant el = ADOVettori->FieldByName("Elettrico").Value();
                const int stato = db::VarToIntZero(ADOVettori->FieldByName("Stato").Value());
                // Electricity is tested first, so Stato no longer matters for an electric carrier.
                // Otherwise a Stato of 1 gives "kg", and 0 or null gives "Nm³".
                Vettori.FieldByName("Unita").SetAsString(!el.IsNullOrEmpty() && el.AsBoolean() ? "kWhel"
                                                         : stato != 0                         ? "kg"
                                                                                              : "Nm³");
            }
            Vettori.FieldByName("Qvecli").SetAsFloat(qcli);
            Vettori.FieldByName("Qveacs").SetAsFloat(qacs);
            Vettori.FieldByName("Cve").SetAsFloat(costo);
        });
    };
    if (Stagione) {
        const ICONTVettoriStagionePtr v = Stagione->GetVettori();
        for (int i = 0; i < v->GetCount(); ++i) {
            const ICONTVettoreStagionePtr s = v->GetItem(i);
            // The season's row refers to its carrier by the fuel ID, which is the key of the
            // lookup; the forecast branch uses the ID of the carrier itself.
            riga(s->GetIDCombustibile(), s->GetQclicons(), s->GetQacscons(), s->GetCosto());
        }
    } else {
        const ICONTVettoriPtr v = engine_->GetVettori();
        for (int i = 0; i < v->GetCount(); ++i) {
            const ICONTVettorePtr s = v->GetItem(i);
            riga(s->GetID(), s->GetQ1vecli(), s->GetQ1veacs(), s->GetC1ve());
        }
    }
}

void TStampaContabilizzazionePrevisionale::FillGeneratori()
{
    Generatori.Close();
    Generatori.Open();
    // One general setting for the whole plant, so it is read once and not per generator.
    const int contabilizzazione = db::VarToIntZero(DatoGenerale("ContabilizzazioneInvernale"));
    auto riga = [&](const ICONTGeneratorePtr &g, int id, double qcli, double qacs) {
        AggiungiRigaStampaContabilizzazione(Generatori, [&] {
            Generatori.FieldByName("ID").SetAsInteger(id);
            Generatori.FieldByName("Descrizione").SetAsString(TreeName(id));
            // A season's row may have no generator object. It then counts as ttcNone, which prints
            // "Nessun contatore" under setting 2 and "Contatore di calore" under the others; the
            // name still comes from the ID.
            Generatori.FieldByName("Tipologia")
                .SetAsString(TestoTipologiaGeneratore(
                    contabilizzazione, g ? g->GetContabilizzazione() : TTipologiaContabilizzazione::ttcNone));
            Generatori.FieldByName("Qgncli").SetAsFloat(qcli);
            Generatori.FieldByName("Qgnacs").SetAsFloat(qacs);
        });
    };
    if (Stagione) {
        const ICONTGeneratoriStagionePtr gs = Stagione->GetGeneratori();
        for (int i = 0; i < gs->GetCount(); ++i) {
            const ICONTGeneratoreStagionePtr s = gs->GetItem(i);
            riga(s->GetGeneratore(), s->GetIDGeneratore(), s->GetQgnclicons(), s->GetQgnacscons());
        }
    } else {
        const ICONTGeneratoriPtr gs = engine_->GetGeneratori();
        for (int i = 0; i < gs->GetCount(); ++i) {
            const ICONTGeneratorePtr g = gs->GetItem(i);
            riga(g, g->GetID(), g->GetQ1gncli(), g->GetQ1gnacs());
        }
    }
}

// Shared by the bands of units and common rooms, so it writes only the six columns that both have.
// The thousandths are added by FillSubalterni afterwards.
void TStampaContabilizzazionePrevisionale::AddUnita(framework::TMemData &Banda, int ID, bool Combinato,
                                                    TContatoreRiscaldamento Cli, TContatoreACS Acs, double Quicli,
                                                    double Quiacs)
{
    AggiungiRigaStampaContabilizzazione(Banda, [&] {
        Banda.FieldByName("ID").SetAsInteger(ID);
        Banda.FieldByName("Descrizione").SetAsString(TreeName(ID));
        Banda.FieldByName("Climatizzazione").SetAsString(TestoContatoreRiscaldamento(Combinato, Cli));
        Banda.FieldByName("ACS").SetAsString(TestoContatoreACS(Combinato, Acs));
        Banda.FieldByName("Quicli").SetAsFloat(Quicli);
        Banda.FieldByName("Quiacs").SetAsFloat(Quiacs);
    });
}

void TStampaContabilizzazionePrevisionale::FillSubalterni()
{
    Subalterni.Close();
    Subalterni.Open();
    // The involuntary heating goes by the needs' thousandths once the thermoregulation sizes the plant,
    // by the power's otherwise; the common rooms by ownership; the involuntary hot water by its own.
    const bool fabbisogno = engine_->GetTermoregolazione();
    // Both lambdas below capture these sums by reference: riga adds to them and totali publishes
    // them, so totali must run after the last row.
    double mp = 0, mcli = 0, macs = 0;
    auto riga = [&](const ICONTSubalternoPtr &u, int id, double qcli, double qacs) {
        AddUnita(Subalterni, id, u && u->GetContatoreCombinato(),
                 u ? u->GetContatoreRiscaldamento() : TContatoreRiscaldamento::tcrNone,
                 u ? u->GetContatoreACS() : TContatoreACS::tcaNone, qcli, qacs);
        // A season's row without its unit object keeps its readings and shows "--" for the meters.
        // It has no thousandths, so it adds nothing to the totals.
        if (!u) return;
        // The order is ownership, heating, hot water, and the indexes below depend on it. With
        // thermoregulation on, two units with Getmqcli of 600 and 400 give Mclitot 1000; with it
        // off, Getmphi is used in the same way.
        const double m[] = {u->Getmp(), fabbisogno ? u->Getmqcli() : u->Getmphi(), u->Getmqacs()};
        // Reopens the row that AddUnita has just added, which works only while it is still the
        // current one: nothing may move the cursor between the two steps.
        Subalterni.Edit();
        Subalterni.FieldByName("Mp").SetAsFloat(m[0]);
        Subalterni.FieldByName("Mcli").SetAsFloat(m[1]);
        Subalterni.FieldByName("Macs").SetAsFloat(m[2]);
        Subalterni.Post();
        mp += m[0];
        mcli += m[1];
        macs += m[2];
    };
    auto totali = [&] {
        SetVar("Mptot", mp);
        SetVar("Mclitot", mcli);
        SetVar("Macstot", macs);
    };
    if (Stagione) {
        const ICONTSubalterniStagionePtr us = Stagione->GetSubalterni();
        for (int i = 0; i < us->GetCount(); ++i) {
            const ICONTSubalternoStagionePtr s = us->GetItem(i);
            riga(s->GetSubalterno(), s->GetIDSubalterno(), s->GetQuiclicons(), s->GetQuiacscons());
        }
        // The season branch returns early, so it has to publish the totals itself.
        totali();
        return;
    }
    const ICONTEdificiPtr edifici = engine_->GetEdifici();
    for (int i = 0; i < edifici->GetCount(); ++i) {
        const ICONTSubalterniPtr us = edifici->GetItem(i)->GetSubalterni();
        for (int j = 0; j < us->GetCount(); ++j) {
            const ICONTSubalternoPtr u = us->GetItem(j);
            riga(u, u->GetID(), u->GetQ1uicli(), u->GetQ1uiacs());
        }
    }
    totali();
}

void TStampaContabilizzazionePrevisionale::FillLocali()
{
    Locali.Close();
    Locali.Open();
    // Tested after the band has been emptied: with the common rooms switched off the band is empty
    // and holds no rows from an earlier preparation.
    if (!engine_->GetLocaliUsoCollettivo()) return;
    auto riga = [&](const ICONTLocalePtr &l, int id, double qcli, double qacs) {
        // The room object may be null in a season's row, hence the test before each getter; such a
        // room shows "--" for both meters.
        AddUnita(Locali, id, l && l->GetContatoreCombinato(),
                 l ? l->GetContatoreRiscaldamento() : TContatoreRiscaldamento::tcrNone,
                 l ? l->GetContatoreACS() : TContatoreACS::tcaNone, qcli, qacs);
    };
    if (Stagione) {
        const ICONTLocaliUsoCollettivoStagionePtr ls = Stagione->GetLocaliUsoCollettivo();
        for (int i = 0; i < ls->GetCount(); ++i) {
            const ICONTLocaleUsoCollettivoStagionePtr s = ls->GetItem(i);
            riga(s->GetLocale(), s->GetIDLocale(), s->GetQucclicons(), s->GetQucacscons());
        }
        return;
    }
    const ICONTLocaliPtr ls = engine_->GetLocali();
    for (int i = 0; i < ls->GetCount(); ++i) {
        const ICONTLocalePtr l = ls->GetItem(i);
        riga(l, l->GetID(), l->GetQ1uccli(), l->GetQ1ucacs());
    }
}

// Replaces the contents of the detail band with the units of one building. PrepareReportData calls
// it for the first building and the scan hook for the current one.
void TStampaContabilizzazionePrevisionale::FillSubalterniEdificio(int IDEdificio)
{
    // Covers a call made before PrepareReportData; Stagione is then whatever it was, and the
    // method does not set it.
    if (!engine_) engine_ = Engine();
    SubalterniEdificio.Close();
    SubalterniEdificio.Open();
    auto riga = [&](int id, const std::vector<double> &valori) {
        // The values are paired with these names by position, so both calls of riga must list
        // theirs in this order: individual use, common rooms and involuntary share, heating before
        // hot water in each pair, then the two service totals and the grand total. A list longer
        // than nine would read past the end of the array.
        static const char *campi[] = {"Suicli", "Suiacs", "Succli", "Sucacs", "Spcli", "Spacs", "Scli", "Sacs", "St"};
        AggiungiRigaStampaContabilizzazione(SubalterniEdificio, [&] {
            SubalterniEdificio.FieldByName("ID").SetAsInteger(id);
            SubalterniEdificio.FieldByName("Descrizione").SetAsString(TreeName(id));
            for (size_t k = 0; k < valori.size(); ++k) SubalterniEdificio.FieldByName(campi[k]).SetAsFloat(valori[k]);
        });
    };
    if (Stagione) {
        const ICONTSubalterniStagionePtr us = Stagione->GetSubalterni();
        for (int i = 0; i < us->GetCount(); ++i) {
            const ICONTSubalternoStagionePtr s = us->GetItem(i);
            const ICONTSubalternoPtr u = s->GetSubalterno();
            const ICONTEdificioPtr e = u ? u->GetEdificio() : nullptr;
            // The season keeps its units in one list across buildings, so they are filtered here.
            // A row without its unit object cannot be tied to a building and is left out.
            if (!e || e->GetID() != IDEdificio) continue;
            riga(s->GetIDSubalterno(),
                 {s->GetSsinguiclicons(), s->GetSsinguiacscons(), s->GetSsingucclicons(), s->GetSsingucacscons(),
                  s->GetSsingpclicons(), s->GetSsingpacscons(), s->GetStsinguiclicons(), s->GetStsinguiacscons(),
                  s->GetStsinguicons()});
        }
        return;
    }
    const ICONTEdificioPtr edificio = engine_->GetEdifici()->FindByID(IDEdificio);
    // The band is already empty at this point, so an unknown building shows no units.
    if (!edificio) return;
    const ICONTSubalterniPtr us = edificio->GetSubalterni();
    for (int j = 0; j < us->GetCount(); ++j) {
        const ICONTSubalternoPtr u = us->GetItem(j);
        // The forecast counterparts of the season's nine values, in the same order.
        riga(u->GetID(), {u->GetSsinguicliprev(), u->GetSsinguiacsprev(), u->GetSsinguccliprev(),
                          u->GetSsingucacsprev(), u->GetSsingpcliprev(), u->GetSsingpacsprev(),
                          u->GetStsinguicliprev(), u->GetStsinguiacsprev(), u->GetStsinguiprev()});
    }
}

void TStampaContabilizzazionePrevisionale::PrepareReportData()
{
    // The qualified call runs the base class's part; an unqualified one would come back here
    // through this class's FillVariables.
    TStampaContabilizzazione::FillVariables();
    engine_ = Engine();
    // Reset first, so that a season from an earlier run cannot turn a forecast into a final
    // statement. A null or 0 ID leaves it null, as does an ID the engine does not find.
    Stagione = nullptr;
    if (!IDStagione.IsNullOrEmpty() && IDStagione.AsInteger() != 0)
        Stagione = engine_->GetStagioni()->FindByID(IDStagione.AsInteger());
    if (Stagione) {
        // The season's own row holds its period dates. The query is created anew on each run
        // because its ID parameter may have changed.
        ContStagioni = db::NewSQLQuery(Documento.Connection, "Select * from Contabilizzazione_ContStagioni WHERE ID = ?",
                                       Variant(Stagione->GetID()));
        ContStagioni->Open();
        FillPeriodo(*ContStagioni);
    } else {
        FillPeriodo(*ContPrevisionale);
    }
    const Variant termo = DatoGenerale("Termoregolazione");
    // A null setting reads as power. FillSubalterni makes the matching choice for Mcli from the
    // engine's flag, so this wording and those figures must be changed together.
    SetVar("Criterio", !termo.IsNullOrEmpty() && termo.AsBoolean() ? "Millesimi di fabbisogno" : "Millesimi di potenza");
    // The default is -1 and not 0, because 0 is a real value here: an empty table or a null would
    // otherwise print "Analitico". With -1 the text stays empty.
    const int tipo = ContGenerale->IsEmpty() ? -1 : db::VarToIntDef(ContGenerale->FieldByName("TipoCalcolo").Value(), -1);
    SetVar("Tipologia", tipo == 0 ? "Analitico" : tipo == 1 ? "Semplificato" : "");

    const ICONTEnginePtr &e = engine_;
    const ICONTStagionePtr &s = Stagione;
    // Fixes the argument as a double, so that the variables set through it keep the float type
    // they were declared with.
    auto num = [this](const char *n, double v) { SetVar(n, v); };
    // Both branches set the same names, one from the season and one from the forecast getters. A
    // variable added to one and not the other would keep its earlier value in the second form.
    if (s) {
        num("Scm", s->GetS1cm());
        num("Scr", s->GetS1cr());
        num("Quiclit", s->GetQtuiclicons());
        num("Quiacst", s->GetQtuiacscons());
        num("Qucclit", s->GetQtucclicons());
        num("Qucacst", s->GetQtucacscons());
        num("Qinvcli", s->GetQinvclicons());
        num("Qinvacs", s->GetQinvacscons());
        num("Qcli", s->GetQtclicons());
        num("Qacs", s->GetQtacscons());
        num("Qt", s->GetQtcons());
        num("Ccli", s->Getcclicons());
        num("Cacs", s->Getcacscons());
        num("Suicli", s->GetSuiclicons());
        num("Suiacs", s->GetSuiacscons());
        num("Succli", s->GetSucclicons());
        num("Sucacs", s->GetSucacscons());
        num("Spcli", s->GetSpclicons());
        num("Spacs", s->GetSpacscons());
        num("Scli", s->GetStclicons());
        num("Sacs", s->GetStacscons());
        num("St", s->GetStcons());
        num("Scmcli", s->GetScmclicons());
        num("Scmacs", s->GetScmacscons());
        num("Scrcli", s->GetScrclicons());
        num("Scracs", s->GetScracscons());
    } else {
        num("Scm", e->GetScmprev());
        num("Scr", e->GetScrprev());
        num("Quiclit", e->GetQtuicliprev());
        num("Quiacst", e->GetQtuiacsprev());
        num("Qucclit", e->GetQtuccliprev());
        num("Qucacst", e->GetQtucacsprev());
        num("Qinvcli", e->GetQinvcliprev());
        num("Qinvacs", e->GetQinvacsprev());
        num("Qcli", e->GetQtcliprev());
        num("Qacs", e->GetQtacsprev());
        num("Qt", e->GetQtprev());
        num("Ccli", e->GetCcliprev());
        num("Cacs", e->GetCacsprev());
        num("Suicli", e->GetSuicliprev());
        num("Suiacs", e->GetSuiacsprev());
        num("Succli", e->GetSuccliprev());
        num("Sucacs", e->GetSucacsprev());
        num("Spcli", e->GetSpcliprev());
        num("Spacs", e->GetSpacsprev());
        num("Scli", e->GetStcliprev());
        num("Sacs", e->GetStacsprev());
        num("St", e->GetStprev());
        num("Scmcli", e->GetScmcliprev());
        num("Scmacs", e->GetScmacsprev());
        num("Scrcli", e->GetScrcliprev());
        num("Scracs", e->GetScracsprev());
    }
    // The shares of heating and hot water the fixed costs are split by, forecast and final alike.
    num("kclicm", e->Getkclicm());
    num("kacscm", e->Getkacscm());
    // The involuntary charges less the fixed costs inside them: what the involuntary consumption costs.
    for (const char *servizio : {"cli", "acs"}) {
        // The suffix builds the variable names, so the first pass reads Spcli, Scmcli and Scrcli
        // and writes Sinvcli, and the second does the same for acs. The three inputs are read back
        // from the report variables, so this loop must stay after the branches that set them.
        const std::string sv(servizio);
        SetVar("Sinv" + sv, CostoConsumiInvolontari(EkRTF1.GetVariable("Sp" + sv).AsFloat(),
                                                    EkRTF1.GetVariable("Scm" + sv).AsFloat(),
                                                    EkRTF1.GetVariable("Scr" + sv).AsFloat()));
    }
    // Names the key by which voluntary consumption is divided: the readings of the season, or last
    // year's consumption for the forecast.
    SetVar("ChiaveVolontarie", s ? "Consumo letto di ogni unità" : "Consumo dell'anno precedente");
    SetVar("LocaliUsoCollettivo", e->GetLocaliUsoCollettivo());
    SetVar("TipoRelazione", s ? "CONSUNTIVO" : "PREVISIONALE");

    // These calls rely on engine_ and Stagione as set above, so they cannot be moved before the
    // choice of the season.
    FillVettori();
    FillGeneratori();
    FillSubalterni();
    FillLocali();
    Edificio.Close();
    Edificio.Open();
    // The buildings come from the engine in both forms, so a building with no units in the season
    // still has its row, followed by an empty detail band.
    const ICONTEdificiPtr edifici = e->GetEdifici();
    for (int i = 0; i < edifici->GetCount(); ++i) {
        const int id = edifici->GetItem(i)->GetID();
        AggiungiRigaStampaContabilizzazione(Edificio, [&] {
            Edificio.FieldByName("ID").SetAsInteger(id);
            Edificio.FieldByName("Descrizione").SetAsString(TreeName(id));
        });
    }
    // Appending leaves the bands on their last rows; the walk starts from the first. For Edificio
    // this also decides which building is read next.
    for (framework::TMemData *b : {&Vettori, &Generatori, &Subalterni, &Locali, &Edificio}) b->First();
    // Loads the units of the first building, so that the detail band already matches its master
    // row before the template runs. With no buildings there is no ID to read and the step is
    // skipped.
    if (!Edificio.IsEmpty()) FillSubalterniEdificio(Edificio.FieldByName("ID").AsInteger());
}

void TStampaContabilizzazionePrevisionale::FillVariables()
{
    PrepareReportData();
    // The data must be complete before this call; while the template runs, only the detail band is
    // refilled by the hook set in AfterConstruction.
    RunTemplate({&Vettori, &Generatori, &Subalterni, &Locali, &Edificio, &SubalterniEdificio});
}

} // namespace kelvo::accounting

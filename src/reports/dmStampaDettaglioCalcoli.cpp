#include "reports/dmStampaDettaglioCalcoli.h"

#include "document/dmDocument.h"
#include "document/loader/EngineLoader.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportsLocali.h"
#include "reports/dmStampaDettaglioCalcoliInterno.h"

#include <functional>

namespace kelvo::reports {

using db::FieldType;
using namespace kelvo::engine;

namespace dettaglio {

std::string NomeMeseMinuscolo(int m) { return framework::KelvoFormatSettings().LongMonthNames.at(size_t(m - 1)); }

std::string ParolaEsposizione(TUNIEsposizione E)
{
    static const char *parole[] = {"Orizzontale", "Sud",  "SudOvest", "Ovest", "NordOvest",
                                   "Nord",        "NordEst", "Est",   "SudEst"};
    const int i = int(E);
    return i >= 0 && i < 9 ? parole[i] : std::string();
}

std::string TestoEsposizione(TUNIEsposizione E)
{
    if (E == TUNIEsposizione::ueOrizzontale) return "orizzontale";
    return "esposizione " + ParolaEsposizione(E);
}

TGenereStruttura Genere(TUNITipoStruttura Tipo)
{
    switch (Tipo) {
    case TUNITipoStruttura::uetsPareteEsterna: return TGenereStruttura::PareteEsterna;
    case TUNITipoStruttura::uetsPareteInterna: return TGenereStruttura::PareteInterna;
    case TUNITipoStruttura::uetsPavimentoEsterno: return TGenereStruttura::PavimentoEsterno;
    case TUNITipoStruttura::uetsPavimentoInterno: return TGenereStruttura::PavimentoInterno;
    case TUNITipoStruttura::uetsSolaio: return TGenereStruttura::Solaio;
    case TUNITipoStruttura::uetsSoffittoInterno: return TGenereStruttura::SoffittoInterno;
    case TUNITipoStruttura::uetsSoffittoEsterno: return TGenereStruttura::SoffittoEsterno;
    }
    return TGenereStruttura::Solaio;
}

TParete Parete(const IUNILocaleStrutturaPtr &S)
{
    TParete w;
    const auto st = S->GetStruttura();
    if (st) {
        w.Genere = Genere(st->GetTipo());
        w.Rse = st->GetRse();
    }
    w.Esposizione = int(S->GetEsposizione());
    if (const IUNILocalePtr adj = S->GetLocaleAdiacente()) {
        w.LocaleAdiacente = adj;
        const IUNIZonaTermicaPtr z = adj->GetZona();
        w.AdiacenteZonaSerra = z && z->IsSerraSolare();
    }
    return w;
}

void Riga(framework::TMemData &Band, const std::vector<std::pair<const char *, Variant>> &Valori)
{
    const db::TFieldDefs &defs = Band.FieldDefs();
    std::vector<Variant> riga(size_t(defs.Count()), Variant::Null());
    int atteso = 0;  // the values come mostly in the fields' order (the names are the band's own, one each)
    for (const auto &[nome, valore] : Valori) {
        int trovato = atteso < defs.Count() && SameText(defs[atteso].Name, nome) ? atteso : -1;
        for (int i = 0; trovato < 0 && i < defs.Count(); ++i)
            if (SameText(defs[i].Name, nome)) trovato = i;
        Assert(trovato >= 0, "dmStampaDettaglioCalcoli", nome);
        riga[size_t(trovato)] = valore;
        atteso = trovato + 1;
    }
    Band.AppendRecord(riga);
}

} // namespace dettaglio

namespace {

// A band's fields: "name" (text 20), "name:sN" (text N), "name:i", "name:f", "name:b".
void Definisci(framework::TMemData &T, const char *Nome, std::initializer_list<const char *> Campi)
{
    T.SetName(Nome);
    for (const char *c : Campi) {
        const std::string s = c;
        const size_t p = s.find(':');
        const std::string nome = s.substr(0, p);
        const std::string tipo = p == std::string::npos ? std::string("s20") : s.substr(p + 1);
        switch (tipo[0]) {
        case 'i': T.CreateField(nome, FieldType::Integer); break;
        case 'f': T.CreateField(nome, FieldType::Float); break;
        case 'b': T.CreateField(nome, FieldType::Boolean); break;
        default: T.CreateField(nome, FieldType::String, std::stoi(tipo.substr(1))); break;
        }
    }
}

} // namespace

const std::vector<std::pair<std::string, std::string>> &TStampaDettaglioCalcoli::VariabiliDichiarate()
{
    static const std::vector<std::pair<std::string, std::string>> v = [] {
        std::vector<std::pair<std::string, std::string>> r;
        auto add = [&](const std::string &n, const std::string &d = "") { r.emplace_back(n, d); };
        for (const char *n : {"DATIGENERALI_comune", "DATIGENERALI_provincia", "DATIGENERALI_descrizione",
                              "DATIGENERALI_committente", "DATIGENERALI_progettista"})
            add(n);
        add("DATIGENERALI_gradigiorno", "0");
        add("DATIGENERALI_tempesterna");
        add("DATIGENERALI_altitudine", "0");
        add("DATIGENERALI_Zona");
        add("DATIGENERALI_GiorniRisc", "0");
        add("DATIGENERALI_VelVento");
        add("DATIGENERALI_zonavento", "0");
        add("ProvRiferimento1");
        add("ProvRiferimento2");
        for (int m = 1; m <= 12; ++m) add("TMM" + std::to_string(m));
        add("EdificioCalcoloTerreno", "False");
        for (const char *n : {"TotHtA", "TotHtHt", "TotHtHpt", "TotHtH", "TotHgA", "TotHgH", "TotHuHu", "TotQi",
                              "TotQvH", "TotQvC"})
            add(n);
        add("ApportiTrasparenti", "True");
        add("ApportiOpache", "True");
        add("TotQsiHQ");
        add("TotQsdw", "0");
        add("TotQsolw", "0");
        for (const char *n : {"TotQsiCQ", "TotQseHMn", "TotQseHMnu"}) add(n);
        add("TotQsdop", "0");
        add("TotQsi", "0");
        for (const char *n : {"TotQseHQ", "TotQseCMn", "TotQseCMnu", "TotQseCQ", "MesiQhHSum", "MesiQhCSum"}) add(n);
        add("LegendaSmall", "False");
        for (const char *n : {"Qh", "Qh1", "etae", "etac", "etad", "etagn", "etag", "qp"})
            add(std::string("QhRisc_") + n);
        for (const char *n : {"Qc", "etae", "etac", "etad", "etagn", "etag", "qp"}) add(std::string("QhRaff_") + n);
        for (const char *n : {"Qh", "Qh1", "etae", "etac", "etad", "etagn", "etag", "qp", "qpren", "qptot"})
            add(std::string("QpRisc_") + n);
        for (const char *n : {"Qc", "Qc1", "etae", "etac", "etad", "etagn", "etag", "qp", "qpren", "qptot"})
            add(std::string("QpRaff_") + n);
        add("PrintLegendaQpRaffrescamento", "False");
        add("RiepilogoRinnovabili", "False");
        for (const char *n : {"QpQrinnterh", "QpQrinnterw", "QpQrinnterc", "QpQrinnterven", "QpQrinnterill",
                              "QpQrinneleh", "QpQrinnelew", "QpQrinnelec", "QpQrinneleven", "QpQrinneleill",
                              "QpQrinnTotH", "QpQrinnTotW", "QpQrinnTotC", "QpQrinnTotven", "QpQrinnTotIll"})
            add(n);
        static const char *suffissi[] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                                         "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
        for (const char *famiglia : {"TOTEpRinn", "TOTEp", "TOTEpTot", "TOTEpQR"}) {
            for (const char *s : suffissi) add(std::string(famiglia) + s);
            add(std::string(famiglia) + (std::string(famiglia) == "TOTEp" ? "TOTALE" : "Totale"));
        }
        for (const char *n : {"NomeLocaleHu", "TotHuH", "TotHaH", "TotHubtr", "QhRaff_Qc1"}) add(n);
        return r;
    }();
    return v;
}

TStampaDettaglioCalcoli::TStampaDettaglioCalcoli(document::TDocument &Document)
    : TStampaBase(&Document), documento_(Document)
{
    IDCertificazione = Variant::Null();

    Definisci(IrrMedie, "IrrMedie", {"nome:s100", "gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set",
                                     "ott", "nov", "dic"});
    Definisci(ZoneNonRisc, "ZoneNonRisc",
              {"nome:s100", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
    for (auto *t : {&Edifici, &EdificiZone}) Definisci(*t, "", {"ID:i", "Nome:s128"});
    Edifici.SetName("Edifici");
    EdificiZone.SetName("EdificiZone");
    for (auto *t : {&Subalterni, &SubalterniZone}) Definisci(*t, "", {"ID:i", "IDEdificio:i", "Nome:s128"});
    Subalterni.SetName("Subalterni");
    SubalterniZone.SetName("SubalterniZone");
    Definisci(Zone, "Zone",
              {"ID:i", "Descrizione:s128", "Ti:f", "CalcoloTempLocaleCalcolata:b", "Riscaldamento:b",
               "Raffrescamento:b"});
    Definisci(ZoneDispersioni, "ZoneDispersioni", {"ID:i", "Descrizione:s128"});
    Definisci(Locali, "Locali", {"Descrizione:s128", "Ti", "Pt", "Pv", "Prh", "P"});
    for (auto *t : {&Certificazioni, &CertificazioniRiepiloghi}) Definisci(*t, "", {"ID:i", "Nome:s128"});
    Certificazioni.SetName("Certificazioni");
    CertificazioniRiepiloghi.SetName("CertificazioniRiepiloghi");
    Definisci(Periodi, "Periodi", {"Descrizione:s128", "Esteso:b"});
    Definisci(seasonHa, "seasonHa", {"tipo:i", "title:s1", "titleLong"});

    Definisci(StruttureHT, "StruttureHT", {"ID:i", "Descrizione:s128", "Esposizione:s50", "A", "U", "H"});
    Definisci(PontiTermiciHt, "PontiTermiciHt", {"ID:i", "Descrizione:s128", "Esposizione", "L", "Psi", "H"});
    Definisci(StruttureHg, "StruttureHg",
              {"ID:i", "Descrizione:s128", "A", "P", "Sw", "dis", "lis", "D", "z", "Uw", "e", "Ug", "H", "B"});

    Definisci(LocaliHu, "LocaliHu", {"Descrizione:s128", "ID:i", "TotA", "TotHt", "TotHpt", "btr", "TotH", "HU"});
    Definisci(StruttureHu, "StruttureHu", {"ID:i", "Descrizione:s128", "A", "U", "H", "idLocale:i"});
    Definisci(PontiTermiciHu, "PontiTermiciHu", {"ID:i", "Descrizione:s128", "A", "U", "H", "idlocale:i"});
    Definisci(LocaliHa, "LocaliHa", {"IdEsp", "Descrizione:s128", "ID:i", "TotA", "TotHt", "TotHpt", "btr", "TotH"});
    for (auto *t : {&StruttureHa, &PontiTermiciHa})
        Definisci(*t, "", {"ID:i", "Descrizione:s128", "A", "U", "H", "IDEspLocale"});
    StruttureHa.SetName("StruttureHa");
    PontiTermiciHa.SetName("PontiTermiciHa");
    Definisci(MesiHa, "MesiHa", {"Nome:s128", "Ti", "Tu", "Te", "H", "b", "Hu", "ID:i"});

    Definisci(MesiQT, "MesiQT", {"Mese:s50", "gg:i", "Ti", "Te", "dT", "Ht", "Phi", "Qsolop", "Qi"});
    Definisci(LocaliQv, "LocaliQv", {"V", "n", "qve", "H"});
    for (auto *t : {&MesiQvH, &MesiQvC}) Definisci(*t, "", {"Mese:s50", "gg:i", "Ti", "Te", "dT", "H", "Qv"});
    MesiQvH.SetName("MesiQvH");
    MesiQvC.SetName("MesiQvC");

    for (auto *t : {&FinestreQsiH, &FinestreQsiC, &QseH, &QseC}) Definisci(*t, "", {"ID:i", "Descrizione:s128", "QsiSum"});
    FinestreQsiH.SetName("FinestreQsiH");
    FinestreQsiC.SetName("FinestreQsiC");
    QseH.SetName("QseH");
    QseC.SetName("QseC");
    for (auto *t : {&MesiQsiH, &MesiQsiC})
        Definisci(*t, "",
                  {"IDFinestra:i", "Mese:s128", "gg", "irr", "g", "Fh", "Ff", "Fo", "Fc", "Ag", "Ae", "Qi"});
    MesiQsiH.SetName("MesiQsiH");
    MesiQsiC.SetName("MesiQsiC");
    Definisci(QsiRiepilogoH, "QsiRiepilogoH", {"Mese:s128", "Qi", "Qsdw:f", "Qsolw:f"});
    Definisci(QsiRiepilogoC, "QsiRiepilogoC", {"Mese:s128", "Qi"});
    for (auto *t : {&MesiQseH, &MesiQseC})
        Definisci(*t, "",
                  {"IDStruttura:i", "Mese:s128", "gg", "irr", "Fh", "Ff", "Fo", "Alfa", "A", "U", "Rse", "Ae", "Qi"});
    MesiQseH.SetName("MesiQseH");
    MesiQseC.SetName("MesiQseC");
    Definisci(QseRiepilogoH, "QseRiepilogoH", {"Mese:s128", "mn", "mnu", "Qsdop:f", "Qsi:f", "Qi"});
    Definisci(QseRiepilogoC, "QseRiepilogoC", {"Mese:s128", "mn", "mnu", "Qi"});

    Definisci(PeriodiAttivazione, "PeriodiAttivazione",
              {"Descrizione", "gg:i", "Qint", "QsolwH", "QsolwC", "Qhtr", "Qhve", "Qctr", "Qcve"});
    Definisci(PeriodiAttivazione2H, "PeriodiAttivazione2H",
              {"Descrizione", "gg:i", "GammaH0", "GammaH1", "GammaH2", "GammaHLim", "fH", "fHgg", "periodoRiscGG:i"});
    Definisci(PeriodiAttivazione2C, "PeriodiAttivazione2C",
              {"Descrizione", "gg:i", "GammaC0", "GammaC1", "GammaC2", "GammaCLim", "fC", "fCgg", "periodoRaffGG:i"});
    for (auto *t : {&PeriodiAttivazione3H, &PeriodiAttivazione3C})
        Definisci(*t, "", {"Descrizione", "est", "S", "SESO", "EO", "NENO", "N", "Orizz"});
    PeriodiAttivazione3H.SetName("PeriodiAttivazione3H");
    PeriodiAttivazione3C.SetName("PeriodiAttivazione3C");
    for (auto *t : {&MesiQhH, &MesiQhC}) Definisci(*t, "", {"Mese:s128", "Qtr", "Qve", "Qint", "Qsolw", "gamma", "fu", "Qh"});
    MesiQhH.SetName("MesiQhH");
    MesiQhC.SetName("MesiQhC");
    Definisci(MesiQhFabbRisc, "MesiQhFabbRisc",
              {"Mese:s128", "Qh", "Qh1", "etae", "etac", "etad", "etagn", "etag", "Qp"});
    Definisci(MesiQhFabbRaff, "MesiQhFabbRaff", {"Mese:s128", "Qc", "etae", "etac", "etad", "etagn", "etag", "Qp"});

    for (auto *t : {&CentraliTermiche, &CentraliElettriche}) Definisci(*t, "", {"ID:i", "Nome:s128"});
    CentraliTermiche.SetName("CentraliTermiche");
    CentraliElettriche.SetName("CentraliElettriche");
    for (auto *t : {&generatori, &generatoriFV}) Definisci(*t, "", {"ID:i", "IDCentrale:i", "Nome:s128"});
    generatori.SetName("generatori");
    generatoriFV.SetName("generatoriFV");
    for (auto *t : {&energia, &energiaPrimaria, &energiaFV, &energiaPrimariaFV})
        Definisci(*t, "", {"IDGeneratore:i", "Descrizione:s128", "gen", "feb", "mar", "apr", "mag", "giu", "lug",
                           "ago", "set", "ott", "nov", "dic", "tot"});
    energia.SetName("energia");
    energiaPrimaria.SetName("energiaPrimaria");
    energiaFV.SetName("energiaFV");
    energiaPrimariaFV.SetName("energiaPrimariaFV");

    for (auto *t : {&MesiQpFabbRisc, &MesiQpFabbRaff})
        Definisci(*t, "", {"Mese:s128", "Qh", "Qh1", "etae", "etac", "etad", "etagn", "etag", "Qp", "qpren", "qptot"});
    MesiQpFabbRisc.SetName("MesiQpFabbRisc");
    MesiQpFabbRaff.SetName("MesiQpFabbRaff");
    for (auto *t : {&RiepilogoEPRinn, &RiepilogoEP, &RiepilogoEPTot, &RiepilogoEPQR})
        Definisci(*t, "", {"Servizio:s1", "GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT",
                           "NOV", "DIC", "Totale"});
    RiepilogoEPRinn.SetName("RiepilogoEPRinn");
    RiepilogoEP.SetName("RiepilogoEP");
    RiepilogoEPTot.SetName("RiepilogoEPTot");
    RiepilogoEPQR.SetName("RiepilogoEPQR");

    Definisci(ZoneSerre, "ZoneSerre", {"ID:i", "Descrizione:s200"});
    Definisci(StruttureSerre, "StruttureSerre",
              {"Descrizione:s200", "Esposizione:s20", "ZonaConfinante:s200", "U:f", "Area:f"});
    Definisci(PontiTermiciSerre, "PontiTermiciSerre",
              {"Descrizione:s200", "Esposizione:s20", "ZonaConfinante:s200", "Psi:f", "L:f"});

    for (const auto &[nome, iniziale] : VariabiliDichiarate()) {
        if (iniziale == "True" || iniziale == "False")
            EkRTF1.SetVariable(nome, Variant(iniziale == "True"));
        else
            EkRTF1.SetVariable(nome, Variant(iniziale));
    }
    CollegaCatena();
}

TStampaDettaglioCalcoli::~TStampaDettaglioCalcoli() = default;

std::vector<db::TDataSet *> TStampaDettaglioCalcoli::Bands()
{
    return {&IrrMedie, &ZoneNonRisc, &Zone, &ZoneSerre, &Locali, &seasonHa, &StruttureHT, &StruttureHg,
            &StruttureHu, &StruttureHa, &PontiTermiciHa, &MesiHa, &PontiTermiciHt, &PontiTermiciHu, &MesiQT, &MesiQvH,
            &MesiQvC, &LocaliQv, &FinestreQsiH, &MesiQsiH, &QsiRiepilogoH, &FinestreQsiC, &MesiQsiC, &QsiRiepilogoC,
            &QseH, &MesiQseH, &QseC, &MesiQseC, &MesiQhH, &QseRiepilogoH, &QseRiepilogoC, &MesiQhC, &MesiQhFabbRisc,
            &MesiQhFabbRaff, &MesiQpFabbRisc, &MesiQpFabbRaff, &energia, &CentraliTermiche, &generatori,
            &energiaPrimaria, &generatoriFV, &energiaFV, &energiaPrimariaFV, &LocaliHu, &LocaliHa, &ZoneDispersioni,
            &CentraliElettriche, &RiepilogoEP, &RiepilogoEPRinn, &RiepilogoEPTot, &RiepilogoEPQR, &Edifici,
            &Subalterni, &Certificazioni, &CertificazioniRiepiloghi, &EdificiZone, &SubalterniZone, &Periodi,
            &PeriodiAttivazione, &PeriodiAttivazione2H, &PeriodiAttivazione2C, &PeriodiAttivazione3H,
            &PeriodiAttivazione3C, &StruttureSerre, &PontiTermiciSerre};
}

void TStampaDettaglioCalcoli::RegisterFunctions()
{
    TStampaBase::RegisterFunctions();
    // Kept for the templates that call it; the bands are positioned by the engine.
    AddFunction("MoveFirst", 0, 0, tmpl::rtNone, nullptr);
}

// --- the refresh chain

namespace {

int Chiave(db::TDataSet &T, const char *Campo)
{
    if (T.IsEmpty()) return 0;
    const Variant v = T.FieldByName(Campo).Value();
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

} // namespace

void TStampaDettaglioCalcoli::CollegaCatena()
{
    // Master band -> what moving to one of its rows rebuilds or re-filters.
    struct TAnello {
        framework::TMemData *Master;
        std::function<void()> Azione;
    };
    const TAnello catena[] = {
        {&Edifici, [this] { Rifiltra(Subalterni); }},
        {&Subalterni,
         [this] {
             if (Subalterni.IsEmpty())
                 Svuota(ZoneDispersioni);
             else
                 FillZoneDispersioni(Chiave(Subalterni, "ID"));
         }},
        {&ZoneDispersioni,
         [this] {
             if (!ChiaveVuota(ZoneDispersioni, "ID")) FillLocali();
         }},
        {&EdificiZone, [this] { Rifiltra(SubalterniZone); }},
        {&SubalterniZone,
         [this] {
             if (SubalterniZone.IsEmpty())
                 Svuota(Zone);
             else
                 FillZone(Chiave(SubalterniZone, "ID"));
         }},
        {&Zone, [this] { ZoneAfterScroll(); }},
        {&Periodi, [this] { PeriodiAfterScroll(); }},
        {&seasonHa, [this] { SeasonHaAfterScroll(); }},
        {&LocaliHu,
         [this] {
             Rifiltra(StruttureHu);
             Rifiltra(PontiTermiciHu);
         }},
        {&LocaliHa,
         [this] {
             Rifiltra(StruttureHa);
             Rifiltra(PontiTermiciHa);
             Rifiltra(MesiHa);
         }},
        {&FinestreQsiH, [this] { Rifiltra(MesiQsiH); }},
        {&FinestreQsiC, [this] { Rifiltra(MesiQsiC); }},
        {&QseH, [this] { Rifiltra(MesiQseH); }},
        {&QseC, [this] { Rifiltra(MesiQseC); }},
        {&CentraliTermiche, [this] { Rifiltra(generatori); }},
        {&generatori,
         [this] {
             Rifiltra(energia);
             Rifiltra(energiaPrimaria);
         }},
        {&CentraliElettriche, [this] { Rifiltra(generatoriFV); }},
        {&generatoriFV,
         [this] {
             Rifiltra(energiaFV);
             Rifiltra(energiaPrimariaFV);
         }},
        {&Certificazioni,
         [this] {
             if (Certificazioni.IsEmpty()) return;
             Certificazione = Engine()->GetCertificazioni()->FindByID(Chiave(Certificazioni, "ID"));
             if (Certificazione) FillQpCertificazione();
         }},
        {&CertificazioniRiepiloghi,
         [this] {
             if (CertificazioniRiepiloghi.IsEmpty()) return;
             Certificazione = Engine()->GetCertificazioni()->FindByID(Chiave(CertificazioniRiepiloghi, "ID"));
             if (Certificazione) FillRiepiloghi();
         }},
        {&ZoneSerre,
         [this] {
             if (ChiaveVuota(ZoneSerre, "ID")) return;
             FillStruttureSerre(Chiave(ZoneSerre, "ID"));
             FillPontiTermiciSerre(Chiave(ZoneSerre, "ID"));
         }},
    };
    for (const TAnello &a : catena) {
        auto azione = a.Azione;
        a.Master->AfterScroll = [azione](db::TDataSet &) { azione(); };
    }

    // Detail band -> its master and the fields that must be equal.
    struct TFiltro {
        framework::TMemData *Dettaglio, *Master;
        const char *CampoDettaglio, *CampoMaster;
    };
    const TFiltro filtri[] = {
        {&Subalterni, &Edifici, "IDEdificio", "ID"},
        {&SubalterniZone, &EdificiZone, "IDEdificio", "ID"},
        {&StruttureHu, &LocaliHu, "idLocale", "ID"},
        {&PontiTermiciHu, &LocaliHu, "idlocale", "ID"},
        {&StruttureHa, &LocaliHa, "IDEspLocale", "IdEsp"},
        {&PontiTermiciHa, &LocaliHa, "IDEspLocale", "IdEsp"},
        {&MesiHa, &LocaliHa, "ID", "ID"},
        {&MesiQsiH, &FinestreQsiH, "IDFinestra", "ID"},
        {&MesiQsiC, &FinestreQsiC, "IDFinestra", "ID"},
        {&MesiQseH, &QseH, "IDStruttura", "ID"},
        {&MesiQseC, &QseC, "IDStruttura", "ID"},
        {&generatori, &CentraliTermiche, "IDCentrale", "ID"},
        {&energia, &generatori, "IDGeneratore", "ID"},
        {&energiaPrimaria, &generatori, "IDGeneratore", "ID"},
        {&generatoriFV, &CentraliElettriche, "IDCentrale", "ID"},
        {&energiaFV, &generatoriFV, "IDGeneratore", "ID"},
        {&energiaPrimariaFV, &generatoriFV, "IDGeneratore", "ID"},
    };
    for (const TFiltro &f : filtri) {
        framework::TMemData *master = f.Master;
        const std::string cd = f.CampoDettaglio, cm = f.CampoMaster;
        f.Dettaglio->OnFilterRecord = [master, cd, cm](db::TDataSet &ds, bool &accept) {
            // Compared as integers; a master without a current row shows nothing.
            const Variant d = ds.FieldByName(cd).Value();
            if (master->IsEmpty() || d.IsNullOrEmpty()) {
                accept = false;
                return;
            }
            const Variant m = master->FieldByName(cm).Value();
            accept = !m.IsNullOrEmpty() && d.AsInteger() == m.AsInteger();
        };
        f.Dettaglio->SetFiltered(true);
    }
}

void TStampaDettaglioCalcoli::Svuota(framework::TMemData &Band)
{
    const bool filtrata = Band.Filtered();
    auto scroll = std::move(Band.AfterScroll);
    Band.AfterScroll = nullptr;
    if (Band.Active()) Band.Close();
    Band.SetFiltered(false);
    Band.Open();
    Band.SetFiltered(filtrata);
    Band.AfterScroll = std::move(scroll);
}

void TStampaDettaglioCalcoli::Rifiltra(framework::TMemData &Band)
{
    if (!Band.Active()) Band.Open();
    Band.SetFiltered(false);
    Band.SetFiltered(true);
}

// --- engine and tree

IUNIEnginePtr TStampaDettaglioCalcoli::Engine() const
{
    IUNIEnginePtr e = documento_.GetEngine();
    if (!e) throw EWarning("Calcolo non ancora effettuato");
    return e;
}

TUNIZonaTermica *TStampaDettaglioCalcoli::ZonaCalcolo() const { return dynamic_cast<TUNIZonaTermica *>(Zona.get()); }

void TStampaDettaglioCalcoli::LeggiAlbero()
{
    albero_.clear();
    auto q = db::NewSQLQuery(documento_.Connection, "SELECT ID, Nome, Posizione FROM Tree");
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        const Variant id = q->FieldByName("ID").Value();
        if (id.IsNullOrEmpty()) continue;
        const Variant nome = q->FieldByName("Nome").Value(), pos = q->FieldByName("Posizione").Value();
        albero_[id.AsInteger()] = {nome.IsNullOrEmpty() ? std::string() : nome.AsString(),
                                   pos.IsNullOrEmpty() ? 0 : pos.AsInteger()};
    }
}

std::string TStampaDettaglioCalcoli::TreeName(int ID) const
{
    auto it = albero_.find(ID);
    return it == albero_.end() ? std::string() : it->second.Nome;
}

int TStampaDettaglioCalcoli::TreePosition(int ID) const
{
    auto it = albero_.find(ID);
    return it == albero_.end() ? 0 : it->second.Posizione;
}

TAlberoDettagli TStampaDettaglioCalcoli::Albero() const
{
    TAlberoDettagli a;
    a.Nome = [this](int id) { return TreeName(id); };
    a.Posizione = [this](int id) { return TreePosition(id); };
    return a;
}

void TStampaDettaglioCalcoli::SetVar(const std::string &Nome, const Variant &Valore) { EkRTF1.SetVariable(Nome, Valore); }

void TStampaDettaglioCalcoli::SetText(const std::string &Nome, double Valore, int Decimali)
{
    using namespace dettaglio;
    EkRTF1.SetVariable(Nome, Variant(Num(Valore, Decimali)));
}

// --- the run

void TStampaDettaglioCalcoli::FillReport()
{
    const IUNIEnginePtr engine = Engine();
    LeggiAlbero();
    for (db::TDataSet *b : Bands()) {
        auto *t = static_cast<framework::TMemData *>(b);
        Svuota(*t);
    }
    CalcoloAnaliticoTerreno = engine->GetCalcoloAnaliticoTerreno();
    Certificazione = nullptr;
    Zona = nullptr;
    if (!IDCertificazione.IsNullOrEmpty())
        Certificazione = engine->GetCertificazioni()->FindByID(IDCertificazione.AsInteger());
    FillDatiGenerali();
    FillIrrMedie();
    FillZoneNonRisc();
    FillZoneSerre();
    FillEdifici();
    FillStagioni();
    FillCertificazioni();
}

void TStampaDettaglioCalcoli::Prepara()
{
    const IUNIEnginePtr engine = Engine();
    LeggiAlbero();
    for (db::TDataSet *b : Bands()) Svuota(*static_cast<framework::TMemData *>(b));
    CalcoloAnaliticoTerreno = engine->GetCalcoloAnaliticoTerreno();
}

void TStampaDettaglioCalcoli::CreateReport()
{
    FillReport();
    NormalizeLineBreaks();
    RunTemplate(Bands());
}

// --- the handlers that rebuild

void TStampaDettaglioCalcoli::ZoneAfterScroll()
{
    if (ChiaveVuota(Zone, "ID")) return;
    Zona = Engine()->FindZonaTermica(Chiave(Zone, "ID"));
    FillPeriodi();
    FillMesiQh();
    FillMesiQhFabb();
    FillCentrali();
    FillPeriodiAttivazione();
}

void TStampaDettaglioCalcoli::PeriodiAfterScroll()
{
    if (Periodi.IsEmpty()) return;
    const bool esteso = Periodi.FieldByName("Esteso").AsBoolean();
    FillStruttureHt();
    FillStruttureHg();
    FillLocaliQv();
    if (esteso) {
        FillMesiQvHEsteso();
        FillMesiQvCEsteso();
    } else {
        FillMesiQvH();
        FillMesiQvC();
    }
    const auto *z = ZonaCalcolo();
    FillFinestreQsiH(esteso || !z ? nullptr : z->GetPeriodoRiscaldamento());
    FillFinestreQsiC(esteso || !z ? nullptr : z->GetPeriodoRaffrescamento());
    SetVar("ApportiTrasparenti", Variant(FinestreQsiH.RecordCount() > 0 || FinestreQsiC.RecordCount() > 0));
    FillQse(esteso);
    SetVar("ApportiOpache", Variant(QseH.RecordCount() > 0 || QseC.RecordCount() > 0));
}

void TStampaDettaglioCalcoli::SeasonHaAfterScroll()
{
    if (ChiaveVuota(seasonHa, "tipo")) return;
    const int s = Chiave(seasonHa, "tipo");
    FillLocaliHu(s);
    FillLocaliHa(s);
    const bool esteso = !Periodi.IsEmpty() && Periodi.FieldByName("Esteso").AsBoolean();
    if (esteso)
        FillMesiQTEsteso(s);
    else
        FillMesiQT(s);
}

} // namespace kelvo::reports

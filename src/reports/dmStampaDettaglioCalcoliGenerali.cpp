// General data, irradiation, unheated zones and the navigation bands
// (buildings, units, zones, rooms, certifications, periods, seasons).

#include "engine/rules/Certificazioni.h"
#include "reports/dmStampaDettaglioCalcoliInterno.h"

namespace kelvo::reports {

using namespace kelvo::engine;

namespace {

std::string Testo(db::TDataSet &D, const char *Campo)
{
    db::TField *f = D.FindField(Campo);
    if (!f || D.IsEmpty() || f->IsNull()) return {};
    return f->AsString();
}

// What the report prints for a site datum the project does not have.
const char *const kSitoMancante = "\u2014";

// An integer datum as text; a missing one is not printed as 0. The wind zone
// exists only from 1 to 4.
std::string Intero(db::TDataSet &D, const char *Campo)
{
    db::TField *f = D.FindField(Campo);
    if (!f || D.IsEmpty() || f->IsNull() || f->AsString().find_first_not_of(' ') == std::string::npos)
        return kSitoMancante;
    const int v = f->AsInteger();
    if (std::string(Campo) == "ZonaVento" && (v < 1 || v > 4)) return kSitoMancante;
    return std::to_string(v);
}

bool HaGiorni(const IUNIPeriodoPtr &P) { return P && P->GetNumeroGiorni() > 0; }

} // namespace

void TStampaDettaglioCalcoli::FillDatiGenerali()
{
    if (DatiGen.Active()) DatiGen.First();
    const std::pair<const char *, const char *> testi[] = {
        {"DATIGENERALI_comune", "Comune"},           {"DATIGENERALI_provincia", "Provincia"},
        {"DATIGENERALI_descrizione", "Descrizione"}, {"DATIGENERALI_committente", "Committente"},
        {"DATIGENERALI_progettista", "Progettista"}, {"DATIGENERALI_tempesterna", "TempEsterna"},
        {"DATIGENERALI_Zona", "Zona"},               {"ProvRiferimento1", "Prov1"},
        {"ProvRiferimento2", "Prov2"},
    };
    for (const auto &[variabile, campo] : testi) SetVar(variabile, Variant(Testo(DatiGen, campo)));
    const std::pair<const char *, const char *> interi[] = {
        {"DATIGENERALI_gradigiorno", "GradiGiorno"},
        {"DATIGENERALI_altitudine", "Altitudine"},
        {"DATIGENERALI_GiorniRisc", "GiorniRisc"},
        {"DATIGENERALI_zonavento", "ZonaVento"},
    };
    for (const auto &[variabile, campo] : interi) SetVar(variabile, Variant(Intero(DatiGen, campo)));
    {
        db::TField *f = DatiGen.FindField("VelVento");
        if (f && !DatiGen.IsEmpty() && !f->IsNull())
            SetText("DATIGENERALI_VelVento", f->AsFloat(), 1);
        else
            SetVar("DATIGENERALI_VelVento", Variant(std::string(kSitoMancante)));
    }
    const TUNIMonthValues &te = documento_.TempEsterneMensili();
    for (int m = 1; m <= 12; ++m) SetText("TMM" + std::to_string(m), te[m], 1);
    SetVar("EdificioCalcoloTerreno", Variant(CalcoloAnaliticoTerreno));
}

void TStampaDettaglioCalcoli::FillIrrMedie()
{
    using namespace dettaglio;
    Svuota(IrrMedie);
    const IUNIEnginePtr e = Engine();
    const std::pair<const char *, IUNIDoubleCollectionPtr> serie[] = {
        {"Orizz.", e->GetIsolH()}, {"S", e->GetIsolS()},       {"SE/SO", e->GetIsolSEO()},
        {"E/O", e->GetIsolEO()},   {"NE/NO", e->GetIsolNEO()}, {"N", e->GetIsolN()},
    };
    static const char *mesi[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
    for (const auto &[nome, s] : serie) {
        std::vector<std::pair<const char *, Variant>> r{{"nome", Variant(std::string(nome))}};
        for (int m = 1; m <= 12; ++m) r.emplace_back(mesi[m - 1], Variant(Num(Mese(s, m), 1)));
        Riga(IrrMedie, r);
    }
}

void TStampaDettaglioCalcoli::FillZoneNonRisc()
{
    using namespace dettaglio;
    Svuota(ZoneNonRisc);
    const IUNISubalternoPtr s = Engine()->FindSubalterno(0);
    if (!s) return;
    static const char *campi[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    const IUNIZoneTermichePtr zone = s->GetZoneTermiche();
    for (int i = 0; i < zone->GetCount(); ++i) {
        const IUNIZonaTermicaPtr z = zone->GetItem(i);
        if (z->GetRiscaldata() || z->IsSerraSolare()) continue;
        const auto *tz = dynamic_cast<const TUNIZonaTermica *>(z.get());
        std::vector<std::pair<const char *, Variant>> r{{"nome", Variant(TreeName(z->GetID()))}};
        for (int m = 1; m <= 12; ++m) r.emplace_back(campi[m - 1], Variant(Num(tz ? Mese(tz->GetTi(), m) : 0, 1)));
        Riga(ZoneNonRisc, r);
    }
}

void TStampaDettaglioCalcoli::FillEdifici()
{
    using namespace dettaglio;
    for (auto *t : {&Edifici, &Subalterni, &EdificiZone, &SubalterniZone}) Svuota(*t);
    auto edificio = [&](const IUNIEdificioPtr &E) {
        for (auto *t : {&Edifici, &EdificiZone}) Riga(*t, {{"ID", Variant(E->GetID())}, {"Nome", Variant(TreeName(E->GetID()))}});
    };
    auto subalterno = [&](const IUNISubalternoPtr &S, int IDEdificio) {
        for (auto *t : {&Subalterni, &SubalterniZone})
            Riga(*t, {{"ID", Variant(S->GetID())}, {"IDEdificio", Variant(IDEdificio)},
                      {"Nome", Variant(TreeName(S->GetID()))}});
    };
    if (Certificazione) {
        // The building of the first unit heads every unit of the certification.
        const IUNISubalterniItemsPtr items = Certificazione->GetSubalterni();
        IUNIEdificioPtr primo;
        if (items && items->GetCount() > 0 && items->GetItem(0)->GetSubalterno())
            primo = items->GetItem(0)->GetSubalterno()->GetEdificio();
        if (primo) {
            edificio(primo);
            for (int i = 0; i < items->GetCount(); ++i)
                if (const IUNISubalternoPtr s = items->GetItem(i)->GetSubalterno()) subalterno(s, primo->GetID());
        }
    } else {
        const IUNIEdificiPtr edifici = Engine()->GetEdifici();
        for (int i = 0; i < edifici->GetCount(); ++i) {
            const IUNIEdificioPtr e = edifici->GetItem(i);
            if (e->GetID() == 0) continue;
            edificio(e);
            const IUNISubalterniPtr subs = e->GetSubalterni();
            for (int j = 0; j < subs->GetCount(); ++j) subalterno(subs->GetItem(j), e->GetID());
        }
    }
    Edifici.First();
    EdificiZone.First();
}

void TStampaDettaglioCalcoli::FillZone(int IDSubalterno)
{
    using namespace dettaglio;
    Svuota(Zone);
    if (const IUNISubalternoPtr s = Engine()->FindSubalterno(IDSubalterno)) {
        const IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int i = 0; i < zone->GetCount(); ++i) {
            const IUNIZonaTermicaPtr z = zone->GetItem(i);
            const auto *tz = dynamic_cast<const TUNIZonaTermica *>(z.get());
            Riga(Zone, {{"ID", Variant(z->GetID())},
                        {"Descrizione", Variant(TreeName(z->GetID()))},
                        {"CalcoloTempLocaleCalcolata", Variant(z->GetCalcolata() || !z->GetRiscaldata())},
                        {"Riscaldamento", Variant(tz && HaGiorni(tz->GetPeriodoRiscaldamento()))},
                        {"Raffrescamento", Variant(tz && HaGiorni(tz->GetPeriodoRaffrescamento()))}});
        }
    }
    Zone.First();
}

void TStampaDettaglioCalcoli::FillZoneDispersioni(int IDSubalterno)
{
    using namespace dettaglio;
    Svuota(ZoneDispersioni);
    if (const IUNISubalternoPtr s = Engine()->FindSubalterno(IDSubalterno)) {
        const IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int i = 0; i < zone->GetCount(); ++i) {
            const IUNIZonaTermicaPtr z = zone->GetItem(i);
            Riga(ZoneDispersioni, {{"ID", Variant(z->GetID())}, {"Descrizione", Variant(TreeName(z->GetID()))}});
        }
    }
    ZoneDispersioni.First();
}

void TStampaDettaglioCalcoli::FillLocali()
{
    using namespace dettaglio;
    if (ZoneDispersioni.IsEmpty()) return;
    const IUNIZonaTermicaPtr z = Engine()->FindZonaTermica(ZoneDispersioni.FieldByName("ID").AsInteger());
    if (!z) return;
    Svuota(Locali);
    const IUNILocaliPtr locali = z->GetLocali();
    for (int i = 0; i < locali->GetCount(); ++i) {
        const IUNILocalePtr l = locali->GetItem(i);
        Riga(Locali, {{"Descrizione", Variant(TreeName(l->GetID()))},
                      {"Ti", Variant(Num00(l->GetTi()))},
                      {"Pt", Variant(Num00(l->GetPt()))},
                      {"Pv", Variant(Num00(l->GetPv()))},
                      {"Prh", Variant(Num00(l->GetPrh()))},
                      {"P", Variant(Num00(l->GetPt() + l->GetPv() + l->GetPrh()))}});
    }
}

void TStampaDettaglioCalcoli::FillCertificazioni()
{
    using namespace dettaglio;
    Svuota(Certificazioni);
    Svuota(CertificazioniRiepiloghi);
    auto aggiungi = [&](const IUNICertificazionePtr &C) {
        for (auto *t : {&Certificazioni, &CertificazioniRiepiloghi})
            Riga(*t, {{"ID", Variant(C->GetID())}, {"Nome", Variant(TreeName(C->GetID()))}});
    };
    if (Certificazione) {
        aggiungi(Certificazione);
    } else {
        const IUNICertificazioniPtr c = Engine()->GetCertificazioni();
        for (int i = 0; i < c->GetCount(); ++i) aggiungi(c->GetItem(i));
    }
    Certificazioni.First();
    CertificazioniRiepiloghi.First();
}

void TStampaDettaglioCalcoli::FillPeriodi()
{
    using namespace dettaglio;
    Svuota(Periodi);
    if (PeriodoEsteso) Riga(Periodi, {{"Descrizione", Variant(std::string("Periodo esteso"))}, {"Esteso", Variant(true)}});
    Riga(Periodi, {{"Descrizione", Variant(std::string("Periodo riscaldamento/raffrescamento"))},
                   {"Esteso", Variant(false)}});
    Periodi.First();
}

void TStampaDettaglioCalcoli::FillStagioni()
{
    using namespace dettaglio;
    Svuota(seasonHa);
    const auto *z = ZonaCalcolo();
    if (!z) return;
    if (HaGiorni(z->GetPeriodoRiscaldamento()))
        Riga(seasonHa, {{"tipo", Variant(0)}, {"title", Variant(std::string("H"))},
                        {"titleLong", Variant(std::string("Riscaldamento"))}});
    if (HaGiorni(z->GetPeriodoRaffrescamento()))
        Riga(seasonHa, {{"tipo", Variant(1)}, {"title", Variant(std::string("C"))},
                        {"titleLong", Variant(std::string("Raffrescamento"))}});
}

} // namespace kelvo::reports

// The Liguria certificate file: the dwelling units with their owner and
// recommended measures, the walk over their zones and plant links, and the
// hot-water activity of each unit.
#include "certificates/liguria/ExportCeleste.h"

#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/rules/Certificazioni.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/StrUtils.h"

#include <cmath>

namespace kelvo::certificates {

namespace {

using engine::TUNIClasse;
using engine::TUNIServizio;

// Null and empty field values become an empty string, so the element is still written, with empty
// text.
std::string CelesteUnitaTesto(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }
double CelesteUnitaNumero(const Variant &v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); }

// Adds the monthly values 1 to 12. The collection is tested in the loop condition, so a null one
// gives 0, and a NaN or infinite month is left out, because a single one would spoil the sum and
// the running gain totals it is added to.
double CelesteUnitaAnnuale(const engine::IUNIDoubleCollectionPtr &s)
{
    double r = 0;
    for (int m = 1; s && m <= 12; ++m) {
        const double x = s->GetValue(m);
        if (std::isfinite(x)) r += x;
    }
    return r;
}

// The categories whose hot-water need is the zones' own daily volume.
bool CelesteVolumeACS(TUNIClasse c)
{
    // The same four classes take the summed volume in the hot-water switch of WriteUnitsAndZones.
    // Keep both lists equal: a class added only there would be written with a volume of 0.
    return c == TUNIClasse::uecE41 || c == TUNIClasse::uecE42 || c == TUNIClasse::uecE61 || c == TUNIClasse::uecE8;
}

// Recommendation kinds by "Tipo": the element, or none.
const char *CelesteElementoIntervento(int Tipo)
{
    // The ranges are closed: 6 is still envelope and 7 is already plant. Anything outside 1 to 13
    // gives null, which the caller skips; a record without "Tipo" is passed as 0 and so is skipped
    // too.
    if (Tipo >= 1 && Tipo <= 6) return "intervento_migliorativo_involucro";
    if (Tipo >= 7 && Tipo <= 11) return "intervento_migliorativo_impianti";
    if (Tipo == 12 || Tipo == 13) return "intervento_migliorativo_fonti_rinnovabili";
    return nullptr;
}

// Appends the same eight children whatever the record holds: a missing source child becomes empty
// text or 0, so the shape of the element does not depend on the data.
void CelesteScriviIntervento(const IXMLNodePtr &Dest, const IXMLNodePtr &Rec)
{
    auto t = [&](const char *n) {
        const IXMLNodePtr c = Rec->FindChild(n);
        return c ? c->GetText() : std::string();
    };
    auto f = [&](const char *n) {
        const IXMLNodePtr c = Rec->FindChild(n);
        return c ? c->GetAsFloat() : 0.0;
    };
    Dest->AddChild("descrizione")->SetAsString(t("Nome"));
    Dest->AddChild("energia_primaria_globale")->SetAsFloat(f("Q"));
    Dest->AddChild("energia_utile_riscaldamento")->SetAsFloat(f("EPinv"));
    Dest->AddChild("rendimento_globale_riscaldamento")->SetAsFloat(f("Etag"));
    Dest->AddChild("energia_primaria_acs")->SetAsFloat(f("EPacs"));
    Dest->AddChild("anidrite_carbonica_emessa")->SetAsFloat(f("Emissioni"));
    const IXMLNodePtr tr = Rec->FindChild("TR");
    Dest->AddChild("tempo_ritorno")->SetAsInteger(tr ? tr->GetAsInteger() : 0);
    Dest->AddChild("costo")->SetAsFloat(f("Costo"));
}

}  // namespace

int CelesteDestinazioneUso(int Classe)
{
    // Indexed by the numeric value of the class, 0 to 14, so the order of the enum matters: class
    // 1 gives 14, class 2 gives 1, class 12 gives 13 and class 13 gives 11. A value outside the
    // table gives -1.
    static const int codici[] = {0, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 11, 12};
    return Classe >= 0 && Classe < int(std::size(codici)) ? codici[Classe] : -1;
}

// Both walks in WriteUnitsAndZones use this one test, the first to record the last link of a plant
// and the second to write it. If they differed, the recorded link could be one that is never
// written, and the plant's equipment would be lost. LinkIndex must be a valid position in the
// zone's link list.
bool TExportCeleste::IsPlantLinkWritten(const engine::TUNIZonaTermica &Zone, int LinkIndex)
{
    const auto item = Zone.GetCentraliTermiche()->GetItem(LinkIndex);
    const auto c = item->GetCentraleTermica();
    const engine::TUNIServizi s = item->GetServizi();
    return c && c->GetID() >= 1 &&
           (s.Contains(TUNIServizio::ueServizioRiscaldamento) || s.Contains(TUNIServizio::ueServizioAcquaCalda));
}

std::vector<std::shared_ptr<engine::TUNIZonaTermica>> TExportCeleste::UnitZones(
    const engine::IUNISubalterno &Unit) const
{
    // Keeps the order of the unit's list, which callers rely on: the first zone gives the unit's
    // use and the last one its hot-water activity. Entries that are not TUNIZonaTermica are
    // dropped, and a null list gives an empty vector.
    std::vector<std::shared_ptr<engine::TUNIZonaTermica>> r;
    const auto zone = Unit.GetZoneTermiche();
    for (int i = 0; zone && i < zone->GetCount(); ++i)
        if (auto z = std::dynamic_pointer_cast<engine::TUNIZonaTermica>(zone->GetItem(i))) r.push_back(z);
    return r;
}

// Works in passes: gather the units, record the last written link of each plant, write the zones
// of unit 0, then write each unit with its measures, zones, plant links and hot-water activity.
void TExportCeleste::WriteUnitsAndZones()
{
    // Entries left from an earlier run must go first: an old zone and link pair in
    // FUltimoLinkCentrale could match again and place equipment at the wrong link.
    DizionarioCircuitiZona.clear();
    FUltimoLinkCentrale.clear();
    FUtaCentrale.clear();
    const auto edifici = FEngine->GetEdifici();
    std::vector<std::shared_ptr<engine::IUNISubalterno>> unita;
    for (int e = 0; edifici && e < edifici->GetCount(); ++e) {
        const auto edificio = edifici->GetItem(e);
        // Units of building 0 stay out of the list, and so out of both the link map and the main
        // loop.
        if (edificio->GetID() == 0) continue;
        const auto sub = edificio->GetSubalterni();
        for (int s = 0; sub && s < sub->GetCount(); ++s) unita.push_back(sub->GetItem(s));
    }
    // Each plant's equipment is written once, at the last link of the walk
    // that reaches it: by then every zone circuit its scheme points to exists.
    for (const auto &u : unita)
        for (const auto &z : UnitZones(*u))
            for (int k = 0; k < z->GetCentraliTermiche()->GetCount(); ++k)
                if (IsPlantLinkWritten(*z, k))
                    FUltimoLinkCentrale[z->GetCentraliTermiche()->GetItem(k)->GetCentraleTermica()->GetID()] = {
                        // Assignment overwrites, so the last pair wins: a plant reached from zone
                        // 3 at link 0 and later from zone 7 at link 1 ends as {7, 1}.
                        z->GetID(), k};

    const IXMLNodePtr elencoUI = Lista("elenco_ui");
    IXMLNodePtr ui;
    // The zones outside any calculated unit.
    if (const auto zero = FEngine->FindSubalterno(0)) {
        const auto zone = UnitZones(*zero);
        if (!zone.empty()) {
            AddListItem(elencoUI, "unita_immobiliare", ui, 0, "Zone non calcolate");
            const IXMLNodePtr p = ui->AddChild("proprietario");
            p->AddChild("nome")->SetAsString("Fittizio");
            p->AddChild("cognome");
            p->AddChild("indirizzo")->SetAsString("Fittizio");
            for (const char *n : {"telefono", "email", "note"}) p->AddChild(n);
            ui->AddChild("destinazione_uso")->SetAsInteger(-1);
            ui->AddChild("superficie_scambiante_lorda")->SetAsFloat(0);
            ui->AddChild("volume_scambiante_lordo")->SetAsFloat(0);
            for (const auto &z : zone) WriteZone(*z);
        }
    }

    const int idCert = FCertificazione->GetID();
    // The cursor is opened once and never advanced, so the units share the owner with the lowest
    // ID. With no owner row, pr gives empty strings.
    auto proprietari =
        db::NewSQLQuery(Document->Connection, "SELECT * FROM Proprietari WHERE IDCertificazione = ? ORDER BY ID", idCert);
    proprietari->Open();
    auto pr = [&](const char *f) {
        return proprietari->Eof() ? std::string() : CelesteUnitaTesto(proprietari->FieldByName(f).Value());
    };
    const std::string codiceImpianto = CelesteUnitaTesto(
        db::LookupValue(Document->Connection, "SELECT CodiceImpianto FROM Certificazioni WHERE ID = ?", idCert));
    const Variant richiesta = db::LookupValue(Document->Connection, "SELECT APERichiesta FROM DatiGenerali");
    // The values 0, 1 and 3 each set one of the three flags written per unit. A missing value
    // becomes -1 and, like 2, leaves them all false.
    const int ape = richiesta.IsNullOrEmpty() ? -1 : richiesta.AsInteger();
    // Without a measures document, or without its "Interventi" node, this chain ends in null and
    // the loop over the measures does not run.
    const IXMLNodePtr radice = FInterventi && FInterventi->GetDOM() ? FInterventi->EnsureRoot() : nullptr;
    const IXMLNodePtr interventi = radice ? radice->FindChild("Interventi") : nullptr;
    const IXMLNodePtr attivita = Lista("elenco_attivita_acs");

    for (const auto &u : unita) {
        const int idUnita = u->GetID();
        const auto zone = UnitZones(*u);
        AddListItem(elencoUI, "unita_immobiliare", ui, idUnita, GetTreeName(idUnita));
        const IXMLNodePtr p = ui->AddChild("proprietario");
        p->AddChild("nome")->SetAsString(pr("Nome"));
        p->AddChild("cognome")->SetAsString(pr("Cognome"));
        p->AddChild("indirizzo")
            ->SetAsString(framework::FormatAddressWithProvince(pr("Comune"), pr("Provincia"), Trim(pr("Indirizzo")),
                                                               Trim(pr("Civico")), Trim(pr("CAP"))));
        p->AddChild("telefono")->SetAsString(pr("Telefono"));
        p->AddChild("email")->SetAsString(pr("Email"));
        p->AddChild("note");
        // A unit without zones has no use to state.
        if (!zone.empty()) ui->AddChild("destinazione_uso")->SetAsInteger(CelesteDestinazioneUso(int(zone[0]->GetClasse())));
        // The sums are taken in the database over the zone rows of the unit. SUM over no rows is
        // null, which is written as 0.
        const Variant somme = db::LookupValue(Document->Connection,
                                              "SELECT SUM(Superficie), SUM(Volume) FROM [Zone] WHERE ParentID = ?", idUnita);
        ui->AddChild("superficie_scambiante_lorda")->SetAsFloat(somme.IsArray() ? CelesteUnitaNumero(somme[0]) : 0.0);
        ui->AddChild("volume_scambiante_lordo")->SetAsFloat(somme.IsArray() ? CelesteUnitaNumero(somme[1]) : 0.0);
        ui->AddChild("codice_catasto_impianti")->SetAsString(codiceImpianto);
        ui->AddChild("nuova_costruzione")->SetAsBoolean(ape == 0);
        ui->AddChild("passaggio_proprieta")->SetAsBoolean(ape == 1);
        ui->AddChild("locazione")->SetAsBoolean(ape == 3);

        for (int i = 0; interventi && i < interventi->GetChildCount(); ++i) {
            const IXMLNodePtr rec = interventi->GetChild(i);
            const IXMLNodePtr tipo = rec->FindChild("Tipo");
            const char *nome = CelesteElementoIntervento(tipo ? tipo->GetAsInteger() : 0);
            if (!nome) continue;
            const IXMLNodePtr involucro = ui->FindChild("intervento_migliorativo_involucro");
            const IXMLNodePtr impianti = ui->FindChild("intervento_migliorativo_impianti");
            const IXMLNodePtr n = ui->AddChild(nome);
            const std::string k = nome;
            // Plant measures are moved behind an envelope one, and renewable ones behind a plant
            // one or, failing that, an envelope one. With no such sibling yet, the element stays
            // where AddChild put it.
            if (k == "intervento_migliorativo_impianti" && involucro)
                n->MoveAfter(involucro);
            else if (k == "intervento_migliorativo_fonti_rinnovabili" && (impianti || involucro))
                n->MoveAfter(impianti ? impianti : involucro);
            CelesteScriviIntervento(n, rec);
            // A chosen measure is written twice in full: once under its kind and once more as a
            // chosen one.
            const IXMLNodePtr usa = rec->FindChild("Utilizza");
            if (usa && usa->GetAsBoolean()) CelesteScriviIntervento(ui->AddChild("interventi_migliorativi_scelti"), rec);
        }

        double vw = 0;
        for (const auto &z : zone) {
            WriteZone(*z);
            // The gains are added even when WriteZone returned early for a zone without rooms. The
            // four totals are not reset in this method, so they carry on from the value they had
            // on entry.
            FApportiInterniInvernali += CelesteUnitaAnnuale(z->GetQHint());
            FApportiInterniEstivi += CelesteUnitaAnnuale(z->GetQCint());
            FApportiSolariInvernali += CelesteUnitaAnnuale(z->GetQHsolop()) + CelesteUnitaAnnuale(z->GetQHsolw());
            FApportiSolariEstivi += CelesteUnitaAnnuale(z->GetQCsolop()) + CelesteUnitaAnnuale(z->GetQCsolw());
            bool servita = false;
            const auto link = z->GetCentraliTermiche();
            for (int k = 0; k < link->GetCount(); ++k) {
                if (!IsPlantLinkWritten(*z, k)) continue;
                servita = true;
                WritePlantLink(*z, k);
                const auto c = link->GetItem(k)->GetCentraleTermica();
                const auto ultimo = FUltimoLinkCentrale.find(c->GetID());
                // The pair recorded by the first walk is compared with the current zone and link,
                // so equipment follows the link element just written and appears once for a plant
                // shared by several zones.
                if (ultimo != FUltimoLinkCentrale.end() && ultimo->second == std::pair{z->GetID(), k})
                    WritePlantEquipment(*c, *z, k);
            }
            // The zone's daily volume counts once, however many plants serve it.
            if (servita && CelesteVolumeACS(z->GetClasse())) vw += z->GetVw();
        }

        if (zone.empty()) continue;
        // The last zone alone decides the class and supplies the activity row, while vw may
        // include volumes from the unit's other zones.
        const auto &ultima = *zone.back();
        const TUNIClasse classe = ultima.GetClasse();
        if (classe == TUNIClasse::uecE11 || classe == TUNIClasse::uecE1m3 || classe == TUNIClasse::uecE12) continue;
        auto q = db::NewSQLQuery(Document->Connection, "SELECT TipologiaAttivita, NumeroUnita FROM [Zone] WHERE ID = ?",
                                 ultima.GetID());
        q->Open();
        const bool riga = !q->Eof();
        const Variant tv = riga ? q->FieldByName("TipologiaAttivita").Value() : Variant::Null();
        const int t = tv.IsNullOrEmpty() ? 0 : tv.AsInteger();
        const int n = riga ? int(CelesteUnitaNumero(q->FieldByName("NumeroUnita").Value())) : 0;
        IXMLNodePtr a;
        // Numbered by entries already in the list, not by unit, so units skipped above leave no
        // gap: with two entries present the next is 3.
        const int numero = attivita->GetChildCount() + 1;
        AddListItem(attivita, "attivita_ACS", a, numero, "Attività " + std::to_string(numero));
        a->AddChild("IDUnitaimmobiliare")->SetAsInteger(idUnita);
        int numeroUnita = riga ? n : 0;
        // A Variant rather than a double, because empty has its own meaning here: the daily need
        // element is left out, whereas 0.0 is written as a value.
        Variant fabbisogno = 0.0;
        switch (classe) {
        // Activity types 0, 1 and 2 give 40, 60 and 80. Any other type leaves the need empty, and
        // a missing zone row gives 0.
        case TUNIClasse::uecE13:
            if (!riga) fabbisogno = 0.0;
            else if (t == 0) fabbisogno = 40.0;
            else if (t == 1) fabbisogno = 60.0;
            else if (t == 2) fabbisogno = 80.0;
            else fabbisogno = Variant();
            break;
        case TUNIClasse::uecE2: numeroUnita = -1; fabbisogno = 0.2; break;
        case TUNIClasse::uecE3: fabbisogno = riga ? (t == 0 ? 80.0 : 15.0) : 0.0; break;
        case TUNIClasse::uecE41:
        case TUNIClasse::uecE42:
        case TUNIClasse::uecE61:
        // The volume is already the daily total of the unit, so the count is 1: two served zones
        // with 120 and 80 give one entry of 200.
        case TUNIClasse::uecE8: numeroUnita = 1; fabbisogno = vw; break;
        case TUNIClasse::uecE43: fabbisogno = riga ? (t == 0 ? 65.0 : 25.0) : 0.0; break;
        case TUNIClasse::uecE5: numeroUnita = 0; fabbisogno = 0.0; break;
        case TUNIClasse::uecE62: fabbisogno = riga ? 50.0 : 0.0; break;
        case TUNIClasse::uecE63: fabbisogno = riga ? 10.0 : 0.0; break;
        case TUNIClasse::uecE7: fabbisogno = riga ? (t == 0 ? 0.2 : 8.0) : 0.0; break;
        // Other classes keep the count read from the row and a need of 0, which is still written.
        default: break;
        }
        a->AddChild("numero_unita")->SetAsInteger(numeroUnita);
        if (!fabbisogno.IsEmpty()) a->AddChild("fabbisogno_giornaliero")->SetAsFloat(fabbisogno.AsFloat());
    }
}

}  // namespace kelvo::certificates

/*
 * Adds five Liguria values to each recommended measure and to the PER block, kept as extra child
 * elements beside those the base class reads and writes. Loading first prunes repeated measures
 * from the parsed node, then lets the base read it, then picks up the extra values by position;
 * saving lets the base write and then appends them. Righe therefore has to stay in step with the
 * order of the measures in the node. InterventiPotati carries a pruning done on loading over to
 * the next save, while edits report themselves through RaccomandazioniModificate.
 */
#include "AttestatoPrestazioneLiguria.h"

#include "certificates/CertificatesLocali.h"

#include "engine/envelope/KelvoEngine.h"
#include "lib/util/StrUtils.h"

#include <charconv>

namespace kelvo::certificates {

namespace {

// The stored element of each Liguria value, in column order.
constexpr const char *kElementiLiguria[5] = {"EPinv", "Etag", "EPacs", "Emissioni", "Costo"};

// Nodes without a name or with one starting with '#', such as text, are skipped, so positions in
// the result count real elements. The vector is a snapshot and must be collected again after a
// deletion if positions matter. A null node gives an empty list.
std::vector<IXMLNodePtr> FigliLiguria(const IXMLNodePtr &Node, const char *Nome = nullptr)
{
    std::vector<IXMLNodePtr> r;
    for (int i = 0; Node && i < Node->GetChildCount(); ++i) {
        IXMLNodePtr c = Node->GetChild(i);
        if (!c || c->GetName().empty() || c->GetName()[0] == '#') continue;
        if (Nome && c->GetName() != Nome) continue;
        r.push_back(c);
    }
    return r;
}

std::string NomeInterventoLiguria(const IXMLNodePtr &E)
{
    const IXMLNodePtr n = E ? E->FindChild("Nome") : nullptr;
    return n ? n->GetText() : std::string();
}

int GruppoLiguria(const IXMLNodePtr &E) { return GruppoIntervento(engine::IndiceIntervento(NomeInterventoLiguria(E))); }

// Text made of blanks counts as empty too.
bool CellaVuotaLiguria(const Variant &V) { return V.IsNullOrEmpty() || Trimmed(V.AsString()).empty(); }

// A number element that is present and not empty; Null otherwise (a text
// that is no number too).
Variant NumeroLiguria(const IXMLNodePtr &E, const char *Nome)
{
    const IXMLNodePtr c = E ? E->FindChild(Nome) : nullptr;
    if (!c) return Variant::Null();
    const std::string s = Trimmed(c->GetText());
    if (s.empty()) return Variant::Null();
    double x = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), x);
    // The whole text must be consumed: "12.5" gives 12.5, while "12,5" stops at the comma and
    // gives Null. from_chars does not depend on the locale.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return Variant::Null();
    return Variant(x);
}

// The one mapping from column to field, in the order of kElementiLiguria, shared by loading,
// saving and editing. Any number outside 0 to 3 lands on Costo, so public callers check the range
// first.
Variant &CampoLiguria(TValoriLiguria &V, int Colonna)
{
    switch (Colonna) {
    case 0: return V.EPinv;
    case 1: return V.Etag;
    case 2: return V.EPacs;
    case 3: return V.Emissioni;
    default: return V.Costo;
    }
}

void CaricaLiguria(const IXMLNodePtr &E, TValoriLiguria &V)
{
    // All five fields are assigned, so an absent element replaces an old value with Null.
    for (int c = 0; c < 5; ++c) CampoLiguria(V, c) = NumeroLiguria(E, kElementiLiguria[c]);
}

void SalvaLiguria(const IXMLNodePtr &E, TValoriLiguria &V)
{
    for (int c = 0; c < 5; ++c) {
        const Variant &v = CampoLiguria(V, c);
        // An empty cell writes no element, which CaricaLiguria reads back as Null; a real 0 is
        // written and stays distinct.
        if (!CellaVuotaLiguria(v)) E->AddChild(kElementiLiguria[c])->SetAsFloat(v.AsFloat());
    }
}

// A scenario value: a missing element reads as 0.
double ScenarioLiguria(const IXMLNodePtr &Node, const char *Nome)
{
    const Variant v = NumeroLiguria(Node, Nome);
    return v.IsNull() ? 0.0 : v.AsFloat();
}

} // namespace

// Looks at the first Count elements only. Group 0 counts as taken as soon as anything precedes it,
// so such a measure survives only in first place: of groups 2, 0, 3 the middle one is a repeat.
bool HasEarlierOfGroup(int Gruppo, const IXMLNodePtr &Node, int Count)
{
    if (Count <= 0) return false;
    if (Gruppo == 0) return true;
    const auto figli = FigliLiguria(Node);
    for (int i = 0; i < Count && size_t(i) < figli.size(); ++i)
        if (GruppoLiguria(figli[size_t(i)]) == Gruppo) return true;
    return false;
}

int PotaInterventiLiguria(const IXMLNodePtr &Interventi)
{
    if (!Interventi) return 0;
    // Every child is looked at, the last one too.
    int tolti = 0;
    // The index moves on only when an element is kept, because a deletion brings the next one to
    // the same position. With groups 1, 1, 2 the second is deleted, the third is then tested at
    // index 1 and kept, and the result is 1.
    for (size_t i = 0;;) {
        const auto figli = FigliLiguria(Interventi);
        if (i >= figli.size()) break;
        if (HasEarlierOfGroup(GruppoLiguria(figli[i]), Interventi, int(i))) {
            figli[i]->Delete();
            ++tolti;
        } else
            ++i;
    }
    return tolti;
}

const std::array<const char *, 3> &TipologieCostruttiveLiguria()
{
    static const std::array<const char *, 3> t = {"Muratura portante", "Struttura mista in c.a. + muratura",
                                                  "Cemento armato"};
    return t;
}

const std::array<const char *, 9> &TipologieEdilizieLiguria()
{
    static const std::array<const char *, 9> t = {"Mono/bifamiliare bassa", "Mono/bifamiliare alta", "Schiera bassa",
                                                  "Schiera alta",           "Blocco basso",          "Palazzo basso",
                                                  "Blocco alto",            "Palazzo alto",          "Torre"};
    return t;
}

TAttestatoPrestazioneLiguria::TAttestatoPrestazioneLiguria(document::TDocument &Document)
    : TAttestatoPrestazioneEnergetica(Document, true)
{
}

void TAttestatoPrestazioneLiguria::LoadData()
{
    // Cleared before the base load, not after it, since LoadInterventi and LoadPER fill these
    // fields and may raise the flag.
    Righe = {};
    PER = {};
    InterventiPotati = false;
    TAttestatoPrestazioneEnergetica::LoadData();
}

void TAttestatoPrestazioneLiguria::SaveData()
{
    // The measures the opening dropped are stored with the rest.
    if (InterventiPotati) RaccomandazioniModificate();
    TAttestatoPrestazioneEnergetica::SaveData();
    // Lowered only once the base has saved; if that throws, the flag remains for the next attempt.
    InterventiPotati = false;
}

void TAttestatoPrestazioneLiguria::LoadInterventi(const IXMLNodePtr &Node)
{
    // The node is the parsed copy of the stored text: pruning it changes the view only.
    if (PotaInterventiLiguria(Node) > 0) InterventiPotati = true;
    // The base reads the node after the pruning, so its rows and Righe number the same measures.
    TAttestatoPrestazioneEnergetica::LoadInterventi(Node);
    // Beyond the three rows nothing shows, nothing is stored.
    for (int i = kRigheLiguria; i < kRighePre2015; ++i) Raccomandazioni.Righe[size_t(i)] = TRigaPre2015();
    Righe = {};
    const auto figli = FigliLiguria(Node);
    for (size_t i = 0; i < figli.size() && i < size_t(kRigheLiguria); ++i) {
        CaricaLiguria(figli[i], Righe[i]);
        const IXMLNodePtr u = figli[i]->FindChild("Utilizza");
        // A missing or blank element leaves the mark Null, which is kept apart from an explicit
        // false.
        if (u && !Trimmed(u->GetText()).empty()) Righe[i].Utilizza = Variant(u->GetAsBoolean());
    }
}

void TAttestatoPrestazioneLiguria::LoadPER(const IXMLNodePtr &Node)
{
    TAttestatoPrestazioneEnergetica::LoadPER(Node);
    PER = {};
    CaricaLiguria(Node, PER);
}

void TAttestatoPrestazioneLiguria::SaveInterventi(const IXMLNodePtr &Node)
{
    TAttestatoPrestazioneEnergetica::SaveInterventi(Node);
    auto figli = FigliLiguria(Node, "Intervento");
    // Deleting through the snapshot keeps the remaining indices valid: with three rows and five
    // measures, those at 3 and 4 go.
    for (size_t i = size_t(kRigheLiguria); i < figli.size(); ++i) figli[i]->Delete();
    for (size_t i = 0; i < figli.size() && i < size_t(kRigheLiguria); ++i) {
        SalvaLiguria(figli[i], Righe[i]);
        if (!Righe[i].Utilizza.IsNullOrEmpty()) figli[i]->AddChild("Utilizza")->SetAsBoolean(Righe[i].Utilizza.AsBoolean());
    }
}

void TAttestatoPrestazioneLiguria::SavePER(const IXMLNodePtr &Node)
{
    TAttestatoPrestazioneEnergetica::SavePER(Node);
    SalvaLiguria(Node, PER);
}

// The quantity that turns a specific emission into a total: useful area or gross volume, as the
// index is expressed. Without results it is 0, and so are the emissions computed from it.
double TAttestatoPrestazioneLiguria::RiferimentoEmissioni() const
{
    if (!Risultati) return 0;
    return IndiceSuSuperficie ? Risultati->GetSuperficieUtile() : Risultati->GetVolumeLordo();
}

void TAttestatoPrestazioneLiguria::LoadInterventoFromScenario(const IXMLNodePtr &Node, int Row)
{
    TAttestatoPrestazioneEnergetica::LoadInterventoFromScenario(Node, Row);
    if (Row < 0 || Row >= kRigheLiguria) return;
    TRigaLiguria &r = Righe[size_t(Row)];
    r.EPinv = ScenarioLiguria(Node, "ETh");
    r.Etag = ScenarioLiguria(Node, "Etag");
    r.EPacs = ScenarioLiguria(Node, "EPw");
    // With a CO2 value of 20 and a reference of 150 this stores 20 * 150 / 1000 = 3.
    r.Emissioni = ScenarioLiguria(Node, "CO2") * RiferimentoEmissioni() / 1000;
    r.Costo = ScenarioLiguria(Node, "Costo");
    // A measure taken from a scenario starts unmarked, even if the row was marked before.
    r.Utilizza = Variant(false);
}

void TAttestatoPrestazioneLiguria::LoadPERFromScenario(const IXMLNodePtr &Node)
{
    TAttestatoPrestazioneEnergetica::LoadPERFromScenario(Node);
    PER.EPinv = ScenarioLiguria(Node, "ETh");
    PER.Etag = ScenarioLiguria(Node, "Etag");
    PER.EPacs = ScenarioLiguria(Node, "EPw");
    PER.Emissioni = ScenarioLiguria(Node, "CO2") * RiferimentoEmissioni() / 1000;
    PER.Costo = ScenarioLiguria(Node, "Costo");
}

void TAttestatoPrestazioneLiguria::SetUtilizza(int Row, bool Value)
{
    // Calls made while loading are ignored, so refreshing the view does not count as an edit.
    if (Row < 0 || Row >= kRigheLiguria || Loading) return;
    Righe[size_t(Row)].Utilizza = Variant(Value);
    // At most one measure is marked.
    for (int i = 0; i < kRigheLiguria; ++i)
        if (i != Row) Righe[size_t(i)].Utilizza = Variant(false);
    RaccomandazioniModificate();
}

void TAttestatoPrestazioneLiguria::SetValore(int Row, int Colonna, const Variant &V)
{
    if (Colonna < 0 || Colonna > 4 || Row < -1 || Row >= kRigheLiguria || Loading) return;
    // Row -1 addresses the PER block, and rows from 0 the measures.
    TValoriLiguria &dest = Row < 0 ? PER : static_cast<TValoriLiguria &>(Righe[size_t(Row)]);
    CampoLiguria(dest, Colonna) = CellaVuotaLiguria(V) ? Variant::Null() : V;
    RaccomandazioniModificate();
}

Variant TAttestatoPrestazioneLiguria::Valore(int Row, int Colonna) const
{
    if (Colonna < 0 || Colonna > 4 || Row < -1 || Row >= kRigheLiguria) return Variant::Null();
    // CampoLiguria needs a non-const reference; the object is only read here and the value is
    // returned as a copy.
    auto &self = const_cast<TAttestatoPrestazioneLiguria &>(*this);
    TValoriLiguria &v = Row < 0 ? self.PER : static_cast<TValoriLiguria &>(self.Righe[size_t(Row)]);
    return CampoLiguria(v, Colonna);
}

} // namespace kelvo::certificates

/*
 * Prepares the data bands, variables and functions of the Legge 10 report and runs them through an
 * RTF template. The constructor refuses to start without a calculated certification, then names
 * the bands, creates their fields and opens them. CreateReport fills the variables and starts the
 * template, which calls back into the functions added by RegisterFunctions. Some of those only
 * format values, while others delete band rows or change the service filter, so their place in the
 * template affects what is printed afterwards. The free functions at the top hold the rules for
 * numbers, tolerances and code texts.
 */
#include "reports/dmStampaLegge10_2015.h"

#include "document/dmDocument.h"
#include "document/loader/EngineLoader.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kelvo::reports {

using db::FieldType;
using namespace kelvo::engine;

namespace {

// Blank texts and the words for non-numbers are turned away before strtod is used, since strtod
// itself accepts words such as "nan" and "inf".
bool IsNotANumberText(const std::string &Text)
{
    const std::string t = Trim(Text);
    return t.empty() || SameText(t, "NAN") || SameText(t, "INF") || SameText(t, "-INF");
}

// The value of a template argument: through the field when it is one.
Variant ArgValue(const tmpl::TFunctionArg &Arg) { return Arg.IsField() ? Arg.Field->Value() : Arg.Value; }

} // namespace

// Decides whether a value can be printed or compared as a number. Null and empty values are not
// numbers, a boolean counts as one, and a text has to be readable from start to end. Other types
// must be finite.
bool IsNumberValue(const Variant &Value)
{
    if (Value.IsNullOrEmpty()) return false;
    if (Value.Type() == VarType::Boolean) return true;
    if (Value.Type() == VarType::String) {
        if (IsNotANumberText(Value.AsString())) return false;
        // A text that reads as no number at all is not a number either.
        const std::string t = Trim(Value.AsString());
        std::string dot = t;
        // Commas become points so that either separator is read. "1,5" is accepted as 1.5, but
        // "1.234,5" turns into "1.234.5", where reading stops at the second point, so a text with
        // thousands separators is not a number.
        std::replace(dot.begin(), dot.end(), ',', '.');
        char *end = nullptr;
        const double d = std::strtod(dot.c_str(), &end);
        // Requiring the end of the text rejects a number followed by something else, such as "12
        // m", which strtod alone would read as 12.
        return end && *end == '\0' && std::isfinite(d);
    }
    return std::isfinite(Value.AsFloat());
}

// Both comparisons forgive an excess of up to 1e-8, so a value equal to its limit is not failed by
// rounding in the calculation: 0.300000001 passes against 0.3, and 0.3001 does not. If either side
// is NaN, both functions return false.
bool CheckLE(double A, double B) { return A - B <= 1e-8; }
bool CheckGE(double A, double B) { return B - A <= 1e-8; }

namespace {
// The number a value holds, a text read with either decimal separator.
double NumberOf(const Variant &Value)
{
    // Trailing text is not detected here and an unreadable text would give 0, so the callers in
    // this file test a text with IsNumberValue first.
    if (Value.Type() != VarType::String) return Value.AsFloat();
    std::string t = Trim(Value.AsString());
    std::replace(t.begin(), t.end(), ',', '.');
    return std::strtod(t.c_str(), nullptr);
}
} // namespace

// Prints a value with a fixed number of decimals and the program's decimal separator. Null,
// non-numeric and non-finite values all come out as three dashes, so a missing figure is not
// mistaken for zero.
std::string FormatFloatFixed(const Variant &Value, int Decimals)
{
    if (Value.IsNullOrEmpty()) return "---";
    if (Value.Type() == VarType::String && !IsNumberValue(Value)) return "---";
    const double d = NumberOf(Value);
    if (!std::isfinite(d)) return "---";
    Decimals = std::clamp(Decimals, 0, 17);
    // The largest double has 309 digits before the point; with a sign, the point, 17 decimals and
    // the terminator that makes 329 characters, which fits. Raising the clamp above means checking
    // this size again.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", Decimals, d);
    std::string r = buf;
    const char sep = framework::KelvoFormatSettings().DecimalSeparator;
    std::replace(r.begin(), r.end(), '.', sep);
    return r;
}

// Finds how many decimals are needed for two numbers to look different. With 0.2996, 0.30 and two
// decimals, both print as 0.30, then as 0.300, and at four decimals as 0.2996 and 0.3000, so the
// result is 4.
int DecimalsApart(const Variant &Value, const Variant &Other, int Decimals)
{
    Decimals = std::clamp(Decimals, 0, 17);
    if (!IsNumberValue(Value) || !IsNumberValue(Other)) return Decimals;
    const double a = NumberOf(Value), b = NumberOf(Other);
    // This is the margin used by CheckLE and CheckGE: numbers those checks treat as equal keep the
    // requested decimals instead of being spread out to eight.
    if (std::fabs(a - b) <= 1e-8) return Decimals;
    // Numbers 1e-8 apart print apart with eight decimals.
    int d = Decimals;
    while (d < 8 && FormatFloatFixed(Variant(a), d) == FormatFloatFixed(Variant(b), d)) ++d;
    return d;
}

// Any negative code means absent, and any code above 1 falls into "Intermittente". The template
// function passes -1 for a null value, so an unset field reads as "Assente" and not as code 0.
std::string ConduzioneText(int Code)
{
    if (Code <= -1) return "Assente";
    if (Code == 0) return "Continua 24 ore";
    if (Code == 1) return "Continua con attenuazione notturna";
    return "Intermittente";
}

// The second word agrees with PdcUtenzeText for every kind: 0, 2 and 4 give aria, the rest acqua.
// Change the two together.
std::string PdcTipoText(int Kind)
{
    switch (Kind) {
    case 0: return "aria/aria";
    case 1: return "aria/acqua";
    case 2:
    case 4: return "acqua/aria";
    default: return "acqua/acqua";
    }
}

// This cannot be derived from the first word of PdcTipoText: kind 4 is "acqua/aria" there but
// "suolo" here. Negative kinds also end up as "suolo".
std::string PdcEsternoText(int Kind)
{
    if (Kind == 0 || Kind == 1) return "aria";
    if (Kind == 2 || Kind == 3) return "acqua";
    return "suolo";
}

// Joins the entries with the separator while keeping their positions. With "/" as separator, the
// entries "1,2", blank and "3" give "1,2/—/3", and three blank entries give an empty text with no
// separators.
std::string VociText(const std::string &Separatore, const std::vector<std::string> &Voci)
{
    bool qualcuna = false;
    for (const std::string &v : Voci) qualcuna = qualcuna || !Trim(v).empty();
    if (!qualcuna) return {};
    std::string r;
    for (size_t i = 0; i < Voci.size(); ++i)
        r += (i ? Separatore : std::string()) + (Trim(Voci[i]).empty() ? std::string("—") : Voci[i]);
    return r;
}

std::string PdcUtenzeText(int Kind) { return Kind == 0 || Kind == 2 || Kind == 4 ? "aria" : "acqua"; }

// Turns a stored code into words, with List naming the table to use. A null code, a code outside
// its table and an unknown list name all give an empty text, so the template prints nothing rather
// than failing.
std::string CodeText(const std::string &List, const Variant &Code)
{
    if (Code.IsNullOrEmpty()) return {};
    const int c = Code.AsInteger();
    // Primo is the code of the first text, because some lists count from 0 and others from 1. For
    // "CodiceIntervento", which starts at 1, code 2 becomes index 1 and gives "ristrutturazione
    // importante". Inserting a text in the middle of a list would shift the meaning of the codes
    // after it.
    auto voce = [c](std::initializer_list<const char *> Testi, int Primo) -> std::string {
        const int i = c - Primo;
        return i >= 0 && i < int(Testi.size()) ? std::string(Testi.begin()[i]) : std::string();
    };
    if (SameText(List, "TitoloAbilitativo"))
        return voce({"Richiesta Permesso di Costruire", "Permesso di Costruire/DIA/SCIA/CIL o CIA",
                     "Variante permesso di Costruire/DIA/SCIA/CIL o CIA"},
                    0);
    if (SameText(List, "CodiceIntervento"))
        return voce({"nuova costruzione o demolizione e ricostruzione", "ristrutturazione importante",
                     "ampliamento con riqualificazione dell'edificio esistente", "ampliamento"},
                    1);
    if (SameText(List, "TipoRistrutturazione"))
        return voce({"di primo livello", "di primo livello, totale",
                     "di secondo livello, senza intervento sugli impianti",
                     "di secondo livello, con nuova installazione o ristrutturazione degli impianti"},
                    1);
    if (SameText(List, "TipoAmpliamento"))
        return voce({"realizzato in adiacenza o sopraelevazione all'edificio esistente",
                     "realizzato mediante mutamento di destinazione d'uso di locali esistenti"},
                    1);
    if (SameText(List, "PosizioneIsolante"))
        return voce({"nessuno", "cappotto esterno", "cappotto interno", "intercapedine"}, 0);
    if (SameText(List, "TipoGeneratore"))
        return voce({"generatore a combustione", "pompa di calore", "cogeneratore", "teleriscaldamento",
                     "scaldacqua", "generatore elettrico", "solare termico"},
                    1);
    // Uses the generator texts but lets through codes 2 and 4 alone, "pompa di calore" and
    // "teleriscaldamento"; other codes give an empty text.
    if (SameText(List, "PompaTeleriscaldamento")) return c == 2 || c == 4 ? CodeText("TipoGeneratore", Code) : "";
    if (SameText(List, "TipoImpianto")) return voce({"autonomo", "centralizzato"}, 0);
    if (SameText(List, "Servizi")) {
        std::string r;
        const char *nomi[] = {"riscaldamento", "acqua calda sanitaria", "raffrescamento", "ventilazione",
                              "illuminazione"};
        // The code is a bit mask here, not an index. Code 5 has bits 0 and 2 set and gives
        // "riscaldamento, raffrescamento"; bits above the fifth name are ignored.
        for (int i = 0; i < 5; ++i)
            if ((c >> i) & 1) r += (r.empty() ? "" : ", ") + std::string(nomi[i]);
        return r;
    }
    return {};
}

// Checks what the report needs, then builds the bands. The order matters: a missing engine, an
// empty selection or an uncalculated certification raises a warning before any band is touched.
TStampaLegge10_2015::TStampaLegge10_2015(document::TDocument &Document)
    : TStampaBase(&Document), documento_(Document)
{
    Engine = Document.GetEngine();
    if (!Engine) throw EWarning("Calcolo non ancora effettuato");
    db::TDataSet &certificazioni = Document.Certificazioni;
    if (!certificazioni.Active() || certificazioni.IsEmpty() || certificazioni.FieldByName("ID").IsNull())
        throw EWarning("Nessuna certificazione selezionata");
    const int id = certificazioni.FieldByName("ID").AsInteger();
    Certificazione = Engine->GetCertificazioni()->FindByID(id);
    if (!Certificazione) throw EWarning("La certificazione selezionata non è stata calcolata");
    // The document's settings are applied to the engine before the services of the generators are
    // collected further down.
    ApplyDocumentSettingsToEngine(Document);
    RoofReflectances = framework::OpenRoofReflectances(Document.Connection, id);
    Legge10 = &Document.Certificazioni_Legge10;
    if (!Legge10->Active()) Legge10->Open();

    struct TBanda {
        framework::TMemData *Banda;
        const char *Nome;
    };
    // This table drives both the naming and the opening of the bands, and lists the same datasets
    // as Bands(). A new band has to be added in both places, or the template would receive one
    // that was not named and opened here.
    const TBanda bande[] = {{&Zone, "Zone"},
                            {&GeneratoriTermici, "GeneratoriTermici"},
                            {&GeneratoriElettrici, "GeneratoriElettrici"},
                            {&GeneratoriSolari, "GeneratoriSolari"},
                            {&Strutture, "Strutture"},
                            {&Strati, "Strati"},
                            {&ChiusureTrasparenti, "ChiusureTrasparenti"},
                            {&ChiusureOpache, "ChiusureOpache"},
                            {&Glaser, "Glaser"},
                            {&Emissione, "Emissione"},
                            {&Divisori, "Divisori"},
                            {&Coperture, "Coperture"},
                            {&FinestreEsterne, "FinestreEsterne"},
                            {&ChiusureOpacheOrizzontali, "ChiusureOpacheOrizzontali"},
                            {&StruttureEsterne, "StruttureEsterne"},
                            {&StruttureEsterne2, "StruttureEsterne2"},
                            {&ChiusureOpacheVerticali, "ChiusureOpacheVerticali"},
                            {&CentraliTermiche, "CentraliTermiche"},
                            {&ChiusureOpacheOrizzontaliInferiori, "ChiusureOpacheOrizzontaliInferiori"},
                            {&PDC, "PDC"},
                            {&Generatori, "Generatori"},
                            {&Ventilatori, "Ventilatori"},
                            {&Cogeneratori, "Cogeneratori"},
                            {&GeneratoriCombustione, "GeneratoriCombustione"},
                            {&PDC2, "PDC2"},
                            {&GeneratoriBiomassa, "GeneratoriBiomassa"}};
    for (const TBanda &b : bande) b.Banda->SetName(b.Nome);

    // The fields the module itself reads back while the template runs.
    for (framework::TMemData *b : {&GeneratoriCombustione, &PDC2}) {
        b->CreateField("N", FieldType::Integer);
        b->CreateField("Descrizione", FieldType::String, 100);
        b->CreateField("Servizi", FieldType::Integer);
        // The handler captures this object, which is why the destructor takes it off again. It has
        // no effect until FiltraServizio switches filtering on.
        b->OnFilterRecord = [this](db::TDataSet &ds, bool &accept) { PDC2FilterRecord(ds, accept); };
    }
    CreateCampiStrutture();
    CreateCampiImpianti();
    CreateCampiZone();
    CreateCampiGeneratori();
    CreateCampiInvolucro();
    // The bands are opened once their fields exist, so a new field belongs in the creation steps
    // above this loop.
    for (const TBanda &b : bande) b.Banda->Open();

    ServiziGeneratori = BuildServiziGeneratori();
    DeclareVariables();
}

TStampaLegge10_2015::~TStampaLegge10_2015()
{
    // The handlers are removed while the object is still whole, so that nothing the bands do
    // during their own destruction can call back into it.
    for (framework::TMemData *b : {&GeneratoriCombustione, &PDC2}) b->OnFilterRecord = nullptr;
    Strutture.AfterScroll = nullptr;
}

// The calculation method of the document decides between two templates. Both run on the same
// bands, variables and functions, so a renamed field has to be followed up in each.
std::string TStampaLegge10_2015::GetTemplateName()
{
    return documento_.IsMetodoEmiliaRomagna() ? "Legge10_EmiliaRomagna.rtf" : "Legge10_2015.rtf";
}

// The pointers refer to members of this object and give no ownership away, so they must not be
// used after it is destroyed.
std::vector<db::TDataSet *> TStampaLegge10_2015::Bands()
{
    return {&Zone,
            &GeneratoriTermici,
            &GeneratoriElettrici,
            &GeneratoriSolari,
            &Strutture,
            &Strati,
            &ChiusureTrasparenti,
            &ChiusureOpache,
            &Glaser,
            &Emissione,
            &Divisori,
            &Coperture,
            &FinestreEsterne,
            &ChiusureOpacheOrizzontali,
            &StruttureEsterne,
            &StruttureEsterne2,
            &ChiusureOpacheVerticali,
            &CentraliTermiche,
            &ChiusureOpacheOrizzontaliInferiori,
            &PDC,
            &Generatori,
            &Ventilatori,
            &Cogeneratori,
            &GeneratoriCombustione,
            &PDC2,
            &GeneratoriBiomassa};
}

// Collects the generators reached from the certification's subunits, through their zones and
// heating plants, each with the services it provides. A generator met through several zones keeps
// a single entry, in the position where it was first met.
TStampaLegge10_2015::TServiziGeneratori TStampaLegge10_2015::BuildServiziGeneratori() const
{
    TServiziGeneratori r;
    IUNISubalterniItemsPtr subalterni = Certificazione->GetSubalterni();
    for (int i = 0; i < subalterni->GetCount(); ++i) {
        IUNISubalternoPtr subalterno = subalterni->GetItem(i)->GetSubalterno();
        if (!subalterno) continue;
        IUNIZoneTermichePtr zone = subalterno->GetZoneTermiche();
        for (int z = 0; z < zone->GetCount(); ++z) {
            IUNIZonaTermicaPtr zona = zone->GetItem(z);
            // The plant links are read through the concrete zone class, so a zone of another class
            // is passed over.
            auto concreta = std::dynamic_pointer_cast<TUNIZonaTermica>(zona);
            if (!concreta) continue;
            IUNICentraliTermicheItemsPtr link = concreta->GetCentraliTermiche();
            for (int l = 0; l < link->GetCount(); ++l) {
                std::shared_ptr<IUNICentraleTermicaItem> item = link->GetItem(l);
                IUNICentraleTermicaPtr centrale = item->GetCentraleTermica();
                // A link without a plant, or with a plant whose ID is negative, contributes no
                // generators.
                if (!centrale || centrale->GetID() < 0) continue;
                IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
                for (int g = 0; g < generatori->GetCount(); ++g) {
                    IUNIGeneratorePtr generatore = generatori->GetItem(g);
                    // The generator's own services are combined with those of the link, because a
                    // zone may use a plant for part of what its generators can do. A combination
                    // that comes out empty does not create an entry.
                    const TUNIServizi servizi = generatore->GetServizi() * item->GetServizi();
                    auto it = std::find_if(r.begin(), r.end(), [&](const auto &p) { return p.first == generatore; });
                    if (it != r.end())
                        it->second = it->second + servizi;
                    else if (!servizi.Empty())
                        r.emplace_back(generatore, servizi);
                }
            }
        }
    }
    return r;
}

// The cast is needed because this method is const while the variable is read through a non-const
// template object.
bool TStampaLegge10_2015::IsNumberVariable(const std::string &Variable) const
{
    return IsNumberValue(const_cast<TStampaLegge10_2015 *>(this)->EkRTF1.GetVariable(Variable));
}

// Returns a separate dataset made from the source, already open, and the caller owns it. The
// source is opened as a side effect if it was closed.
std::unique_ptr<db::TQXDataSet> TStampaLegge10_2015::Copia(db::TQXDataSet &Source) const
{
    if (!Source.Active()) Source.Open();
    auto r = std::make_unique<db::TQXDataSet>();
    db::CloneDataSet(*r, Source, db::ltUnspecified);
    if (!r->Active()) r->Open();
    return r;
}

// Gives the name of a tree node, or an empty text when the lookup finds no name, so callers need
// not test for null.
std::string TStampaLegge10_2015::Nome(int ID) const
{
    // The document's tree, its rows not yet written included.
    db::TDataSet &tree = documento_.Tree;
    if (!tree.Active()) tree.Open();
    const Variant v = tree.Lookup("ID", ID, "Nome");
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Deletes the rows whose Glaser field is false and returns to the first row. The removal is
// permanent for this band, so whatever in the template lists all structures has to come before the
// call.
void TStampaLegge10_2015::PurgeStrutture()
{
    Purging = true;
    try {
        Strutture.First();
        while (!Strutture.Eof()) {
            // There is no Next after Delete: the loop relies on the following row becoming
            // current, and a further step would skip that row untested.
            if (!Strutture.FieldByName("Glaser").AsBoolean())
                Strutture.Delete();
            else
                Strutture.Next();
        }
        Strutture.First();
    } catch (...) {
        // The flag is lowered on the failing path as well; otherwise it would stay raised for the
        // rest of the report.
        Purging = false;
        throw;
    }
    Purging = false;
}

// Here the flagged rows are the ones removed, the reverse of PurgeStrutture: a row with Nord set
// goes and the others stay. The deletion cannot be undone within the run.
void TStampaLegge10_2015::PurgeChiusureTrasparenti()
{
    ChiusureTrasparenti.First();
    while (!ChiusureTrasparenti.Eof()) {
        if (ChiusureTrasparenti.FieldByName("Nord").AsBoolean())
            ChiusureTrasparenti.Delete();
        else
            ChiusureTrasparenti.Next();
    }
    ChiusureTrasparenti.First();
}

// Limits both generator bands to the rows that provide one service. Service 2 gives mask 4, so a
// row with Servizi 5 is shown and one with Servizi 3 is hidden.
void TStampaLegge10_2015::FiltraServizio(int Servizio)
{
    // Filtering is switched off before the mask changes and on again after it, so both bands are
    // filtered afresh with the new mask. This also serves as the reset when the argument is
    // negative.
    GeneratoriCombustione.SetFiltered(false);
    PDC2.SetFiltered(false);
    // Services beyond the 32 bits of the mask match nothing; negative ones show everything.
    if (Servizio < 0) return;
    // The shift stops at bit 30, the highest that stays positive in a 32-bit int. From 31 upwards
    // the mask is 0, and both bands appear empty.
    ServiceMask = Servizio < 31 ? 1 << Servizio : 0;
    GeneratoriCombustione.SetFiltered(true);
    PDC2.SetFiltered(true);
}

// Both bands share this test and the one mask, so they cannot be filtered for different services
// at the same time.
void TStampaLegge10_2015::PDC2FilterRecord(db::TDataSet &DataSet, bool &Accept) const
{
    Accept = (DataSet.FieldByName("Servizi").AsInteger() & ServiceMask) != 0;
}

// Registers the functions the template can call, after those of the base class. The numbers after
// each name are the fewest and most arguments accepted, which is why the handlers index their
// required arguments without checking.
void TStampaLegge10_2015::RegisterFunctions()
{
    TStampaBase::RegisterFunctions();
    // A third argument is the figure the value is checked against (or the
    // value a limit is checked for): both print with the decimals that tell
    // them apart, so a rounding never shows a failed check as met.
    AddFunction("ffloat", 1, 3, tmpl::rtString, [](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &r) {
        // Two decimals are used when the template gives none. With three arguments, 0.2996 checked
        // against 0.30 prints with four decimals even though two were asked for.
        int decimali = a.size() > 1 ? ArgValue(a[1]).AsInteger() : 2;
        if (a.size() > 2) decimali = DecimalsApart(ArgValue(a[0]), ArgValue(a[2]), decimali);
        r.Value = FormatFloatFixed(ArgValue(a[0]), decimali);
    });
    // Values that belong together in one cell: nothing when none is given,
    // otherwise each in its place, a missing one as a dash.
    AddFunction("Voci", 2, 9, tmpl::rtString, [](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &r) {
        // The first argument is the separator and the rest are the entries. Nulls are passed on as
        // empty texts, because VociText needs them to hold their place.
        r.Value = VociText(ArgValue(a[0]).AsString(), [&] {
            std::vector<std::string> voci;
            for (size_t i = 1; i < a.size(); ++i) {
                const Variant v = ArgValue(a[i]);
                voci.push_back(v.IsNullOrEmpty() ? std::string() : v.AsString());
            }
            return voci;
        }());
    });
    AddFunction("IsNumber", 1, 1, tmpl::rtBoolean,
                [](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &r) {
                    r.Value = IsNumberValue(ArgValue(a[0]));
                });
    auto intero = [](const tmpl::TFunctionArg &a) {
        // Null and empty values read as 0, so an unset kind of heat pump is worded as kind 0, that
        // is "aria/aria".
        const Variant v = ArgValue(a);
        return v.IsNullOrEmpty() ? 0 : v.AsInteger();
    };
    AddFunction("Conduzione", 1, 1, tmpl::rtString,
                [](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &r) {
                    const Variant v = ArgValue(a[0]);
                    r.Value = ConduzioneText(v.IsNullOrEmpty() ? -1 : v.AsInteger());
                });
    AddFunction("pdcTipo", 1, 1, tmpl::rtString,
                [intero](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &r) {
                    r.Value = PdcTipoText(intero(a[0]));
                });
    AddFunction("pdcEsterno", 1, 1, tmpl::rtString,
                [intero](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &r) {
                    r.Value = PdcEsternoText(intero(a[0]));
                });
    AddFunction("pdcUtenze", 1, 1, tmpl::rtString,
                [intero](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &r) {
                    r.Value = PdcUtenzeText(intero(a[0]));
                });
    AddFunction("PurgeStrutture", 0, 0, tmpl::rtNone,
                [this](const std::vector<tmpl::TFunctionArg> &, tmpl::TFunctionResult &) { PurgeStrutture(); });
    AddFunction("PurgeChiusureTrasparenti", 0, 0, tmpl::rtNone,
                [this](const std::vector<tmpl::TFunctionArg> &, tmpl::TFunctionResult &) {
                    PurgeChiusureTrasparenti();
                });
    // With no image available the result is left untouched instead of being given an empty
    // picture. GetGlaser follows the same rule.
    AddFunction("GetImageStruttura", 0, 0, tmpl::rtPicture, [this](const auto &, tmpl::TFunctionResult &r) {
        if (!ImmagineStruttura.empty()) r.Picture = ImmagineStruttura;
    });
    AddFunction("GetGlaser", 0, 0, tmpl::rtPicture, [this](const auto &, tmpl::TFunctionResult &r) {
        if (!GlaserImage.empty()) r.Picture = GlaserImage;
    });
    AddFunction("X", 1, 1, tmpl::rtString, [](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &r) {
        const Variant v = ArgValue(a[0]);
        r.Value = std::string(!v.IsNullOrEmpty() && v.AsBoolean() ? "X" : "_");
    });
    AddFunction("bit", 2, 2, tmpl::rtBoolean,
                [intero](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &r) {
                    const int n = intero(a[1]);
                    // The bit number is checked before the shift, since shifting by 32 or more, or
                    // by a negative amount, is undefined. The unsigned cast lets bit 31 be tested
                    // too. For the value 5, bit 2 is true and bit 1 is false.
                    r.Value = n >= 0 && n <= 31 && ((uint32_t(intero(a[0])) >> n) & 1u) != 0;
                });
    // The words of the codes the bands and variables hold.
    // "Intervento" and "InterventoImpianto" are the descriptions of the works
    // the window shows, whatever the second argument.
    AddFunction("Testo", 2, 2, tmpl::rtString,
                [this](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &r) {
                    const std::string elenco = ArgValue(a[0]).AsString();
                    if (SameText(elenco, "Intervento"))
                        r.Value = Engine->GetDescrizioneTipoIntervento(Engine->GetTipoIntervento());
                    else if (SameText(elenco, "InterventoImpianto"))
                        r.Value = engine::DescrizioneInterventoImpianto(*Engine, Engine->GetTipoIntervento(),
                                                                        Engine->GetTipoInterventoImpianto());
                    else
                        r.Value = CodeText(elenco, ArgValue(a[1]));
                });
    // A null argument becomes 0 and therefore filters on service 0; to show every row again the
    // template has to pass a negative number.
    AddFunction("FiltraServizio", 1, 1, tmpl::rtNone,
                [this, intero](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &) {
                    FiltraServizio(intero(a[0]));
                });
}

// The variables are filled first because the template reads them while it runs. Rows removed by
// the purge functions stay removed afterwards, and nothing here fills the bands a second time.
void TStampaLegge10_2015::CreateReport()
{
    FillVariables();
    EkRTF1.Run(Bands());
}

} // namespace kelvo::reports

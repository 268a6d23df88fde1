// The environmental document for the environmental-certification program:
// site, sub-units and zones with the yearly figures of the last calculation
// and the generators serving them, rooms with their surfaces, openings and
// bridges, and the element types those rooms use.

#include "exchange/ClipboardInpExp.h"

#include "document/dmDocument.h"
#include "engine/core/Edifici.h"
#include "engine/core/Main.h"
#include "engine/core/PontiTermici.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "exchange/ClipboardUtils.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/StrUtils.h"

#include <cmath>

namespace kelvo::exchange {

// Several ordinals share one code (6 and 7 both give 7, 11 and 12 both give 6), so the ordinal
// cannot be recovered from the exchanged document. Ordinals 0 to 3 give 0 just like those outside
// the table, so a 0 does not tell the two cases apart.
int TipoEdificioVerdanto(int Classificazione)
{
    switch (Classificazione) {
    case 4: return 1;
    case 5: return 3;
    case 6:
    case 7: return 7;
    case 8: return 4;
    case 9: return 5;
    case 10: return 10;
    case 11:
    case 12: return 6;
    case 13: return 2;
    case 14: return 8;
    default: return 0;  // 0 to 3, and what lies outside the table
    }
}

// The order of the tests is the rule: grid electricity wins over biomass, and both win over the
// fuel's name. A generator that is neither, with ID -1 and an empty name, gives 2; with ID 5 and
// the name "gpl" it gives 4; a name that matches nothing gives 0.
int CodiceCombustibileVerdanto(bool Elettrico, bool Biomassa, int IDCombustibile, const std::string &Nome)
{
    if (Elettrico) return 7;
    if (Biomassa) return 5;
    // The program's own natural gas has a negative ID.
    if (IDCombustibile < 0 || SameText(Nome, "Metano")) return 2;
    if (SameText(Nome, "Gasolio")) return 3;
    if (SameText(Nome, "GPL")) return 4;
    if (SameText(Nome, "Olio combustibile")) return 9;
    if (SameText(Nome, "Aria propanata")) return 12;
    return 0;
}

namespace esportazione_ambientali {

using namespace engine;
using enum TUNIServizio;

constexpr TUNIServizio kServiziGeneratori[] = {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento};

// A share of a whole: 0 when the whole is 0, never a division by zero.
double Quota(double Parte, double Tutto) { return Tutto != 0 ? Parte / Tutto : 0.0; }

// A column the dataset lacks reads as Null instead of raising, and the typed readers below build
// on that. The price is that a misspelt column name shows up as an empty or default value in the
// document, not as an error.
Variant Campo(db::TDataSet &q, const char *Nome)
{
    db::TField *f = q.FindField(Nome);
    return f ? f->Value() : Variant::Null();
}
// A missing column arrives here as Null too, so the conversion helper must accept Null; the same
// goes for Reale.
int Intero(db::TDataSet &q, const char *Nome) { return db::VarToIntZero(Campo(q, Nome)); }
double Reale(db::TDataSet &q, const char *Nome) { return db::VarToFloatZero(Campo(q, Nome)); }
// Null and empty are tested before the conversion, so an unset flag or a missing column counts as
// false.
bool Vero(db::TDataSet &q, const char *Nome)
{
    const Variant v = Campo(q, Nome);
    return !v.IsNullOrEmpty() && v.AsBoolean();
}
// Null becomes an empty string, so the element is still written, with no text.
std::string Testo(db::TDataSet &q, const char *Nome)
{
    const Variant v = Campo(q, Nome);
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The twelve monthly values, months that are not a number left out.
double SommaAnnua(const TUNIMonthValues &Mesi)
{
    // Months are indexed 1 to 12 in TUNIMonthValues, not 0 to 11; the monthly loops of the export
    // all follow this.
    double s = 0;
    for (int m = 1; m <= 12; ++m)
        if (!std::isnan(Mesi[m])) s += Mesi[m];
    return s;
}
// Copies a series into plain monthly values so that callers can add and weight them without
// testing for a missing series. A month that is not a number is copied as it is; SommaAnnua is
// where it gets left out.
TUNIMonthValues Mesi(const IUNIDoubleCollectionPtr &Serie)
{
    // The braces matter: without a series the loop does not run and these initial zeros are the
    // result.
    TUNIMonthValues v{};
    if (Serie)
        for (int m = 1; m <= 12; ++m) v[m] = Serie->GetValue(m);
    return v;
}
// Two things may be missing, the collection by service and the service's own series; the first is
// caught here, the second by the overload above.
TUNIMonthValues Mesi(const IUNIServiziDoubleCollectionPtr &Serie, TUNIServizio Servizio)
{
    return Serie ? Mesi(Serie->GetServizio(Servizio)) : TUNIMonthValues{};
}
// The series over the services together, as the collection itself totals it, with the same answer
// of zeros when something is missing.
TUNIMonthValues Totale(const IUNIServiziDoubleCollectionPtr &Serie)
{
    return Serie ? Mesi(Serie->GetTotale()) : TUNIMonthValues{};
}

// Takes the node with GetChild, while most of the export uses AddChild. The names passed have not
// been added before, so this relies on GetChild supplying a node for a new name.
void AddYearlySum(const IXMLNodePtr &Nodo, const char *Nome, const TUNIMonthValues &Mesi)
{
    Nodo->GetChild(Nome)->SetAsFloat(SommaAnnua(Mesi));
}

// Builds one document from two sources: the engine for calculated figures, the project database
// for what the user entered. Documento drives the rest; the private methods receive the parent
// node and add their elements beneath it, so the order of the calls is the order of the elements.
class TEsportazione {
public:
    // The engine is fetched once, here. Documento and FuelCode use Motore without testing it, so
    // the caller must have made sure that the document has an engine, as EnvironmentalDocument
    // does.
    explicit TEsportazione(document::TDocument &Document) : Doc(Document), Motore(Document.GetEngine()) {}

    std::unique_ptr<TXMLDocument> Documento();

private:
    // Not owned: the project document must outlive this object.
    document::TDocument &Doc;
    IUNIEnginePtr Motore;

    int FuelCode(const IUNIGeneratorePtr &g);
    void DatiGenerali(const IXMLNodePtr &Radice);
    void Zona(const IXMLNodePtr &Nodo, const std::shared_ptr<TUNIZonaTermica> &Zona);
    void Generatori(const IXMLNodePtr &Nodo, const std::shared_ptr<TUNIZonaTermica> &Zona);
    void Locali(const IXMLNodePtr &Locali, const std::shared_ptr<TUNIZonaTermica> &Zona);
    bool Condensa(db::TDataSet &Superficie, int Tipologia, const Variant &Classificazione);
    void Elementi(const IXMLNodePtr &Elementi);
    void Struttura(const IXMLNodePtr &Nodo, db::TDataSet &Riga);
};

// Gathers the four facts CodiceCombustibileVerdanto decides on; the mapping itself stays there.
int TEsportazione::FuelCode(const IUNIGeneratorePtr &g)
{
    const IUNICombustibilePtr c = g->GetCombustibile();
    // Electricity is recognised by identity with the engine's own electricity object, not by ID or
    // name. The test of c comes first so that a generator without fuel cannot match an engine that
    // has no electricity object.
    const bool elettrico = c && c == Motore->GetEnergiaElettrica();
    // Biomass is told by the kind of generator, whatever fuel it refers to.
    const bool biomassa = std::dynamic_pointer_cast<IUNIGeneratoreBiomasse>(g) != nullptr;
    const int id = g->GetIDCombustibile();
    std::string nome;
    // The query runs just when the name can change the answer. Electricity and biomass are decided
    // before the name is looked at, and a negative ID already means code 2, so for them the name
    // stays empty.
    if (!elettrico && !biomassa && id >= 0) {
        const Variant v = db::LookupValue(Doc.Connection, "SELECT Nome FROM Combustibili WHERE ID = ?", id);
        // A fuel ID with no row leaves the name empty, which ends in code 0.
        if (!v.IsNullOrEmpty()) nome = v.AsString();
    }
    return CodiceCombustibileVerdanto(elettrico, biomassa, id, nome);
}

// Reads the project's general data from the dataset the document already holds, so nothing is
// queried here.
void TEsportazione::DatiGenerali(const IXMLNodePtr &Radice)
{
    db::TDataSet &g = Doc.DatiGenerali;
    const IXMLNodePtr d = Radice->AddChild("Dati_generali");
    // For these four, column and element share one name; the elements that follow are renamed or
    // converted one by one.
    for (const char *nome : {"Comune", "Provincia", "Prov1", "Prov2"}) d->AddChild(nome)->SetAsString(Testo(g, nome));
    d->AddChild("Zona_clim")->SetAsString(Testo(g, "Zona"));
    d->AddChild("GG")->SetAsInteger(Intero(g, "GradiGiorno"));
    d->AddChild("Latitudine")->SetAsFloat(Reale(g, "Latitudine"));
    d->AddChild("TipoEdificio")->SetAsInteger(TipoEdificioVerdanto(Intero(g, "Classificazione")));
    d->AddChild("Centro_stor")->SetAsBoolean(Vero(g, "CentroStorico"));
}

// Writes one zone: geometry and yearly energies from the engine, gross area and category from the
// zone's database row, then generators and rooms through Generatori and Locali, which add to the
// same node.
void TEsportazione::Zona(const IXMLNodePtr &z, const std::shared_ptr<TUNIZonaTermica> &Zona)
{
    const int id = Zona->GetID();
    z->AddChild("Sup_utile")->SetAsFloat(Zona->GetSuperficieUtile());
    z->AddChild("Vol_lordo")->SetAsFloat(Zona->GetVolumeLordo());
    z->AddChild("Sup_disp")->SetAsFloat(Zona->GetSuperficieDisperdente());
    auto riga = db::NewSQLQuery(Doc.Connection, "SELECT AreaLorda, Classificazione FROM [Zone] WHERE ID = ?", id);
    riga->Open();
    // Stays Null when the zone has no row. In that case Sup_lorda is left out altogether, while
    // Residenziale is still written, from the converted Null.
    Variant classificazione = Variant::Null();
    if (!riga->Eof()) {
        z->AddChild("Sup_lorda")->SetAsFloat(Reale(*riga, "AreaLorda"));
        classificazione = riga->FieldByName("Classificazione").Value();
    }
    z->AddChild("Residenziale")
        ->SetAsBoolean(Doc.ControlMetodoCalcolo().IsResidenziale(TUNIClasse(uint8_t(db::VarToIntZero(classificazione)))));
    // The kind of ventilation is reduced to a flag: 0 for the type with ordinal 0, 1 for the
    // others.
    z->AddChild("Ventilazione")->SetAsInteger(Zona->GetTipoVentilazione() != TUNITipoVentilazione(0) ? 1 : 0);

    TUNIMonthValues fv{};
    const TUNIMonthValues used = Totale(Zona->GetQelused()), rdel = Totale(Zona->GetQelrdel()),
                          exp = Totale(Zona->GetQelexp());
    // Added month by month before the yearly sum. With 100 used, 20 rdel and 30 exp the month
    // counts 150. If one of the three is not a number the month's total is not a number either, so
    // SommaAnnua drops the whole month and not just that part.
    for (int m = 1; m <= 12; ++m) fv[m] = used[m] + rdel[m] + exp[m];
    AddYearlySum(z, "Qh", Mesi(Zona->GetQHnd()));
    AddYearlySum(z, "Qc", Mesi(Zona->GetQCnd()));
    // Heating alone; the hot water figure from the same collection is Qpw, written by Generatori.
    AddYearlySum(z, "Qp", Mesi(Zona->GetQPnren(), ueServizioRiscaldamento));
    AddYearlySum(z, "E_FV", fv);
    AddYearlySum(z, "Fabb_ACS", Mesi(Zona->GetQWnd()));
    Generatori(z, Zona);
    AddYearlySum(z, "E_cogen", Totale(Zona->GetQPcgelrenexp()));
    Locali(z->AddChild("Locali"), Zona);
}

// Walks the zone's plants three times, once per service, and lists the generators serving it. A
// generator that covers heating and hot water is therefore listed under both, each time with the
// input for that service. The hot water pass also builds the yearly totals by source.
void TEsportazione::Generatori(const IXMLNodePtr &z, const std::shared_ptr<TUNIZonaTermica> &Zona)
{
    // The plant links of a service, with the zone's monthly share of it.
    struct TCollegamento {
        IUNICentraleTermicaPtr Centrale;
        // Factors by month, indexed 1 to 12, that scale a plant's energy down to this zone. A link
        // without a series has twelve zeros: its generators are still listed, but with a Qgnin of
        // 0.
        TUNIMonthValues Quota;
    };
    // Returns copies in the order of the zone's links, so the result can be walked while nodes are
    // being added.
    auto collegamenti = [&](TUNIServizio s) {
        std::vector<TCollegamento> r;
        const IUNICentraliTermicheItemsPtr link = Zona->GetCentraliTermiche();
        for (int l = 0, n = link ? link->GetCount() : 0; l < n; ++l) {
            const std::shared_ptr<IUNICentraleTermicaItem> item = link->GetItem(l);
            const IUNICentraleTermicaPtr c = item->GetCentraleTermica();
            // Passes over links without a plant, plants with a negative ID, and links that do not
            // cover the service asked for, even if the plant covers it.
            if (!c || c->GetID() < 0 || !item->GetServizi().Contains(s)) continue;
            // The factor must belong to the service: fh for heating, fw for hot water, fc for what
            // remains, which is cooling, the third service this is called with.
            const IUNIDoubleCollectionPtr f = s == ueServizioRiscaldamento ? item->Getfh()
                                              : s == ueServizioAcquaCalda ? item->Getfw()
                                                                          : item->Getfc();
            r.push_back({c, Mesi(f)});
        }
        return r;
    };
    // Adds one generator to a list. The container is taken by reference because the first call may
    // have to create it; the new node must reach the caller so that later generators join the same
    // list.
    auto generatore = [&](IXMLNodePtr &contenitore, const char *nome, const IUNIGeneratorePtr &g, TUNIServizio s,
                          const TUNIMonthValues &quota, bool potenza) {
        // This matters for hot water, whose container starts out null and so appears in the
        // document only once a generator needs it. Heating and cooling pass a container that
        // already exists, and the name goes unused.
        if (!contenitore) contenitore = z->AddChild(nome);
        const IXMLNodePtr e = contenitore->AddChild("Generatore");
        e->AddChild("Combustibile")->SetAsInteger(FuelCode(g));
        const TUNIMonthValues in = Mesi(g->GetQgnin(), s);
        double qgnin = 0;
        // Weighted by month, because the share can vary through the year. Inputs of 100 and 200
        // with shares 0.5 and 0.25 give 50 + 50 = 100, whereas the yearly 300 times the mean share
        // 0.375 would give 112.5.
        for (int m = 1; m <= 12; ++m) qgnin += in[m] * quota[m];
        e->AddChild("Qgnin")->SetAsFloat(qgnin);
        // The cooling list asks for no power, so its generators carry no Pn element.
        if (potenza) e->AddChild("Pn")->SetAsFloat(g->GetPnh());
    };

    // Yearly totals by source, filled from the hot water plants alone; what the same generators
    // deliver for heating does not enter them.
    TUNIMonthValues st{}, telerisc{}, biomasse{}, geo{};
    IXMLNodePtr acs;
    for (const TCollegamento &c : collegamenti(ueServizioAcquaCalda)) {
        const IUNIGeneratoriPtr generatori = c.Centrale->GetGeneratori();
        for (int i = 0, n = generatori ? generatori->GetCount() : 0; i < n; ++i) {
            const IUNIGeneratorePtr g = generatori->GetItem(i);
            if (!g->GetServizi().Contains(ueServizioAcquaCalda)) continue;
            const TUNIMonthValues out = Mesi(g->GetQgnout(), ueServizioAcquaCalda);
            // Solar thermal goes into E_ST and is then skipped, so it appears neither in
            // Generatori_ACS nor in the other totals.
            if (std::dynamic_pointer_cast<IUNIGeneratoreST>(g)) {
                for (int m = 1; m <= 12; ++m) st[m] += out[m] * c.Quota[m];
                continue;
            }
            generatore(acs, "Generatori_ACS", g, ueServizioAcquaCalda, c.Quota, true);
            // Points to the total this generator feeds and stays null for kinds that have none,
            // such as a generator that is neither biomass, district heating nor heat pump. Those
            // are listed but not totalled. The tests form a chain, so a generator feeds at most
            // one total.
            TUNIMonthValues *quota = nullptr;
            TUNIMonthValues valori = out;
            if (std::dynamic_pointer_cast<IUNIGeneratoreBiomasse>(g)) quota = &biomasse;
            else if (std::dynamic_pointer_cast<IUNITeleriscaldamento>(g)) quota = &telerisc;
            else if (const auto pdc = std::dynamic_pointer_cast<IUNIPompaDiCalore>(g)) {
                const int tipo = int(pdc->GetTipo());
                // Heat pumps of the other types match the branch but leave the pointer null, so
                // they add nothing to E_geo.
                if (tipo == 4 || tipo == 5) {
                    quota = &geo;
                    // For these heat pumps the series changes from the output Qgnout, used for the
                    // other sources, to Qpren.
                    valori = Mesi(g->GetQpren(), ueServizioAcquaCalda);
                }
            }
            // Weighted with the zone's share, as in the generator list, so that a plant serving
            // several zones is not counted in full in each.
            if (quota)
                for (int m = 1; m <= 12; ++m) (*quota)[m] += valori[m] * c.Quota[m];
        }
    }
    AddYearlySum(z, "E_ST", st);
    AddYearlySum(z, "E_telerisc", telerisc);
    AddYearlySum(z, "E_biomasse", biomasse);
    AddYearlySum(z, "E_geo", geo);
    AddYearlySum(z, "Qaux_ACS", Mesi(Zona->GetQaux(), ueServizioAcquaCalda));
    AddYearlySum(z, "Qgel_ACS", Mesi(Zona->GetQelused(), ueServizioAcquaCalda));
    AddYearlySum(z, "Qpw", Mesi(Zona->GetQPnren(), ueServizioAcquaCalda));
    // Qprinnh and Qprinnw come from GetQPren, and are the counterparts of Qp and Qpw, which come
    // from GetQPnren.
    AddYearlySum(z, "Qprinnh", Mesi(Zona->GetQPren(), ueServizioRiscaldamento));
    AddYearlySum(z, "Qprinnw", Mesi(Zona->GetQPren(), ueServizioAcquaCalda));

    // Created before the walk, so the element is present even in a zone without heating
    // generators. The cooling container is handled the same way, unlike the one for hot water.
    IXMLNodePtr risc = z->AddChild("Generatori_risc");
    for (const TCollegamento &c : collegamenti(ueServizioRiscaldamento)) {
        const IUNIGeneratoriPtr generatori = c.Centrale->GetGeneratori();
        for (int i = 0, n = generatori ? generatori->GetCount() : 0; i < n; ++i) {
            const IUNIGeneratorePtr g = generatori->GetItem(i);
            // Solar thermal is kept out of this list too, and its heating output is not added to
            // E_ST, which holds hot water only.
            if (!g->GetServizi().Contains(ueServizioRiscaldamento) || std::dynamic_pointer_cast<IUNIGeneratoreST>(g))
                continue;
            generatore(risc, "Generatori_risc", g, ueServizioRiscaldamento, c.Quota, true);
        }
    }
    IXMLNodePtr raffr = z->AddChild("Generatori_raffr");
    for (const TCollegamento &c : collegamenti(ueServizioRaffrescamento)) {
        const IUNIGeneratoriPtr generatori = c.Centrale->GetGeneratori();
        for (int i = 0, n = generatori ? generatori->GetCount() : 0; i < n; ++i) {
            const IUNIGeneratorePtr g = generatori->GetItem(i);
            // No test for solar thermal here: what serves cooling is listed whatever its kind.
            if (!g->GetServizi().Contains(ueServizioRaffrescamento)) continue;
            generatore(raffr, "Generatori_raffr", g, ueServizioRaffrescamento, c.Quota, false);
        }
    }
}

// The layers of a structure type with the material data the calculation and
// the indicators read; the layer's own columns by name, as the table keeps
// legacy columns that would hide the material's.
std::unique_ptr<db::TQXQuery> StratiStruttura(document::TDocument &Doc, int ID)
{
    // Both tables have a Spessore: the material's is renamed SpessoreMateriale so that the plain
    // name means the layer's, which Struttura reads. The inner join leaves out a layer whose
    // material is gone, and the sort by Posizione hands the layers over in their order in the
    // wall.
    auto q = db::NewSQLQuery(
        Doc.Connection,
        "SELECT Materiali.Nome, Materiali.Lambda, Materiali.Conduttanza, Materiali.Spessore AS SpessoreMateriale, "
        "Materiali.Densita, Materiali.Mu, Materiali.CaloreSpecifico, Materiali.Categoria, Materiali.Ventilazione, "
        "Materiali.FontiRinnovabili, Materiali.Riciclato, Materiali.Finitura, Materiali.Provenienza, "
        "Materiali.ProduzioneLocale, Materiali.Biosostenibile, Materiali.EE, Materiali.EElim, Materiali.GWP, "
        "Materiali.GWPlim, Strutture_Strati.ID, Strutture_Strati.ID_Materiale, Strutture_Strati.ID_Struttura, "
        "Strutture_Strati.Posizione, Strutture_Strati.Spessore FROM Materiali INNER JOIN Strutture_Strati ON "
        "Materiali.ID = Strutture_Strati.ID_Materiale WHERE Strutture_Strati.ID_Struttura = ? ORDER BY "
        "Strutture_Strati.Posizione",
        ID);
    // Returned already open, and the caller owns it. A caller that has passed it to
    // LoadFromDataSet must go back to the first row before walking it again, as Struttura does.
    q->Open();
    return q;
}

// Checks one surface for condensation by rebuilding its structure from the database and running
// the monthly Glaser calculation on it. False covers both a check that finds no condensate and one
// that cannot be made: no structure, no layers, or a failed calculation.
bool TEsportazione::Condensa(db::TDataSet &Superficie, int Tipologia, const Variant &Classificazione)
{
    const int id = Intero(Superficie, "StructID");
    auto struttura = db::NewSQLQuery(Doc.Connection, "SELECT * FROM Strutture WHERE ID = ?", id);
    struttura->Open();
    if (struttura->Eof()) return false;
    auto strati = StratiStruttura(Doc, id);
    // A structure known only by its producer's U has no layers to check.
    if (strati->IsEmpty()) return false;
    // The steps build on each other: load, calculate the structure, set the outside conditions,
    // apply the inside humidity, and only then run the Glaser check.
    TStruttura calcolo;
    calcolo.LoadFromDataSet(*struttura, *strati);
    calcolo.CalculateStructure();
    // The outside series are local copies, so the adjustment made for Tipologia 6 below leaves the
    // project's own climate data alone.
    TUNIMonthValues ti{}, uri{}, te = Doc.TempEsterneMensili(), ure = Doc.UmiditaRelativeMensili();
    // One inside temperature, taken from the zone's category, and one humidity stand for the
    // twelve months.
    const double tInterna = db::VarToFloatZero(Doc.GetClassTemp(Classificazione));
    // The project keeps the humidity as a percentage and the calculation gets a fraction: 65
    // becomes 0.65.
    const double urInterna = Reale(Doc.DatiGenerali, "URInterna") / 100;
    for (int m = 1; m <= 12; ++m) {
        ti[m] = tInterna;
        uri[m] = urInterna;
    }
    if (Tipologia == 6) MonthlyMinus2(Doc.TempEsterneMensili(), te);
    // The ground's conductivity is passed just for surfaces with a ground type set, and not for
    // Tipologia 6; 0 stands for no ground.
    const double lambda =
        Tipologia != 6 && Intero(Superficie, "TipoTerreno") != 0 ? Reale(Doc.DatiGenerali, "LambdaTerreno") : 0.0;
    calcolo.SetExternalConditions(te, ure, lambda);
    // Preset to the whole year, which is what the calculation uses if the parser leaves the two
    // months untouched.
    uint8_t inizio = 1, fine = 12;
    ParseZonaClimatica(Testo(Doc.DatiGenerali, "Zona"), inizio, fine);
    calcolo.CalculateFromHumidity(ti, uri, inizio, fine);
    // The order counts: the result is asked for only after a successful calculation.
    return calcolo.CalculateGlaser() && calcolo.HasCondensate();
}

// Writes the rooms of a zone from the database and looks up the engine's counterparts where a
// calculated value is needed. Within a room, surfaces, openings and bridges go to three flat
// lists; openings and bridges refer back to their surface through ID_Struttura.
void TEsportazione::Locali(const IXMLNodePtr &Locali, const std::shared_ptr<TUNIZonaTermica> &Zona)
{
    const int idZona = Zona->GetID();
    // Names carry their zone, so "Bagno" in zone "Piano terra" becomes "Piano terra - Bagno" and
    // stays distinguishable from the one of another zone.
    const std::string prefisso = Doc.GetTreeNodeName(idZona) + " - ";
    // Read once per zone, because Condensa needs it for each surface it checks.
    const Variant classificazione =
        db::LookupValue(Doc.Connection, "SELECT Classificazione FROM [Zone] WHERE ID = ?", idZona);
    const IUNILocaliPtr locali = Zona->GetLocali();
    auto stanze = db::NewSQLQuery(Doc.Connection,
                                  "SELECT Stanze.*, Tree.Nome AS NomeAlbero FROM Stanze INNER JOIN Tree ON Stanze.ID = "
                                  "Tree.ID WHERE Stanze.ParentID = ?",
                                  idZona);
    for (stanze->Open(); !stanze->Eof(); stanze->Next()) {
        const int idStanza = Intero(*stanze, "ID");
        // Null when the engine does not know the room. The room, its surfaces and openings are
        // written all the same, but its bridges drop out, since they depend on the calculated
        // surface.
        const IUNILocalePtr locale = locali ? locali->FindByID(idStanza) : nullptr;
        const IXMLNodePtr l = Locali->AddChild("Locale");
        l->SetAttribute("ID", Variant(idStanza));
        l->AddChild("Nome")->SetAsString(prefisso + Testo(*stanze, "NomeAlbero"));
        const double area = Reale(*stanze, "Area");
        l->AddChild("Area")->SetAsFloat(area);
        l->AddChild("Perimetro")->SetAsFloat(Reale(*stanze, "Perimetro"));
        // A mean height, as volume over area: 54 over 20 gives 2.7, and a room without area gets
        // 0.
        l->AddChild("Altezza")->SetAsFloat(Quota(Reale(*stanze, "Volume"), area));
        // The three lists are created before the surfaces are read, so a room without openings or
        // bridges still has its empty elements.
        const IXMLNodePtr strutture = l->AddChild("Locali_Strutture");
        const IXMLNodePtr serramenti = l->AddChild("Locali_Serramenti");
        const IXMLNodePtr ponti = l->AddChild("Locali_PontiTermici");

        auto superfici = db::NewSQLQuery(Doc.Connection,
                                         "SELECT Stanze_Strutture.*, Tree.Nome AS NomeAlbero FROM Stanze_Strutture "
                                         "INNER JOIN Tree ON Stanze_Strutture.ID = Tree.ID WHERE "
                                         "Stanze_Strutture.ParentID = ?",
                                         idStanza);
        for (superfici->Open(); !superfici->Eof(); superfici->Next()) {
            const int idSuperficie = Intero(*superfici, "ID");
            const IUNILocaleStrutturaPtr superficie = locale ? locale->GetStrutture()->FindByID(idSuperficie) : nullptr;
            const IXMLNodePtr s = strutture->AddChild("Locale_Struttura");
            s->AddChild("Nome")->SetAsString(prefisso + Testo(*superfici, "NomeAlbero"));
            s->SetAttribute("ID", Variant(idSuperficie));
            const int tipo = Intero(*superfici, "StructID");
            s->AddChild("ID_Dati_Strutt")->SetAsInteger(tipo);
            s->AddChild("ID_Locale_adiacente")->SetAsInteger(Intero(*superfici, "RoomID"));
            s->AddChild("Area")->SetAsFloat(Reale(*superfici, "Area"));
            // Kept because the openings have no exposure of their own here; they are written with
            // that of their surface.
            const int esposizione = Intero(*superfici, "Esposizione");
            s->AddChild("Esposizione")->SetAsInteger(esposizione);
            // Null when the surface's structure is not found, and then no Condensa element is
            // written. The same holds for typologies other than 0, 2 and 6, so a missing element
            // means "not checked", which differs from false.
            const Variant tipologia = db::LookupValue(Doc.Connection, "SELECT Tipologia FROM Strutture WHERE ID = ?", tipo);
            if (!tipologia.IsNullOrEmpty()) {
                const int t = tipologia.AsInteger();
                if (t == 0 || t == 2 || t == 6)
                    s->AddChild("Condensa")->SetAsBoolean(Condensa(*superfici, t, classificazione));
            }

            // The subquery looks for the opening's type among the structures: found means a door,
            // Null means a window. This relies on a window type's ID not occurring in Strutture as
            // well.
            auto aperture = db::NewSQLQuery(
                Doc.Connection,
                "SELECT Stanze_Strutture_Serramenti.*, (SELECT Strutture.ID FROM Strutture WHERE Strutture.ID = "
                "Stanze_Strutture_Serramenti.StructID) AS Porta, Tree.Nome AS NomeAlbero FROM "
                "Stanze_Strutture_Serramenti INNER JOIN Tree ON Stanze_Strutture_Serramenti.ID = Tree.ID WHERE "
                "Stanze_Strutture_Serramenti.ParentID = ?",
                idSuperficie);
            for (aperture->Open(); !aperture->Eof(); aperture->Next()) {
                const IXMLNodePtr a = serramenti->AddChild("Locale_Serramento");
                a->AddChild("Nome")->SetAsString(prefisso + Testo(*aperture, "NomeAlbero"));
                a->AddChild("Esposizione")->SetAsInteger(esposizione);
                const bool porta = !Campo(*aperture, "Porta").IsNullOrEmpty();
                a->AddChild("Porta")->SetAsBoolean(porta);
                // A window's area is written with its type in Elementi; a door's type is a
                // structure and has none, so the area goes here.
                if (porta) a->AddChild("Area")->SetAsFloat(Reale(*aperture, "Area"));
                a->AddChild("ID_Dati_Strutt")->SetAsInteger(Intero(*aperture, "StructID"));
                // The opening's parent in the database is the surface, so this value matches the
                // ID attribute of a Locale_Struttura.
                a->AddChild("ID_Struttura")->SetAsInteger(Intero(*aperture, "ParentID"));
                a->AddChild("Ostruzione")->SetAsFloat(Reale(*aperture, "Fh"));
                a->AddChild("Aggetto_hor")->SetAsFloat(Reale(*aperture, "Fo"));
                a->AddChild("Aggetto_ver")->SetAsFloat(Reale(*aperture, "Ff"));
            }

            auto bridges = db::NewSQLQuery(Doc.Connection,
                                           "SELECT Stanze_Strutture_PontiTermici.*, Tree.Nome AS NomeAlbero FROM "
                                           "Stanze_Strutture_PontiTermici INNER JOIN Tree ON "
                                           "Stanze_Strutture_PontiTermici.ID = Tree.ID WHERE "
                                           "Stanze_Strutture_PontiTermici.ParentID = ?",
                                           idSuperficie);
            for (bridges->Open(); !bridges->Eof(); bridges->Next()) {
                // Only what the calculation knows: its Lf and the surface's U.
                const auto elenco = superficie ? superficie->GetPontiTermici() : nullptr;
                const IUNIStrutturaPonteTermicoPtr ponte = elenco ? elenco->FindByID(Intero(*bridges, "ID")) : nullptr;
                if (!ponte) continue;
                const int idTipo = Intero(*bridges, "PonteID");
                const IXMLNodePtr p = ponti->AddChild("Locale_PonteTermico");
                p->AddChild("Nome")->SetAsString(prefisso + Testo(*bridges, "NomeAlbero"));
                p->AddChild("ID_Dati_Strutt")->SetAsInteger(idTipo);
                p->AddChild("ID_Struttura")->SetAsInteger(Intero(*bridges, "ParentID"));
                p->AddChild("L")->SetAsFloat(Reale(*bridges, "Lunghezza"));
                p->AddChild("Lf")->SetAsFloat(ponte->GetLf());
                const IUNIPonteTermicoPtr tipoPonte = Motore->GetPontiTermici()->FindByID(idTipo);
                // True when the bridge's type asks for the correction and Lf times the surface's U
                // raised by 15% reaches Psi. With Lf 2 and U 0.3 that is 0.69: enough for a Psi of
                // 0.5, not for 0.8. The surface needs no test, because a bridge was found through
                // it; an unknown type gives false.
                p->AddChild("Corretto")
                    ->SetAsBoolean(tipoPonte && tipoPonte->GetCorrezioneRichiesta() &&
                                   ponte->GetLf() * (superficie->GetU() * 1.15) >= tipoPonte->GetPsi());
            }
        }
    }
}

// Writes one structure type: its code, the thermal values of a fresh calculation, and the
// environmental indicators summed over its layers. The row supplies name and node type; the
// structure and its layers are read again by ID.
void TEsportazione::Struttura(const IXMLNodePtr &e, db::TDataSet &Riga)
{
    const int id = Intero(Riga, "ID"), tipoNodo = Intero(Riga, "Tipo"), tipologia = Intero(Riga, "Tipologia");
    e->AddChild("Nome")->SetAsString(Testo(Riga, "Nome"));
    e->SetAttribute("ID", Variant(id));
    int tipo;
    if (tipoNodo == 127) {
        // Indexed by Tipologia, so 0 gives 1, 6 gives 3, and 3 to 5 share code 5. The range test
        // in the next line guards the access and sends other values to 0.
        static const int kTipi[] = {1, 2, 4, 5, 5, 5, 3};
        tipo = tipologia >= 0 && tipologia <= 6 ? kTipi[tipologia] : 0;
    } else {
        // Other node types, the door openings among them, have just two codes: 6 for Tipologia 1
        // and 7 for the rest.
        tipo = tipologia == 1 ? 6 : 7;
    }
    e->AddChild("Tipo")->SetAsInteger(tipo);

    auto struttura = db::NewSQLQuery(Doc.Connection, "SELECT * FROM Strutture WHERE ID = ?", id);
    struttura->Open();
    auto strati = StratiStruttura(Doc, id);
    TStruttura calcolo;
    calcolo.LoadFromDataSet(*struttura, *strati);
    calcolo.CalculateStructure();
    // S stays in centimetres, the unit of the layers' Spessore, because the shares below divide
    // one by the other; the document gets metres.
    const double S = calcolo.GetSpessoreCm();
    e->AddChild("Spessore")->SetAsFloat(S / 100);
    e->AddChild("U")->SetAsFloat(calcolo.GetU());
    e->AddChild("Y")->SetAsFloat(calcolo.GetY());

    // The endings tell the weighting: S sums thickness, M sums mass. Both are kept because the
    // document gives the renewable and recycled shares in both ways.
    double massa = 0, rinnovabiliS = 0, rinnovabiliM = 0, riciclatiS = 0, riciclatiM = 0, finiture = 0, locale = 0,
           bio = 0, ee = 0, eelim = 0, gwp = 0, gwplim = 0;
    for (strati->First(); !strati->Eof(); strati->Next()) {
        const double s = Reale(*strati, "Spessore"), rho = Reale(*strati, "Densita");
        // The layer's part of the mean density, not its weight per square metre. With 10 cm at
        // 1800 and 2 cm at 600, S is 12 and the parts are 1500 and 100, so massa ends at 1600.
        const double mi = Quota(rho * s, S);
        massa += mi;
        // The comma keeps both sums under the one condition; split into two statements they would
        // need braces.
        if (Vero(*strati, "FontiRinnovabili")) rinnovabiliS += s, rinnovabiliM += mi;
        if (Vero(*strati, "Riciclato")) riciclatiS += s, riciclatiM += mi;
        const double provenienza = Reale(*strati, "Provenienza");
        // The finish's mass is divided by Provenienza, so 100 with a value of 4 counts 25. A value
        // of 0 or less is left out, which also avoids the division by zero.
        if (Vero(*strati, "Finitura") && provenienza > 0) finiture += mi / provenienza;
        if (Vero(*strati, "ProduzioneLocale")) locale += s;
        if (Vero(*strati, "Biosostenibile")) bio += s;
        // Here the mass is per square metre: density times thickness, with 100 turning centimetres
        // into metres. A layer of 10 cm at 1800 weighs 180, which multiplies its EE; the three
        // sums below work alike.
        ee += Reale(*strati, "EE") * rho * s / 100;
        eelim += Reale(*strati, "EElim") * rho * s / 100;
        gwp += Reale(*strati, "GWP") * rho * s / 100;
        gwplim += Reale(*strati, "GWPlim") * rho * s / 100;
    }
    // A structure without thickness or mass has no shares: 0, never a
    // division by zero.
    e->AddChild("Massa_vol")->SetAsFloat(massa);
    e->AddChild("Perc_FontiRinnovabili")->SetAsFloat(Quota(rinnovabiliS * 100, S));
    // Can differ widely from the share by thickness: in the example of 1500 and 100, a renewable 2
    // cm layer is 16.7% of the thickness but 6.25% of the mass.
    e->AddChild("Perc_FontiRinnovabili_Massa")->SetAsFloat(Quota(rinnovabiliM * 100, massa));
    e->AddChild("Perc_Riciclati")->SetAsFloat(Quota(riciclatiS * 100, S));
    e->AddChild("Perc_Riciclati_Massa")->SetAsFloat(Quota(riciclatiM * 100, massa));
    // Measured against the mass of the whole structure, not against that of the finishes.
    e->AddChild("Perc_Finiture")->SetAsFloat(Quota(finiture * 100, massa));
    e->AddChild("Perc_ProduzioneLocale")->SetAsFloat(Quota(locale * 100, S));
    e->AddChild("Perc_Biosostenibile")->SetAsFloat(Quota(bio * 100, S));
    e->AddChild("EE")->SetAsFloat(ee);
    e->AddChild("EElim")->SetAsFloat(eelim);
    e->AddChild("GWP")->SetAsFloat(gwp);
    e->AddChild("GWPlim")->SetAsFloat(gwplim);
}

// The element types that rooms of zones belonging to a sub-unit use.
constexpr const char *kSqlStrutture =
    "SELECT DISTINCT Strutture.ID AS ID, StanzeStr.Nome AS Nome, StanzeStr.Tipo AS Tipo, Strutture.Tipologia AS "
    "Tipologia, Strutture.Rsi AS Rsi, Strutture.Rse AS Rse FROM ((Strutture INNER JOIN (SELECT "
    "Stanze_Strutture.ParentID AS StanzaID, Stanze_Strutture.StructID AS StructID, Tree.Nome AS Nome, Tree.Tipo AS "
    "Tipo FROM Stanze_Strutture INNER JOIN Tree ON Stanze_Strutture.ID = Tree.ID) AS StanzeStr ON Strutture.ID = "
    "StanzeStr.StructID) INNER JOIN Stanze ON StanzeStr.StanzaID = Stanze.ID) INNER JOIN [Zone] ON Stanze.ParentID = "
    "[Zone].ID WHERE [Zone].ParentID IS NOT NULL "
    "UNION SELECT DISTINCT Strutture.ID, StanzeSerr.Nome, StanzeSerr.Tipo, Strutture.Tipologia, Strutture.Rsi, "
    "Strutture.Rse FROM (((Strutture INNER JOIN (SELECT Stanze_Strutture_Serramenti.ParentID AS SuperficieID, "
    "Stanze_Strutture_Serramenti.StructID AS StructID, Tree.Nome AS Nome, Tree.Tipo AS Tipo FROM "
    "Stanze_Strutture_Serramenti INNER JOIN Tree ON Stanze_Strutture_Serramenti.ID = Tree.ID) AS StanzeSerr ON "
    "Strutture.ID = StanzeSerr.StructID) INNER JOIN Stanze_Strutture ON StanzeSerr.SuperficieID = "
    "Stanze_Strutture.ID) INNER JOIN Stanze ON Stanze_Strutture.ParentID = Stanze.ID) INNER JOIN [Zone] ON "
    "Stanze.ParentID = [Zone].ID WHERE [Zone].ParentID IS NOT NULL";

// The inner DISTINCT works on type and opening name together, so a window type placed under two
// names gives two rows with the same ID. The opening's name is selected as NomeSerr to keep it
// apart from the columns of Finestre.
constexpr const char *kSqlFinestre =
    "SELECT Serr.Nome AS NomeSerr, Finestre.* FROM (SELECT DISTINCT Stanze_Strutture_Serramenti.StructID AS "
    "StructID, Tree.Nome AS Nome FROM ((([Zone] INNER JOIN Stanze ON [Zone].ID = Stanze.ParentID) INNER JOIN "
    "Stanze_Strutture ON Stanze.ID = Stanze_Strutture.ParentID) INNER JOIN Stanze_Strutture_Serramenti ON "
    "Stanze_Strutture.ID = Stanze_Strutture_Serramenti.ParentID) INNER JOIN Tree ON Stanze_Strutture_Serramenti.ID "
    "= Tree.ID WHERE [Zone].ParentID IS NOT NULL) AS Serr INNER JOIN Finestre ON Serr.StructID = Finestre.ID";

// Two sources joined: bridges placed on surfaces, and bridges that a window type in use names in
// ID_Ponte. Without the second half a window's ID_Ponte could refer to a bridge missing from the
// document. UNION removes rows equal in all columns, so a type with two names remains twice.
constexpr const char *kSqlPonti =
    "SELECT DISTINCT PontiTermici.ID AS ID, Tree.Nome AS Nome, PontiTermici.Psi AS Psi, PontiTermici.Psie AS Psie "
    "FROM ((((PontiTermici INNER JOIN Stanze_Strutture_PontiTermici ON PontiTermici.ID = "
    "Stanze_Strutture_PontiTermici.PonteID) INNER JOIN Tree ON Stanze_Strutture_PontiTermici.ID = Tree.ID) INNER "
    "JOIN Stanze_Strutture ON Stanze_Strutture_PontiTermici.ParentID = Stanze_Strutture.ID) INNER JOIN Stanze ON "
    "Stanze_Strutture.ParentID = Stanze.ID) INNER JOIN [Zone] ON Stanze.ParentID = [Zone].ID WHERE "
    "[Zone].ParentID IS NOT NULL "
    "UNION SELECT DISTINCT PontiTermici.ID, Tree.Nome, PontiTermici.Psi, PontiTermici.Psie FROM (PontiTermici "
    "INNER JOIN Tree ON PontiTermici.ID = Tree.ID) INNER JOIN Finestre ON Finestre.ID_Ponte = PontiTermici.ID WHERE "
    "Finestre.ID IN (SELECT Stanze_Strutture_Serramenti.StructID FROM ((Stanze_Strutture_Serramenti INNER JOIN "
    "Stanze_Strutture ON Stanze_Strutture_Serramenti.ParentID = Stanze_Strutture.ID) INNER JOIN Stanze ON "
    "Stanze_Strutture.ParentID = Stanze.ID) INNER JOIN [Zone] ON Stanze.ParentID = [Zone].ID WHERE "
    "[Zone].ParentID IS NOT NULL)";

// Writes the types that the rooms refer to by ID. It works on the whole project with its own
// queries, independently of the walk over the zones.
void TEsportazione::Elementi(const IXMLNodePtr &Elementi)
{
    const IXMLNodePtr strutture = Elementi->AddChild("Strutture");
    auto qs = db::NewSQLQuery(Doc.Connection, kSqlStrutture);
    for (qs->Open(); !qs->Eof(); qs->Next()) {
        const int tipologia = Intero(*qs, "Tipologia");
        // Door openings whose structure is a horizontal one are no door.
        if (Intero(*qs, "Tipo") == 129 && tipologia >= 2 && tipologia <= 6) continue;
        Struttura(strutture->AddChild("Struttura"), *qs);
    }

    const IXMLNodePtr finestre = Elementi->AddChild("Finestre");
    auto qf = db::NewSQLQuery(Doc.Connection, kSqlFinestre);
    for (qf->Open(); !qf->Eof(); qf->Next()) {
        const IXMLNodePtr f = finestre->AddChild("Finestra");
        f->AddChild("Nome")->SetAsString(Testo(*qf, "NomeSerr"));
        f->SetAttribute("ID", Variant(Intero(*qf, "ID")));
        const int tipologia = Intero(*qf, "Tipologia");
        // Window codes carry on after the 1 to 7 that Struttura gives: Tipologia 0 is 8, 1 is 9,
        // and the rest are 10.
        f->AddChild("Tipo")->SetAsInteger(tipologia == 0 ? 8 : tipologia == 1 ? 9 : 10);
        f->AddChild("R_interc")->SetAsFloat(Reale(*qf, "RS"));
        f->AddChild("Dati_prod")->SetAsBoolean(Vero(*qf, "Dati_Produttore"));
        f->AddChild("Area")->SetAsFloat(Reale(*qf, "AreaTotale"));
        f->AddChild("U")->SetAsFloat(Reale(*qf, "Uws"));
        f->AddChild("P_finestra")->SetAsFloat(Reale(*qf, "Perimetro"));
        f->AddChild("Area_vetro")->SetAsFloat(Reale(*qf, "Ag"));
        f->AddChild("P_vetro")->SetAsFloat(Reale(*qf, "lg"));
        f->AddChild("U_vetro")->SetAsFloat(Reale(*qf, "Ug"));
        f->AddChild("Area_telaio")->SetAsFloat(Reale(*qf, "Af"));
        f->AddChild("U_telaio")->SetAsFloat(Reale(*qf, "Uf"));
        f->AddChild("U_dist")->SetAsFloat(Reale(*qf, "Psi"));
        f->AddChild("U_fin")->SetAsFloat(Reale(*qf, "U0"));
        f->AddChild("ID_Ponte")->SetAsInteger(Intero(*qf, "ID_Ponte"));
        const bool doppio = Vero(*qf, "Doppio_Serramento");
        f->AddChild("Doppio_serr")->SetAsBoolean(doppio);
        // The second window's values are written only for a double window; otherwise their
        // elements are missing, not zero.
        if (doppio) {
            f->AddChild("Dati_prod1")->SetAsBoolean(Vero(*qf, "Dati_Produttore1"));
            f->AddChild("Area_vetro1")->SetAsFloat(Reale(*qf, "Ag1"));
            f->AddChild("P_vetro1")->SetAsFloat(Reale(*qf, "lg1"));
            f->AddChild("U_vetro1")->SetAsFloat(Reale(*qf, "Ug1"));
            f->AddChild("Area_telaio1")->SetAsFloat(Reale(*qf, "Af1"));
            f->AddChild("U_telaio1")->SetAsFloat(Reale(*qf, "Uf1"));
            f->AddChild("U_dist1")->SetAsFloat(Reale(*qf, "Psi1"));
            f->AddChild("U_fin1")->SetAsFloat(Reale(*qf, "U1"));
        }
        f->AddChild("Largh_finestra")->SetAsFloat(Reale(*qf, "Larghezza"));
        f->AddChild("Trasm_solare")->SetAsFloat(Reale(*qf, "g"));
        // The indicators of a window type, where the project's window table
        // keeps them.
        if (tipologia != 1)
            for (const char *nome : {"EE", "EElim", "GWP", "GWPlim"})
                if (qf->FindField(nome)) f->AddChild(nome)->SetAsFloat(Reale(*qf, nome));
    }

    const IXMLNodePtr ponti = Elementi->AddChild("PontiTermici");
    // Decides which value goes into the element Psi: Psie when the project measures gross, Psi
    // otherwise. The element's name is the same in both cases.
    const bool lorde = Vero(Doc.DatiGenerali, "MisureLorde");
    auto qp = db::NewSQLQuery(Doc.Connection, kSqlPonti);
    for (qp->Open(); !qp->Eof(); qp->Next()) {
        const IXMLNodePtr p = ponti->AddChild("PonteTermico");
        p->AddChild("Nome")->SetAsString(Testo(*qp, "Nome"));
        p->SetAttribute("ID", Variant(Intero(*qp, "ID")));
        p->AddChild("Psi")->SetAsFloat(Reale(*qp, lorde ? "Psie" : "Psi"));
    }
}

// Puts the document together: general data, then the sub-units with their zones, then the element
// types. An error on the way propagates and the unfinished document is freed.
std::unique_ptr<TXMLDocument> TEsportazione::Documento()
{
    auto xml = CreateExchangeDocument("Verdanto");
    const IXMLNodePtr radice = xml->EnsureRoot();
    radice->AddChild("Versione")->SetAsString("1.0");
    DatiGenerali(radice);
    const IXMLNodePtr subalterni = radice->AddChild("Subalterni");
    const IUNIEdificiPtr edifici = Motore->GetEdifici();
    for (int e = 0, ne = edifici ? edifici->GetCount() : 0; e < ne; ++e) {
        const IUNIEdificioPtr edificio = edifici->GetItem(e);
        // A building with ID 0 is passed over together with its sub-units. The sub-units of the
        // others go into one flat list, without a node for the building.
        if (edificio->GetID() == 0) continue;
        const IUNISubalterniPtr unita = edificio->GetSubalterni();
        for (int s = 0, ns = unita ? unita->GetCount() : 0; s < ns; ++s) {
            const IUNISubalternoPtr u = unita->GetItem(s);
            const IXMLNodePtr n = subalterni->AddChild("Subalterno");
            n->AddChild("Nome")->SetAsString(Doc.GetTreeNodeName(u->GetID()));
            const IXMLNodePtr zone = n->AddChild("Zone");
            // Zona needs the concrete TUNIZonaTermica; a zone of another kind fails the cast and
            // gets no node.
            const IUNIZoneTermichePtr elenco = u->GetZoneTermiche();
            for (int z = 0, nz = elenco ? elenco->GetCount() : 0; z < nz; ++z)
                if (const auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(elenco->GetItem(z)))
                    Zona(zone->AddChild("Zona"), zona);
        }
    }
    Elementi(radice->GetChild("Elementi"));
    return xml;
}

} // namespace esportazione_ambientali

std::unique_ptr<TXMLDocument> EnvironmentalDocument(document::TDocument &Document)
{
    // Must come before the export object is made, since that one uses the engine without testing
    // it.
    if (!Document.GetEngine()) throw EWarning(kMsgCalcoloNonEffettuato);
    return esportazione_ambientali::TEsportazione(Document).Documento();
}

void ExportEnvironmentalDataToClipboard(document::TDocument &Document)
{
    // The document is complete before the clipboard is touched, so a failure while building leaves
    // the clipboard's content as it was.
    auto xml = EnvironmentalDocument(Document);
    CopyXMLToClipboard(*xml);
}

} // namespace kelvo::exchange

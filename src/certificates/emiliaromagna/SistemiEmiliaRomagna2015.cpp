/*
 * Writes the building-plant systems of one certificate into its XML node, each as a
 * SistemaEdificioImpianto element with one child row per energy source. LeggiRigheSistemiER reads
 * generator rows from the database, and Write then matches them by ID with the calculated plant
 * summaries. Consecutive rows with equal identifying fields share one system, so row order decides
 * the grouping. Amounts are added up in the XML elements themselves, while areas and efficiencies
 * are recalculated after each generator from a running state. System and source-row numbers come
 * from two counters held by the writer object, so the order of the calls fixes the numbering.
 */
#include "SistemiEmiliaRomagna2015.h"

#include "certificates/emiliaromagna/ImpiantiEmiliaRomagna2015.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/rules/Certificazioni.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/StrUtils.h"

#include <cmath>

namespace kelvo::certificates::emiliaromagna {

using namespace kelvo::engine;
using enum TUNIServizio;

namespace sistemier_detail {

// Free-text name for the source row with code 1 that receives the renewable energy in Qpren.
constexpr const char *kAmbienteER = "Energia rinnovabile ambiente";

// Yearly sum for a service mask, rounded once after adding. A mask that is none of the three
// single services falls to the default and gives heating plus hot water, so the combined mask
// needs no case of its own. For example, 10.004 heating and 5.004 hot water give 15.01, not 15.00.
double SommaServizioER(const TSerieServiziER &S, int Servizi)
{
    auto annuo = [&](TUNIServizio s) { return S->GetServizio(s)->Sum(); };
    double r;
    switch (Servizi) {
    case kMaskRiscaldamentoER: r = annuo(ueServizioRiscaldamento); break;
    case kMaskACSER: r = annuo(ueServizioAcquaCalda); break;
    case kMaskRaffrescamentoER: r = annuo(ueServizioRaffrescamento); break;
    default: r = annuo(ueServizioRiscaldamento) + annuo(ueServizioAcquaCalda); break;
    }
    return RoundDecimals(2, r);
}

// Yearly sum over the services together; the solar thermal systems use it because their rows are
// not split by service.
double TotaleER(const TSerieServiziER &S) { return RoundDecimals(2, S->GetTotale()->Sum()); }

// Any service other than heating and hot water maps to cooling, so pass just these three.
int MaskServizioER(TUNIServizio s)
{
    return s == ueServizioRiscaldamento ? kMaskRiscaldamentoER
           : s == ueServizioAcquaCalda  ? kMaskACSER
                                        : kMaskRaffrescamentoER;
}

// The state of the system being written.
struct TSistemaCorrenteER {
    // Null until the first system is opened; the writers test this to force a new system on their
    // first row.
    IXMLNodePtr Nodo;
    // Service mask of the group. The initial -1 matches no mask built from the service bits.
    int Chiave = -1;
    std::string Descrizione, Codice;
    int Anno = 0;
    // Distinct zones met so far in this system. The pointers are not owned: the summaries that
    // hold the zones must outlive this state.
    std::vector<const TUNIZonaTermica *> Zone;
    // Running need and non-renewable primary energy of the system; their ratio is its efficiency.
    double Fabbisogno = 0, Primaria = 0;
};

// Merges one generator's zones into the system and rewrites the system's area and its percentage
// of Area. Generators often serve the same zones, so the area is summed from the distinct set and
// set, not added. With zones of 60 and 40 for the first generator, and the same 40 plus a new 50
// for the second, the area is 150; out of 300 that is 50 percent.
void ScriviZoneER(TSistemaCorrenteER &S, const std::vector<TZonaER> &Zone, double Area,
                  const std::function<void(const std::string &, double)> &Imposta)
{
    for (const TZonaER &z : Zone) {
        bool nuova = true;
        // Zones are compared by object identity, not by ID or name.
        for (const TUNIZonaTermica *x : S.Zone) nuova = nuova && x != z.get();
        if (nuova) S.Zone.push_back(z.get());
    }
    double su = 0;
    for (const TUNIZonaTermica *z : S.Zone) su += z->GetSuperficieUtile();
    Imposta("SuperficieUtile", su);
    // A certificate without area has no share to give.
    Imposta("SuperficieUtileMedia", Area > kPositivoER ? su / Area * 100 : 0);
}

}  // namespace sistemier_detail

using namespace sistemier_detail;

// Service type of a system by its mask; the combined heating and hot water mask takes the default,
// 4. The writers for solar, ventilation, lighting and photovoltaic systems set their own codes
// directly.
int GetTipoServizioER(int Servizi)
{
    switch (Servizi) {
    case kMaskRiscaldamentoER: return 1;
    case kMaskRaffrescamentoER: return 2;
    case kMaskACSER: return 3;
    default: return 4;
    }
}

// Source code for grid electricity. These equal the codes GetTipoFonteEnergeticaER gives for fuel
// ID 0 (2, 23, 36 and 15), so the electricity a generator takes as its carrier and the grid
// electricity of its auxiliaries end up in the same row of a system.
int GetTipoFonteElettricaReteER(int Servizi)
{
    switch (Servizi) {
    case kMaskRiscaldamentoER: return 2;
    case kMaskACSER: return 23;
    case kMaskRaffrescamentoER: return 15;
    default: return 36;
    }
}

// Source code for electricity produced on site. It differs from the grid code for each service,
// which keeps the two kinds in separate rows with separate factors.
int GetTipoFonteElettricaLocaleER(int Servizi)
{
    switch (Servizi) {
    case kMaskRiscaldamentoER: return 10;
    case kMaskACSER: return 31;
    case kMaskRaffrescamentoER: return 18;
    default: return 44;
    }
}

// Reciprocal of the fuel's GetPCI(), so a value of 10 gives 0.1. The factor is 1 for solar and
// district heating generators, for fuel ID 0, and when the fuel is missing or its value is
// practically zero, which also avoids the division by zero.
double GetFattoreConversioneVettoreER(const IUNIGeneratore &Generatore)
{
    if (dynamic_cast<const IUNIGeneratoreST *>(&Generatore) || dynamic_cast<const IUNITeleriscaldamento *>(&Generatore))
        return 1;
    if (Generatore.GetIDCombustibile() == 0) return 1;
    const IUNICombustibilePtr c = Generatore.GetCombustibile();
    if (!c || std::fabs(c->GetPCI()) <= 1e-8) return 1;
    return 1 / c->GetPCI();
}

// Finds the source code in two steps: first a base code d from the kind of generator or fuel, then
// a shift for the service. Altro is cleared on entry and gets the fuel's name only with code 1; it
// stays empty if no row was found.
int GetTipoFonteEnergeticaER(const IUNIGeneratore &Generatore, int Servizi, const TLeggiCombustibileER &Combustibili,
                             std::string &Altro)
{
    Altro.clear();
    const int id = Generatore.GetIDCombustibile();
    const bool st = dynamic_cast<const IUNIGeneratoreST *>(&Generatore) != nullptr;
    const bool tlr = dynamic_cast<const IUNITeleriscaldamento *>(&Generatore) != nullptr;
    // The document's row is read only where the code depends on it.
    auto riga = [&]() { return Combustibili && id > 0 ? Combustibili(id) : TCombustibileDocumentoER{}; };
    // A mask with heating or hot water takes this branch even if the cooling bit is also set.
    int codice;
    if (Servizi & (kMaskRiscaldamentoER | kMaskACSER)) {
        int d;
        TCombustibileDocumentoER r;
        // The generator's type is tested before its fuel ID, so a solar or district heating
        // generator keeps its code whatever fuel ID it carries.
        if (st) d = 11;
        else if (tlr) d = 14;
        else if (id < 0) d = 3;
        else if (id == 0) d = 2;
        else {
            r = riga();
            const int t = r.Trovato ? r.Tipologia : 0;
            if (t == 1) d = 3;
            else if (t == 2) d = 4;
            else if (t == 3) d = 5;
            else if (t == 4 || t == 5) d = 6;
            else if (t == 6) {
                // Tipologia 6 is split by the state of the engine's fuel; without a fuel object it
                // counts as solid and gives 7.
                const IUNICombustibilePtr c = Generatore.GetCombustibile();
                const TUNICombustibileStato stato = c ? c->GetStato() : TUNICombustibileStato::uecsSolido;
                d = stato == TUNICombustibileStato::uecsLiquido ? 8
                    : stato == TUNICombustibileStato::uecsGas   ? 9
                                                                : 7;
            } else d = 1;
        }
        const int mask = Servizi & (kMaskRiscaldamentoER | kMaskACSER);
        // Heating keeps the base code, hot water adds 21 and both together add 34: Tipologia 2
        // gives d = 4, hence 4, 25 or 38. Base code 1 is not shifted, as it stands for the named
        // source in each service.
        codice = d == 1 ? 1 : mask == kMaskRiscaldamentoER ? d : mask == kMaskACSER ? d + 21 : d + 34;
        if (codice == 1) Altro = r.Nome;
    } else {
        // Cooling has its own short table: generator type is not looked at, and whatever is
        // neither fuel ID 0 nor Tipologia 1 or 2 becomes code 1 with the fuel's name.
        if (id == 0) codice = 15;
        else {
            const TCombustibileDocumentoER r = riga();
            const int t = r.Trovato ? r.Tipologia : 0;
            codice = t == 1 ? 16 : t == 2 ? 17 : 1;
            if (codice == 1) Altro = r.Nome;
        }
    }
    return codice;
}

// Returns a reader that queries the table at each call. It holds the connection by reference, so
// the connection must outlive the returned function.
TLeggiCombustibileER LettoreCombustibiliER(db::TQXConnection &Connection)
{
    return [&Connection](int ID) {
        TCombustibileDocumentoER r;
        const Variant v = db::LookupValue(Connection, "SELECT Tipologia, Nome FROM Combustibili WHERE ID = ?", Variant(ID));
        // No row leaves Trovato at its default. A row with a null Tipologia does count as found,
        // with type 0, and so still supplies its name.
        if (v.IsNullOrEmpty()) return r;
        r.Trovato = true;
        r.Tipologia = v[0].IsNullOrEmpty() ? 0 : v[0].AsInteger();
        r.Nome = v[1].IsNullOrEmpty() ? std::string() : v[1].AsString();
        return r;
    };
}

// Fills the heating and hot water, cooling, and solar thermal rows of Dati; the other fields are
// left as the caller set them.
void LeggiRigheSistemiER(db::TQXConnection &Connection, int IDCertificazione, TDatiSistemiER &Dati)
{
    auto generatori = [&](const std::string &op) {
        std::vector<TRigaGeneratoreER> righe;
        // Query1 combines the services of the certificate's zones per plant, bit by bit, as Max
        // over each bit acts like an OR. Zones with services 1 and 6 give 1 + 2 + 4 = 7. The
        // generator's own TipoSistema is then masked with that, so a service none of these zones
        // uses drops out. The ORDER BY puts rows of one system next to each other, which
        // WriteSistemiGeneratori relies on.
        const std::string sql =
            "SELECT GeneratoriTermici.ID, Tree.Nome, GeneratoriTermici.ERDescrizione, GeneratoriTermici.CodiceCatasto, "
            "GeneratoriTermici.AnnoInstallazione, GeneratoriTermici.TipoSistema BAND Query2.Servizi AS TipoSistema "
            "FROM (Tree INNER JOIN GeneratoriTermici ON Tree.ID = GeneratoriTermici.ID) INNER JOIN "
            "(SELECT IDCentrale, Espr1+Espr2*2+Espr3*4 AS Servizi FROM (SELECT Zone_Centrali.IDCentrale, "
            "Max(Servizi Mod 2) AS Espr1, Max(Servizi\\2 Mod 2) AS Espr2, Max(Servizi\\4 Mod 2) AS Espr3 FROM "
            "([Zone] INNER JOIN Certificazioni_Subalterni ON [Zone].ParentID = Certificazioni_Subalterni.SubalternoID) "
            "INNER JOIN Zone_Centrali ON [Zone].ID = Zone_Centrali.IDZona WHERE "
            "Certificazioni_Subalterni.CertificazioneID=? GROUP BY Zone_Centrali.IDCentrale) AS Query1) AS Query2 "
            "ON Tree.ParentID = Query2.IDCentrale WHERE (GeneratoriTermici.TipoSistema BAND Query2.Servizi) " +
            op + " <> 0 ORDER BY GeneratoriTermici.CodiceCatasto, GeneratoriTermici.ERDescrizione, "
                 "GeneratoriTermici.AnnoInstallazione, (GeneratoriTermici.TipoSistema BAND Query2.Servizi) " +
            op;
        auto q = db::NewSQLQuery(Connection, sql, Variant(IDCertificazione));
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            auto testo = [&](const char *n) {
                const Variant v = q->FieldByName(n).Value();
                return v.IsNullOrEmpty() ? std::string() : v.AsString();
            };
            auto intero = [&](const char *n) {
                const Variant v = q->FieldByName(n).Value();
                return v.IsNullOrEmpty() ? 0 : v.AsInteger();
            };
            righe.push_back({intero("ID"), testo("ERDescrizione"), testo("CodiceCatasto"), intero("AnnoInstallazione"),
                             intero("TipoSistema")});
        }
        return righe;
    };
    // MOD 4 keeps the two low bits, heating and hot water, and integer division by 4 the cooling
    // bit. A generator with masked value 5 gives 1 in both tests and is therefore in both lists;
    // the writer picks the services that belong to each pass.
    Dati.GeneratoriRiscaldamento = generatori("MOD 4");
    Dati.GeneratoriRaffrescamento = generatori("\\ 4");

    // These rows are appended below, so old ones must go first; the two lists above are replaced
    // by assignment.
    Dati.SolareTermico.clear();
    // The parameters follow the order of the question marks: the certificate ID in the subquery,
    // then the generator type. TipoSistema is not filled in for these rows, and the solar writer
    // does not read it.
    auto q = db::NewSQLQuery(
        Connection,
        "SELECT GeneratoriTermici.*, Tree.Nome FROM Tree INNER JOIN GeneratoriTermici ON Tree.ID = GeneratoriTermici.ID "
        "WHERE (Tree.ParentID IN (SELECT DISTINCT Zone_Centrali.IDCentrale FROM ([Zone] INNER JOIN "
        "Certificazioni_Subalterni ON [Zone].ParentID = Certificazioni_Subalterni.SubalternoID) INNER JOIN "
        "Zone_Centrali ON [Zone].ID = Zone_Centrali.IDZona WHERE Certificazioni_Subalterni.CertificazioneID=?)) AND "
        "(GeneratoriTermici.Tipologia=?) ORDER BY GeneratoriTermici.CodiceCatasto, GeneratoriTermici.ERDescrizione",
        Variant::Array({Variant(IDCertificazione), Variant(7)}));
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        auto v = [&](const char *n) { return q->FieldByName(n).Value(); };
        TRigaGeneratoreER r;
        r.ID = v("ID").AsInteger();
        r.ERDescrizione = v("ERDescrizione").IsNullOrEmpty() ? "" : v("ERDescrizione").AsString();
        r.CodiceCatasto = v("CodiceCatasto").IsNullOrEmpty() ? "" : v("CodiceCatasto").AsString();
        r.AnnoInstallazione = v("AnnoInstallazione").IsNullOrEmpty() ? 0 : v("AnnoInstallazione").AsInteger();
        Dati.SolareTermico.push_back(r);
    }
}

// ---------------------------------------------------------------------------

TSistemiEdificioImpiantoER::TSistemiEdificioImpiantoER(IXMLNodePtr ACertificato, std::string ANamespaceURI,
                                                       IUNICertificazionePtr ACertificazione, IUNIEnginePtr AEngine,
                                                       TLeggiCombustibileER ACombustibili)
    : FCertificato(std::move(ACertificato)), FNamespaceURI(std::move(ANamespaceURI)),
      FCertificazione(std::move(ACertificazione)), FEngine(std::move(AEngine)), FCombustibili(std::move(ACombustibili))
{
}

// Opens a new system and moves the counter on. AddFonteEnergetica uses the same counter as the
// parent ID, so a system's source rows must be written before the next system is opened.
IXMLNodePtr TSistemiEdificioImpiantoER::NuovoSistema()
{
    ++ContatoreSistemi;
    IXMLNodePtr s = FCertificato->AddChild("SistemaEdificioImpianto");
    s->GetChild("IDSistemaEdificioImpianto")->SetAsInteger(ContatoreSistemi);
    s->GetChild("IDCertificato")->SetAsInteger(0);
    return s;
}

// Adds to the element's present value, which lets several generators accumulate in one system. Use
// it for sums only; ratios and factors must be set.
void TSistemiEdificioImpiantoER::Aggiungi(const IXMLNodePtr &Nodo, const std::string &Nome, double Valore)
{
    const IXMLNodePtr n = Nodo->GetChild(Nome);
    n->SetAsFloat(n->GetAsFloat() + Valore);
}

// Returns the system's row for this source code, or creates it, so a code occurs at most once per
// system.
IXMLNodePtr TSistemiEdificioImpiantoER::AddFonteEnergetica(const IXMLNodePtr &Sistema, int Codice)
{
    TXMLDocument *doc = Sistema->GetDocument();
    IXMLNodePtr riga;
    if (!FNamespaceURI.empty()) {
        // In XPath a name without prefix matches only elements without a namespace, so with a
        // namespace the query needs a prefix bound to it first.
        doc->SetSelectionNamespaces("xmlns:ns='" + FNamespaceURI + "'");
        riga = Sistema->SelectSingleNode("ns:FontiEnergeticheUtilizzate[ns:IDTipoFonteEnergetica=" +
                                         std::to_string(Codice) + "]");
    } else {
        riga = Sistema->SelectSingleNode("FontiEnergeticheUtilizzate[IDTipoFonteEnergetica=" + std::to_string(Codice) +
                                         "]");
    }
    if (riga) return riga;
    ++ContatoreFonti;
    riga = Sistema->AddChild("FontiEnergeticheUtilizzate");
    riga->GetChild("IDFontiEnergeticheUtilizzate")->SetAsInteger(ContatoreFonti);
    // Takes the number of the latest system, so Sistema must be the one NuovoSistema returned
    // last.
    riga->GetChild("IDSistemaEdificioImpianto")->SetAsInteger(ContatoreSistemi);
    riga->GetChild("IDTipoFonteEnergetica")->SetAsInteger(Codice);
    return riga;
}

// Adds the quantity to the row of that source but overwrites its factors with those of this call.
// A null Altro leaves the free-text element untouched; an empty string is written.
void TSistemiEdificioImpiantoER::RigaFonte(const IXMLNodePtr &Sistema, int Codice, double Quantita, double FattoreRen,
                                           double FattoreRnen, double FattoreVettore, double FattoreCO2,
                                           const std::string *Altro)
{
    const IXMLNodePtr r = AddFonteEnergetica(Sistema, Codice);
    if (Altro) r->GetChild("AltroFonteEnergeticaUtilizzata")->SetAsString(*Altro);
    Aggiungi(r, "EnergiaTermicaUtile", Quantita);
    r->GetChild("FattoreConversioneEnergiaPrimariaRen")->SetAsFloat(FattoreRen);
    r->GetChild("FattoreConversioneEnergiaPrimariaRnen")->SetAsFloat(FattoreRnen);
    r->GetChild("FattoreConversioneVettore")->SetAsFloat(FattoreVettore);
    r->GetChild("FattoreConversioneCO2")->SetAsFloat(FattoreCO2);
    r->GetChild("IDCertificato")->SetAsInteger(0);
}

// Grid electricity row with the engine's electricity factors; they become 0 if there is no engine
// or no electricity carrier. The carrier factor is 1, as the quantity is already electricity.
void TSistemiEdificioImpiantoER::RigaRete(const IXMLNodePtr &Sistema, int Codice, double Quantita)
{
    const IUNICombustibilePtr ee = FEngine ? FEngine->GetEnergiaElettrica() : nullptr;
    RigaFonte(Sistema, Codice, Quantita, ee ? ee->Getfpren() : 0, ee ? ee->Getfpnren() : 0, 1, ee ? ee->Getfem() : 0,
              nullptr);
}

// On-site electricity counts as fully renewable: factor 1 renewable, 0 non-renewable and no CO2.
void TSistemiEdificioImpiantoER::RigaLocale(const IXMLNodePtr &Sistema, int Codice, double Quantita)
{
    RigaFonte(Sistema, Codice, Quantita, 1, 0, 1, 0, nullptr);
}

// Efficiency in percent of a system that runs on electricity alone: a non-renewable factor of 2
// gives 50. Without a usable factor it is 100.
double TSistemiEdificioImpiantoER::EfficienzaElettrica() const
{
    const IUNICombustibilePtr ee = FEngine ? FEngine->GetEnergiaElettrica() : nullptr;
    const double f = ee ? ee->Getfpnren() : 0;
    return f > kPositivoER ? 1 / f * 100 : 100;
}

// The sequence of calls fixes the numbers of the systems. Each set of summaries must be calculated
// before a writer reads it.
void TSistemiEdificioImpiantoER::Write(const TDatiSistemiER &Dati)
{
    {
        // The thermal summaries serve five passes and are freed at the end of this block, before
        // the ventilation and electric ones are built.
        TImpiantiTermici termici(FCertificazione);
        termici.Calcola();
        WriteSistemiGeneratori(termici, Dati.GeneratoriRiscaldamento, false, Dati.TipologiaProduzioneACS);
        WriteSistemiSimulati(termici, ueServizioRiscaldamento, Dati.TipologiaProduzioneACS);
        WriteSistemiSimulati(termici, ueServizioAcquaCalda, Dati.TipologiaProduzioneACS);
        WriteSistemiGeneratori(termici, Dati.GeneratoriRaffrescamento, true, Dati.TipologiaProduzioneACS);
        WriteSistemiSolareTermico(termici, Dati.SolareTermico);
    }
    if (Dati.VentilazioneVisibile) WriteSistemiVentilazione(Dati.Ventilazione);
    if (Dati.IlluminazioneVisibile) WriteSistemaIlluminazione(Dati.AnnoIlluminazione, Dati.PotenzaIlluminazione);
    TImpiantiElettrici elettrici(FCertificazione);
    elettrici.Calcola();
    WriteSistemiElettrici(elettrici, Dati.GeneratoriElettrici);
}

// Writes either the heating and hot water systems or the cooling ones. A row that differs from the
// previous one in service key, description, code or year opens a new system.
void TSistemiEdificioImpiantoER::WriteSistemiGeneratori(const TImpiantiTermici &Termici,
                                                        const std::vector<TRigaGeneratoreER> &Righe, bool Raffrescamento,
                                                        int TipologiaProduzioneACS)
{
    TSistemaCorrenteER s;
    const double area = Raffrescamento ? FCertificazione->GetSuperficieUtileRaffrescata()
                                       : FCertificazione->GetSuperficieUtile();
    for (const TRigaGeneratoreER &riga : Righe) {
        // Services of this generator that belong to this pass. A row without any is skipped before
        // it can open a system.
        const int m = riga.TipoSistema & (Raffrescamento ? kMaskRaffrescamentoER : kMaskRiscaldamentoER | kMaskACSER);
        if (m == 0) continue;
        // m selects the amounts to read, k the service the system is declared under. With hot
        // water production type 5, a heating generator and a hot water generator with equal
        // description, code and year share k and so one system of service type 4, each adding just
        // its own amounts.
        const int k = !Raffrescamento && TipologiaProduzioneACS == 5 ? (kMaskRiscaldamentoER | kMaskACSER) : m;
        if (!s.Nodo || k != s.Chiave || riga.ERDescrizione != s.Descrizione || riga.CodiceCatasto != s.Codice ||
            riga.AnnoInstallazione != s.Anno) {
            // The reset also drops the zones and the energy sums of the previous system.
            s = TSistemaCorrenteER{};
            s.Nodo = NuovoSistema();
            s.Chiave = k;
            s.Descrizione = riga.ERDescrizione;
            s.Codice = riga.CodiceCatasto;
            s.Anno = riga.AnnoInstallazione;
            s.Nodo->GetChild("IDTipoServizio")->SetAsInteger(GetTipoServizioER(k));
            s.Nodo->GetChild("DescrizioneImpianto")->SetAsString(riga.ERDescrizione);
            s.Nodo->GetChild("AnnoInstallazione")->SetAsInteger(riga.AnnoInstallazione);
            s.Nodo->GetChild("CodiceImpianto")->SetAsString(Utf8Left(riga.CodiceCatasto, 50));
        }
        const TImpiantoTermico *i = Termici.FindByIDGeneratore(riga.ID);
        // Without a summary the system keeps its heading data and receives no amounts from this
        // row.
        if (!i) continue;
        const IXMLNodePtr &n = s.Nodo;
        s.Fabbisogno += SommaServizioER(i->Qnd, m);
        s.Primaria += SommaServizioER(i->EPnren, m);
        Aggiungi(n, "Potenza", SommaServizioER(i->Potenza, m));
        Aggiungi(n, "EnergiaTermicaUtile", SommaServizioER(i->Qgnout, m));
        ScriviZoneER(s, i->ZoneTermiche, area, [&](const std::string &e, double v) { n->GetChild(e)->SetAsFloat(v); });
        // Ratio of the sums so far, so the last generator leaves the final value. Needs of 90 and
        // 30 over primary energies of 100 and 60 give 120 / 160 = 75 percent, not the mean of 90
        // and 50. Without primary energy it is 100.
        n->GetChild("EfficienzaMediaStagionale")
            ->SetAsFloat(s.Primaria > kPositivoER ? s.Fabbisogno / s.Primaria * 100 : 100);

        const IUNIGeneratore &g = *i->Generatore;
        // Input energy less the on-site electricity used by the generator, which goes to the local
        // row below. The three amounts x, y and z add up to Qgnin + Qaux + QauxAltri, so no energy
        // is counted twice.
        const double x = SommaServizioER(i->Qgnin, m) - SommaServizioER(i->QelusedPdC, m);
        if (x > kPositivoER) {
            std::string altro;
            const int codice = GetTipoFonteEnergeticaER(g, k, FCombustibili, altro);
            const IUNICombustibilePtr c = g.GetCombustibile();
            RigaFonte(n, codice, x, c ? c->Getfpren() : 0, c ? c->Getfpnren() : 0, GetFattoreConversioneVettoreER(g),
                      c ? c->Getfem() : 0, &altro);
        }
        // Auxiliary electricity left to the grid, including the plant's share that belongs to no
        // generator. With auxiliaries of 50 + 10 and on-site use of 20 + 5, 35 comes from the grid
        // and 25 goes into z.
        const double y = SommaServizioER(i->Qaux, m) + SommaServizioER(i->QauxAltri, m) -
                         (SommaServizioER(i->QelusedAux, m) + SommaServizioER(i->QelusedAltri, m));
        if (y > kPositivoER) RigaRete(n, GetTipoFonteElettricaReteER(k), y);
        const double z = SommaServizioER(i->QelusedPdC, m) + SommaServizioER(i->QelusedAux, m) +
                         SommaServizioER(i->QelusedAltri, m);
        if (z > kPositivoER) RigaLocale(n, GetTipoFonteElettricaLocaleER(k), z);
        // Qpren gets a row in the heating and hot water pass only, as a fully renewable source.
        if (!Raffrescamento) {
            const double w = SommaServizioER(i->Qpren, m);
            if (w > kPositivoER) {
                const std::string altro = kAmbienteER;
                RigaFonte(n, 1, w, 1, 0, 1, 0, &altro);
            }
        }
    }
}

// Writes at most one system for the given service, from the generators with ID 0. It walks the
// whole list because FindByIDGeneratore would return just the first of several with that ID.
void TSistemiEdificioImpiantoER::WriteSistemiSimulati(const TImpiantiTermici &Termici, TUNIServizio Servizio,
                                                      int TipologiaProduzioneACS)
{
    const int ms = MaskServizioER(Servizio);
    // With production type 5 the system and its source code are declared for both services, while
    // the amounts below are still those of Servizio alone.
    const int set = TipologiaProduzioneACS == 5 ? (kMaskRiscaldamentoER | kMaskACSER) : ms;
    TSistemaCorrenteER s;
    for (int idx = 0; idx < Termici.Count(); ++idx) {
        const TImpiantoTermico &i = Termici.Items(idx);
        if (i.Generatore->GetID() != 0 || !i.Generatore->GetServizi().Contains(Servizio)) continue;
        // Opened at the first match, so a certificate without such generators gets no empty
        // system.
        if (!s.Nodo) {
            s.Nodo = NuovoSistema();
            s.Nodo->GetChild("IDTipoServizio")->SetAsInteger(GetTipoServizioER(set));
            s.Nodo->GetChild("DescrizioneImpianto")->SetAsString("Impianto simulato in quanto assente");
        }
        const IXMLNodePtr &n = s.Nodo;
        s.Fabbisogno += SommaServizioER(i.Qnd, ms);
        s.Primaria += SommaServizioER(i.EPnren, ms);
        Aggiungi(n, "Potenza", SommaServizioER(i.Potenza, ms));
        Aggiungi(n, "EnergiaTermicaUtile", SommaServizioER(i.Qgnout, ms));
        ScriviZoneER(s, i.ZoneTermiche, FCertificazione->GetSuperficieUtile(),
                     [&](const std::string &e, double v) { n->GetChild(e)->SetAsFloat(v); });
        n->GetChild("EfficienzaMediaStagionale")
            ->SetAsFloat(s.Primaria > kPositivoER ? s.Fabbisogno / s.Primaria * 100 : 100);
        std::string altro;
        const int codice = GetTipoFonteEnergeticaER(*i.Generatore, set, FCombustibili, altro);
        const IUNICombustibilePtr c = i.Generatore->GetCombustibile();
        RigaFonte(n, codice, SommaServizioER(i.Qgnin, ms), c ? c->Getfpren() : 0, c ? c->Getfpnren() : 0,
                  GetFattoreConversioneVettoreER(*i.Generatore), c ? c->Getfem() : 0, nullptr);
    }
}

// Solar thermal systems, grouped like the others but without a service key; amounts are totals
// over the services.
void TSistemiEdificioImpiantoER::WriteSistemiSolareTermico(const TImpiantiTermici &Termici,
                                                           const std::vector<TRigaGeneratoreER> &Righe)
{
    TSistemaCorrenteER s;
    for (const TRigaGeneratoreER &riga : Righe) {
        if (!s.Nodo || riga.ERDescrizione != s.Descrizione || riga.CodiceCatasto != s.Codice ||
            riga.AnnoInstallazione != s.Anno) {
            s = TSistemaCorrenteER{};
            s.Nodo = NuovoSistema();
            s.Descrizione = riga.ERDescrizione;
            s.Codice = riga.CodiceCatasto;
            s.Anno = riga.AnnoInstallazione;
            s.Nodo->GetChild("IDTipoServizio")->SetAsInteger(12);
            s.Nodo->GetChild("DescrizioneImpianto")->SetAsString(riga.ERDescrizione);
            s.Nodo->GetChild("AnnoInstallazione")->SetAsInteger(riga.AnnoInstallazione);
            s.Nodo->GetChild("CodiceImpianto")->SetAsString(Utf8Left(riga.CodiceCatasto, 50));
        }
        const TImpiantoTermico *i = Termici.FindByIDGeneratore(riga.ID);
        if (!i) continue;
        const IXMLNodePtr &n = s.Nodo;
        Aggiungi(n, "SuperficieCaptante", TotaleER(i->SuperficieCaptazione));
        Aggiungi(n, "EnergiaProdotta", TotaleER(i->Qgnin));
        Aggiungi(n, "EnergiaAutoconsumata", TotaleER(i->Qgnout));
        // Set from the two running totals, so it must follow both additions. Produced 100 and used
        // 70 give 30; a second generator with 50 and 40 makes it 150 - 110 = 40.
        n->GetChild("EnergiaEsportata")
            ->SetAsFloat(n->GetChild("EnergiaProdotta")->GetAsFloat() - n->GetChild("EnergiaAutoconsumata")->GetAsFloat());
    }
}

// Here a row's ID is that of a heating plant, and the installation year alone separates the
// systems. Rows of one year must be adjacent to share a system.
void TSistemiEdificioImpiantoER::WriteSistemiVentilazione(const std::vector<TRigaVentilazioneER> &Righe)
{
    TImpiantiVentilazione ventilazione(FCertificazione);
    ventilazione.Calcola();
    TSistemaCorrenteER s;
    for (const TRigaVentilazioneER &riga : Righe) {
        if (!s.Nodo || riga.AnnoInstallazioneVentilazione != s.Anno) {
            s = TSistemaCorrenteER{};
            s.Nodo = NuovoSistema();
            s.Anno = riga.AnnoInstallazioneVentilazione;
            s.Nodo->GetChild("IDTipoServizio")->SetAsInteger(8);
            s.Nodo->GetChild("DescrizioneImpianto")->SetAsString("Impianto di ventilazione meccanica");
            s.Nodo->GetChild("AnnoInstallazione")->SetAsInteger(s.Anno);
        }
        const TImpiantoVentilazione *v = ventilazione.FindByIDCentrale(riga.ID);
        if (!v) continue;
        const IXMLNodePtr &n = s.Nodo;
        Aggiungi(n, "Potenza", v->Potenza->Sum());
        ScriviZoneER(s, v->ZoneTermiche, FCertificazione->GetSuperficieUtile(),
                     [&](const std::string &e, double x) { n->GetChild(e)->SetAsFloat(x); });
        n->GetChild("EfficienzaMediaStagionale")->SetAsFloat(EfficienzaElettrica());
        // Auxiliary electricity not covered on site goes to source code 91, the covered part to
        // 92.
        const double y = RoundDecimals(2, v->Qaux->Sum() - v->Qelused->Sum());
        if (y > kPositivoER) RigaRete(n, 91, y);
        const double z = RoundDecimals(2, v->Qelused->Sum());
        if (z > kPositivoER) RigaLocale(n, 92, z);
    }
}

// Writes one system for the whole certificate, with its full area and hence 100 percent, even if
// lighting uses no energy. Missing energy collections count as zero, and then no source row is
// added.
void TSistemiEdificioImpiantoER::WriteSistemaIlluminazione(int Anno, double Potenza)
{
    const IXMLNodePtr n = NuovoSistema();
    n->GetChild("IDTipoServizio")->SetAsInteger(9);
    n->GetChild("DescrizioneImpianto")->SetAsString("Impianto di illuminazione");
    n->GetChild("AnnoInstallazione")->SetAsInteger(Anno);
    n->GetChild("Potenza")->SetAsFloat(RoundDecimals(2, Potenza));
    n->GetChild("SuperficieUtile")->SetAsFloat(FCertificazione->GetSuperficieUtile());
    n->GetChild("SuperficieUtileMedia")->SetAsFloat(100);
    n->GetChild("EfficienzaMediaStagionale")->SetAsFloat(EfficienzaElettrica());
    const IUNIServiziDoubleCollectionPtr qaux = FCertificazione->GetQaux(), qelused = FCertificazione->GetQelused();
    const double aux = qaux ? qaux->GetServizio(ueServizioIlluminazione)->Sum() : 0;
    const double used = qelused ? qelused->GetServizio(ueServizioIlluminazione)->Sum() : 0;
    const double y = RoundDecimals(2, aux - used);
    if (y > kPositivoER) RigaRete(n, 95, y);
    const double z = RoundDecimals(2, used);
    if (z > kPositivoER) RigaLocale(n, 96, z);
}

// Photovoltaic systems, grouped by adjacent rows with equal description and year. Power comes from
// the row, energies from the calculated summary, so a generator without a summary adds neither.
void TSistemiEdificioImpiantoER::WriteSistemiElettrici(const TImpiantiElettrici &Elettrici,
                                                       const std::vector<TRigaElettricaER> &Righe)
{
    TSistemaCorrenteER s;
    for (const TRigaElettricaER &riga : Righe) {
        if (!s.Nodo || riga.ERDescrizione != s.Descrizione || riga.AnnoInstallazione != s.Anno) {
            s = TSistemaCorrenteER{};
            s.Nodo = NuovoSistema();
            s.Descrizione = riga.ERDescrizione;
            s.Anno = riga.AnnoInstallazione;
            s.Nodo->GetChild("IDTipoServizio")->SetAsInteger(11);
            s.Nodo->GetChild("DescrizioneImpianto")->SetAsString(riga.ERDescrizione);
            s.Nodo->GetChild("AnnoInstallazione")->SetAsInteger(riga.AnnoInstallazione);
        }
        const TImpiantoElettrico *i = Elettrici.FindByIDGeneratore(riga.ID);
        if (!i) continue;
        const IXMLNodePtr &n = s.Nodo;
        const double U = i->Qelused->GetTotale()->Sum(), X = i->Qelsurplus->GetTotale()->Sum();
        // The system's power is that of all its generators, as its energies are.
        Aggiungi(n, "Potenza", riga.Potenza);
        // Production is the used part plus the surplus, for this certificate's share: 300 used and
        // 200 surplus are written as 500 produced, 300 used and 200 exported.
        Aggiungi(n, "EnergiaProdotta", RoundDecimals(2, U + X));
        Aggiungi(n, "EnergiaAutoconsumata", RoundDecimals(2, U));
        Aggiungi(n, "EnergiaEsportata", RoundDecimals(2, X));
    }
}

}  // namespace kelvo::certificates::emiliaromagna

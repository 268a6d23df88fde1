/*
 * Prepares the Abruzzo energy certificate and turns it into one CSV line of 133 fields whose
 * meaning rests on position alone. LoadData puts proposals taken from the calculated results into
 * the empty columns of Certificazioni. ReadImprovements and ReadPlants copy the stored measures
 * and the plant data into Interventi, PrestazioneRaggiungibile and Impianti. MissingData and
 * CSVFields use those copies without refreshing them, so the two readers must run first. CSVFields
 * builds the values in order, and CSVLine and ExportCSV quote and join them, the latter as
 * Windows-1252 bytes.
 */
#include "AttestatoPrestazioneAbruzzo.h"

#include "certificates/CertificatesLocali.h"
#include "certificates/veneto/AttestatoPrestazioneVeneto.h"
#include "document/dmDocument.h"
#include "engine/core/MathUtils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "framework/KelvoUtils.h"
#include "framework/KelvoUtilsXML.h"
#include "framework/SafeFiles.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelvo::certificates {

namespace abruzzo_impl {

// A closed dataset or a column that does not exist reads as Null instead of raising, so callers
// can ask for a column without checking that the table has it. Null therefore means "no column" as
// well as "no value"; code that writes has to call FindField itself.
Variant CampoAbruzzo(const db::TDataSet &D, const std::string &Nome)
{
    const db::TField *f = D.Active() ? D.FindField(Nome) : nullptr;
    return f ? f->Value() : Variant::Null();
}

bool NullAbruzzo(const Variant &V) { return V.IsNullOrEmpty(); }

// The text the registry expects of a column: empty for Null, a whole number without decimals.
std::string TestoAbruzzo(const Variant &V)
{
    if (V.IsNullOrEmpty()) return {};
    return V.AsString();
}

// A series the calculation did not produce counts as zero, so sums and quotients in CSVFields need
// no null test of their own.
double AnnualeAbruzzo(const engine::IUNIDoubleCollectionPtr &S) { return S ? S->Sum() : 0.0; }

// The number with "." or the program's separator, exactly Decimals decimals,
// rounded half away from zero. A value that is no number stops the export:
// the registry would refuse "INF" or "NAN", and a certifier must see why.
std::string NumeroAbruzzo(double Valore, int Decimali, int Campo, bool Regionale = false)
{
    // The check comes before rounding because callers divide by surface or volume without testing
    // them for zero: 0/0 or 5/0 ends here, and Campo, the field's position counted from 1, tells
    // the user which value failed.
    if (!std::isfinite(Valore))
        throw EWarning("Campo " + std::to_string(Campo) +
                       " del file CSV: il valore calcolato non \u00e8 un numero (superficie o volume nulli?)");
    // The comparison with zero also catches negative zero: -0.001 at two decimals rounds to -0,
    // which printf would write as "-0.00"; replacing it with 0.0 gives "0.00".
    const double r = engine::RoundToDecimals(Decimali, Valore);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", Decimali, r == 0 ? 0.0 : r);
    std::string s = buf;
    // Regionale swaps the point for the separator in the program's settings. With a comma, 1234.5
    // becomes "1234,50", and QuotedCSVField then encloses it in quotes so that the comma does not
    // split the field.
    if (Regionale) {
        const char sep = framework::KelvoFormatSettings().DecimalSeparator;
        for (char &c : s)
            if (c == '.') c = sep;
    }
    return s;
}

// Each zone of the certified units, in order.
template <class F>
void OgniZonaAbruzzo(const engine::IUNICertificazionePtr &R, F &&Visita)
{
    // Null results, a null list, a unit without an object or a unit without zones are passed over,
    // so the visitor simply is not called. Zones that are not TUNIZonaTermica are skipped too. The
    // visitor has no way to stop the walk: one that has its answer must return early by itself, as
    // GetRenewableElectricType does.
    if (!R) return;
    const engine::IUNISubalterniItemsPtr items = R->GetSubalterni();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const engine::IUNISubalternoPtr s = items->GetItem(i)->GetSubalterno();
        const engine::IUNIZoneTermichePtr zone = s ? s->GetZoneTermiche() : nullptr;
        for (int j = 0; zone && j < zone->GetCount(); ++j)
            if (const auto *z = dynamic_cast<const engine::TUNIZonaTermica *>(zone->GetItem(j).get())) Visita(*z);
    }
}

// The user's heating plants linked to the certified zones (any service), each once.
std::vector<engine::IUNICentraleTermicaPtr> CentraliAbruzzo(const engine::IUNICertificazionePtr &R)
{
    std::vector<engine::IUNICentraleTermicaPtr> r;
    OgniZonaAbruzzo(R, [&](const engine::TUNIZonaTermica &z) {
        const engine::IUNICentraliTermicheItemsPtr links = z.GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k) {
            const engine::IUNICentraleTermicaPtr c = links->GetItem(k)->GetCentraleTermica();
            // Several zones may link the same plant, and the search by pointer keeps it from being
            // listed twice. Plants whose ID is not positive are left out. The order is that of
            // first meeting, which follows the order of units and zones.
            if (c && c->GetID() > 0 && std::find(r.begin(), r.end(), c) == r.end()) r.push_back(c);
        }
    });
    return r;
}

// One service out of the five is enough. GetRenewableThermalType uses this to ignore generators
// that are present in a plant but assigned to no service. G must not be null.
bool HaServiziAbruzzo(const engine::IUNIGeneratorePtr &G)
{
    using enum engine::TUNIServizio;
    for (engine::TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento,
                                   ueServizioVentilazione, ueServizioIlluminazione})
        if (G->GetServizi().Contains(s)) return true;
    return false;
}

bool PompaGeotermicaAbruzzo(const engine::IUNIGeneratorePtr &G)
{
    // The cast gives null for a generator that is no heat pump, so the function answers false for
    // it. Only the two ground-source types count, with air or with water on the delivery side.
    const auto p = std::dynamic_pointer_cast<engine::IUNIPompaDiCalore>(G);
    return p && (p->GetTipo() == engine::TUNIPompaDiCaloreTipo::uePompaDiCaloreTerrenoAria ||
                 p->GetTipo() == engine::TUNIPompaDiCaloreTipo::uePompaDiCaloreTerrenoAcqua);
}

// These names are pieces of column names, not captions: "Costruttore" is a column by itself and
// also gives "ABCostruttoreCognome" and "IndirizzoCostruttore". Their order fixes which block of
// eight each subject takes in fields 91-122, so reordering them changes the exported line.
const char *const kSoggettiAbruzzo[] = {"ProgettistaArchitettonico", "ProgettistaImpianti", "Costruttore",
                                        "DirettoreLavori"};

// The registry's format fixes this text. The export serves the rules before
// 1 October 2015 only (from then on the national dialog certifies), the days
// of the 2009 national guidelines it cites.
constexpr const char *kMetodoAbruzzo = "Norme UNI/TS 11300  D.M. 26/06/2009 - Allegato A - paragrafo 6.1";

} // namespace abruzzo_impl

using namespace abruzzo_impl;

// ---------------------------------------------------------------------------

const TListaAbruzzo &TipiRichiestaAbruzzo()
{
    // Here the ID itself is exported, as field 17, while the text is not. ID 1 has a special role:
    // LoadData forces it and TipiRichiestaOfferti separates it from the others. The list is built
    // at the first call and lives until the program ends, so the returned reference stays valid.
    static const TListaAbruzzo l = {{1, "Nuova costruzione", false},
                                    {2, "Passaggio di propriet\u00e0", true},
                                    {3, "Riqualificazione energetica", false},
                                    {4, "Nuova locazione", true}};
    return l;
}

const TListaAbruzzo &TipiRiscaldamentoAbruzzo()
{
    // The certificate stores the ID, but CSVFields writes the description into the line. Changing
    // a text here changes the exported file, and changing an ID leaves stored certificates
    // pointing to another entry or to none.
    static const TListaAbruzzo l = {{1, "Autonomo cds (camera stagna condensazione)"},
                                    {2, "Autonomo (camera stagna)"},
                                    {5, "Teleriscaldamento"},
                                    {11, "Altro"},
                                    {22, "Centralizzato (camera stagna)"},
                                    {23, "Centralizzato cds (camera stagna condensazione)"},
                                    {24, "Centralizzato (camera aperta)"},
                                    {25, "Autonomo (camera aperta)"},
                                    {26, "Pompa di calore acqua-acqua"},
                                    {27, "Pompa di calore acqua-aria"},
                                    {28, "Pompa di calore aria-aria"},
                                    {29, "Pompa di calore aria-acqua"},
                                    {30, "Pompa di calore con sonde geotermiche-aria"},
                                    {31, "Pompa di calore con sonde geotermiche-acqua"}};
    return l;
}

const TListaAbruzzo &TipiACSAbruzzo()
{
    // IDs that also appear in the heating list carry the same text there, so the two must be kept
    // aligned. The IDs 3, 4 and 6 exist only for hot water, while the detailed heat pump entries
    // from 26 to 31 exist only for heating.
    static const TListaAbruzzo l = {{1, "Autonomo cds (camera stagna condensazione)"},
                                    {2, "Autonomo (camera stagna)"},
                                    {3, "Camera aperta"},
                                    {4, "Pompa di calore"},
                                    {5, "Teleriscaldamento"},
                                    {6, "Boiler elettrico"},
                                    {11, "Altro"},
                                    {22, "Centralizzato (camera stagna)"},
                                    {23, "Centralizzato cds (camera stagna condensazione)"},
                                    {24, "Centralizzato (camera aperta)"},
                                    {25, "Autonomo (camera aperta)"}};
    return l;
}

const TListaAbruzzo &CombustibiliAbruzzo()
{
    // The IDs 1 to 7 are the values ProposedFuel returns, so the two must change together. The
    // text goes into the line as written here.
    static const TListaAbruzzo l = {{1, "GAS NATURALE"}, {2, "GPL"},      {3, "GASOLIO"},          {4, "OLIO COMBUSTIBILE"},
                                    {5, "BIOMASSA"},     {6, "ENERGIA ELETTRICA"}, {7, "ALTRO"}};
    return l;
}

const TListaAbruzzo &RinnovabiliElettricheAbruzzo()
{
    // GetRenewableElectricType proposes only 13 or 11; 12 has to be chosen by hand.
    static const TListaAbruzzo l = {{11, "Altro"}, {12, "Minieolico"}, {13, "Fotovoltaico"}};
    return l;
}

const TListaAbruzzo &RinnovabiliTermicheAbruzzo()
{
    // GetRenewableThermalType returns these four IDs as literals, so a renumbering here must be
    // repeated there.
    static const TListaAbruzzo l = {{11, "Altro"}, {14, "Biomassa"}, {15, "Geotermia"}, {16, "Solare"}};
    return l;
}

// Finds the text by linear search on the ID. With the fuel list, 3 gives "GASOLIO", while 99, Null
// or a value that cannot be read as an integer gives an empty text, so a bad code leaves an empty
// field instead of stopping the export.
std::string DescrizioneAbruzzo(const TListaAbruzzo &Lista, const Variant &Codice)
{
    if (Codice.IsNullOrEmpty()) return {};
    int id = 0;
    try {
        id = Codice.AsInteger();
    } catch (const std::exception &) {
        return {};
    }
    for (const TVoceAbruzzo &v : Lista)
        if (v.ID == id) return v.Descrizione;
    return {};
}

// ---------------------------------------------------------------------------

namespace abruzzo {

int GetVeNetPlantType(const engine::IUNIGeneratorePtr &G, int Kind, bool Centralizzato)
{
    // The registry's plant lists are the Veneto ones.
    return certificates::GetVeNetPlantType(G, Kind, Centralizzato);
}

// Turns the Null of "nothing to propose" into -1, which Proponi discards as a negative code.
// LoadData passes Kind 0 for heating and 1 for hot water, together with the generators of that
// same service.
int ProposedPlantType(const std::vector<engine::IUNIGeneratorePtr> &Generatori, int Kind,
                      const std::set<int> &Centralizzate)
{
    const Variant v = TipoImpiantoProposto(Generatori, Kind, Centralizzate);
    return v.IsNullOrEmpty() ? -1 : v.AsInteger();
}

// Answers 13, photovoltaic, when a zone is linked to an electric plant that has generators and one
// of the zone's own heating plants uses that same electric plant. Both links must lead to the same
// object: an electric plant known to the zone alone is not enough. In the other cases, including
// null results, the answer is 11, so this function always has a proposal.
int GetRenewableElectricType(const engine::IUNICertificazionePtr &Risultati)
{
    bool fv = false;
    OgniZonaAbruzzo(Risultati, [&](const engine::TUNIZonaTermica &z) {
        // The walk over the zones cannot be interrupted, so once the answer is found the remaining
        // calls return at once.
        if (fv) return;
        const engine::IUNICentraleElettricaItemPtr el = z.GetCentraleElettrica();
        const engine::IUNICentraleElettricaPtr plant = el ? el->GetCentraleElettrica() : nullptr;
        if (!plant || !plant->GetGeneratori() || plant->GetGeneratori()->GetCount() == 0) return;
        const engine::IUNICentraliTermicheItemsPtr links = z.GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount() && !fv; ++k) {
            const engine::IUNICentraleTermicaPtr c = links->GetItem(k)->GetCentraleTermica();
            const engine::IUNICentraleElettricaItemPtr own = c ? c->GetCentraleElettrica() : nullptr;
            if (own && own->GetCentraleElettrica() == plant) fv = true;
        }
    });
    return fv ? 13 : 11;
}

int GetRenewableThermalType(const engine::IUNICertificazionePtr &Risultati)
{
    const std::vector<engine::IUNICentraleTermicaPtr> centrali = CentraliAbruzzo(Risultati);
    // 11 is both the starting value and the answer for a mix of sources. Solar generators are
    // looked for first, across the plants, so that the second pass can tell whether biomass or
    // geothermal is the only source or comes on top of another.
    int r = 11;
    for (const auto &c : centrali) {
        const engine::IUNIGeneratoriPtr gen = c->GetGeneratori();
        for (int g = 0; gen && g < gen->GetCount(); ++g) {
            const engine::IUNIGeneratorePtr x = gen->GetItem(g);
            if (std::dynamic_pointer_cast<engine::IUNIGeneratoreST>(x) && HaServiziAbruzzo(x)) {
                r = 16;
                break;
            }
        }
    }
    for (const auto &c : centrali) {
        const engine::IUNIGeneratoriPtr gen = c->GetGeneratori();
        bool fine = false;
        for (int g = 0; gen && g < gen->GetCount() && !fine; ++g) {
            const engine::IUNIGeneratorePtr x = gen->GetItem(g);
            // A generator without services must not influence the type, so it is dropped before
            // its kind is looked at.
            if (!HaServiziAbruzzo(x)) continue;
            if (std::dynamic_pointer_cast<engine::IUNIGeneratoreBiomasse>(x)) {
                // Biomass is kept if nothing else was found before it. In a plant with solar
                // collectors and a wood boiler, r is already 16 when the boiler is reached, so it
                // falls back to 11, "Altro".
                if (r == 11 || r == 14) r = 14;
                else {
                    r = 11;
                    // The loop over this plant has to end here because 11 also reads as "nothing
                    // found yet": a second biomass generator after the mix would otherwise turn
                    // the 11 into 14.
                    fine = true;
                    continue;
                }
            }
            // Ground-source heat pumps follow the same rule with 15: alone they give 15, and after
            // a biomass generator that set r to 14 they give 11.
            if (PompaGeotermicaAbruzzo(x)) {
                if (r == 11 || r == 15) r = 15;
                else {
                    r = 11;
                    fine = true;
                }
            }
        }
    }
    return r;
}

int ProposedFuel(const std::vector<engine::IUNIGeneratorePtr> &Generatori)
{
    // Maps the energy carrier common to the generators to an ID of CombustibiliAbruzzo. Without a
    // carrier the result is -1, which Proponi ignores, so the column stays empty for the user to
    // fill in.
    switch (VettoreGeneratori(Generatori)) {
    case TVettoreRegionale::Metano: return 1;
    case TVettoreRegionale::Gpl: return 2;
    case TVettoreRegionale::Gasolio: return 3;
    case TVettoreRegionale::OlioCombustibile: return 4;
    case TVettoreRegionale::Biomassa: return 5;
    case TVettoreRegionale::Elettricita: return 6;
    case TVettoreRegionale::Altro: return 7;
    case TVettoreRegionale::Nessuno: break;
    }
    return -1;
}

std::string QuotedCSVField(const std::string &Campo)
{
    // Quotes are added for a comma, a double quote, a space or a control character. The loop
    // variable is unsigned because, where char is signed, the bytes of accented letters would be
    // negative, pass the "<= 32" test and put quotes around text that does not need them.
    bool quota = false;
    for (unsigned char c : Campo)
        if (c == ',' || c == '"' || c <= 32) quota = true;
    if (!quota) return Campo;
    // Inner quotes are doubled, so a "b" becomes "a ""b""". An empty field never gets here and is
    // written as nothing between two commas.
    std::string r = "\"";
    for (char c : Campo) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

std::string DataAbruzzo(const Variant &Data)
{
    // A date value of zero counts as not set and gives an empty field, as Null does. Otherwise day
    // and month are padded to two digits: 5 March 2014 gives 05/03/2014.
    if (Data.IsNullOrEmpty() || Data.AsDateTime() == 0) return {};
    const DateParts d = DecodeDate(Data.AsDateTime());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
    return buf;
}

} // namespace abruzzo

// ---------------------------------------------------------------------------

TAttestatoPrestazioneAbruzzo::TAttestatoPrestazioneAbruzzo(document::TDocument &Doc)
    : TAttestatoPrestazioneEnergetica(Doc, true)
{
}

// Writes only into a column that exists and is still empty, so what the user chose earlier is
// never replaced by a proposal. The dataset enters edit mode only when there is something to
// write: opening a certificate that is already filled in does not make it look modified.
void TAttestatoPrestazioneAbruzzo::Proponi(const std::string &Colonna, int Codice)
{
    // The proposal is only in the edit buffer: "Annulla" drops it, "Applica" keeps it.
    if (Codice < 0 || !Certificazioni.FindField(Colonna) || !CampoAbruzzo(Certificazioni, Colonna).IsNullOrEmpty())
        return;
    if (!InEdit(Certificazioni)) Certificazioni.Edit();
    Certificazioni.FieldByName(Colonna).SetValue(Codice);
}

void TAttestatoPrestazioneAbruzzo::LoadData()
{
    // The base class must load first, because the code below reads Certificazioni, DatiGenerali,
    // Risultati and Residenziale and then adjusts the service choices.
    TAttestatoPrestazioneEnergetica::LoadData();
    using enum engine::TUNIServizio;
    ServizioAbilitato[2] = false;
    // The proposals come from the generators in the results, so before a calculation there is
    // nothing to propose and the columns stay as stored.
    if (Risultati) {
        const auto riscaldamento = GetServiceGenerators(Risultati, ueServizioRiscaldamento);
        const auto acs = GetServiceGenerators(Risultati, ueServizioAcquaCalda);
        const std::set<int> centralizzate = CentraliCentralizzate(Document);
        Proponi("VeNetTipoRiscaldamento", abruzzo::ProposedPlantType(riscaldamento, 0, centralizzate));
        Proponi("VeNetTipoACS", abruzzo::ProposedPlantType(acs, 1, centralizzate));
        Proponi("VeNetCombustibileRiscaldamento", abruzzo::ProposedFuel(riscaldamento));
        Proponi("VeNetCombustibileACS", abruzzo::ProposedFuel(acs));
        Proponi("VeNetRinnTipoElettrica", abruzzo::GetRenewableElectricType(Risultati));
        Proponi("VeNetRinnTipoTermica", abruzzo::GetRenewableThermalType(Risultati));
        // Certificates may hold a subject's full name in one column, while the registry wants
        // surname and name apart. The split runs only while the surname column is blank, so a
        // surname already entered is kept.
        for (const char *s : kSoggettiAbruzzo) {
            const std::string cognome = std::string("AB") + s + "Cognome", nome = std::string("AB") + s + "Nome";
            if (!Certificazioni.FindField(cognome) || !Trimmed(Text(CampoAbruzzo(Certificazioni, cognome))).empty())
                continue;
            const std::string tutto = Text(CampoAbruzzo(Certificazioni, s));
            if (Trimmed(tutto).empty()) continue;
            const size_t blank = tutto.find(' ');
            if (!InEdit(Certificazioni)) Certificazioni.Edit();
            // The text up to the first blank becomes the surname and the rest the name: "Alfa Beta
            // Gamma" gives "Alfa" and "Beta Gamma". A single word is all surname, and the name
            // column is set to Null.
            Certificazioni.FieldByName(cognome).SetValue(blank == std::string::npos ? tutto : tutto.substr(0, blank));
            const std::string resto = blank == std::string::npos ? std::string() : tutto.substr(blank + 1);
            Certificazioni.FieldByName(nome).SetValue(resto.empty() ? Variant::Null() : Variant(resto));
        }
        // A residential building leaves no choice of classified services: the selection goes back
        // to 0 and the three choices are disabled. The 0 also decides field 57, which is "TRUE"
        // for values up to zero.
        if (Residenziale) {
            ServiziClassificazione = 0;
            ServizioAbilitato = {false, false, false};
        }
    }
    const Variant tipo = CampoAbruzzo(DatiGenerali, "TipoIntervento");
    // When the general data say TipoIntervento 1, the request type is not free and must be 1. The
    // column is corrected even if it holds another value, unlike the proposals, but it is written
    // only when it differs, so that a correct certificate does not enter edit mode.
    FTipoRichiestaFisso = !tipo.IsNullOrEmpty() && tipo.AsInteger() == 1;
    if (FTipoRichiestaFisso) {
        const Variant v = CampoAbruzzo(Certificazioni, "ABTipoRichiesta");
        if (v.IsNullOrEmpty() || v.AsInteger() != 1) {
            if (!InEdit(Certificazioni)) Certificazioni.Edit();
            Certificazioni.FieldByName("ABTipoRichiesta").SetValue(1);
        }
    }
    // Set outside the test on the results, so the address is there even before a calculation.
    IndirizzoEdificio = IndirizzoAbruzzo();
}

std::string TAttestatoPrestazioneAbruzzo::IndirizzoAbruzzo() const
{
    const auto g = [&](const char *n) { return Trimmed(Text(CampoAbruzzo(DatiGenerali, n))); };
    return framework::FormatAddress(g("Comune"), g("Indirizzo"), g("Civico"), g("CAP"));
}

std::vector<TVoceAbruzzo> TAttestatoPrestazioneAbruzzo::TipiRichiestaOfferti() const
{
    std::vector<TVoceAbruzzo> r;
    // Offers either ID 1 alone, when LoadData fixed the request type, or 2, 3 and 4. The two sets
    // never overlap, so the user cannot pick a new construction when the general data do not say
    // so.
    for (const TVoceAbruzzo &v : TipiRichiestaAbruzzo())
        if (FTipoRichiestaFisso ? v.ID == 1 : v.ID != 1) r.push_back(v);
    return r;
}

void TAttestatoPrestazioneAbruzzo::ImportSubjectIntoCertificate(const std::string &Colonna, const std::string &Cognome,
                                                                const std::string &Nome, const db::TDataSet &Soggetto)
{
    // The surname column AB<subject>Cognome; a subject's single-name column
    // (an import started from it) stands for the same subject.
    std::string prefisso = Colonna.rfind("AB", 0) == 0 ? Colonna : "AB" + Colonna;
    // Both forms of the argument lead to the same stem: "ABCostruttoreCognome" and "Costruttore"
    // give "ABCostruttore". The 7 is the length of "Cognome".
    if (const size_t at = prefisso.find("Cognome"); at != std::string::npos) prefisso.erase(at, 7);
    const std::string cognomeCol = prefisso + "Cognome";
    if (!InEdit(Certificazioni)) Certificazioni.Edit();
    // Columns the table does not have are skipped without an error. Those that exist are
    // overwritten even with Null, so details of the previous subject do not remain beside the new
    // name.
    const auto set = [&](const std::string &c, const Variant &v) {
        if (Certificazioni.FindField(c)) Certificazioni.FieldByName(c).SetValue(v);
    };
    set(cognomeCol, Cognome.empty() ? Variant::Null() : Variant(Cognome));
    set(prefisso + "Nome", Nome.empty() ? Variant::Null() : Variant(Nome));
    set(prefisso + "Comune", CampoAbruzzo(Soggetto, "Comune"));
    set(prefisso + "Provincia", CampoAbruzzo(Soggetto, "Provincia"));
    std::string base = prefisso;
    // The table names its columns in two ways: surname, name, town and province start with "AB",
    // whereas address, telephone and e-mail put the subject at the end, without "AB". Hence
    // "ABCostruttore" is reduced to "Costruttore" to reach "IndirizzoCostruttore". The subject's
    // "Mail" goes into "Email".
    if (const size_t at = base.find("AB"); at != std::string::npos) base.erase(at, 2);
    set("Indirizzo" + base, CampoAbruzzo(Soggetto, "Indirizzo"));
    set("Telefono" + base, CampoAbruzzo(Soggetto, "Telefono"));
    set("Email" + base, CampoAbruzzo(Soggetto, "Mail"));
}

TAttestatoPrestazioneEnergetica::TSoggettoEsportato
TAttestatoPrestazioneAbruzzo::DatiEsportazione(const std::string &Colonna) const
{
    // A request made from a single-name column is redirected to the matching surname column, so
    // the base class works on the split data: "Costruttore" becomes "ABCostruttoreCognome". Other
    // columns pass through unchanged.
    for (const char *s : kSoggettiAbruzzo)
        if (Colonna == s) return TAttestatoPrestazioneEnergetica::DatiEsportazione(std::string("AB") + s + "Cognome");
    return TAttestatoPrestazioneEnergetica::DatiEsportazione(Colonna);
}

void TAttestatoPrestazioneAbruzzo::ImportComuneIntoSubject(const std::string &ColonnaComune, const std::string &Nome,
                                                           const std::string &Provincia)
{
    if (!Certificazioni.FindField(ColonnaComune)) return;
    if (!InEdit(Certificazioni)) Certificazioni.Edit();
    Certificazioni.FieldByName(ColonnaComune).SetValue(Nome.empty() ? Variant::Null() : Variant(Nome));
    // The province column is found by replacing the word "Comune" in the name:
    // "ABCostruttoreComune" leads to "ABCostruttoreProvincia". The name passed in must therefore
    // contain that word. The 6 is its length.
    std::string prov = ColonnaComune;
    if (const size_t at = prov.find("Comune"); at != std::string::npos) prov.replace(at, 6, "Provincia");
    if (Certificazioni.FindField(prov))
        Certificazioni.FieldByName(prov).SetValue(Provincia.empty() ? Variant::Null() : Variant(Provincia));
}

// ---------------------------------------------------------------------------

void TAttestatoPrestazioneAbruzzo::ReadImprovements()
{
    // Both results are reset before the column is read, so a second call does not append to the
    // first one's rows, and an empty column leaves no old values to be exported.
    Interventi.clear();
    PrestazioneRaggiungibile = TInterventoAbruzzo();
    const std::string testo = Text(CampoAbruzzo(Certificazioni, "Interventi"));
    if (Trimmed(testo).empty()) return;
    TXMLDocument xml;
    xml.LoadFromBytes(testo, "");
    const IXMLNodePtr root = xml.EnsureRoot();
    // Joins the index and the class into one text: Q 85.5 with class B gives "85,50/B" when the
    // program's separator is a comma. A missing Q counts as 0 and a missing class leaves nothing
    // after the slash, while the return time is copied as text without being checked as a number.
    const auto leggi = [](const IXMLNodePtr &e, TInterventoAbruzzo &r) {
        double q = 0;
        if (const IXMLNodePtr n = e->FindChild("Q")) q = n->GetAsFloat();
        const IXMLNodePtr classe = e->FindChild("Classe");
        r.Prestazione = NumeroAbruzzo(q, 2, 28, true) + "/" + (classe ? classe->GetText() : std::string());
        const IXMLNodePtr tr = e->FindChild("TR");
        r.TempoRitorno = tr ? tr->GetText() : std::string();
    };
    if (const IXMLNodePtr lista = root->FindChild("Interventi"))
        for (int i = 0; i < lista->GetChildCount(); ++i) {
            // Only the named rows: a blank row of the grid is no measure.
            const IXMLNodePtr e = lista->GetChild(i);
            const IXMLNodePtr nome = e->FindChild("Nome");
            if (!nome || nome->GetText().empty()) continue;
            TInterventoAbruzzo r;
            r.Testo = nome->GetText();
            leggi(e, r);
            Interventi.push_back(std::move(r));
        }
    // The overall result is read only if at least one named measure exists. Otherwise
    // PrestazioneRaggiungibile stays at its default, and fields 28, 54 and 55 take that.
    if (!Interventi.empty())
        if (const IXMLNodePtr per = root->FindChild("PER")) leggi(per, PrestazioneRaggiungibile);
}

void TAttestatoPrestazioneAbruzzo::ReadPlants()
{
    // The order heating, hot water, cooling is shared by Impianti, GruppoVisibile, Potenze and the
    // table in MissingData, which are all indexed by the same s.
    const char *anni[] = {"AnnoInstallazioneRiscaldamento", "AnnoInstallazioneACS", "AnnoInstallazioneRaff"};
    for (size_t s = 0; s < 3; ++s) {
        TImpiantoAbruzzo &p = Impianti[s];
        // Resetting the entry first means that a plant which is no longer visible keeps neither
        // its old year nor its old power.
        p = TImpiantoAbruzzo();
        p.Assente = !GruppoVisibile[s];
        if (p.Assente) continue;
        const Variant anno = CampoAbruzzo(Certificazioni, anni[s]);
        // An empty year becomes 0, which MissingData then rejects because it is below 1000.
        p.Anno = anno.IsNullOrEmpty() ? 0 : anno.AsInteger();
        // The power the plants give, not the displayed text read back.
        p.Potenza = Potenze[s].IsNullOrEmpty() ? 0.0 : Potenze[s].AsFloat();
    }
}

std::vector<std::string> TAttestatoPrestazioneAbruzzo::MissingData() const
{
    // Collects the messages without stopping at the first, in the order of the checks; an empty
    // list means that no check failed. The plant checks read Impianti, so ReadPlants has to be
    // called before.
    std::vector<std::string> r;
    const auto dg = [&](const char *n) { return CampoAbruzzo(DatiGenerali, n); };
    const auto c = [&](const char *n) { return CampoAbruzzo(Certificazioni, n); };
    const auto vuoto = [](const Variant &v) { return Text(v).empty(); };
    if (vuoto(dg("Indirizzo"))) r.push_back("Indirizzo edificio mancante");
    if (vuoto(dg("CAP"))) r.push_back("CAP edificio mancante");
    // Only the first owner is checked, the same row that CSVFields exports in fields 18-25.
    const int owner = RigheProprietari.Count() > 0 ? 0 : -1;
    const auto p = [&](const char *n) { return RigheProprietari.Valore(owner, n); };
    const std::pair<const char *, const char *> proprietario[] = {
        {"Cognome", "Specificare il cognome del proprietario"},
        {"Nome", "Specificare il nome proprietario"},
        {"Indirizzo", "Indirizzo proprietario mancante"},
        {"Civico", "Civico proprietario mancante"},
        {"Comune", "Comune di residenza del proprietario mancante"},
        {"Provincia", "Provincia di residenza del proprietario mancante"},
        {"Telefono", "Telfono proprietario mancante"},
        {"CAP", "CAP proprietario mancante"},
        {"Email", "Specificare l'e-mail del proprietario"},
    };
    for (const auto &[colonna, testo] : proprietario)
        if (vuoto(p(colonna))) r.push_back(testo);
    const Variant anno = dg("AnnoCostruzione");
    if (anno.IsNullOrEmpty() || anno.AsInteger() < 1000)
        r.push_back("Specificare un anno di costruzione valido (1000 < anno)");
    const Variant app = c("NumeroAppartamenti");
    if (app.IsNullOrEmpty() || app.AsInteger() <= 0)
        r.push_back("Specificare un numero di appartamenti valido (0 < numero)");
    if (NullAbruzzo(dg("TipoSoggettoCertificatore")))
        r.push_back("Specificare la tipologia del soggetto certificatore");
    if (NullAbruzzo(c("Provenienza"))) r.push_back("Specificare provenienza e responsabilit\u00e0 dei dati di ingresso");
    if (RigheCatastali.Count() == 0) r.push_back("Specificare i dati catastali");
    // One row per plant, in the order of Impianti. The null column names in the cooling row mean
    // that only its year is checked, because the certificate has no type or fuel for it here.
    const struct {
        const char *Anno, *Tipo, *Combustibile, *CaptionTipo, *CaptionCombustibile;
    } impianti[] = {
        {"Impianto di riscaldamento: specificare un anno di installazione valido (1000 < anno < 2050)",
         "VeNetTipoRiscaldamento", "VeNetCombustibileRiscaldamento", "Tipo Riscaldamento", "Combustibile Riscaldamento"},
        {"Impianto ACS: specificare un anno di installazione valido (1000 < anno < 2050)", "VeNetTipoACS",
         "VeNetCombustibileACS", "Tipo ACS", "Combustibile ACS"},
        {"Impianto di raffrescamento: specificare un anno di installazione valido (1000 < anno < 2050)", nullptr,
         nullptr, nullptr, nullptr},
    };
    for (size_t s = 0; s < 3; ++s) {
        if (Impianti[s].Assente) continue;
        if (Impianti[s].Anno < 1000 || Impianti[s].Anno > 2050) r.push_back(impianti[s].Anno);
        // This must come before the two reads below, which would otherwise build a column name
        // from a null pointer.
        if (!impianti[s].Tipo) continue;
        if (NullAbruzzo(c(impianti[s].Tipo))) r.push_back(impianti[s].CaptionTipo);
        if (NullAbruzzo(c(impianti[s].Combustibile))) r.push_back(impianti[s].CaptionCombustibile);
    }
    const Variant ill = c("VeNetTipoIlluminazione");
    // Year and power of the lighting are required only when a lighting type other than 0 was
    // chosen.
    if (!ill.IsNullOrEmpty() && ill.AsInteger() != 0) {
        if (NullAbruzzo(c("VeNetAnnoIlluminazione"))) r.push_back("Anno Illuminazione");
        if (NullAbruzzo(c("VeNetPotenzaIlluminazione"))) r.push_back("Potenza Illuminazione");
    }
    // One inspection date out of the three is enough; the message appears only when all are empty.
    if (NullAbruzzo(c("Sopralluogo1")) && NullAbruzzo(c("Sopralluogo2")) && NullAbruzzo(c("Sopralluogo3")))
        r.push_back("Indicare sopralluoghi");
    if (NullAbruzzo(dg("TipologiaEdilizia"))) r.push_back("Specificare la tipologia edilizia");
    if (Trimmed(Text(dg("TipologiaCostruttiva"))).empty()) r.push_back("Specificare la tipologia costruttiva");
    return r;
}

// Raises a single warning holding every message of MissingData, so the user can complete the data
// in one go. CSVFields does not call it: whoever exports has to run this check first if incomplete
// data are to be refused.
void TAttestatoPrestazioneAbruzzo::CheckData() const
{
    const std::vector<std::string> righe = MissingData();
    if (righe.empty()) return;
    std::string m = "Alcuni dati sono mancanti o incompleti:\r\r";
    for (const std::string &r : righe) m += r + "\r\n";
    throw EWarning(m);
}

// ---------------------------------------------------------------------------

std::vector<std::string> TAttestatoPrestazioneAbruzzo::CSVFields()
{
    if (!Risultati) throw EWarning("Calcolo non ancora effettuato");
    // Has to precede field 26, which takes the class from IndiceClasse.
    ComputeClassIndex();
    std::vector<std::string> f;
    f.reserve(133);
    const auto dg = [&](const char *n) { return TestoAbruzzo(CampoAbruzzo(DatiGenerali, n)); };
    const auto c = [&](const std::string &n) { return TestoAbruzzo(CampoAbruzzo(Certificazioni, n)); };
    const auto dgBool = [&](const char *n) {
        const Variant v = CampoAbruzzo(DatiGenerali, n);
        return !v.IsNullOrEmpty() && v.AsBoolean();
    };
    // Only the first cadastral row goes into the line; further rows are not exported.
    const int catasto = RigheCatastali.Count() > 0 ? 0 : -1;
    const auto dc = [&](const char *n) { return TestoAbruzzo(RigheCatastali.Valore(catasto, n)); };
    const int owner = RigheProprietari.Count() > 0 ? 0 : -1;
    const auto p = [&](const char *n) { return TestoAbruzzo(RigheProprietari.Valore(owner, n)); };
    // The field number for the error message is the count of values already added plus one. It is
    // right only when num is called directly for the next push_back: with 26 values in f it
    // reports field 27. Storing a result for later use would name the wrong field.
    const auto num = [&](double v, int dec) { return NumeroAbruzzo(v, dec, int(f.size()) + 1); };
    using enum engine::TUNIServizio;
    const double su = Risultati->GetSuperficieUtile(), vl = Risultati->GetVolumeLordo();
    // The divisor follows the choice of index, useful surface or gross volume. A demand of 5000
    // gives 50.00 on a surface of 100 and 12.50 on a volume of 400. A zero divisor is not tested
    // here because NumeroAbruzzo stops on the resulting infinity or NaN.
    const double ref = IndiceSuSuperficie ? su : vl;

    f.push_back("1");                                                              // 1
    f.push_back(dgBool("Pubblico") || dgBool("UsoPubblico") ? "2" : "1");          // 2
    f.push_back(Residenziale ? "Edifici residenziali" : "Edifici non residenziali");  // 3
    f.push_back(dg("Comune"));                                                     // 4
    for (const char *n : {"Sezione", "Foglio", "Mappale", "Subalterno"}) f.push_back(dc(n));  // 5-8
    for (int i = 0; i < 4; ++i) f.push_back("0");                                 // 9-12
    for (const char *n : {"Indirizzo", "CAP", "Comune", "Provincia"}) f.push_back(dg(n));  // 13-16
    f.push_back(c("ABTipoRichiesta"));                                             // 17
    // The line has no field of its own for the owner's street number: it goes with the street.
    const std::string civico = Trim(p("Civico"));
    for (const char *n : {"Cognome", "Nome", "Indirizzo", "Provincia", "CAP", "Comune", "Telefono", "Email"}) {
        std::string v = p(n);
        // The comparison goes through string_view because n is a char pointer, and == on pointers
        // would compare addresses instead of text. The comma added here makes QuotedCSVField put
        // the whole field in quotes.
        if (std::string_view(n) == "Indirizzo" && !civico.empty()) v += ", " + civico;
        f.push_back(v);                                                            // 18-25
    }
    std::string classe;
    // The index is checked against the list, so a building that could not be classified exports an
    // empty class instead of reading past the end.
    if (Classificazione && IndiceClasse >= 0 && IndiceClasse < Classificazione->GetCount())
        classe = Classificazione->GetItem(IndiceClasse)->GetClasse();
    f.push_back(classe);                                                           // 26
    const double co2 = Risultati->GetCO2() ? Risultati->GetCO2()->GetTotale() : 0.0;
    f.push_back(num(co2 / (IndiceSuSuperficie ? su : vl), 2));                     // 27
    f.push_back(PrestazioneRaggiungibile.Prestazione);                             // 28
    f.push_back(num(EPi + EPacs, 2));                                              // 29
    f.push_back(num(EPi, 2));                                                      // 30
    f.push_back(num(EPacs, 2));                                                    // 31
    const double qcnd = AnnualeAbruzzo(Risultati->GetQCnd()) / su;
    // Called only for its exception. Field 32 is a whole number and does not pass through num, and
    // converting an infinity or NaN to long long below would be undefined behaviour.
    if (!std::isfinite(qcnd)) NumeroAbruzzo(qcnd, 2, 32);
    // Steps of 10 give classes 1 to 5: 37 becomes 3.7, is cut to 3 and exported as "4". Values
    // from 40 up stay at "5", and negative ones at "1".
    const long long n = std::clamp<long long>(static_cast<long long>(std::trunc(qcnd / 10)), 0, 4);
    f.push_back(std::to_string(n + 1));                                            // 32
    f.push_back(kMetodoAbruzzo);                                                   // 33
    // The line always has room for five measures of four fields. With two measures, eight fields
    // are filled and the other twelve hold "0"; a sixth measure is not exported. The filler keeps
    // the later fields in their positions.
    for (size_t i = 0; i < 5; ++i) {                                               // 34-53
        if (i < Interventi.size()) {
            const TInterventoAbruzzo &r = Interventi[i];
            for (const std::string *t : {&r.Testo, &r.Prestazione, &r.Terzo, &r.TempoRitorno}) f.push_back(*t);
        } else
            for (int k = 0; k < 4; ++k) f.push_back("0");
    }
    f.push_back(PrestazioneRaggiungibile.Prestazione);                             // 54
    f.push_back(PrestazioneRaggiungibile.TempoRitorno);                            // 55
    f.push_back("TRUE");                                                           // 56
    f.push_back(ServiziClassificazione <= 0 ? "TRUE" : "FALSE");                   // 57
    // The field is always per unit of surface. When the index refers to the volume, the value is
    // converted: 5 per unit of volume, with volume 300 and surface 100, gives 15.00.
    f.push_back(num(IndiceSuSuperficie ? qcnd : EPeInvol * vl / su, 2));           // 58
    f.push_back(num(EPgl, 2));                                                     // 59
    f.push_back(num(EPiLimite, 2));                                                // 60
    f.push_back(num(EPiInvol, 2));                                                 // 61
    const engine::IUNIServiziDoubleCollectionPtr qp = Risultati->GetQPnren();
    const double qpH = qp ? AnnualeAbruzzo(qp->GetServizio(ueServizioRiscaldamento)) : 0.0;
    // The ratio of heating demand to primary energy: 8000 over 10000 gives "0.8". Without primary
    // energy, or without the series at all, "0" is written, since the division would otherwise
    // give no number and stop the export.
    f.push_back(qpH <= 1e-6 ? std::string("0") : num(AnnualeAbruzzo(Risultati->GetQHnd()) / qpH, 1));  // 62
    f.push_back(num((AnnualeAbruzzo(Risultati->GetQprenterh()) + AnnualeAbruzzo(Risultati->GetQpreneleh())) / ref,
                    2));                                                           // 63
    f.push_back(num(EPacs, 2));                                                    // 64
    f.push_back(num((AnnualeAbruzzo(Risultati->GetQprenterw()) + AnnualeAbruzzo(Risultati->GetQprenelew())) / ref,
                    2));                                                           // 65
    f.push_back(Utf8Left(c("NoteCertificato"), 3000));                             // 66
    f.push_back(dg("TipologiaEdilizia"));                                          // 67
    f.push_back(dg("TipologiaCostruttiva"));                                       // 68
    f.push_back(dg("AnnoCostruzione"));                                            // 69
    f.push_back(c("NumeroAppartamenti"));                                          // 70
    f.push_back(num(vl, 3));                                                       // 71
    f.push_back(num(su, 3));                                                       // 72
    f.push_back(num(Risultati->GetSuperficieDisperdente(), 3));                    // 73
    f.push_back(dg("Zona"));                                                       // 74
    f.push_back(dg("GradiGiorno"));                                                // 75
    f.push_back(num(Risultati->GetSuperficieDisperdente() / vl, 3));               // 76
    // The general data hold only the ID of the category, while its text is in the archive
    // database. If the document has no TDocsManager as owner, the archive is not available or the
    // ID is empty, the field stays empty and the export continues.
    std::string categoria;
    if (auto *manager = dynamic_cast<framework::TDocsManager *>(Document.Owner()))
        if (framework::TArchiveBase *archivio = manager->GetArchiveData()) {
            const Variant id = CampoAbruzzo(DatiGenerali, "Classificazione");
            if (!id.IsNullOrEmpty())
                categoria = Text(db::LookupValue(archivio->Connection,
                                                 "SELECT Classificazione FROM Classificazioni WHERE ID = ?", id));
        }
    f.push_back(categoria);                                                        // 77
    // Covers heating and hot water only; the cooling entry of Impianti has no fields here. An
    // absent plant still takes its four positions, with year "0" and power "0.00".
    for (size_t s = 0; s < 2; ++s) {                                               // 78-85
        const TImpiantoAbruzzo &imp = Impianti[s];
        f.push_back(std::to_string(imp.Assente ? 0 : imp.Anno));
        f.push_back(num(imp.Assente ? 0.0 : imp.Potenza, 2));
        f.push_back(s == 0 ? DescrizioneAbruzzo(TipiRiscaldamentoAbruzzo(), CampoAbruzzo(Certificazioni, "VeNetTipoRiscaldamento"))
                           : DescrizioneAbruzzo(TipiACSAbruzzo(), CampoAbruzzo(Certificazioni, "VeNetTipoACS")));
        f.push_back(DescrizioneAbruzzo(CombustibiliAbruzzo(),
                                       CampoAbruzzo(Certificazioni, s == 0 ? "VeNetCombustibileRiscaldamento"
                                                                           : "VeNetCombustibileACS")));
    }
    f.push_back(c("AnnoInstallazioneFR"));                                         // 86
    // Fields 87 and 89 use the program's decimal separator, unlike those written by num, which
    // always use the point. They bypass num for that reason and so must state their own field
    // number, to be updated if a field is inserted before them.
    f.push_back(NumeroAbruzzo(AnnualeAbruzzo(Risultati->GetQprenele()), 2, 87, true));  // 87
    f.push_back(c("AnnoInstallazioneFR"));                                         // 88
    f.push_back(NumeroAbruzzo(AnnualeAbruzzo(Risultati->GetQprenter()), 2, 89, true));  // 89
    f.push_back(c("TipologiaFR"));                                                 // 90
    for (const char *s : kSoggettiAbruzzo) {                                       // 91-122
        const std::string ab = std::string("AB") + s;
        // The mixed naming of the columns, some with "AB" in front and some with the subject at
        // the end, is the same that ImportSubjectIntoCertificate writes to. The order of the eight
        // names is the order of the fields.
        for (const std::string &col : {ab + "Cognome", ab + "Nome", "Indirizzo" + std::string(s), ab + "Comune",
                                       ab + "Provincia", ab + "CAP", "Telefono" + std::string(s),
                                       "Email" + std::string(s)})
            f.push_back(c(col));
    }
    f.push_back(dg("DichiarazioneSoggettoCertificatore"));                         // 123
    f.push_back(dg("InformazioniSoggettoCertificatore"));                          // 124
    for (const char *n : {"Sopralluogo1", "Sopralluogo2", "Sopralluogo3"}) f.push_back(c(n));  // 125-127
    f.push_back(c("DatiIngresso"));                                                // 128
    f.push_back(c("Provenienza"));                                                 // 129
    f.push_back("Tessaril Kelvo v3");                                              // 130
    f.push_back("Tessaril spa");                                                   // 131
    f.push_back("Comitato Termotecnico Italiano (CTI)");                           // 132
    f.push_back(abruzzo::DataAbruzzo(CampoAbruzzo(Certificazioni, "DataRilascio")));  // 133
    return f;
}

std::string TAttestatoPrestazioneAbruzzo::CSVLine()
{
    // Gives the same line as ExportCSV, but as program text, without the conversion to
    // Windows-1252. A character which that encoding lacks therefore raises no error here.
    const std::vector<std::string> campi = CSVFields();
    std::string r;
    for (size_t i = 0; i < campi.size(); ++i) r += (i ? "," : "") + abruzzo::QuotedCSVField(campi[i]);
    return r + "\r\n";
}

void TAttestatoPrestazioneAbruzzo::ExportCSV(const std::string &FileName)
{
    const std::vector<std::string> campi = CSVFields();
    std::string bytes;
    // Each field is converted by itself so that the warning can give its number and text. The
    // conversion of the whole line ends before ReplaceFileSafely is called, so a character that
    // cannot be represented leaves an existing file as it was.
    for (size_t i = 0; i < campi.size(); ++i) {
        std::string b;
        if (!framework::TryTextToAnsiBytes(abruzzo::QuotedCSVField(campi[i]), b))
            throw EWarning("Campo " + std::to_string(i + 1) + " del file CSV: il testo \"" + campi[i] +
                           "\" contiene caratteri che la codifica Windows-1252 non pu\u00f2 rappresentare");
        bytes += (i ? "," : "") + b;
    }
    bytes += "\r\n";
    framework::ReplaceFileSafely(FileName, [&](framework::TByteFileStream &s) {
        // A write that stores fewer bytes than asked is turned into a warning, so that a cut line
        // is not taken for a finished export.
        if (s.Write(bytes.data(), int64_t(bytes.size())) != int64_t(bytes.size()))
            throw EWarning("Scrittura incompleta del file " + FileName);
    });
}

} // namespace kelvo::certificates

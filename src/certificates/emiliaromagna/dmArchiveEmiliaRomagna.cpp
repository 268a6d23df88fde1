/*
 * Answers lookups on the code tables of one archive database: lists for choosing a code, the text
 * of an ID, and the ID of a text, cadastral code, energy class or section. A static table maps
 * dataset names to a database table and its row conditions, and the general methods go through it
 * to build their SQL or lookup. The more specific queries carry their own SQL, and two short lists
 * are held in the code. Registration hands a single static class object to the framework, which
 * can create archive instances from it.
 */
#include "dmArchiveEmiliaRomagna.h"

#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Exceptions.h"

namespace kelvo::certificates::emiliaromagna {

namespace {

// The service filters of the plant lists: a row of the service, or a row
// meant for every service (Null). Booleans are tested against 0, as files
// converted from the Windows generation hold -1 for true.
#define KELVO_ER_SERVIZIO(codice) "(TipoCaratteristicaSistema = '" codice "' OR TipoCaratteristicaSistema IS NULL)"

// Each entry gives the name callers use, the database table, the condition applied on every
// listing and the condition added only when filtering is asked for. Names are the keys, as tables
// repeat: SistemaGenerazione serves three entries that differ only in their service condition. The
// ACS entry drops ID 18 only among rows marked 'ACS'.
const std::vector<TDatasetER> kDatasetArchivioER = {
    {"TipoRilascio", "TipoRilascio", "", ""},
    {"TipoIntervento", "TipoInterventoEdilizio", "", ""},
    {"TipoAttestato", "RifTipoAttestato", "", ""},
    {"TipologiaEdilizia", "TipologiaEdilizia", "", ""},
    {"CaratteristicheEdilizie", "CaratteristicheEdilizie", "", ""},
    {"ChiusureVerticaliOpache", "ChiusureVerticaliOpache", "", ""},
    {"ChiusureCoperturaOpache", "ChiusureCoperturaOpache", "", "ID <> 6"},
    {"ChiusureBasamento", "ChiusureBasamento", "", "ID <> 4"},
    {"ChiusureTrasparenti", "ChiusureTrasparenti", "", ""},
    {"TipoOrigineDati", "TipoOrigineDati", "", ""},
    {"InterventiMigliorativi", "TipoInterventoMigliorativo", "", ""},
    {"TipoMetodoCalcolo", "TipoMetodologiaCalcolo", "", ""},
    {"SottoTipoMetodoCalcolo", "SottoTipoMetodologiaCalcolo", "fattivo <> 0", ""},
    {"TipologiaProduzioneACS", "TipologiaProduzioneACS", "attivo <> 0", ""},
    {"VettoreEnergetico", "VettoreEnergetico", "", ""},
    {"SistemaGenerazione", "SistemaGenerazione", KELVO_ER_SERVIZIO("INV"), ""},
    {"SistemaGenerazioneACS", "SistemaGenerazione",
     "((TipoCaratteristicaSistema = 'ACS' AND ID <> 18) OR TipoCaratteristicaSistema IS NULL)", ""},
    {"SistemaGenerazioneRaff", "SistemaGenerazione", KELVO_ER_SERVIZIO("EST"), ""},
    {"SistemaDistribuzione", "SistemaDiDistribuzione", KELVO_ER_SERVIZIO("INV"), ""},
    {"SistemaRegolazione", "SistemaDiRegolazione", KELVO_ER_SERVIZIO("INV"), ""},
    {"SistemaEmissione", "SistemaDiEmissione", KELVO_ER_SERVIZIO("INV"), ""},
    {"SistemaDistribuzioneRaff", "SistemaDiDistribuzione", KELVO_ER_SERVIZIO("EST"), ""},
    {"SistemaRegolazioneRaff", "SistemaDiRegolazione", KELVO_ER_SERVIZIO("EST"), ""},
    {"SistemaEmissioneRaff", "SistemaDiEmissione", KELVO_ER_SERVIZIO("EST"), ""},
    {"DatiCatastaliSezioni", "DatiCatastaliSezioni", "Attivo <> 0", ""},
};

#undef KELVO_ER_SERVIZIO

// The query must return columns named ID and Descrizione, so callers alias other columns to these
// names. Rows come back in the query's own order.
std::vector<TVoceER> LeggiVociArchivioER(TArchiveEmiliaRomagna &A, const std::string &Sql, const Variant &Parametri)
{
    auto q = db::NewSQLQuery(A.Connection, Sql, Parametri);
    q->Open();
    std::vector<TVoceER> r;
    for (q->First(); !q->Eof(); q->Next()) {
        const Variant id = q->FieldByName("ID").Value(), d = q->FieldByName("Descrizione").Value();
        // A row without an ID could not be stored or looked up again, so it is skipped, while a
        // missing text only becomes an empty string.
        if (id.IsNullOrEmpty()) continue;
        r.push_back({id.AsInteger(), d.IsNullOrEmpty() ? std::string() : d.AsString()});
    }
    return r;
}

}  // namespace

// The class object is a function static, built on the first call and kept until the program ends,
// so its address can be registered. The table list has to cover the dataset entries as well as
// CodiciCatastali, Province and ClasseEnergetica, which are reached only by direct queries.
const TArchiveCodiciClass &TArchiveEmiliaRomagna::ClassRef()
{
    class TClasse : public TArchiveCodiciClass {
    public:
        using TArchiveCodiciClass::TArchiveCodiciClass;
        std::unique_ptr<framework::TArchiveBase> Create(bool isBase) const override
        {
            return std::make_unique<TArchiveEmiliaRomagna>(isBase);
        }
    };
    static const TClasse classe(kArchivioER, "Archivio dati esportazione Emilia Romagna",
                                {"TipoRilascio", "TipoInterventoEdilizio", "RifTipoAttestato", "TipologiaEdilizia",
                                 "CaratteristicheEdilizie", "ChiusureVerticaliOpache", "ChiusureCoperturaOpache",
                                 "ChiusureBasamento", "ChiusureTrasparenti", "TipoOrigineDati",
                                 "TipoInterventoMigliorativo", "TipoMetodologiaCalcolo", "SottoTipoMetodologiaCalcolo",
                                 "TipologiaProduzioneACS", "VettoreEnergetico", "SistemaGenerazione",
                                 "SistemaDiDistribuzione", "SistemaDiRegolazione", "SistemaDiEmissione",
                                 "DatiCatastaliSezioni", "CodiciCatastali", "Province", "ClasseEnergetica"});
    return classe;
}

const std::vector<TDatasetER> &TArchiveEmiliaRomagna::Dataset() { return kDatasetArchivioER; }

// The match is exact and case-sensitive. The pointer leads into the static table, so the caller
// must not free it; an unknown name gives null.
const TDatasetER *TArchiveEmiliaRomagna::FindDataset(const std::string &Nome)
{
    for (const TDatasetER &d : kDatasetArchivioER)
        if (Nome == d.Nome) return &d;
    return nullptr;
}

namespace {
// Turns an unknown name into an EWarning, so that the callers can use the entry without a null
// check.
const TDatasetER &DatasetRichiestoER(const std::string &Nome)
{
    const TDatasetER *d = TArchiveEmiliaRomagna::FindDataset(Nome);
    if (!d) throw EWarning("Elenco non previsto nell'archivio \"" + std::string(kArchivioER) + "\": " + Nome);
    return *d;
}
// With Filtro, ChiusureBasamento gives "ID <> 4"; without it the result is empty and the caller
// must leave out WHERE. The service conditions keep their outer parentheses because they contain
// OR, which an appended AND would otherwise split.
std::string CondizioneER(const TDatasetER &D, bool Filtro)
{
    std::string c = D.Condizione;
    if (Filtro && *D.CondizioneOpzionale) c = c.empty() ? D.CondizioneOpzionale : c + " AND " + D.CondizioneOpzionale;
    return c;
}
}  // namespace

std::vector<TVoceER> TArchiveEmiliaRomagna::Elenco(const std::string &NomeDataset, bool Filtro)
{
    const TDatasetER &d = DatasetRichiestoER(NomeDataset);
    const std::string c = CondizioneER(d, Filtro);
    // The sections table keeps its text in Sezione; the alias in the query lets the shared reader
    // find it as Descrizione.
    const std::string testo = std::string(d.Tabella) == "DatiCatastaliSezioni" ? "Sezione" : "Descrizione";
    // Only names and conditions from the static table enter the SQL text, since NomeDataset serves
    // just as a key.
    return LeggiVociArchivioER(*this,
                               "SELECT [ID], [" + testo + "] AS Descrizione FROM [" + d.Tabella + "]" +
                                   (c.empty() ? "" : " WHERE " + c) + " ORDER BY [ID]",
                               Variant());
}

// Without ConCombinato the entry with ID 2 is left out. The condition on attivo is written out
// here again, so a change to the dataset entry does not reach this list.
std::vector<TVoceER> TArchiveEmiliaRomagna::ElencoTipologiaProduzioneACS(bool ConCombinato)
{
    return LeggiVociArchivioER(*this,
                               std::string("SELECT ID, Descrizione FROM TipologiaProduzioneACS WHERE attivo <> 0") +
                                   (ConCombinato ? "" : " AND ID <> 2") + " ORDER BY ID",
                               Variant());
}

// The dataset only selects the table: its conditions are not passed on, so an ID that Elenco
// leaves out can still be resolved. An empty ID returns before the name is checked, so an unknown
// name throws only with a real ID.
std::string TArchiveEmiliaRomagna::Descrizione(const std::string &NomeDataset, const Variant &ID)
{
    if (ID.IsNullOrEmpty()) return {};
    const TDatasetER &d = DatasetRichiestoER(NomeDataset);
    const Variant v = Lookup(d.Tabella, {"ID"}, {ID}, "Descrizione");
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Hands back the lookup's Variant unconverted, unlike the integer getters below, which turn an
// empty result into 0.
Variant TArchiveEmiliaRomagna::IDDaDescrizione(const std::string &NomeDataset, const std::string &Descrizione)
{
    const TDatasetER &d = DatasetRichiestoER(NomeDataset);
    return Lookup(d.Tabella, {"Descrizione"}, {Variant(Descrizione)}, "ID");
}

// The join limits the match to provinces with both Competenza and Attivo set; a code from another
// province gives 0, just like an unknown one.
int TArchiveEmiliaRomagna::GetCodiceCatastaleID(const std::string &CodiceCatastale)
{
    const Variant v = db::LookupValue(
        Connection,
        "SELECT TOP 1 CodiciCatastali.ID FROM CodiciCatastali INNER JOIN Province ON CodiciCatastali.IDProvincia = "
        "Province.ID WHERE Province.Competenza <> 0 AND Province.Attivo <> 0 AND (CodiciCatastali.Descrizione = ?)",
        Variant(CodiceCatastale));
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

// The class text alone is not enough, as the unit is part of the key: IDUnitaMisura is 1 with
// PerSuperficie and 2 without. No match gives 0.
int TArchiveEmiliaRomagna::GetClasseEnergeticaID(const std::string &Classe, bool PerSuperficie)
{
    const Variant v = db::LookupValue(Connection,
                                      "SELECT TOP 1 ID FROM ClasseEnergetica WHERE Descrizione = ? AND IDUnitaMisura = ?",
                                      Variant::Array({Variant(Classe), Variant(PerSuperficie ? 1 : 2)}));
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

// Returns pairs of section code and section text for one cadastral code ID, active rows only. Rows
// with a null code are kept, as an empty string.
std::vector<std::pair<std::string, std::string>> TArchiveEmiliaRomagna::Sezioni(int IDCodiceCatastale)
{
    auto q = db::NewSQLQuery(Connection,
                             "SELECT CodiceSezione, Sezione FROM DatiCatastaliSezioni WHERE CodiceCatastale = ? AND "
                             "Attivo <> 0 ORDER BY CodiceCatastale, CodiceSezione",
                             Variant(IDCodiceCatastale));
    q->Open();
    std::vector<std::pair<std::string, std::string>> r;
    for (q->First(); !q->Eof(); q->Next()) {
        const Variant c = q->FieldByName("CodiceSezione").Value(), s = q->FieldByName("Sezione").Value();
        r.emplace_back(c.IsNullOrEmpty() ? std::string() : c.AsString(), s.IsNullOrEmpty() ? std::string() : s.AsString());
    }
    return r;
}

// The array follows the order of the question marks: section code first, then cadastral code ID.
// Attivo is not tested here, so a section missing from Sezioni can still be found; no match gives
// 0.
int TArchiveEmiliaRomagna::GetSezioneID(const std::string &CodiceSezione, int IDCodiceCatastale)
{
    const Variant v = db::LookupValue(Connection,
                                      "SELECT TOP 1 ID FROM DatiCatastaliSezioni WHERE CodiceSezione = ? AND CodiceCatastale = ?",
                                      Variant::Array({Variant(CodiceSezione), Variant(IDCodiceCatastale)}));
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

// IDs start at 0 here, so 0 is a real choice and not the "not found" value of the integer getters.
const std::vector<TVoceER> &TArchiveEmiliaRomagna::TitoloAbilitativo()
{
    static const std::vector<TVoceER> v = {{0, "Permesso di costruire"}, {1, "DIA"}, {2, "Attività libera"}};
    return v;
}

// Sorted by text, with IDs out of sequence: the first entry has ID 42. Look an entry up by its ID,
// never by its position.
const std::vector<TVoceER> &TArchiveEmiliaRomagna::Titolo()
{
    static const std::vector<TVoceER> v = {
        {42, "Agr."},         {43, "Agr.Dott."},  {1, "Arch."},        {35, "Arch.Junior"}, {8, "Dott."},
        {36, "Dott.Agr."},    {37, "Dott.Amb."},  {27, "Dott.Arch."},  {41, "Dott.Arch.Jr"}, {38, "Dott.For."},
        {28, "Dott.Ing."},    {39, "Dott.Ing.Jr."}, {29, "Dott.Prof."}, {9, "Dott.ssa"},    {10, "Geom."},
        {12, "Ing."},         {40, "Ing.Junior"}, {34, "Per.Agr."},    {33, "Per.Ed."},     {15, "Per.Ind."},
        {16, "Prof."},        {17, "Prof.ssa"},   {21, "Sig."},        {22, "Sig.ra"}};
    return v;
}

// Has to run before the framework is asked for this program folder archive. The registered pointer
// stays owned by ClassRef.
void RegistraArchivioEmiliaRomagna()
{
    framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::EmiliaRomagna,
                                            &TArchiveEmiliaRomagna::ClassRef());
}

}  // namespace kelvo::certificates::emiliaromagna

/*
 * Checks that a code-list archive's file and tables are there, then answers lookups with SQL it
 * builds itself. Table names must be on the class's list, column names must pass a character
 * check, and key values travel as parameters. The 2015 archive's lookups all end in the base
 * Lookup, so they share its checks and its Null for no match. Open has to succeed first, because
 * each query runs on the connection it opens.
 */
#include "dmArchiveEmiliaRomagna2015.h"

#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <filesystem>

namespace kelvo::certificates::emiliaromagna {

// Gives a plain archive without register lookups; a class with its own archive type overrides
// this. The archive keeps a reference to this class object, which must therefore outlive it.
std::unique_ptr<framework::TArchiveBase> TArchiveCodiciClass::Create(bool isBase) const
{
    return std::make_unique<TArchiveCodiciBase>(*this, isBase);
}

void TArchiveCodiciBase::Open(const std::string &fileName)
{
    // With an error code, is_regular_file returns false instead of throwing on an unreadable path,
    // so that case also ends in the warning below.
    std::error_code e;
    const std::string nome = FClasse.GetFileName();
    if (!std::filesystem::is_regular_file(fileName, e))
        throw EWarning("Archivio \"" + nome + "\" non trovato: i codici del catasto energetico non sono disponibili");
    TArchiveBase::Open(fileName);
    for (const std::string &t : FClasse.Tabelle())
        if (!Connection.Database().TableExists(t)) {
            // Closed before the throw, so a caller that catches the warning isn't left with an
            // open archive that lacks a table.
            Close();
            throw EWarning("Archivio \"" + nome + "\": manca la tabella " + t);
        }
}

// The comparison is exact, case included: "codicicatastali" is refused where "CodiciCatastali" is
// listed.
bool TArchiveCodiciBase::TabellaNota(const std::string &Tabella) const
{
    const auto &t = FClasse.Tabelle();
    return std::find(t.begin(), t.end(), Tabella) != t.end();
}

void TArchiveCodiciBase::VerificaNome(const std::string &Nome) const
{
    // Names go into the SQL text: letters, digits and underscores only.
    const bool ok = !Nome.empty() && std::all_of(Nome.begin(), Nome.end(), [](unsigned char c) {
        // Explicit ASCII ranges don't depend on the locale, so an accented letter is refused, as
        // is a "]" that would end the bracketed name early.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!ok) throw EWarning("Nome di colonna non valido nell'archivio: " + Nome);
}

// Keys and values pair up by position. A section lookup becomes SELECT TOP 1 [IDSezione] FROM
// [CodiciCatastaliSezioni] WHERE [IDCodiceCatastale] = ? AND [CodiceSezione] = ?, plus the
// ordering.
Variant TArchiveCodiciBase::Lookup(const std::string &Tabella, const std::vector<std::string> &Chiavi,
                                   const std::vector<Variant> &Valori, const std::string &Risultato)
{
    if (!TabellaNota(Tabella)) throw EWarning("Tabella non prevista nell'archivio: " + Tabella);
    // No key would leave WHERE without a condition, and unequal counts would leave placeholders
    // without values or values without placeholders.
    if (Chiavi.empty() || Chiavi.size() != Valori.size()) throw EWarning("Ricerca nell'archivio non valida");
    VerificaNome(Risultato);
    std::string sql = "SELECT TOP 1 [" + Risultato + "] FROM [" + Tabella + "] WHERE ";
    for (size_t i = 0; i < Chiavi.size(); ++i) {
        VerificaNome(Chiavi[i]);
        sql += (i ? " AND [" : "[") + Chiavi[i] + "] = ?";
    }
    sql += " ORDER BY [" + Chiavi.front() + "]";
    std::vector<Variant> valori = Valori;
    // One value is passed as it is, several as an array in placeholder order.
    return db::LookupValue(Connection, sql, Valori.size() == 1 ? Valori.front() : Variant::Array(std::move(valori)));
}

std::vector<std::pair<Variant, std::string>> TArchiveCodiciBase::Elenco(const std::string &Tabella,
                                                                        const std::string &Chiave,
                                                                        const std::string &Testo)
{
    if (!TabellaNota(Tabella)) throw EWarning("Tabella non prevista nell'archivio: " + Tabella);
    VerificaNome(Chiave);
    VerificaNome(Testo);
    auto q = db::NewSQLQuery(Connection, "SELECT [" + Chiave + "], [" + Testo + "] FROM [" + Tabella + "] ORDER BY [" +
                                             Chiave + "]");
    q->Open();
    std::vector<std::pair<Variant, std::string>> r;
    for (q->First(); !q->Eof(); q->Next()) {
        const Variant t = q->FieldByName(Testo).Value();
        // A row with a Null text stays in the list with an empty string, so its key isn't lost.
        r.emplace_back(q->FieldByName(Chiave).Value(), t.IsNullOrEmpty() ? std::string() : t.AsString());
    }
    return r;
}

void TArchiveCodiciBase::RichiediRighe(const std::string &Tabella)
{
    if (!TabellaNota(Tabella)) throw EWarning("Tabella non prevista nell'archivio: " + Tabella);
    const Variant n = db::LookupValue(Connection, "SELECT Count(*) FROM [" + Tabella + "]");
    // Count(*) gives 0 for an empty table; the Null test comes first so that AsInteger is reached
    // only with a value.
    if (n.IsNullOrEmpty() || n.AsInteger() == 0)
        throw EWarning("Archivio \"" + FClasse.GetFileName() + "\": la tabella " + Tabella +
                       " è vuota, il file SACE non può essere scritto");
}

const TArchiveCodiciClass &TArchiveEmiliaRomagna2015::ClassRef()
{
    // The local class exists only to override Create, so that whoever opens the archive through
    // its class gets the type with the register lookups.
    class TClasse : public TArchiveCodiciClass {
    public:
        using TArchiveCodiciClass::TArchiveCodiciClass;
        std::unique_ptr<framework::TArchiveBase> Create(bool isBase) const override
        {
            return std::make_unique<TArchiveEmiliaRomagna2015>(isBase);
        }
    };
    // Built once, on the first call, and shared by all archives of this type. The table list
    // serves twice: Open demands each table and Lookup refuses others, so a lookup on a further
    // table needs its name here.
    static const TClasse classe(
        "DataER_2015.mdb", "Archivio dati esportazione Emilia Romagna 2015",
        {"TipoInterventoEdilizio", "ClasseEnergetica", "TipoMetodologiaCalcolo", "SottoTipoMetodologiaCalcolo",
         "TipoOrigineDati", "CaratteristicheEdilizie", "CodiciCatastaliSezioni", "TitoloAbilitativo",
         "ChiusureVerticaliOpache", "ChiusureCoperturaOpache", "ChiusureBasamento", "ChiusureTrasparenti",
         "CodiciCatastali"});
    return classe;
}

Variant TArchiveEmiliaRomagna2015::LookupClasseEnergeticaID(const std::string &Classe)
{
    return Lookup("ClasseEnergetica", {"Descrizione"}, {Variant(Classe)}, "ID");
}

Variant TArchiveEmiliaRomagna2015::LookupSezioneID(const Variant &IDCodiceCatastale, const std::string &CodiceSezione)
{
    // Without a municipality there is nothing to search, and the caller gets the same Null as for
    // an unknown section.
    if (IDCodiceCatastale.IsNullOrEmpty()) return Variant::Null();
    return Lookup("CodiciCatastaliSezioni", {"IDCodiceCatastale", "CodiceSezione"},
                  {IDCodiceCatastale, Variant(CodiceSezione)}, "IDSezione");
}

Variant TArchiveEmiliaRomagna2015::LookupCodiceCatastaleID(const std::string &Codice)
{
    // The municipality's code is held in the Descrizione column; ID is the key that
    // CodiciCatastaliSezioni refers to as IDCodiceCatastale.
    return Lookup("CodiciCatastali", {"Descrizione"}, {Variant(Codice)}, "ID");
}

bool TArchiveEmiliaRomagna2015::HaSezioni(const Variant &IDCodiceCatastale)
{
    if (IDCodiceCatastale.IsNullOrEmpty()) return false;
    // One matching row is enough, so the sections aren't counted.
    return !Lookup("CodiciCatastaliSezioni", {"IDCodiceCatastale"}, {IDCodiceCatastale}, "IDSezione").IsNullOrEmpty();
}

const std::vector<TArchiveEmiliaRomagna2015::TTitolo> &TArchiveEmiliaRomagna2015::Titoli()
{
    // Sorted by text, with IDs that are neither consecutive nor in order: the first entry is 42.
    // Search by ID, never by position.
    static const std::vector<TTitolo> titoli = {
        {42, "Agr."},       {43, "Agr.Dott."},  {1, "Arch."},        {35, "Arch.Junior"}, {8, "Dott."},
        {36, "Dott.Agr."},  {37, "Dott.Amb."},  {27, "Dott.Arch."},  {41, "Dott.Arch.Jr"}, {38, "Dott.For."},
        {28, "Dott.Ing."},  {39, "Dott.Ing.Jr."}, {29, "Dott.Prof."}, {9, "Dott.ssa"},    {10, "Geom."},
        {12, "Ing."},       {40, "Ing.Junior"}, {34, "Per.Agr."},    {33, "Per.Ed."},     {15, "Per.Ind."},
        {16, "Prof."},      {17, "Prof.ssa"},   {21, "Sig."},        {22, "Sig.ra"}};
    return titoli;
}

void RegistraArchivioEmiliaRomagna2015()
{
    // The manager receives a pointer to the static class object, which stays valid until the
    // program ends.
    framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::EmiliaRomagna2015,
                                            &TArchiveEmiliaRomagna2015::ClassRef());
}

}  // namespace kelvo::certificates::emiliaromagna

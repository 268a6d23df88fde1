/*
 * Holds the data of the Lombardy certificates in memory between one Load and one Save, together
 * with the lists of choices and the rules for the request. Load reads general data, certificates,
 * buildings and units into rows that map column names to values; a building or unit shared by
 * several certificates is kept once, under its ID. Edits mark the model as modified, and deleted
 * rows leave their keys behind for Save. Save writes everything in one transaction and then reads
 * owners and improvements again, so that new rows get their keys. The same column lists drive
 * reading and writing. A separate function copies a subject into the archive.
 */
#include "AttestatoPrestazioneLombardia.h"
#include "certificates/SoggettiEsportati.h"

#include "document/dmDocument.h"
#include "framework/dmArchiveSoggetti.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <algorithm>

namespace kelvo::certificates::lombardia {

namespace {

std::string LomAttTesto(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }
// Null gives 0, a number loses its decimals (3.9 becomes 3), and a text is read up to its first
// non-digit, so "12a" gives 12 and "abc" gives 0.
int LomAttIntero(const Variant &v)
{
    if (v.IsNullOrEmpty()) return 0;
    if (v.IsNumeric()) return int(v.AsFloat());
    return std::atoi(v.AsString().c_str());
}

// Built on the first call and then shared. Load selects these columns and Save updates them, so a
// name added here must exist in DatiGenerali. TipoIntervento is read along with the rest, but
// LomScriviRiga leaves it out.
const std::vector<std::string> &ColonneGenerali()
{
    static const std::vector<std::string> c = [] {
        std::vector<std::string> r = ColonneSoggetto("SoggettoCertificatore");
        for (const char *x : {"EmailSoggettoCertificatore", "NumeroSoggettoCertificatore",
                              "TitoloSoggettoCertificatoreIndex", "OrdineSoggettoCertificatoreIndex",
                              "NumeroIscrizioneSoggettoCertificatore", "InformazioniSoggettoCertificatore",
                              "Indirizzo", "Civico", "CAP", "Comune", "Provincia", "APERichiesta",
                              "APERichiestaAltro", "TipoIntervento"})
            r.push_back(x);
        return r;
    }();
    return c;
}
// The key is not in the list, as it is fetched separately and must not be among the columns that
// an UPDATE sets. The same holds for the lists of buildings, units and improvements.
const std::vector<std::string> kLomColonneCertificazione = {
    "EsisteTargaturaImpianto", "TargaturaImpianto", "Sopralluogo",   "DataSopralluogo", "NoteSopralluogo",
    "DatiProgetto",            "NoteInvolucro",     "NoteImpianto",  "NoteFontiRinnovabili",
    "NoteGeneriche",           "NoteCertificato",   "Piano",         "Interno",
    "CoordinateGISX",          "CoordinateGISY"};
const std::vector<std::string> &ColonneEdificio()
{
    static const std::vector<std::string> c = [] {
        std::vector<std::string> r = {"NumeroPiani", "Sezione", "Foglio", "Particella", "EsisteAmministratore"};
        // The administrator's data are columns of the building itself, told apart by their suffix,
        // for example "CognomeAmministratore".
        for (const std::string &x : ColonneSoggetto("Amministratore")) r.push_back(x);
        return r;
    }();
    return c;
}
const std::vector<std::string> &ColonneSubalterno()
{
    static const std::vector<std::string> c = [] {
        std::vector<std::string> r = {"Accesso",           "EsisteAPE",          "CodiceISTATAPE",
                                      "CodiceAPE",         "AnnoAPE",            "PeriodoCostruzione",
                                      "IntervalloCostruzione", "AnnoCostruzione"};
        for (const std::string &x : ColonneSoggetto("Responsabile")) r.push_back(x);
        return r;
    }();
    return c;
}
const std::vector<std::string> kLomColonneInterventi = {"Tipologia", "TipologiaInvolucro", "TipologiaImpianto",
                                                        "TipologiaFontiRinnovabili", "Anno", "Descrizione"};

// For the columns "Piano" and "Interno" of Certificazioni the result is "Certificazioni.[Piano],
// Certificazioni.[Interno]". The table name avoids doubt in the queries that join several tables.
std::string LomElenco(const std::vector<std::string> &Colonne, const std::string &Tabella)
{
    std::string r;
    for (const std::string &c : Colonne) r += (r.empty() ? "" : ", ") + Tabella + ".[" + c + "]";
    return r;
}

// The row's keys are the bare column names, without the table, and the writing functions look them
// up in that form. Each column asked for must be in the query's result.
TRigaLombardia LomLeggiRiga(db::TDataSet &Q, const std::vector<std::string> &Colonne)
{
    TRigaLombardia r;
    for (const std::string &c : Colonne) r[c] = Q.FieldByName(c).Value();
    return r;
}

// UPDATE of the columns (all but the key) of one row.
void LomScriviRiga(document::TDocument &Doc, const std::string &Tabella, const TRigaLombardia &Riga,
                   const std::vector<std::string> &Colonne, const Variant &ID)
{
    std::string set;
    std::vector<Variant> valori;
    // Each listed column is written, and one that the row lacks is written as null. An incomplete
    // row would therefore clear stored data, so rows should come from LomLeggiRiga or from the
    // methods that create new ones.
    for (const std::string &c : Colonne) {
        if (c == "TipoIntervento") continue;  // read only
        set += (set.empty() ? "" : ", ") + std::string("[") + c + "] = ?";
        auto it = Riga.find(c);
        valori.push_back(it == Riga.end() ? Variant::Null() : it->second);
    }
    // The key goes last because its question mark, in the WHERE, is the last one in the statement.
    valori.push_back(ID);
    db::ExecSQLParams(Doc.Connection, "UPDATE " + Tabella + " SET " + set + " WHERE ID = ?", Variant::Array(valori));
}

void LomInserisciRiga(document::TDocument &Doc, const std::string &Tabella, const TRigaLombardia &Riga,
                      const std::vector<std::string> &Colonne, int Subalterno)
{
    // The unit's key comes first in the names, the marks and the values alike; the three must grow
    // in step. The row's own ID is not inserted, which is why Save reads the rows again
    // afterwards.
    std::string nomi = "ID_Subalterno", segni = "?";
    std::vector<Variant> valori {Variant(Subalterno)};
    for (const std::string &c : Colonne) {
        nomi += ", [" + c + "]";
        segni += ", ?";
        auto it = Riga.find(c);
        valori.push_back(it == Riga.end() ? Variant::Null() : it->second);
    }
    db::ExecSQLParams(Doc.Connection, "INSERT INTO " + Tabella + " (" + nomi + ") VALUES (" + segni + ")",
                      Variant::Array(valori));
}

// Owners have a table of their own, so their columns carry no suffix.
std::vector<std::string> ColonneProprietario() { return ColonneSoggetto(""); }

} // namespace

// The two numbers of an entry are not interchangeable: "Locazione" has 3 and 2. The rules of
// IsRichiestaAllowed work on Codice, while RichiesteAmmesse hands out the ID.
const std::vector<TRichiestaLombardia> &RichiesteLombardia()
{
    static const std::vector<TRichiestaLombardia> r = {
        {0, "Nuova costruzione", 0},           {1, "Passaggio di propriet\u00e0", 1},
        {3, "Locazione", 2},                   {5, "Ristrutturazione importante", 3},
        {2, "Riqualificazione energetica", 4}, {4, "Altro", 5},
    };
    return r;
}

// An intervention of kind 3 or 4, for example, allows only Codice 3. The default also covers 0,
// which TipoIntervento returns when there is no value. Each branch allows at least one code.
bool IsRichiestaAllowed(int TipoIntervento, int Codice)
{
    switch (TipoIntervento) {
    case 1:
    case 2:
    case 5: return Codice == 0;
    case 3:
    case 4: return Codice == 3;
    case 6: return Codice == 4;
    default: return Codice == 1 || Codice == 2 || Codice == 5;
    }
}

const std::vector<TVoceLombardia> &TipologieInterventoLombardia()
{
    static const std::vector<TVoceLombardia> r = {{1, "Involucro"}, {2, "Impianto"}, {3, "Fonti rinnovabili"}};
    return r;
}

// Each list counts from 1 by itself, so a number has a meaning only together with its Tipologia: 2
// is the internal walls under 1 and the distribution system under 2. Any Tipologia other than 1
// and 2 gets the list of renewable sources.
const std::vector<TVoceLombardia> &SottoTipologieInterventoLombardia(int Tipologia)
{
    static const std::vector<TVoceLombardia> involucro = {
        {1, "Coibentazione delle strutture opache verticali esterne"},
        {2, "Coibentazione delle strutture opache verticali interne"},
        {3, "Coibentazione della copertura piana/inclinata"},
        {4, "Coibentazione del solaio verso ambiente non riscaldato"},
        {5, "Coibentazione del solaio controterra"},
        {6, "Sostituzione dei serramenti"},
        {7, "Creazione serra solare"}};
    static const std::vector<TVoceLombardia> impianto = {{1, "Sostituzione sistema di generazione"},
                                                         {2, "Adeguamento del sistema di distribuzione"},
                                                         {3, "Adeguamento del sistema di emissione"},
                                                         {4, "Adeguamento del sistema di regolazione"},
                                                         {5, "Adeguamento del sistema di accumulo"},
                                                         {6, "Inserimento sistema di ventilazione"},
                                                         {7, "Aggiunta sistema di generazione"},
                                                         {8, "Adeguamento sistema di ventilazione"}};
    static const std::vector<TVoceLombardia> rinnovabili = {{1, "Installazione impianto solare termico"},
                                                            {2, "Installazione impianto fotovoltaico"}};
    return Tipologia == 1 ? involucro : Tipologia == 2 ? impianto : rinnovabili;
}

// Gives the column that holds the sub-kind for the chosen kind, so 2 gives "TipologiaImpianto". A
// null or unknown kind gives an empty name, which the caller must test before using it as a
// column.
std::string GetSottoTipologiaField(const Variant &Tipologia)
{
    switch (LomAttIntero(Tipologia)) {
    case 1: return "TipologiaInvolucro";
    case 2: return "TipologiaImpianto";
    case 3: return "TipologiaFontiRinnovabili";
    default: return {};
    }
}

const std::vector<TVoceLombardia> &PeriodiCostruzioneLombardia()
{
    static const std::vector<TVoceLombardia> r = {{1, "Intervallo temporale"}, {2, "Anno"}};
    return r;
}

const std::vector<TVoceLombardia> &IntervalliCostruzioneLombardia()
{
    static const std::vector<TVoceLombardia> r = {{1, "Prima del 1930"}, {2, "1930-1945"}, {3, "1946-1960"},
                                                  {4, "1961-1976"},      {5, "1977-1992"}, {6, "1993-2006"},
                                                  {7, "Dopo il 2006"}};
    return r;
}

const std::vector<TVoceLombardia> &TitoliCertificatoreLombardia()
{
    // The numbers are not positions: 24 is not used, so the entry at index 23 carries 25. An entry
    // has to be looked up by its number.
    static const std::vector<TVoceLombardia> r = {
        {1, "Laurea magistrale in ingegneria"},
        {2, "Diploma di laurea in ingegneria"},
        {3, "Laurea magistrale in scienze ambientali"},
        {4, "Diploma di geometra"},
        {5, "Laurea magistrale in architettura"},
        {6, "Diploma di laurea in architettura"},
        {7, "Laurea magistrale in scienze chimiche"},
        {8, "Diploma di perito industriale"},
        {9, "Laurea magistrale in scienze e tecnologie agrarie"},
        {10, "Laurea magistrale in scienze e teconlogie forestali e ambientali"},
        {11, "Diploma di perito agrario"},
        {12, "Diploma di laurea in scienze e tecniche dell'edilizia"},
        {13, "Diploma di laurea in scienze e tecnologie fisiche"},
        {14, "Diploma di laurea in scienze geologiche"},
        {15, "Laurea magistrale in fisica"},
        {16, "Laurea magistrale in pianificazione territoriale ed urbanistica"},
        {17, "Laurea magistrale in scienze della natura"},
        {18, "Laurea magistrale in scienze e tecnologie geologiche"},
        {19, "Diploma di laurea in scienze della pianificazione territoriale, urbanistica, paesaggistica e "
             "ambientale"},
        {20, "Diploma di laurea in scienze e tecnologie agrarie e forestali"},
        {21, "Diploma di laurea in scienze e tecnologie per l'ambiente e la natura"},
        {22, "Diploma di laurea in scienze matematiche"},
        {23, "Laurea magistrale in matematica"},
        {25, "Laurea magistrale in scienze geofisiche"},
        {26, "Diploma di laurea in scienze e tecnologie chimiche"},
        {27, "Agrotecnico"},
    };
    return r;
}

const std::vector<TVoceLombardia> &AlbiCertificatoreLombardia()
{
    static const std::vector<TVoceLombardia> r = {
        {1, "Ordine degli ingegneri"},          {2, "Ordine degli architetti"},
        {3, "Associazione italiana scienze ambientali"}, {4, "Ordine dei chimici"},
        {5, "Collegio dei geometri"},            {6, "Collegio dei periti industriali"},
        {7, "Ordine degli agronomi"},            {8, "Collegio dei periti agrari"},
        {9, "Altro"}};
    return r;
}

const std::vector<TVoceLombardia> &TipiSoggettoLombardia()
{
    // The 1 for a natural person is the value that NominativoProprietario tests and that
    // NuovoProprietario sets.
    static const std::vector<TVoceLombardia> r = {{1, "Persona fisica"}, {2, "Societ\u00e0"}};
    return r;
}

const std::vector<TVoceLombardia> &TipiCertificatoreLombardia()
{
    // The entries are not in the order of their numbers, so here too a position says nothing about
    // the value.
    static const std::vector<TVoceLombardia> r = {
        {2, "Tecnico abilitato"}, {4, "Organismo/Societ\u00e0"}, {1, "Ente/Organismo pubblico"}};
    return r;
}

// The suffix tells apart several subjects stored in one table: with "Responsabile" the second name
// is "CognomeResponsabile", with an empty suffix just "Cognome". EsportaSoggettoArchivio puts its
// names together in the same way.
std::vector<std::string> ColonneSoggetto(const std::string &Suffisso)
{
    std::vector<std::string> r;
    for (const char *c : {"Tipo", "Cognome", "Nome", "CodiceFiscale", "PartitaIVA", "Indirizzo", "Civico", "CAP",
                          "Comune", "Provincia", "Stato", "Telefono"})
        r.push_back(c + Suffisso);
    return r;
}

std::string NominativoProprietario(const TRigaLombardia &Proprietario)
{
    auto v = [&](const char *c) {
        auto it = Proprietario.find(c);
        return it == Proprietario.end() ? std::string() : Trim(LomAttTesto(it->second));
    };
    auto t = Proprietario.find("Tipo");
    const bool persona = t != Proprietario.end() && LomAttIntero(t->second) == 1;
    // Trimming the joined text removes the blank left over when surname or first name is missing.
    // For any other Tipo, or none, the name is the Cognome column alone.
    return persona ? Trim(v("Cognome") + " " + v("Nome")) : v("Cognome");
}

TAttestatoPrestazioneLombardia::TAttestatoPrestazioneLombardia(document::TDocument &Document) : document_(Document) {}

// Without the column or its value the result is 0, which IsRichiestaAllowed handles in its default
// branch.
int TAttestatoPrestazioneLombardia::TipoIntervento() const
{
    auto it = Generali.find("TipoIntervento");
    return it == Generali.end() ? 0 : LomAttIntero(it->second);
}

// The IDs come out in the order of RichiesteLombardia, and Load takes the first of them as its
// replacement value.
std::vector<int> TAttestatoPrestazioneLombardia::RichiesteAmmesse() const
{
    std::vector<int> r;
    for (const TRichiestaLombardia &x : RichiesteLombardia())
        if (IsRichiestaAllowed(TipoIntervento(), x.Codice)) r.push_back(x.ID);
    return r;
}

void TAttestatoPrestazioneLombardia::Imposta(TRigaLombardia &Riga, const std::string &Colonna, const Variant &Valore)
{
    Variant &v = Riga[Colonna];
    // Null and empty count as equal, and other values are compared as text. Writing "" over null,
    // or the number 3 over the text "3", therefore does not mark the data as modified.
    const bool uguali = (v.IsNullOrEmpty() && Valore.IsNullOrEmpty()) ||
                        (!v.IsNullOrEmpty() && !Valore.IsNullOrEmpty() && v.AsString() == Valore.AsString());
    if (uguali) return;
    v = Valore;
    modificato_ = true;
}

void TAttestatoPrestazioneLombardia::Load(bool RestrictToCurrent)
{
    auto &conn = document_.Connection;
    // Tested before anything is cleared, so a document without certificates leaves the model as it
    // was.
    if (!db::SQLHasRecords("SELECT ID FROM Certificazioni", conn)) throw EWarning("Nessuna certificazione definita");
    // Reset at the start and not at the end, because Load itself may correct data further down and
    // must then leave the mark set.
    modificato_ = false;
    Certificazioni.clear();
    Edifici.clear();
    Subalterni.clear();
    Variant corrente = Variant::Null();
    // The current certificate is taken from the document's open data set; if that is closed or
    // empty, the value stays null, no restriction applies and the first certificate becomes the
    // current one.
    if (document_.Certificazioni.Active() && !document_.Certificazioni.IsEmpty())
        corrente = document_.Certificazioni.FieldByName("ID").Value();

    {
        auto g = db::NewSQLQuery(conn, "SELECT ID, " + LomElenco(ColonneGenerali(), "DatiGenerali") +
                                           " FROM DatiGenerali ORDER BY ID");
        g->Open();
        // Only the first row by ID is used. Its key is kept for the UPDATE in Save, which skips
        // the general data while the key is null.
        if (!g->Eof()) {
            idGenerali_ = g->FieldByName("ID").Value();
            Generali = LomLeggiRiga(*g, ColonneGenerali());
        }
    }
    auto c = db::NewSQLQuery(conn, "SELECT Certificazioni.ID, Tree.Nome, " +
                                       LomElenco(kLomColonneCertificazione, "Certificazioni") +
                                       " FROM Certificazioni INNER JOIN Tree ON Tree.ID = Certificazioni.ID ORDER BY "
                                       "Tree.Posizione, Tree.ID");
    for (c->Open(); !c->Eof(); c->Next()) {
        TCertificazioneLombardia cert;
        cert.ID = c->FieldByName("ID").AsInteger();
        if (RestrictToCurrent && !corrente.IsNullOrEmpty() && cert.ID != LomAttIntero(corrente)) continue;
        cert.Nome = LomAttTesto(c->FieldByName("Nome").Value());
        cert.Dati = LomLeggiRiga(*c, kLomColonneCertificazione);
        // A certificate is linked to units and not to buildings, so its buildings are found as the
        // parents of its units in Tree. The subquery with IN gives each building once, however
        // many of its units are linked.
        auto e = db::NewSQLQuery(conn,
                                 "SELECT Edifici.ID, Tree.Nome, " + LomElenco(ColonneEdificio(), "Edifici") +
                                     " FROM Edifici INNER JOIN Tree ON Tree.ID = Edifici.ID WHERE Edifici.ID IN "
                                     "(SELECT Unita.ParentID FROM Tree AS Unita INNER JOIN Certificazioni_Subalterni "
                                     "ON Certificazioni_Subalterni.SubalternoID = Unita.ID WHERE "
                                     "Certificazioni_Subalterni.CertificazioneID = ?) ORDER BY Tree.Posizione, "
                                     "Tree.ID",
                                 cert.ID);
        for (e->Open(); !e->Eof(); e->Next()) {
            const int id = e->FieldByName("ID").AsInteger();
            // The ID goes into the certificate's list before the test for known buildings. Two
            // certificates over the same building thus both list it but share one copy of its
            // data: an edit shows in both, and Save writes it once.
            cert.Edifici.push_back(id);
            if (Edifici.count(id)) continue;
            TEdificioLombardia &ed = Edifici[id];
            ed.ID = id;
            ed.Nome = LomAttTesto(e->FieldByName("Nome").Value());
            ed.Dati = LomLeggiRiga(*e, ColonneEdificio());
        }
        auto s = db::NewSQLQuery(
            conn,
            "SELECT Subalterni.ID, Tree.Nome, " + LomElenco(ColonneSubalterno(), "Subalterni") +
                " FROM (Certificazioni_Subalterni INNER JOIN Subalterni ON Subalterni.ID = "
                "Certificazioni_Subalterni.SubalternoID) INNER JOIN Tree ON Tree.ID = Subalterni.ID WHERE "
                "Certificazioni_Subalterni.CertificazioneID = ? ORDER BY Certificazioni_Subalterni.Posizione, "
                "Tree.Posizione, Tree.ID",
            cert.ID);
        for (s->Open(); !s->Eof(); s->Next()) {
            const int id = s->FieldByName("ID").AsInteger();
            // As with the buildings, the certificate notes the unit in any case, while its data,
            // owners and improvements are loaded only the first time it turns up.
            cert.Subalterni.push_back(id);
            if (Subalterni.count(id)) continue;
            TSubalternoLombardia &sub = Subalterni[id];
            sub.ID = id;
            sub.Nome = LomAttTesto(s->FieldByName("Nome").Value());
            sub.Dati = LomLeggiRiga(*s, ColonneSubalterno());
            auto o = db::NewSQLQuery(conn, "SELECT * FROM Subalterni_Proprietari WHERE ID_Subalterno = ? ORDER BY ID",
                                     id);
            std::vector<std::string> colonne = ColonneProprietario();
            // The key is read along with the data, since Save uses it to tell stored rows from new
            // ones.
            colonne.push_back("ID");
            for (o->Open(); !o->Eof(); o->Next()) sub.Proprietari.push_back(LomLeggiRiga(*o, colonne));
            auto i = db::NewSQLQuery(conn, "SELECT * FROM Subalterni_Interventi WHERE ID_Subalterno = ? ORDER BY ID",
                                     id);
            colonne = kLomColonneInterventi;
            colonne.push_back("ID");
            for (i->Open(); !i->Eof(); i->Next()) {
                TRigaLombardia r = LomLeggiRiga(*i, colonne);
                // An improvement without a kind shows as a plant improvement.
                if (r["Tipologia"].IsNullOrEmpty()) {
                    r["Tipologia"] = 2;
                    // The stored row still has no kind, so the model counts as modified until Save
                    // writes the value.
                    modificato_ = true;
                }
                sub.Interventi.push_back(std::move(r));
            }
        }
        Certificazioni.push_back(std::move(cert));
    }
    // The first test looked at Certificazioni alone, whereas the query joins it with Tree and may
    // be restricted, so the result can still be empty. Past this line index 0 is valid.
    if (Certificazioni.empty()) throw EWarning("Nessuna certificazione definita");
    Corrente = 0;
    // Corrente is an index into the list and not a key. It stays 0 if the document's current
    // certificate is not found.
    for (size_t k = 0; k < Certificazioni.size(); ++k)
        if (!corrente.IsNullOrEmpty() && Certificazioni[k].ID == LomAttIntero(corrente)) Corrente = int(k);

    // A request the intervention does not allow becomes the first allowed one.
    const std::vector<int> ammesse = RichiesteAmmesse();
    const Variant &richiesta = Generali["APERichiesta"];
    const bool ammessa = !richiesta.IsNullOrEmpty() &&
                         std::find(ammesse.begin(), ammesse.end(), LomAttIntero(richiesta)) != ammesse.end();
    // Going through Imposta marks the model as modified, so the corrected request is not lost
    // without a chance to save it.
    if (!ammessa && !ammesse.empty()) Imposta(Generali, "APERichiesta", ammesse.front());
}

void TAttestatoPrestazioneLombardia::Save()
{
    auto &conn = document_.Connection;
    // One transaction holds all the writes, so a failure halfway leaves the database as it was
    // before.
    conn.BeginTrans();
    try {
        if (!idGenerali_.IsNullOrEmpty()) LomScriviRiga(document_, "DatiGenerali", Generali, ColonneGenerali(), idGenerali_);
        for (const TCertificazioneLombardia &c : Certificazioni)
            LomScriviRiga(document_, "Certificazioni", c.Dati, kLomColonneCertificazione, c.ID);
        // The maps hold each building and unit once, so none is written twice even when several
        // certificates share it.
        for (const auto &[id, e] : Edifici) LomScriviRiga(document_, "Edifici", e.Dati, ColonneEdificio(), id);
        for (auto &[id, s] : Subalterni) {
            LomScriviRiga(document_, "Subalterni", s.Dati, ColonneSubalterno(), id);
            // The rows deleted in memory are gone from the lists, so their keys, gathered by the
            // Elimina methods, are the only trace from which to delete them in the database.
            for (int x : s.ProprietariEliminati)
                db::ExecSQLParams(conn, "DELETE FROM Subalterni_Proprietari WHERE ID = ?", x);
            for (int x : s.InterventiEliminati)
                db::ExecSQLParams(conn, "DELETE FROM Subalterni_Interventi WHERE ID = ?", x);
            for (const TRigaLombardia &p : s.Proprietari) {
                auto it = p.find("ID");
                // A row without a key has never been stored and is inserted; one with ID 7 is
                // updated where ID is 7. The improvements below follow the same rule.
                if (it == p.end() || it->second.IsNullOrEmpty())
                    LomInserisciRiga(document_, "Subalterni_Proprietari", p, ColonneProprietario(), id);
                else
                    LomScriviRiga(document_, "Subalterni_Proprietari", p, ColonneProprietario(), it->second);
            }
            for (const TRigaLombardia &p : s.Interventi) {
                auto it = p.find("ID");
                if (it == p.end() || it->second.IsNullOrEmpty())
                    LomInserisciRiga(document_, "Subalterni_Interventi", p, kLomColonneInterventi, id);
                else
                    LomScriviRiga(document_, "Subalterni_Interventi", p, kLomColonneInterventi, it->second);
            }
        }
        conn.CommitTrans();
    } catch (...) {
        // The exception goes on to the caller. The lists of deleted keys and the modified mark are
        // still intact at this point, so Save can be tried again.
        conn.RollbackTrans();
        throw;
    }
    // The new rows get their keys: a later Save updates them.
    for (auto &[id, s] : Subalterni) {
        // Cleared only after the commit; earlier, a rollback would lose the keys of rows that
        // still have to be deleted.
        s.ProprietariEliminati.clear();
        s.InterventiEliminati.clear();
        auto rileggi = [&](std::vector<TRigaLombardia> &righe, const std::string &tabella,
                           const std::vector<std::string> &colonne) {
            std::vector<std::string> c = colonne;
            c.push_back("ID");
            // The lists are rebuilt, so references and indexes that a caller kept from before Save
            // no longer hold.
            righe.clear();
            auto q = db::NewSQLQuery(conn, "SELECT * FROM " + tabella + " WHERE ID_Subalterno = ? ORDER BY ID", id);
            for (q->Open(); !q->Eof(); q->Next()) righe.push_back(LomLeggiRiga(*q, c));
        };
        rileggi(s.Proprietari, "Subalterni_Proprietari", ColonneProprietario());
        rileggi(s.Interventi, "Subalterni_Interventi", kLomColonneInterventi);
    }
    // The document's own data sets still hold the values from before the UPDATE, so those that are
    // open are refreshed.
    if (document_.DatiGenerali.Active()) document_.DatiGenerali.Resync();
    if (document_.Certificazioni.Active()) document_.Certificazioni.Resync();
    conn.SetModified(true);
    // Reached only when all went well; after an exception the data still count as modified.
    modificato_ = false;
}

TRigaLombardia &TAttestatoPrestazioneLombardia::NuovoProprietario(TSubalternoLombardia &Subalterno)
{
    TRigaLombardia r;
    for (const std::string &c : ColonneProprietario()) r[c] = Variant::Null();
    // The null key marks the row as new for Save.
    r["ID"] = Variant::Null();
    r["Tipo"] = 1;
    Subalterno.Proprietari.push_back(std::move(r));
    modificato_ = true;
    // The reference points into the vector and is valid only until owners are next added, removed
    // or read again.
    return Subalterno.Proprietari.back();
}

TRigaLombardia &TAttestatoPrestazioneLombardia::NuovoIntervento(TSubalternoLombardia &Subalterno)
{
    TRigaLombardia r;
    for (const std::string &c : kLomColonneInterventi) r[c] = Variant::Null();
    r["ID"] = Variant::Null();
    // All three sub-kinds start at 1, not just the one for the envelope. If the user changes the
    // kind, the column named by GetSottoTipologiaField already holds a number that exists in its
    // list.
    for (const char *c : {"Tipologia", "TipologiaInvolucro", "TipologiaImpianto", "TipologiaFontiRinnovabili"})
        r[c] = 1;
    Subalterno.Interventi.push_back(std::move(r));
    modificato_ = true;
    return Subalterno.Interventi.back();
}

// Works in memory alone; the database row goes with the next Save. An index past the end does
// nothing.
void TAttestatoPrestazioneLombardia::EliminaProprietario(TSubalternoLombardia &Subalterno, size_t Indice)
{
    if (Indice >= Subalterno.Proprietari.size()) return;
    const Variant id = Subalterno.Proprietari[Indice]["ID"];
    // An owner never stored has no key and needs no DELETE; removing it from the list is enough.
    if (!id.IsNullOrEmpty()) Subalterno.ProprietariEliminati.push_back(LomAttIntero(id));
    Subalterno.Proprietari.erase(Subalterno.Proprietari.begin() + long(Indice));
    modificato_ = true;
}

// Follows the same steps as EliminaProprietario: the key is copied before the row is erased, since
// it could not be read afterwards.
void TAttestatoPrestazioneLombardia::EliminaIntervento(TSubalternoLombardia &Subalterno, size_t Indice)
{
    if (Indice >= Subalterno.Interventi.size()) return;
    const Variant id = Subalterno.Interventi[Indice]["ID"];
    if (!id.IsNullOrEmpty()) Subalterno.InterventiEliminati.push_back(LomAttIntero(id));
    Subalterno.Interventi.erase(Subalterno.Interventi.begin() + long(Indice));
    modificato_ = true;
}

// The keys come in the order Load gave the certificates, by position in the tree, and are just the
// current one if the loading was restricted to it.
std::vector<int> TAttestatoPrestazioneLombardia::IDCertificazioni() const
{
    std::vector<int> r;
    for (const TCertificazioneLombardia &c : Certificazioni) r.push_back(c.ID);
    return r;
}

std::string EsportaSoggettoArchivio(framework::TArchiveSoggetti &Archivio, const TRigaLombardia &Riga,
                                    const std::string &Suffisso, bool Persona, const std::string &Mail,
                                    const std::string &Informazioni)
{
    auto v = [&](const std::string &c) {
        auto it = Riga.find(c + Suffisso);
        return it == Riga.end() ? std::string() : LomAttTesto(it->second);
    };
    std::string nome = v("Cognome");
    // A person is filed under surname and first name, anyone else under Cognome alone. The caller
    // decides through Persona; the row's Tipo is not looked at.
    if (Persona) nome = Trim(nome + " " + v("Nome"));
    // The name built here is passed on as a proposal, and RagioneSociale takes the name handed
    // back to the callback as unico, which may differ from it. Surname and first name are stored
    // unchanged.
    return AccodaSoggettoEsportato(Archivio, nome, 0, [&](db::TQXTable &t, const std::string &unico) {
        const std::pair<const char *, Variant> campi[] = {
            {"RagioneSociale", unico},
            {"CognomeSoggetto", v("Cognome")},
            {"NomeSoggetto", v("Nome")},
            {"Codice_Fiscale", v("CodiceFiscale")},
            {"Partita_iva", v("PartitaIVA")},
            {"Indirizzo", v("Indirizzo")},
            {"Civico", v("Civico")},
            {"CAP", v("CAP")},
            {"Comune", v("Comune")},
            {"Provincia", v("Provincia")},
            {"Telefono", v("Telefono")},
        };
        // A column missing from the row is written as an empty text. Mail and additional
        // information, by contrast, are left alone when the caller passes none.
        for (const auto &[campo, valore] : campi) t.FieldByName(campo).SetValue(valore);
        if (!Mail.empty()) t.FieldByName("Mail").SetValue(Mail);
        if (!Informazioni.empty()) t.FieldByName("InformazioniAggiuntive").SetValue(Informazioni);
    });
}

} // namespace kelvo::certificates::lombardia

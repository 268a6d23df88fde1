#include "archives/ArchivioCombustibili.h"

#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <memory>

namespace kelvo::archives {

namespace {

std::string Elenco(const std::vector<std::string> &Colonne)
{
    std::string r;
    for (const std::string &c : Colonne) r += (r.empty() ? "[" : ", [") + c + "]";
    return r;
}

// A row of constants in the order of the columns: the tree columns from
// the map, every data column Null.
std::string Riga(const std::vector<std::string> &Colonne, const std::string &ID, const std::string &ParentID,
                 const std::string &Nome, const std::string &Tipo, const std::string &Posizione)
{
    std::string r;
    for (const std::string &c : Colonne) {
        std::string v = "NULL";
        if (c == "ID") v = ID;
        else if (c == "ParentID") v = ParentID;
        else if (c == "Nome") v = Nome;
        else if (c == "Tipo") v = Tipo;
        else if (c == "Posizione") v = Posizione;
        r += (r.empty() ? "" : ", ") + v + " AS [" + c + "]";
    }
    return r;
}

} // namespace

std::vector<std::string> ColonneCombustibili(db::TADOConnection &Connessione)
{
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(Connessione, "SELECT * FROM Combustibili WHERE 0 = 1");
    q->Open();
    std::vector<std::string> r;
    for (const auto &f : q->Fields()) r.push_back(f->FieldName());
    q->Close();
    return r;
}

std::string SqlCombustibiliConElettricita(db::TADOConnection &Connessione)
{
    const Variant radice = db::LookupValue(Connessione, "SELECT Min(ID) FROM Combustibili WHERE Tipo = 1");
    if (radice.IsNullOrEmpty()) throw EAssertionFailed("Combustibili: radice mancante");
    const std::vector<std::string> c = ColonneCombustibili(Connessione);
    const std::string categoria = std::to_string(db::MaxFieldValue("Combustibili", Connessione, "ID") + 1);
    const std::string posizione = std::to_string(db::MaxFieldValue("Combustibili", Connessione, "Posizione") + 1);
    return "SELECT " + Elenco(c) + " FROM Combustibili UNION ALL SELECT " +
           Riga(c, categoria, std::to_string(radice.AsInteger()), "'Energia elettrica'", "2", posizione) +
           " UNION ALL SELECT " + Riga(c, std::to_string(kIDEnergiaElettrica), categoria, "'Energia elettrica'", "61", "1");
}

std::string SqlCombustibiliDocumento(db::TADOConnection &Connessione)
{
    std::vector<std::string> c = ColonneCombustibili(Connessione);
    const std::string radice = std::to_string(kIDRadiceSintetica);
    std::string campi;
    for (const std::string &x : c)
        campi += (campi.empty() ? "" : ", ") + (x == "ParentID" ? radice + " AS [ParentID]" : "[" + x + "]");
    if (std::none_of(c.begin(), c.end(), [](const std::string &x) { return x == "ParentID"; })) {
        c.push_back("ParentID");
        campi += ", " + radice + " AS [ParentID]";
    }
    return "SELECT " + Riga(c, radice, "NULL", "'Combustibili'", "1", "1") + " UNION ALL SELECT " + campi +
           " FROM Combustibili";
}

int GeneratoriCheUsano(db::TADOConnection &Connessione, int IDCombustibile)
{
    return db::LookupValue(Connessione, "SELECT Count(*) FROM GeneratoriTermici WHERE Combustibile = ?",
                           IDCombustibile)
        .AsInteger();
}

void VerificaEliminazioneCombustibile(db::TADOConnection &Connessione, int IDCombustibile)
{
    const int n = GeneratoriCheUsano(Connessione, IDCombustibile);
    if (n == 0) return;
    const Variant nome = db::LookupValue(Connessione, "SELECT Nome FROM Combustibili WHERE ID = ?", IDCombustibile);
    throw EWarning("Il combustibile \"" + nome.AsString() + "\" è utilizzato da " +
                   (n == 1 ? std::string("un generatore") : std::to_string(n) + " generatori") +
                   " e non può essere eliminato");
}

int CopiaCombustibile(db::TDataSet &Sorgente, db::TDataSet &Destinazione)
{
    const Variant nome = Sorgente.FieldByName("Nome").Value();
    const int tipo = Sorgente.FieldByName("Tipo").AsInteger();
    const bool conPadre = Destinazione.FindField("ParentID") != nullptr;
    Variant padre = Variant::Null();
    if (Destinazione.Locate("Nome;Tipo", Variant::Array({nome, tipo}))) {
        if (conPadre) padre = Destinazione.FieldByName("ParentID").Value();
        Destinazione.Edit();
    } else {
        if (conPadre) {
            if (tipo == 2) {
                if (!Destinazione.Locate("Tipo", 1)) throw EAssertionFailed("Combustibili: radice mancante");
                padre = Destinazione.FieldByName("ID").Value();
            } else {
                const Variant io = Sorgente.FieldByName("ID").Value();
                const Variant suo = Sorgente.FieldByName("ParentID").Value();
                if (suo.IsNullOrEmpty() || !Sorgente.Locate("ID", suo))
                    throw EAssertionFailed("Combustibili: categoria di origine mancante");
                try {
                    padre = CopiaCombustibile(Sorgente, Destinazione);
                } catch (...) {
                    Sorgente.Locate("ID", io);
                    throw;
                }
                Sorgente.Locate("ID", io);
            }
        } else if (tipo == 2) {
            throw EAssertionFailed("Combustibili: categoria in una tabella senza ParentID");
        }
        Destinazione.Append();
    }
    try {
        for (const auto &f : Sorgente.Fields()) {
            const std::string &n = f->FieldName();
            if (n == "ID" || n == "ParentID") continue;
            if (db::TField *d = Destinazione.FindField(n)) d->SetValue(f->Value());
        }
        if (conPadre) Destinazione.FieldByName("ParentID").SetValue(padre);
        Destinazione.Post();
    } catch (...) {
        if (Destinazione.State() == db::dsInsert || Destinazione.State() == db::dsEdit) Destinazione.Cancel();
        throw;
    }
    return Destinazione.FieldByName("ID").AsInteger();
}

} // namespace kelvo::archives

#include "editor/ArchivioGeneratori.h"

#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Exceptions.h"

#include <memory>

namespace kelvo::editor {

std::string NomeNuovoGeneratore(int Tipologia)
{
    switch (Tipologia) {
    case 1: return "nuovo generatore a combustione";
    case 2: return "nuova pompa di calore";
    case 3: return "nuovo cogeneratore";
    case 4: return "nuovo teleriscaldamento";
    case 5: return "nuovo scalda acqua";
    case 6: return "nuovo generatore elettrico";
    case 7: return "nuovo generatore solare termico";
    default: return {};
    }
}

std::string FiltroGeneratori(int Modo)
{
    const std::string t = std::to_string(kTipoGeneratoreTermico), s = std::to_string(kTipologiaSolareTermico);
    if (Modo == 1) return "(Tipo <> " + t + ") OR (Tipologia <> " + s + ")";
    if (Modo == 2) return "(Tipo <> " + t + ") OR (Tipologia = " + s + ")";
    return {};
}

std::string SqlGeneratoriContabilizzazione()
{
    return "SELECT *, Contabilizzazione_GeneratoriTermici.ID AS GeneratoriID FROM (SELECT ID, 1 AS ParentID, Nome, "
           "Posizione, Tipo FROM Contabilizzazione_Tree WHERE (Tipo = " +
           std::to_string(kTipoGeneratoreTermico) +
           ") UNION SELECT 1, Null, 'Generatori', 1, 1 FROM Contabilizzazione_Tree ORDER BY ParentID, Posizione) AS "
           "Contabilizzazione_Tree LEFT JOIN Contabilizzazione_GeneratoriTermici ON Contabilizzazione_Tree.ID = "
           "Contabilizzazione_GeneratoriTermici.ID";
}

namespace {

// Appends a row, fills it and posts it; the pending row goes on failure.
int Aggiungi(db::TDataSet &ds, const std::function<void()> &riempi)
{
    ds.Append();
    try {
        riempi();
        ds.Post();
    } catch (...) {
        if (ds.State() == db::dsInsert) ds.Cancel();
        throw;
    }
    return ds.FieldByName("ID").AsInteger();
}

} // namespace

Variant CombustibileInArchivioUtente(db::TADOConnection &Base, db::TADOConnection &utente, db::TDataSet &CombustibiliUtente,
                                     const Variant &IDBase)
{
    if (IDBase.IsNullOrEmpty()) return Variant::Null();
    std::unique_ptr<db::TQXQuery> base =
        db::NewSQLQuery(Base, "SELECT * FROM Combustibili WHERE ID = ?", Variant::Array({IDBase}));
    base->Open();
    if (base->IsEmpty()) return Variant::Null();
    db::TDataSet &u = CombustibiliUtente;
    if (!u.Active()) u.Open();
    const Variant nome = base->FieldByName("Nome").Value();
    const Variant tipo = base->FieldByName("Tipo").Value();
    const Variant trovato = db::LookupValue(utente, "SELECT TOP 1 ID FROM Combustibili WHERE Nome = ? AND Tipo = ?",
                                            Variant::Array({nome, tipo}));
    if (!trovato.IsNullOrEmpty()) return trovato;

    const Variant nomeCategoria =
        db::LookupValue(Base, "SELECT Nome FROM Combustibili WHERE ID = ?", base->FieldByName("ParentID").Value());
    Variant categoria = db::LookupValue(utente, "SELECT TOP 1 ID FROM Combustibili WHERE Nome = ? AND Tipo = 2",
                                        Variant::Array({nomeCategoria}));
    if (categoria.IsNullOrEmpty()) {
        const Variant radice = db::LookupValue(utente, "SELECT TOP 1 ID FROM Combustibili WHERE Tipo = 1 ORDER BY ID");
        if (radice.IsNullOrEmpty()) throw EAssertionFailed("Combustibili: radice dell'archivio utente mancante");
        const int posizione =
            db::MaxFieldValue("Combustibili", utente, "Posizione", "WHERE ParentID = " + std::to_string(radice.AsInt64())) + 1;
        categoria = Aggiungi(u, [&] {
            u.FieldByName("ParentID").SetValue(radice);
            u.FieldByName("Nome").SetValue(nomeCategoria);
            u.FieldByName("Tipo").SetValue(2);
            u.FieldByName("Posizione").SetValue(posizione);
        });
    }
    const int posizione =
        db::MaxFieldValue("Combustibili", utente, "Posizione", "WHERE ParentID = " + std::to_string(categoria.AsInt64())) + 1;
    return Aggiungi(u, [&] {
        db::CopyRecordFields(*base, u, {"ID", "ParentID", "Posizione"});
        u.FieldByName("ParentID").SetValue(categoria);
        u.FieldByName("Posizione").SetValue(posizione);
    });
}

} // namespace kelvo::editor

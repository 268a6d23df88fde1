/*
 * Supplies the names, SQL text and storage rules behind the pages of heat-accounting components
 * and valves. The name and SQL functions are pure string builders, while the position functions
 * work on a connection handed in by the caller. An audit profile travels as one text of
 * fixed-width cells, read and written by a matching pair of functions. Saving a valve goes through
 * SalvaValvolaConPosizioni, which opens the transaction that ScriviPosizioniValvola relies on.
 */
#include "archives/ValvoleRegole.h"

#include "lib/db/ADODB.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::archives {

std::string NomeNuovoComponente(int t)
{
    switch (t) {
    case 0: return "nuovo ripartitore di calore";
    case 1: return "nuovo contatore di calore";
    case 2: return "nuovo contabilizzatore di calore";
    case 3: return "nuovo contatore volumetrico di acqua calda sanitaria";
    default: return {};
    }
}

std::string NomeNuovaValvola(int t)
{
    switch (t) {
    case 0: return "nuova valvola";
    case 1: return "nuovo detentore";
    default: return {};
    }
}

std::string NomeTipologiaComponente(int t)
{
    switch (t) {
    case 0: return "Ripartitore di calore";
    case 1: return "Contatore di calore";
    case 2: return "Contabilizzatore di calore";
    case 3: return "Contatore volumetrico di acqua calda sanitaria";
    default: return {};
    }
}

std::string FiltroTipologia(int t)
{
    return "(Tipologia = NULL OR Tipologia = " + std::to_string(t) + ")";
}

std::string SqlArchivioDocumento(const std::string &tabella, const std::string &alias, const std::string &radice, int tipo)
{
    // The second SELECT yields the same constant row once per tree row, and UNION folds these
    // duplicates into a single root. The LEFT JOIN keeps that root even without a detail row, its
    // detail columns then being null.
    return "SELECT *, " + tabella + ".ID AS " + alias +
           "ID FROM (SELECT ID, 1 AS ParentID, Nome, Posizione, Tipo FROM Contabilizzazione_Tree WHERE (Tipo = " +
           std::to_string(tipo) + ") UNION SELECT 1, Null, '" + radice +
           "', 1, 1 FROM Contabilizzazione_Tree ORDER BY ParentID, Posizione) AS Contabilizzazione_Tree LEFT JOIN " +
           tabella + " ON Contabilizzazione_Tree.ID = " + tabella + ".ID";
}

std::string SqlFromDocumento(const std::string &tabella)
{
    return tabella + " INNER JOIN Contabilizzazione_Tree ON Contabilizzazione_Tree.ID = " + tabella + ".ID";
}

std::vector<double> LeggiProfiloDiagnosi(const std::string &p)
{
    // A text cut short (an older or hand-edited row) reads its missing or
    // blank hours as zeros.
    std::vector<double> v(24, 0.0);
    // Each hour h starts at character 5h. A text of 12 characters fills hours 0 and 1, gives hour
    // 2 its last two characters, and stops before hour 3.
    for (size_t h = 0; h < 24 && h * 5 < p.size(); ++h) {
        const std::string cella = p.substr(h * 5, 5);
        if (cella.find_first_not_of(' ') == std::string::npos) continue;
        v[h] = engine::StrToFloatArray(cella, 5, 0, 0).front();
    }
    return v;
}

std::string ScriviProfiloDiagnosi(const std::vector<double> &t)
{
    std::vector<double> v = t;
    // The text always covers 24 hours: a shorter vector is padded with zeros, a longer one loses
    // its tail.
    v.resize(24, 0.0);
    return engine::FloatArrayToStr(v, 23, 5, 1);
}

std::vector<TPosizioneValvola> PosizioniValvola(db::TADOConnection &c, const Variant &valvola, int tipologia)
{
    std::vector<TPosizioneValvola> r;
    if (!MostraPosizioniValvola(tipologia) || valvola.IsNullOrEmpty()) return r;
    auto q = db::NewSQLQuery(c, std::string("SELECT ID, Nome, Kv FROM ") + kTabellaPosizioniValvole +
                                    " WHERE ID_Valvola = ? ORDER BY ID",
                             valvola);
    q->Open();
    for (; !q->Eof(); q->Next())
        r.push_back({q->FieldByName("ID").Value(), q->FieldByName("Nome").AsString(), q->FieldByName("Kv").Value()});
    return r;
}

void ScriviPosizioniValvola(db::TADOConnection &c, const Variant &valvola, const std::vector<TPosizioneValvola> &righe)
{
    // The rows are replaced as a whole, so the ID carried by each given row is ignored and kept
    // positions are inserted anew.
    db::ExecSQLParams(c, std::string("DELETE FROM ") + kTabellaPosizioniValvole + " WHERE ID_Valvola = ?", valvola);
    for (const TPosizioneValvola &p : righe)
        db::ExecSQLParams(c,
                          std::string("INSERT INTO ") + kTabellaPosizioniValvole +
                              " (ID_Valvola, Nome, Kv) VALUES (?, ?, ?)",
                          Variant::Array({valvola, Variant(p.Nome), p.Kv.IsEmpty() ? Variant::Null() : p.Kv}));
}

void SalvaValvolaConPosizioni(db::TADOConnection &c, const std::function<void()> &post, const Variant &valvola,
                              const std::vector<TPosizioneValvola> &righe)
{
    c.BeginTrans();
    try {
        if (post) post();
        // Runs after the post, and valvola is a reference: a key that the post stores in the
        // caller's variable is the one used here.
        ScriviPosizioniValvola(c, valvola, righe);
        c.CommitTrans();
    } catch (...) {
        // The check avoids a second error from rolling back when a failed step has already ended
        // the transaction, which would hide the first one.
        if (c.InTransaction()) c.RollbackTrans();
        throw;
    }
}

} // namespace kelvo::archives

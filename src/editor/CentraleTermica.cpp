#include "editor/CentraleTermica.h"

#include "lib/db/GenUtilsData.h"

#include <cctype>

namespace kelvo::editor::impianti {

namespace {
const char *const kNomiServizi[3] = {"riscaldamento", "acqua calda sanitaria", "raffrescamento"};
}

std::string DescrizioneTipoSistema(int Servizi)
{
    std::vector<std::string> nomi;
    for (int b = 0; b < 3; ++b)
        if (Servizi & (1 << b)) nomi.emplace_back(kNomiServizi[b]);
    if (nomi.empty()) return "";
    if (nomi.size() == 1) return "Solo " + nomi[0];
    std::string r;
    for (size_t i = 0; i < nomi.size(); ++i) r += (i ? " + " : "") + nomi[i];
    r[0] = char(std::toupper(static_cast<unsigned char>(r[0])));
    return r;
}

std::vector<std::pair<int, std::string>> RiempiTipiSistema()
{
    std::vector<std::pair<int, std::string>> r;
    for (int id = 1; id <= 7; ++id) r.emplace_back(id, DescrizioneTipoSistema(id));
    return r;
}

TServiziCentrale IntegerToServizi(const Variant &TipoSistema)
{
    const int m = (TipoSistema.IsNullOrEmpty() ? 0 : TipoSistema.AsInteger()) & 7;
    return {bool(m & 1), bool(m & 2), bool(m & 4)};
}

TLayoutServizi LayoutServizi(const TServiziCentrale &S, bool Contabilizzazione, bool DM2015)
{
    TLayoutServizi l;
    l.TipoImpianto = S.H || S.W;
    l.EtichettaTipoImpianto = S.H && S.W ? "Tipo impianto per il riscaldamento e la produzione di acs:"
                              : S.W      ? "Tipo impianto per la produzione di acs:"
                                         : "Tipo impianto per il riscaldamento:";
    l.ContabilizzazioneCalore = Contabilizzazione;
    l.ContabilizzazioneFreddo = DM2015 && S.C;
    l.ContabilizzazioneACS = DM2015 && S.W;
    l.DescrizioneRiscaldamento = S.H;
    l.DescrizioneACS = S.W;
    l.Schede = {S.H, S.W, S.C};
    l.UTA = S.H;
    return l;
}

int SchedaDopoLayout(int Attuale, const std::array<bool, 3> &Visibili, bool InModifica)
{
    if (InModifica) return Attuale;
    if (Attuale >= 0 && Attuale < 3 && Visibili[size_t(Attuale)]) return Attuale;
    for (int i = 0; i < 3; ++i)
        if (Visibili[size_t(i)]) return i;
    return -1;
}

int ServizioOfTab(int Tab) { return Tab == 0 ? 0 : Tab == 1 ? 1 : 2; }

TSchedeDescrizione SchedeDescrizione(int TipoVerifica, bool DM2015, int MetodoCalcolo, bool Riscaldamento,
                                     int TipoInterventoImpianto)
{
    const bool verifica = TipoVerifica & 1;
    const bool A = verifica && !DM2015;
    const bool B = verifica && DM2015 && MetodoCalcolo == 3;
    TSchedeDescrizione s;
    s.Descrizione = A;
    s.Regolazione = (A || B) && Riscaldamento;
    s.CentraleRegolazione = !B;
    s.AltriDati = s.Regolazione;
    s.Descrizione2 = !s.Descrizione;
    s.MotivazionePotenza = A && TipoInterventoImpianto == 2;
    s.TipoFunzionamento = MetodoCalcolo == 2;
    return s;
}

bool ColonnaMillesimiVisibile(bool ContabilizzazioneVisibile, bool ContabilizzazioneSpuntata,
                              bool UsaRipartizioneMillesimi)
{
    return ContabilizzazioneVisibile && !ContabilizzazioneSpuntata && UsaRipartizioneMillesimi;
}

std::unique_ptr<db::TQXQuery> ZoneServite(db::TADOConnection &Connessione, const Variant &IDCentrale, int Servizio)
{
    auto q = db::NewSQLQuery(Connessione,
                             "SELECT [Zone].ID, Tree.Nome AS Zona, [Zone].Millesimi, IDCentrale FROM (Tree INNER JOIN "
                             "[Zone] ON Tree.ID = [Zone].ID) INNER JOIN Zone_Centrali ON [Zone].ID = "
                             "Zone_Centrali.IDZona WHERE Zone_Centrali.IDCentrale = ? AND "
                             "((Zone_Centrali.Servizi \\ (2^?)) MOD 2) <> 0",
                             Variant::Array({IDCentrale, Variant(Servizio)}));
    q->Open();
    return q;
}

std::unique_ptr<db::TQXQuery> GeneratoriCentrale(db::TADOConnection &Connessione, const Variant &IDCentrale)
{
    auto q = db::NewSQLQuery(Connessione,
                             "SELECT GeneratoriTermici.ID, Nome AS Generatore, Tipologia FROM GeneratoriTermici "
                             "INNER JOIN Tree ON GeneratoriTermici.ID = Tree.ID WHERE ParentID = ? ORDER BY "
                             "Tree.Posizione",
                             Variant::Array({IDCentrale}));
    q->Open();
    return q;
}

Variant NuovaDistribuzioneSecondaria(db::TDataSet &D, const Variant &IDCentrale, int Servizio)
{
    if (!D.Active()) D.Open();
    D.Append();
    try {
        D.FieldByName("IDCentrale").SetValue(IDCentrale);
        D.FieldByName("Primario").SetValue(false);
        D.FieldByName("Servizio").SetValue(Servizio);
        D.FieldByName("Fluido").SetValue(2);
        D.Post();
    } catch (...) {
        D.Cancel();
        throw;
    }
    return D.FieldByName("ID").Value();
}

bool EliminaDistribuzioneSecondaria(db::TADOConnection &Connessione, const Variant &IDDistribuzione,
                                    const std::function<bool(const std::string &)> &Conferma)
{
    const Variant usata = db::LookupValue(
        Connessione, "SELECT TOP 1 IDDistribuzioneRisc FROM Zone_Centrali WHERE IDDistribuzioneRisc = ?",
        Variant::Array({IDDistribuzione}));
    if (!usata.IsNullOrEmpty() && !(Conferma && Conferma(kMsgDistribuzioneUsata))) return false;
    Connessione.BeginTrans();
    try {
        if (!usata.IsNullOrEmpty())
            db::ExecSQLParams(Connessione,
                              "UPDATE Zone_Centrali SET IDDistribuzioneRisc = NULL WHERE IDDistribuzioneRisc = ?",
                              Variant::Array({IDDistribuzione}));
        db::ExecSQLParams(Connessione, "DELETE FROM Distribuzione WHERE ID = ?", Variant::Array({IDDistribuzione}));
        Connessione.CommitTrans();
    } catch (...) {
        Connessione.RollbackTrans();
        throw;
    }
    return true;
}

bool EsisteCentraleElettrica(db::TADOConnection &Connessione)
{
    return db::SQLHasRecords("SELECT TOP 1 Tree.ID FROM CentraliElettriche INNER JOIN Tree ON CentraliElettriche.ID = "
                             "Tree.ID WHERE Tree.Scenario = False",
                             Connessione);
}

} // namespace kelvo::editor::impianti

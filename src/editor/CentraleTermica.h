#pragma once
// The rules of the thermal plant page: the system-type texts, which inputs
// the plant's services show, the tab that stays selected, the zones the
// plant serves for a service, the secondary distributions and the link to
// an electric plant.

#include "lib/util/Variant.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::db {
class TADOConnection;
class TDataSet;
class TQXQuery;
}
namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::impianti {

// The seven service combinations (ID 1..7) with their descriptions.
std::vector<std::pair<int, std::string>> RiempiTipiSistema();
std::string DescrizioneTipoSistema(int Servizi);

// Services of TipoSistema (value and 7; Null as 0).
struct TServiziCentrale {
    bool H = false, W = false, C = false;
};
TServiziCentrale IntegerToServizi(const Variant &TipoSistema);

// The layout that follows the plant's services. Contabilizzazione is the
// method's answer for the mask (IsContabilizzazioneApplicabile), DM2015 the
// fresh engine's.
struct TLayoutServizi {
    bool TipoImpianto = false;
    std::string EtichettaTipoImpianto;
    bool ContabilizzazioneCalore = false, ContabilizzazioneFreddo = false, ContabilizzazioneACS = false;
    bool DescrizioneRiscaldamento = false, DescrizioneACS = false;
    std::array<bool, 3> Schede{};  // "Riscaldamento", "Acqua calda sanitaria", "Raffrescamento"
    bool UTA = false;              // the "UTA" tab and "Batteria di riscaldamento"
};
TLayoutServizi LayoutServizi(const TServiziCentrale &S, bool Contabilizzazione, bool DM2015);
// The tab a distribution tab control shows after a layout change: the
// current one while the plant record is edited or when it is still
// visible, else the first visible one; -1 for none.
int SchedaDopoLayout(int Attuale, const std::array<bool, 3> &Visibili, bool InModifica);
// Tab index 0 heating, 1 hot water, any other cooling.
int ServizioOfTab(int Tab);

// The tabs that depend on the rules and the method: A = legal check (bit 0
// of TipoVerifica) before the 2015 rules; B = legal check, 2015 rules and
// the Emilia-Romagna method (3).
struct TSchedeDescrizione {
    bool Descrizione = false, Regolazione = false, CentraleRegolazione = false, AltriDati = false;
    bool Descrizione2 = false, MotivazionePotenza = false, TipoFunzionamento = false;
};
TSchedeDescrizione SchedeDescrizione(int TipoVerifica, bool DM2015, int MetodoCalcolo, bool Riscaldamento,
                                     int TipoInterventoImpianto);

// The thousandths column: only when heat metering is offered, not ticked,
// and the method shares by thousandths.
bool ColonnaMillesimiVisibile(bool ContabilizzazioneVisibile, bool ContabilizzazioneSpuntata,
                              bool UsaRipartizioneMillesimi);

// The zones the plant serves for the service (ID, Zona, Millesimi, IDCentrale), opened.
std::unique_ptr<db::TQXQuery> ZoneServite(db::TADOConnection &Connessione, const Variant &IDCentrale,
                                          int Servizio);
// The plant's generators (ID, Generatore, Tipologia) in tree order, opened.
std::unique_ptr<db::TQXQuery> GeneratoriCentrale(db::TADOConnection &Connessione, const Variant &IDCentrale);

// A new secondary distribution of the plant for the service, air-carried,
// appended to the dataset and posted; on a failure the row is cancelled and
// the error goes on. Answers its ID.
Variant NuovaDistribuzioneSecondaria(db::TDataSet &Distribuzioni, const Variant &IDCentrale, int Servizio);
inline constexpr const char *kMsgDistribuzioneUsata =
    "La distribuzione è utilizzata in alcune zone termiche.\r\nProcedere con la rimozione?";
// Deletes a secondary distribution; when zones use it, Conferma is asked
// first (No: nothing changes) and the zones' links are cleared with the
// deletion in one transaction. Answers whether the row was deleted.
bool EliminaDistribuzioneSecondaria(db::TADOConnection &Connessione, const Variant &IDDistribuzione,
                                    const std::function<bool(const std::string &)> &Conferma);

// Whether the document has an electric plant outside the scenarios.
inline constexpr const char *kMsgNessunaCentraleElettrica = "Nessuna centrale elettrica definita.";
bool EsisteCentraleElettrica(db::TADOConnection &Connessione);

} // namespace kelvo::editor::impianti

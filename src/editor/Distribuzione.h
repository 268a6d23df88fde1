#pragma once
// The rules of the distribution page and of its calculators: the lists the
// page rebuilds for each row, which inputs a row shows, the distribution
// efficiency tables of the three services and the design mass flow.

#include "engine/plants/RendimentoDistribuzioneRaffrescamento.h"
#include "lib/util/Variant.h"

#include <string>
#include <utility>
#include <vector>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::editor::impianti {

// Distribuzione.Servizio
inline constexpr int kServizioRiscaldamento = 0;
inline constexpr int kServizioACS = 1;
inline constexpr int kServizioRaffrescamento = 2;

using TVoci = std::vector<std::pair<int, std::string>>;

// "Metodo di calcolo delle perdite di distribuzione", by the kind of row.
TVoci VociMetodoCalcoloDistribuzione(bool SistemaZona);
// "MetodoCalcoloTemperatura" of the distribution page, and the list the
// plant page's secondary distribution carries instead.
TVoci VociMetodoCalcoloTemperatura();
TVoci VociMetodoCalcoloTemperaturaSecondaria();
// Heat-carrier sets offered for a service: "Aria" and "Misto" not for hot water.
TVoci VociFluido(int Servizio);
std::string NomeFluido(int Fluido);

// What the page shows for its current row.
struct TStatoDistribuzione {
    bool SistemaZona = false;      // IDSistema > 0
    bool DatiUtenza = false;       // "Usa valori impostati per l'utenza" visible
    bool PannelloTemperature = false;
    bool GruppoTemperature = false;  // hidden for hot water
    bool FluidoAbilitato = false;
    bool GruppoAcqua = false, GruppoAria = false;
    bool MetodoVisibile = false, MetodoAbilitato = false;
    bool PannelloPerdite = false;  // PdAcqua and the loss input
    int PaginaPerdite = 0;         // 0 RDis with its calculator, 1 the pipes button
    bool Attivazione = false;      // "Tipo di attivazione"
    bool ArrestoPompa = false;
    bool Portata = false;          // flow with its calculator
};
struct TRigaDistribuzione {
    Variant IDSistema = Variant::Null(), IDCentrale = Variant::Null(), Primario = Variant::Null();
    Variant Servizio = Variant::Null(), Fluido = Variant::Null(), MetodoCalcoloDistribuzione = Variant::Null();
    Variant UsaDatiUtenza = Variant::Null(), MetodoCalcoloTemperatura = Variant::Null();
};
// MetodoVisibile is the document's answer (TDocument.DistributionMethodVisible).
TStatoDistribuzione StatoDistribuzione(const TRigaDistribuzione &Riga, bool MetodoVisibile = true);

// --- heating efficiency (tables of the standard)

// Correction f(dT) over the mean temperature difference, end values outside.
double FattoreDeltaT(double DeltaT);
// Base efficiency (0..1): TipoImpianto 0 autonomous, 1 centralised; Tipo the
// distribution kind; Sottotipo the layout (or the riser for centralised kind
// 1); Anno the insulation; Piani the storeys (1..4, more counts as 4).
double RendimentoBase(int TipoImpianto, int Tipo, int Sottotipo, int Anno, int Piani);
// The efficiency in % to 2 decimals: 1 - (1 - base) x f(dT).
double CalcolaRendDis(int TipoImpianto, int Tipo, int Sottotipo, int Anno, int Piani, double DeltaT);
// The lists of the calculator for a plant kind and distribution kind.
std::vector<std::string> VociTipoDistribuzione(int TipoImpianto);
std::vector<std::string> VociSottotipo(int TipoImpianto, int Tipo);  // layouts; empty with the riser list
std::vector<std::string> VociMontanti();
std::vector<std::string> VociIsolamento(int Tipo);
// Whether the riser list and the storeys are shown instead of the layout list.
bool UsaMontanti(int TipoImpianto, int Tipo);

// Hot water: 100 / 1.12 before the 1976 law (index 0), 100 / 1.08 after (1).
double RendDisACS(int TipologiaSistema);
// Cooling: network kind 0..1 and storeys (clamped to 1..4), in %: the
// engine's table.
using engine::LookupRendDisRaff;
// The storeys a calculator opens on: CT_Piani, at least 1.
int PianiIniziali(const Variant &CT_Piani);

// --- design flow

// Checks Tf and Tr for the service (raises EWarning with the command's
// message) and answers the temperature difference.
double DifferenzaTemperaturaPortata(int Servizio, const Variant &Tf, const Variant &Tr);
// G = P / (|Tf - Tr| x 1.16) kg/h, to an integer.
double CalcolaPortata(double P, double Tf, double Tr);
// Terminal power of the users of a plant distribution: the zone systems of
// the zones the plant serves, for the service.
double PotenzaTerminaliCentrale(db::TADOConnection &Connessione, const Variant &IDCentrale, const Variant &Servizio);

} // namespace kelvo::editor::impianti

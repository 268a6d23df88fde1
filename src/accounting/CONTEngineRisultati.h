#pragma once
// What the shares and the results pages of the accounting window show, read
// from the document's calculated engine without a display: the dwelling
// units' thousandths, and the forecast or one season's final charges and
// consumptions. Nothing is written.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::accounting {

// The columns every dwelling-unit row shows.
struct TUnitaRisultati {
    int IDEdificio = 0, IDSubalterno = 0;
    std::string Edificio, Subalterno, Occupante, Piano, Scala, Interno;
};

struct TRigaMillesimi {
    TUnitaRisultati Unita;
    double ClimatizzazioneInvernale = 0, ACS = 0, Totale = 0; // mqcli, mqacs, mphi
};

struct TMillesimi {
    std::vector<TRigaMillesimi> Righe;
    // The power thousandths mean nothing once the thermoregulation sizes the plant.
    bool MostraPotenza = true;
};

struct TRigaRipartizione {
    TUnitaRisultati Unita;
    // Sui,cli Sp,cli St,cli Sui,acs Sp,acs St,acs St
    std::array<double, 7> Spese {};
    // Qui,cli Qui,acs
    std::array<double, 2> Energia {};
};

struct TRigaConsumo {
    std::string Nome;
    double Cli = 0, Acs = 0;
};

struct TRisultatiRipartizione {
    std::vector<TRigaRipartizione> Righe;
    // Se,cli Scm,cli Scr,cli St,cli Se,acs Scm,acs Scr,acs St,acs; each St the
    // sum of the three before it.
    std::array<double, 8> Servizi {};
    // Stui,cli Stui,acs Stp,cli Stp,acs
    std::array<double, 4> Spesa {};
    std::vector<TRigaConsumo> Vettori, Generatori;
    double Qinvcli = 0, Qinvacs = 0;
};

// Empty when the document holds no calculated engine.
std::optional<TMillesimi> MillesimiContabilizzazione(document::TDocument &Documento);
std::optional<TRisultatiRipartizione> RisultatiPrevisionali(document::TDocument &Documento);
// The engine's seasons: ID and tree name, in order.
std::optional<std::vector<std::pair<int, std::string>>> StagioniCalcolate(document::TDocument &Documento);
// One season's final results; empty views for a season the engine lacks.
std::optional<TRisultatiRipartizione> RisultatiConsuntivi(document::TDocument &Documento, int IDStagione);

} // namespace kelvo::accounting

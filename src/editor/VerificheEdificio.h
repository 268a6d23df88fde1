#pragma once
// What the checks page shows, without windows: per certificate the energy
// indices with their limits and verdict, the verdict texts, the
// transmittances of its elements against their limits, the surface masses
// and the condensation (Glaser) months of its structures. The page runs the
// stored engine's checks and only displays what they leave.

#include "document/dmDocument.h"
#include "engine/rules/Certificazioni.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::editor {

inline constexpr const char *kNessunaVerificaRichiesta = "Nessuna verifica richiesta";
// The verdict cell of a certificate for which no check was run.
inline constexpr const char *kVerificaNonRichiesta = "Non richiesta";

using TValore = std::optional<double>;

// The columns of the certificates grid, in their order.
enum class TColonnaVerifiche {
    Certificazione, EPHnd, EPHndLimite, EPCnd, EPCndLimite, Rendimento, RendimentoLimite, EPH, EPHLimite, EPW,
    EPWLimite, EPgl, EPglLimite, UMEP, etaH, etaHlim, etaW, etaWlim, etaC, etaClim, Verifica,
};
inline constexpr int kColonneVerifiche = int(TColonnaVerifiche::Verifica) + 1;
const char *DidascaliaColonnaVerifiche(TColonnaVerifiche Colonna);

// One certificate: its indices, limits (none when not computed) and verdict.
struct TRigaVerifiche {
    int ID = 0;
    std::string Zona;
    TValore Rendimento, RendimentoLimite, EPH, EPHLimite, EPW, EPWLimite, EPgl, EPglLimite, EPHnd, EPHndLimite,
        EPCnd, EPCndLimite, etaH, etaHlim, etaW, etaWlim, etaC, etaClim;
    std::string UMEP;
    bool Verifica = false;
    // Some check was run: its verdict text is not blank. A check not run is
    // no pass.
    bool Richiesta = false;
    std::string Memo, MemoNZEB;
    // The verdict, none when no check was run.
    std::optional<bool> Esito() const { return Richiesta ? std::optional<bool>(Verifica) : std::nullopt; }
    // The value of a numeric column (none for the text columns).
    TValore Valore(TColonnaVerifiche Colonna) const;
};

// One element against its transmittance limit.
struct TRigaTrasmittanza {
    std::string Struttura;
    TValore U, Um, Uc, ULim, Ulim2;
    std::optional<bool> Verifica;
    // Passed only thanks to the raised limit: the verdict cell is yellow.
    bool Deroga() const { return Verifica.value_or(false) && Uc && ULim && *Uc > *ULim; }
};

struct TRigaMassa {
    std::string Struttura;
    double Massa = 0, MassaLim = 0;
    bool Verifica = false;
};

struct TMeseGlaser {
    std::string Mese;
    double Ti = 0, Pi = 0, Te = 0, Pe = 0, Tsi = 0, fRsi = 0, gc = 0, Ma = 0;
};
struct TStrutturaGlaser {
    int ID = 0;
    std::string Struttura;
    double fRsi = 0;
    TValore fRsimax;
    bool Verificato = false;
    std::vector<TMeseGlaser> Mesi;  // January to December
};

// The checks of one certificate.
struct TVerificheCertificazione {
    std::vector<TRigaTrasmittanza> Trasmittanze;
    bool ColonnaVerificaTrasmittanze = false;  // "Verificata"
    bool ColonnaLimite2 = false;               // "Limite*", with its note
    bool Masse = false;                        // the tab "Masse superficiali"
    std::vector<TRigaMassa> RigheMasse;
    bool Glaser = false;                       // the tab "Verifica termoigrometrica"
    std::vector<TStrutturaGlaser> Strutture;
};

// The certificates of the engine, with the columns that apply.
struct TVerificheEdificio {
    bool DM2015 = false;  // also: the tab "nZEB" is shown
    std::vector<TRigaVerifiche> Righe;
    bool Visibile[kColonneVerifiche] = {};
};

// The row of a certificate as its checks left it.
TRigaVerifiche RigaVerifiche(document::TDocument &Document, const engine::IUNICertificazionePtr &Certificazione);
// Applies the document's settings to its stored engine, runs its checks and
// reads every certificate. Nothing (no rows) without an engine.
TVerificheEdificio CalcolaVerificheEdificio(document::TDocument &Document, const engine::IUNIEnginePtr &Engine);
// The checks of the certificate of that ID; empty when it is not there.
TVerificheCertificazione VerificheCertificazione(document::TDocument &Document, const engine::IUNIEnginePtr &Engine,
                                                int ID);

// A verdict list as Qt's rich text shows it: every CR LF, lone LF or lone CR
// a line break, except before a list item and at the end (Qt puts each item
// on a line of its own), the whole inside a list; "Nessuna verifica
// richiesta" for a blank text.
std::string TestoVerifiche(const std::string &Html);

// The background of a verdict cell: 70 % of the verdict colour and 30 % of
// the cell's, per channel, rounded (0xRRGGBB).
uint32_t MescolaColore(uint32_t Verdetto, uint32_t Cella);
inline constexpr uint32_t kColoreVerificata = 0x008000;
inline constexpr uint32_t kColoreNonVerificata = 0xFF0000;
inline constexpr uint32_t kColoreDeroga = 0xFFFF00;
inline constexpr uint32_t kColoreNonApplicabile = 0xC0C0C0;

} // namespace kelvo::editor

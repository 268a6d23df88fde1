#pragma once
// The rules of the scenario window that need no display: which command the
// focused node offers, how the ribbon follows, which drops the tree accepts,
// the images of the nodes, which elements a measure may take, and the
// arithmetic of the cost and deduction dialogs.

#include "lib/util/Currency.h"

#include <map>
#include <string>
#include <vector>

namespace kelvo::scenarios {

// Node kinds of the scenario tree.
inline constexpr int kNodoRadiceScenari = 180;
inline constexpr int kNodoDatiGeneraliScenari = 181;
inline constexpr int kNodoCartellaScenari = 182;
inline constexpr int kNodoScenario = 183;
inline constexpr int kNodoIntervento = 184;
inline constexpr int kNodoStrutturaScenario = 50;
inline constexpr int kNodoFinestraScenario = 53;
inline constexpr int kNodoVentilazione = 185;
inline constexpr int kNodoCentraleScenario = 186;
inline constexpr int kNodoGeneratoreScenario = 55;
inline constexpr int kNodoDistribuzioneCentrale = 187;
inline constexpr int kNodoDistribuzioneUtenza = 188;
inline constexpr int kNodoEmissione = 189;
inline constexpr int kNodoGeneratori = 190;
inline constexpr int kNodoCentraleElettricaScenario = 191;
inline constexpr int kNodoFotovoltaicoScenario = 57;
inline constexpr int kNodoCartellaCalcolo = 192;
inline constexpr int kNodoRisultatiScenari = 193;

// The drop-down menu of the document window a command goes into.
enum class TMenuScenario { Contesto, Nuovo, Importa, Elimina };

struct TComandoScenario {
    const char *Nome;
    const char *Didascalia;
    TMenuScenario Menu;
    // The Yes/No question before a deletion; nullptr for the other commands.
    const char *Domanda;
};
// Every command of the window, in the order the menus list them.
const std::vector<TComandoScenario> &ComandiScenario();
const TComandoScenario *ComandoScenario(const std::string &Nome);

// What the commands look at: the focused node.
struct TStatoScenario {
    bool HaNodo = false;
    int Tipo = 0;
    // 180 for the first node of the tree.
    int TipoPadre = 0;
    // The kind of the focused measure, or of the measure that is the focused
    // node's parent; 0 elsewhere.
    int TipoIntervento = 0;
    // The focused node has no child node.
    bool SenzaFigli = true;
    // The tree dataset is browsing (nothing being edited).
    bool Browsing = true;
    // A generator with a sibling before or after it.
    bool HaPrecedente = false, HaSuccessivo = false;
};

// Rename offered on this kind.
bool RinominaAbilitata(int Tipo);
// The commands the focused node offers, in table order ("btnRinomina" when
// the rename is enabled).
std::vector<std::string> ComandiVisibili(const TStatoScenario &Stato);

// The ribbon's items the window drives, each enabled or not. The three
// menus count their commands.
std::map<std::string, bool> StatoRibbonScenario(const TStatoScenario &Stato, bool MenuNuovo, bool MenuImporta,
                                               bool MenuElimina);

// A node of the tree in a drop: its ID, kind, its parent's ID and kind.
struct TNodoScenario {
    int ID = 0, Tipo = 0, IDPadre = 0, TipoPadre = 0;
};
struct TEsitoDropScenario {
    bool Ammesso = false;
    // Inside the target (as child); otherwise beside it (as sibling).
    bool Dentro = false;
};
// A node of this tree dropped onto another of it.
TEsitoDropScenario RegolaDropScenario(const TNodoScenario &Trascinato, const TNodoScenario &Destinazione);

// The image of a node (Tipologia of a structure, -1 when unknown).
int ImmagineNodoScenario(int Tipo, int TipologiaStruttura, bool Espanso);

// The structures archive that an insert command opens: kind 1 walls, 2
// floors; the Tipologia mask (bit n admits Tipologia n). Kind 0 for the
// commands that open no structures archive.
struct TArchivioStrutture {
    int Kind = 0;
    int Maschera = 0;
};
TArchivioStrutture ArchivioStrutture(const std::string &Comando);

// The services a plant or zone must give for a measure; each raises
// EWarning with the window's message when it does not.
void VerificaZonaRiscaldata(bool RiscaldamentoAssente);
void VerificaCentraleGeneratori(int TipoSistema);
void VerificaCentraleDistribuzione(int TipoSistema, int Fluido);
// The TipoSistema of a generator copied into a plant: only the plant's services.
inline int TipoSistemaInCentrale(int Generatore, int Centrale) { return Generatore & Centrale; }

// --- the cost and deduction dialogs
// Area × (1 + Sfrido / 100), 3 decimals, halves away from zero, on the
// decimal value the area shows.
double SuperficieConSfrido(double Area, int Sfrido);
// Unit cost × area, to the cent, halves away from zero, exact.
Currency CostoTotale(Currency CostoUnitario, double Superficie);
// Cost × rate / 100, to the cent, halves away from zero, exact.
Currency DetrazioneFiscale(Currency Costo, double Aliquota);

// The window's texts.
namespace ScenariTexts {
inline constexpr const char *Titolo = "Interventi migliorativi";
inline constexpr const char *Duplicato = "Elemento già presente nello stesso scenario. Operazione annullata";
inline constexpr const char *ZonaSenzaRiscaldamento =
    "L'intervento migliorativo non è applicabile su questa zona termica in quanto non viene fornito il servizio di "
    "riscaldamento";
inline constexpr const char *CentraleSenzaServizi =
    "L'intervento migliorativo non è applicabile su questa centrale termica in quanto non sono presenti i servizi di "
    "riscaldamento o acqua calda sanitaria";
inline constexpr const char *CentraleSenzaRiscaldamento =
    "L'intervento migliorativo non è applicabile su questa centrale termica in quanto non fornisce il servizio di "
    "riscaldamento";
inline constexpr const char *CentraleSenzaFluido =
    "L'intervento migliorativo non è applicabile su questa centrale termica in quanto non è specificato il tipo di "
    "fluido";
inline constexpr const char *CentraleElettrica = "Centrale elettrica";
inline constexpr const char *TipoMancante = "Tipo di intervento migliorativo mancante.";
inline constexpr const char *NessunSubalterno = "Nessun subalterno definito";
inline constexpr const char *CostoSenzaStrutture =
    "Non è possibile calcolare la superficie dell'intervento in quanto non sono ancora state inserite strutture.";
inline constexpr const char *Proseguire = "Si vuole comunque proseguire?";
inline constexpr const char *ErroreCalcolo = "Errore durante il calcolo:";
inline constexpr const char *PrimaIlCalcolo =
    "Prima di definire gli interventi migliorativi è necessario effettuare il calcolo delle prestazioni energetiche";
} // namespace ScenariTexts

} // namespace kelvo::scenarios

#pragma once
// The rules of the heat-cost accounting window, without a display: which
// nodes the general options show and with which icon, what the context menu,
// the document window's drop-downs and its ribbon offer for the focused node,
// where a dragged element may land, and the scope in which a new or renamed
// element's name must be unique. The window (ui/frmContabilizzazione.h)
// only asks these.

#include "lib/util/Variant.h"

#include <map>
#include <string>
#include <vector>

namespace kelvo::db {
class TDataSet;
class TADOConnection;
} // namespace kelvo::db

namespace kelvo::document {
class TDocument;
}

namespace kelvo::accounting {

// The node kinds of the accounting tree the rules name.
namespace nodi {
inline constexpr int Generatore = 55, Ripartitore = 63, Radiatore = 64, Valvola = 65;
inline constexpr int Radice = 200, DatiGenerali = 201, InfGenerali = 202, Soggetti = 203, Sistema = 204,
                     Metodo = 205, DatiImpianto = 206, Radiatori = 207, Valvole = 208, Componenti = 209,
                     CentraleComune = 210, Generatori = 211, Vettori = 212, Condominio = 213, Locali = 214,
                     Locale = 215, Edificio = 216, Subalterno = 217, RadiatoreSubalterno = 218,
                     Termoregolazione = 219, TermoDatiGenerali = 220, TermoRisultati = 221, Contabilizzazione = 222,
                     ContGenerale = 223, ContPrevisionale = 224, Stagioni = 225, Stagione = 226, Ripartizione = 227,
                     Millesimi = 228, RipPrevisionale = 229, RipConsuntivo = 230;
} // namespace nodi

// The root always reads so, whatever its Nome.
inline constexpr const char *kTitoloRadice = "Contabilizzazione";
inline constexpr int kIconeAlbero = 16;
inline constexpr int kLunghezzaNome = 50;

// The general accounting options the window follows.
struct TOpzioniContabilizzazione {
    bool ClimatizzazioneInvernale = false, ACS = false, AltriUsi = false;
    bool Termoregolazione = false, ImpiantoRadiatori = false, Ripartitori = false;
    bool Previsionale = false, Consuntivo = false, LocaliUsoCollettivo = false;
};
// From the current record of Contabilizzazione_DatiGenerali (all off when
// it has none; Null reads as off).
TOpzioniContabilizzazione LeggiOpzioni(db::TDataSet &DatiGenerali);

bool NodoVisibile(int Tipo, const TOpzioniContabilizzazione &O);
// The icon of a kind, -1 for none; the one shown (an open folder while
// expanded for icons 0, 2 and 6).
int IconaTipo(int Tipo);
int IconaMostrata(int Icona, bool Espanso);

// Elements are created, named, moved, copied and deleted by the user.
bool TipoElemento(int Tipo);
// The kind of the node an element belongs in; 0 for none.
int PadreProprio(int Tipo);
// The table of the element rows of a kind (same ID as the node), "" for none.
std::string TabellaElemento(int Tipo);
// The dataset a kind's page shows (nullptr for none).
db::TDataSet *DataSetTipo(document::TDocument &Document, int Tipo);

// --- the context menu and the drop-downs

enum class TGruppoVoce { Nuovo, Importa, Esporta, Elimina, Altre };
struct TVoceMenu {
    const char *Nome;
    const char *Caption;
    TGruppoVoce Gruppo;
    int Tipo = 0;          // the kind created (Nuovo) or removed (Elimina)
    int Tipologia = -1;    // the sub-kind of a new generator or valve; -1 none
    const char *Prompt = nullptr;
    const char *Stanza = nullptr;  // the room an "Inserisci locale" names
};
// Every item, in the context menu's order.
const std::vector<TVoceMenu> &VociMenu();
const TVoceMenu *VoceMenu(const std::string &Nome);

struct TContestoMenu {
    bool HaNodo = false;
    int Tipo = 0;
    int Tipologia = -1;             // of the focused generator or valve
    int ContatoreRiscaldamento = 0; // of the focused dwelling unit
    TOpzioniContabilizzazione Opzioni;
    // The document window's "Esporta", "Rinomina", "Duplica" enabled.
    bool Esporta = false, Rinomina = false, Duplica = false;
};
// The items shown, in the context menu's order.
std::vector<std::string> VociVisibili(const TContestoMenu &C);
// Of those, the items of a drop-down ("Nuovo", "Elimina", "Importa") in its
// own order.
std::vector<std::string> VociTendina(TGruppoVoce Gruppo, const std::vector<std::string> &Visibili);

// --- the ribbon

struct TContestoRibbon {
    bool HaNodo = false;
    int Tipo = 0;
    bool Radice = false;
    bool Browse = true;    // the tree table is browsing
    bool Editing = false;  // ... or in edit, insert or set-key
    bool Posizioni = true; // the tree keeps positions
    bool HaPrecedente = false;
    int TipoPrecedente = 0;
    bool HaSuccessivo = false;
    TOpzioniContabilizzazione Opzioni;
};
struct TStatoVoce {
    bool Visibile = true;
    bool Abilitato = false;
    bool Premuto = false;
};
// The state of the document window's items the window decides, by name.
std::map<std::string, TStatoVoce> StatoRibbon(const TContestoRibbon &C);

// --- dragging

// The root and its sections never move.
bool NodoTrascinabile(int Livello);
enum class TEsitoDrop { Rifiuta, Dentro, Accanto };
// A node of kind TipoTrascinato (from this tree, whose parent is
// PadreTrascinato, or from the archive window) over a target of kind
// TipoBersaglio whose parent is PadreBersaglio.
TEsitoDrop RegolaDrop(int TipoTrascinato, const Variant &PadreTrascinato, int TipoBersaglio,
                      const Variant &PadreBersaglio, bool DaArchivio);

// --- names

// Where a new element of kind Tipo goes when the focused node (of kind
// TipoFocus, with its parent) is an element of the same kind: beside it;
// otherwise into it.
Variant PadreNuovoElemento(int Tipo, int TipoFocus, const Variant &IDFocus, const Variant &PadreFocus);
// The name made unique in the kind's scope: among the parent's children, or
// for a dwelling unit among all dwelling units; excluded > 0 leaves that
// record out.
std::string NomeUnico(db::TADOConnection &Connection, const std::string &Nome, int Tipo, const Variant &Padre,
                      int Escluso = -1);

// --- the method page's allocation coefficients

// kcli, kacs and kau of the general row, generators, fuels, dwelling units
// and rooms of collective use rescaled to the services (W winter heating,
// A hot water, O other uses), then the options record posted: all in one
// transaction, so that a failure leaves neither.
void PostOpzioniConCoefficienti(document::TDocument &Document);
// The statements alone (the caller holds the transaction).
void RicalcolaCoefficienti(document::TDocument &Document, bool W, bool A, bool O);

// The shares of a unit's or a room's two heat needs (both 0 for a sum within
// 1e-6 of 0).
void QuoteDueServizi(double Qcli, double Qacs, double &kcli, double &kacs);

// --- what the dwelling-unit and room pages show

struct TVistaSubalterno {
    bool Perdite = false;           // "Perdita montante a vista" with its box and "Montante a vista"
    bool Millesimi = false;
    bool Riscaldamento = false, ACS = false, Combinato = false;  // the meter choices and group "Combinato"
    bool MeterAbilitati = true;     // both meter choices enabled
    bool Consumi = false;           // group "Consumo di energia termica utile"
    bool PotenzaRiscaldamento = false, DatiPotenze = false;
    bool PannelloPerdite = false;   // pnlPerdite
    bool Ripartitore = false;       // the "Ripartitore" choice shown
    bool Quicli = false, Quiacs = false;  // pnlQuicli/pnlkcli, pnlQuiacs/pnlkacs
    bool QuiModificabili = false;
};
// From the options and the row's ContatoreCombinato and ContatoreRiscaldamento.
TVistaSubalterno VistaSubalterno(const TOpzioniContabilizzazione &O, bool Combinato, int ContatoreRiscaldamento);

struct TVistaLocale {
    bool ServizioInvernale = false, ServizioACS = false;  // the two service boxes shown
    bool RipartitoreAbilitato = false;
    bool ConsumoInvernale = false, ConsumoACS = false;    // their panels and coefficients
    bool Riscaldamento = false, ACS = false, Combinato = false;
    bool RiscaldamentoAbilitato = false, ACSAbilitato = false;
    bool Perdite = false;
    bool Tipologia = false, Consumi = false;              // the two groups
};
// From the options and the row's services, combined meter and heating meter.
TVistaLocale VistaLocale(const TOpzioniContabilizzazione &O, bool Invernale, bool ACS, bool Combinato,
                         int ContatoreRiscaldamento);

// --- the subjects page and the municipality

inline constexpr const char *kCartellaEsportatiSoggetti = "Elementi esportati";
inline constexpr const char *kSoggettoSenzaNome =
    "Nominativo del soggetto non specificato.\rImpossibile effettuare l'esportazione.";

// A person exported from the subjects page into the persons archive.
struct TSoggettoEsportato {
    std::string Nominativo, Cognome, Nome;
    bool ConIndirizzo = false;
    std::string Indirizzo, Civico, Comune, Provincia, CAP;
};
// The client: its text whole, the surname before the first blank, the rest
// as the first name.
TSoggettoEsportato SoggettoCommittente(const std::string &Committente);
// The administrator or the plant responsible, with the group's address.
TSoggettoEsportato SoggettoPersona(const std::string &Cognome, const std::string &Nome, const std::string &Indirizzo,
                                   const std::string &Civico, const std::string &Comune, const std::string &Provincia,
                                   const std::string &CAP);
// Appends the person (Tipo 8) to the "Elementi esportati" folder of the
// persons table, its name made unique there; its ID. A subject without a
// name raises EWarning kSoggettoSenzaNome and writes nothing.
int EsportaSoggetto(db::TADOConnection &Soggetti, const TSoggettoEsportato &S);

// The heating period of the general record's climate zone (Zona) from the
// fixed-data archive's Periodi, into the record being edited; False (and
// nothing changed) when the zone is not listed.
bool CopiaPeriodoRiscaldamento(db::TDataSet &DatiGenerali, db::TADOConnection &ArchivioDati);

} // namespace kelvo::accounting

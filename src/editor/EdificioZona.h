#pragma once
// The rules of the thermal zone page, without windows: the envelope's
// formula fields and calculators, what the classification shows and
// forces, the design temperature carried to the rooms, the plants serving
// the zone (a working copy written back with the zone) and the emission,
// regulation and distribution subsystems of each service.

#include "archives/FinestreRegole.h"
#include "document/dmDocument.h"
#include "editor/ElementiEdificio.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::editor {

// --- envelope --------------------------------------------------------------

// The zone's formula fields are evaluated like every other formula field
// (archives::ValutaFormula: 3 decimals, empty text Null).
// The value field of a formula field of the zone ("VolumeFormula" → "Volume");
// "" for any other field.
std::string CampoValoreFormula(const std::string &CampoFormula);
// The code of a building category as the lists show it: the two categories
// the law codes E.1(1) (ordinals 0 and 1) are told apart, the second as
// "E.1(1) bis"; prints and exports keep the law's code.
std::string CodiceClassificazione(int ID, const std::string &Codice);

inline constexpr const char *kNessunaPareteEsterna =
    "Non è possibile calcolare lo spessore medio delle pareti esterne in quanto non sono state definite pareti "
    "esterne nella zona";
inline constexpr const char *kNessunLocaleVolume =
    "Non è possibile calcolare il volume in quanto non sono stati definiti i locali della zona";
inline constexpr const char *kNessunaStrutturaDisperdente =
    "Non è possibile calcolare la superficie disperdente in quanto non sono state definite strutture disperdenti "
    "nella zona";
inline constexpr const char *kNessunLocaleSuperficie =
    "Non è possibile calcolare la superficie in quanto non sono stati definiti i locali della zona";
inline constexpr const char *kDomandaVolumeLordo =
    "Il calcolo del volume lordo non è possibile in maniera precisa in quanto i dati a disposizione sono soltanto "
    "quelli relativi al volume netto dei locali. Pertanto il risultato sarà affetto da errore. Si desidera "
    "continuare?";
inline constexpr const char *kDomandaSuperficieDisperdente =
    "Il calcolo della superficie disperdente non è possibile in maniera precisa in quanto i dati a disposizione "
    "sono soltanto quelli relativi alle superfici nette. Pertanto il risultato sarà affetto da errore. Si desidera "
    "continuare?";
inline constexpr const char *kDomandaSuperficieLorda =
    "Il calcolo della superficie lorda di pavimento non è possibile in maniera precisa in quanto i dati a "
    "disposizione sono soltanto quelli relativi alla superficie utile dei locali. Pertanto il risultato sarà "
    "affetto da errore. Si desidera continuare?";

// Mean thickness of the zone's external walls [m], weighted by their gross
// area; EWarning kNessunaPareteEsterna without any.
double SpessoreMedioPareti(db::TADOConnection &Connection, int ZonaID);
// The calculators of the envelope: the formula text they write (the gross
// value as a number with "." as separator). Each raises its EWarning when
// the zone lacks what it needs.
std::string CalcolaVolumeLordoZona(db::TADOConnection &Connection, int ZonaID, const Variant &Classificazione);
std::string CalcolaSuperficieDisperdenteZona(db::TADOConnection &Connection, int ZonaID, bool MisureLorde);
std::string CalcolaSuperficieLordaZona(db::TADOConnection &Connection, int ZonaID);
// A number as a formula text: shortest form, "." as decimal separator.
std::string NumeroFormula(double Valore);

// --- classification ----------------------------------------------------------

// What the classification shows on the page.
struct TCampiClassificazione {
    std::string DidascaliaNumero;  // "Numero letti:", ...
    bool EPacsParam = true;        // "Destinazione d'uso"
    bool EPacsNum2 = false;        // "Numero pasti"
    bool Gwv = false, CalcolaGwv = false;
    bool EPacsNum = true;          // "Numero posti letto"
    bool EPacsGiorni = false;      // "Numero giorni all'anno di attività"
};
TCampiClassificazione CampiClassificazione(const Variant &Classificazione, const Variant &EPacsParam);

// The hot-water volume panel and its calculator (which shows only on the panel).
struct TPannelloVolumeACS {
    bool Pannello = false, Calcolatore = false;
};
TPannelloVolumeACS PannelloVolumeACS(bool ProduzioneACSVisibile, bool ProduzioneACS, const Variant &Classificazione);

// The hot-water limit parameters ("Destinazione d'uso") of a classification.
struct TParametroEPacs {
    int ID;
    const char *Descrizione;
    int Classe;
};
const std::vector<TParametroEPacs> &ParametriEPacs();
std::vector<TParametroEPacs> ParametriEPacs(const Variant &Classificazione);
// The activity kinds the page carries (IDs 2..18), filtered the same way.
struct TTipoAttivita {
    int ID;
    int Classe;
};
std::vector<TTipoAttivita> TipiAttivita(const Variant &Classificazione);

// A classification chosen on the zone in edit: the zone's audit record
// takes its set points (winter from ClassTemp, summer from ClassTempEstiva,
// 24 hourly copies of each) and is posted; the sub-classification is fixed.
// Answers whether the occupation-density class shows (audit Metodo 0 and
// Classificazione above 1).
bool ApplicaClassificazione(document::TDocument &Document, const Variant &Classificazione);

// Whether the check box "Produzione acqua calda sanitaria" is enabled, and
// the zone's ProduzioneACS set to True for a residential class when the
// zone is in edit or insert.
bool ApplicaProduzioneACS(document::TDocument &Document, db::TDataSet &Zone);

// --- design temperature -----------------------------------------------------

inline constexpr const char *kDomandaTemperatureLocali =
    "La temperatura di progetto della zona termica è cambiata. Si vuole che le temperature dei singoli locali "
    "vengano riassegnate ai nuovi valori?";
// The rooms of the zone whose temperature was the old design temperature
// (or empty) take the new one: the layout's rooms for a floor-plan document,
// the table's rooms otherwise. Answers the rooms changed.
int RiassegnaTemperatureLocali(document::TDocument &Document, int ZonaID, const Variant &Vecchia,
                               const Variant &Nuova);

// --- "Impianto" tab --------------------------------------------------------

struct TStatoImpianto {
    bool Trovato = false;         // the zone's dwelling unit exists
    bool Ripartizione = false;    // thousandths panel
    bool LimiteEPacs = false;     // hot-water limit pages
    bool PrimoFoglioEPacs = false;
    bool Tab = false;             // the tab itself
    bool ACSAssenteVisibile = false;
};
TStatoImpianto StatoImpianto(document::TDocument &Document, int ZonaID, const Variant &Classificazione,
                             bool ProduzioneACS, const std::vector<int> &CentraliRiscaldamento,
                             bool PannelloImpiantoVisibile);

// --- plants of the zone -----------------------------------------------------

inline constexpr const char *kCentraleGiaPresente = "Centrale termica già presente.";
inline constexpr const char *kDomandaEliminaCentrale = "Eliminare la centrale termica selezionata?";
inline constexpr const char *kNessunaCentraleElettrica = "Nessuna centrale elettrica definita.";

// Service bits of Zone_Centrali.Servizi and CentraliTermiche.TipoSistema.
enum TServizioBit : int { sbRiscaldamento = 1, sbACS = 2, sbRaffrescamento = 4 };

// What the zone excludes of the services.
struct TServiziZona {
    bool RiscaldamentoAssente = false, ProduzioneACS = false, ACSAssente = false, RaffrescamentoAssente = false;
    static TServiziZona Da(db::TDataSet &Zone);
};

// A row of the plants grid.
struct TRigaCentrale {
    int IDCentrale = 0;
    std::string Nome;
    bool Servizio[3] = {false, false, false};  // heating, hot water, cooling
    Variant Distribuzione[3];                  // Null: the plant's primary distribution
    int TipoSistema = 0;                       // services the plant can give
};

// One choice of a distribution column: Null ID is "Primaria".
struct TVoceDistribuzione {
    Variant ID;
    std::string Nome;
};

// The plants grid: a working copy of the zone's Zone_Centrali rows, written
// back when the zone record is written.
class TCentraliZona {
public:
    void Carica(document::TDocument &Document, int ZonaID);
    const std::vector<TRigaCentrale> &Righe() const { return righe_; }
    std::vector<TRigaCentrale> &Righe() { return righe_; }
    // Inserts the plant after the row given (-1 appends), every offered
    // service checked; EWarning kCentraleGiaPresente when it is there.
    // Answers the new row's index.
    int Importa(document::TDocument &Document, int IDCentrale, int DopoRiga);
    void Elimina(int Riga);
    // Answers the row's new index.
    int Sposta(int Riga, bool Su);
    // Whether a service cell (Servizio 0..2) can be edited: the plant offers
    // the service and the zone does not exclude it.
    static bool ServizioModificabile(const TRigaCentrale &Riga, int Servizio, const TServiziZona &Zona);
    // A distribution cell: only when the row's service is checked.
    static bool DistribuzioneModificabile(const TRigaCentrale &Riga, int Servizio);
    // The choices of a distribution column for the plant: "Primaria", then its
    // secondary distributions of that service.
    std::vector<TVoceDistribuzione> Distribuzioni(int IDCentrale, int Servizio) const;
    // Writes the rows back in one transaction; rows no longer in the grid are
    // deleted and a row appended or deleted resets the results. Answers
    // whether it did.
    bool Salva(document::TDocument &Document, int ZonaID, const TServiziZona &Zona);

private:
    void CaricaDistribuzioni(document::TDocument &Document, int IDCentrale);
    std::vector<TRigaCentrale> righe_;
    std::vector<std::pair<int, std::vector<TVoceDistribuzione>>> distribuzioni_[3];
};

// --- subsystems -------------------------------------------------------------

inline constexpr const char *kSottosistemaInScenario =
    "Non è possibile inserire un sottosistema in quanto è presente un intervento migliorativo relativo alla "
    "presente zona termica. Rimuovere l'intervento migliorativo prima di procedere";

// The subsystems of the zone per service (0 heating, 1 hot water, 2
// cooling), in dataset order. A service whose tabs are hidden keeps only
// its first subsystem.
struct TSottosistemiZona {
    std::vector<int> ID[3];
    static TSottosistemiZona Da(document::TDocument &Document, int ZonaID, const bool NascondiSchede[3] = nullptr);
    // Tabs of the service's control: its subsystems and "Aggiungi".
    int Schede(int Servizio) const { return static_cast<int>(ID[Servizio].size()) + 1; }
    // A tab can be closed when the control has at least 3 tabs and it is not "Aggiungi".
    bool ChiudibileScheda(int Servizio, int Scheda) const;
    // "Calcolata" only with a single heating subsystem.
    bool PCalcolataAbilitata() const { return Schede(0) < 3; }
};
// EWarning kSottosistemaInScenario when an improvement scenario refers to the zone.
void VerificaScenariZona(db::TADOConnection &Connection, int ZonaID);
// "Aggiungi": the scenario check, "Calcolata" off for the service's
// subsystems, the new subsystem and its distribution record; answers its ID.
int AggiungiSottosistema(document::TDocument &Document, int ZonaID, int Servizio);
// Closing a tab: the scenario check, then the subsystem goes.
void EliminaSottosistema(document::TDocument &Document, int ZonaID, int SistemaID);
// With more than one heating subsystem "Calcolata" is off for all of them;
// answers whether rows changed.
bool DisattivaPCalcolata(document::TDocument &Document, int ZonaID);

// Heating terminals: admitted up to 4 m (H1) and above (H2).
struct TTerminale {
    int ID;
    const char *Descrizione;
    bool H1, H2;
};
const std::vector<TTerminale> &TerminaliRiscaldamento();
// The terminals the list offers for the room-height class (0 up to 4 m).
std::vector<TTerminale> TerminaliPerAltezza(const Variant &AltezzaLocali);
// A room height crossing the 4 m boundary: every heating subsystem of the
// zone whose terminal is admitted on one side only gets terminal 11 when it
// had 12 and none otherwise. The current subsystem (in edit or browse on the
// dataset) is changed in the dataset, the others in the table. Answers the
// subsystems changed.
int AggiornaTerminaliPerAltezza(document::TDocument &Document, int ZonaID, const Variant &VecchiaAltezza,
                                const Variant &NuovaAltezza);
// The terminal a subsystem keeps when the room height crosses 4 m: 12 → 11,
// a terminal of one side only → Null, others unchanged.
Variant TerminaleDopoCambioAltezza(const Variant &Terminale);

// The plant kinds of the regulation ("Impianto di riscaldamento") offered
// for a terminal: 2 and 3 for terminals 11..14, 1..3 otherwise.
std::vector<int> ImpiantiRegolazione(const Variant &Terminale);
// The cooling regulation characteristics offered for a type (none for a
// user-defined one).
std::vector<int> CaratteristicheRaffAmmesse(const Variant &Tipo);
// The characteristics a cooling regulation must take, when the pair breaks
// the rule (centralised: 0 or 1; zone or room: not 1).
std::optional<int> CorreggiCaratteristicheRaff(const Variant &Tipo, const Variant &Caratteristiche);

// The efficiencies a subsystem shows when they come from the tables [%]:
// Null for a user-defined terminal or regulation (the typed value is shown).
struct TInputEmissione {
    Variant Terminale;
    double TMandata = 0;
    bool PareteRiflettente = false, PareteNonIsolata = false;
    Variant AltezzaLocali;
};
Variant RendimentoEmissioneRiscaldamento(const TInputEmissione &Input);
Variant RendimentoRegolazioneRiscaldamento(const Variant &Tipo, const Variant &Caratteristiche,
                                           const Variant &Impianto);
Variant RendimentoEmissioneRaffrescamento(const Variant &Terminale);
Variant RendimentoRegolazioneRaffrescamento(const Variant &Tipo, const Variant &Caratteristiche);

// --- summer loads and audit ------------------------------------------------------

// An hourly profile (hours 0..23) and its bit mask.
std::vector<bool> ProfiloDaMaschera(const Variant &Maschera);
int MascheraDaProfilo(const std::vector<bool> &Ore);
// The lighting descriptions offered for a lighting type.
std::vector<int> DescrizioniIlluminazione(const Variant &Tipo);

inline constexpr const char *kClassificazioneNonDefinita = "Classificazione della zona termica non definita";
// DensitaPersone from the classification's crowding index.
Variant DensitaOccupazione(document::TDocument &Document, const Variant &Classificazione);

} // namespace kelvo::editor

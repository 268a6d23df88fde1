#pragma once
// The rules of the calculation-method page that do not need a window: the
// probe engine that answers for the current rule set, the intervention lists
// a rule set admits, which renovation and extension choices apply, the
// electricity factors of the rules, what writing the record does (the
// questions of the entry-mode switch, the earliest date of application) and
// the switch from floor-plan input to tables.

#include "document/dmDocument.h"
#include "engine/core/Utils.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::framework {
class TAppConf;
}

namespace kelvo::editor {

// An engine of the document's current rule set, made again whenever the
// rule set (MetodoCalcolo) changes, so that the intervention lists and the
// 2015 test answer for the region now chosen; each time it is asked for it
// takes the record's date of application and rule set.
class TSondaMetodoCalcolo {
public:
    engine::IUNIEnginePtr Engine(document::TDocument &Document);

private:
    engine::IUNIEnginePtr engine_;
    int metodo_ = -1;
};

// The intervention kind kept when Attuale is not admitted: the highest
// admitted kind below it, 0 when none is.
int TipoInterventoAmmesso(int Attuale, const std::function<bool(int)> &Ammesso);

using TVoci = std::vector<std::pair<int, std::string>>;
// The building interventions (0 to 8) the engine admits, with its descriptions.
TVoci InterventiEdificio(const engine::IUNIEnginePtr &Engine);
// The plant interventions (0 to 2) the engine admits with that building
// intervention, captioned as engine::DescrizioneInterventoImpianto gives them.
TVoci InterventiImpianto(const engine::IUNIEnginePtr &Engine, int TipoIntervento);
using engine::kNuovaInstallazioneNuovoEdificio;
// The plant intervention kept when Attuale is not in the list: the first
// admitted from 0 upward (Attuale when the list is empty).
int TipoInterventoImpiantoAmmesso(int Attuale, const TVoci &Ammessi);

// The record's intervention lowered to one the probe admits (edit or insert
// state only; the field is set only when it changes). True when it changed.
bool CorreggiTipoIntervento(document::TDocument &Document, const engine::IUNIEnginePtr &Sonda);
// The plant intervention the same way; the user's own choice (Scelta) comes
// back once the rules admit it again. An empty field takes the admitted value
// it reads as. Answers, when the value changed to one the user did not
// choose, the notice that says so ("" otherwise): it names the value left as
// the box showed it (Mostrata; the engine's caption when empty), and says
// that it comes back only when it is the user's choice.
std::string CorreggiTipoInterventoImpianto(document::TDocument &Document, const engine::IUNIEnginePtr &Sonda,
                                           std::optional<int> Scelta = {}, const std::string &Mostrata = {});

// The name of a rule set in the "Normativa" list; three of them follow the
// date of application (2015 rules or not).
std::string DescrizioneNormativa(int MetodoCalcolo, bool DM2015);
// The hint of a rule set in that list: for Piemonte under the 2015 rules it
// says that the certificate command opens the national certificate and that
// the regional (SICEE) one needs an earlier date; empty otherwise.
std::string SuggerimentoNormativa(int MetodoCalcolo, bool DM2015);
// Whether the rule set of that class applies the 2015 rules on that date.
bool NormativaDM2015(document::TDocument &Document, int MetodoCalcolo, double DataApplicazione);

// Which renovation boxes apply.
struct TRistrutturazione {
    bool Totale = false;             // "Ristrutturazione totale" (or its 2015 caption)
    bool TotaleIntegrale = false;    // captioned as the 2015 "Ristrutturazione integrale ..."
    bool Demolizione = false;        // "Demolizione e ricostruzione"
    bool IsolamentoInterno = false;  // "Prevede l'isolamento termico dall'interno o in intercapedine"
};
// Legge10: bit 0 of TipoVerifica; ER: the Emilia-Romagna rule set;
// RiqualificazioneRistrutturazione: the rules' test for the old rules.
TRistrutturazione Ristrutturazione(bool DM2015, bool Legge10, bool ER, int TipoIntervento,
                                   bool RiqualificazioneRistrutturazione);

// Which extension choices apply (Emilia-Romagna under the 2015 rules with Legge 10).
struct TAmpliamento {
    bool Ampliamento = false;        // "Ampliamento"
    bool PotenzaSup100 = false;      // "Impianto termico con potenza del generatore ≥ 100 kW"
    bool TipoAmpliamento = false;    // the "Tipo ampliamento" group
    bool Riqualificazione = false;   // "Intervento riqualificazione sugli impianti"
};
TAmpliamento Ampliamento(bool ER, bool Legge10, bool DM2015, int TipoIntervento, int TipoInterventoImpianto,
                         bool AmpliamentoSpuntato);

// fpel and fpelren of the record (edit or insert) set to the electricity
// factors of a new engine of the document: 1.95 and 0.47 under the 2015
// rules, else 2.174 and 0.
void ImpostaFattoriElettrici(document::TDocument &Document);

inline constexpr const char *kDomandaTabelleACAD =
    "Il passaggio dalla modalità inserimento tabellare alla modalità CAD comporta la cancellazione di tutti i "
    "dati delle zone termiche. Proseguire con l'operazione?";
inline constexpr const char *kDomandaCADATabelle =
    "Il passaggio dalla modalità inserimento tramite CAD a quella tabellare comporta la definitiva conversione dei "
    "dati grafici in valori numerici.\rPertanto, nel caso si volesse in seguito ritornare alla modalità CAD, tutti "
    "i dati geometrici delle zone termiche verranno cancellati. Proseguire con l'operazione?";

// Runs before the general record (in edit) is written from the method
// page. Chiedi asks a question (a warning: the switch of the entry mode, a
// date of application moved to the rules' earliest) and answers Yes or No; a No
// raises EAbort, which cancels the post silently with the user's changes in
// the record. Settings, when given, remember the rule set and the entry mode
// for new projects. Answers whether the record switches from floor-plan to
// table input, a conversion to run once it is posted (ConvertiDaCADATabelle).
bool ScriviMetodoCalcolo(document::TDocument &Document, const std::function<bool(const std::string &)> &Chiedi,
                         framework::TAppConf *Impostazioni);

// The date of application raised to the earliest the rule set accepts.
double DataApplicazioneValida(double Data, double Minima);
// The question before a date of application (not empty) earlier than the
// earliest of the rule set is raised to it: a No leaves the date as typed.
std::string DomandaDataApplicazione(double Data, double Minima);

// Rebuilds the rooms from the layout and clears the layout to one ground
// floor. The results of a calculation are reset first, so that the rooms are
// always rebuilt before the layout goes; without a layout to read nothing is
// cleared.
void ConvertiDaCADATabelle(document::TDocument &Document);

} // namespace kelvo::editor

#pragma once
// The rules of the building element pages (buildings, dwelling units,
// storage tanks, thermal bridges, unheated zones, structures, rooms and the
// elements of a room), without windows: formula fields, the values the
// pages compute, what they show, and the writes that go with a post.

#include "engine/rules/SoglieNormative.h"
#include "lib/db/DataSet.h"
#include "lib/util/Variant.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::db {
class TADOConnection;
}
namespace kelvo::document {
class TDocument;
}
namespace kelvo::engine {
class TStruttura;
}

namespace kelvo::editor {

// --- formula fields ---------------------------------------------------------------------------

// Formula texts are kept with "." as decimal separator, so that a document
// reads the same in every locale, and shown with the program's separator.
// The language separates arguments with ";", so a comma is always a decimal
// separator.
std::string FormulaPerArchivio(const std::string &testo);
std::string FormulaPerSchermo(const std::string &testo);

// A formula field and the field of its value.
using TCoppiaFormula = std::pair<const char *, const char *>;
// While the record is in edit or insert state and Campo is the formula of a
// pair: the trimmed text goes into the value field, rounded to 3 decimals
// (Null for an empty text). A text that is not a valid formula shows the
// formula error and aborts the edit (EAbort). True when Campo was a formula.
bool ValutaCampoFormula(db::TDataSet &dati, const db::TField *campo, std::initializer_list<TCoppiaFormula> coppie);

// --- building and dwelling unit ---------------------------------------------------------------

struct TTotaliVolume {
    Variant Volume = Variant::Null(), Superficie = Variant::Null(), SV = Variant::Null();
};
// The surface over the volume when the volume is above 0 and the surface known; Null otherwise.
Variant RapportoSV(const Variant &volume, const Variant &superficie);
// The zones under the building's dwelling units.
TTotaliVolume TotaliEdificio(db::TADOConnection &connessione, const Variant &edificioID);
// The zones of the dwelling unit.
TTotaliVolume TotaliSubalterno(db::TADOConnection &connessione, const Variant &subalternoID);

// --- storage tank -----------------------------------------------------------------------------

// Bits of a services set: heating 1, hot water 2, cooling 4.
// "Solo riscaldamento", "Riscaldamento + acqua calda sanitaria", ...
std::string DescrizioneServizi(int servizi);
// The "Tipo sistema" values (1 to 4) whose services are all among the
// plant's; all four when the plant's services are 0.
std::vector<int> TipiSistemaAccumulo(int serviziCentrale);
// "Accumulo solare" may be ticked: the chosen system has no cooling.
bool AccumuloSolareAmmesso(const Variant &tipoSistema);
// The plant of a tank is its tree grandparent. A tank without one (or whose
// grandparent is no plant) cannot be edited: Errore says why.
struct TCentraleAccumulo {
    bool Trovata = false;
    int Servizi = 0;
    std::string Errore;
};
TCentraleAccumulo CentraleAccumulo(db::TADOConnection &connessione, const Variant &accumuloID);
// The zones a tank may stand in: "<Centrale termica>" (ID 0), "<Ambiente
// esterno>" (no ID), then every zone in tree order.
struct TZonaInstallazione {
    Variant ID;
    std::string Nome;
    bool Riscaldata = false;
};
std::vector<TZonaInstallazione> ZoneInstallazione(db::TADOConnection &connessione);

// --- thermal bridge of a room ---------------------------------------------------------------------

enum class TValutazionePonte { NonValutabile, Corretto, NonCorretto };
struct TEsitoPonte {
    // The transmittance of the fictitious wall, U + psi / Lf; Null when it cannot be computed.
    Variant UFittizia = Variant::Null();
    TValutazionePonte Valutazione = TValutazionePonte::NonValutabile;
};
// A bridge is corrected when the fictitious wall's transmittance exceeds
// the wall's by at most 15 %.
TEsitoPonte ValutaPonte(const Variant &psi, const Variant &uParete, const Variant &lf);
const char *TestoValutazionePonte(TValutazionePonte v);
// The correction group applies to joint kinds, and not under the 2015 rules.
bool CorrezionePonteVisibile(const Variant &tipoPonte, bool dm2015);

// --- unheated zone ---------------------------------------------------------------------------

// The radio item shown for the stored Tipo (0 "in base al tipo di locale",
// 1 analytic, 2 solar greenhouse): a Tipo below 2 shows the analytic item
// when the first is not allowed (a new building).
int MetodoZonaNonCalcolata(const Variant &tipo, bool primoAmmesso);
inline int TipoDaMetodo(int indice) { return indice + 1; }
inline bool TipoLocaleVisibile(int indice, bool dm2015) { return indice == 0 || dm2015; }
inline bool RicambiVisibile(int indice) { return indice != 0; }

// --- structures ------------------------------------------------------------------------------

// The caption of an element's kind: structure (50), door (51), glazing (52)
// or window (53) by its Tipologia 0..6; "" for anything else.
std::string CaptionElemento(int tipoNodo, const Variant &tipologia);
// A table document's structure is in use while some room opening lies in a
// room surface of it; a door or glazing while some room opening is of it.
bool StrutturaInUso(db::TADOConnection &connessione, int tipoNodo, const Variant &id);
// An external wall, a floor on the outside and a roof border no other room:
// a change of Tipologia to 0, 2 or 6 detaches the structure from the rooms.
bool TipologiaStaccaLocali(const Variant &vecchia, const Variant &nuova);
void StaccaLocaliStruttura(db::TADOConnection &connessione, const Variant &strutturaID);
// The limit of the structure's transmittance on the page ("Limite
// superiore"): structures only (tree kind 50).
Variant LimiteTrasmittanzaStruttura(document::TDocument &documento, int tipoNodo, const Variant &tipologia);

// The indoor side of the condensation check: the warmest room that the
// structure bounds, the category's design temperature and class 3 when no
// room is known.
struct TCondizioniInterne {
    double Ti = 20;
    int Classe = 3;
};
TCondizioniInterne CondizioniInterne(document::TDocument &documento, const Variant &strutturaID);
// Puts the project's conditions on the calculator (already loaded from the
// record and its layers) for the condensation check. False, with nothing done,
// for a structure of no thickness. MeseInizio and MeseFine: the season of
// the climatic zone (1 to 12 when unknown).
bool PreparaGlaserProgetto(document::TDocument &documento, engine::TStruttura &struttura,
                           const Variant &strutturaID, bool dm2015, int &MeseInizio, int &MeseFine);

// --- rooms -----------------------------------------------------------------------------------

// A room's zone is calculated when it exists and lies under a dwelling unit.
bool ZonaCalcolata(db::TADOConnection &connessione, const Variant &zonaID);

// --- room elements ---------------------------------------------------------------------------

// What the page of a room surface shows, from the structure's Tipologia (T),
// the ground exchange, and whether the adjacent room lies in an unheated
// zone computed as a solar greenhouse while the room's own zone is not one.
struct TContestoStanzaStruttura {
    int Tipologia = 0, TipoTerreno = 0;
    bool AdiacenteSerra = false, MetodoEstivo = false, VerificaLegge10 = false, DM2015 = false;
    bool TerrenoAnalitico = false;
    int TipoIsolamento = 0, Esposizione = 0;
};
struct TVisibilitaStanzaStruttura {
    bool Terreno = false, PerimetroPavimento = false, LocaleAdiacente = false, TipoTetto = false;
    bool DistanzeAggetti = false, ScambioTerreno = false, SecondaAletta = false;
    bool Esposizione = false, Colore = false, Riflettanza = false, Facciata = false, Ombreggiatura = false;
    bool DatiIsolamento = false, UgVisibile = true;
    // The ground types offered: an external wall is either above ground or buried.
    std::vector<int> TipiTerreno;
    const char *EtichettaProfondita = "";
};
TVisibilitaStanzaStruttura VisibilitaStanzaStruttura(const TContestoStanzaStruttura &c);
// "Riflettanza limite" of a roof.
inline double RiflettanzaLimite(bool coperturaPiana) { return engine::RiflettanzaMinimaCopertura(coperturaPiana); }

// The wall's net area after a change of one of its openings' area (the
// window type's box and under-sill areas count with it).
double AreaNettaConApertura(document::TDocument &documento, const Variant &pareteID, const Variant &aperturaID,
                            const Variant &tipoApertura, const Variant &areaApertura);

// The screens of a window under the Lombardy method. CollocazioneSchermo
// (0 "Nessuno", 1 "Interno", 2 "Esterno") follows the screen's type and
// position: none without a screen (type 1 or less, Null reading as 0), else
// by the position: none without one, external for "Esterna" (1), internal
// for "Interna" and the integrated ones (2 to 5). Empty for a position
// beyond the list: the collocation is then left as it is.
std::optional<int> CollocazioneSchermo(const Variant &tipoSchermo, const Variant &posizioneSchermo);
// What the sheet shows for a screen type: the screen's data above 1 ("Schermatura
// solare assente"), transparency and colour above 2, the curtain for 2 ("Tenda").
struct TVisibilitaSchermo {
    bool DatiSchermo = false, TrasparenzaColore = false, Tendaggio = false;
};
TVisibilitaSchermo VisibilitaSchermo(const Variant &tipoSchermo);
// While the row is in edit or insert and Campo is its TipoSchermoSolare or
// PosizioneSchermoSolare: CollocazioneSchermo is set from them. True when
// the collocation was written.
bool AggiornaCollocazioneSchermo(db::TDataSet &dati, const db::TField *campo);

// A post that writes more than its row: the rows' own write and the extra
// statements in one transaction. Installed on a dataset's events (chained to
// the handlers there, which it restores when destroyed). Prima runs before
// the row is written and answers whether it wrote something; Dopo runs
// after the commit (to show what changed).
class TScritturaCollegata {
public:
    using TPrima = std::function<bool(db::TDataSet &)>;
    using TDopo = std::function<void(db::TDataSet &)>;
    TScritturaCollegata(db::TDataSet &dati, db::TADOConnection &connessione, TPrima prima, TDopo dopo = {});
    ~TScritturaCollegata();
    TScritturaCollegata(const TScritturaCollegata &) = delete;
    TScritturaCollegata &operator=(const TScritturaCollegata &) = delete;

private:
    void Chiudi(bool conferma);
    db::TDataSet &dati_;
    db::TADOConnection &connessione_;
    TPrima prima_;
    TDopo dopo_;
    db::TDataSetNotifyEvent beforePost_, afterPost_, afterCancel_;
    db::TDataSetErrorEvent postError_;
    bool aperta_ = false, scritto_ = false;
};

// The two linked writes of the element pages, shared by the pages of one
// document: the first page to ask installs it, the last one to go removes it.
// A structure whose Tipologia changes to 0, 2 or 6: its room surfaces lose
// their adjacent room.
std::shared_ptr<TScritturaCollegata> CollegaStaccoLocali(document::TDocument &documento);
// An opening whose area changes gives its wall the new net area.
std::shared_ptr<TScritturaCollegata> CollegaAreaNettaParete(document::TDocument &documento);

} // namespace kelvo::editor

#pragma once
// The certificate of a document calculated with the Veneto method before the
// 2015 rules, as its dialog edits it: the pre-2015 certificate with the codes
// of the regional registry "Ve.Net." (request type, plants, renewables,
// lighting, provenance of the input data, building typology), the codes it
// proposes from the calculated plants, the check of the registry's data and
// the registry's XML file. The window only shows it; nothing reaches the
// database before SaveData.

#include "certificates/nazionale/AttestatoPrestazionePre2015.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Generatori.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kelvo::certificates {

// ---------------------------------------------------------------------------
// Code tables of the registry, read by the dialog, the checks, the file and the print

struct TCodiceVeneto {
    int ID;
    const char *Descrizione;
};
using TListaVeneto = std::vector<TCodiceVeneto>;

struct TRichiestaVeneto {
    const char *Codice;
    const char *Descrizione;
    bool Selezionabile;  // offered unless the document is a new building
};
const std::vector<TRichiestaVeneto> &RichiesteVeneto();
// The description of a request code; empty for an unknown one.
std::string DescrizioneRichiestaVeneto(const std::string &Codice);

// The services of the plant-type lists: 0 heating, 1 hot water, 2 cooling.
struct TTipoImpiantoVeNet {
    int ID;
    const char *Descrizione;
    std::array<bool, 3> Liste;
};
const std::vector<TTipoImpiantoVeNet> &TipiImpiantoVeNet();
// The plant types one service's list offers, in ID order.
TListaVeneto TipiImpiantoServizioVeneto(int Servizio);
TListaVeneto CombustibiliVeneto(int Servizio);
const TListaVeneto &RinnovabiliElettricheVeneto();
const TListaVeneto &RinnovabiliTermicheVeneto();
const TListaVeneto &IlluminazioneVeneto();
struct TTipologiaEdiliziaVeneto {
    int ID;
    char Classe;
    const char *Descrizione;
};
const std::vector<TTipologiaEdiliziaVeneto> &TipologieEdilizieVeneto();
TListaVeneto TipologieEdilizieListaVeneto();
const std::array<const char *, 4> &TipologieCostruttiveVeneto();
const std::array<const char *, 3> &ProvenienzeVeneto();
// The description of the value in the list; empty for Null or a code it lacks.
std::string DescrizioneCodiceVeneto(const TListaVeneto &Lista, const Variant &Valore);
bool InListaVeneto(const TListaVeneto &Lista, const Variant &Valore);

// ---------------------------------------------------------------------------
// Proposals from the calculated plants (shared with the Abruzzo dialog)

// The registry's plant type of a generator for Kind 0 heating, 1 hot water,
// 2 cooling, in an autonomous or a centralised plant; -1 for another kind.
int GetVeNetPlantType(const engine::IUNIGeneratorePtr &Generatore, int Kind, bool Centralizzato = false);
// The identifiers of the document's plants typed as centralised.
std::set<int> CentraliCentralizzate(document::TDocument &Doc);
// The type proposed for a service from its generators (the solar collectors
// left to the renewable rows): Null without any, the first one's type, 11
// when a later one differs. The cooling list has no 11:
// a mixed or unknown cooling plant gets no proposal, and the check asks for it.
Variant TipoImpiantoProposto(const std::vector<engine::IUNIGeneratorePtr> &Generatori, int Kind,
                             const std::set<int> &Centralizzate = {});
// The carrier the generators of a service burn, as the regional lists name
// carriers: the same for every generator, Nessuno without generators or when
// they differ (the certifier chooses then).
enum class TVettoreRegionale { Nessuno, Metano, Gpl, Gasolio, OlioCombustibile, Biomassa, Elettricita, Altro };
TVettoreRegionale VettoreGeneratori(const std::vector<engine::IUNIGeneratorePtr> &Generatori);
// The Veneto registry's fuel of a service (Kind as above) proposed from its
// generators; Null when the list has no such carrier.
Variant CombustibileProposto(const std::vector<engine::IUNIGeneratorePtr> &Generatori, int Kind);
// 13 when a certified zone and one of its heating plants share the same
// electric plant with photovoltaic generators, else 11.
int GetRenewableElectricType(const engine::IUNICertificazionePtr &Certificazione);
// 16 for solar thermal, 14 biomass, 15 ground-source heat pumps, 11 for a mix or none.
int GetRenewableThermalType(const engine::IUNICertificazionePtr &Certificazione);

// ---------------------------------------------------------------------------
// Helpers of the registry's file, over plain values

// 1 + min(4, max(0, trunc(E / 10))) of the envelope index per m² of floor
// area; EWarning for a value that is not finite (a zero floor area).
int QualitaInvolucroVeneto(double EPeInvolM2);
// The inspections joined by CR LF; a later non-empty one is preceded by CR LF
// even when nothing comes before it.
std::string JoinSopralluoghi(const std::string &S1, const std::string &S2, const std::string &S3);
// The construction type as the registry takes it: an item of the list (any
// letter case) for a dwelling, else "ALTRO" with the text as the other type.
void TipologiaCostruttivaVeneto(bool Residenziale, const std::string &Testo, std::string &Tipologia,
                                std::string &Altra);
// "eo", "ta", "em", "os" for the certifier's type 1..4; empty otherwise.
std::string TipoCertificatoreVeneto(const Variant &Tipo);

struct TInterventoVeneto {
    std::string Testo;
    std::string Prestazione;  // the performance rounded to two decimals, "/", the class
    int TempoRitorno = 0;     // years, 0 when not given
};
struct TImpiantoVeneto {
    int Anno = 0;
    double Potenza = 0;  // kW
    bool Assente = true;
};

class TAttestatoPrestazioneVeneto : public TAttestatoPrestazioneEnergetica {
public:
    // Works on the document's current certification; EWarning "Calcolo non
    // ancora effettuato" when the calculated engine lacks it.
    explicit TAttestatoPrestazioneVeneto(document::TDocument &Document);

    // The base's loading, then the proposed codes and the request type, in
    // the edit buffer: shown and stored only with the other edits.
    void LoadData() override;
    // The Ve.Net. choices copied into the national columns the print reads,
    // then the base's store.
    void SaveData() override;

    // "Tipo richiesta" is enabled, and the codes it offers.
    bool RichiestaAbilitata = false;
    std::vector<std::string> RichiesteOfferte() const;
    // The lighting type; type 0 clears its year and power.
    void SetTipoIlluminazione(const Variant &Tipo);

    // What the export reads, rebuilt at each export.
    std::array<TImpiantoVeneto, 3> Impianti;
    std::vector<TInterventoVeneto> Interventi;
    TInterventoVeneto PrestazioneRaggiungibile;
    void ReadImprovements();
    void ReadPlants();
    // EWarning "Alcuni dati sono mancanti o incompleti:" with every missing or invalid datum.
    void CheckData() const;

    // The registry's document; EWarning naming the cause when a figure cannot be written.
    std::unique_ptr<TXMLDocument> BuildXML();
    // The document written through a temporary file that replaces the file.
    void ExportXML(const std::string &FileName);
    // The export command after the store: engine check, the added state, the
    // check, the file. Failures of the file say "Si sono verificati degli
    // errori nella funzione di esportazione" and their cause on a second line.
    void Esporta(const std::string &FileName);

    // The ISTAT code of a municipality (name, province); empty when not found.
    // By default the climate archive's municipalities.
    std::function<std::string(const std::string &, const std::string &)> CodiceISTATComune;
    // Today's date for the release-date check.
    std::function<TDateTime()> Oggi;

private:
    // An inspection's text; a yes/no column gives its number when ticked.
    std::string TestoSopralluogo(int N) const;
    std::string CodiceISTATArchivio(const std::string &Nome, const std::string &Provincia) const;
    void Proponi(const char *Colonna, const Variant &Valore, bool &Modificato);
};

} // namespace kelvo::certificates

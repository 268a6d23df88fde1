#pragma once
// The certificate of a document calculated with the Abruzzo method (before
// the 2015 rules) as its dialog edits it: the pre-2015 certificate with the
// subjects' surnames, names and municipalities kept apart, the registry's
// codes for the request type, the plants and the renewable sources (proposed
// from the calculated plants), the checks of the registry data, and the
// registry's comma-separated line. Proposals go into the edit buffer only:
// nothing reaches the database before SaveData. The window only shows it.

#include "certificates/nazionale/AttestatoPrestazionePre2015.h"
#include "engine/plants/CentraliTermiche.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace kelvo::certificates {

// ---------------------------------------------------------------------------
// The registry's code lists, shared by the dialog, the checks, the line and the print

struct TVoceAbruzzo {
    int ID;
    const char *Descrizione;
    bool DaScegliere = true;  // request types: offered when the building is not new
};
using TListaAbruzzo = std::vector<TVoceAbruzzo>;

const TListaAbruzzo &TipiRichiestaAbruzzo();
const TListaAbruzzo &TipiRiscaldamentoAbruzzo();
const TListaAbruzzo &TipiACSAbruzzo();
const TListaAbruzzo &CombustibiliAbruzzo();
const TListaAbruzzo &RinnovabiliElettricheAbruzzo();
const TListaAbruzzo &RinnovabiliTermicheAbruzzo();
// The description of the code; empty for Null or a code the list lacks.
std::string DescrizioneAbruzzo(const TListaAbruzzo &Lista, const Variant &Codice);

// ---------------------------------------------------------------------------
// Registry codes proposed from the calculated plants

namespace abruzzo {

// The plant type of a generator (the Veneto registry's lists); Kind 0
// heating, 1 hot water, 2 cooling; -1 for another kind.
int GetVeNetPlantType(const engine::IUNIGeneratorePtr &Generatore, int Kind, bool Centralizzato = false);
// The plant type of a list (solar collectors aside): its first generator's,
// 11 when a later one differs; -1 for an empty list.
int ProposedPlantType(const std::vector<engine::IUNIGeneratorePtr> &Generatori, int Kind,
                      const std::set<int> &Centralizzate = {});
// The registry's fuel of the generators' common carrier; -1 without generators or when they differ.
int ProposedFuel(const std::vector<engine::IUNIGeneratorePtr> &Generatori);
// 13 when a zone's electric plant with photovoltaic generators also feeds a
// heating plant of that zone, else 11.
int GetRenewableElectricType(const engine::IUNICertificazionePtr &Risultati);
// 16 solar thermal, 14 biomass, 15 ground-source heat pump, 11 otherwise or mixed.
int GetRenewableThermalType(const engine::IUNICertificazionePtr &Risultati);

// One field of the registry line: bare, or in double quotes with inner
// quotes doubled when it holds a comma, a quote or a character up to blank.
std::string QuotedCSVField(const std::string &Campo);
// "dd/mm/yyyy" of a date; empty for Null or 0.
std::string DataAbruzzo(const Variant &Data);

} // namespace abruzzo

// A plant as the registry line reads it.
struct TImpiantoAbruzzo {
    int Anno = 0;
    double Potenza = 0;  // kW
    bool Assente = true;
};
// A recommended measure: text, performance text ("Q/Classe"), a third text
// nothing fills, payback text.
struct TInterventoAbruzzo {
    std::string Testo, Prestazione, Terzo, TempoRitorno;
};

class TAttestatoPrestazioneAbruzzo : public TAttestatoPrestazioneEnergetica {
public:
    // Works on the document's current certification (see the base).
    explicit TAttestatoPrestazioneAbruzzo(document::TDocument &Document);

    // The base's loading, then "Solo ACS" disabled and, with a calculation,
    // the proposed plant and renewable codes, the subjects' names split, the
    // classification fixed on its first item for residential buildings; the
    // request type for a new building. Proposals only fill empty columns,
    // in the edit buffer.
    void LoadData() override;
    // Surname and name apart, the subject's municipality and province, address, phone, e-mail.
    void ImportSubjectIntoCertificate(const std::string &Colonna, const std::string &Cognome, const std::string &Nome,
                                      const db::TDataSet &Soggetto) override;

    // The municipality into a subject's "Comune" column (AB…Comune) and, where
    // the document has one, its province column.
    void ImportComuneIntoSubject(const std::string &ColonnaComune, const std::string &Nome,
                                 const std::string &Provincia);
    // The building address as the hidden text of the base shows it.
    std::string IndirizzoAbruzzo() const;
    // Request type: fixed to 1 ("Nuova costruzione") for a new building;
    // otherwise the types offered (2, 3, 4).
    bool TipoRichiestaFisso() const { return FTipoRichiestaFisso; }
    std::vector<TVoceAbruzzo> TipiRichiestaOfferti() const;
    // A registry code of the certificate set by the user (Null clears it).
    void SetCodice(const std::string &Colonna, const Variant &Valore) { SetCertificazione(Colonna, Valore); }

    // --- the export's preparation, rebuilt at each export
    void ReadImprovements();
    void ReadPlants();
    // Every failed check, in order; empty when the data are complete.
    std::vector<std::string> MissingData() const;
    // EWarning "Alcuni dati sono mancanti o incompleti:" with every line of MissingData.
    void CheckData() const;
    // The 133 fields of the registry line, in order (recomputes the class).
    std::vector<std::string> CSVFields();
    // The line as written: fields quoted, joined by ",", CR LF.
    std::string CSVLine();
    // Writes the line in Windows-1252 to the file, replacing it only once the
    // new file is complete. EWarning naming the field when a character has no
    // Windows-1252 byte, or when a number is not finite; nothing is written then.
    void ExportCSV(const std::string &FileName);

    std::array<TImpiantoAbruzzo, 3> Impianti;  // heating, hot water, cooling
    std::vector<TInterventoAbruzzo> Interventi;
    TInterventoAbruzzo PrestazioneRaggiungibile;

protected:
    // A subject's single-name column stands for its Abruzzo surname and name columns.
    TSoggettoEsportato DatiEsportazione(const std::string &Colonna) const override;

private:
    bool FTipoRichiestaFisso = false;
    void Proponi(const std::string &Colonna, int Codice);
};

} // namespace kelvo::certificates

#pragma once
// "DataER.mdb": the code lists of the Emilia-Romagna register under the
// rules before 2015. The dialog's combos show a list's Descrizione and store
// its ID; the certificate file writes the IDs unchanged and asks the archive
// for the municipality, section and energy-class identifiers. The rows are
// the register's: the program ships the structure only.

#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna2015.h"

#include <string>
#include <utility>
#include <vector>

namespace kelvo::certificates::emiliaromagna {

// One of the archive's lists as the dialog binds it: the table and the
// condition its rows meet (empty for all rows). The optional condition is
// applied only when the caller switches filtering on.
struct TDatasetER {
    const char *Nome;
    const char *Tabella;
    const char *Condizione;
    const char *CondizioneOpzionale;
};

// A row of a code list.
struct TVoceER {
    int ID = 0;
    std::string Descrizione;
};

class TArchiveEmiliaRomagna : public TArchiveCodiciBase {
public:
    explicit TArchiveEmiliaRomagna(bool isBase) : TArchiveCodiciBase(ClassRef(), isBase) {}
    static const TArchiveCodiciClass &ClassRef();

    // The 25 lists, in the order the dialog binds them.
    static const std::vector<TDatasetER> &Dataset();
    // The list by its name; nullptr when there is none.
    static const TDatasetER *FindDataset(const std::string &Nome);
    // The rows of a list in ID order; Filtro adds its optional condition.
    // EWarning for an unknown list.
    std::vector<TVoceER> Elenco(const std::string &NomeDataset, bool Filtro = false);
    // The hot-water type list with or without the type shared with heating
    // (the dialog replaces the module's filter).
    std::vector<TVoceER> ElencoTipologiaProduzioneACS(bool ConCombinato);
    // The Descrizione of a code in a list's table; empty when not found.
    std::string Descrizione(const std::string &NomeDataset, const Variant &ID);
    // The ID of a list's row by its Descrizione; Null when not found.
    Variant IDDaDescrizione(const std::string &NomeDataset, const std::string &Descrizione);

    // The CodiciCatastali ID of a municipality's cadastral code in an active
    // province of the region's competence; 0 when none.
    int GetCodiceCatastaleID(const std::string &CodiceCatastale);
    // The ClasseEnergetica ID of a class name for the scale per m2
    // (PerSuperficie) or per m3; 0 when none.
    int GetClasseEnergeticaID(const std::string &Classe, bool PerSuperficie);
    // The active sections of a municipality (CodiciCatastali ID), by code.
    std::vector<std::pair<std::string, std::string>> Sezioni(int IDCodiceCatastale);
    // The ID of a section (code, municipality); 0 when none.
    int GetSezioneID(const std::string &CodiceSezione, int IDCodiceCatastale);

    // The two lists the program holds itself.
    static const std::vector<TVoceER> &TitoloAbilitativo();
    static const std::vector<TVoceER> &Titolo();
};

// The archive file the codes come from.
inline constexpr const char *kArchivioER = "DataER.mdb";

// Codes that carry behaviour.
inline constexpr int kAltroER = 1;                   // plant, envelope, building type, data origin: free text
inline constexpr int kCoperturaAssentePre2015ER = 6; // ChiusureCoperturaOpache: no roof
inline constexpr int kBasamentoAssentePre2015ER = 4; // ChiusureBasamento: no floor
inline constexpr int kACSCombinataER = 2;            // TipologiaProduzioneACS: with the heating plant
inline constexpr int kGenerazioneACSCombinataER = 18;// SistemaGenerazione: shared with heating
inline constexpr int kInterventoNuovaCostruzioneER = 6; // TipoInterventoEdilizio forced for release type 1
inline constexpr int kMetodoConSottoMetodoPre2015ER = 2; // TipoMetodologiaCalcolo with sub-methods

// Registers the archive with the document manager (program start).
void RegistraArchivioEmiliaRomagna();

}  // namespace kelvo::certificates::emiliaromagna

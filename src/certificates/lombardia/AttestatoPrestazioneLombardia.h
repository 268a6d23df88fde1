#pragma once
// The data of a Lombardy document that the regional system asks beyond the
// energy model, as the Lombardy dialog edits them: the certifier and the
// building's address, each certification with its buildings (cadastral data,
// administrator) and its dwelling units (owners, past improvements, third
// party responsible, existing certificate, construction period).
//
// The dialog edits a copy: nothing reaches the database before Save, so
// closing without applying leaves every table as it was. Save writes all of
// it in one transaction.

#include "lib/util/Variant.h"

#include <map>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework {
class TArchiveSoggetti;
}

namespace kelvo::certificates::lombardia {

// A record's columns by name.
using TRigaLombardia = std::map<std::string, Variant>;

// "APE relativo a": the ID stored in APERichiesta, the text, the code the
// rules use.
struct TRichiestaLombardia {
    int ID;
    const char *Descrizione;
    int Codice;
};
const std::vector<TRichiestaLombardia> &RichiesteLombardia();
// The codes allowed for the document's intervention kind.
bool IsRichiestaAllowed(int TipoIntervento, int Codice);

// The lists of the dialog: (ID, text).
struct TVoceLombardia {
    int ID;
    const char *Descrizione;
};
const std::vector<TVoceLombardia> &TipologieInterventoLombardia();
// The sub-kinds of an improvement kind (1 envelope, 2 plant, other renewables).
const std::vector<TVoceLombardia> &SottoTipologieInterventoLombardia(int Tipologia);
// The column of the sub-kind: "TipologiaInvolucro", "TipologiaImpianto",
// "TipologiaFontiRinnovabili"; empty for another kind.
std::string GetSottoTipologiaField(const Variant &Tipologia);
const std::vector<TVoceLombardia> &PeriodiCostruzioneLombardia();
const std::vector<TVoceLombardia> &IntervalliCostruzioneLombardia();
const std::vector<TVoceLombardia> &TitoliCertificatoreLombardia();
const std::vector<TVoceLombardia> &AlbiCertificatoreLombardia();
// Owners and the like: 1 "Persona fisica", 2 "Società". The certifier: 2
// "Tecnico abilitato", 4 "Organismo/Società", 1 "Ente/Organismo pubblico".
const std::vector<TVoceLombardia> &TipiSoggettoLombardia();
const std::vector<TVoceLombardia> &TipiCertificatoreLombardia();

// The subject columns of a page, by suffix: "Tipo", "Cognome", ... "Telefono".
std::vector<std::string> ColonneSoggetto(const std::string &Suffisso);

// "Nominativo" of an owner: a person's surname and first name, a company's name.
std::string NominativoProprietario(const TRigaLombardia &Proprietario);

struct TSubalternoLombardia {
    int ID = 0;
    std::string Nome;
    TRigaLombardia Dati;
    // Rows with "ID" Null are new.
    std::vector<TRigaLombardia> Proprietari, Interventi;
    std::vector<int> ProprietariEliminati, InterventiEliminati;
};
struct TEdificioLombardia {
    int ID = 0;
    std::string Nome;
    TRigaLombardia Dati;
};
struct TCertificazioneLombardia {
    int ID = 0;
    std::string Nome;
    TRigaLombardia Dati;
    // IDs into Edifici and Subalterni, in the tree's order.
    std::vector<int> Edifici, Subalterni;
};

class TAttestatoPrestazioneLombardia {
public:
    explicit TAttestatoPrestazioneLombardia(document::TDocument &Document);

    // Reads every certification (or, restricted, the document's current one).
    // EWarning "Nessuna certificazione definita" when there is none. Past
    // improvements without a kind read as kind 2, and a request kind the
    // document's intervention does not allow as the first allowed one: both
    // are edits, stored only by Save.
    void Load(bool RestrictToCurrent = false);
    // Writes the copy into the tables, marks the document modified and
    // leaves the modified state.
    void Save();

    TRigaLombardia Generali;
    std::vector<TCertificazioneLombardia> Certificazioni;
    std::map<int, TEdificioLombardia> Edifici;
    std::map<int, TSubalternoLombardia> Subalterni;
    // The certification of the document's current record, as an index.
    int Corrente = 0;

    bool Modificato() const { return modificato_; }
    void SetModificato(bool Value) { modificato_ = Value; }
    // Sets a value and enters the modified state when it changed.
    void Imposta(TRigaLombardia &Riga, const std::string &Colonna, const Variant &Valore);

    int TipoIntervento() const;
    // The request kinds allowed (their IDs, in list order).
    std::vector<int> RichiesteAmmesse() const;

    TRigaLombardia &NuovoProprietario(TSubalternoLombardia &Subalterno);
    TRigaLombardia &NuovoIntervento(TSubalternoLombardia &Subalterno);
    void EliminaProprietario(TSubalternoLombardia &Subalterno, size_t Indice);
    void EliminaIntervento(TSubalternoLombardia &Subalterno, size_t Indice);

    std::vector<int> IDCertificazioni() const;

private:
    document::TDocument &document_;
    bool modificato_ = false;
    Variant idGenerali_;
};

// Appends a subject to "Elementi esportati" of the user's subjects archive:
// a person under "surname name", a company under its name, made unique in
// the folder; answers the name. The kind is not written.
std::string EsportaSoggettoArchivio(framework::TArchiveSoggetti &Archivio, const TRigaLombardia &Riga,
                                    const std::string &Suffisso, bool Persona, const std::string &Mail = {},
                                    const std::string &Informazioni = {});
inline constexpr const char *kEsportazioneRiuscita = "Esportazione nell'archivio utente avvenuta con successo.";

} // namespace kelvo::certificates::lombardia

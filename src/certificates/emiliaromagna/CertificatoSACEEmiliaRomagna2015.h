#pragma once
// The Emilia-Romagna register certificate ("Cert2016"): the Certificato
// element with the general, envelope and plant data, designers, cadastral
// data, recommended measures and the building-plant systems. The builder
// reads the certificate and general records through accessors, the cached
// standard national XML without changing it, and the engine's results; the
// dialog gives what it shows (visible panels, mean transmittances).

#include "certificates/emiliaromagna/SistemiEmiliaRomagna2015.h"
#include "lib/util/Variant.h"
#include "lib/xml/XMLDocument.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::engine {
enum class TUNIClasse : uint8_t;
}

namespace kelvo::certificates::emiliaromagna {

// A column of a record by name; Null when the column is Null or absent.
using TLeggiCampoER = std::function<Variant(const std::string &)>;
// A code of the look-up archive by its key text; Null when not found.
using TCercaCodiceER = std::function<Variant(const std::string &)>;

struct TRigaCatastaleER {
    std::string Sezione, Foglio, Particella, Subalterno, Identificativo;
};

struct TDatiSACEER {
    TLeggiCampoER Certificazione, DatiGenerali;
    // The cached standard certificate: read, never changed.
    TXMLDocument *Standard = nullptr;
    std::shared_ptr<engine::IUNICertificazione> CertificazioneMotore;
    std::shared_ptr<engine::IUNIEngine> Engine;
    // The register's namespace URI; the document is refused while it is empty.
    std::string NamespaceURI;
    // ClasseEnergetica ID by its Descrizione, and a section's IDSezione by
    // its code; without the look-up archive the document is refused.
    TCercaCodiceER ClasseEnergeticaID, SezioneID;
    Variant CodiceCatastaleID;
    // What the dialog shows.
    bool InterventoEdilizioVisibile = false, SottoMetodoVisibile = false, OrigineDatiVisibile = false,
         SoggettiVisibili = false, CaratteristicheAltroVisibile = false, SezioniVisibili = false;
    bool ChiusureAltroVisibili[4] = {false, false, false, false};  // vertical, roof, floor, transparent
    double UInvolucro = 0, UCopertura = 0, UBasamento = 0, UInfissi = 0;
    std::vector<TRigaCatastaleER> DatiCatastali;
    TDatiSistemiER Sistemi;
    TLeggiCombustibileER Combustibili;
};

// The archive file the codes come from.
inline constexpr const char *kArchivioER2015 = "DataER_2015.mdb";

// Nested rules of the certificate, by themselves.
int GetTipoRilascioER(int APERichiesta);
int GetIDUnitaImmobiliareER(engine::TUNIClasse Classe);
// Surname before the first blank, name after it ("-" without one), both trimmed.
void SplitCognomeNomeER(const std::string &Testo, std::string &Cognome, std::string &Nome);
// A stored date one second later, "yyyy-mm-ddThh:nn:ss.zzz".
std::string DataSACEER(double Data);
// 5 when one of the certificate's plant links takes heating and hot water
// from a generator that gives both, else 4.
int GetTipologiaProduzioneACSER(const std::shared_ptr<engine::IUNICertificazione> &Certificazione);

// The cadastral rows of the certificate's units (one empty row for a unit without any).
std::vector<TRigaCatastaleER> LeggiDatiCatastaliER(db::TQXConnection &Connection, int IDCertificazione);

// A new complete document; EWarning, and no document, when a value the
// register needs cannot be given.
std::unique_ptr<TXMLDocument> BuildSACEDocumentER(const TDatiSACEER &Dati);

}  // namespace kelvo::certificates::emiliaromagna

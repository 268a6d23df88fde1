#pragma once
// The Emilia-Romagna register file of the rules before 2015 ("Formato
// SACE"): root "Certificati" in the register's namespace with one
// "Certificato". The builder reads the certification and general records
// through accessors, the look-up archive's codes through callbacks, the
// certificate summary computed from the engine when the dialog opens, and
// what the dialog shows (its power and efficiency boxes).

#include "certificates/emiliaromagna/CertificatoSACEEmiliaRomagna2015.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/util/Variant.h"
#include "lib/xml/XMLDocument.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::engine {
class IUNIEngine;
class IUNICertificazione;
class IUNIGeneratore;
class IUNIGeneratoreFV;
class IUNIZonaTermica;
class IUNISubalterno;
enum class TUNIClasse : uint8_t;
enum class TUNICogeneratoreTipo : uint8_t;
enum class TUNIPompaDiCaloreTipo : uint8_t;
enum class TUNIPompaDiCaloreTipoMacchina : uint8_t;
}  // namespace kelvo::engine

namespace kelvo::certificates::emiliaromagna {

// --- Numbers: every real of the file goes through this rule.
// Not finite: 0; otherwise rounded half away from zero to Decimali.
double ArrotondaSACE(double Valore, int Decimali = 2);
// Adds the element with the value after the rule.
IXMLNodePtr AggiungiRealeSACE(const IXMLNodePtr &Padre, const std::string &Nome, double Valore, int Decimali = 2);
// The validation date of the calculation software, bare: "2014-12-22".
inline constexpr const char *kDataValidazioneSoftwareER = "2014-12-22";

// --- Code tables of the register that are not in the archive.
int GetIDTipoImpiantoCogenerazioneER(engine::TUNICogeneratoreTipo Tipo);
int GetIDTipoAlimentazioneCogenerazioneER(double fpren);
int GetIDTipoImpiantoPompaDiCaloreER(engine::TUNIPompaDiCaloreTipo Tipo);
int GetIDTipoAlimentazionePompaDiCaloreER(engine::TUNIPompaDiCaloreTipoMacchina Tipo);
// Services as a number 0..7: bit 0 heating, bit 1 hot water, bit 2 cooling.
int GetIDTipoFunzionamentoER(int Servizi);
int GetIDTipoAlimentazioneTeleriscaldamentoER(double fpnren);
// The building category's code; 0 outside the table.
int GetCodiceUnitaImmobiliare(engine::TUNIClasse Classe);
// The register code of an improvement measure type 0..13; 13 for any other.
int GetCodiceTipoInterventoMigliorativoER(int Tipo);

// Surname before the first blank, given name after it ("-" without one).
void SplitNominativo(const std::string &Testo, std::string &Nome, std::string &Cognome);

// --- The certificate summary, computed when the dialog opens.
struct TClasseER {
    std::string Nome;
    double Limite = 0;
};
struct TRiepilogoCertificatoER {
    std::shared_ptr<engine::IUNICertificazione> Certificazione;
    bool Residenziale = false;
    bool IndiceSuSuperficie = true;
    std::string UnitaMisura = "kWh/m²";
    double Riferimento = 0;
    double EpTot = 0, EpRaff = 0, EpInv = 0, EpAcs = 0, EpeInvol = 0, EpInvLim = 0, EpAcsLim = 0;
    std::vector<TClasseER> Classificazione;
    int IndiceClasse = 0;
    bool RiscACSCombinato = false;
    engine::TCaratteristiche Caratteristiche;
};
// The position of the first class whose upper limit exceeds the value; the
// last class has no upper limit. -1 for an empty scale.
int IndiceClasseER(const std::vector<TClasseER> &Classificazione, double EpTot);
// EWarning "Calcolo non ancora effettuato" without engine or certification.
TRiepilogoCertificatoER CalcolaRiepilogoER(const std::shared_ptr<engine::IUNIEngine> &Engine,
                                           const std::shared_ptr<engine::IUNICertificazione> &Certificazione);

// --- Shares of the generators in the certification.
bool IsSubalternoDellaCertificazione(const engine::IUNICertificazione &Certificazione,
                                     const std::shared_ptr<engine::IUNISubalterno> &Subalterno);
// Generator -> share, in first-met order.
template <class T>
using TQuoteER = std::vector<std::pair<std::shared_ptr<T>, double>>;
TQuoteER<engine::IUNIGeneratore> GetQuoteGeneratori(const std::shared_ptr<engine::IUNICertificazione> &Certificazione,
                                                     const std::string &Kind);
// Solar thermal generator -> collector area attributed to the certification.
TQuoteER<engine::IUNIGeneratore> GetQuoteSolareTermico(const std::shared_ptr<engine::IUNICertificazione> &Certificazione);
struct TFotovoltaicoRec {
    std::shared_ptr<engine::IUNIGeneratoreFV> Generatore;
    double Quota = 1, PotenzaPicco = 0, Energia = 0;
};
std::vector<TFotovoltaicoRec> GetQuoteFotovoltaico(const std::shared_ptr<engine::IUNICertificazione> &Certificazione);
double GetEnergiaRinnovabileGeneratore(const std::shared_ptr<engine::IUNICertificazione> &Certificazione,
                                       const std::shared_ptr<engine::IUNIGeneratore> &Generatore);
double GetEnergiaTotaleBiomassa(const std::shared_ptr<engine::IUNICertificazione> &Certificazione,
                                const std::shared_ptr<engine::IUNIGeneratore> &Generatore);
double GetEnergiaCogenerazione(const std::shared_ptr<engine::IUNICertificazione> &Certificazione,
                               const std::shared_ptr<engine::IUNIGeneratore> &Generatore);

// --- The builder's input.
struct TRigaCatastaleSACE {
    std::string Sezione, Foglio, Mappale, Subalterno, Identificativo;
};
struct TRigaInterventoSACE {
    Variant IDIntervento, Intervento, Costo, EP, T;
};
// The plant boxes of the dialog, as shown.
struct TBoxImpiantiER {
    double PotenzaRisc = 0, RendimentoRisc = 0, PotenzaRaff = 0, EERRaff = 0, PotenzaACS = 0, RendimentoACS = 0;
};
struct TDatiSaceER {
    TLeggiCampoER Certificazione, DatiGenerali;
    std::vector<TRigaCatastaleSACE> DatiCatastali;
    std::vector<TRigaInterventoSACE> Interventi;
    TRiepilogoCertificatoER Riepilogo;
    TBoxImpiantiER Box;
    std::shared_ptr<engine::IUNIEngine> Engine;
    // GetCodiceCatastaleID of the building's municipality (0 when none).
    int CodiceCatastaleID = 0;
    // The cadastral grid shows its section column (the municipality has sections).
    bool SezioniVisibili = false;
    // Look-ups of the regional archive; without them the document is refused.
    std::function<int(const std::string &Classe, bool PerSuperficie)> ClasseEnergeticaID;
    std::function<int(const std::string &CodiceSezione, int IDCodiceCatastale)> SezioneID;
    // "Esporta dati aggiuntivi", and the names of the document's tree nodes it needs.
    bool DatiAggiuntivi = false;
    std::function<std::string(int ID)> NomeNodo;
    // The register's namespace URI; the document is refused while it is empty.
    std::string NamespaceURI;
};

// The register's namespace URI of the pre-2015 file: settings.ini, section
// "SACE", key "NamespaceCertificati"; empty until the user sets it.
inline constexpr const char *kChiaveNamespaceCertificatiSACE = "NamespaceCertificati";
// The project schema's placeholder namespace: the print, whose document
// never leaves the program, is built in it when no URI is set.
inline constexpr const char *kSegnapostoNamespaceCertificatiSACE = "urn:kelvo:sace-namespace";

// The root "Certificati" with its "Certificato". EWarning, and no document,
// when the namespace, the engine or the archive's look-ups are missing.
std::unique_ptr<TXMLDocument> BuildSaceXML(const TDatiSaceER &Dati);
// Writes the document to the file through a temporary file that replaces it.
void SalvaSaceXML(TXMLDocument &Documento, const std::string &FileName);

}  // namespace kelvo::certificates::emiliaromagna

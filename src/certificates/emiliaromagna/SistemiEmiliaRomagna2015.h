#pragma once
// The building-plant systems of the Emilia-Romagna register certificate:
// one SistemaEdificioImpianto element per group of thermal generators, for
// the simulated plants, per group of cooling generators, of solar thermal
// generators, the mechanical ventilation, the lighting and per group of
// electricity generators, each heating-like system with the energy it draws
// per source. Energies come from the plant summaries; the grouping rows come
// from the document (LeggiRigheSistemiER) or from the caller.

#include "lib/xml/XMLDocument.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::db {
class TQXConnection;
}
namespace kelvo::engine {
class IUNICertificazione;
class IUNIEngine;
class IUNIGeneratore;
enum class TUNIServizio : uint8_t;
}  // namespace kelvo::engine

namespace kelvo::certificates::emiliaromagna {

class TImpiantiTermici;
class TImpiantiElettrici;

// Service masks as the document stores them.
inline constexpr int kMaskRiscaldamentoER = 1, kMaskACSER = 2, kMaskRaffrescamentoER = 4;

// The document's row of a fuel (Combustibili), as the source codes need it.
struct TCombustibileDocumentoER {
    bool Trovato = false;
    int Tipologia = 0;
    std::string Nome;
};
using TLeggiCombustibileER = std::function<TCombustibileDocumentoER(int ID)>;

// A generator row of a heating plant linked to the certificate's zones, its
// service mask reduced to the services the certified zones take.
struct TRigaGeneratoreER {
    int ID = 0;
    std::string ERDescrizione, CodiceCatasto;
    int AnnoInstallazione = 0;
    int TipoSistema = 0;
};
struct TRigaVentilazioneER {
    int ID = 0;
    int AnnoInstallazioneVentilazione = 0;
};
struct TRigaElettricaER {
    int ID = 0;
    std::string ERDescrizione;
    int AnnoInstallazione = 0;
    double Potenza = 0;
};

struct TDatiSistemiER {
    // 5 when hot water is produced together with heating, else 4.
    int TipologiaProduzioneACS = 4;
    std::vector<TRigaGeneratoreER> GeneratoriRiscaldamento, GeneratoriRaffrescamento, SolareTermico;
    // The ventilation and lighting systems are written only while the
    // dialog shows their grids.
    bool VentilazioneVisibile = false;
    std::vector<TRigaVentilazioneER> Ventilazione;
    bool IlluminazioneVisibile = false;
    int AnnoIlluminazione = 0;
    double PotenzaIlluminazione = 0;
    std::vector<TRigaElettricaER> GeneratoriElettrici;
};

// Reads the generator rows of the certificate from the document: the
// heating/hot-water and cooling passes and the solar thermal generators.
void LeggiRigheSistemiER(db::TQXConnection &Connection, int IDCertificazione, TDatiSistemiER &Dati);
// The document's fuel row reader on the connection.
TLeggiCombustibileER LettoreCombustibiliER(db::TQXConnection &Connection);

// IDTipoServizio of a service mask (bits 1 heating, 2 hot water, 4 cooling).
int GetTipoServizioER(int Servizi);
int GetTipoFonteElettricaReteER(int Servizi);
int GetTipoFonteElettricaLocaleER(int Servizi);
// 1 for solar thermal, district heating, the engine's electricity and a
// fuel without heating value; else 1 / PCI.
double GetFattoreConversioneVettoreER(const engine::IUNIGeneratore &Generatore);
// The source code of a generator's fuel for a service mask, and the text
// that goes with code 1 (the fuel's name).
int GetTipoFonteEnergeticaER(const engine::IUNIGeneratore &Generatore, int Servizi,
                             const TLeggiCombustibileER &Combustibili, std::string &Altro);

class TSistemiEdificioImpiantoER {
public:
    TSistemiEdificioImpiantoER(IXMLNodePtr ACertificato, std::string ANamespaceURI,
                               std::shared_ptr<engine::IUNICertificazione> ACertificazione,
                               std::shared_ptr<engine::IUNIEngine> AEngine, TLeggiCombustibileER ACombustibili);

    // Every system in the register's order.
    void Write(const TDatiSistemiER &Dati);

    void WriteSistemiGeneratori(const TImpiantiTermici &Termici, const std::vector<TRigaGeneratoreER> &Righe,
                                bool Raffrescamento, int TipologiaProduzioneACS);
    void WriteSistemiSimulati(const TImpiantiTermici &Termici, engine::TUNIServizio Servizio,
                              int TipologiaProduzioneACS);
    void WriteSistemiSolareTermico(const TImpiantiTermici &Termici, const std::vector<TRigaGeneratoreER> &Righe);
    void WriteSistemiVentilazione(const std::vector<TRigaVentilazioneER> &Righe);
    void WriteSistemaIlluminazione(int Anno, double Potenza);
    void WriteSistemiElettrici(const TImpiantiElettrici &Elettrici, const std::vector<TRigaElettricaER> &Righe);

    // The system's row for a source code, appended when missing.
    IXMLNodePtr AddFonteEnergetica(const IXMLNodePtr &Sistema, int Codice);

    int ContatoreSistemi = 0, ContatoreFonti = 0;

private:
    IXMLNodePtr NuovoSistema();
    void Aggiungi(const IXMLNodePtr &Nodo, const std::string &Nome, double Valore);
    void RigaFonte(const IXMLNodePtr &Sistema, int Codice, double Quantita, double FattoreRen, double FattoreRnen,
                   double FattoreVettore, double FattoreCO2, const std::string *Altro);
    void RigaRete(const IXMLNodePtr &Sistema, int Codice, double Quantita);
    void RigaLocale(const IXMLNodePtr &Sistema, int Codice, double Quantita);
    double EfficienzaElettrica() const;

    IXMLNodePtr FCertificato;
    std::string FNamespaceURI;
    std::shared_ptr<engine::IUNICertificazione> FCertificazione;
    std::shared_ptr<engine::IUNIEngine> FEngine;
    TLeggiCombustibileER FCombustibili;
};

}  // namespace kelvo::certificates::emiliaromagna

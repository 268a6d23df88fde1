// The complete national certificate XML: the standard certificate with the
// whole calculation behind it (site and climate, rooms and their envelope,
// zones, adjacent spaces, the stratigraphy and glazing catalogues).
#pragma once

#include "lib/db/QXDatasets.h"
#include "lib/xml/XMLDocument.h"

#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}
namespace kelvo::layout {
class TKelvoManager;
}
namespace kelvo::engine {
class IUNIEngine;
class IUNICertificazione;
class IUNIZonaTermica;
class TUNIZonaTermica;
class IUNILocaleStrutture;
class IUNICentraleTermicaItem;
class IUNICentraleTermica;
enum class TUNIServizio : uint8_t;
}

namespace kelvo::engine {
// The plants' parts that the plant writers describe.
class IUNICentraleTermica;
class IUNIDistribuzione;
class IUNIGeneratore;
}

namespace kelvo::certificates {

// Number text of the complete file: rounded half away from zero to the
// given decimals (negative: as computed), "." separator, shortest form;
// NaN and infinities are written 0.
std::string NumeroXMLCompleto(double x, int decimals);
// The written inclination of a surface tilted x degrees (folded into 0..90).
double InclinazioneRipiegata(double x);
// Catalogue codes of a glazing (-1: no code) and of a frame.
int CodiceTipoVetro(int tipoVetrata, double emissivita);
int CodiceTipoTelaio(int materiale, bool taglioTermico);
// The written daylight factor of a room (the engine's D, per cent), inside 0..1 exclusive.
double FattoreLuceDiurna(double fd);
// The floors of a layout and those of them above the ground (the first always counts).
void NumeroPiani(const layout::TKelvoManager &Layout, int &Complessivi, int &FuoriTerra);
// The building's storeys and those above ground, for the certificate: the
// floors of the layout or, without one, the floors its rooms are on. Empty
// when known, else the message that asks for what is missing.
std::string PianiEdificio(document::TDocument &Doc, int Certificazione, int &Complessivi, int &FuoriTerra);
// The panel orientation code of a stored photovoltaic azimuth (degrees, 0 south, west positive).
int CodiceOrientamentoPannelli(double gradi);
// Air-tightness class of a zone's n50.
int CodicePermeabilita(double n50);
// Thermal-bridge category of a bridge type's kind (Null → 8); -1 for no category.
int CodiceCategoriaPonte(const Variant &tipoPonte);
// The collectors' orientation code of an azimuth in degrees (0 south, east negative).
int CodiceOrientamentoCollettori(double azimuth);
// A correction factor of a chiller as the format takes it: 0 and NaN as
// 0.001, above 1 as 1, else rounded to 4 decimals.
double FattoreCorrezioneMacchina(double eta);

class TEsportazioneXMLCompleto {
public:
    using TCreateDocumentEvent = std::function<void(TEsportazioneXMLCompleto *sender, TXMLDocument &xml)>;

    document::TDocument *Document = nullptr;
    // Called once with the new, empty XML document: names the root and its
    // namespace and copies the standard certificate into it.
    TCreateDocumentEvent OnCreateDocument;
    std::unique_ptr<db::TQXQuery> QueryFinestre, QueryStrutture;
    int Encoding = 0;
    std::unique_ptr<TXMLDocument> XMLDocument;

    virtual ~TEsportazioneXMLCompleto();

    // Writes the complete XML of the document's current certificate to
    // FileName; nothing is written when a step fails (the error propagates).
    bool Execute(document::TDocument &ADocument, const std::string &FileName, int AEncoding);
    void WriteDocument(const std::string &FileName);

    std::string ReadTreeNodeName(int ID) const;
    static bool ZoneHasPlantService(const engine::TUNIZonaTermica &Zone, int Service);
    // The zone is heated by a plant whose air-handling unit has a heating coil.
    static bool ZoneHasHeatingCoilUTA(const engine::TUNIZonaTermica &Zone);
    // The zone belongs to a dwelling unit of the certificate.
    bool ZonaCertificata(const engine::TUNIZonaTermica &Zona) const;

    // Plants: the zones and needs each serves, its generators, tanks,
    // air-handling unit, solar collectors, circuits and auxiliaries.
    void WriteImpianto(const IXMLNodePtr &impianti, const std::shared_ptr<engine::IUNICentraleTermica> &Centrale);
    void WriteServizioRiscaldamento(const IXMLNodePtr &servizio, const engine::IUNICentraleTermica &Centrale);
    void WriteServizioRaffrescamento(const IXMLNodePtr &servizio, const engine::IUNICentraleTermica &Centrale);
    void WriteServizioACS(const IXMLNodePtr &servizio, const engine::IUNICentraleTermica &Centrale);
    void WriteServizioVentilazione(const IXMLNodePtr &servizio, const engine::IUNICentraleTermica &Centrale);
    // The appended "generatore", nullptr for a kind the format does not describe (solar collectors).
    IXMLNodePtr WriteGeneratore(const std::shared_ptr<engine::IUNIGeneratore> &Generatore,
                                const IXMLNodePtr &listaGeneratori);
    void WriteSolareTermico(const std::shared_ptr<engine::IUNIGeneratore> &Generatore, const IXMLNodePtr &impianto);
    // Circuits of a distribution: heating or cooling side, pipe kind 0 main, 1 secondary.
    void WriteCircuitoIdraulico(const IXMLNodePtr &distribuzione, const engine::IUNIDistribuzione &Distribuzione,
                                const engine::IUNICentraleTermica &Centrale, int TipoTubazione, bool Riscaldamento);
    void WriteCircuitoACS(const IXMLNodePtr &distribuzione, const engine::IUNIDistribuzione &Distribuzione,
                          const engine::IUNICentraleTermica &Centrale, int TipoTubazione);
    void WriteCircuitoAeraulico(const IXMLNodePtr &distribuzione, const engine::IUNIDistribuzione &Distribuzione,
                                const engine::IUNICentraleTermica &Centrale, bool Riscaldamento);

    // Sections of datiCalcolo, in file order.
    virtual void WriteInfo(const IXMLNodePtr &datiCalcolo);
    virtual void WriteDatiGenerali(const IXMLNodePtr &datiCalcolo);
    virtual void WriteFabbricato(const IXMLNodePtr &datiCalcolo);
    virtual void WriteImpianti(const IXMLNodePtr &datiCalcolo);
    virtual void WriteZone(const IXMLNodePtr &datiCalcolo);
    virtual void WriteAltriAmbientiConfinanti(const IXMLNodePtr &datiCalcolo);
    virtual void WriteComponenti(const IXMLNodePtr &datiCalcolo);
    virtual void WriteRisultatiCalcolo(const IXMLNodePtr &datiCalcolo);

    void WriteConfine(const std::string &Name, const IXMLNodePtr &trasmissione,
                      const engine::IUNILocaleStrutture &Strutture, const engine::TUNIZonaTermica &Zona);
    bool WriteListaStratigrafie(const IXMLNodePtr &componenti);
    bool WriteListaVetrate(const IXMLNodePtr &componenti);
    void WriteFotovoltaico(const IXMLNodePtr &fabbricato);

    // The schema the whole file is checked against before it is written;
    // empty: the copy in the "xsd" folder beside the program.
    std::string SchemaFile;
    bool ValidaSchema = true;
    // The first messages of the schema check of the document built so far; empty when valid.
    std::vector<std::string> ValidaDocumento() const;
    std::string SchemaCompleto() const;

    // Energy-needs record of a month (1..12) or of the whole year (-1).
    void WriteFabbisogniMese(const IXMLNodePtr &Record, int Periodo);
    void WriteFabbisogniRiscaldamento(const IXMLNodePtr &Record, int Periodo);
    void WriteFabbisogniRaffrescamento(const IXMLNodePtr &Record, int Periodo);
    void WriteFabbisogniACS(const IXMLNodePtr &Record, int Periodo);
    void WriteFabbisogniVentilazione(const IXMLNodePtr &Record, int Periodo);
    void WriteFabbisogniIlluminazione(const IXMLNodePtr &Record, int Periodo);
    bool AnyZoneNeedsLighting() const;
    // Merges the zone's fuel use for the service (0, 1, 2) over the period
    // into the fuel entries of the plant element.
    void WriteCombustibili(const IXMLNodePtr &Impianto, const engine::TUNIZonaTermica &Zona, int Servizio,
                           int Periodo);
    // The zone's extra heat flow to the sky over the period (roofs and
    // external walls without ground exchange).
    static double ZoneExtraFlusso(const engine::TUNIZonaTermica &Zona, int Periodo);
    // The zones of the certificate's dwelling units, in list order.
    std::vector<engine::TUNIZonaTermica *> ZoneCertificate() const;
    bool RaffrescamentoAssente(int ZoneID) const;
    // The plants linked to the zone for the service, each with its link.
    static void PerCentraleCollegata(
        const engine::TUNIZonaTermica &Zona, engine::TUNIServizio Servizio,
        const std::function<void(const engine::IUNICentraleTermicaItem &, const engine::IUNICentraleTermica &)> &Visita);
    void WriteEnergiaPrimaria(const IXMLNodePtr &Parent, engine::TUNIServizio Servizio, int Periodo);
    // The format asks for a fuel in every plant part of the records.
    static void RichiediCombustibile(const IXMLNodePtr &Impianto, const std::string &Servizio);

protected:
    std::shared_ptr<engine::IUNIEngine> Engine;
    std::shared_ptr<engine::IUNICertificazione> Certificazione;
    int CertificationID = 0;
    bool EmiliaRomagna() const;
};

}  // namespace kelvo::certificates

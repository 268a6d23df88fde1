#pragma once
// The additional data of the Emilia-Romagna register file ("DatiAggiuntivi"):
// building totals, monthly climate, the envelope's opaque and transparent
// components grouped by type, the heat generators with their monthly
// efficiencies, the generator-zone map and one record per zone. The same
// subtree feeds the additional-data report. The plant summaries here also
// preset the certificate dialog's plant pages. Every call walks the engine
// afresh; nothing is changed in it.

#include "lib/util/Variant.h"
#include "lib/xml/XMLDocument.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::engine {
class IUNIEngine;
class IUNICertificazione;
class IUNIGeneratore;
class IUNICentraleTermica;
class TUNIZonaTermica;
enum class TUNIServizio : uint8_t;
enum class TUNITipoStruttura : uint8_t;
enum class TUNIEsposizione : uint8_t;
}  // namespace kelvo::engine

namespace kelvo::certificates::emiliaromagna {

// Services as the engine numbers them: 0 heating, 1 hot water, 2 cooling;
// masks with bit 0 heating, bit 1 hot water, bit 2 cooling.
int GetCodiceSistemaGenerazione(const engine::IUNIGeneratore &Generatore, engine::TUNIServizio Servizio);
double GetRendimentoGeneratore(const std::shared_ptr<engine::IUNIGeneratore> &Generatore);
double GetEERGeneratore(const std::shared_ptr<engine::IUNIGeneratore> &Generatore);
double GetRendimentoMedio(const std::shared_ptr<engine::IUNICertificazione> &Certificazione, int ServiziMask);
bool HasGenerazioneCombinata(const std::shared_ptr<engine::IUNICertificazione> &Certificazione);
bool IsCOP(const std::shared_ptr<engine::IUNICertificazione> &Certificazione, int ServiziMask);
int GetCodiceSistemaEmissione(const engine::TUNIZonaTermica &Zona, engine::TUNIServizio Servizio);
int GetCodiceSistemaRegolazione(const engine::TUNIZonaTermica &Zona);
int GetCodiceTipoOrientamento(engine::TUNITipoStruttura TipoStruttura, int Sottotipo);
// The register's orientation code of an exposure.
int GetCodiceOrientamentoER(engine::TUNIEsposizione Esposizione);
// Monthly (heating + hot water) output over input of a generator, 0 where undefined.
double GetRendimentoMensileGeneratore(const engine::IUNIGeneratore &Generatore, int Mese);
// The distinct plants linked to the certification's zones for heating or
// hot water (Servizio < 0) or for one service, in first-met order.
std::vector<std::shared_ptr<engine::IUNICentraleTermica>>
GetCentraliTermiche(const std::shared_ptr<engine::IUNICertificazione> &Certificazione, int Servizio = -1);

// One group of opaque surfaces.
struct TStrutturaOpaca {
    int IDStruttura = 0;
    int TipoStruttura = 0;
    int Sottotipo = 0;  // 0 structure or window part, 3 door
    std::string Giacitura, Descrizione;
    double U = 0;
    int Colore = -1;       // -1: colour does not apply
    int Esposizione = 0;   // 0: exposure does not apply
    double Area = 0;
    Variant Emissivita;    // Null when colour does not apply
};
// One group of windows.
struct TStrutturaFinestrata {
    int IDFinestra = 0;
    int TipoStruttura = 0;  // the window type's position
    int Giacitura = 1;      // 1 vertical, 2 horizontal
    double U = 0, UCorretta = 0;
    int Esposizione = 0;
    double Area = 0, Emissivita = 0, G = 0, FattoreTelaio = 0, FattoreRiduzione = 0;
};
std::vector<TStrutturaOpaca> GetStruttureOpache(const std::shared_ptr<engine::IUNICertificazione> &Certificazione);
std::vector<TStrutturaFinestrata>
GetStruttureFinestrate(const std::shared_ptr<engine::IUNICertificazione> &Certificazione);

// What the writer needs besides the engine.
struct TContestoDatiAggiuntiviER {
    std::shared_ptr<engine::IUNIEngine> Engine;
    bool CentroStorico = false;
    // The Nome of the document's tree node of that ID.
    std::function<std::string(int ID)> NomeNodo;
};

// Fills the "DatiAggiuntivi" element.
void WriteDatiAggiuntivi(const TContestoDatiAggiuntiviER &Contesto,
                         const std::shared_ptr<engine::IUNICertificazione> &Certificazione, const IXMLNodePtr &Nodo);

// Month names of the element names, 1..12.
const char *NomeMeseER(int Mese);

}  // namespace kelvo::certificates::emiliaromagna

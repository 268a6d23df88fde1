#pragma once
// The report of the additional data of the Emilia-Romagna register file for
// the document's current certification: it builds the "DatiAggiuntivi"
// subtree into a scratch document, reads it back into report variables and
// six tables (opaque closures, windows, generators, zones, generator-zone
// pairs, months) and runs "DatiAggiuntiviSACE.rtf". Nothing is recomputed.

#include "framework/MemData.h"
#include "lib/xml/XMLDocument.h"
#include "reports/dmStampaBase.h"

#include <functional>
#include <memory>
#include <string>

namespace kelvo::document {
class TDocument;
}
namespace kelvo::engine {
class IUNICertificazione;
}

namespace kelvo::certificates {

// The printed descriptions of the register's codes.
std::string OrientamentoSACE(int Codice);
std::string RegolazioneSACE(int Codice);
// The heating emission of a register emission code, read back through the
// table that gave the code: the first emission type with that code.
std::string EmissioneSACE(int Codice);

// Fills the report's variables and tables from a "DatiAggiuntivi" element.
struct TTabelleDatiAggiuntiviSACE {
    framework::TMemData ChiusureOpache, Finestre, Impianti, Zone, ZonaImpianto, Mesi;
    TTabelleDatiAggiuntiviSACE();
};
struct TLettoriDatiAggiuntiviSACE {
    // The Nome of a tree node; the use of a zone; the description of a
    // generation code of the regional archive (empty when none).
    std::function<std::string(int)> NomeNodo, DestinazioneUso, SistemaGenerazione;
};
void RiempiDatiAggiuntiviSACE(const IXMLNodePtr &Radice, bool GenerazioneCombinata,
                              const TLettoriDatiAggiuntiviSACE &Lettori, reports::tmpl::TReportTemplate &Variabili,
                              TTabelleDatiAggiuntiviSACE &Tabelle);

class TStampaDatiAggiuntiviSACE : public reports::TStampaBase {
public:
    // EWarning "Calcolo non ancora effettuato" without the engine's certification.
    explicit TStampaDatiAggiuntiviSACE(document::TDocument &Document);
    ~TStampaDatiAggiuntiviSACE() override;

    std::string GetTemplateName() override { return "DatiAggiuntiviSACE.rtf"; }
    void CreateReport() override;

    document::TDocument &Document;
    std::shared_ptr<engine::IUNICertificazione> Certificazione;
    TTabelleDatiAggiuntiviSACE Tabelle;
};

} // namespace kelvo::certificates

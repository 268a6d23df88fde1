#pragma once
// What the retrofit checks page shows: for each certificate of the last
// calculation its heating index against the retrofit limit and the check's
// messages, and for the focused certificate each renewed structure and
// window against its retrofit transmittance limit.

#include "editor/VerificheEdificio.h"
#include "lib/util/Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}
namespace kelvo::engine {
class IUNIEngine;
class IUNICertificazione;
}

namespace kelvo::editor {


struct TRigaCertificatoRiq {
    int ID = 0;
    std::string Zona;     // the certificate's tree name
    double EPi = 0;
    Variant EPiLimite;    // Null when not asked for or not a number
    std::string UMEPi;
    bool Verifica = false;
    std::string Memo;
};

struct TRigaElementoRiq {
    std::string Struttura;
    double U = 0;
    Variant ULim;      // Null without a retrofit limit
    Variant Verifica;  // Null without a retrofit limit
};

// The retrofit limit as the page stores it: Null unless asked for, and for
// infinite, not-a-number and values within 1e-6 of 0.
Variant LimiteRiqualificazione(double Limite, bool Richiesto);
// A structure or window row: a limit above 0 gives the limit and the verdict
// (limit >= U).
TRigaElementoRiq ElementoRiqualificazione(const std::string &Nome, double U, double UlimRiq);
// The check messages as the page's label shows them: "Nessuna verifica
// richiesta" for none, else the lines joined by "<BR>" (CR LF, LF and CR
// each end a line).
std::string TestoVerificheRiq(const std::string &Memo);
// The limit column is shown when some certificate has a limit.
bool MostraLimite(const std::vector<TRigaCertificatoRiq> &Righe);

// The certificates of the engine, in its order, after its certificate
// checks ran with the document's current general settings.
std::vector<TRigaCertificatoRiq> CertificatiRiqualificazione(document::TDocument &Document, engine::IUNIEngine &Engine);
// The structures then the windows of the certificate of that identifier.
std::vector<TRigaElementoRiq> ElementiRiqualificazione(document::TDocument &Document, engine::IUNIEngine &Engine,
                                                       int ID);

} // namespace kelvo::editor

#pragma once
// The energy-needs report on its template "fabbisogni.rtf": the five general
// data variables, the project's totals TotQh, TotQw, TotQc, and three nested
// bands, Edifici (ID, Edificio), Subalterni (IDEdificio, ID, subalterno) and
// Zone (IDSubalterno, zona, Qh, Qw, Qc, kWh a year). Scrolling a band to a
// row shows in the band below only the rows of that row.

#include "editor/StampaFabbisogni.h"
#include "framework/MemData.h"
#include "reports/dmStampaBase.h"

namespace kelvo::editor {

class TStampaFabbisogni : public reports::TStampaBase {
public:
    explicit TStampaFabbisogni(document::TDocument *Document);
    std::string GetTemplateName() override { return kTemplateFabbisogni; }
    // The variables and the three tables, then the template filled with them.
    // EWarning "Calcolo non ancora effettuato" without a calculated engine.
    void CreateReport() override;
    // Empties and refills the three tables and the totals from the
    // document's main engine.
    void CaricaFabbisogni();

    framework::TMemData Edifici, Subalterni, Zone;

private:
    document::TDocument *documento_;
};

} // namespace kelvo::editor

#pragma once
// The data sheet of the project's structures and doors: their data and
// layers, a drawing of the section, and the condensation check under the
// project's conditions with its twelve monthly diagrams, on the template
// "SchedaStruttura.rtf" that the structures archive's sheets share.

#include "framework/MemData.h"
#include "reports/dmStampaBase.h"

#include <memory>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor {

// The U of a structure's layers (EN ISO 6946), as its sheet calculates it,
// whatever U the structure declares; NaN for a structure without layers.
// Struttura: the structure's row of Strutture with its Nome.
double UDegliStrati(document::TDocument &Document, db::TDataSet &Struttura);

class TStampaStruttura : public reports::TStampaBase {
public:
    // StructureID -1: every structure of the project.
    TStampaStruttura(document::TDocument &Document, bool Porta, int StructureID);

    std::string GetTemplateName() override { return "SchedaStruttura.rtf"; }
    void CreateReport() override;
    // Fills the three tables (what the report hands to the template).
    void CaricaStrutture();

    framework::TMemData Strutture, Strati, MesiGlaser;
    bool Porta = false;
    int StructureID = -1;

private:
    document::TDocument &documento_;
};

} // namespace kelvo::editor

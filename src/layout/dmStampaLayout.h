#pragma once
// The report of the floor plans ("layout.rtf"): one picture of each printed
// floor, in the band Images, handed to the template by "Metafile".

#include "framework/MemData.h"
#include "reports/dmStampaBase.h"

namespace kelvo::cad {
class TCADDocument;
}

namespace kelvo::layout {

class TStampaLayout : public reports::TStampaBase {
public:
    TStampaLayout(framework::TDocumentBase *Document, bool AllFloors, bool EmptyFloors, bool Background,
                  cad::TCADDocument *CADDocument);
    std::string GetTemplateName() override { return "layout.rtf"; }
    void RegisterFunctions() override;
    void CreateReport() override;

    cad::TCADDocument *CADDocument;
    // One row a printed floor; Data is its picture.
    framework::TMemData Images;

private:
    void BuildImages(bool Background, bool EmptyFloors, bool AllFloors);
};

} // namespace kelvo::layout

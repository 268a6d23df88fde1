// The report of the floor plans.

#include "layout/dmStampaLayout.h"

#include "layout/KelvoPrintLayout.h"
#include "lib/util/Exceptions.h"

namespace kelvo::layout {

TStampaLayout::TStampaLayout(framework::TDocumentBase *Document, bool AllFloors, bool EmptyFloors, bool Background,
                             cad::TCADDocument *CADDocument)
    : reports::TStampaBase(Document), CADDocument(CADDocument)
{
    Assert(CADDocument != nullptr, "Projects\\Kelvo\\dmStampaLayout", "Create: CAD document");
    Images.SetName("Images");
    Images.CreateField("Data", db::FieldType::Blob);
    Images.CreateField("Piano", db::FieldType::String, 255);
    Images.Open();
    BuildImages(Background, EmptyFloors, AllFloors);
}

void TStampaLayout::BuildImages(bool Background, bool EmptyFloors, bool AllFloors)
{
    // The pictures are drawn here, on the main thread, where the CAD document lives.
    for (const TLayoutPicture &picture : BuildLayoutPictures(*CADDocument, AllFloors, EmptyFloors, Background))
        Images.AppendRecord({Variant(picture.Picture), Variant(picture.Floor)});
    Images.First();
}

void TStampaLayout::RegisterFunctions()
{
    reports::TStampaBase::RegisterFunctions();
    AddFunction("Metafile", 0, 0, reports::tmpl::rtPicture, [this](const auto &, reports::tmpl::TFunctionResult &result) {
        if (!Images.IsEmpty())
            result.Picture = Images.FieldByName("Data").AsBytes();
    });
}

void TStampaLayout::CreateReport()
{
    Images.First();
    RunTemplate({&Images});
}

} // namespace kelvo::layout

#include "archives/dmStampaArchivioFinestre.h"

#include "framework/dmDocumentBase.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::archives {

std::string TStampaArchivioFinestre::GetTemplateName()
{
    return DetailMode ? "SchedaFinestre.rtf" : TStampaArchivioBase::GetTemplateName();
}

std::string TStampaArchivioFinestre::GetDetailBandName()
{
    return DetailMode ? "Finestre" : TStampaArchivioBase::GetDetailBandName();
}

TStampaFinestra::TStampaFinestra(framework::TDocumentBase *Document, int WindowID)
    : reports::TStampaBase(Document), WindowID(WindowID)
{
}

void TStampaFinestra::CreateReport()
{
    Query = db::NewQuery(Document->Connection, db::clUseClient);
    Query->SetName("Finestre");
    Query->SetSQL("SELECT Finestre.*, Nome FROM Tree INNER JOIN Finestre ON Finestre.ID = Tree.ID WHERE Finestre.ID = ?");
    Query->Parameters()[0].SetValue(Variant(WindowID));
    Query->Open();
    // The header of the sheets the archives print: a project's window belongs to no archive.
    EkRTF1.SetVariable("HeaderLeft", "");
    EkRTF1.SetVariable("HeaderRight", "Finestre");
    RunTemplate({Query.get()});
}

} // namespace kelvo::archives

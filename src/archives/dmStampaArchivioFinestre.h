#pragma once
// The print of window types: the archive's index, or one data sheet per
// window on "SchedaFinestre.rtf"; and the data sheet of one window of a
// project, on the same template.

#include "lib/db/QXDatasets.h"
#include "reports/dmStampaArchivioBase.h"

#include <memory>

namespace kelvo::archives {

class TStampaArchivioFinestre : public reports::TStampaArchivioBase {
public:
    using TStampaArchivioBase::TStampaArchivioBase;
    std::string GetTemplateName() override;
    std::string GetTableName() override { return "Finestre"; }
    std::string GetDetailBandName() override;
};

// The sheet of one window of the project: the band Finestre holds the window
// row with its tree Nome.
class TStampaFinestra : public reports::TStampaBase {
public:
    TStampaFinestra(framework::TDocumentBase *Document, int WindowID);
    std::string GetTemplateName() override { return "SchedaFinestre.rtf"; }
    void CreateReport() override;

    int WindowID = 0;
    std::unique_ptr<db::TQXQuery> Query;
};

} // namespace kelvo::archives

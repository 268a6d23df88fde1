#pragma once
// The thousandths table ("prospettomillesimale.rtf"): every dwelling unit of
// the engine, buildings in order, with its required energy and its
// thousandths for heating and hot water, and the totals.

#include "accounting/dmStampaContabilizzazione.h"
#include "framework/MemData.h"

namespace kelvo::accounting {

class TStampaContabilizzazioneMillesimale : public TStampaContabilizzazione {
public:
    explicit TStampaContabilizzazioneMillesimale(document::TDocument &Document);
    ~TStampaContabilizzazioneMillesimale() override;

    std::string GetTemplateName() override { return "prospettomillesimale.rtf"; }
    void FillVariables() override;
    void PrepareReportData();

    framework::TMemData Millesimi;

protected:
    void AfterConstruction() override;
};

} // namespace kelvo::accounting

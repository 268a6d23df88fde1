#pragma once
// The energy-qualification certificate (annex A) printed from its dialog:
// the fields as the dialog shows them and the owners of the certification.

#include "lib/db/QXDatasets.h"
#include "reports/dmStampaBase.h"

#include <memory>
#include <string>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::certificates {

class TAttestatoQualificazioneForm;

class TStampaAllegatoA : public reports::TStampaBase {
public:
    // EWarning "Calcolo non ancora effettuato" without a calculated engine.
    TStampaAllegatoA(document::TDocument &Document, const TAttestatoQualificazioneForm &Dialogo);
    ~TStampaAllegatoA() override;

    std::string GetTemplateName() override { return "AllegatoA.rtf"; }
    void CreateReport() override;
    void FillVariables();

    std::unique_ptr<db::TQXQuery> Proprietari;

private:
    const TAttestatoQualificazioneForm &dialogo_;
};

} // namespace kelvo::certificates

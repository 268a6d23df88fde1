#pragma once
// The printed Piemonte certificate (before the 2015 rules): the national
// certificate print with its own template, whose regional figures come from
// the registry's certificate file the dialog has just built, so that paper and
// file always agree.

#include "certificates/nazionale/dmStampaAttestatoPrestazione.h"

#include <memory>

namespace kelvo::certificates {

class TStampaAttestatoPrestazionePiemonte : public TStampaAttestatoPrestazione {
public:
    using TStampaAttestatoPrestazione::TStampaAttestatoPrestazione;

    std::string GetTemplateName() override { return "APE Piemonte.rtf"; }
    // Copies the file's figures into the template's variables; without a
    // source only the base variables are printed.
    void FillExtraData() override;

    // The certificate file; held until the report has been filled. nullptr: none.
    std::shared_ptr<TXMLDocument> XMLSource;
};

} // namespace kelvo::certificates

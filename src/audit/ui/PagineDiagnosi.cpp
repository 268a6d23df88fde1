#include "audit/ui/PagineDiagnosi.h"

#include "audit/ui/frameEdificioDiagnosi.h"
#include "audit/ui/frameEdificioFatture.h"
#include "document/TreeKinds.h"
#include "editor/ui/frmEdificio.h"

namespace kelvo::audit::ui {

void RegistraPagineDiagnosi()
{
    using framework::ui::PageClassOf;
    editor::ui::RegistraPaginaEdificio(document::tree::kDiagnosiEnergetica, PageClassOf<TEdificioDiagnosiFrame>());
    editor::ui::RegistraPaginaEdificio(document::tree::kFatture, PageClassOf<TEdificioFattureFrame>());
}

} // namespace kelvo::audit::ui

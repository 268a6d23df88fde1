/*
 * Specialises the archive's bridge page for a project: each successful activation asks the
 * document again which measurements apply and shows one of the two transmittance panels. Without a
 * document both panels stay as the base left them.
 */
#include "frameEdificioPonte.h"

#include "document/dmDocument.h"
#include "editor/ui/CampiElementi.h"

namespace kelvo::editor::ui {

TEdificioPonteFrame::TEdificioPonteFrame(QWidget *owner) : TPonteFrame(owner)
{
    setObjectName(QStringLiteral("EdificioPonteFrame"));
    document_ = DocumentoDellaPagina(owner);
}

bool TEdificioPonteFrame::ActivatePage(bool newlyCreated)
{
    if (!TPonteFrame::ActivatePage(newlyCreated)) return false;
    if (document_) {
        const bool lorde = document_->IsMisureLorde();
        pnlPsie->setVisible(lorde);
        pnlPsi->setVisible(!lorde);
    }
    return true;
}

} // namespace kelvo::editor::ui

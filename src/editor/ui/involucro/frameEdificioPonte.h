#pragma once
// The page of a thermal bridge type of the project: the archive's bridge
// page, showing the transmittance of the measurements the project uses
// (external dimensions or internal ones).

#include "archives/ui/framePonte.h"

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TEdificioPonteFrame : public archives::ui::TPonteFrame {
    Q_OBJECT
public:
    explicit TEdificioPonteFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;

private:
    document::TDocument *document_ = nullptr;
};

} // namespace kelvo::editor::ui

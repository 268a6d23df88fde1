#pragma once
// The rich-text print preview, the preview class of the program's windows.

#include "framework/ui/frmPreviewBase.h"

namespace kelvo::framework::ui {

class TPreviewFormRTF : public TPreviewFormBase {
    Q_OBJECT
public:
    explicit TPreviewFormRTF(QWidget *owner) : TPreviewFormBase(owner) {}
};

} // namespace kelvo::framework::ui

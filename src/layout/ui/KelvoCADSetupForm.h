#pragma once
// The CAD settings dialog as the layout editor uses it: the drawing limits
// stay inside the layout's coordinate range, and once the settings are
// applied the document's range is widened to the drawing.

#include "cad/ui/CADSetupForm.h"

namespace kelvo::layout::ui {

class TKelvoCADSetupForm : public cad::TCADSetupForm {
public:
    explicit TKelvoCADSetupForm(QWidget *parent = nullptr);
    // Widens the document's range to its drawing, inside the layout limits.
    static void UpdateRange(cad::TCADDocument *document);

protected:
    void SaveValues() override;
    void Setup(int pageIndex, cad::TCADShowElements elements) override;

private:
    void FitOrigin(int axis);
};

} // namespace kelvo::layout::ui

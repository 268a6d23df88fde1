#pragma once
// Kelvo's options dialog: the framework's, with two options of the energy
// certificate and of the condensation check on the advanced page.

#include "framework/ui/dlgAppConfBase.h"

namespace kelvo::framework::ui {

class TAppConfForm : public TAppConfFormBase {
    Q_OBJECT
public:
    explicit TAppConfForm(QWidget *owner = nullptr);

    void ReadSettings() override;
    void WriteSettings() override;
    void SetPanelCaptions() override;

    QLabel *panAPE = nullptr, *panTermoigrometrica = nullptr;
    QCheckBox *cbShowLogo = nullptr, *cbSplitHighResistance = nullptr;
};

} // namespace kelvo::framework::ui

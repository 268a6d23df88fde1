#pragma once
// "Albedo": one ground reflectance for every month, typed or taken from the
// technical archive's list of surfaces.

#include <QDialog>

#include <array>

class QComboBox;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

class TfrmAlbedo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlbedo(QWidget *parent = nullptr);
    // True when closed with OK.
    bool Execute();
    // What Execute does before the dialog shows: the surfaces of the
    // technical archive's Albedo table (none when it is not available).
    void Prepara();
    // The value (rounded to 2 decimals) for the twelve months; the value
    // being typed counts. A value missing or outside 0..1 is refused.
    std::array<double, 12> GetAlbedo();

    framework::ui::TqxCurrencyEdit *ceAlbedo = nullptr;
    // The archive's surfaces: choosing one puts its value in the editor.
    QComboBox *cbSuperficie = nullptr;
};

} // namespace kelvo::editor::ui

#pragma once
// The page of a pipe type (a row of Tubazioni): a water pipe or an air duct
// with its insulation and surroundings; its linear transmittance is
// computed after every input (editor/Tubazione.h) and the row is checked
// before it is written.

#include "framework/ui/framePageBase.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

class TTubazioneFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TTubazioneFrame(QWidget *owner = nullptr);
    ~TTubazioneFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    // Computes U from the row into the row (edit or insert state only).
    void CalcolaU();
    void UpdateNotaTemperatura();
    // The controls that follow the row.
    void AggiornaLayout();

    QLabel *PanelTop = nullptr, *lblNota = nullptr;
    QWidget *pnlAcqua = nullptr;  // water: type and diameter
    QWidget *pnlAria = nullptr;   // air: shape and sizes
    QComboBox *cbTipo = nullptr, *cbForma = nullptr, *cbIsolamento = nullptr;
    framework::ui::TqxCurrencyEdit *ceDiametro = nullptr, *ceDiametroAria = nullptr, *cea = nullptr, *ceb = nullptr;
    std::array<framework::ui::TqxCurrencyEdit *, 3> ceSpessore{}, ceLambda{};
    std::array<QWidget *, 3> pnlStrato{};
    std::array<QPushButton *, 3> btnLambda{};
    QGroupBox *gbIntorno = nullptr, *gbDoppia = nullptr;
    framework::ui::TqxCurrencyEdit *cez = nullptr, *celG = nullptr, *ceE = nullptr, *ceU = nullptr;
    QPushButton *btnTerreno = nullptr;
    QCheckBox *cbCoppia = nullptr, *cbInterna = nullptr;
    QWidget *pnlTonda = nullptr, *pnlRettangolare = nullptr, *pnlInterasse = nullptr;

private:
    std::unique_ptr<db::TRecordLink> link_;
    void CampoCambiato(const std::string &field);
    void Controlla();
    void Scegli(int strato);  // 1..3 insulation, 0 the ground
    bool guard_ = false;
};

} // namespace kelvo::editor::ui

#pragma once
// The page of a structure or door of the project: the archive's structure
// page with what only a project knows: the legal limits of the document's
// rules, the exclusion from the checks, the renovation data, the
// condensation check under the project's indoor and outdoor conditions, and
// the room surfaces that a change of kind detaches.

#include "archives/ui/frameStruttura.h"
#include "engine/core/Main.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kelvo::editor {
class TScritturaCollegata;
}

namespace kelvo::editor::ui {

class TEdificioStrutturaFrame : public archives::ui::TStrutturaFrame {
    Q_OBJECT
public:
    explicit TEdificioStrutturaFrame(QWidget *owner = nullptr);
    ~TEdificioStrutturaFrame() override;

    // Structures with the document's layers, windows and materials.
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    bool IsOpaqueStructure() override;
    bool IsGlaserAvailable() override;
    double GetSurfaceMassLimit() override;
    bool CheckSurfaceMass() override;
    bool CheckDynamicParameters(bool massaVerificata) override;
    void DeleteLayer() override;
    void btnGlaserClick() override;
    // The structure's (or door's) sheet in the document window's preview.
    void btnStampaSchedaClick();
    // The kind is fixed while room openings lie in the structure.
    void AggiornaTipologia();
    void AggiornaLimiti();

    // Shows the condensation check (the dialog unless replaced): the
    // calculator with the project's conditions and the season's months.
    std::function<void(engine::TStruttura &, int meseInizio, int meseFine)> MostraGlaser;

    QPushButton *btnStampaScheda;
    QCheckBox *chkEscludi;
    QLineEdit *edLimite, *edLimitePeriodica;
    QWidget *pnlLimite, *pnlUante, *pnlIsolante, *pnlClasseSerramenti;
    QComboBox *cbPosizioneIsolante;
    QGroupBox *grpIsolante;

private:
    int TipoNodo();
    void DataChangeProgetto(db::TField *field);
    document::TDocument *document_ = nullptr;
    engine::IUNIEnginePtr engine_;
    std::shared_ptr<TScritturaCollegata> stacco_;
    bool dm2015_ = false;
};

} // namespace kelvo::editor::ui

#pragma once
// The retrofit checks page (tree kind 136): for each certificate of the last
// calculation its heating index against the retrofit limit with the check's
// messages, and the renewed structures and windows of the focused
// certificate against their retrofit limits. It edits nothing.

#include "editor/VerificheRiqualificazione.h"
#include "framework/ui/framePageBase.h"

#include <memory>

class QLabel;
class QGroupBox;
class QTabWidget;
class QTableWidget;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::engine {
class IUNIEngine;
}

namespace kelvo::editor::ui {

class TEdificioVerificheRiqualificazioneFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioVerificheRiqualificazioneFrame(QWidget *owner = nullptr);
    TEdificioVerificheRiqualificazioneFrame(document::TDocument &Document, QWidget *owner = nullptr);

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    void RefreshPage() override { LoadResults(); }
    void LoadResults();

    QLabel *lblNonCalcolato = nullptr, *lblVerifiche = nullptr;
    QGroupBox *grpRisultati = nullptr;
    QTableWidget *grdCalcolo = nullptr, *grdTrasmittanze = nullptr;
    QTabWidget *pgcVerifiche = nullptr;

private:
    void Costruisci();
    void FillCertificazioni();
    void FillElementi(int ID);
    void RigaCambiata(int Riga);
    document::TDocument *document_ = nullptr;
    std::shared_ptr<engine::IUNIEngine> engine_;
    std::vector<TRigaCertificatoRiq> righe_;
};

} // namespace kelvo::editor::ui

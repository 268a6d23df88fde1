#pragma once
// The checks page (tree kinds 135 and 137): per certificate of the stored
// engine the energy indices with their limits and verdict, the verdict
// lists, the transmittances against their limits, the condensation check
// with its monthly detail window and the surface masses. It runs the stored
// engine's checks; it never calculates the building.

#include "document/dmDocument.h"
#include "editor/VerificheEdificio.h"
#include "editor/ui/certificazione/frmGlaserDetail.h"
#include "framework/ui/framePageBase.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWindow;

namespace kelvo::editor::ui {

class TEdificioVerificheFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioVerificheFrame(QWidget *owner = nullptr);
    TEdificioVerificheFrame(document::TDocument &Document, QWidget *owner = nullptr);
    ~TEdificioVerificheFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    void RefreshPage() override { Refresh(); }
    void Refresh();
    // Hides the detail window unless the window being activated is the
    // detail window itself.
    void HideGlaserDetail(QWidget *Attivata);
    // Shows the detail window exactly while the Glaser tab is current and
    // "Dati dettagliati" is down.
    void ApplicaDettaglio();

    QLabel *lblNonCalcolato = nullptr;
    // Over the figures while the calculated result is not valid: what it lacks.
    QLabel *lblRisultatoNonValido = nullptr;
    QWidget *pnlRisultati = nullptr;
    QTableWidget *grdCalcolo = nullptr, *grdTrasmittanze = nullptr, *grdGlaser = nullptr, *grdMasse = nullptr;
    QTabWidget *pgcVerifiche = nullptr;
    QLabel *lblVerifiche = nullptr, *lblNZEB = nullptr, *lblNotaUc = nullptr, *lblNotaLimite2 = nullptr;
    QPushButton *btnGlaser = nullptr;
    TGlaserDetail *GlaserDetail() const { return glaser_; }

    // The tabs of the lower page control.
    enum { tabGenerale, tabNZEB, tabTrasmittanze, tabGlaser, tabMasse };

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Costruisci();
    void FillCertificazioni();
    void SelezionaCertificato(int Riga);
    void FillTrasmittanze();
    void FillMasse();
    void FillGlaser();
    void SelezionaStruttura(int Riga);

    document::TDocument *document_ = nullptr;
    engine::IUNIEnginePtr engine_;
    TVerificheEdificio dati_;
    TVerificheCertificazione certificato_;
    QPointer<TGlaserDetail> glaser_;
};

} // namespace kelvo::editor::ui

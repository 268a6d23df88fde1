#pragma once
// The distribution of one service (a row of Distribuzione), embedded by the
// thermal plant page (primary and secondary distribution) and by the zone
// page (the distribution of a zone system): the heat carrier, how its losses
// are computed, the auxiliary power and the design temperatures and flow,
// with their calculators. The rules are in editor/Distribuzione.h.

#include "framework/ui/framePageBase.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

class TDistribuzioneFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    // Secondaria: the plant's secondary distribution, whose temperature
    // methods are its own list.
    explicit TDistribuzioneFrame(QWidget *owner = nullptr, bool Secondaria = false);
    ~TDistribuzioneFrame() override;

    // The distribution, its parent (plant or zone) and the zone systems (or
    // none); answers whether datasets were given.
    bool BindDistribuzione(db::TDataSet *Distribuzione, db::TDataSet *Padre, db::TDataSet *Sistemi, bool editable);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    // Adapts the page to the current row; hosts call it when the row changes.
    void RefreshRecord();

    void btnRendDisClick();
    void BtnCalcolaPortataClick();
    void btnCalcolaTemperaturaMediaClick();
    void btnTubazioniAcquaClick();
    void btnTubazioniAriaRaffClick();

    db::TDataSource dsPadre, dsSistemi;

    QComboBox *cbFluido = nullptr, *cbMetodoCalcoloDistribuzione = nullptr, *cbAttivazioneRicircolo = nullptr,
              *cbMetodoCalcoloTemperatura = nullptr;
    QLabel *lblMetodoCalcoloDistribuzione = nullptr;
    QGroupBox *gbAcqua = nullptr, *gbAria = nullptr, *gbTemperature = nullptr;
    QWidget *pnlPerdite = nullptr, *pnlAttivazione = nullptr, *pnlTemperature = nullptr, *pnlPortata = nullptr;
    QStackedWidget *pcPerdite = nullptr;
    framework::ui::TqxCurrencyEdit *ceRDis = nullptr, *cePdAcqua = nullptr, *cePdAria = nullptr, *ceTf = nullptr,
                                   *ceTr = nullptr, *cePortata = nullptr;
    QCheckBox *cbArrestoPompa = nullptr, *cbDatiUtenza = nullptr;
    QPushButton *btnRendDis = nullptr, *btnTubazioniAcqua = nullptr, *btnTubazioniAriaRaff = nullptr,
                *BtnCalcolaPortata = nullptr, *btnCalcolaTemperaturaMedia = nullptr;

private:
    class TLink;
    std::unique_ptr<TLink> link_;
    void Rileggi(QWidget *Editor);
    void Applica();
    int Servizio() const;
    bool SistemaZona() const;
    document::TDocument *document_ = nullptr;
    bool binding_ = false;
};

} // namespace kelvo::editor::ui

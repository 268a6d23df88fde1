#pragma once
// What the thermoregulation sizing of the accounting engine found: the pump
// duty and the head losses, and per radiator its flow, the required and
// chosen valve kv and the valve setting, with a chart of the settings of one
// valve. The distance from the pump group and the increase of each radiator
// are typed here.

#include "framework/ui/framePageBase.h"

#include <memory>
#include <vector>

class QBarSeries;
class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class QTreeView;
class QWidget;

namespace kelvo::accounting {
class ICONTEngine;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::accounting::ui {

class TTermoregolazioneRisultatiFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TTermoregolazioneRisultatiFrame(QWidget *owner = nullptr);
    ~TTermoregolazioneRisultatiFrame() override;
    QList<QWidget *> GetReadOnlyExceptions() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    QLabel *lblNonCalcolato;
    QWidget *pnlDati;
    QTabWidget *pcMain;
    QWidget *tabImpianto, *tabRadiatori, *tabGrafico;
    QLineEdit *edPotenzaInstallata, *edPortata, *edPerditaNuovaRete, *edPerditaGeneratore, *edPerditaContatore,
        *edPerditaAggiuntiva, *edPrevalenzaProgetto, *edPrevalenzaPortataNulla, *edPortataPompa;
    framework::ui::TqxCurrencyEdit *edPrevalenzaPompa;
    QGroupBox *gbLegenda;
    QTreeView *grdDati;
    QComboBox *cbValvola;
    QChartView *Grafico;
    QBarSeries *Serie;

    // One radiator of the grid.
    struct TRigaRadiatore {
        int ID = 0, IDEdificio = 0, IDSubalterno = 0;
        int Distanza = 0, Maggiorazione = 0;
        int IDValvola = 0;
        std::string Posizione;
        QStandardItem *ItemDistanza = nullptr, *ItemMaggiorazione = nullptr, *ItemPosizione = nullptr;
    };
    const std::vector<TRigaRadiatore> &Righe() const { return righe_; }
    // The grid row of a radiator as the user edits it; False when it is not shown.
    bool ImpostaRiga(int ID, int Distanza, int Maggiorazione);
    // The settings' labels and heights of the chart.
    QStringList Categorie() const;
    std::vector<int> Altezze() const;

    void ShowRisultati();
    void FillRadiatori();
    void FillValvole();
    void DrawGrafico();
    void DataSourceUpdateData();
    // A row's edit: into the engine's radiator, and the page's record into edit.
    void memDatiAfterPost(const TRigaRadiatore &Riga);
    void cbValvolaPropertiesCloseUp() { DrawGrafico(); }

private:
    void ColoraPrevalenze();
    std::shared_ptr<ICONTEngine> engine_;
    QStandardItemModel *model_;
    std::vector<TRigaRadiatore> righe_;
    bool filling_ = false;
    // Rows edited since the record was last written.
    bool edited_ = false;
    QList<QWidget *> fissi_;
};

} // namespace kelvo::accounting::ui

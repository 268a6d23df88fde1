#pragma once
// The results window: the tree of building, dwellings and rooms over the
// result table (selecting a node makes its row current, and moving the row
// selects the node), the grids of daily maxima with a month per row, the
// vertical grids of each level, the charts of the 24 hourly values, and the
// commands of the report, the Excel export and the air-handling hand-off.
// Closing it ends the program.

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvo::db {
class TDataSource;
class TRecordLink;
} // namespace kelvo::db
namespace kelvo::framework {
class TMemData;
}

namespace kelvo::estalon::ui {

class TGraficoCarichi;
class TfrmTrova;
class TfrmStampe;

class TfrmRisultati : public QMainWindow {
public:
    explicit TfrmRisultati(framework::TMemData &tavola, QWidget *parent = nullptr);
    ~TfrmRisultati() override;

    // Toolbar.
    QAction *dxEspandi = nullptr, *dxRiduci = nullptr, *dxTrova = nullptr, *dxStampa = nullptr,
            *btnEsportaExcel = nullptr, *dxPsicometrico = nullptr;
    QLineEdit *eTrova = nullptr;
    QTreeWidget *tvEdificio = nullptr;
    // Header grids, the three grids and their vertical grids and charts.
    QTableWidget *GridLocalita = nullptr, *GridProgetto = nullptr;
    QTabWidget *pcGriglie = nullptr, *pcVerticali = nullptr, *pcGrafici = nullptr;
    QTableWidget *GridEdificio = nullptr, *GridAlloggio = nullptr, *GridAmbiente = nullptr;
    QTableWidget *VGridEdificio = nullptr, *VGridAlloggio = nullptr, *VGridAmbiente = nullptr;
    TGraficoCarichi *GraficoEdificio = nullptr, *GraficoAlloggio = nullptr, *GraficoAmbiente = nullptr;
    // Never shown: the report draws its diagrams on it.
    TGraficoCarichi *GraficoStampa = nullptr;
    QPushButton *ButtonCancel = nullptr;

    // The save dialog of the export; a test gives its own. Empty: cancelled.
    std::function<QString()> ChiediFileEsportazione;

    // The "MESE" editor of a row of the dwelling or room grid, and the
    // "GRAFICO" button of a row of any grid.
    QComboBox *MeseAlloggio(int riga) const;
    QComboBox *MeseAmbiente(int riga) const;
    QPushButton *Grafico(QTableWidget *griglia, int riga) const;
    // The value of a vertical grid's row by caption.
    static QString Valore(QTableWidget *verticale, const QString &didascalia);

    // Makes the first node with exactly this text current (the tree and the
    // views follow); false when there is none.
    bool SelezionaNodo(const std::string &testo);
    int MeseCorrente() const { return meseCorrente_; }

    void dxEspandiClick();
    void dxRiduciClick();
    void dxTrovaClick();
    void dxStampaClick();
    void btnEsportaExcelClick();
    void dxPsicometricoClick();
    void eTrovaChange();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void CostruisciAlbero();
    void tvEdificioChange(QTreeWidgetItem *nodo);
    void RigaCorrenteCambiata();
    void MostraEdificio();
    void MostraAlloggio(QTreeWidgetItem *nodo);
    void MostraAmbiente(QTreeWidgetItem *nodo);
    void MostraPagine(int pagina);
    void MeseAlloggioScelto(int riga, int mese);
    void MeseAmbienteScelto(int riga, int mese);
    void RigaFocalizzata(QTableWidget *griglia, int riga);
    void GraficoEdificioClick(int riga);
    void GraficoAlloggioClick(int riga);
    void GraficoAmbienteClick(int riga);
    QComboBox *NuovoMese(QTableWidget *griglia, int riga, int colonna);
    void NuovoBottone(QTableWidget *griglia, int riga, int colonna, std::function<void(int)> azione);

    framework::TMemData &tavola_;
    std::unique_ptr<db::TDataSource> sorgente_;
    std::unique_ptr<db::TRecordLink> link_;
    bool sincronizzando_ = false;
    int alloggio_ = 0, ambiente_ = 0, meseCorrente_ = 0;
    QPointer<TfrmTrova> trova_;
    QPointer<TfrmStampe> stampe_;
};

} // namespace kelvo::estalon::ui

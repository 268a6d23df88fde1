#pragma once
// The final accounting of one season: its periods and management expenses,
// and the readings at its start and end of the generators' meters, of the
// energy carriers (with their unit cost or total expense), of the dwelling
// units, of the allocators on their radiators and of the common rooms. The
// readings are held by the page and reach their tables when the season
// record is posted; the rules are in accounting/ContabilizzazioneStagioni.h.

#include "framework/ui/framePageBase.h"

#include <optional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::accounting::ui {

class TContabilizzazioneConsuntivoFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneConsuntivoFrame(QWidget *owner = nullptr);
    ~TContabilizzazioneConsuntivoFrame() override;
    QList<QWidget *> GetReadOnlyExceptions() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    // One meter's fields: its group, both readings and the consumption.
    struct TContatore {
        QGroupBox *Gruppo = nullptr;
        framework::ui::TqxCurrencyEdit *L1 = nullptr, *L2 = nullptr;
        QLineEdit *Consumo = nullptr;
        QLabel *Unita[3] = {nullptr, nullptr, nullptr};
    };
    // A row of a grid: the season row's ID, the item's, its name and its
    // values in the order of the grid's columns; a dwelling-unit grid's
    // building rows only head their units.
    struct TRiga {
        int ID = 0, IDOggetto = 0;
        QString Nome, Gruppo, Unita;
        std::vector<std::optional<double>> Valori;
        std::vector<bool> Flag;
        bool Manuale = false, Intestazione = false;
    };
    struct TLocale {
        int IDSubalterno = 0, IDLocale = 0;
        std::optional<double> L1, L2;
        QString Subalterno, Locale;
    };

    QTabWidget *pcMain;
    QWidget *tabGenerale, *tabGeneratori, *tabVettori, *tabEdifici, *tabLocaliCollettivo;
    QTableView *grdGeneratori, *grdVettori, *grdSubalterni, *grdLocali, *grdLocaliCollettivo;
    framework::ui::TqxCurrencyEdit *edS1cm, *edS1cr, *edTotale;
    TContatore ContatoreCalore, ContatoreCombustibile, ContatoreEnergia;
    framework::ui::TqxCurrencyEdit *edL1Vettore, *edL2Vettore, *edConsumoVettore, *edSpesaVettore, *edCostoVettore;
    QLabel *lblUnitaL1Vettore, *lblUnitaL2Vettore, *lblUnitaConsumoVettore, *lblUnitaCostoVettore, *lblSpesaVettore,
        *lblCostoVettore, *lblConsumoVettore;
    QCheckBox *cbInserimentoManuale;
    TContatore SubalternoInvernale, SubalternoCombinato, SubalternoContatore;
    QGroupBox *pnlLocali;
    framework::ui::TqxCurrencyEdit *edL1Ripartitori, *edL2Ripartitore;
    QLineEdit *edurRipartitore;
    TContatore LocaleInvernale, LocaleCombinato, LocaleContatore, LocaleRipartitore;

    const std::vector<TRiga> &Righe(const QTableView *Grid) const;
    const std::vector<TLocale> &MemLocali() const { return memLocali_; }
    // Focuses row Index (0-based, dwelling units only in the grouped grid) of
    // the page's grid of that name; False when there is no such row.
    bool FocusGridRow(int Index, const QString &Grid);

    void DataSourceUpdateData();
    void edConduzionePropertiesChange();

private:
    struct TGriglia;
    TGriglia &Griglia(const QTableView *Grid) const;
    void Carica();
    void CaricaGeneratori();
    void CaricaVettori();
    void CaricaMemLocali();
    void CaricaSubalterni();
    void CaricaLocaliCollettivo();
    void MostraLocali(int IDSubalterno);
    void RigaFocalizzata(QTableView *Grid);
    void AbilitaVettore();
    void Lettura(QTableView *Grid, int Colonna, framework::ui::TqxCurrencyEdit *Editor, const TContatore *Contatore);
    void LetturaVettore(int Colonna, framework::ui::TqxCurrencyEdit *Editor);
    void LetturaRipartitore(int Colonna, framework::ui::TqxCurrencyEdit *Editor);
    void ManualeVettore();
    void InModificaStagione();
    void MostraContatore(const TContatore &C, const TRiga *R, int Primo, bool Abilitato);
    void Salva();
    TRiga *Focalizzata(QTableView *Grid);

    std::vector<std::unique_ptr<TGriglia>> griglie_;
    std::vector<TLocale> memLocali_;
    std::vector<int> righeLocali_; // grdLocali's rows into memLocali_
    bool loading_ = false;
    // Readings typed since the season was last written.
    bool typed_ = false;
    QList<QWidget *> fissi_;
};

} // namespace kelvo::accounting::ui

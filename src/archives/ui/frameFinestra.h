#pragma once
// The page of one window type: its kind, the one or two casements with
// glazing, frame and opaque panel, the sill and shutter box, the closures and
// the summary; the derived columns follow every change through the window
// rules (archives/FinestreRegole.h), which write nothing while the record is
// only browsed.

#include "archives/FinestreRegole.h"
#include "framework/ui/framePageBase.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxDBCurrencyEdit;
}

namespace kelvo::archives::ui {

class TFinestraFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TFinestraFrame(QWidget *owner = nullptr);
    ~TFinestraFrame() override;

    // Windows, structures, thermal bridges, glazings.
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    QList<QWidget *> GetReadOnlyExceptions() override;

    virtual void AggiornaTipologia();
    virtual void RicalcolaTrasmittanza();
    virtual void ImportaVetrata(int serramento);
    virtual void ImportaSottofinestra();
    virtual void ImportaPonte();
    virtual bool DimensioniBloccate() { return false; }
    // The picked archive item in the page's database: the look-up dataset
    // is left on it (the archive page copies it when missing).
    virtual void CollegaElemento(db::TDataSet &item, int tipo, db::TDataSet &lookup);
    // The document of the record (none on the archive page).
    document::TDocument *Document = nullptr;

    // One casement tab (0 outer, 1 inner).
    struct TSerramento {
        QWidget *Scheda;
        QLineEdit *AreaVetrataFormula, *PerimetroVetrataFormula, *AreaPannelloFormula, *PerimetroPannelloFormula;
        framework::ui::TqxDBCurrencyEdit *Ag, *lg, *Ug, *Af, *Uf, *Psi, *Apo, *lpo, *Upo, *Ulin_po, *U;
        QLineEdit *NomeVetrata;
        QPushButton *ImportaVetrata, *CalcolaTelaio, *CalcolaGeometria;
        QCheckBox *DatiProduttore;
        QGroupBox *Telaio;
        QWidget *Riferimenti;
    };
    TSerramento Serramenti[2];
    QComboBox *cbTipologia;
    QCheckBox *cbDoppioSerramento;
    QWidget *pnlRS;
    framework::ui::TqxDBCurrencyEdit *ceRS, *ceUws, *ceUws2, *ceDR, *ceg, *ceInfiltrazioni, *ceAreaTotale, *cePerimetro,
        *ceLarghezza, *ceHcassonetto, *ceAcassonetto, *ceUcassonetto, *ceHsottofinestra, *ceAsottofinestra;
    QLineEdit *edAreaFinestraFormula, *edPerimetroFinestraFormula, *edNomeSottofinestra, *edNomePonte;
    QLabel *lblUSottofinestra, *lblInfiltrazioni;
    QWidget *pnlEstivo;  // the summer data (infiltration)
    void MostraPannelloEstivo(bool visibile);
    QPushButton *btnRS, *btnDR, *btnImportaSottofinestra, *btnClearSottofinestra, *btnImportaPonte, *btnClearPonte;
    QTabWidget *Schede;

    void btnCarattGeomClick(int serramento);
    void BtnCalcolaKTelaioClick(int serramento);
    void BtnCalcolaRSClick();
    void btnCalcolaDRClick();
    // A value picked from a reference table of the technical archive into the field.
    void Scegli(const std::string &caption, const std::string &table, const std::string &valueCaption,
                const std::string &valueField, int decimals, const std::string &target, int width = 0);
    TFinestraRegole *Regole() const { return regole_.get(); }

protected:
    // The changes of the window record, after the rules.
    virtual void DataChange(db::TField *field);
    void MostraNomi();
    db::TDataSet *Finestre() { return DataSource.DataSet(); }
    db::TDataSet *strutture_ = nullptr, *ponti_ = nullptr, *vetrate_ = nullptr;
    // The shutter-box and sill tab's grid, with its first row left free.
    QGridLayout *layoutAccessori = nullptr;
    int rigaLiberaAccessori = 0;

private:
    void RegolaDoppio();
    void RegolaProduttore(int serramento);
    std::unique_ptr<TFinestraRegole> regole_;
    std::vector<QPushButton *> pickers_;
    bool guardia_ = false;
};

} // namespace kelvo::archives::ui

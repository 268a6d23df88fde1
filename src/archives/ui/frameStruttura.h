#pragma once
// The page of one opaque structure (wall, floor, door): its layers between
// the two surface resistances, the transmittance, surface mass and periodic
// values from the structure calculator, the surface-mass check, and the
// condensation check. The rules are in archives/StruttureRegole.h.

#include "archives/StruttureRegole.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/ui/framePageBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QMimeData;
class QTableWidget;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework {
class TRetini;
}
namespace kelvo::framework::ui {
class TqxDBCurrencyEdit;
}

namespace kelvo::archives::ui {

class TStrutturaFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TStrutturaFrame(QWidget *owner = nullptr);
    ~TStrutturaFrame() override;

    // Structures, layers, windows, materials of one database.
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;

    // --- what hosts override
    virtual db::TADOConnection *GetConnection();
    virtual std::string GetLayersTableName() { return "Strutture_Strati"; }
    virtual bool IsOpaqueStructure();
    virtual bool IsGlaserAvailable() { return IsOpaqueStructure(); }
    virtual bool IsWall();
    virtual double GetSurfaceMassLimit() { return kLimiteMassaSuperficiale; }
    virtual bool CheckSurfaceMass();
    virtual bool CheckDynamicParameters(bool massaVerificata);
    virtual void InsertLayerFromArchive();
    virtual void DeleteLayer();
    // The document when the host is a document page (none in archives).
    document::TDocument *Document = nullptr;

    void UpdateCalculatedValues(bool keepU);
    void UpdateLayerButtons();
    void MoveLayer(int direction);
    virtual void btnGlaserClick();
    void sbInsertClick() { InsertLayerFromArchive(); }
    // The focused material of the open import window as a layer at the focused row.
    void InsertLayerFromCurrentArchive();
    // A material dragged from the import window: accepted over a layer or
    // the inner surface row (not the last row), which is painted in the
    // highlight colours; dropping focuses that row and inserts the material.
    bool DropStratoDragOver(const QMimeData *data, const QPoint &at);
    void DropStratoLeave();
    bool DropStratoDrop(const QMimeData *data, const QPoint &at);
    int DragRow() const { return dragRow_; }

    QComboBox *cbTipologia;
    QLabel *lblTipologia, *lblDescrizione;
    QTableWidget *GridStrati = nullptr;
    QLabel *lblTotale;
    QPushButton *sbInsert, *sbDelete, *sbUp, *sbDown, *btnGlaser;
    QLabel *ceUCalcolata, *ceMassa, *ceMassaLimite, *lblVerificaMassa, *ceTrasmPeriodica, *ceSfasamento,
        *ceSmorzamento, *ceCapTermica, *Image1;
    framework::ui::TqxDBCurrencyEdit *ceU;
    QCheckBox *cbProduttore;
    QWidget *pnlMassa;
    // The limits of decrement and time shift, shown when the mass is below its limit.
    QWidget *pnlRiferimento;
    QLabel *ceSmorzamento2, *ceSfasamento2;

    const engine::TStruttura &Calcolatore() const { return calc_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The calculator, for hosts that set its conditions themselves.
    engine::TStruttura &Calcolo() { return calc_; }
    db::TDataSet *Strati() { return dsStrati_.DataSet(); }

private:
    void PaintDragRow(int row, bool on);
    void DataChange(db::TField *field);
    void FillTipologia();
    void FillLayerGrid();
    void ShowDynamicValues();
    void GridCellChanged(int row, int column);
    int RigaFocus() const;
    db::TDataSet *Strutture() { return DataSource.DataSet(); }

    engine::TStruttura calc_;
    db::TDataSource dsStrati_;
    db::TDataSet *finestre_ = nullptr;
    db::TDataSet *materiali_ = nullptr;
    std::vector<TRigaStrato> righe_;
    Variant lastID_ = Variant::Null();
    bool ricalcolo_ = false;
    bool binding_ = false;
    bool filling_ = false;
    int dragRow_ = -1;
    QWidget *gridViewport_ = nullptr;  // where the drops arrive
};

} // namespace kelvo::archives::ui

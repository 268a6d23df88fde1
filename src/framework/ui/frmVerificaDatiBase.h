#pragma once
// The base of the data-check windows: the essential and the important
// findings one above the other, the blinking traffic light of the outcome,
// and a double click that closes the window on the row's item so that the
// caller can go to it. The lists and their rules are in
// framework/VerificaDatiBase.h; concrete windows supply RunChecks.

#include "framework/VerificaDatiBase.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class QTableView;

namespace kelvo::framework::ui {

class TVerificaDatiBase : public QDialog, public TVerificaDatiRules {
    Q_OBJECT
public:
    explicit TVerificaDatiBase(QWidget *parent = nullptr);
    ~TVerificaDatiBase() override;

    QWidget *PaintBox;
    QPushButton *btnChiudi;
    QSplitter *Splitter;
    QTableView *gridEssenziali, *gridImportanti;
    QTimer Timer1;

    virtual bool Execute(TDocumentBase *document, const TDBVirtualTree *tree, IWaitCallback *callback);
    // Also connects the grids to the lists and starts the light.
    void Prepare(TDocumentBase *document, const TDBVirtualTree *tree, IWaitCallback *callback) override;
    virtual bool ShowResult();
    // A double click on a row of one of the grids.
    virtual void GridDoubleClick(QTableView *grid, int row);
    // The colour of a frame of the light (0: switched off).
    static QColor LightColor(int frame);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillGrid(QTableView *grid, QStandardItemModel *model, const TVerificaDatiTable &table);
    QStandardItemModel *modelEssenziali_, *modelImportanti_;
};

} // namespace kelvo::framework::ui

#pragma once
// The bills page of a dwelling unit: the fuel bills (each tied to a fuel of
// the document) and the electricity bills, edited in two grids and written
// back to their tables when the unit's record is posted.

#include "audit/Fatture.h"
#include "framework/ui/framePageBase.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

class QPushButton;
class QTableView;

namespace kelvo::db {
class SqliteDatabase;
}
namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TArchiveFormBase;
}

namespace kelvo::audit::ui {

// The rows of one bills grid. The fuel grid's columns: fuel, start, end,
// cost, quantity, price; the electricity grid has no fuel column. A typed
// cost or quantity sets the price.
class TModelloFatture : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColonna { Combustibile, Dal, Al, Costo, Consumo, Prezzo };
    TModelloFatture(bool Elettrico, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    bool Elettrico() const { return elettrico_; }
    TColonna ColonnaDi(int Colonna) const { return TColonna(elettrico_ ? Colonna + 1 : Colonna); }
    int ColonnaDella(TColonna Colonna) const { return elettrico_ ? int(Colonna) - 1 : int(Colonna); }

    void Carica(std::vector<TRigaFattura> Righe);
    std::vector<TRigaFattura> &Righe() { return righe_; }
    // Inserts after the row (appends for -1); answers the new row.
    int Inserisci(int DopoRiga, TRigaFattura Riga);
    void Rimuovi(int Riga);

    // Called on every change the user makes.
    std::function<void()> OnModifica;

private:
    bool elettrico_;
    std::vector<TRigaFattura> righe_;
};

class TEdificioFattureFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioFattureFrame(QWidget *owner = nullptr);
    ~TEdificioFattureFrame() override;

    bool ActivatePage(bool newlyCreated) override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    void CaricaFatture();
    void SalvaFatture();
    void btnNuovaFatturaClick();
    void btnNuovoElettricoClick();
    void btnEliminaClick(bool Elettrico);
    // The archive record picked in the fuel archive window becomes a new
    // bill row (the fuel copied into the document once).
    void AddFattura(framework::ui::TArchiveFormBase &Archivio);
    void AggiungiFatturaDaArchivio(db::SqliteDatabase &Archivio, int IDArchivio);

    QTableView *GridFattura, *GridElettrico;
    TModelloFatture *ModelloFattura, *ModelloElettrico;
    QPushButton *btnNuovaFattura, *btnEliminaFattura, *btnNuovoElettrico, *btnEliminaElettrico;

private:
    int IDSubalterno() const;
    void Modifica();
    void AggiornaPulsanti();
    void DataSourceStateChange();
    document::TDocument *documento_ = nullptr;
    bool caricamento_ = true;
    int mostrato_ = -1;  // the unit whose bills the grids hold
};

} // namespace kelvo::audit::ui

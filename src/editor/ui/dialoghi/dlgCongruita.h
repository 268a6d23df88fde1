#pragma once
// "Congruità dell'accumulo": the storage-congruity check of a cogeneration
// unit after a calculation: the month by month design and actual heat of the
// storage and the congruity index, read from the calculation result file.

#include <QDialog>

#include <array>
#include <string>

class QTableWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

// The three rows of a unit in a result file: Qcg,s,design by month, Qcg,s
// (one value, every month) and the index. "Impossibile trovare il
// generatore" when the file holds no such unit (or cannot be read).
struct TCongruitaCogeneratore {
    std::array<double, 12> QcgsDesign {}, Qcgs {}, Alfa {};
};
TCongruitaCogeneratore LeggiCongruita(const std::string &FileRisultati, int IDGeneratore);

class TfrmCongruita : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCongruita(QWidget *parent = nullptr);
    // Shows the main calculation's values of the unit.
    void Execute(document::TDocument &documento, int IDGeneratore);
    void Mostra(const TCongruitaCogeneratore &valori);
    QTableWidget *GridCogenView = nullptr;
};

} // namespace kelvo::editor::ui

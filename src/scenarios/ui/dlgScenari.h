#pragma once
// The small dialogs of the scenario pages: the cost of a measure from its
// area, the tax deduction, the dwelling units a measure applies to, and the
// name and kind of a new measure.

#include "framework/ui/dlgInput.h"
#include "lib/util/Currency.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::scenarios::ui {

// "Calcola costo intervento": unit cost × the measure's area with waste.
class TCalcolaCostoForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalcolaCostoForm(QWidget *parent = nullptr);
    // Reads the area of the measure and the document's waste percentage.
    void Prepare(document::TDocument &Document, int InterventoID);
    bool Execute(document::TDocument &Document, int InterventoID);
    // The total, 0 while the unit cost is empty.
    Currency Totale() const { return totale_; }
    double Superficie() const;

    framework::ui::TqxCurrencyEdit *edCostoUnitario, *edSuperficie, *edTotale;
    QPushButton *btnOk, *btnAnnulla;

private:
    void Ricalcola();
    Currency totale_;
};

// "Calcola detrazioni": the cost × the rate.
class TCalcolaDetrazioniForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalcolaDetrazioniForm(QWidget *parent = nullptr);
    void Prepare(Currency Costo);
    bool Execute(Currency Costo);
    Currency Detrazione() const { return detrazione_; }

    framework::ui::TqxCurrencyEdit *edCosto, *edAliquota, *edDetrazione;
    QPushButton *btnOk, *btnAnnulla;

private:
    void Ricalcola();
    Currency costo_, detrazione_;
};

// "Selezione subalterni": the buildings and their units with check boxes.
class TSelezioneSubalterniScenariForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelezioneSubalterniScenariForm(QWidget *parent = nullptr);
    // Fills the tree; EWarning "Nessun subalterno definito" when there is
    // nothing to choose.
    void Prepare(document::TDocument &Document, int InterventoID);
    // Writes the choice on OK; True on OK.
    bool Execute(document::TDocument &Document, int InterventoID);
    // What OK writes.
    bool Salva(document::TDocument &Document, int InterventoID);
    QTreeWidgetItem *Unita(int ID) const;

    QTreeWidget *Tree;
    QPushButton *btnOk, *btnAnnulla;

private:
    std::vector<std::pair<int, QTreeWidgetItem *>> unita_;
};

// The new-measure dialog: the name and the kind of measure, grouped by category.
class TfrmInputIntervento : public framework::ui::TInputForm {
    Q_OBJECT
public:
    explicit TfrmInputIntervento(QWidget *parent = nullptr);
    // The kinds of the document's list.
    void CaricaTipi(document::TDocument &Document);
    // The chosen kind, 0 for none.
    int TipoScelto() const;
    void SelezionaTipo(int Tipo);

    QComboBox *cbTipoIntervento;

protected:
    void btnOkClick() override;
};

} // namespace kelvo::scenarios::ui

#pragma once
// "Calcola fattore di assenza": the absence factor of a room picked from the
// technical archive's table for the classification of the room's zone.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace kelvo::db {
class TDataSet;
}
namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::layout::ui {

class TCalcolaFattoreAssenzaForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalcolaFattoreAssenzaForm(document::TDocument &document, QWidget *parent = nullptr);

    // The zones dataset positioned on the room's zone; true on OK.
    bool Execute(db::TDataSet &zone);
    // Fills the dialog as Execute does, without showing it.
    void Prepare(db::TDataSet &zone);
    // The factor of the row chosen, 0 when none was.
    double GetFattoreAssenza() const;

    QComboBox *ClasseCombo, *cbTipoAmbiente;
    framework::ui::TqxCurrencyEdit *edFA;
    QLabel *lblProblema;
    QPushButton *OKButton, *CancelButton;

private:
    void TipoAmbienteChanged();

    document::TDocument &FDocument;
};

} // namespace kelvo::layout::ui

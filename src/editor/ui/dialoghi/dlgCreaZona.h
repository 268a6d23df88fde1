#pragma once
// "Creazione zona termica": the zone a plant page must name, created without
// leaving the page: an existing or new building and dwelling unit, the
// zone's name, everything missing created in one transaction.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TCreaZonaForm : public QDialog {
    Q_OBJECT
public:
    explicit TCreaZonaForm(QWidget *parent = nullptr);
    // Mode 0: buildings and "<Zone termiche non calcolate>"; 1: buildings
    // only; 2: an unheated zone among those of no dwelling unit. True when
    // the zone was created (its ID in ZonaID).
    bool Execute(document::TDocument &documento, int mode);
    // What Execute does before the dialog shows.
    void Prepara(document::TDocument &documento, int mode);
    int ZonaID = 0;

    // OK: checks the names, creates, closes; a refusal keeps the dialog open.
    void Button1Click();
    // The building text changed: the units of the building it names.
    void cbEdificioPropertiesChange();

    QWidget *pnlEdificio = nullptr, *pnlZona = nullptr;
    QComboBox *cbEdificio = nullptr, *cbSubalterno = nullptr;
    QLabel *lblSubalterno = nullptr;
    QLineEdit *cbZona = nullptr;
    QPushButton *Button1 = nullptr;

private:
    // The ID of the list's row named by the combo's text (Null for a new name).
    static QVariant IDDelTesto(const QComboBox *combo);
    void ApplicaEdificio(const QVariant &id);
    document::TDocument *document_ = nullptr;
    QVariant applicato_;
    bool applicatoValido_ = false;
};

} // namespace kelvo::editor::ui

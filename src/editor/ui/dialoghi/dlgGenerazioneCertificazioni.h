#pragma once
// "Generazione automatica certificazioni": whether the certifications made
// for a document without any are one per building or one per dwelling unit.

#include "editor/Certificazioni.h"

#include <QDialog>

class QRadioButton;
class QPushButton;

namespace kelvo::editor::ui {

class TGenerazioneCertificazioniForm : public QDialog {
    Q_OBJECT
public:
    explicit TGenerazioneCertificazioniForm(QWidget *parent = nullptr);

    QRadioButton *rbEdificio, *rbSubalterno;
    QPushButton *btnOK, *btnAnnulla;

    // Selects "Una certificazione per ogni subalterno" and shows the dialog
    // modally; True when OK was pressed.
    bool Execute();
    // 0 "Una certificazione per ogni edificio", 1 "Una certificazione per ogni subalterno".
    int GetOrganizzazione() const;
};

// The grouping question of CreaCertificazioni, asked with the dialog.
TSceltaOrganizzazione SceltaOrganizzazioneDialog(QWidget *parent);

} // namespace kelvo::editor::ui

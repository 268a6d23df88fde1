#pragma once
// The certification chooser of the output commands: a root "Certificazioni"
// with the document's certifications under it; OK on a certification, on the
// root too when the whole document may be printed. The extended chooser adds
// "Stampa dettaglio stagioni di calcolo".

#include "editor/EdificioOutput.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace kelvo::editor::ui {

class TSelezioneCertificazioneForm : public QDialog {
    Q_OBJECT
public:
    TSelezioneCertificazioneForm(const TSceltaComando &Scelta, const std::vector<TCertificazioneElenco> &Elenco,
                                 QWidget *parent = nullptr);

    QTreeWidget *Albero;
    QCheckBox *cbDettaglioStagioni; // visible in the extended chooser only
    QPushButton *btnOK, *btnAnnulla;

    // The choice: a certification's ID, Null for the whole document.
    Variant Scelta() const;

private:
    void AggiornaOK();
    bool interoAmmesso_;
};

// The chooser as TInterfacciaUscita::Scegli wants it.
bool ScegliCertificazione(QWidget *parent, const TSceltaComando &Scelta,
                          const std::vector<TCertificazioneElenco> &Elenco, Variant &Certificazione,
                          bool &Dettaglio);

} // namespace kelvo::editor::ui

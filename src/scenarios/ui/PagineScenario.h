#pragma once
// The pages of the scenario tree's own nodes: the general data of the
// scenarios, a scenario, an improvement measure with its cost, deduction and
// dwelling-unit dialogs, and the scenario variants of the structure page.

#include "archives/ui/frameStruttura.h"
#include "framework/ui/framePageBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxDBCurrencyEdit;
}

namespace kelvo::scenarios::ui {

// What the pages ask of the scenario window that shows them.
class IFinestraScenari {
public:
    virtual ~IFinestraScenari() = default;
    // The menus refreshed, then the document window's "Nuovo" or "Importa".
    virtual void ComandoNuovo() = 0;
    virtual void ComandoImporta() = 0;
    // The focused Tree node's ID, 0 for none.
    virtual int NodoCorrente() const = 0;
};
// The scenario window holding the widget, or none.
IFinestraScenari *FinestraScenariDi(QObject *Widget);

class TScenarioDatiGeneraliFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TScenarioDatiGeneraliFrame(QWidget *owner = nullptr);
    framework::ui::TqxDBCurrencyEdit *edInflazione, *edInteressi, *edSfrido, *ceCosto;
};

class TScenarioFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TScenarioFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    QPlainTextEdit *edNote;
    QWidget *pnlVuoto;
    QPushButton *btnNuovoIntervento;
};

class TScenarioInterventoFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TScenarioInterventoFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    // The commands behind the buttons.
    void btnCalcolaCostoClick();
    void btnCalcolaDetrazioneClick();
    void btnSubalterniClick();

    QComboBox *cbTipo;
    framework::ui::TqxDBCurrencyEdit *edCosto, *edDetrazioni, *edDetrazioniAnni;
    QPushButton *btnCalcolaCosto, *btnCalcolaDetrazione, *btnSubalterni, *btnElemento;
    QCheckBox *cbApplicaImpianti;
    QWidget *pnlVuoto;
    QLabel *lblVuoto;

private:
    document::TDocument *Documento() const;
    int InterventoID() const;
    bool nuovo_ = false;
};

// The structure of a measure: deleting a layer takes the materials no layer
// uses, the surface-mass limit is the document's, no condensation check.
class TScenarioStrutturaFrame : public archives::ui::TStrutturaFrame {
    Q_OBJECT
public:
    explicit TScenarioStrutturaFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    void DeleteLayer() override;
    double GetSurfaceMassLimit() override;
    bool IsGlaserAvailable() override { return false; }
    bool IsOpaqueStructure() override;
};

} // namespace kelvo::scenarios::ui

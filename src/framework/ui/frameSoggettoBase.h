#pragma once
// The page of one subject: a natural person (surname and name) or a company
// (its name alone), with tax code, VAT number, address and contacts.

#include "framework/ui/framePageBase.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace kelvo::framework::ui {

class TSoggettoFrameBase : public TPageBase {
    Q_OBJECT
public:
    explicit TSoggettoFrameBase(QWidget *owner = nullptr);
    ~TSoggettoFrameBase() override;

    QWidget *pnlDati;
    QComboBox *dbcbTipo;
    QLabel *lblTipo, *lblCognome, *lblNome;
    QLineEdit *dbedCognome, *dbedNome, *dbedCodFiscale, *dbedPartitaIVA, *dbedIndirizzo, *dbedCivico, *dbedCAP,
        *dbedCitta, *dbedProvincia, *dbedTelefono, *dbedFax, *dbedCellulare, *dbedPEC, *dbedMail;
    // The layout of pnlDati, for the pages that add rows under the base's.
    QGridLayout *DatiLayout = nullptr;

    // The two kinds of the look-up box: "Persona fisica" (True), "Società" (False).
    virtual void FillKinds();
    // The look-up box shows a natural person.
    virtual bool IsNaturalPerson();
    // Commits what is typed in the surname and name boxes.
    void FlushEdits() override;
    // Shows the name box and the label "Cognome" for a person, hides it and
    // reads "Ragione sociale" for a company.
    void dbcbTipoPropertiesEditValueChanged();

private:
    TFieldBinding *cognome_ = nullptr;
    TFieldBinding *nome_ = nullptr;
};

} // namespace kelvo::framework::ui

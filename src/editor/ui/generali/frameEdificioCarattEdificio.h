#pragma once
// The building characteristics page (tree kind 104) and the typological
// drawings page (105) of the project's general data: the tabulated internal
// heat capacity, the renewable electricity, the primary-energy factors, the
// public building and historic centre flags, district heating, and the
// drawings the technical report lists.

#include "document/dmDocument.h"
#include "framework/ui/framePageBase.h"

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

// The small dialogs behind the page's buttons live with the calculation
// method's page and register here; a button without its dialog is hidden.
struct TDialoghiCarattEdificio {
    // The calculator of the electricity conversion factor: the current fpel
    // in, the one calculated out; false on Cancel.
    std::function<bool(QWidget *parent, double &fpel)> CalcolaFpel;
    // The obstructions of the adjacent buildings: the dialog writes them into
    // the document's general record; false on Cancel.
    std::function<bool(QWidget *parent, document::TDocument &document)> OstruzioniEdificio;
    // The summer data of the building on the general record: the cooling
    // plant's hour mask out.
    std::function<bool(QWidget *parent, db::TDataSet &datiGenerali, int &profilo)> DatiEstivoEdificio;
};
TDialoghiCarattEdificio &DialoghiCarattEdificio();

class TEdificioCarattEdificioFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioCarattEdificioFrame(QWidget *owner = nullptr);
    TEdificioCarattEdificioFrame(document::TDocument &Document, QWidget *owner = nullptr);
    ~TEdificioCarattEdificioFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    QGroupBox *grpCapacita = nullptr, *grpRinnovabili = nullptr, *grpConversione = nullptr,
              *grpTeleriscaldamento = nullptr;
    QLineEdit *edCapacitaTermica = nullptr;
    framework::ui::TqxCurrencyEdit *cefpel = nullptr, *cefpelren = nullptr, *ceetapdc = nullptr;
    QCheckBox *chkDetraiCogenerazione = nullptr, *chkPubblico = nullptr, *chkUsoPubblico = nullptr,
              *chkCentroStorico = nullptr, *chkTeleriscaldamento = nullptr;
    QWidget *pnlCogenerazione = nullptr, *pnlEtapdc = nullptr, *pnlTeleriscaldamento = nullptr,
            *pnlEstivo = nullptr;
    QPushButton *btnCalcolaFpel = nullptr, *btnOstruzioni = nullptr, *btnDatiEstivo = nullptr;

private:
    void Costruisci();
    void MostraCapacitaTermica();
    void AggiornaVisibilita();
    // Puts the general record into edit and writes the value.
    void Scrivi(const std::string &Campo, const Variant &Valore);

    document::TDocument *document_ = nullptr;
    bool guardia_ = false;
};

class TEdificioFattoriTipologiciFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioFattoriTipologiciFrame(QWidget *owner = nullptr);
};

} // namespace kelvo::editor::ui

#pragma once
// The pages of a room: what every room has (net area and volume, formulas
// with their values), the heated room's design data, vapour class and
// lighting data, and the unheated room.

#include "framework/ui/framePageBase.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QVBoxLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TEdificioLocaleFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioLocaleFrame(QWidget *owner = nullptr);
    ~TEdificioLocaleFrame() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;

    QLineEdit *edAreaFormula, *edVolumeFormula;
    QWidget *pnlArea, *pnlVolume;

protected:
    // The layout of the page after every data change.
    virtual void AggiornaLayout() {}
    virtual void DataChange(db::TField *field);
    // The formula fields of the page and their values.
    virtual bool ValutaFormule(db::TDataSet &ds, db::TField *field);
    QWidget *RigaFormula(QLineEdit *formula, const char *valore, const char *unita);
    db::TDataSet *Stanza() { return DataSource.DataSet(); }
    QVBoxLayout *Colonna;
    QFormLayout *Campi;
    document::TDocument *document_ = nullptr;
};

class TEdificioLocaleRiscaldatoFrame : public TEdificioLocaleFrame {
    Q_OBJECT
public:
    explicit TEdificioLocaleRiscaldatoFrame(QWidget *owner = nullptr);
    QList<QWidget *> GetReadOnlyExceptions() override;

    QLineEdit *edPerimetroFormula;
    QWidget *pnlPerimetro, *pnlDati, *ceTi, *cePotenzaInvernale;
    QComboBox *cbClasseVapore, *cbDestinazioneUso;
    QWidget *pnlDestinazioneUso;
    QGroupBox *grpIlluminazione;
    // "Dati calcolo estivo" and the absence-factor calculator beside "Fattore di assenza".
    QPushButton *btnEstivo;
    QToolButton *BtnCalcolaFA;

    void btnEstivoClick();
    void BtnCalcolaFAClick();

protected:
    void AggiornaLayout() override;
    bool ValutaFormule(db::TDataSet &ds, db::TField *field) override;

private:
    Variant zonaTipiLocale_ = Variant::Null();
};

class TEdificioLocaleNonRiscaldatoFrame : public TEdificioLocaleFrame {
    Q_OBJECT
public:
    explicit TEdificioLocaleNonRiscaldatoFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
};

} // namespace kelvo::editor::ui

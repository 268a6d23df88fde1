#pragma once
// The pages of an opening in a room surface: the window or door type it is,
// its area, and what depends on where it sits (shading, curtains, geometry
// for a window; colour and width for a door). A change of its area gives the
// wall its new net area in the same save.

#include "framework/ui/framePageBase.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::editor {
class TScritturaCollegata;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

class TStanzaSerramento : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TStanzaSerramento(QWidget *owner = nullptr);
    ~TStanzaSerramento() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;

    QLabel *lblTipo;
    QLineEdit *edTipo, *edU, *edAreaFormula;
    QWidget *pnlAreaFormula, *pnlArea;

protected:
    virtual void DataChange(db::TField *field);
    // The wall (Stanze_Strutture) the opening lies in: its ground exchange.
    Variant TipoTerrenoParete();
    QFormLayout *Campi;
    document::TDocument *document_ = nullptr;
    int tipologiaTipo_ = -1;

private:
    std::shared_ptr<TScritturaCollegata> areaParete_;
};

class TStanzaFinestra : public TStanzaSerramento {
    Q_OBJECT
public:
    explicit TStanzaFinestra(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    void btnCalcolaTendaggiClick();

    QWidget *pnlOmbreggiatura, *pnlGeometria, *pnlFronteStrada, *pnlCollocazione;
    framework::ui::TqxCurrencyEdit *ceQuota;
    QPushButton *btnCalcolaTendaggi;
    // The screens sheet of the Lombardy method, or the national one
    // (curtain factor and collocation).
    QWidget *tsSchermiLombardia, *tsSchermiNazionale;
    QComboBox *cbTipoSchermo, *cbPosizioneSchermo, *cbTrasparenzaSchermo, *cbColoreSchermo, *cbTipoTendaggio;
    QWidget *pnlDatiSchermo;

protected:
    void DataChange(db::TField *field) override;

private:
    // The Lombardy sheet's rows by the screen type shown.
    void MostraDatiSchermo();
    QFormLayout *formSchermo_ = nullptr;
};

class TStanzaPorta : public TStanzaSerramento {
    Q_OBJECT
public:
    explicit TStanzaPorta(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;

    QWidget *pnlColore, *pnlLarghezza;
};

} // namespace kelvo::editor::ui

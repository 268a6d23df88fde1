#pragma once
// The page of one material: thermal data as conductivity, or as conductance
// with thickness; hygrometric data; the air-gap calculator for air gaps;
// data source and data sheet; environmental data. The rules are in
// archives/MaterialiRegole.h.

#include "archives/MaterialiRegole.h"
#include "framework/ui/framePageBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kelvo::framework::ui {
class TqxDBCurrencyEdit;
}

namespace kelvo::archives::ui {

class TMaterialeFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TMaterialeFrame(QWidget *owner = nullptr);
    ~TMaterialeFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    QComboBox *cbCategoria, *cbVentilazione, *cbTipoFonte, *cbProvenienza;
    QRadioButton *rbConduttivita, *rbConduttanza;
    framework::ui::TqxDBCurrencyEdit *edLambda, *edConduttanza, *edSpessore, *edDensita, *edCaloreSpecifico, *edMu,
        *edEE, *edEElim, *edGWP, *edGWPlim;
    QLineEdit *edFonte, *edSchedaTecnica;
    QPushButton *btnIntercapedine, *btnSchedaTecnica;
    QCheckBox *cbFinitura, *cbFontiRinnovabili, *cbRiciclato, *cbProduzioneLocale, *cbBiosostenibile;
    QWidget *pnlVentilazione, *pnlProvenienza;
    QGroupBox *grpAmbientali;

    TModoTermico Modo() const;
    void rbConduttivitaClick();
    void btnIntercapedineClick();
    void edSchedaTecnicaPropertiesButtonClick();

private:
    void DataChange(db::TField *field);
    void MostraModo(TModoTermico modo);
    void AggiornaIntercapedine();
    void AggiornaFinitura();
    bool flag_ = false;
};

} // namespace kelvo::archives::ui

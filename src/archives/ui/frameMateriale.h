#pragma once
// The page of one material: thermal data as conductivity, or as conductance
// with thickness; hygrometric data; the air-gap calculator for air gaps;
// data source and data sheet; environmental data; the hatch pattern that
// drawings fill the layer with. The rules are in
// archives/MaterialiRegole.h.

#include "archives/MaterialiRegole.h"
#include "framework/ui/framePageBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kelvo::framework {
class TRetini;
}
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

    QComboBox *cbRetino;
    QPushButton *btnAddRetino, *btnEmptyRetino, *btnSvuotaNonUtilizzati;

    // The source of the owning archive window (0 base, 1 user, 2 document).
    virtual int GetArchiveSource();
    // The hatch patterns of that source (nullptr when it has none).
    virtual framework::TRetini *GetRetini();
    void btnAddRetinoClick();
    void btnEmptyRetinoClick();
    void btnSvuotaNonUtilizzatiClick();
    // Fills the pattern list and shows the material's pattern.
    void RiempiRetini();
    void MostraRetino();

    TModoTermico Modo() const;
    void rbConduttivitaClick();
    void btnIntercapedineClick();
    void edSchedaTecnicaPropertiesButtonClick();

private:
    void DataChange(db::TField *field);
    void MostraModo(TModoTermico modo);
    void AggiornaIntercapedine();
    void AggiornaFinitura();
    void AggiornaBottoniRetino();
    void AggiornaSvuota();
    // The chosen pattern stored in the material's database before the post.
    void ImportaRetino(db::TDataSet &materiale);
    bool flag_ = false;
};

} // namespace kelvo::archives::ui

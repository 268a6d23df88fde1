#pragma once
// The property page of windows: the window chosen with its measures, the
// shading reductions, the street front and the solar screens (the regional
// sheet of screen kinds or the national sheet of the curtain factor).

#include "layout/ui/FrameLayoutDati.h"

class QCheckBox;
class QStackedWidget;

namespace kelvo::layout::ui {

class TDatiLayoutFinestra : public TDatiLayoutBase {
    Q_OBJECT
public:
    explicit TDatiLayoutFinestra(QWidget *owner);
    ~TDatiLayoutFinestra() override;
    bool ActivatePage(bool newlyCreated) override;
    void FocusField(const std::string &path, int index) override;

    // The measures and the transmittance of the window chosen.
    void UpdateStructureInfo();
    // The screen details of the screen type chosen.
    void UpdateScreenPanel();
    // The collocation the screen type sets.
    void SetCollocation();
    // "Fattori dovuti a tendaggi": the curtain factor picked from the archive.
    void PickCurtainFactor();
    void RunCalculator(int which, const QString &focusName);

    framework::ui::TqxCurrencyEdit *edLarghezza, *edArea, *edAltezza, *edU;
    QComboBox *cbStruttura;
    QGroupBox *grbDatiGeometrici, *cxGroupBox1, *gbSchermatura;
    framework::ui::TqxCurrencyEdit *edFh, *edFo, *edFf, *edFf1, *edProfFo, *edDistFo, *edProfFf, *edDistFf, *edFc;
    QToolButton *btnCalcolaFsh, *btnCalcolaFso, *btnCalcolaFsf, *btnCalcolaFsf1, *SpeedButton3;
    QWidget *pnlAggettoFf1, *pnlDistanzaAggetti, *pnlCollocSchermo;
    QCheckBox *cbFronteStrada;
    QStackedWidget *pcSchermi, *pnlDatiSchermo;
    QWidget *tsSchermiLombardia, *tsSchermiNazionale, *tabTenda, *tabSchermature;
    QComboBox *cbTipoSchermo, *cbTipoTendaggio, *cbPosizioneSchermo, *cbTrasparenzaSchermo, *cbColoreSchermo;
    QComboBox *cbCollocSchermo;

private:
    void FillScreenLists();
    void StructureChanged();
    std::unique_ptr<TShadingGroup> FShading;
    bool FEstivo = false;
};

} // namespace kelvo::layout::ui

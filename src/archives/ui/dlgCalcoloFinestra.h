#pragma once
// "Calcolo caratteristiche geometriche finestra": areas and perimeters of a
// window from its size and frame widths, as formula texts for the window
// page (the rules are archives/CalcoloFinestra.h), with a drawing.

#include "archives/CalcoloFinestra.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kelvo::db {
class TDataSet;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::archives::ui {

class TCalcoloFinestraForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalcoloFinestraForm(QWidget *parent = nullptr);
    // The window record (base set, or the "1" set), its name, whether width
    // and height may change; True with OK.
    bool Execute(db::TDataSet &finestra, const QString &nome, bool dimensioniBloccate, bool insiemeBase);
    const TRisultatoGeometria &Risultato() const { return r_; }
    bool InserisciTrasmittanze() const;
    TGeometriaFinestra Geometria() const;
    void DataChanged();

    QComboBox *cbForma;
    framework::ui::TqxCurrencyEdit *edLarghezza, *edAltezza, *edAnte, *edSuddivisioni, *edLat, *edCen, *edSup, *edInf,
        *edHor, *edST, *edLatSf, *edSupSf, *edInfSf, *edHpo;
    framework::ui::TqxCurrencyEdit *edUHor, *edULat, *edUCen, *edUSup, *edUInf, *edUSupSf, *edULatSf, *edUInfSf;
    QCheckBox *cbPannello, *cbTrasmittanze;
    QLabel *lblNome, *lblAltezzaST, *ceArea, *cePerimetro, *ceAreaVetrata, *cePerimetroVetrata, *ceAreaTelaio,
        *ceAreaPannello, *cePerimetroPannello, *ceUf;
    QWidget *pnlPannello, *pnlTrasmittanze, *Disegno;

private:
    void Carica(const TGeometriaFinestra &g);
    bool eventFilter(QObject *watched, QEvent *event) override;
    TRisultatoGeometria r_;
    bool scrivendo_ = false;
};

} // namespace kelvo::archives::ui

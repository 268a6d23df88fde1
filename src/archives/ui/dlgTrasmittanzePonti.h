#pragma once
// The two thermal-bridge calculators: "Calcolo con Atlante Nazionale dei
// ponti termici" (tabulated psi interpolated) and "Calcolo con abaco dei
// ponti termici (CENED)" (psi by stored formulas). The look-ups and formulas
// are archives/PontiTermiciRegole.h; a missing licensed table is said at once.

#include "archives/PontiTermiciRegole.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::archives::ui {

class TTrasmittanzePontiBase : public QDialog {
    Q_OBJECT
public:
    explicit TTrasmittanzePontiBase(QWidget *parent = nullptr);
    QString GetCodice() const;
    Variant GetPsiInt() const { return psiInt_; }
    Variant GetPsiExt() const { return psiExt_; }
    // Restarts the 150 ms wait before a calculation.
    void Changed();
    void TimerTimer();

    QComboBox *cmbCodice;
    QLabel *edTrasmittanzaPonteEst, *edTrasmittanzaPonteInt, *lblDescrizione, *Immagine;
    QWidget *pnlTrasmInterna;
    QPushButton *btnOk;

protected:
    bool EseguiBase(const Variant &codice, bool mostraInterna, const std::vector<std::string> &codici);
    virtual bool Calculate() = 0;
    virtual void UpdateLayout() = 0;
    void MostraRisultati();
    QVBoxLayout *Ingressi;
    QTimer timer_;
    int aggiornamento_ = 0;
    Variant psiInt_ = Variant::Null(), psiExt_ = Variant::Null();
};

class TTrasmittanzePontiAtlante : public TTrasmittanzePontiBase {
    Q_OBJECT
public:
    TTrasmittanzePontiAtlante(db::TADOConnection &data, QWidget *parent = nullptr);
    bool Execute(const Variant &codice, const std::string &prefisso, const QString &captionBtr,
                 const QString &captionSpessore, const QString &captionU, bool mostraInterna);
    framework::ui::TqxCurrencyEdit *edLambda, *edU, *edU2, *edSpessore, *edSm1, *edSm2, *edBtr;
    QWidget *pnlU, *pnlU2, *pnlSpessore, *pnlSm1, *pnlSm2, *pnlBtr;
    QLabel *lblSm1, *lblBtr, *lblSpessore, *lblU;

protected:
    bool Calculate() override;
    void UpdateLayout() override;

private:
    void StratoCambiato(framework::ui::TqxCurrencyEdit *cambiato);
    db::TADOConnection &data_;
    TAtlantePonti atlante_;
    TLayoutAtlante layout_;
};

class TTrasmittanzePontiCENED : public TTrasmittanzePontiBase {
    Q_OBJECT
public:
    TTrasmittanzePontiCENED(db::TADOConnection &data, QWidget *parent = nullptr);
    ~TTrasmittanzePontiCENED() override;
    bool Execute(const Variant &codice, const std::string &prefisso, bool mostraInterna);
    QGroupBox *Gruppi[4];
    QCheckBox *cbUNote;
    QLabel *lblAvviso;

protected:
    bool Calculate() override;
    void UpdateLayout() override;

private:
    void CostruisciRighe();
    db::TADOConnection &data_;
    std::unique_ptr<TAbacoPonti> abaco_;
    std::vector<QWidget *> righe_;
    bool mostraInterna_ = true;
};

} // namespace kelvo::archives::ui

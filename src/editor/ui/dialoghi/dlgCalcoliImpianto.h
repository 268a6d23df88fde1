#pragma once
// The small calculators of the plant pages: the distribution efficiency of
// heating, hot water and cooling, the design flow of a distribution, the
// mean fluid temperature of a kind of terminals, the emission correction of
// embedded radiant panels and the recoverability of a pipe's losses. Each
// recomputes its result at every change and hands it back on OK; a
// cancelled one changes nothing. The rules are in editor/Distribuzione.h and
// editor/CalcoliImpianto.h.

#include "editor/ui/dialoghi/dlgCalcoliGeneratore.h"
#include "lib/util/Variant.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TCalcolaRendDis : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolaRendDis(QWidget *parent = nullptr);
    // Filled from the document's current zone and distribution rows; OK keeps
    // the choices there and the storeys in the general data.
    bool Execute(document::TDocument &Documento);
    // Fills the dialog without showing it.
    void Prepara(document::TDocument &Documento);
    double GetRendimento() const;
    void Ricalcola();
    QComboBox *cbTipoImpianto = nullptr, *cbTipoDistribuzione = nullptr, *cbMontanti = nullptr, *cbSottotipo = nullptr,
              *cbAnno = nullptr;
    QSpinBox *sePiani = nullptr;
    framework::ui::TqxCurrencyEdit *ceDeltaT = nullptr, *ceRendimento = nullptr;
    QWidget *pnlMontanti = nullptr, *pnlSottotipo = nullptr;
    // Says why there is no efficiency when the design temperatures are missing.
    QLabel *lblAvviso = nullptr;

protected:
    void OKButtonClick() override;

private:
    void RiempiTipi();
    void RiempiSottotipi();
    document::TDocument *doc_ = nullptr;
    db::TDataSet *ds_ = nullptr;
    bool loading_ = false;
};

class TCalcolaRendDisW : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolaRendDisW(QWidget *parent = nullptr);
    bool Execute(db::TDataSet &Distribuzione);
    void Prepara(db::TDataSet &Distribuzione);
    double GetRendimento() const;
    QComboBox *cbTipologia = nullptr;
    framework::ui::TqxCurrencyEdit *ceRendimento = nullptr;

protected:
    void OKButtonClick() override;

private:
    db::TDataSet *ds_ = nullptr;
};

class TCalcolaRendDisRaff : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolaRendDisRaff(QWidget *parent = nullptr);
    bool Execute(document::TDocument &Documento);
    void Prepara(document::TDocument &Documento);
    double GetRendimento() const;
    QComboBox *cbTipo = nullptr;
    QSpinBox *sePiani = nullptr;
    framework::ui::TqxCurrencyEdit *ceRendimento = nullptr;
};

class TCalcolaPortataDistribuzioneForm : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolaPortataDistribuzioneForm(QWidget *parent = nullptr);
    bool Execute(double Tr, double Tf, double P);
    void Prepara(double Tr, double Tf, double P);
    double GetPortata() const;
    framework::ui::TqxCurrencyEdit *ceP = nullptr, *ceTf = nullptr, *ceTr = nullptr, *ceG = nullptr;

private:
    void Ricalcola();
};

class TfrmCalcolaTemperaturaMedia : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TfrmCalcolaTemperaturaMedia(QWidget *parent = nullptr);
    bool Execute();
    double GetMandata() const;
    double GetRitorno() const;
    QComboBox *cbImpianto = nullptr;
    framework::ui::TqxCurrencyEdit *ceMandata = nullptr, *ceRitorno = nullptr, *ceMedia = nullptr;

private:
    void Aggiorna();
};

class TCalcolaCorrezioneEtaEForm : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolaCorrezioneEtaEForm(QWidget *parent = nullptr);
    bool Execute(const Variant &Correzione, const Variant &Ri, const Variant &Re);
    void Prepara(const Variant &Correzione, const Variant &Ri, const Variant &Re);
    bool GetCorrezione() const;
    Variant GetRi() const;
    Variant GetRe() const;
    Variant GetFemb() const;
    QCheckBox *cbCorrezione = nullptr;
    framework::ui::TqxCurrencyEdit *ceRi = nullptr, *ceRe = nullptr, *ceFemb = nullptr;
    QWidget *pnlResistenze = nullptr;

private:
    void Aggiorna();
};

// The rows of the reference table PotenzaAusiliari (ID, Descrizione and the
// power per unit for heating and for cooling).
struct TRigaPotenzaAusiliari {
    int ID;
    std::string Descrizione;
    Variant Valore, ValoreRaff;
};

class TCalcolaPotenzaAusiliari : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolaPotenzaAusiliari(QWidget *parent = nullptr);
    // The rows of the program's technical archive.
    bool Execute(document::TDocument &Documento, const Variant &Terminale, int Numero, bool Raffrescamento);
    void Prepara(const std::vector<TRigaPotenzaAusiliari> &Righe, const Variant &Terminale, int Numero,
                 bool Raffrescamento);
    double GetResult() const;
    int GetCount() const;
    QComboBox *cbTipo = nullptr, *cbPortata = nullptr;
    QSpinBox *seNumero = nullptr;
    framework::ui::TqxCurrencyEdit *ceRisultato = nullptr;

private:
    void TipoCambiato();
    void Ricalcola();
    std::vector<TRigaPotenzaAusiliari> righe_;
    bool raffrescamento_ = false;
};

class TCalcolaFattoreRecuperoForm : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolaFattoreRecuperoForm(QWidget *parent = nullptr);
    bool Execute(int Posizione, const Variant &Rint, const Variant &Rest);
    void Prepara(int Posizione, const Variant &Rint, const Variant &Rest);
    int GetPosizione() const;
    Variant GetRint() const;
    Variant GetRest() const;
    Variant GetKrh() const;
    QComboBox *cbPosizione = nullptr;
    framework::ui::TqxCurrencyEdit *ceRint = nullptr, *ceRest = nullptr, *ceKrh = nullptr;
    QWidget *pnlResistenze = nullptr;

private:
    void Aggiorna();
};

} // namespace kelvo::editor::ui

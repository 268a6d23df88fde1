#pragma once
// The certificate dialog of documents calculated with the Trento method: the
// pages over the Trento certificate model (certificates/AttestatoPrestazioneTrento.h),
// with the Trento print.

#include "certificates/AttestatoPrestazioneTrento.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kelvo::framework::ui {
class TqxDateEdit;
}

namespace kelvo::certificates::ui {

class TdlgAttCertificazioneTrento : public QDialog {
    Q_OBJECT
public:
    explicit TdlgAttCertificazioneTrento(QWidget *parent = nullptr);
    ~TdlgAttCertificazioneTrento() override;

    void Execute(document::TDocument &Document);
    // What Execute does before the dialog shows (tests).
    void Prepare(document::TDocument &Document);
    TAttestatoPrestazioneTrento *Model() const { return FModel.get(); }
    bool Salva();
    void Stampa();
    // Shows the model's values; each bound edit is named after its column.
    void Fill();

    QTabWidget *Pages = nullptr;
    QLineEdit *edIndirizzoEdificio = nullptr, *edComune = nullptr;
    framework::ui::TqxDateEdit *edDataRilascio = nullptr;
    QTableWidget *GridCatastali = nullptr, *GridProprietari = nullptr;
    QGroupBox *gbImpianti[2] = {}, *gbProprieta = nullptr;
    QLineEdit *edPotenza[2] = {}, *edCombustibile[2] = {};
    QRadioButton *rbProgetto = nullptr, *rbRilievo = nullptr;
    QPushButton *btnStampa = nullptr, *btnApplica = nullptr, *btnAnnulla = nullptr;
    QPushButton *btnEliminaProprietario = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct TLegame {
        QWidget *Widget;
        int Origine;  // 0 certificate, 1 general data, 2 current owner
        std::string Colonna;
    };
    document::TDocument *FDocument = nullptr;
    std::unique_ptr<TAttestatoPrestazioneTrento> FModel;
    std::vector<TLegame> FLegami;
    bool FFilling = false;
    bool FChiudi = false;

    void BuildPages();
    QWidget *Campo(int Origine, const std::string &Colonna, bool Memo = false);
    void Scrivi(const TLegame &L, const QString &Testo);
    void FillTabelle();
    void UpdateState();
    void Warn(const QString &Text);
    bool Guarded(const std::function<void()> &Action);
    bool AskSave();
    void ImportaSoggetto(const std::string &Colonna);
};

// Registers the dialog as the output target "TdlgAttCertificazioneTrento".
void RegistraAttestatoTrento();

} // namespace kelvo::certificates::ui

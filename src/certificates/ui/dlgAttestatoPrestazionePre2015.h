#pragma once
// The certificate dialog of documents calculated under the rules before 2015
// (APE and AQE): the pages over the certificate model
// (certificates/AttestatoPrestazionePre2015.h), with its print.

#include "certificates/AttestatoPrestazionePre2015.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kelvo::framework::ui {
class TqxDateEdit;
}

namespace kelvo::certificates::ui {

class TAttestatoPrestazioneEnergeticaForm : public QDialog {
    Q_OBJECT
public:
    explicit TAttestatoPrestazioneEnergeticaForm(QWidget *parent = nullptr);
    ~TAttestatoPrestazioneEnergeticaForm() override;

    // Runs the dialog for the document's current certification; IsAPE
    // false for the qualification certificate.
    void Execute(document::TDocument &Document, bool IsAPE);
    // What Execute does before the dialog shows (tests).
    void Prepare(document::TDocument &Document, bool IsAPE);
    TAttestatoPrestazioneEnergetica *Model() const { return FModel.get(); }

    // Runs SaveData; a warning is shown. False when it failed.
    bool Salva();
    void Stampa();
    // Shows the model's values; each bound edit is named after its column.
    void Fill();

    QTabWidget *Pages = nullptr;
    QLineEdit *edIndirizzoEdificio = nullptr;
    framework::ui::TqxDateEdit *edDataRilascio = nullptr;
    QComboBox *cbValidita = nullptr, *cbRichiesta = nullptr;
    QTableWidget *GridCatastali = nullptr, *GridProprietari = nullptr, *GridInterventi = nullptr, *GridPER = nullptr;
    QRadioButton *rbServizi[3] = {};
    QCheckBox *cbAttoNotorio = nullptr;
    QGroupBox *gbImpianti[3] = {}, *gbIlluminazione = nullptr, *gbProprieta = nullptr;
    QLineEdit *edPotenza[3] = {}, *edCombustibile[3] = {};
    QPushButton *btnToggleCertificatori = nullptr, *btnPrimo = nullptr, *btnSecondo = nullptr;
    QRadioButton *rbTipoCertificatore[4] = {};
    QRadioButton *rbProgetto = nullptr, *rbRilievo = nullptr;
    QWidget *pnlCertificazione = nullptr, *pnlQualificazione = nullptr;
    QPushButton *btnStampa = nullptr, *btnApplica = nullptr, *btnAnnulla = nullptr;
    QPushButton *btnEliminaProprietario = nullptr, *btnEsportaProprietario = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class TOrigine { Certificazione, DatiGenerali, Certificatore, Proprietario };
    struct TLegame {
        QWidget *Widget;
        TOrigine Origine;
        std::string Colonna;
    };
    document::TDocument *FDocument = nullptr;
    std::unique_ptr<TAttestatoPrestazioneEnergetica> FModel;
    std::vector<TLegame> FLegami;
    bool FFilling = false;
    bool FChiudi = false;  // "Annulla" reads "Chiudi" once something changed

    void Crea(document::TDocument &Document, bool IsAPE);
    void Mostra();
    void BuildPages();
    QWidget *Campo(TOrigine Origine, const std::string &Colonna, bool Memo = false);
    std::string Colonna(const TLegame &L) const;
    Variant ValoreLegame(const TLegame &L) const;
    void Scrivi(const TLegame &L, const QString &Testo);
    void FillProprietari();
    void FillCatastali();
    void FillInterventi();
    void ReadInterventoCell(QTableWidget *Grid, int Row, int Column);
    void UpdateState();
    void Warn(const QString &Text);
    bool Guarded(const std::function<void()> &Action);
    bool AskSave();
    void ImportaSoggetto(const std::string &Colonna);
    void EsportaSoggetto(const std::string &Colonna);
    void ImportaComune(bool Proprietario);
    void ImportaDichiarazione();
    void ImportaInterventi();
};

// Registers the dialog as the output target "TAttestatoPrestazioneEnergeticaForm".
void RegistraAttestatoPre2015();

} // namespace kelvo::certificates::ui

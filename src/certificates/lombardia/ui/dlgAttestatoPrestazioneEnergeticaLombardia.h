#pragma once
// The Lombardy certificate dialog ("Attestato di Prestazione Energetica"):
// the data the regional system asks beyond the energy model, edited on a
// copy (certificates/lombardia/AttestatoPrestazioneLombardia.h), and "Invia", which
// validates them, writes the document to a temporary file and sends it to
// the support's endpoint with the upload dialog.

#include "certificates/lombardia/AttestatoPrestazioneLombardia.h"
#include "certificates/lombardia/InvioFileLombardia.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::certificates::ui {

class TSoggettoAPEFrame;
class TSoggettoCertificatoreFrame;

class TAttestatoPrestazioneEnergeticaLombardiaForm : public QDialog {
    Q_OBJECT
public:
    explicit TAttestatoPrestazioneEnergeticaLombardiaForm(QWidget *parent = nullptr);
    ~TAttestatoPrestazioneEnergeticaLombardiaForm() override;

    // Shows the dialog for the document; RestrictToCurrent: only the
    // document's current certification, "Esporta XML ..." in place of "Invia".
    void Execute(document::TDocument &Document, bool RestrictToCurrent = false);
    // What Execute does before the dialog shows (EWarning without certifications).
    void Prepare(document::TDocument &Document, bool RestrictToCurrent = false);
    lombardia::TAttestatoPrestazioneLombardia *Model() const { return model_.get(); }

    // The upload, replaced by tests; by default the upload dialog.
    std::function<bool(const std::string &File, const std::string &NomeDocumento,
                       const lombardia::TImpostazioniInvio &Impostazioni)>
        Upload;

    QWidget *pnlCertificazione;
    QComboBox *cbCertificazione, *cbEdificio, *cbRichiesta, *cbSubalterno, *cbTipologiaIntervento,
        *cbSottoTipologia, *cbPeriodoCostruzione, *cbIntervalloCostruzione;
    QTabWidget *pcMain, *pcSubalterno;
    QLineEdit *edNumeroPiani, *edTargaturaImpianto, *edSezione, *edFoglio, *edParticella, *edIndirizzo, *edCivico,
        *edCAP, *edComune, *edProvincia, *edPiano, *edInterno, *edLatitudine, *edLongitudine, *edRichiestaAltro,
        *edAnnoIntervento, *edCodiceISTATAPE, *edCodiceAPE, *edAnnoAPE, *edAnnoCostruzione;
    QCheckBox *cbTargaturaImpianto, *cbSopralluoghi, *cbDatiProgetto, *cbAmministratore, *cbAccesso, *cbEsisteAPE;
    QDateEdit *edDataSopralluogo;
    QPlainTextEdit *memoNoteSopralluogo, *memoNoteInvolucro, *memoNoteImpianto, *memoNoteFontiRinnovabili,
        *memoNoteGeneriche, *memoNoteCertificato, *memoDescrizioneIntervento;
    QWidget *pnlTargatura, *pnlSopralluogo, *pnlCodiceAPE, *pnlAnnoCostruzione, *pnlIntervallo;
    QGroupBox *gbDettagliProprietario, *gbDettagliIntervento;
    QLabel *lblSottoTipologia;
    QListWidget *GridProprietari, *GridInterventi;
    TSoggettoCertificatoreFrame *frameCertificatore;
    TSoggettoAPEFrame *frameAmministratore, *frameProprietario, *frameResponsabile;
    QPushButton *btnMap, *btnNuovoProprietario, *btnEliminaProprietario, *btnNuovoIntervento,
        *btnEliminaIntervento, *btnApplica, *btnChiudi, *btnInvia, *btnEsportaXML;

    void ApplyChanges();
    // The send: validation, document, upload. Failures are shown.
    void btnInviaClick();
    void btnNuovoProprietarioClick();
    void btnEliminaProprietarioClick();
    void btnNuovoInterventoClick();
    void btnEliminaInterventoClick();
    void btnMapClick();

protected:
    // Asks before dropping unapplied changes.
    void reject() override;

private:
    lombardia::TCertificazioneLombardia *Certificazione();
    lombardia::TEdificioLombardia *Edificio();
    lombardia::TSubalternoLombardia *Subalterno();
    lombardia::TRigaLombardia *Proprietario();
    lombardia::TRigaLombardia *Intervento();
    void Fill();
    void FillCertificazione();
    void FillSubalterno();
    void FillProprietari();
    void FillInterventi();
    void FillIntervento();
    void SetModifiedState();
    void Imposta(lombardia::TRigaLombardia *Riga, const std::string &Colonna, const Variant &Valore);
    void LegaTesto(QLineEdit *Edit, std::function<lombardia::TRigaLombardia *()> Riga, const std::string &Colonna,
                   bool Numero = false);
    void LegaMemo(QPlainTextEdit *Edit, std::function<lombardia::TRigaLombardia *()> Riga, const std::string &Colonna);
    void LegaCheck(QCheckBox *Check, std::function<lombardia::TRigaLombardia *()> Riga, const std::string &Colonna);
    void UpdateVisibility();
    bool ConfirmClose();

    document::TDocument *document_ = nullptr;
    std::unique_ptr<lombardia::TAttestatoPrestazioneLombardia> model_;
    int edificio_ = 0, subalterno_ = 0;
    int proprietario_ = -1, intervento_ = -1;
    bool filling_ = false;
    std::vector<std::function<void()>> riempi_;
};

// Gives the building window's sending command its dialog and checks.
void RegistraAttestatoLombardia();

} // namespace kelvo::certificates::ui

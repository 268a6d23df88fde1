#pragma once
// The Piemonte certificate dialog (before the 2015 rules): the registry data
// beyond the project over the certificate's edit buffer
// (certificates/piemonte/AttestatoCertificazionePiemonte.h), the print and the
// "Formato SICEE" export.

#include "certificates/piemonte/AttestatoCertificazionePiemonte.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kelvo::framework::ui {
class TqxDateEdit;
}

namespace kelvo::certificates::ui {

class TdlgAttCertificazionePiemonte : public QDialog {
    Q_OBJECT
public:
    explicit TdlgAttCertificazionePiemonte(QWidget *parent = nullptr);
    ~TdlgAttCertificazionePiemonte() override;

    // Shows the dialog for the document's current certificate; the pending
    // edits are dropped when it closes.
    void Execute(document::TDocument &Document);
    // What Execute does before the dialog shows.
    void Prepare(document::TDocument &Document);
    TAttestatoCertificazionePiemonte *Model() const { return FModel.get(); }

    // The file the export writes without asking (tests); empty: the save dialog.
    QString ExportFileName;

    QTabWidget *Pages;
    QLineEdit *edIndirizzo, *edCivico, *edCAP, *edSezione, *edFoglio, *edParticella, *edSubalterno, *edPiano,
        *edPianiTotali, *edNumeroAppartamenti, *edScala, *edInterno;
    QPlainTextEdit *memoNote;
    QLineEdit *edNomeCo, *edCognomeCo, *edMatricolaCo;
    QPushButton *btnImportaCo, *btnEsportaCo;
    QLineEdit *edAnnoCostruzione, *edAnnoRistrutturazione;
    QPlainTextEdit *memoTipologia;
    QComboBox *cbMotivazione, *cbDatiRedazione;
    QLineEdit *edEPglRagg;
    QLabel *lbUnita;
    QPushButton *btnImportaSub;
    framework::ui::TqxDateEdit *edDataSopralluogo;
    QPlainTextEdit *memoNoteSopralluogo;
    QCheckBox *cbBollino;
    QLineEdit *edBollinoNumero, *edCodiceImpianto, *edAnnoRisc, *edTipoDistribuzione, *edAnnoACS;
    QComboBox *cbClasseRisc, *cbCombustibileRisc, *cbClasseACS, *cbCombustibileACS;
    QPushButton *btnStampa, *btnEsporta, *btnApplica, *btnAnnulla;

    // A subject dragged from the subjects archive window onto the
    // co-certifier's name or surname: whether it is accepted, and (Apply) imported.
    bool DropSoggetto(const QMimeData *Data, bool Apply);
    std::function<db::TDataSet *(const QMimeData &)> SoggettoTrascinato;

    void Stampa();
    void Esporta();
    void Applica();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    document::TDocument *FDocument = nullptr;
    std::unique_ptr<TAttestatoCertificazionePiemonte> FModel;
    bool FLoading = false;

    void BuildPages();
    void Fill();
    void UpdateState();
    // A column of the buffer set from a control; a refused value is reported.
    void SetCert(const char *Campo, const Variant &Valore);
    void SetGen(const char *Campo, const Variant &Valore);
    void SetCatasto();
    bool AskSave();
    void Warn(const QString &Text);
    // The datasets stored; false (the failure shown) when the post failed.
    bool Salva();
};

// Registers the dialog as the building window's certificate target of the
// Piemonte method before the 2015 rules.
void RegistraAttestatoPiemonte();

} // namespace kelvo::certificates::ui

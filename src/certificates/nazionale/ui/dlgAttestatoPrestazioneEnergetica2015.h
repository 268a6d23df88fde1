#pragma once
// The national 2015 certificate dialog: the pages of the certificate record
// over the certificate's edit buffer (certificates/nazionale/AttestatoPrestazioneEnergetica2015.h),
// with print and the standard XML export.

#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kelvo::framework::ui {
class TqxDateEdit;
}

namespace kelvo::certificates::ui {

class TAttestatoPrestazioneEnergetica2015Form : public QDialog {
    Q_OBJECT
public:
    explicit TAttestatoPrestazioneEnergetica2015Form(QWidget *parent = nullptr);
    ~TAttestatoPrestazioneEnergetica2015Form() override;

    // Shows the dialog for the document's current certificate; mode 1 APE, 0 AQE.
    void Execute(document::TDocument &Document, int Mode);
    // What Execute does before the dialog shows.
    void Prepare(document::TDocument &Document, int Mode);
    TAttestatoPrestazioneEnergetica2015 *Model() const { return FModel.get(); }

    // The file the export writes without asking (tests); empty: the save dialog.
    QString ExportFileName;
    // The schema of the complete file; empty: the copy beside the program.
    std::string CompleteSchemaFile;
    // The schema the standard export validates against.
    static std::string SchemaFile();

    QTabWidget *Pages;
    QLineEdit *edCodice, *edIndirizzo, *edCivico, *edCAP, *edComune, *edProvincia, *edPiano, *edInterno,
        *edLatitudine, *edLongitudine, *edRichiesta, *edNumeroAppartamenti, *edAnnoCostruzione;
    framework::ui::TqxDateEdit *edDataRilascio, *edDataScadenza, *edDataSopralluogo;
    QCheckBox *cbSopralluogo;
    QComboBox *cbRichiesta;
    QRadioButton *rbOggetto1, *rbOggetto2, *rbOggetto3;
    QLabel *lbFoto;
    QPushButton *btnCaricaFoto, *btnCancellaFoto;
    QTableWidget *Grid1, *Grid2, *GridImpianti;
    QPushButton *btnEliminaIntervento, *btnSvuotaPER;
    QLineEdit *edCognome, *edNome, *edIndirizzoCert, *edCivicoCert, *edComuneCert, *edTelefono, *edEmail, *edTitolo,
        *edOrdine;
    QRadioButton *rbTipo1, *rbTipo2, *rbTipo4;
    QRadioButton *rbProgetto, *rbRilievo;
    QPlainTextEdit *memoDichiarazione, *memoNote;
    QPushButton *btnMappa;
    QLabel *lbIlluminazione;
    QComboBox *cbTipologiaIll;
    QLineEdit *edAnnoIlluminazione, *edPotenzaIlluminazione, *edSupTelaio, *edSupVetro;
    QTableWidget *GridEdifici;
    // The certified units of the current building and the cadastral unit
    // numbers of the current unit.
    QTableWidget *GridUnita, *GridSubalterni;
    QPushButton *btnAggiungiSubalterno, *btnEliminaSubalterno;
    QTableWidget *GridElettrici, *GridVentilazione;
    QLabel *lbTermici, *lbElettrici, *lbVentilazione;
    QComboBox *cbTipologiaEdilizia, *cbCaratteristicheCostruttive, *cbCopertura, *cbStruttura, *cbTelaio, *cbVetro,
        *cbOmbreggiatura;
    QPushButton *btnStampa, *btnApplica, *btnAnnulla, *btnEsportaXML, *btnEsportaXMLEsteso;

    // A subject dragged from the subjects archive window onto the certifier's
    // surname or name: whether it is accepted, and (Apply) imported.
    bool DropSoggetto(const QMimeData *Data, bool Apply);
    // The subject record a drag carries (nullptr: none); by default the current
    // item of the open subjects archive window when the drag started from it.
    std::function<db::TDataSet *(const QMimeData &)> SoggettoTrascinato;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

    // What the regional variants of the dialog replace.
    document::TDocument *FDocument = nullptr;
    std::unique_ptr<TAttestatoPrestazioneEnergetica2015> FModel;
    bool FLoading = false;
    // The certificate model of the dialog (Prepare creates it).
    virtual std::unique_ptr<TAttestatoPrestazioneEnergetica2015> NuovoModello(document::TDocument &Document, int Mode);
    // The controls from the buffer.
    virtual void Fill();
    virtual void EsportaXMLEsteso();
    void UpdateState();
    void SetCert(const char *Field, const Variant &Value);
    // Saves, asks the missing data and the file, writes it through Scrivi and
    // shows the message it gives (or the failure).
    void Esporta(bool Esteso, const std::function<QString(const std::string &)> &Scrivi);
    void Warn(const QString &Text);

private:
    void BuildPages();
    void FillGrids();
    void FillPhoto();
    void SetGen(const char *Field, const Variant &Value);
    void GridChanged(int Row, int Column, bool Achievable);
    bool ConfirmMissing(bool CanContinue, bool Extended = false);
    bool AskSave();
    void Stampa();
    void EsportaXML();
    void CaricaFoto();
    void CancellaFoto();
    void FillEdifici();
    void SaveEdifici();
    bool FEdificiModificati = false;
    bool FImpiantiModificati = false;
    void SaveImpianti();
    // The unit numbers typed in the window, kept until "Applica" (ID 0: a new row).
    struct TNumeroSubalterno {
        int ID;
        QString Numero;
    };
    std::map<int, std::vector<TNumeroSubalterno>> FSubalterni;
    std::vector<int> FSubalterniEliminati;
    bool FSubalterniModificati = false;
    struct TUnitaCertificata {
        int ID, Edificio;
        QString Nome;
    };
    std::vector<TUnitaCertificata> FUnita;
    void LoadSubalterni();
    void FillUnita();
    void FillSubalterni();
    void SaveSubalterni();
    int UnitaCorrente() const;
    void FillImpiantiElettrici();
};

// Registers the dialog as the building window's certificate target for the
// 2015 rules.
void RegistraAttestato2015();

} // namespace kelvo::certificates::ui

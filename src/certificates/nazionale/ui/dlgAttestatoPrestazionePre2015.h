#pragma once
// The certificate dialog of documents calculated under the rules before 2015
// (APE and AQE): the pages over the certificate model
// (certificates/nazionale/AttestatoPrestazionePre2015.h), with its print.

#include "certificates/nazionale/AttestatoPrestazionePre2015.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QMimeData;
class QVBoxLayout;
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
class TDocumentFormBase;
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
    virtual void Fill();

    // The subject record a drag carries (nullptr: none); by default the
    // current item of the open subjects archive window when the drag started
    // from it. The owners grid, the subjects' names and the certifier's
    // surname and name take it.
    std::function<db::TDataSet *(const QMimeData &)> SoggettoTrascinato;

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

    // --- what a regional dialog replaces
    virtual std::unique_ptr<TAttestatoPrestazioneEnergetica> NuovoModello(document::TDocument &Document, bool IsAPE);
    virtual void BuildPages();
    // The title and the first page, then Fill.
    virtual void Mostra();
    // Makes the certificate's print and hands it to the document window's
    // preview (none: the print is made and dropped).
    virtual void ApriAnteprima(framework::ui::TDocumentFormBase *Finestra);

    // --- what the pages are built from
    enum class TOrigine { Certificazione, DatiGenerali, Certificatore, Proprietario };
    struct TLegame {
        QWidget *Widget;
        TOrigine Origine;
        std::string Colonna;
    };
    // An edit bound to the column (Memo: a plain-text memo, checked for
    // spelling while typed with Ortografia; a yes/no column: a check box).
    QWidget *Campo(TOrigine Origine, const std::string &Colonna, bool Memo = false, bool Ortografia = false);
    // A caption and its control on row Riga of the grid.
    static void Riga(QGridLayout *Grid, int Riga, const char *Caption, QWidget *Widget, int Col = 0, int Span = 1);
    // The cadastral grid with its "Aggiungi" and "Elimina" buttons, from row R on; Colonne in grid order.
    void CreaGrigliaCatastale(QGridLayout *Grid, int &R, const QStringList &Intestazioni,
                              const std::array<const char *, 5> &Colonne);
    // The owners page: the grid, its four buttons and the group of the current
    // owner, whose fields Campi lays out.
    QWidget *CreaPaginaProprietari(const std::function<void(QGridLayout *)> &Campi);
    // A designer's, the builder's or the works director's group.
    QGroupBox *CreaGruppoSoggetto(const char *Titolo, const std::string &Colonna, const char *Importa,
                                  const char *Esporta, bool Fax);
    // "Stampa", "Applica", "Annulla" below the pages.
    void CreaPulsanti(QVBoxLayout *Main);
    // The two radio buttons of the input data.
    void CollegaDatiIngresso();
    // Subjects dragged onto the widget go to the column (of the shown
    // certifier for that origin); "" with Proprietario: a new owner.
    void AccettaSoggetto(QWidget *Target, TOrigine Origine, const std::string &Colonna);

    std::string Colonna(const TLegame &L) const;
    Variant ValoreLegame(const TLegame &L) const;
    void Scrivi(const TLegame &L, const QString &Testo);
    // The bound edits, from the model.
    void FillLegami();
    void FillProprietari();
    void FillCatastali();
    void UpdateState();
    void Warn(const QString &Text);
    bool Guarded(const std::function<void()> &Action);
    bool AskSave();
    void ImportaSoggetto(const std::string &Colonna);
    void EsportaSoggetto(const std::string &Colonna);

    document::TDocument *FDocument = nullptr;
    std::unique_ptr<TAttestatoPrestazioneEnergetica> FModel;
    std::vector<TLegame> FLegami;
    std::array<const char *, 5> FColonneCatastali{};
    bool FFilling = false;
    bool FChiudi = false;  // "Annulla" reads "Chiudi" once something changed

private:
    void Crea(document::TDocument &Document, bool IsAPE);
    void FillInterventi();
    void ReadInterventoCell(QTableWidget *Grid, int Row, int Column);
    void ImportaComune(bool Proprietario);
    void ImportaDichiarazione();
    void ImportaInterventi();
};

// Registers the dialog as the output target "TAttestatoPrestazioneEnergeticaForm".
void RegistraAttestatoPre2015();

} // namespace kelvo::certificates::ui

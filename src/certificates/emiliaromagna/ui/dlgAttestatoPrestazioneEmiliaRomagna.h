#pragma once
// The window of the Emilia-Romagna certificate of the rules before 2015: the
// certificate's register codes on five pages (general, building, heating,
// cooling, hot water), the cadastral and improvement rows (the measures of
// an improvement scenario imported), the print and the register file (the
// missing data listed first). It only shows the model: the presets are
// stored as it opens, what is typed afterwards waits in the model's edit
// buffer; "Applica", "Stampa" and "Esporta XML ..." store it, "Annulla" and
// closing the window ask whether to keep it.

#include "certificates/emiliaromagna/AttestatoPrestazioneEmiliaRomagna.h"
#include "certificates/emiliaromagna/dmStampaAttestatoPrestazioneEmiliaRomagna.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace kelvo::certificates::ui {

class TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm : public QDialog {
    Q_OBJECT
public:
    explicit TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm(QWidget *parent = nullptr);
    ~TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm() override;

    // The model on the document's current certification, prepared and shown
    // (not modal); Execute adds the modal loop and cancels what is pending.
    void Apri(document::TDocument &Document, emiliaromagna::TArchiveEmiliaRomagna *Archivio);
    void Execute(document::TDocument &Document, emiliaromagna::TArchiveEmiliaRomagna *Archivio);
    emiliaromagna::TAttestatoPrestazioneEmiliaRomagna *Modello() const { return FModel.get(); }

    // The controls by the column they edit (nullptr when there is none).
    QComboBox *Combo(const std::string &Colonna) const;
    QLineEdit *Testo(const std::string &Colonna) const;
    QDateEdit *Data(const std::string &Colonna) const;

    QTabWidget *Pages = nullptr;
    // Heating, cooling, hot water (set by the calculation), artificial lighting.
    QCheckBox *cbDotazione[4] = {};
    QCheckBox *cbDatiAggiuntivi = nullptr;
    QTableWidget *GridCatastali = nullptr, *GridInterventi = nullptr;
    QWidget *pnlIntervento = nullptr, *pnlTitolo = nullptr, *pnlACS = nullptr, *pnlSottoMetodo = nullptr;
    QWidget *pnlCopertura = nullptr, *pnlBasamento = nullptr;
    QWidget *pagRiscaldamento = nullptr, *pagRaffrescamento = nullptr, *pagACS = nullptr, *pagSoggetti = nullptr;
    // The calculation's figures, read-only: the closures' transmittances
    // (vertical, roof, floor, windows: U and mean U), each service's power
    // and efficiency (heating, cooling, hot water), the CO2 emissions.
    QLineEdit *edU[4] = {}, *edUMedia[4] = {};
    QLineEdit *edPotenza[3] = {}, *edRendimento[3] = {};
    QLineEdit *edCO2 = nullptr;
    QPlainTextEdit *memoNote = nullptr;
    // The building's owners, one a line, surname first.
    QPlainTextEdit *memoProprietario = nullptr;
    QPushButton *btnImportaInterventi = nullptr;
    QPushButton *btnStampa = nullptr, *btnEsportaXML = nullptr, *btnApplica = nullptr, *btnAnnulla = nullptr;
    // The import and export buttons of a subject's name column.
    QPushButton *ImportaSoggetto(const std::string &Colonna) const;
    QPushButton *EsportaSoggetto(const std::string &Colonna) const;

    // Refills every control from the model's buffer.
    void Fill();
    // "Stampa"'s print module: the edits applied, the certificate built from
    // them; EWarning without a calculation.
    std::unique_ptr<TStampaAttestatoPrestazioneEmiliaRomagna> CreaStampa();

    // The register's namespace for the file; the settings' value unless set.
    std::function<std::string()> NamespaceURI;
    // The subject record a drag carries (nullptr: none); by default the
    // current item of the open subjects archive window when the drag started
    // from it. The six name boxes take its name.
    std::function<db::TDataSet *(const QMimeData &)> SoggettoTrascinato;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct TComboER;
    struct TTestoER;
    void BuildPages();
    QWidget *PaginaGenerale();
    QWidget *PaginaEdificio();
    QWidget *PaginaImpianto(const std::string &Suffisso, bool ACS);
    QWidget *PaginaBase();
    QWidget *PaginaSoggetti();
    QWidget *PaginaInterventi();
    QTableWidget *NuovaGriglia(QVBoxLayout *Layout, const char *Nome, const char *Titolo, bool Catastali);
    QComboBox *NuovoCombo(const std::string &Colonna, const std::string &Dataset, QWidget *Pagina, int Riga,
                          const char *Etichetta, bool ConAltro);
    QLineEdit *NuovoTesto(const std::string &Colonna, QWidget *Pagina, int Riga, const char *Etichetta,
                          bool Generale = false, bool Intero = false);
    // A read-only figure of the calculation at that row and column of the page.
    QLineEdit *NuovoValore(QWidget *Pagina, int Riga, int Colonna, const char *Etichetta);
    void PulsantiSoggetto(QWidget *Pagina, int Riga, const std::string &Colonna);
    void ImportaDaArchivio(const std::string &Colonna);
    // Writes the subject record's name into the column's box.
    void ImportaNome(const std::string &Colonna, db::TDataSet &Dati);
    void EsportaInArchivio(const std::string &Colonna);
    void FillValori();
    // Asks "Si conferma la modifica dei dati ?" while something is pending:
    // false to stay, true to close (Yes applies first).
    bool ConfermaChiusura();
    QDateEdit *NuovaData(const std::string &Colonna, QWidget *Pagina, int Riga, const char *Etichetta);
    void RiempiCombo(TComboER &C);
    void FillRighe();
    void LeggiRiga(QTableWidget *Grid, int Row, int Column);
    void UpdateState();
    bool Guarded(const std::function<void()> &Action);
    void Stampa();
    void EsportaXML();
    void ImportaInterventi();

    std::unique_ptr<emiliaromagna::TAttestatoPrestazioneEmiliaRomagna> FModel;
    std::vector<std::unique_ptr<TComboER>> FCombo;
    std::vector<std::unique_ptr<TTestoER>> FTesti;
    std::vector<std::pair<std::string, QDateEdit *>> FDate;
    std::vector<std::pair<std::string, std::pair<QPushButton *, QPushButton *>>> FPulsantiSoggetto;
    bool FFilling = false;
};

// Registers the window as the output target "TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm"
// and the additional-data report as "TStampaDatiAggiuntiviSACE".
void RegistraAttestatoEmiliaRomagna();

} // namespace kelvo::certificates::ui

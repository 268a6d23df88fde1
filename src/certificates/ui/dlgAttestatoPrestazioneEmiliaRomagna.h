#pragma once
// The window of the Emilia-Romagna certificate of the rules before 2015: the
// certificate's register codes on five pages (general, building, heating,
// cooling, hot water), the cadastral and improvement rows (the measures of
// an improvement scenario imported), the check of the
// missing data and the register file. It only shows the model: presets and
// edits stay in the model's edit buffer, "OK" and "Applica" store them,
// "Annulla" and closing the window leave every table as it was.

#include "certificates/AttestatoPrestazioneEmiliaRomagna.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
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
    QCheckBox *cbDotazione[3] = {};  // heating, cooling, hot water
    QCheckBox *cbDatiAggiuntivi = nullptr;
    QTableWidget *GridCatastali = nullptr, *GridInterventi = nullptr;
    QWidget *pnlIntervento = nullptr, *pnlTitolo = nullptr, *pnlACS = nullptr, *pnlSottoMetodo = nullptr;
    QPushButton *btnImportaInterventi = nullptr;
    QPushButton *btnVerifica = nullptr, *btnEsportaXML = nullptr, *btnOK = nullptr, *btnAnnulla = nullptr,
                *btnApplica = nullptr;

    // Refills every control from the model's buffer.
    void Fill();

    // The register's namespace for the file; the settings' value unless set.
    std::function<std::string()> NamespaceURI;

private:
    struct TComboER;
    struct TTestoER;
    void BuildPages();
    QWidget *PaginaGenerale();
    QWidget *PaginaEdificio();
    QWidget *PaginaImpianto(const std::string &Suffisso, bool ACS);
    QWidget *PaginaRighe();
    QComboBox *NuovoCombo(const std::string &Colonna, const std::string &Dataset, QWidget *Pagina, int Riga,
                          const char *Etichetta, bool ConAltro);
    QLineEdit *NuovoTesto(const std::string &Colonna, QWidget *Pagina, int Riga, const char *Etichetta);
    QDateEdit *NuovaData(const std::string &Colonna, QWidget *Pagina, int Riga, const char *Etichetta);
    void RiempiCombo(TComboER &C);
    void FillRighe();
    void LeggiRiga(QTableWidget *Grid, int Row, int Column);
    void UpdateState();
    bool Guarded(const std::function<void()> &Action);
    void Verifica();
    void EsportaXML();
    void ImportaInterventi();

    std::unique_ptr<emiliaromagna::TAttestatoPrestazioneEmiliaRomagna> FModel;
    std::vector<std::unique_ptr<TComboER>> FCombo;
    std::vector<std::unique_ptr<TTestoER>> FTesti;
    std::vector<std::pair<std::string, QDateEdit *>> FDate;
    bool FFilling = false;
};

// Registers the window as the output target "TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm"
// and the additional-data report as "TStampaDatiAggiuntiviSACE".
void RegistraAttestatoEmiliaRomagna();

} // namespace kelvo::certificates::ui

#pragma once
// The page of a certification node (tree kind 149): the dwelling units the
// certificate covers and, under the 2015 rules, the descriptive data of the
// technical report (Certificazioni_Legge10) in tabs. The window binds it to
// the datasets Certificazioni and Certificazioni_Subalterni.

#include "document/dmDocument.h"
#include "framework/ui/framePageBase.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace kelvo::editor::ui {

class TEdificioCertificazioneFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    // The document is that of the owner's document window.
    explicit TEdificioCertificazioneFrame(QWidget *owner = nullptr);
    // The document given (the building window sets it before the page is built).
    TEdificioCertificazioneFrame(document::TDocument &Document, QWidget *owner = nullptr);
    ~TEdificioCertificazioneFrame() override;

    // dataSets: the certification row (Certificazioni) and its units
    // (Certificazioni_Subalterni).
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    void RefreshPage() override;

    // Adds the dwelling unit after the grid's current row: "Subalterno già
    // presente." (warning) when it is listed already. The callback of the
    // dwelling-units import window and of a drop on the page.
    void AddSubalterno(int SubalternoID);
    // Swaps the current unit with its neighbour (-1 up, +1 down).
    void MoveSubalterno(int Direzione);
    // Asks "Eliminare il subalterno selezionato?" and deletes the current unit.
    void btnEliminaSubClick();
    // Whether a unit was added or deleted since the row was last in browse state.
    bool SubalterniModificati() const { return subalterniModificati_; }

    // The import window of the document's dwelling units, supplied by the
    // archives (it calls AddSubalterno); without one the import button is hidden.
    static void RegistraImportaSubalterni(std::function<void(TEdificioCertificazioneFrame &)> Importa);

    // Controls the tests look at.
    QTabWidget *Schede = nullptr;
    QTableView *GridView = nullptr;
    QPushButton *btnImportaSub = nullptr, *btnEliminaSub = nullptr, *btnSpostaSuSub = nullptr,
                *btnSpostaGiuSub = nullptr, *btnDatiCeleste = nullptr;
    QWidget *PanelRiflettanza = nullptr; // DescrizioneRiflettanza with its label
    QWidget *PanelN50 = nullptr;         // n50BDT (Trento)
    // A report-data control by column name (nullptr when none).
    QWidget *Controllo(const std::string &Colonna) const;
    // Its row (label and control), hidden and shown together.
    QWidget *Riga(const std::string &Colonna) const;

private:
    void Costruisci();
    void RiempiSubalterni();
    void AggiornaPulsanti();
    void AggiornaDipendenti();
    void AggiornaContabilizzazione();
    int CertificazioneID() const;

    document::TDocument *document_ = nullptr;
    db::TDataSet *certificazioni_ = nullptr;
    db::TDataSet *subalterni_ = nullptr;
    db::TDataSource dsLegge10_;
    db::TDataSource dsSubalterni_;
    std::unique_ptr<db::TDataLink> linkCertificazione_;
    std::unique_ptr<db::TDataLink> linkSubalterni_;
    QStandardItemModel *modelSubalterni_ = nullptr;
    std::map<std::string, QWidget *> controlli_;
    std::map<std::string, QWidget *> righe_;
    bool subalterniModificati_ = false;
    bool aggiornando_ = false;
    bool chiusura_ = false;
    int certificazioneMostrata_ = 0;
};

} // namespace kelvo::editor::ui

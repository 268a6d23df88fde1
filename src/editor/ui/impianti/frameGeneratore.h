#pragma once
// The pages of a thermal generator (a row of GeneratoriTermici): the common
// base with the general data, fuel and distribution tabs, the detail pages
// of the generator kinds, and the host page that shows the detail page of
// the row's Tipologia. The rules behind the buttons live in
// editor/GeneratoriRegole.h.

#include "editor/GeneratoriTabelle.h"
#include "framework/ui/framePageBase.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QWidget;
class QFormLayout;
class QHBoxLayout;

namespace kelvo::framework::ui {
class TArchiveFormBase;
}
namespace kelvo::archives::ui {
class TScreenTipHolder;
}

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TGeneratoreFrameBase : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TGeneratoreFrameBase(QWidget *owner = nullptr);
    ~TGeneratoreFrameBase() override;

    QList<QWidget *> GetReadOnlyExceptions() override;
    // The generator dataset first, the fuels second (the document's
    // Combustibili when not given).
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;

    virtual void SetPageTitle(const QString &text);
    virtual void ShowFuel(const Variant &fuel);
    virtual bool HidesDistribution() { return true; }
    virtual void UpdateTabs();
    virtual int GetAllowedServices() { return 3; }
    // Not 0: the fuels archive opened for import offers electricity too.
    virtual int GetFuelImportMode() { return 0; }
    // Opens the fuels archive as the import window; its "Importa" takes the
    // focused fuel into the page's fuels (electricity as it is) and makes
    // it the generator's.
    void btnImportCombustibileClick();
    void ImportFuelFromArchive();

    int GetTipo();
    bool IsBiomassFuel();
    void ShowCurrentFuel();
    // The generator's picture, and whether it can be deleted.
    void MostraFigura();
    document::TDocument *Documento() const { return document_; }

    QLabel *PanelTop = nullptr;
    // "Escludi dalle verifiche": shown on a document's page when the checks ask for it.
    QCheckBox *cbEscludi = nullptr;
    QTabWidget *pcMain = nullptr;
    QWidget *tabGenerale = nullptr, *tabDatiTecnici = nullptr, *tabAccumulo = nullptr;
    QComboBox *cbTipoSistema = nullptr;
    QLineEdit *edModello = nullptr, *edMarca = nullptr, *edSchedaTecnica = nullptr, *edCombustibile = nullptr;
    QPushButton *btnSchedaTecnica = nullptr, *btnImportCombustibile = nullptr;
    QPushButton *btnLoadImage = nullptr, *btnDeleteImage = nullptr, *btnInfo = nullptr;
    QLabel *imImmagine = nullptr;
    archives::ui::TScreenTipHolder *btnHelpInfoDiagnosi = nullptr;
    QHBoxLayout *pnlCombustibile = nullptr;
    QPlainTextEdit *dbreNote = nullptr;
    QLineEdit *cePotenzaCircolatore = nullptr, *cePotenzaScambiatore = nullptr;
    QWidget *pnlScambiatore = nullptr;
    // The technical-data tab's form, where each kind adds its controls.
    QFormLayout *DatiTecnici = nullptr;
    QGroupBox *grpEdificio = nullptr;
    QFormLayout *DatiEdificio = nullptr;

    db::TDataSource dsCombustibile;
    // Asks a number of a grid command (caption, label, in out value); false
    // on Cancel. The number dialog unless replaced.
    std::function<bool(const QString &caption, const QString &label, double &value)> AskNumber;

protected:
    // The group of what only a project's generator has, made on first use at
    // the end of the technical tab (or of the form given); shown only on a
    // document's page.
    QFormLayout *FormEdificio(QFormLayout *where = nullptr);
    QCheckBox *Spunta(QFormLayout *form, const QString &caption, const std::string &field);
    // The number dialog between the bounds (no maximum when it is 0); EAbort on Cancel.
    double ChiediNumero(const QString &caption, const QString &label, double maximum, double minimum, int decimals,
                        const QString &unit, double value);
    // One field of the row changed (typed, chosen or written by the page).
    virtual void FieldChanged(const db::TField &) {}
    // Adds a bound number box to a form, optionally with a "calculate"
    // button running Calcola under the page's guard.
    QLineEdit *Numero(QFormLayout *form, const QString &caption, const std::string &field,
                      const char *buttonName = nullptr, std::function<void()> Calcola = nullptr);
    QComboBox *Scelta(QFormLayout *form, const QString &caption, const std::string &field,
                      const std::vector<std::pair<int, QString>> &rows);
    // The same with a first choice that stands for Null.
    QComboBox *SceltaConNullo(QFormLayout *form, const QString &caption, const std::string &field,
                              const QString &nullo, const std::vector<std::pair<int, QString>> &rows);
    // A screen tip beside a control of a form row (or at the end of a layout).
    archives::ui::TScreenTipHolder *Suggerimento(QWidget *control, const QString &title, const QString &text);
    // A project under the 2015 rules whose checks include bit 0 of
    // TipoVerifica: the pages show what those checks ask for.
    bool VerificheDM2015();
    // Commits what is typed, then runs the action; its refusal is shown.
    void Esegui(const std::function<void()> &action);
    // A whole-record change (another row, a reload).
    virtual void RecordChanged() {}
    // The row went into or out of edit.
    virtual void StateChanged() {}

    void hideEvent(QHideEvent *event) override;
    // The kinds that never offer the exclusion hide it for good.
    void NascondiEscludi() { escludiNascosto_ = true; }
    bool binding_ = false;
    std::vector<QPushButton *> calcButtons_;

private:
    class TLink;
    std::unique_ptr<TLink> link_;
    document::TDocument *document_ = nullptr;
    QPointer<framework::ui::TArchiveFormBase> paletta_;
    bool escludiNascosto_ = false;
    bool baseBound_ = false;
};

// Combustion generator (Tipologia 1).
class TGeneratoreStandardFrame : public TGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TGeneratoreStandardFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    bool HidesDistribution() override;
    // The loading kind is asked of a biomass fuel only.
    void ShowFuel(const Variant &fuel) override;
    // By the stored method, or by the one just chosen.
    void UpdateMethodControls();
    void UpdateMethodControls(int metodo);

    // The generation efficiency's calculator of the fuel (writes RProd on OK).
    void CalcolaRendimentoGenerazione(bool biomassa, const Variant &tProgetto, bool rapportoSoppresso);

    // On a project's page: the hot-water and no-load-loss options by the services.
    void UpdateAcsOptions();
    void UpdateNoLoadLossOption();

    QComboBox *cbMetodo = nullptr;
    QTabWidget *pcParametri = nullptr;
    // A project's generator only.
    QWidget *tabEmissione = nullptr;
    QPlainTextEdit *dbmSistemaEmissione = nullptr;
    QCheckBox *cbCalcoloAcsSeparato = nullptr, *cbPerditeCaricoNullo = nullptr, *cbGenCombustionePn10 = nullptr;
    archives::ui::TScreenTipHolder *btnHelpPerditeCaricoNullo = nullptr;
    QWidget *tabGeneratoreB1 = nullptr, *tabGeneratore = nullptr, *tabDatiAggiuntivi = nullptr;
    QWidget *pnlP0 = nullptr, *pnlCondMulti = nullptr;
    // "Tipo caricamento" (bioTipo), for a biomass fuel: a row of the general data.
    QWidget *pnlCaricamento = nullptr;
    QGroupBox *gbEsponente = nullptr, *gbCondensazione = nullptr, *gbMinima = nullptr;

protected:
    void RecordChanged() override;
    void FieldChanged(const db::TField &field) override;

private:
    QFormLayout *formGenerale_ = nullptr;
    double Pn();
    // A value picked from a reference table of the technical archive.
    void ValoreDiRiferimento(const char *caption, const char *table, const char *column, const char *field,
                             bool perdita);
};

// Heat pump (Tipologia 2): the capacity and COP grids over one table
// (pdcDati), the part-load, load-ratio, GUE and monthly source tables, the
// temperature limits and the fuel that follows the machine kind.
class TGeneratorePDCFrame : public TGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TGeneratorePDCFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    bool HidesDistribution() override;
    int GetAllowedServices() override { return 7; }
    // Remembers the last fuel other than electricity.
    void ShowFuel(const Variant &fuel) override;
    void LoadPerformanceData();
    // Writes the grids into the row; runs whenever the row is posted,
    // inserted rows included.
    void SavePerformanceData();
    // The default GUE factors of the operation, asked first when the table
    // holds values of the user's own.
    void ApplicaFattoriGUEDefault(bool modulante);
    // The controls that follow the pump kind, the machine kind, the
    // operation, the services and the correction choices.
    void AggiornaControlli();

    // Grid commands.
    void btnNuovaTfPLRClick();
    void btnEditPLRClick();
    void btnEliminaTfPLRClick();
    void btnNuovoFCaricoClick();
    void btnEditFCaricoClick();
    void EliminaFCaricoClick();
    void btnImpostaAlbedoClick();

    QTableWidget *ViewPotenza = nullptr, *ViewCOP = nullptr, *ViewPLR = nullptr, *ViewCaricoEndo = nullptr,
                 *GridCaricoView = nullptr, *GridTfView = nullptr, *ViewEER = nullptr;
    QTabWidget *tcDati = nullptr, *tcCorrezioni = nullptr;
    QWidget *tabPLR = nullptr, *tabFattore = nullptr, *tabCaricoEndo = nullptr, *tabGUE = nullptr;
    QWidget *pnlTf = nullptr, *pnlFCmin = nullptr, *pnlSorgente = nullptr, *pnlTwEvap = nullptr, *pnlTwCond = nullptr,
            *pnlFattoreCorrettivo = nullptr, *pnlEER = nullptr, *pnlGUE = nullptr;
    QGroupBox *grpRiscaldamento = nullptr, *grpAcqua = nullptr, *grpPrestazioni = nullptr, *grpRaffrescamento = nullptr;
    QCheckBox *cbDatiPLRNoti = nullptr, *cbFDichiarato = nullptr, *cbFDichiaratoGUE = nullptr;
    QLineEdit *edTProg = nullptr;
    const Variant &CombustibileRicordato() const { return ricordato_; }

    // The cooling corrections ("Fattori correttivi EER"): one set of boxes a
    // pump kind; each check box shows its own choices while ticked.
    QGroupBox *grpFattoriEER = nullptr;
    QWidget *pnlEERAriaAria = nullptr, *pnlEERAriaAcqua = nullptr, *pnlEERAcquaAria = nullptr,
            *pnlEERAcquaAcqua = nullptr;
    std::vector<QCheckBox *> spunteEER;

    // On a project's page: the zone the air is drawn from and the service
    // the recovered energy goes to.
    void RefreshZoneList();
    void btnAddZonaClick();
    QWidget *pnlZona = nullptr;
    QComboBox *cbZona = nullptr, *cbServiziRecuperi = nullptr;
    QPushButton *btnAddZona = nullptr;

protected:
    void RecordChanged() override;
    void StateChanged() override;
    void FieldChanged(const db::TField &field) override;

private:
    void CostruisciFattoriEER(QFormLayout *form);
    void ShowGrids();
    void ShowTables();
    void GridEdited(QTableWidget *grid, int row, int column);
    void TableEdited(QTableWidget *grid, int row, int column);
    double ChiediTemperatura(const QString &caption, const QString &label, double value);
    void Modifica();
    int FocusedColumn() const;
    int FocusedRow() const;
    generatori::TPrestazioniPDC tabella_;
    generatori::TDatiPLR plr_;
    generatori::TFattoriCaricoEndo endo_;
    generatori::TFattoriGUE gue_{};
    std::array<generatori::TCella, 12> tf_{};
    std::array<generatori::TCella, 4> eer_{};
    // The tables the user changed since they were read: only those are written.
    bool plrCambiati_ = false, endoCambiati_ = false, gueCambiati_ = false, tfCambiati_ = false, eerCambiati_ = false;
    Variant ricordato_;
    bool loading_ = false;
};

// Cogeneration (Tipologia 3): performance curve and hourly profile.
class TGeneratoreCogenFrame : public TGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TGeneratoreCogenFrame(QWidget *owner = nullptr);
    bool HidesDistribution() override { return false; }
    void LoadTables();
    void SaveTables();
    bool ActivatePage(bool newlyCreated) override;
    // The curve's commands on the focused row (row 0 when none).
    void btnNuovaTcClick();
    void btnEditTcClick();
    void btnEliminaTcClick();
    // A Stirling engine is offered the typical-day profile only.
    void AggiornaMetodi();
    // The curve type and the curve tab by the method.
    void AggiornaCurva();
    const generatori::TCurvaCogeneratore &Curva() const { return curva_; }

    QTableWidget *ViewCarico = nullptr, *ViewProfilo = nullptr;
    QComboBox *cbTipoMotore = nullptr, *cbMetodoCogen = nullptr, *cbTipoCurva = nullptr;
    QLabel *lblTipoCurva = nullptr;
    QTabWidget *tcTabelle = nullptr;
    QPushButton *btnNuovaTc = nullptr, *btnEditTc = nullptr, *btnEliminaTc = nullptr;
    archives::ui::TScreenTipHolder *tipTipoCurva = nullptr;
    // "Congruità accumulo" (a project's page, not in scenario mode).
    QPushButton *btnCongruita = nullptr;
    void btnCongruitaClick();

protected:
    void RecordChanged() override;
    void StateChanged() override;
    void FieldChanged(const db::TField &field) override;

private:
    void ShowTables();
    int RigaCorrente() const;
    generatori::TCurvaCogeneratore curva_;
    generatori::TProfiloOrario profilo_{};
    bool loading_ = false;
};

// Hot-water heater (Tipologia 5).
class TGeneratoreACSFrame : public TGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TGeneratoreACSFrame(QWidget *owner = nullptr);
    bool HidesDistribution() override { return false; }
    int GetAllowedServices() override { return 2; }
    // Electricity is offered to a heater of the user's own kind.
    int GetFuelImportMode() override { return Campo("TipoApparecchio").IsNullOrEmpty() ? 1 : 0; }
    bool ActivatePage(bool newlyCreated) override;
    void UpdateApparecchio();
    QComboBox *cbTipo = nullptr, *cbVersione = nullptr;
    QLineEdit *ceRProdW = nullptr;

protected:
    void RecordChanged() override
    {
        eraUtente_ = false;
        UpdateApparecchio();
    }

private:
    bool updating_ = false;
    // The efficiency box showed a typed value at the last update.
    bool eraUtente_ = false;
};

// Solar thermal (Tipologia 7).
class TGeneratoreSTFrame : public TGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TGeneratoreSTFrame(QWidget *owner = nullptr);
    bool HidesDistribution() override { return false; }
    void UpdateTabs() override;
    bool ActivatePage(bool newlyCreated) override;
    void UpdateCollettore(bool write);
    // The services decide the typologies offered and the monthly tabs shown.
    void UpdateServizi(bool write);
    void UpdateMetodo();
    void btnOrientamentoClick();
    // The four monthly energies from the row, and back at posting.
    void LoadMonthlyGrid();
    void SaveMonthlyGrid();
    QComboBox *cbMetodoCalcolo = nullptr, *cbTipoCollettore = nullptr, *cbTipologiaSolare = nullptr,
              *cbTipoTubazioni = nullptr;
    std::vector<QLineEdit *> coefficienti;
    QLineEdit *ceInclinazione = nullptr, *ceOrientamento = nullptr;
    QPushButton *btnOrientamento = nullptr, *SpeedButton1 = nullptr;
    // The calculated method's page and the manual one.
    QStackedWidget *Panel1 = nullptr;
    QWidget *tabSintetico = nullptr, *tabAnalitico = nullptr;
    QTabWidget *pcCalcolo = nullptr;
    QWidget *tabRiscaldamento = nullptr, *tabAcqua = nullptr;
    QTableWidget *ViewESTH = nullptr, *ViewQAuxH = nullptr, *ViewESTW = nullptr, *ViewQAuxW = nullptr;
    // Replaces the orientation picker (tests); false on Cancel.
    std::function<bool(double &)> AskOrientamento;

    // On a project's page: the monthly albedo and the installation kinds.
    void ShowAlbedo();
    void ReadAlbedo();
    void btnImpostaAlbedoClick();
    QWidget *tabIntegrazione = nullptr;
    QComboBox *cbTipoInstallazione = nullptr, *cbTipoSupporto = nullptr;
    QTableWidget *GridAlbedo = nullptr;
    QLineEdit *ceAlbedoMedio = nullptr;
    QPushButton *btnImpostaAlbedo = nullptr;
    // Replaces the albedo dialog (tests); false on Cancel.
    std::function<bool(std::array<double, 12> &)> AskAlbedo;

protected:
    void RecordChanged() override;
    void StateChanged() override;
    void FieldChanged(const db::TField &field) override;

private:
    void AggiornaMediaAlbedo();
    // What the row holds, shown again after a post, a cancel or another row.
    void MostraRegistrato();
    bool albedoGuard_ = false;
    bool gridGuard_ = false;
};

// District heating (4) and electric generator (6): the base and a few fields.
class TGeneratoreTeleFrame : public TGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TGeneratoreTeleFrame(QWidget *owner = nullptr);
    bool HidesDistribution() override { return false; }
};
class TGeneratoreElettricoFrame : public TGeneratoreFrameBase {
    Q_OBJECT
public:
    explicit TGeneratoreElettricoFrame(QWidget *owner = nullptr);
    bool HidesDistribution() override { return false; }
};

// The page of a generator node: shows the detail page of the row's kind.
class TGeneratoreFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TGeneratoreFrame(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    static const framework::ui::TFramedPageClass *GetDetailPageClass(const Variant &Tipologia);
    framework::ui::TMultiPage *MultiPage = nullptr;

private:
    std::vector<db::TDataSet *> sets_;
    bool editable_ = true;
};

// Registers the generator page for the generator nodes of the building
// editor; call once at start-up, before the first building window opens.
void RegistraPagineGeneratori();

} // namespace kelvo::editor::ui

#pragma once
// The thermal zone page (tree kind 125): the envelope with its formula
// fields and calculators, the classification and what it shows, the
// "Impianto" tab, the plants serving the zone and the emission and
// regulation subsystems of heating, hot water and cooling. A zone outside
// any dwelling unit shows only its design temperatures and classification.
// The rules live in editor/EdificioZona.h; the page is thin.

#include "editor/DiagnosiZona.h"
#include "editor/EdificioZona.h"
#include "framework/ui/framePageBase.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTableWidget;

namespace kelvo::framework::ui {
class TArchiveFormBase;
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

class TDistribuzioneFrame;
class TRilascioArchivio;
class TVentilazioneFrame;

class TEdificioZonaFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioZonaFrame(QWidget *owner = nullptr);
    TEdificioZonaFrame(document::TDocument &Document, QWidget *owner = nullptr);
    ~TEdificioZonaFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    QList<QWidget *> GetReadOnlyExceptions() override;

    // Asks a warning question, Yes or No (a dialog unless replaced).
    std::function<bool(const QString &)> Chiedi;
    // The thermal plant to import: its node ID, 0 for none. Unset, the
    // document's thermal plants open in the import window.
    std::function<int()> ScegliCentrale;
    // The fuel of a new non-free load among the document's: its ID, 0 for
    // none. Unset, the fuels archive opens in the import window.
    std::function<int(const std::vector<std::pair<int, std::string>> &)> ScegliCombustibile;
    // The same for the electric plant (the document's electric plants given).
    // Unset, the document's electric plants open in the import window.
    std::function<int(const std::vector<std::pair<int, std::string>> &)> ScegliCentraleElettrica;

    // --- the handlers the buttons run
    void btnCalcolaVClick();
    void btnCalcolaSClick();
    void btnCalcolaSuperficieLordaClick();
    void btnCalcolafRHClick();
    void btnCalcolaGwvClick();
    void btnCalcolaVolumeClick();
    void btnImportCentraleTermicaClick();
    // A data check's row on the n-th heating subsystem: that subsystem shown
    // when the control is one of the subsystem's.
    Q_INVOKABLE void MostraIndiceVerifica(const QString &Controllo, int Indice);
    // The fuel focused in the fuels archive, brought into the document, for a new non-free load.
    void ImportaCombustibileCarico(framework::ui::TArchiveFormBase &Archivio);
    void ImportaCentrale(int IDCentrale);
    void btnDeleteCentraleTermicaClick();
    void SpostaCentrale(bool Su);
    void btnCalcolaPRaffClick();
    void BtnPotAusiliariClick();
    void btnPotAusiliariRaffClick();
    void btnCalcolaCorrezioneEtaEClick();
    void btnImportaCentraleElettricaClick();
    void btnClearCentraleElettricaClick();
    // The electric plant picked in the electric plants window becomes the zone's.
    void ImportaCentraleElettrica(int IDCentrale);
    // The hourly profile of people (0), appliances (1) or lighting (2):
    // its grid becomes the one that takes a profile, and the usage-profiles
    // archive opens in the import window.
    void btnImportaProfiloClick(int Profilo);
    // The profile focused in the usage-profiles window into the grid that takes it.
    void ImportaProfilo(framework::ui::TArchiveFormBase &Archivio);
    // The grid a profile goes to (0 people, 1 appliances, 2 lighting), -1 for none yet.
    int DestinazioneProfilo() const { return destinazioneProfilo_; }
    // The tab of the service's control (0 heating, 1 hot water, 2 cooling).
    void SelezionaSistema(int Servizio, int Scheda);
    bool ChiudiSistema(int Servizio, int Scheda);
    // Writes a formula typed in a formula editor (shown with ",").
    void ScriviFormula(const std::string &Campo, const QString &Testo);
    void FlushEdits() override;

    const TCentraliZona &Centrali() const { return centrali_; }
    document::TDocument *Documento() const { return document_; }

    QStackedWidget *pcZona = nullptr;
    QWidget *tabZonaCalcolata = nullptr, *tabZonaNonCalcolata = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *Dati = nullptr, *tabImpianto = nullptr, *tabCentraleTermica = nullptr, *tabCentraleElettrica = nullptr,
            *CentraleTermica = nullptr, *tabEstivo = nullptr,
            *ACS = nullptr, *Raffrescamento = nullptr, *tabVentilazione = nullptr;
    TVentilazioneFrame *FrameVentilazione = nullptr;
    // The distribution of the system in view, one per service tab.
    TDistribuzioneFrame *FrameDistribuzione[3] = {nullptr, nullptr, nullptr};

    // envelope
    QCheckBox *cbProduzioneACS = nullptr;
    QWidget *pcVolumeACS = nullptr, *pnlAreaLorda = nullptr, *pnlAreaNetta = nullptr, *pnlGwv = nullptr;
    framework::ui::TqxCurrencyEdit *edVolumeAcqua = nullptr, *edfRH = nullptr, *edGwv = nullptr;
    QPushButton *btnCalcolaVolume = nullptr, *btnCalcolaV = nullptr, *btnCalcolaS = nullptr,
                *btnCalcolaSuperficieLorda = nullptr, *btnCalcolafRH = nullptr, *btnCalcolaGwv = nullptr;
    QLineEdit *edVolume = nullptr, *edArea = nullptr, *edAreaLorda = nullptr, *edAreaNetta = nullptr;
    QLineEdit *edVolumeValore = nullptr, *edAreaValore = nullptr, *edAreaLordaValore = nullptr,
              *edAreaNettaValore = nullptr, *edSV = nullptr;
    QComboBox *cbClassificazione = nullptr, *cbSubClassificazione = nullptr;
    QLabel *lblSubClassificazione = nullptr;
    QLineEdit *edTempInvernale = nullptr, *edTempEstiva = nullptr;

    // "Impianto"
    QWidget *pnlRipartizione = nullptr, *pnlImpianto = nullptr;
    framework::ui::TqxCurrencyEdit *edMillesimi = nullptr;
    QStackedWidget *pcLimiteEPacs = nullptr;
    framework::ui::TqxCurrencyEdit *edEPacsNum = nullptr, *edEPacsNumB = nullptr, *edEPacsGiorni = nullptr,
                                   *edEPacsNum2 = nullptr;
    QLabel *lblEPacsNum = nullptr, *lblEPacsParam = nullptr, *lblEPacsGiorni = nullptr, *lblEPacsNum2 = nullptr;
    QComboBox *cbEPacsParam = nullptr;
    QCheckBox *cbRiscaldamentoAssente = nullptr, *cbACSAssente = nullptr, *cbRaffrescamentoAssente = nullptr;

    // plants
    QTableWidget *GridViewCentrale = nullptr;
    QPushButton *btnImportCentraleTermica = nullptr, *btnDeleteCentraleTermica = nullptr,
                *btnSpostaCentraleSu = nullptr, *btnSpostaCentraleGiu = nullptr;
    // A plant dragged from the plants window joins the grid as "Importa" adds it.
    TRilascioArchivio *DropCentrale = nullptr;

    // summer loads: the hourly profiles of people, appliances and lighting
    QTableWidget *grdProfilo[3] = {nullptr, nullptr, nullptr};
    QPushButton *btnImportaProfilo[3] = {nullptr, nullptr, nullptr};
    // A profile dragged from the usage-profiles window onto the grid whose import was asked.
    TRilascioArchivio *DropProfilo[3] = {nullptr, nullptr, nullptr};
    QPushButton *btnCalcolaCaricoSensibile = nullptr, *btnCalcolaCaricoLatente = nullptr, *btnCalcolaDensita = nullptr;
    QComboBox *cbTipoApparecchiature = nullptr, *cbDescrApparecchiature = nullptr;

    // electric plant
    QLineEdit *edCentraleElettrica = nullptr;
    QPushButton *btnImportaCentraleElettrica = nullptr, *btnClearCentraleElettrica = nullptr;
    // An electric plant dragged from the electric plants window onto the tab is linked as "Importa" links it.
    TRilascioArchivio *DropCentraleElettrica = nullptr;

    // subsystems
    db::TDataSource dsSistemi;
    QTabBar *PanelSistemi[3] = {nullptr, nullptr, nullptr};
    QComboBox *cbTerminali = nullptr, *cbAltezzaLocali = nullptr, *cbRegolazione = nullptr,
              *cbCaratteristiche = nullptr, *cbImpianto = nullptr;
    QCheckBox *cbPareteNonIsolata = nullptr, *cbPareteRiflettente = nullptr, *cbArrestoVentilatore = nullptr,
              *cbP = nullptr;
    framework::ui::TqxCurrencyEdit *edREmiss = nullptr, *edRReg = nullptr, *edPe = nullptr, *edNumTerm = nullptr,
                                   *edP = nullptr;
    QLineEdit *edfemb = nullptr;
    QWidget *pnlCorrezione = nullptr;
    framework::ui::TqxCurrencyEdit *edPeACS = nullptr;
    QComboBox *cbTerminaliRaff = nullptr, *cbRegolazioneRaff = nullptr, *cbCaratteristicheRaff = nullptr;
    framework::ui::TqxCurrencyEdit *edREmissRaff = nullptr, *edRRegRaff = nullptr, *edPeRaff = nullptr,
                                   *edNumTermRaff = nullptr, *edPRaff = nullptr;
    QCheckBox *cbArrestoVentilatoreRaff = nullptr;
    QLabel *lblCaratteristiche = nullptr, *lblCaratteristicheRaff = nullptr;
    QPushButton *btnCalcolaPRaff = nullptr, *BtnPotAusiliari = nullptr, *btnPotAusiliariRaff = nullptr,
                *btnCalcolaCorrezioneEtaE = nullptr;

    // energy audit
    db::TDataSource DataSourceDiagnosi;
    QWidget *tabDiagnosi = nullptr;
    QTabWidget *pcDiagnosi = nullptr;
    QComboBox *cbFunzionamento = nullptr, *cbMetodo = nullptr, *cbClasseDensita = nullptr, *cbClasseBACS = nullptr;
    QGroupBox *grpSetPoint = nullptr, *grpMedie = nullptr, *grpFrazioni = nullptr, *grpOccupanti = nullptr,
              *grpApparecchiature = nullptr, *grpRiduzione = nullptr, *grpDatiIlluminazione = nullptr,
              *grpDatiAcqua = nullptr;
    QWidget *pnlDensita = nullptr, *pnlClasseBACS = nullptr;
    framework::ui::TqxCurrencyEdit *edTempSetPointInvernale = nullptr, *edTempSetPointEstiva = nullptr,
                                   *edTempMediaInvernale = nullptr, *edTempMediaEstiva = nullptr,
                                   *edFrazioneOreInvernale = nullptr, *edFrazioneOreEstivo = nullptr;
    QLabel *lblFrazioneInvernale = nullptr, *lblFrazioneEstiva = nullptr, *lblInoccupazioneImpianto = nullptr,
           *lblInoccupazione = nullptr;
    QCheckBox *cbPeriodoInoccupazioneImpianto = nullptr, *cbPeriodoInoccupazione = nullptr,
              *cbEsisteIlluminazione = nullptr, *cbImpiantoControllo = nullptr, *cbCalcoloDettagliato = nullptr;
    QTableWidget *GridInoccupazioneImpianto = nullptr, *GridInoccupazione = nullptr, *GridFattoreSchermature = nullptr,
                 *GridFattoreChiusure = nullptr, *GridOreAccensione = nullptr, *GridTemperaturaAcqua = nullptr,
                 *GridApparecchiatura = nullptr, *GridCarico = nullptr, *GridLampada = nullptr;
    QPushButton *btnCalcolaTempMediaInvernale = nullptr, *btnCalcolaTempMediaEstiva = nullptr,
                *btnCalcolaFrazioneInvernale = nullptr, *btnCalcolaFrazioneEstiva = nullptr,
                *btnCalcolaContributo = nullptr, *btnCalcolaFattoreRiduzione = nullptr,
                *btnNuovaApparecchiatura = nullptr, *btnEliminaApparecchiatura = nullptr, *btnNuovoCarico = nullptr,
                *btnEliminaCarico = nullptr, *btnImpostaFattoreSchermature = nullptr,
                *btnImpostaFattoreChiusure = nullptr, *btnImpostaOreAccensione = nullptr, *btnNuovaLampada = nullptr,
                *btnEliminaLampada = nullptr, *btnCalcolaVolumeDiagnosi = nullptr;
    void btnNuovoCaricoClick();
    const TDettaglioZona &Apparecchiature() const { return apparecchiature_; }
    const TDettaglioZona &Carichi() const { return carichi_; }
    const TDettaglioZona &Lampade() const { return lampade_; }

    // zone outside a dwelling unit
    framework::ui::TqxCurrencyEdit *edTi = nullptr, *edTiest = nullptr;
    QComboBox *cbClassificazioneZAC = nullptr;

    // The eight "Info aggiuntive diagnosi" buttons of the subsystems, shown for an energy audit.
    std::vector<QPushButton *> btnInfoDiagnosi;

private:
    void AggiungiCarico(int IDCombustibile);
    void InfoDiagnosi(QGroupBox *Gruppo, const char *Nome, int Servizio, bool Distribuzione, const char *Memo,
                      const char *Immagine);
    void Costruisci();
    QWidget *CreaDistribuzione(int Servizio);
    void AggiornaDistribuzione(int Servizio);
    QWidget *CostruisciDiagnosi();
    db::TDataSet &DiagnosiInModifica();
    void MostraDiagnosi();
    void CaricaGriglieDiagnosi();
    void SalvaGriglieDiagnosi();
    void GrigliaDiagnosiCambiata();
    void SetPointCambiato(bool Invernale);
    void CalcolaTempMedia(bool Invernale);
    void CalcolaFrazione(bool Invernale);
    void MostraDettaglio(QTableWidget &Griglia, const TDettaglioZona &Dati);
    void LeggiDettaglio(QTableWidget &Griglia, TDettaglioZona &Dati, int Riga);
    void AggiornaPulsantiDettagli();
    void CaricaDettagli();
    void SalvaDettagli();
    QWidget *CostruisciInvolucro();
    QWidget *CostruisciImpianto();
    QWidget *CostruisciCentrali();
    QWidget *CostruisciCentraleElettrica();
    QWidget *CostruisciEstivo();
    void CaricaProfili();
    void FiltraDescrizioniIlluminazione();
    void ImportaCarico(bool Sensibile);
    void MostraCentraleElettrica();
    QWidget *CostruisciRiscaldamento();
    QWidget *CostruisciACS();
    QWidget *CostruisciRaffrescamento();
    QWidget *CostruisciNonCalcolata();
    framework::ui::TqxCurrencyEdit *Numero(const std::string &Campo, const QString &Formato, db::TDataSource &Sorgente,
                                           std::optional<double> Minimo = std::nullopt,
                                           std::optional<double> Massimo = std::nullopt);
    QLineEdit *Formula(const std::string &Campo);
    void BindLista(QComboBox *Lista, const std::string &Campo, db::TDataSource &Sorgente);
    void RiempiClassificazioni();
    int ZonaID() const;
    void Modifica();
    // The formula editors with the field each writes.
    std::vector<std::pair<QLineEdit *, std::string>> formule_;
    bool Domanda(const QString &Testo);
    void Avviso(const QString &Testo);
    void Esegui(const std::function<void()> &f);

    void DataSourceDataChange(db::TField *Campo);
    void DataSourceStateChange();
    void DataSourceUpdateData();
    void ClasseComboPropertiesEditValueChanged();
    void AggiornaImpianto();
    void ImpiantoAssenteChanged();
    void MostraTemperature();
    void MostraFormule();

    void CaricaCentrali();
    void MostraCentrali();
    void AggiornaPulsantiCentrali();
    void CellaCentraleCambiata(int Riga, int Colonna);

    void RicostruisciSistemi();
    void VisibilitaSchedeSistemi();
    void dsSistemiDataChange(db::TField *Campo);
    void dsSistemiUpdateData();
    void AggiornaEmissione();
    void AggiornaRegolazione();
    void AggiornaRaffrescamento();
    db::TDataSet *SistemaInModifica();
    void FiltraTerminali();
    void AltezzaLocaliCambiata();

    document::TDocument *document_ = nullptr;
    TCentraliZona centrali_;
    TSottosistemiZona sistemi_;
    TDettaglioZona apparecchiature_{TDettaglio::Apparecchiature}, carichi_{TDettaglio::Carichi},
        lampade_{TDettaglio::Lampade};
    Variant temperaturaInModifica_;
    Variant altezzaPrima_;
    int sistemaRicordato_ = 0;
    int destinazioneProfilo_ = -1;
    int classeElenchi_ = -2, classeSub_ = -2;
    int fasciaTerminali_ = -1;  // the height range the terminal list was filled for  // the classification the lists were filled for
    bool scrivendo_ = false;
    bool legando_ = false;
};

void RegistraPaginaZona();

} // namespace kelvo::editor::ui

#pragma once
// The calculation-detail report ("dettaglio_calcoli.rtf"): building by
// building, unit by unit and zone by zone, the inputs and intermediate
// results of the monthly balance of a calculated document. Detail bands are
// not filled in advance: each time the template engine moves a master band
// to a row, that band's handler rebuilds or re-filters its details for the
// row (the refresh chain, a table in the constructor).

#include "engine/core/Main.h"
#include "engine/rules/Certificazioni.h"
#include "framework/MemData.h"
#include "reports/DettagliCalcolo.h"
#include "reports/dmStampaBase.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}
namespace kelvo::engine {
class TUNIZonaTermica;
}

namespace kelvo::reports {

class TStampaDettaglioCalcoli : public TStampaBase {
public:
    explicit TStampaDettaglioCalcoli(document::TDocument &Document);
    ~TStampaDettaglioCalcoli() override;

    std::string GetTemplateName() override { return "dettaglio_calcoli.rtf"; }
    void RegisterFunctions() override;
    // FillReport, then the template over the bands.
    void CreateReport() override;
    // Every band and variable up to the first building, unit, zone and
    // certification; "Calcolo non ancora effettuato" without a calculation.
    void FillReport();
    // Ready for another report to call the fills below: the tree read, every
    // band empty and open, the ground choice of the engine; no band filled.
    void Prepara();

    // Set by the creator before the preview runs the report.
    Variant IDCertificazione;
    bool PeriodoEsteso = false;

    // The bands in the order the template is given them.
    std::vector<db::TDataSet *> Bands();
    // The declared variables with their initial values, in declaration order.
    static const std::vector<std::pair<std::string, std::string>> &VariabiliDichiarate();

    // --- general data and navigation
    void FillDatiGenerali();
    void FillIrrMedie();
    void FillZoneNonRisc();
    void FillEdifici();
    void FillStagioni();
    void FillCertificazioni();
    void FillZone(int IDSubalterno);
    void FillZoneDispersioni(int IDSubalterno);
    void FillLocali();
    void FillPeriodi();
    // --- envelope
    void FillStruttureHt();
    void FillStruttureHg();
    void FillLocaliHu(int Stagione);
    void FillLocaliHa(int Stagione);
    // --- monthly transmission and ventilation
    void FillLocaliQv();
    void FillMesiQvH();
    void FillMesiQvC();
    void FillMesiQvHEsteso();
    void FillMesiQvCEsteso();
    void FillMesiQT(int Stagione);
    void FillMesiQTEsteso(int Stagione);
    // --- solar gains (no period: the whole year)
    void FillFinestreQsiH(const engine::IUNIPeriodoPtr &Periodo);
    void FillFinestreQsiC(const engine::IUNIPeriodoPtr &Periodo);
    void FillQse(bool Esteso);
    // --- activation periods and balance
    void FillPeriodiAttivazione();
    void FillMesiQh();
    void FillMesiQhFabb();
    // --- plants
    void FillCentrali();
    // --- certification
    void FillQpCertificazione();
    void FillRiepiloghi();
    // --- greenhouse zones
    void FillZoneSerre();
    void FillStruttureSerre(int IDZona);
    void FillPontiTermiciSerre(int IDZona);

    // The current certification and zone (none when unknown).
    engine::IUNICertificazionePtr Certificazione;
    engine::IUNIZonaTermicaPtr Zona;
    bool CalcoloAnaliticoTerreno = false;

    framework::TMemData IrrMedie, ZoneNonRisc, Zone, ZoneSerre, Locali, seasonHa, StruttureHT, StruttureHg,
        StruttureHu, StruttureHa, PontiTermiciHa, MesiHa, PontiTermiciHt, PontiTermiciHu, MesiQT, MesiQvH, MesiQvC,
        LocaliQv, FinestreQsiH, MesiQsiH, QsiRiepilogoH, FinestreQsiC, MesiQsiC, QsiRiepilogoC, QseH, MesiQseH, QseC,
        MesiQseC, MesiQhH, QseRiepilogoH, QseRiepilogoC, MesiQhC, MesiQhFabbRisc, MesiQhFabbRaff, MesiQpFabbRisc,
        MesiQpFabbRaff, energia, CentraliTermiche, generatori, energiaPrimaria, generatoriFV, energiaFV,
        energiaPrimariaFV, LocaliHu, LocaliHa, ZoneDispersioni, CentraliElettriche, RiepilogoEP, RiepilogoEPRinn,
        RiepilogoEPTot, RiepilogoEPQR, Edifici, Subalterni, Certificazioni, CertificazioniRiepiloghi, EdificiZone,
        SubalterniZone, Periodi, PeriodiAttivazione, PeriodiAttivazione2H, PeriodiAttivazione2C, PeriodiAttivazione3H,
        PeriodiAttivazione3C, StruttureSerre, PontiTermiciSerre;

    // The engine of the document; "Calcolo non ancora effettuato" when none.
    engine::IUNIEnginePtr Engine() const;
    std::string TreeName(int ID) const;
    int TreePosition(int ID) const;

private:
    document::TDocument &documento_;
    struct TNodo {
        std::string Nome;
        int Posizione = 0;
    };
    // The document tree read once per report.
    std::map<int, TNodo> albero_;
    void LeggiAlbero();
    TAlberoDettagli Albero() const;

    void SetVar(const std::string &Nome, const Variant &Valore);
    void SetText(const std::string &Nome, double Valore, int Decimali);
    // Empties a band (switching its filter off).
    static void Svuota(framework::TMemData &Band);
    // Switches the filter off and on again: every row is looked at anew and
    // the band moves to its first visible row.
    static void Rifiltra(framework::TMemData &Band);
    void CollegaCatena();
    engine::TUNIZonaTermica *ZonaCalcolo() const;

    // Steps of the bands.
    void PeriodiAfterScroll();
    void SeasonHaAfterScroll();
    void ZoneAfterScroll();
    void FillQseStagione(int Stagione, const TDettagliSolari &Linee, bool Esteso,
                         const engine::IUNIPeriodoPtr &PeriodoAnno);
    bool FillMesiQpFabbRaff();
    void FillMesiQpFabbRisc();
    void FillQpRinnovabili();
    void FillFinestreQsi(int Stagione, const engine::IUNIPeriodoPtr &Periodo);
    // The rows of one generator into energia and energiaPrimaria.
    void FillGeneratore(const std::shared_ptr<void> &Centrale, const std::shared_ptr<void> &Generatore, double fpel);
    int generatoreCorrente_ = 0;
    void AddEnergiaRow(framework::TMemData &Tabella, const std::string &Etichetta,
                       const engine::IUNIDoubleCollectionPtr &Serie, double Fattore);
    void AddRapportoRow(const std::string &Etichetta, const double (&r)[13], double R);
};

} // namespace kelvo::reports

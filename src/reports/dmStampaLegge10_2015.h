#pragma once
// The technical report of a project calculated under the rules in force
// since October 2015 ("Stampa Legge 10"): one certification of the project,
// its intervention codes, envelope, zones, plants, renewable shares and the
// legal checks with their verdicts. The module fills every variable and band
// first, then runs the template once over the bands.

#include "engine/core/BilancioElettrico.h"
#include "engine/core/Servizi.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/rules/Certificazioni.h"
#include "framework/MemData.h"
#include "lib/db/DataSet.h"
#include "lib/db/QXDatasets.h"
#include "reports/dmStampaBase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::engine {
class TUNIZonaTermica;
class IUNICentraleTermicaItem;
class IUNICentraleElettrica;
using IUNICentraleElettricaPtr = std::shared_ptr<IUNICentraleElettrica>;
} // namespace kelvo::engine

namespace kelvo::reports {

// --- the conventions every value of the report follows

// A value is a number when its text is not "NAN", "INF", "-INF" or empty
// (any letter case) and it is finite.
bool IsNumberValue(const Variant &Value);
// A <= B within 1e-8; False when either is NaN.
bool CheckLE(double A, double B);
// A >= B within 1e-8; False when either is NaN.
bool CheckGE(double A, double B);
// The check code: 1 satisfied, 0 not satisfied.
inline int CheckCode(bool Holds) { return Holds ? 1 : 0; }
// "POSITIVA" when the check holds, "NEGATIVA" otherwise.
inline std::string Verdict(bool Holds) { return Holds ? "POSITIVA" : "NEGATIVA"; }
// "---" when the text of Value is not a number text; otherwise fixed
// notation with Decimals decimals, the program's decimal separator and no
// thousands separator.
std::string FormatFloatFixed(const Variant &Value, int Decimals = 2);
// The decimals, Decimals at least, with which Value and Other print apart:
// a figure and the limit it is checked against, printed with these, show the
// side of the limit the check found (two numbers closer than the checks'
// 1e-8 print alike). Decimals when either is not a number.
int DecimalsApart(const Variant &Value, const Variant &Other, int Decimals);
// The operating mode of a plant: -1 and below "Assente", 0 "Continua 24 ore",
// 1 "Continua con attenuazione notturna", 2 and above "Intermittente".
std::string ConduzioneText(int Code);
// The heat-pump kind: sources and user sides.
std::string PdcTipoText(int Kind);
std::string PdcEsternoText(int Kind);
std::string PdcUtenzeText(int Kind);
// Values of one cell ("Voci"): empty when none is given, otherwise all of
// them joined by the separator, a missing one as a dash.
std::string VociText(const std::string &Separatore, const std::vector<std::string> &Voci);
// The words of a code the report holds, by list: "TitoloAbilitativo",
// "CodiceIntervento", "TipoRistrutturazione", "TipoAmpliamento",
// "PosizioneIsolante", "TipoGeneratore" (the generator row's Tipologia),
// "TipoImpianto", "Servizi" (bits: heating, hot water, cooling, ventilation,
// lighting) and "PompaTeleriscaldamento" (the kind's name for heat pumps and
// district heating, empty for every other kind). A code outside its list,
// Null or an unknown list give the empty text.
std::string CodeText(const std::string &List, const Variant &Code);

// The verdict of a value against a limit (upper or lower): "---" when
// either is not a finite number, else "POSITIVA" or "NEGATIVA" compared
// without tolerance.
std::string VerdictText(double Value, double Limit, bool UpperLimit);
// The check code: -1 when either is not a finite number, else 1 when the
// rule holds within 1e-8, 0 when not.
int CheckCodeOf(double Value, double Limit, bool UpperLimit);
// The automation class against the lowest admitted one: -1 without a class,
// 1 when it is not after the limit (A best; letters without case), else 0.
int ClasseBACSCheck(const std::string &Classe, const std::string &Limite);

class TStampaLegge10_2015 : public TStampaBase {
public:
    explicit TStampaLegge10_2015(document::TDocument &Document);
    ~TStampaLegge10_2015() override;

    // "Legge10_EmiliaRomagna.rtf" for the region's method, else "Legge10_2015.rtf".
    std::string GetTemplateName() override;
    void RegisterFunctions() override;
    // FillVariables, then one run of the template over the bands.
    void CreateReport() override;
    void FillVariables();

    // --- general data and intervention codes
    bool HasIncludedEnvelope() const;
    void FillTipoRiqualificazione();

    // The generators that the certification's zones use, each with the
    // services they use it for, in the order first met.
    using TServiziGeneratori = std::vector<std::pair<engine::IUNIGeneratorePtr, engine::TUNIServizi>>;
    TServiziGeneratori BuildServiziGeneratori() const;
    bool IsNumberVariable(const std::string &Variable) const;

    // --- what the template functions do
    void PurgeStrutture();
    void PurgeChiusureTrasparenti();
    void FiltraServizio(int Servizio);

    engine::IUNIEnginePtr Engine;
    engine::IUNICertificazionePtr Certificazione;
    // The designer's answers of this certification: the document's
    // Certificazioni_Legge10 rows, positioned on this certification.
    db::TDataSet *Legge10 = nullptr;
    std::unique_ptr<db::TQXQuery> RoofReflectances;
    // True while Strutture is purged, so that moving in it refills nothing.
    bool Purging = false;
    int ServiceMask = 0;
    TServiziGeneratori ServiziGeneratori;
    // Draws the current structure's section and runs its condensation balance.
    engine::TStruttura Struttura;
    // The section of the current structure and its twelve monthly diagrams
    // (PNG); empty when there is nothing to draw.
    Bytes ImmagineStruttura, GlaserImage;
    // What a structure's move drew, by structure and divider kind: the pack
    // comes back to a structure several times in one run, and the drawings
    // of the same balance do not change.
    struct TDisegniStruttura {
        Bytes Sezione, Foglio;
        std::vector<std::vector<Variant>> Mesi;
    };
    std::map<std::pair<int, int>, TDisegniStruttura> DisegniStrutture;

    framework::TMemData Zone, GeneratoriTermici, GeneratoriElettrici, GeneratoriSolari, Strutture, Strati,
        ChiusureTrasparenti, ChiusureOpache, Glaser, Emissione, Divisori, Coperture, FinestreEsterne,
        ChiusureOpacheOrizzontali, StruttureEsterne, StruttureEsterne2, ChiusureOpacheVerticali, CentraliTermiche,
        ChiusureOpacheOrizzontaliInferiori, PDC, Generatori, Ventilatori, Cogeneratori, GeneratoriCombustione, PDC2,
        GeneratoriBiomassa;

    // The bands in the order the run hands them to the template.
    std::vector<db::TDataSet *> Bands();

private:
    document::TDocument &documento_;
    int tipoIntervento_ = 0, tipoInterventoImpianto_ = 0;
    double volumeAcquaCalda_ = 0;
    // The plant flags the walk over the generators gathers.
    struct TFlagImpianti {
        bool Pn10 = false, HeatAcc = false, HeatCentral = false, CoolAcc = false, CoolCentral = false,
             DhwAcc = false, DhwCentral = false, District = false, AnyCentral = false, Direct = false,
             AnyAcc = false;
    } flagImpianti_;

public:
    // Every variable at its initial value: texts empty, numbers 0, flags False.
    void DeclareVariables();
    void DeclareVerifiche();
    // --- zones, ventilation and emission
    void CreateCampiZone();
    void FillZone();
    // The zone's first link to a plant that serves heating; nullptr when none.
    static std::shared_ptr<engine::IUNICentraleTermicaItem> FirstHeatingLink(const engine::TUNIZonaTermica &Zona);
    // --- generators
    void CreateCampiGeneratori();
    void FillGeneratori();
    // "Aria" when the value is 1, otherwise "Acqua" (Null included).
    static std::string FluidoTermovettoreText(const Variant &Value);
    // The loading and control of a biomass generator; empty for other codes.
    static std::string TipoBiomasseText(int Tipo);
    // The same generator in the reference building: by its plant, then by its
    // identifier; nullptr when either is missing.
    engine::IUNIGeneratorePtr GeneratoreRiferimento(const engine::IUNIGeneratore &G) const;
    // --- opaque structures, layers and condensation
    void CreateCampiStrutture();
    void FillStrutture();
    // How the certification's surfaces of the structure exchange with the
    // ground, when they do (their U then is the ground's equivalent one).
    std::string DescrizioneUTerreno(int IDStruttura) const;
    // The layers and the condensation months of the current Strutture record.
    void FillStrati();
    void FillGlaser();
    void StruttureAfterScroll(db::TDataSet &DataSet);
    void FillStruttureEsterne();
    double MinMassaPareti() const;
    double MaxYIEPareti() const;
    double MaxYIECoperture() const;
    // The certification's item of the current Strutture record; nullptr when none.
    engine::IUNICertificazioneStrutturaPtr StrutturaCorrente() const;
    // --- plants, solar and photovoltaic generators, plant flags
    void CreateCampiImpianti();
    void FillCentraliTermiche();
    // The distinct electric plants of the certification's zones, in the order first met.
    std::vector<engine::IUNICentraleElettricaPtr> ElectricPlants() const;
    void FillGeneratoriElettrici();
    void FillGeneratoriSolari();
    void FillServiziImpianti();
    void FillDescrizioniCentrali();
    void FillFlagImpianti();
    void FillRegolazioneImpianti();
    static std::string TipoModuliText(const Variant &Value);
    static std::string TipoInstallazioneText(const Variant &Value);
    static std::string TipoSupportoText(const Variant &Value);
    static std::string TipoCollettoreText(const Variant &Value);
    // "30° SUD-OVEST": the tilt and the direction of the azimuth (0 south, positive west).
    static std::string InclinazioneOrientamentoText(double Azimut, double Inclinazione);
    // --- renewable sources and energy balance
    void DeclareRinnovabili();
    void ForEachZona(const std::function<void(engine::TUNIZonaTermica &)> &Fn) const;
    double QuotaFERAcquaCalda() const;
    double QuotaFERServizi() const;
    double CapacitaAccumuloSolare() const;
    double CoperturaSolare() const;
    // The certificate's electricity produced on site, used and exported.
    engine::TBilancioElettrico Bilancio() const;
    double CoperturaElettrica() const;
    double EnergiaFornita() const;
    double EnergiaEsportata() const;
    double EnergiaProdottaInSitu() const;
    void FillQuoteFER();
    void FillBilancio();
    void FillRinnovabili();
    void FillPotenzaFER();
    void FillRendimentiUtili();
    // 1 when the minimum is reached or there is none to reach, else the share reached.
    static double RapportoFER(const Variant &Valore, const Variant &Minimo);
    // The zones' daily hot-water volume, summed by FillRendimentiUtili.
    double VolumeAcquaCalda() const { return volumeAcquaCalda_; }
    // --- windows, doors, transmittance tables and roofs
    void CreateCampiInvolucro();
    void FillChiusureTrasparenti();
    void FillChiusureOpache();
    void FillTrasmittanze();
    void AddTrasmittanza(framework::TMemData &Band, const engine::IUNICertificazioneStrutturaPtr &Item, int N,
                         bool IsDivider);
    void FillFinestreEsterne();
    void FillCoperture();
    double MaxUDivisoriV() const;
    double MaxUDivisoriH() const;
    void FillRiflettanze();
    void FillGenerali();
    // The legal checks and the building automation class.
    void FillVerifiche();
    // The flags of the requirements that apply to the works.
    void FillControlli();
    void FillConteggi();
    void FillCodiciIntervento();
private:
    // A browsing copy of one of the document's datasets (its cached rows
    // included), opened.
    std::unique_ptr<db::TQXDataSet> Copia(db::TQXDataSet &Source) const;
    Variant DG(const char *Field) const;
    Variant L10(const char *Field) const;
    void CopyL10Text(const char *Variable, const char *Field);
    void CopyL10Bool(const char *Variable, const char *Field);
    std::string Nome(int ID) const;
    void PDC2FilterRecord(db::TDataSet &DataSet, bool &Accept) const;
};

} // namespace kelvo::reports

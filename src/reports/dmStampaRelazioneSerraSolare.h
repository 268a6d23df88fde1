#pragma once
// The solar-greenhouse report ("RelazioneSerraSolare.rtf"): for one energy
// certificate, the envelope of its zones that border an attached solar
// greenhouse, their heating balance month by month with the greenhouse (the
// calculated project) and without it (a copy of the engine recalculated
// without greenhouses), the comparison with its chart, and the performance
// indices and energy class in both cases on the class scale.
//
// The envelope bands are those of the calculation-detail report, filled by
// its own code on a module this report keeps (heating only).

#include "engine/core/Main.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "framework/MemData.h"
#include "reports/dmStampaBase.h"

#include <memory>
#include <string>
#include <vector>

class QImage;

namespace kelvo::db {
class TADOConnection;
}
namespace kelvo::document {
class TDocument;
}

namespace kelvo::reports {

class TStampaDettaglioCalcoli;

// The class of a certificate on its scale.
struct TClasseCalcolata {
    engine::IUNIClassificazioniPtr Scala;
    int Indice = 0;
    double Valore = 0;
};

// The class index of V on the scale, counting from 0: the first class but the
// last whose limit is above V, else the last. On the 2015 scale (its limits
// belong to their own class) a value equal to a limit takes that class; on
// the earlier scales it takes the next one.
int IndiceClasse(const engine::IUNIClassificazioni &Scala, double V);

// The scale and value of a certificate: under the 2015 rules the global
// non-renewable index; before them heating alone for a non-residential
// certificate whose units produce no hot water (counted on the document's
// connection), else heating plus hot water.
TClasseCalcolata CalcolaClasse(const engine::IUNIEnginePtr &E, const engine::IUNICertificazionePtr &C,
                               db::TADOConnection &Connessione);

// The improvement in percent of column Indice of the comparison (0 Qint,
// 1 Qsolw, 2 Qsolop: gains; 3 QHtr, 4 QHve, 5 QHnd: losses and need); 0 when
// the value without the greenhouse is 0.
double Miglioramento(int Indice, double Con, double Senza);

// The comparison chart: 1280 x 600, six bars "In assenza di serra solare"
// (red, Senza) and six "In presenza di serra solare" (yellow, Con).
QImage GraficoMiglioramento(const double (&Senza)[6], const double (&Con)[6]);
// The arrow of class I of N (425 x 50 units, drawn at twice that): a bar of
// the class colour (0x00BBGGRR) RoundToInt(400 (0.6 + 0.4 I / (N - 1))) wide,
// its tip, and the class name in white.
QImage FrecciaClasse(int I, int N, const std::string &Classe, int32_t Colore);

class TStampaRelazioneSerraSolare : public TStampaBase {
public:
    explicit TStampaRelazioneSerraSolare(document::TDocument &Document);
    ~TStampaRelazioneSerraSolare() override;

    std::string GetTemplateName() override { return "RelazioneSerraSolare.rtf"; }
    void RegisterFunctions() override;
    // The engine in certificate mode while FillReport and the template run.
    void CreateReport() override;
    void FillReport();

    // The bands in the order the template is given them.
    std::vector<db::TDataSet *> Bands();
    static const std::vector<std::pair<std::string, std::string>> &VariabiliDichiarate();

    // The document's engine, its certificate of the current Certificazioni
    // record (none when the engine has none), and the zone of the Zone band.
    engine::IUNIEnginePtr Engine;
    engine::IUNICertificazionePtr Certificazione;
    engine::IUNIZonaTermicaPtr Zona;

    framework::TMemData EdificiZone, SubalterniZone, Zone, Periodi, seasonHa, ZoneCalcoli, CalcoliConSerra,
        CalcoliSenzaSerra, Calcoli, Prestazioni, ClassiEnergetiche;
    // The module whose envelope bands this report shows.
    TStampaDettaglioCalcoli &Dettaglio() { return *dettaglio_; }

    // A new engine of the document's class: a copy of Engine without its
    // greenhouses, recalculated.
    engine::IUNIEnginePtr CreateEngineSenzaSerre();
    // The copy with its own reference building under the 2015 rules.
    engine::IUNIEnginePtr CreateEngineSenzaSerreConRiferimento();
    void FillCalcoliMensili(framework::TMemData &Band, const engine::IUNICertificazionePtr &C);
    void FillConfronto();
    void FillPrestazioni();
    void FillClassiEnergetiche();
    // The chart of the first two Calcoli records, as PNG bytes.
    Bytes GetGraficoMiglioramento();

    // The image formats of this template: 0 is 170 mm wide, 1 is 85 x 10 mm.
    void ImageFormat(int FormatIndex, tmpl::TImageFormatInfo &ImageFormat);

protected:
    void AfterConstruction() override;

private:
    document::TDocument &documento_;
    std::unique_ptr<TStampaDettaglioCalcoli> dettaglio_;

    void SetVar(const std::string &Nome, const Variant &Valore) { EkRTF1.SetVariable(Nome, Valore); }
    // The variables the detail module's fills set, copied into this template.
    void CopiaVariabili(std::initializer_list<const char *> Nomi);
    void CollegaCatena();

    void FillDatiGenerali();
    void FillZone();
    void FillEdificiZone();
    void FillPeriodi();
    void FillStagioni();
    void FillZoneSerre();
    void ZoneAfterScroll();
    void PeriodiAfterScroll();
    void SeasonHaAfterScroll();
    // Puts the named fields of the current Prestazioni record and moves on.
    void SetPrestazioniRecord(const std::vector<std::pair<const char *, Variant>> &Valori);
};

} // namespace kelvo::reports

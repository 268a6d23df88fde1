#pragma once
// The technical report on the energy performance of a project calculated
// under the rules before October 2015 ("Legge 10"), on the template
// "legge10.rtf". The template is organised in sections: before each one it
// calls SetCertificazione(n) and scans the band Certificazioni; every time
// that band moves to a certification the module fills the variables and
// bands of the current section for it. Bands that depend on a row of
// another band (generators of a plant, layers of a structure, months of a
// condensation check) are refilled each time that row becomes current.

#include "engine/envelope/KelvoEngine.h"
#include "engine/rules/Certificazioni.h"
#include "framework/MemData.h"
#include "lib/db/DataSet.h"
#include "lib/db/QXDatasets.h"
#include "reports/dmStampaBase.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::reports {

class TStampaLegge10 : public TStampaBase {
public:
    explicit TStampaLegge10(document::TDocument &Document);
    ~TStampaLegge10() override;

    std::string GetTemplateName() override { return "legge10.rtf"; }
    // The functions of every report, then GetImageStruttura, GetGlaser,
    // IsNotEmpty and SetCertificazione.
    void RegisterFunctions() override;
    // Prepare, then the template over the seventeen bands.
    void CreateReport() override;
    // Opens the document's tables, fills the general-data variables, lists
    // the certifications (running their checks) and the plants.
    void Prepare();
    void FillVariables();

    // The section chooser of the template: rewinds Certificazioni (under the
    // section still in force), then makes N the current section.
    void SetCertificazione(int N);

    // --- per certification (the current Certificazioni row)
    void FillDatiCertificazione();
    void FillVariabiliEnergetiche();
    // --- envelope
    void FillCaratteristiche();
    void FillStrati(int StructureID, int Divisorio);
    void FillComponenti();
    void FillStruttureGlaser();
    void FillMesiGlaser(int StructureID, int Divisorio);
    // --- zones and plants
    void FillZone();
    void FillCentraliTermiche();
    void FillCentraliElettriche();
    void FillGeneratori(int PlantID);
    void FillZoneDellaCentrale(int PlantID);
    void FillZoneSistemi(int ZoneID);
    void FillGeneratoriElettrici(int PlantID);
    // 0 heating into CombustibiliH, 1 hot water into CombustibiliW.
    void FillCombustibili(int Servizio);

    std::shared_ptr<engine::IUNICentraleTermica> FindCentraleTermica(int ID) const;
    std::shared_ptr<engine::IUNICentraleElettrica> FindCentraleElettrica(int ID) const;

    // The certification to print; Null (the default) for every one.
    Variant CertificazioneID;
    // The certification of the current Certificazioni row.
    engine::IUNICertificazionePtr Certificazione;
    int Sezione = 0;
    // Draws the structure pictures and runs the condensation check of one
    // structure at a time.
    engine::TStruttura Struttura;
    // The twelve monthly condensation diagrams of the last checked structure
    // (PNG); empty until drawn.
    Bytes GlaserImage;

    framework::TMemData Certificazioni, Zone, CentraliTermiche, Generatori, ZoneDellaCentrale, ZoneSistemi,
        CentraliElettriche, GeneratoriElettrici, CombustibiliH, CombustibiliW, CaratteristicheMaster,
        CaratteristicheDetail, Vetrate, ComponentiFinestrati, ComponentiOpachi, StruttureGlaser, MesiGlaser;
    // The emitter types of heating and of cooling.
    framework::TMemData TipoTerminale, TipoTerminaliRaff;

    // The bands in the order the run hands them to the template.
    std::vector<db::TDataSet *> Bands();

private:
    document::TDocument &documento_;
    engine::IUNIEnginePtr Engine() const;
    std::string TreeName(int ID) const;
    void CertificazioniAfterScroll();
    void CaricaStruttura(db::TDataSet &Master);
    // Appends one row through Fill, cancelling it when filling fails.
    static void AppendRow(framework::TMemData &Band, const std::function<void()> &Fill);

    // Copies of the document tables the bands read, opened by Prepare.
    std::unique_ptr<db::TQXQuery> dsTree, dsMemo, dsCentraliTer, dsGeneratoriTer, dsGeneratoriElettrici,
        dsCombustibili, dsZone;
    // The section picture of the last structure loaded (PNG); empty when none.
    Bytes ImmagineStruttura;
};

} // namespace kelvo::reports

#pragma once
// The installed-power sheet ("potenzatermicainstallata.rtf"): each printed
// dwelling unit with its owner and occupant, followed by its radiators with
// their type, method and emitted power.

#include "accounting/dmStampaContabilizzazione.h"
#include "framework/MemData.h"

namespace kelvo::accounting {

// The output at 60 K of a radiator type as the sheet prints it: the general
// float text of P50 x 1.2^n cut to 10 characters; "--" for the dimensional
// method (0), whose output comes from the radiator's dimensions instead, and
// for a radiator of known power, whose output is typed.
std::string TestoDT60(int Metodo, double P50, double n);

// Values printed together in one cell ("800 x 600 x 80", "0,50 / 12,00"),
// each in its picture: "--" for one not known, nothing when none is.
std::string ValoriUniti(const std::vector<Variant> &Valori, const std::vector<const char *> &Formati,
                        const std::string &Separatore);

class TStampaContabilizzazionePotenza : public TStampaContabilizzazione {
public:
    explicit TStampaContabilizzazionePotenza(document::TDocument &Document);
    ~TStampaContabilizzazionePotenza() override;

    std::string GetTemplateName() override { return "potenzatermicainstallata.rtf"; }
    void FillVariables() override;
    // The variables and both bands, without running the template.
    void PrepareReportData();
    // CorpiScaldanti emptied and filled with the radiators of that unit.
    void FillCorpiScaldanti(int IDSubalterno);

    // The unit to print; Null or 0 (or one the engine lacks): every unit.
    Variant IDSubalterno;

    std::unique_ptr<db::TQXQuery> Subalterni_, RadiatoriSubalterno, CorpiScaldanti_;
    framework::TMemData Subalterni, CorpiScaldanti;

protected:
    void AfterConstruction() override;

private:
    ICONTEnginePtr engine_;
    void AddSubalterno(const ICONTSubalternoPtr &Unita);
};

} // namespace kelvo::accounting

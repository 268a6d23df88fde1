#pragma once
// The rules of Liguria: the national engine under the rules before 2015 at
// any date, the regional class scale of heating and hot water, and the
// regional choice and form of the checks.

#include "engine/root/Main.h"

namespace kelvo::engine {

class TUNICertificazioneLiguria : public TUNICertificazione {
    KELVO_PERSISTENT(TUNICertificazioneLiguria, TUNICertificazione)
public:
    explicit TUNICertificazioneLiguria(IXMLPersistent *ACollection = nullptr) : TUNICertificazione(ACollection) {}

    bool IsVerificaDivisoriRichiesta() const override;
    bool IsVerificaCondensaRichiesta() const override;
    bool IsVerificaRegionaleARichiesta() const override { return false; }
    bool IsVerificaRegionaleBRichiesta() const override { return false; }
    bool IsVerificaImpiantoNuovoRichiesta() const override;
    bool IsVerificaUsoRichiesta() const override { return false; }
    bool IsVerificaNuovoEdificioRichiesta() const override { return false; }
    bool IsVerificaGeneratoriRichiesta() const override;
    std::string GetRiferimentoRendimento30() const override { return "articolo 3 comma 4 lettera b"; }
    std::string GetRiferimentoRendimentoGeneratori() const override { return "articolo 3 comma 4 lettera b"; }

    // The EP, the global efficiency and the transmittances: all three run.
    bool VerificaArticolo4Comma2() override;
    bool VerificaTrasmittanzeRistrutturazione() override;
    // Dividers of zones C to F at 0.8 W/(m2K); openings are not held here.
    bool VerificaDivisori() override;
    bool VerificaGeneratori() override;
    bool VerificaRendimentoGeneratori() override;
};

class TUNIEngineLiguriaClass : public TUNIEngineClass {
public:
    std::shared_ptr<TUNIEngine> Create() const override;
    // The summer mass check: a total renovation of a building of categories
    // E.1 to E.6 where the sunniest month reaches 290 W/m2.
    bool IsVerificaInerziaRichiesta(TUNITipoIntervento TipoIntervento, TUNITipoInterventoImpianto TipoInterventoImpianto,
                                    bool DM2015, bool RistrutturazioneTotale, double Irradianza, char ZonaClimatica,
                                    TUNIClasse Classe) const override;
};

class TUNIEngineLiguria : public TUNIEngine {
    KELVO_PERSISTENT(TUNIEngineLiguria, TUNIEngine)
public:
    explicit TUNIEngineLiguria(IXMLPersistent *AOwner = nullptr);
    static const TUNIEngineClass &Class();
    const TUNIEngineClass &EngineClass() const override { return Class(); }

    bool IsDM2015() const override { return false; }
    // Kind bits 1 winter, 2 hot water: the winter scale on the EP limit, the
    // hot-water scale on the standard consumption, or both added letter by letter.
    IUNIClassificazioniPtr GetClassificazione(const IUNIResultsPtr &Results, int32_t Servizi) const override;
};

} // namespace kelvo::engine

#pragma once
// Engines that answer the rule questions a document asks without loading
// any data: they remember what they were told and follow the national
// switch to the 2015 rules, unless told to answer otherwise.

#include "DocumentTestSupport.h"

#include "framework/dmDocsManager.h"

#include <optional>

namespace kelvo::document::testing {

inline constexpr double kDM2015Day = 42278;  // 1 October 2015

class TRuleEngine : public engine::test::TEngineStub {
public:
    explicit TRuleEngine(TEngineClass engineClass) : Class(engineClass) {}

    TEngineClass Class;
    TDateTime Data = -1;
    int Modo = -1;
    char Zona = '?';
    std::optional<bool> Pubblico;
    int TipoIntervento = -1;
    // Fixed answer of IsDM2015 (else by date).
    std::optional<bool> DM2015;
    // What the limit questions were asked with.
    mutable int KindAsked = -1;
    mutable std::optional<bool> FlagAsked;

    void SetDataApplicazione(TDateTime value) override { Data = value; }
    TDateTime GetDataApplicazione() const override { return Data; }
    void SetModo(engine::TUNIModo value) override { Modo = int(value); }
    void SetZonaClimatica(char value) override { Zona = value; }
    void SetEdificioPubblico(bool value) override { Pubblico = value; }
    void SetTipoIntervento(engine::TUNITipoIntervento value) override { TipoIntervento = int(value); }
    bool IsDM2015() const override { return DM2015 ? *DM2015 : Data >= kDM2015Day; }
    Variant GetLimiteCallback(engine::TUNITipoLimite kind) const override
    {
        KindAsked = int(kind);
        return Variant(0.3 + int(kind) / 10.0);
    }
    Variant GetTrasmittanzaPeriodicaLimite(engine::TUNITipoStruttura kind) const override
    {
        KindAsked = int(kind);
        return IsDM2015() ? Variant(0.10) : Variant(0.12);
    }
    double GetMassaSuperficialeLimite() const override { return 230; }
    bool IsVerificaMassaRichiesta(bool flag) const override
    {
        FlagAsked = flag;
        return !flag;
    }
};

// Every engine it makes is kept, so that a test can read what the document
// told the last one.
class TRuleFactory : public TFakeFactory {
public:
    IUNIEnginePtr CreateEngine(TEngineClass engineClass) const override
    {
        ++Created;
        auto engine = std::make_shared<TRuleEngine>(engineClass);
        engine->DM2015 = DM2015;
        Engines.push_back(engine);
        return engine;
    }
    void InitEngine(IUNIEngine &engine, int32_t dataApplicazione, int32_t modo) const override
    {
        auto &rule = dynamic_cast<TRuleEngine &>(engine);
        rule.SetDataApplicazione(TDateTime(dataApplicazione));
        rule.Modo = modo;
    }
    TRuleEngine &Last() const { return *Engines.back(); }

    std::optional<bool> DM2015;
    mutable std::vector<std::shared_ptr<TRuleEngine>> Engines;
};

// A document whose engines are rule engines.
struct RuleDocumentFixture : DocumentFixture {
    std::shared_ptr<TRuleFactory> rules = std::make_shared<TRuleFactory>();

    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc->SetEngineFactoryOverride(rules);
    }
};

} // namespace kelvo::document::testing

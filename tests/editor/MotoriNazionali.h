#pragma once
// A factory that makes every engine class as the national one, for tests of
// rules that ask a document's method and date: whether the 2015 rules apply
// then follows the date alone, whatever a regional class's own dates.

#include "document/DocumentEngines.h"

#include <memory>
#include <string>
#include <utility>

namespace kelvo::editor::testing {

class TMotoriNazionali : public document::TEngineFactory {
public:
    explicit TMotoriNazionali(std::shared_ptr<const document::TEngineFactory> base) : base_(std::move(base)) {}
    engine::IUNIEnginePtr CreateEngine(document::TEngineClass) const override
    {
        return base_->CreateEngine(document::TEngineClass::UNIEngine);
    }
    void LoadEngine(engine::IUNIEngine &e, const std::string &f) const override { base_->LoadEngine(e, f); }
    void InitEngine(engine::IUNIEngine &e, int32_t d, int32_t m) const override { base_->InitEngine(e, d, m); }
    void LinkEngine(engine::IUNIEngine &e, document::TEngineLink l, const engine::IUNIEnginePtr &x) const override
    {
        base_->LinkEngine(e, l, x);
    }
    double GetDataObbligoNZEB(document::TEngineClass, bool p) const override
    {
        return base_->GetDataObbligoNZEB(document::TEngineClass::UNIEngine, p);
    }
    document::ICONTEnginePtr CreateContEngine() const override { return base_->CreateContEngine(); }
    void LoadContEngine(const document::ICONTEnginePtr &e, const std::string &f) const override
    {
        base_->LoadContEngine(e, f);
    }

private:
    std::shared_ptr<const document::TEngineFactory> base_;
};

} // namespace kelvo::editor::testing

#include "document/DocumentEngines.h"

#include "lib/util/Exceptions.h"

#include "engine/root/Main.h"
#include "engine/rules/MainEmiliaRomagna.h"
#include "engine/rules/MainLiguria.h"
#include "engine/rules/MainLombardia.h"
#include "engine/rules/MainPiemonte.h"
#include "engine/rules/MainRoma.h"
#include "engine/rules/MainTrento.h"
#include "engine/rules/MainValledAosta.h"

#include <mutex>

namespace kelvo::document {

TEngineClass EngineClassOfMetodo(int32_t metodoCalcolo)
{
    switch (metodoCalcolo) {
    case 2: return TEngineClass::Lombardia;
    case 3: return TEngineClass::EmiliaRomagna;
    case 4: return TEngineClass::Piemonte;
    case 6: return TEngineClass::Trento;
    case 7: return TEngineClass::Roma;
    case 5: return TEngineClass::Liguria;
    case 10: return TEngineClass::ValledAosta;
    default: return TEngineClass::UNIEngine;  // 0 national, 1, 8 Veneto, 9 Abruzzo
    }
}

std::string EngineClassName(TEngineClass engineClass)
{
    switch (engineClass) {
    case TEngineClass::UNIEngine: return "TUNIEngine";
    case TEngineClass::Lombardia: return "TUNIEngineLombardia";
    case TEngineClass::EmiliaRomagna: return "TUNIEngineEmiliaRomagna";
    case TEngineClass::Piemonte: return "TUNIEnginePiemonte";
    case TEngineClass::Trento: return "TUNIEngineTrento";
    case TEngineClass::Roma: return "TUNIEngineRoma";
    case TEngineClass::Liguria: return "TUNIEngineLiguria";
    case TEngineClass::ValledAosta: return "TUNIEngineValledAosta";
    }
    return "TUNIEngine";
}

namespace {

// The engines of the program: the root engine's classes.
class TRootEngineFactory : public TEngineFactory {
public:
    IUNIEnginePtr CreateEngine(TEngineClass engineClass) const override { return ClassOf(engineClass).Create(); }
    void LoadEngine(IUNIEngine &engine, const std::string &fileName) const override { engine.Load(fileName); }
    void InitEngine(IUNIEngine &engine, int32_t dataApplicazione, int32_t modo) const override
    {
        engine.SetDataApplicazione(TDateTime(dataApplicazione));
        if (modo < 0 || modo > int32_t(engine::TUNIModo::ueModoValledAosta))
            throw EWarning("Metodo di calcolo " + std::to_string(modo) + " sconosciuto");
        engine.SetModo(engine::TUNIModo(modo));
    }
    void LinkEngine(IUNIEngine &engine, TEngineLink link, const IUNIEnginePtr &linked) const override
    {
        switch (link) {
        case TEngineLink::EdificioRiferimento: engine.SetEdificioRiferimento(linked); break;
        case TEngineLink::EdificioRiferimentoNZEB: engine.SetEdificioRiferimentoNZEB(linked); break;
        case TEngineLink::EdificioRiferimentoAPE: engine.SetEdificioRiferimentoAPE(linked); break;
        case TEngineLink::EngineDiagnosi: engine.SetEngineDiagnosi(linked); break;
        }
    }
    double GetDataObbligoNZEB(TEngineClass engineClass, bool pubblico) const override
    {
        return ClassOf(engineClass).GetDataObbligoNZEB(pubblico);
    }
    ICONTEnginePtr CreateContEngine() const override { throw EWarning(kNoContEngine); }
    void LoadContEngine(const ICONTEnginePtr &, const std::string &) const override { throw EWarning(kNoContEngine); }

private:
    static constexpr const char *kNoContEngine = "Il motore di calcolo della contabilizzazione non è disponibile";

    static const engine::TUNIEngineClass &ClassOf(TEngineClass engineClass)
    {
        switch (engineClass) {
        case TEngineClass::UNIEngine: return engine::TUNIEngine::Class();
        case TEngineClass::Lombardia: return engine::TUNIEngineLombardia::Class();
        case TEngineClass::EmiliaRomagna: return engine::TUNIEngineEmiliaRomagna::Class();
        case TEngineClass::Piemonte: return engine::TUNIEnginePiemonte::Class();
        case TEngineClass::Trento: return engine::TUNIEngineTrento::Class();
        case TEngineClass::Roma: return engine::TUNIEngineRoma::Class();
        case TEngineClass::Liguria: return engine::TUNIEngineLiguria::Class();
        case TEngineClass::ValledAosta: return engine::TUNIEngineValledAosta::Class();
        }
        // A class this program does not know must not be read as the national one.
        throw EWarning("Il motore di calcolo " + EngineClassName(engineClass) + " non è disponibile");
    }
};

std::mutex factoryMutex;
std::shared_ptr<const TEngineFactory> &Factory()
{
    static std::shared_ptr<const TEngineFactory> factory = std::make_shared<TRootEngineFactory>();
    return factory;
}

} // namespace

std::shared_ptr<const TEngineFactory> SetEngineFactory(std::shared_ptr<const TEngineFactory> factory)
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    std::shared_ptr<const TEngineFactory> previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

std::shared_ptr<const TEngineFactory> GetEngineFactory()
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    return Factory();
}

} // namespace kelvo::document

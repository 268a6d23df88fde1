#pragma once
// What a project document needs of the calculation engines it keeps: the
// engine class of each calculation method, and one factory that creates,
// reads and links engines. The program installs the root engine's factory;
// tests install doubles, so that the document's cache rules are checked
// without running a calculation.

#include "engine/core/Main.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelvo::document {

using engine::IUNIEngine;
using engine::IUNIEnginePtr;

// The heat-cost accounting engine, asked for its own interface by its users.
using ICONTEnginePtr = std::shared_ptr<engine::IInterface>;

// The engine classes, one per regional variant of the method.
enum class TEngineClass {
    UNIEngine,          // national method, and every method without a class of its own
    Lombardia,
    EmiliaRomagna,
    Piemonte,
    Trento,
    Roma,
    Liguria,
    ValledAosta,
};

// The class for DatiGenerali.MetodoCalcolo.
TEngineClass EngineClassOfMetodo(int32_t metodoCalcolo);
// "TUNIEngine", "TUNIEngineLombardia"...
std::string EngineClassName(TEngineClass engineClass);

// The engines linked into the main engine.
enum class TEngineLink {
    EdificioRiferimento,      // requirement limits
    EdificioRiferimentoNZEB,  // nearly-zero-energy check
    EdificioRiferimentoAPE,   // certificate class scale
    EngineDiagnosi,           // energy audit
};

class TEngineFactory {
public:
    virtual ~TEngineFactory() = default;

    // A new, empty engine of the class (its virtual constructor).
    virtual IUNIEnginePtr CreateEngine(TEngineClass engineClass) const = 0;
    // Reads the engine from a result file; raises when the file cannot be
    // read or its content is refused.
    virtual void LoadEngine(IUNIEngine &engine, const std::string &fileName) const = 0;
    // The rule date (a whole day number) and the method of a new engine.
    virtual void InitEngine(IUNIEngine &engine, int32_t dataApplicazione, int32_t modo) const = 0;
    // Links another engine (or none) into the main engine.
    virtual void LinkEngine(IUNIEngine &engine, TEngineLink link, const IUNIEnginePtr &linked) const = 0;
    // The day from which the class asks for nearly-zero-energy buildings.
    virtual double GetDataObbligoNZEB(TEngineClass engineClass, bool pubblico) const = 0;

    // A new, empty heat-cost accounting engine.
    virtual ICONTEnginePtr CreateContEngine() const = 0;
    // Reads it from its result file; raises as LoadEngine does.
    virtual void LoadContEngine(const ICONTEnginePtr &engine, const std::string &fileName) const = 0;
};

// The factory documents use unless they are given one of their own: the
// root engine's until another is set (nullptr clears it). Answers the
// previous one.
std::shared_ptr<const TEngineFactory> SetEngineFactory(std::shared_ptr<const TEngineFactory> factory);
std::shared_ptr<const TEngineFactory> GetEngineFactory();

} // namespace kelvo::document

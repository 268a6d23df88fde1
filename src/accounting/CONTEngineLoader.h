#pragma once
// Builds a new accounting engine from the document's accounting tables and
// hands it to the document; and the document's engine factory that knows
// the accounting engine.

#include "accounting/Main.h"
#include "document/DocumentEngines.h"

#include <memory>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::accounting {

class TCONTEngineLoader {
public:
    explicit TCONTEngineLoader(document::TDocument &Document) : FDocument(Document) {}

    // A new engine of the class (TCONTEngine or a subclass) filled from the
    // tables; it becomes the document's accounting engine only when every
    // step succeeded, otherwise the error propagates and the document keeps
    // the engine it had. Answers the new engine.
    ICONTEnginePtr Load(const engine::TPersistentClass &EngineClass = engine::ClassOf<TCONTEngine>());

private:
    void CaricaImpostazioni(ICONTEngine &E) const;
    void CaricaRadiatori(ICONTEngine &E) const;
    void CaricaValvole(ICONTEngine &E) const;
    void CaricaSubalterni(ICONTEngine &E) const;
    void CaricaVettori(ICONTEngine &E) const;
    void CaricaGeneratori(ICONTEngine &E) const;
    void CaricaLocali(ICONTEngine &E) const;
    void CaricaStagioni(ICONTEngine &E) const;

    document::TDocument &FDocument;
};

// Answers the accounting engine itself and hands every building engine to
// the factory installed before it.
class TCONTEngineFactory : public document::TEngineFactory {
public:
    explicit TCONTEngineFactory(std::shared_ptr<const document::TEngineFactory> Previous)
        : FPrevious(std::move(Previous))
    {
    }

    document::IUNIEnginePtr CreateEngine(document::TEngineClass engineClass) const override;
    void LoadEngine(document::IUNIEngine &engine, const std::string &fileName) const override;
    void InitEngine(document::IUNIEngine &engine, int32_t dataApplicazione, int32_t modo) const override;
    void LinkEngine(document::IUNIEngine &engine, document::TEngineLink link,
                    const document::IUNIEnginePtr &linked) const override;
    double GetDataObbligoNZEB(document::TEngineClass engineClass, bool pubblico) const override;
    document::ICONTEnginePtr CreateContEngine() const override;
    void LoadContEngine(const document::ICONTEnginePtr &engine, const std::string &fileName) const override;

private:
    const document::TEngineFactory &Previous() const;
    std::shared_ptr<const document::TEngineFactory> FPrevious;
};

// Installs a TCONTEngineFactory over the factory the documents use now.
void InstallCONTEngineFactory();

} // namespace kelvo::accounting

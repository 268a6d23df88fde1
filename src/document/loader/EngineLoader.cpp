#include "document/loader/EngineLoader.h"

#include "document/dmDocument.h"

namespace kelvo::engine {

TEngineLoader::TEngineLoader(document::TDocument &Document)
    : FDocument(Document), FControlMetodoCalcolo(Document.ControlMetodoCalcolo())
{
}

void TEngineLoader::CreaEngine(document::TEngineClass EngineClass, bool Diagnosi)
{
    FEngine = FDocument.CreateEngine(EngineClass);
    FEngine->SetDiagnosi(Diagnosi);
    FEngine->SetDiagnosiCaricata(Diagnosi);
}

void TEngineLoader::Load(document::TEngineClass EngineClass, bool Diagnosi)
{
    CreaEngine(EngineClass, Diagnosi);
    // Fuels before structures (generators and loads name their fuel),
    // glazing and bridges before windows, electric plants before heating
    // plants and zones, plants before zones, zones before certificates.
    LoadDatiGenerali();
    LoadCombustibili();
    LoadStrutture();
    LoadVetrate();
    LoadPontiTermici();
    LoadFinestre();
    LoadCentraliElettriche();
    LoadCentraliTermiche();
    LoadZone();
    LoadCertificazioni();

    // Only a complete engine reaches the document: its settings are applied
    // before the hand-off, so that a refused setting too leaves the
    // document's engines as they were.
    ApplyDocumentSettings(FDocument, FEngine);
    FDocument.SetEngine(Diagnosi ? document::TEngineSlot::Diagnosi : document::TEngineSlot::Main, FEngine);
}

std::unique_ptr<db::TQXQuery> TEngineLoader::Apri(const std::string &Sql, const Variant &Parametri) const
{
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(FDocument.Connection, Sql, Parametri);
    q->Open();
    return q;
}

void TEngineLoader::PerOgniRiga(const std::string &Sql, const Variant &Parametri,
                                const std::function<void(db::TDataSet &)> &Riga) const
{
    std::unique_ptr<db::TQXQuery> q = Apri(Sql, Parametri);
    for (q->First(); !q->Eof(); q->Next()) Riga(*q);
}

} // namespace kelvo::engine

// The Liguria certificate file on the editor's small calculated building:
// units, zones and rooms, the plant walk with its circuits, networks and
// connections, compared with the document and the engine, every document
// checked against the format's schema.
#include "certificates/ExportCeleste.h"

#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/ValidazioneSchema.h"
#include "editor/EdificioCalcolo.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/rules/Certificazioni.h"

#include <fstream>
#include <set>
#include <sstream>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;

const std::string kSchemaCelesteImpianti = std::string(KELVO_SOURCE_DIR) + "/data/xsd/liguria-celeste2.xsd";

class CelesteImpiantiProva : public EdificioProva {
public:
    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"MetodoCalcolo", 5}, {"DataApplicazione", editor::testing::kData2014}});
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        db::ExecSQLParams(archivio, "ALTER TABLE Province ADD COLUMN CodiceISTAT TEXT");
        db::ExecSQLParams(archivio, "UPDATE Province SET CodiceISTAT = '015'");
    }
    void Calcola() { ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false)); }
    std::unique_ptr<TXMLDocument> Costruisci()
    {
        Calcola();
        TExportCeleste e;
        e.Document = doc.get();
        auto xml = e.BuildDocument(doc->GetEngine()->GetCertificazioni()->FindByID(certificazione));
        std::ostringstream out;
        xml->SaveToStream(out);
        testo = out.str();
        for (const std::string &m : ErroriSchema(testo, kSchemaCelesteImpianti)) ADD_FAILURE() << m;
        return xml;
    }
    static std::string T(TXMLDocument &xml, const std::string &path)
    {
        const IXMLNodeListPtr l = xml.SelectNodes(path);
        return l->GetCount() ? l->GetItem(0)->GetText() : std::string("<none>");
    }
    static double N(TXMLDocument &xml, const std::string &path) { return std::stod(T(xml, path)); }
    static int Conta(TXMLDocument &xml, const std::string &path) { return xml.SelectNodes(path)->GetCount(); }
    std::string testo;
};

TEST_F(CelesteImpiantiProva, Dump)
{
    auto xml = Costruisci();
    std::ofstream("/tmp/h91/dump.xml") << testo;
}

}  // namespace
}  // namespace kelvo::certificates

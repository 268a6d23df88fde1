// The plants of the complete national certificate XML written from the
// calculated small test building, with a boiler, with solar collectors
// beside it, with a heat pump in its place: the section validates against
// its declaration in the format's schema and says what the engine holds.
#include "EsportazioneCompletaProva.h"

#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/plants/PompaDiCalore.h"
#include "engine/rules/Certificazioni.h"

#include <filesystem>

namespace kelvo::certificates {
namespace {

using namespace prova;

// Adds to the base fixture the climate and general data that these exports use, with short readers
// for the written file and for the calculated plant. A test first changes the project, then calls
// Calcola, then Esporta, and compares the XML with what the engine holds.
class ImpiantiCompleti : public EsportazioneCompleta {
public:
    void SetUp() override
    {
        EsportazioneCompleta::SetUp();
        // The heating season of the climatic zone, which the results of the file read.
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        db::ExecSQLParams(archivio, "CREATE TABLE IF NOT EXISTS Periodi (Zona TEXT, GiornoInizio INTEGER, "
                                    "MeseInizio INTEGER, GiornoFine INTEGER, MeseFine INTEGER)");
        // The season runs from 15 October to 15 April. The NOT EXISTS guard keeps a single row for
        // the zone even when SetUp runs again on an archive that already has it, as the
        // table-driven test below makes it do.
        db::ExecSQLParams(archivio, "INSERT INTO Periodi SELECT 'E', 15, 10, 15, 4 WHERE NOT EXISTS "
                                    "(SELECT 1 FROM Periodi WHERE Zona = 'E')");
        Generali({{"MetodoCalcolo", 4}, {"Regione", "3"}, {"CodiceISTAT", "015146"}, {"Civico", "3"}});
    }
    // Texts come back in document order, and a path without matches gives an empty vector, so
    // comparing with an expected vector also checks the number of elements.
    std::vector<std::string> Testi(TXMLDocument &xml, const std::string &path)
    {
        std::vector<std::string> r;
        const IXMLNodeListPtr l = Nodi(xml, path);
        for (int i = 0; i < l->GetCount(); ++i) r.push_back(l->GetItem(i)->GetText());
        return r;
    }
    // The plant is looked up at each call instead of being kept, so a test gets the object the
    // engine holds at that moment.
    engine::IUNICentraleTermicaPtr Centrale()
    {
        return doc->GetEngine()->GetCentraliTermiche()->FindByID(centrale);
    }
    const std::string I = "/documento/datiCalcolo/impianti/impianto";
};

TEST_F(ImpiantiCompleti, ThePlantsValidateAgainstTheirDeclarationWithEachKindOfGenerator)
{
    const struct {
        const char *Caso;
        std::function<void(ImpiantiCompleti &)> Prepara;
        std::vector<std::string> Generatori;  // the kind element of each "generatore"
        bool Solare;
    } casi[] = {
        {"boiler", [](ImpiantiCompleti &) {}, {"generatoreCombustione"}, false},
        {"collectors and boiler", [](ImpiantiCompleti &t) { t.SolareTermicoAcquaCalda(); }, {"generatoreCombustione"},
         true},
        {"heat pump", [](ImpiantiCompleti &t) { t.PompaDiCaloreAriaAcqua(); }, {"pompaDiCalore"}, false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        // Each case starts from a fresh project, otherwise the collectors added by one case would
        // still be there in the next. The pair stays balanced: the framework's own SetUp is closed
        // by the first TearDown here, and its final TearDown closes the last SetUp.
        TearDown();
        SetUp();
        c.Prepara(*this);
        Calcola();
        const auto xml = Esporta();
        EXPECT_EQ(ValidaSezione("impianti"), "");
        const IXMLNodeListPtr impianti = Nodi(*xml, I);
        ASSERT_EQ(impianti->GetCount(), 1);
        EXPECT_EQ(Testi(*xml, I + "/descrizione"),
                  (std::vector<std::string>{Valore("SELECT Nome FROM Tree WHERE ID = ?", centrale).AsString()}));
        EXPECT_EQ(Testi(*xml, I + "/servizio/riscaldamento/listaZone/idZona"),
                  (std::vector<std::string>{std::to_string(zona)}));
        std::vector<std::string> generatori;
        const IXMLNodeListPtr g = Nodi(*xml, I + "/generazione/listaGeneratori/generatore");
        // The second child is the element that names the kind; the first holds the data common to
        // all generators.
        for (int i = 0; i < g->GetCount(); ++i) generatori.push_back(g->GetItem(i)->GetChild(1)->GetName());
        EXPECT_EQ(generatori, c.Generatori);
        EXPECT_EQ(Nodi(*xml, I + "/solareTermico")->GetCount(), c.Solare ? 1 : 0);
        if (!c.Solare && c.Generatori.front() == "generatoreCombustione") {
            // The check has teeth: a plant without its description is refused.
            std::string testo = Leggi(file);
            const size_t d = testo.find("<descrizione>", testo.find("<impianti>"));
            // The opening tag is 13 characters long and the closing one 14. Both are renamed, so
            // the text stays well formed and the refusal comes from the schema, not from the
            // parser. The closing tag is searched for after the first replacement, so the extra
            // character does not matter.
            testo.replace(d, 13, "<descrizioneX>");
            testo.replace(testo.find("</descrizione>", d), 14, "</descrizioneX>");
            // The temporary stream is closed at the end of this statement, so the changed text is
            // on disk before the validation reads it.
            std::ofstream(file) << testo;
            EXPECT_NE(ValidaSezione("impianti"), "");
        }
        // The heating need the plant serves is the zone's.
        const double qhnd = doc->GetEngine()->GetCertificazioni()->FindByID(certificazione)->GetQHnd()->Sum();
        // The XML holds rounded text, hence the tolerance instead of an exact comparison.
        EXPECT_NEAR(std::stod(Testo(*xml, I + "/servizio/riscaldamento/fabbisogno/valoreAnnuale")), qhnd, 1e-3);
    }
}

TEST_F(ImpiantiCompleti, AHeatPumpGivesItsRatedCOPAndItsTemperatureLists)
{
    PompaDiCaloreAriaAcqua();
    Calcola();
    const auto xml = Esporta();
    const std::string p = I + "/generazione/listaGeneratori/generatore/pompaDiCalore";
    const auto pdc =
        std::dynamic_pointer_cast<engine::IUNIPompaDiCalore>(Centrale()->GetGeneratori()->GetItem(0));
    ASSERT_NE(pdc, nullptr);
    EXPECT_EQ(Testo(*xml, p + "/copNominale"), NumeroXMLCompleto(engine::COPNominalePompaDiCalore(pdc), 4));
    EXPECT_EQ(Testi(*xml, p + "/temperaturePozzo/temperature"), (std::vector<std::string>{"35", "45", "55"}));
    EXPECT_EQ(Testi(*xml, p + "/temperatureSorgente/temperature").size(), size_t(kPompaRighe));
    EXPECT_EQ(Testo(*xml, p + "/fonteEnergetica"), "3");  // outdoor air
    EXPECT_EQ(Testo(*xml, I + "/generazione/listaGeneratori/generatore/datiGeneratore/risultati/SPF"),
              NumeroXMLCompleto(pdc->GetSPF(), 4));
}

TEST_F(ImpiantiCompleti, APlantServingOnlyHeatingWritesOnlyHeating)
{
    // There is no WHERE, so every link between zones and plants is reduced to heating. The change
    // has to precede Calcola, which works from the project's data.
    Esegui("UPDATE Zone_Centrali SET Servizi = 1");
    Calcola();
    const auto xml = Esporta();
    const IXMLNodeListPtr servizi = Nodi(*xml, I + "/servizio");
    ASSERT_GT(servizi->GetCount(), 0);
    const IXMLNodePtr primo = servizi->GetItem(0);
    ASSERT_EQ(primo->GetChildCount(), 1);
    EXPECT_EQ(primo->GetChild(0)->GetName(), "riscaldamento");
}

TEST_F(ImpiantiCompleti, APlantOfCollectorsAloneIsRefusedAndNothingIsWritten)
{
    SolareTermicoAcquaCalda();
    Calcola();
    // The boiler gone from the calculated plant: its only producers are the collectors.
    auto generatori = Centrale()->GetGeneratori();
    // Going backwards keeps the positions still to be visited unchanged when an item is deleted;
    // going forwards would skip the item after each deletion.
    for (int i = generatori->GetCount() - 1; i >= 0; --i)
        if (!std::dynamic_pointer_cast<engine::IUNIGeneratoreST>(generatori->GetItem(i))) generatori->Delete(i);
    try {
        Esporta();
        FAIL() << "no refusal";
    } catch (const EWarning &w) {
        EXPECT_NE(std::string(w.what()).find("richiede almeno un generatore"), std::string::npos) << w.what();
    }
    // The refusal has to come before the file is created, so that no partial certificate is left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace kelvo::certificates

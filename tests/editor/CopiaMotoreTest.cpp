// A calculated engine copied in memory (Assign) against the same engine
// copied through its own XML text: both copies made reference buildings
// must hold the same values, to 12 significant digits, since the in-memory
// copy only spares the 15-digit text round trip. None of these buildings
// holds a value that the file drops (a solar tank's back-up kind, the
// user's season dates), so no value may change; those values are checked
// where the tank and the engine are copied.

#include "EdificioProva.h"

#include "engine/core/XMLPersistent.h"
#include "engine/plants/CentraliTermiche.h"
#include "document/loader/EngineLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <regex>
#include <string>

#include <unistd.h>

using namespace kelvo;
using namespace kelvo::editor::testing;

namespace {

// The first place where two engine XML texts differ: the text between the
// numbers must be equal, the numbers equal to 12 significant digits. Empty
// when they agree.
std::string PrimaDifferenza(const std::string &A, const std::string &B)
{
    static const std::regex numero(R"(-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
    auto ia = std::sregex_iterator(A.begin(), A.end(), numero);
    auto ib = std::sregex_iterator(B.begin(), B.end(), numero);
    const std::sregex_iterator fine;
    size_t pa = 0, pb = 0;
    auto contesto = [&A](size_t p) { return A.substr(p > 120 ? p - 120 : 0, std::min<size_t>(p, 120) + 40); };
    for (; ia != fine && ib != fine; ++ia, ++ib) {
        const size_t qa = size_t(ia->position()), qb = size_t(ib->position());
        if (A.compare(pa, qa - pa, B, pb, qb - pb) != 0) return "testo diverso presso: " + contesto(qa);
        const double a = std::strtod(ia->str().c_str(), nullptr), b = std::strtod(ib->str().c_str(), nullptr);
        if (std::fabs(a - b) > 1e-12 * std::max(std::fabs(a), std::fabs(b)))
            return ia->str() + " contro " + ib->str() + " presso: " + contesto(qa);
        pa = qa + size_t(ia->length());
        pb = qb + size_t(ib->length());
    }
    if ((ia == fine) != (ib == fine) || A.compare(pa, std::string::npos, B, pb, std::string::npos) != 0)
        return "coda diversa presso: " + contesto(pa);
    return {};
}

// The test building's boiler made a generator of another kind.
void Generatore(EdificioProva &t, const Campi &campi)
{
    t.Modifica(t.doc->GeneratoriTermici, t.NodoDiTipo(document::tree::kGeneratoreTermico), campi);
}

// The plants of the test building: as built, and with each other kind of generator.
struct TImpianto {
    const char *Nome;
    const char *Classe;  // the element name of the generator the plant must hold
    void (*Prepara)(EdificioProva &);
};
const TImpianto kImpianti[] = {
    {"caldaia", "GeneratoreCombustione", [](EdificioProva &) {}},
    {"pompa di calore aria-acqua", "PompaDiCalore", [](EdificioProva &t) { t.PompaDiCaloreAriaAcqua(); }},
    {"collettori solari e caldaia", "SolareTermico", [](EdificioProva &t) { t.SolareTermicoAcquaCalda(); }},
    {"caldaia a biomassa", "GeneratoreBiomasse",
     [](EdificioProva &t) {
         t.Esegui("UPDATE Combustibili SET Tipologia = 6, Stato = 2, fprinn = 0.8");
     }},
    {"cogeneratore", "Cogeneratore",
     [](EdificioProva &t) {
         Generatore(t, {{"Tipologia", 3}, {"PotenzaElettrica", 5.0}, {"RTU100", 55.0}, {"ReCog", 30.0},
                        {"cgToutmax", 80.0}, {"cgToutavg", 70.0}, {"WPn", 20.0}});
     }},
    {"teleriscaldamento", "Teleriscaldamento", [](EdificioProva &t) { Generatore(t, {{"Tipologia", 4}, {"UbicazioneTele", 0}}); }},
    {"scaldacqua", "ScaldaAcqua", [](EdificioProva &t) { Generatore(t, {{"Tipologia", 5}, {"TipoSistema", 2}, {"RProd", 90.0}}); }},
    {"generatore elettrico", "GeneratoreElettrico", [](EdificioProva &t) { Generatore(t, {{"Tipologia", 6}, {"RProd", 100.0}}); }},
};

struct CopiaMotoreTest : EdificioProva, ::testing::WithParamInterface<TImpianto> {};

TEST_P(CopiaMotoreTest, TheCopyInMemoryMakesTheSameReferenceBuildingsAsTheCopyThroughXML)
{
    GetParam().Prepara(*this);
    const document::TEngineClass classe = doc->GetEngineClass();
    engine::TEngineLoader(*doc).Load(classe, false);
    const engine::IUNIEnginePtr motore = doc->GetEngine();
    ASSERT_NE(motore, nullptr);
    motore->Calcola();
    ASSERT_TRUE(motore->IsDM2015());
    bool presente = false;
    const auto generatori = motore->GetCentraliTermiche()->GetItem(0)->GetGeneratori();
    for (int i = 0; i < generatori->GetCount(); ++i)
        presente = presente || generatori->GetItem(i)->GetItemName() == GetParam().Classe;
    ASSERT_TRUE(presente) << GetParam().Nome;

    // The reference building, then the one for the NZEB check under the
    // rules of the obligation date.
    for (const bool nzeb : {false, true}) {
        SCOPED_TRACE(nzeb ? "NZEB" : "riferimento");
        const engine::IUNIEnginePtr xml = doc->CreateEngine(classe), memoria = doc->CreateEngine(classe);
        xml->LoadXML(motore->GetXML());
        engine::AsIntf<engine::IXMLPersistent>(memoria)->Assign(motore);
        EXPECT_EQ(PrimaDifferenza(xml->GetXML(), memoria->GetXML()), "") << "copia";
        for (const engine::IUNIEnginePtr &copia : {xml, memoria}) {
            if (nzeb) copia->SetDataApplicazione(motore->GetDataObbligoNZEB());
            copia->ApplicaImpiantiRiferimento();
        }
        EXPECT_EQ(PrimaDifferenza(xml->GetXML(), memoria->GetXML()), "") << "edificio di riferimento";
    }
}

// Every engine of the test buildings, calculated, read back from its own
// text (as a text, from a file, from a document's tree) writes the same
// bytes again: the reader leaves out nothing the writer puts in.
TEST_P(CopiaMotoreTest, TheEngineReadBackFromItsTextWritesTheSameBytes)
{
    GetParam().Prepara(*this);
    const document::TEngineClass classe = doc->GetEngineClass();
    engine::TEngineLoader(*doc).Load(classe, false);
    const engine::IUNIEnginePtr motore = doc->GetEngine();
    ASSERT_NE(motore, nullptr);
    motore->Calcola();
    const engine::IUNIEnginePtr riferimento = doc->CreateEngine(classe);
    engine::AsIntf<engine::IXMLPersistent>(riferimento)->Assign(motore);
    riferimento->ApplicaImpiantiRiferimento();
    riferimento->Calcola();
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("kelvo-lettura-" + std::to_string(::getpid()) + ".xml")).string();
    for (const engine::IUNIEnginePtr &origine : {motore, riferimento}) {
        const std::string testo = origine->GetXML();
        const engine::IUNIEnginePtr daTesto = doc->CreateEngine(classe), daFile = doc->CreateEngine(classe),
                                    daAlbero = doc->CreateEngine(classe);
        daTesto->LoadXML(testo);
        EXPECT_EQ(daTesto->GetXML(), testo) << GetParam().Nome;
        origine->Save(file);
        daFile->Load(file);
        EXPECT_EQ(daFile->GetXML(), testo) << GetParam().Nome;
        auto albero = engine::CoDOMDocument60::Create();
        std::istringstream in(testo);
        albero->LoadFromStream(in);
        engine::AsIntf<engine::IXMLPersistent>(daAlbero)->LoadFromXML(albero->EnsureRoot());
        EXPECT_EQ(daAlbero->GetXML(), testo) << GetParam().Nome;
    }
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Impianti, CopiaMotoreTest, ::testing::ValuesIn(kImpianti),
                         [](const ::testing::TestParamInfo<TImpianto> &i) { return std::to_string(i.index); });

} // namespace

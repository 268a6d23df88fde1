// The calculation of a building document from end to end: the document is
// built through its own datasets, loaded, calculated, rated and stored; a
// failing calculation leaves nothing behind.

#include "EdificioProva.h"

#include <cerrno>

#include "editor/EdificioCalcolo.h"
#include "engine/core/Errors.h"
#include "engine/core/Verifiche.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "engine/root/Main.h"
#include "framework/WaitDialog.h"
#include "document/LayoutModel.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <thread>
#include <typeinfo>
#include <string>
#include <utility>
#include <vector>

using namespace kelvo;
using namespace kelvo::editor;
using namespace kelvo::editor::testing;
using document::TEngineSlot;

namespace {

namespace fs = std::filesystem;

// Remembers the step texts the calculation shows.
class TPassi : public framework::IWaitCallback {
public:
    std::vector<std::string> Testi;
    void NextStep() override {}
    void SetProgressText(const std::string &text) override { Testi.push_back(text); }
    void SetProgress(int) override {}
    void CheckCancelled() override {}
    void OpenDataSet(const std::function<void()> &open) override { open(); }
    void SetParam(const Variant &) override {}
    void GetParam(Variant &) override {}
    void DisableCancel() override {}
};

struct TRisultati {
    double EPglnren, EPglren, EPgltot;
    std::string Classe;
};

std::shared_ptr<engine::IUNICertificazione> Certificato(const engine::IUNIEnginePtr &e, int id)
{
    auto c = e->GetCertificazioni()->FindByID(id);
    return std::dynamic_pointer_cast<engine::IUNICertificazione>(c);
}

// The class letter of the 2015 scale for EPgl,nren relative to the APE
// reference building's, a value on a limit belonging to the better class.
std::string Classe2015(double ep, double riferimento)
{
    const struct {
        double Limite;
        const char *Classe;
    } scala[] = {{0.4, "A4"}, {0.6, "A3"}, {0.8, "A2"}, {1.0, "A1"}, {1.2, "B"},
                 {1.5, "C"},  {2.0, "D"},  {2.6, "E"},  {3.5, "F"}};
    for (const auto &r : scala)
        if (ep <= r.Limite * riferimento) return r.Classe;
    return "G";
}

class EdificioCalcoloTest : public EdificioProva {
protected:
    bool Esiste(int indice) const { return fs::is_regular_file(doc->GetCalcFileName(indice)); }
    std::vector<std::string> FileTemporanei() const
    {
        std::vector<std::string> r;
        const fs::path cartella = doc->GetAttachmentsPath();
        if (!fs::exists(cartella)) return r;
        for (const auto &f : fs::directory_iterator(cartella))
            if (f.path().extension() == ".tmp") r.push_back(f.path().filename().string());
        return r;
    }
    TRisultati Risultati(const engine::IUNIEnginePtr &e)
    {
        auto c = Certificato(e, certificazione);
        EXPECT_NE(c, nullptr);
        if (!c) return {};
        auto scala = e->GetClassificazione(c, 3);
        auto classe = scala ? scala->Classifica(c->GetEPglnren()) : nullptr;
        return {c->GetEPglnren(), c->GetEPglren(), c->GetEPgltot(), classe ? classe->GetClasse() : std::string()};
    }
    void Calcola(TPassi *passi = nullptr)
    {
        try {
            EseguiCalcolo(*doc, passi);
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
    }
};

TEST_F(EdificioCalcoloTest, TheBuildingIsCalculatedRatedAndStoredUnderThe2015Rules)
{
    TPassi passi;
    ASSERT_NO_FATAL_FAILURE(Calcola(&passi));
    EXPECT_EQ(passi.Testi, (std::vector<std::string>{kTestoCaricamentoDati, kTestoCalcoloFabbisogni,
                                                     kTestoCalcoloRiferimento, kTestoCalcoloRiferimentoNZEB,
                                                     kTestoCalcoloRiferimentoAPE, kTestoSalvataggio}))
        << "2016 comes before the private buildings' NZEB date: its reference building is calculated apart";

    // The results are in the side folder, listed once, complete.
    for (int i : {document::rfCalcolo, document::rfCalcoloRef, document::rfCalcoloNZEB, document::rfCalcoloRefAPE})
        EXPECT_TRUE(Esiste(i)) << doc->GetCalcFileName(i);
    EXPECT_FALSE(Esiste(document::rfCalcoloDiagnosi)) << "no audit asked for";
    EXPECT_TRUE(FileTemporanei().empty());
    EXPECT_TRUE(doc->Connection.Modified());

    const engine::IUNIEnginePtr motore = doc->GetEngine();
    ASSERT_NE(motore, nullptr);
    EXPECT_TRUE(motore->IsDM2015());
    // The certificate's reference building runs with the audit switch on.
    ASSERT_NE(doc->GetEngineRefAPE(), nullptr);
    EXPECT_TRUE(doc->GetEngineRefAPE()->GetDiagnosiCaricata());
    EXPECT_FALSE(motore->GetDiagnosiCaricata());

    // The certificate's indices: finite, positive, the total their sum.
    const TRisultati r = Risultati(motore);
    for (double v : {r.EPglnren, r.EPgltot}) {
        EXPECT_TRUE(std::isfinite(v)) << v;
        EXPECT_GT(v, 0);
    }
    EXPECT_TRUE(std::isfinite(r.EPglren));
    EXPECT_GE(r.EPglren, 0);
    EXPECT_NEAR(r.EPgltot, r.EPglnren + r.EPglren, 1e-9 * r.EPgltot);

    // The class: the 2015 scale on the APE reference building.
    auto ape = Certificato(doc->GetEngineRefAPE(), certificazione);
    ASSERT_NE(ape, nullptr);
    ASSERT_TRUE(std::isfinite(ape->GetEPglnren()));
    ASSERT_GT(ape->GetEPglnren(), 0);
    EXPECT_EQ(r.Classe, Classe2015(r.EPglnren, ape->GetEPglnren()))
        << r.EPglnren << " against the reference's " << ape->GetEPglnren();

    // The glazing tables of the standard are not supplied here. Each window
    // in the sun lists the angular table its gains take; the screens' table
    // only a window with a movable screen would take, and these have none.
    for (int32_t codice : {engine::kErroreTabellaOrientamentoMancante, engine::kErroreTabellaSchermatureMancante})
        for (int finestra : finestre) {
            bool trovato = false;
            for (int i = 0; i < motore->GetErrors()->GetCount(); ++i) {
                auto e = motore->GetErrors()->GetItem(i);
                trovato |= e->GetCode() == codice && e->GetData() == finestra &&
                           e->GetLevel() == engine::TUNIErrorLevel::ueErrorLevelCritical;
            }
            EXPECT_EQ(trovato, codice == engine::kErroreTabellaOrientamentoMancante)
                << codice << " for window " << finestra;
        }
    // The reference buildings' windows shade with a screen: their limits and
    // class scale take the screens' table, so the result still says it is missing.
    const std::vector<std::string> mancanti = doc->MissingForValidResult();
    for (int32_t codice : {engine::kErroreTabellaOrientamentoMancante, engine::kErroreTabellaSchermatureMancante})
        EXPECT_NE(std::find(mancanti.begin(), mancanti.end(), engine::FindUNIErrorCode(codice)->Missing),
                  mancanti.end())
            << codice;

    // The room's winter design power is written back.
    auto localeMotore = motore->FindLocale(locale);
    ASSERT_NE(localeMotore, nullptr);
    EXPECT_GT(localeMotore->GetPn(), 0);
    EXPECT_NEAR(Valore("SELECT PotenzaInvernale FROM Stanze WHERE ID = ?", locale).AsFloat(), localeMotore->GetPn(),
                1e-9);

    // The stored engines read back give the same numbers and the same class.
    for (TEngineSlot s : {TEngineSlot::Main, TEngineSlot::Ref, TEngineSlot::NZEB, TEngineSlot::RefAPE})
        doc->SetEngine(s, nullptr);
    const engine::IUNIEnginePtr riletto = doc->GetEngine();
    ASSERT_NE(riletto, nullptr);
    EXPECT_NE(riletto, motore);
    const TRisultati r2 = Risultati(riletto);
    EXPECT_DOUBLE_EQ(r2.EPglnren, r.EPglnren);
    EXPECT_DOUBLE_EQ(r2.EPglren, r.EPglren);
    EXPECT_DOUBLE_EQ(r2.EPgltot, r.EPgltot);
    EXPECT_EQ(r2.Classe, r.Classe);

    // So do they in the document saved and opened again: the results travel with it.
    const std::string file = Doc("Edificio.kvdoc");
    manager->SaveDocument(*doc, file);
    doc.reset();  // closed: its side folder goes with it
    framework::RegisterProgramDocumentClass(&document::TDocument::ClassRef());
    framework::TDocumentBase *aperto = manager->OpenDocument(file);
    framework::RegisterProgramDocumentClass(nullptr);
    auto *riaperto = dynamic_cast<document::TDocument *>(aperto);
    ASSERT_NE(riaperto, nullptr);
    const engine::IUNIEnginePtr salvato = riaperto->GetEngine();
    ASSERT_NE(salvato, nullptr);
    const TRisultati r3 = Risultati(salvato);
    EXPECT_DOUBLE_EQ(r3.EPglnren, r.EPglnren);
    EXPECT_DOUBLE_EQ(r3.EPgltot, r.EPgltot);
    EXPECT_EQ(r3.Classe, r.Classe);
    manager->CloseDocument(aperto);
}

// The calculated engines are written as a stream with the bytes the DOM
// gives: the project's, its reference buildings' (with and without solar
// collectors), and each engine loaded back from its own file.
TEST_F(EdificioCalcoloTest, TheResultEnginesAreStreamedAsTheDOMWritesThem)
{
    for (bool conSolare : {false, true}) {
        SCOPED_TRACE(conSolare ? "with solar collectors" : "without solar collectors");
        if (conSolare) SolareTermicoAcquaCalda();
        ASSERT_NO_FATAL_FAILURE(Calcola());
        const std::vector<std::pair<const char *, engine::IUNIEnginePtr>> motori = {
            {"project", doc->GetEngine()},
            {"reference", doc->GetEngineRef()},
            {"NZEB reference", doc->GetEngineNZEB()},
            {"certificate reference", doc->GetEngineRefAPE()}};
        for (const auto &[nome, motore] : motori) {
            SCOPED_TRACE(nome);
            auto e = std::dynamic_pointer_cast<engine::TUNIEngine>(motore);
            ASSERT_NE(e, nullptr);
            const std::string dom = e->GetXMLDOM();
            EXPECT_EQ(e->GetXMLStream(), dom);
            auto letto = std::dynamic_pointer_cast<engine::TUNIEngine>(
                std::shared_ptr<engine::TXMLPersistent>(e->ClassType().Create(nullptr)));
            ASSERT_NE(letto, nullptr);
            letto->LoadXML(dom);
            EXPECT_EQ(letto->GetXMLStream(), dom);
        }
    }
}

TEST_F(EdificioCalcoloTest, WithSolarCollectorsForHotWaterTheReferenceBuildingsAndTheClassAreCalculated)
{
    const int solare = SolareTermicoAcquaCalda();
    TPassi passi;
    ASSERT_NO_FATAL_FAILURE(Calcola(&passi));
    EXPECT_EQ(passi.Testi, (std::vector<std::string>{kTestoCaricamentoDati, kTestoCalcoloFabbisogni,
                                                     kTestoCalcoloRiferimento, kTestoCalcoloRiferimentoNZEB,
                                                     kTestoCalcoloRiferimentoAPE, kTestoSalvataggio}));
    for (int i : {document::rfCalcolo, document::rfCalcoloRef, document::rfCalcoloNZEB, document::rfCalcoloRefAPE})
        EXPECT_TRUE(Esiste(i)) << doc->GetCalcFileName(i);

    constexpr auto W = engine::TUNIServizio::ueServizioAcquaCalda;
    auto collettori = [&](const engine::IUNIEnginePtr &e) -> engine::IUNIGeneratoreSTPtr {
        if (!e) return nullptr;
        const auto c = e->GetCentraliTermiche()->FindByID(centrale);
        return c ? engine::Supports<engine::IUNIGeneratoreST>(c->GetGeneratori()->FindByID(solare)) : nullptr;
    };
    // The project's collectors cover part of the hot water: renewable energy for the certificate.
    const engine::IUNIEnginePtr motore = doc->GetEngine();
    ASSERT_NE(motore, nullptr);
    ASSERT_NE(collettori(motore), nullptr);
    double progetto = 0;
    for (int m = 1; m <= 12; ++m) progetto += collettori(motore)->GetQgnout()->GetServizio(W)->GetValue(m);
    EXPECT_GT(progetto, 0);
    const TRisultati r = Risultati(motore);
    EXPECT_GT(r.EPglren, 0);

    // Both reference buildings: the collectors give three tenths of the solar
    // energy they take in, and that is renewable energy of the zone.
    for (const engine::IUNIEnginePtr &riferimento : {doc->GetEngineRef(), doc->GetEngineNZEB()}) {
        ASSERT_NE(riferimento, nullptr);
        EXPECT_NE(riferimento, motore);
        const engine::IUNIGeneratoreSTPtr st = collettori(riferimento);
        ASSERT_NE(st, nullptr);
        EXPECT_FALSE(st->GetCalcoloEsterno());
        const engine::IUNIZonaTermicaPtr z = riferimento->FindZonaTermica(zona);
        ASSERT_NE(z, nullptr);
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(m);
            const double in = st->GetQgnin()->GetServizio(W)->GetValue(m);
            const double out = st->GetQgnout()->GetServizio(W)->GetValue(m);
            EXPECT_GT(in, 0) << "Milan's sun reaches the collectors every month";
            EXPECT_NEAR(out, 0.3 * in, 1e-9 * in);
            // The zone is the plant's only one, and the boiler's gas is not renewable.
            EXPECT_NEAR(z->GetQPren()->GetServizio(W)->GetValue(m), out, 1e-9 * in);
        }
        auto ape = Certificato(riferimento, certificazione);
        ASSERT_NE(ape, nullptr);
        EXPECT_TRUE(std::isfinite(ape->GetEPglnren()));
        EXPECT_GT(ape->GetEPglren(), 0) << "the reference collectors' yield is renewable";
    }

    // The class: the 2015 scale on the APE reference building, which keeps no plants.
    const engine::IUNIEnginePtr refAPE = doc->GetEngineRefAPE();
    ASSERT_NE(refAPE, nullptr);
    EXPECT_EQ(refAPE->GetCentraliTermiche()->GetCount(), 0);
    auto ape = Certificato(refAPE, certificazione);
    ASSERT_NE(ape, nullptr);
    ASSERT_TRUE(std::isfinite(ape->GetEPglnren()));
    ASSERT_GT(ape->GetEPglnren(), 0);
    EXPECT_FALSE(r.Classe.empty());
    EXPECT_EQ(r.Classe, Classe2015(r.EPglnren, ape->GetEPglnren()))
        << r.EPglnren << " against the reference's " << ape->GetEPglnren();
}

TEST_F(EdificioCalcoloTest, BeforeThe2015RulesOnlyTheMainEngineIsStoredAndEachFileIsListedOnce)
{
    // An earlier calculation under the 2015 rules left its reference buildings.
    ASSERT_NO_FATAL_FAILURE(Calcola());
    ASSERT_TRUE(Esiste(document::rfCalcoloRef));
    Generali({{"DataApplicazione", kData2014}});
    TPassi passi;
    ASSERT_NO_FATAL_FAILURE(Calcola(&passi));
    EXPECT_EQ(passi.Testi, (std::vector<std::string>{kTestoCaricamentoDati, kTestoCalcoloFabbisogni, kTestoSalvataggio}));
    EXPECT_TRUE(Esiste(document::rfCalcolo));
    for (int i : {document::rfCalcoloRef, document::rfCalcoloNZEB, document::rfCalcoloRefAPE,
                  document::rfCalcoloDiagnosi})
        EXPECT_FALSE(Esiste(i)) << doc->GetCalcFileName(i);
    ASSERT_NE(doc->GetEngine(), nullptr);
    EXPECT_FALSE(doc->GetEngine()->IsDM2015());
    // Those of the earlier calculation are not taken for this one's.
    EXPECT_EQ(doc->GetEngineRef(), nullptr);
    EXPECT_EQ(doc->GetEngineRefAPE(), nullptr);
    for (const std::string &p : doc->Attachments().Paths())
        EXPECT_EQ(fs::path(p).filename().string().rfind("calcoloRef", 0), std::string::npos) << p;

    // A second calculation replaces the file and lists it once.
    ASSERT_NO_FATAL_FAILURE(Calcola());
    int volte = 0;
    for (const std::string &p : doc->Attachments().Paths())
        volte += fs::path(p).filename() == "calcolo.xml";
    EXPECT_EQ(volte, 1);
}

// The results of the opened document are not read by a new calculation: the
// old files, damaged after opening, are replaced without a word.
TEST_F(EdificioCalcoloTest, ACalculationAfterOpeningNeverReadsTheOldResults)
{
    ASSERT_NO_FATAL_FAILURE(Calcola());
    doc->OpenDatabase(doc->WorkFileName());
    for (int i : {document::rfCalcolo, document::rfCalcoloRef, document::rfCalcoloNZEB, document::rfCalcoloRefAPE}) {
        ASSERT_TRUE(Esiste(i)) << i;
        framework::testing::PutFile(doc->GetCalcFileName(i), "<uniEngine");
    }
    std::vector<std::string> messaggi;
    auto precedente = document::SetDocumentMessageHandler(
        [&messaggi](document::TDocumentMessageKind, const std::string &testo) { messaggi.push_back(testo); });
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const engine::IUNIEnginePtr motore = doc->GetEngine();
    ASSERT_NE(motore, nullptr);
    EXPECT_EQ(motore->GetEdificioRiferimento(), doc->GetEngineRef());
    EXPECT_NE(doc->GetEngineRef(), nullptr);
    // What is stored now reads back.
    doc->EmptyBuildingSlots();
    EXPECT_NE(doc->GetEngine(), nullptr);
    EXPECT_NE(doc->GetEngineRefAPE(), nullptr);
    document::SetDocumentMessageHandler(precedente);
    EXPECT_TRUE(messaggi.empty()) << messaggi.front();
}

TEST_F(EdificioCalcoloTest, OnOrAfterTheNZEBDateTheReferenceBuildingServesForTheNZEBCheckToo)
{
    Generali({{"DataApplicazione", 44348.0}});  // 2021-06-01
    TPassi passi;
    ASSERT_NO_FATAL_FAILURE(Calcola(&passi));
    EXPECT_EQ(passi.Testi, (std::vector<std::string>{kTestoCaricamentoDati, kTestoCalcoloFabbisogni,
                                                     kTestoCalcoloRiferimento, kTestoCalcoloRiferimentoAPE,
                                                     kTestoSalvataggio}));
    EXPECT_EQ(doc->GetEngineNZEB(), doc->GetEngineRef());
    // Its file is still written, from the document's NZEB engine.
    EXPECT_TRUE(Esiste(document::rfCalcoloNZEB));
    EXPECT_TRUE(Esiste(document::rfCalcoloRefAPE));
}

TEST_F(EdificioCalcoloTest, InLayoutModeWithoutALayoutTheRoomsOfTheTablesAreCalculated)
{
    ASSERT_EQ(doc->LayoutStorage(), nullptr);
    Generali({{"CAD", true}});
    ASSERT_TRUE(doc->IsCAD());
    TPassi passi;
    ASSERT_NO_FATAL_FAILURE(Calcola(&passi));
    ASSERT_FALSE(passi.Testi.empty());
    EXPECT_EQ(passi.Testi.front(), kTestoCaricamentoDati) << "no geometry conversion without a layout";
    ASSERT_NE(doc->GetEngine(), nullptr);
    EXPECT_NE(doc->GetEngine()->FindLocale(locale), nullptr);
}

TEST_F(EdificioCalcoloTest, AnEnergyAuditAddsItsOwnEngineLinkedToTheMainOne)
{
    Generali({{"TipoCalcolo", 1}});
    TPassi passi;
    try {
        EseguiCalcolo(*doc, &passi);
    } catch (const std::exception &e) {
        FAIL() << e.what();
    }
    EXPECT_EQ(passi.Testi, (std::vector<std::string>{kTestoCaricamentoDati, kTestoCalcoloFabbisogni,
                                                     kTestoCalcoloRiferimento, kTestoCalcoloRiferimentoNZEB,
                                                     kTestoCalcoloRiferimentoAPE, kTestoCaricamentoDiagnosi,
                                                     kTestoCalcoloDiagnosi, kTestoSalvataggio}));
    EXPECT_TRUE(Esiste(document::rfCalcoloDiagnosi));
    const engine::IUNIEnginePtr motore = doc->GetEngine(), diagnosi = doc->GetEngineDiagnosi();
    ASSERT_NE(motore, nullptr);
    ASSERT_NE(diagnosi, nullptr);
    EXPECT_NE(diagnosi, motore);
    EXPECT_TRUE(diagnosi->GetDiagnosi());
    EXPECT_FALSE(motore->GetDiagnosi());
    EXPECT_EQ(motore->GetEngineDiagnosi(), diagnosi);
}

TEST_F(EdificioCalcoloTest, WithTheCoefficientTablesSuppliedTheCalculationIsClean)
{
    // The administrator's file in the data folder: every month of every table.
    const struct {
        const char *Tabella;
        engine::TUNITabellaCoefficienti Codice;
        double Valore;
    } tabelle[] = {{"Ostruzione", engine::TUNITabellaCoefficienti::uetcOstruzione, 0.9},
                   {"Aggetto", engine::TUNITabellaCoefficienti::uetcAggetto, 0.9},
                   {"Alette", engine::TUNITabellaCoefficienti::uetcAlette, 0.9},
                   {"Orientamento", engine::TUNITabellaCoefficienti::uetcOrientamento, 0.9},
                   {"Schermature", engine::TUNITabellaCoefficienti::uetcSchermature, 0.0}};
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><tabelleCoefficienti>";
    for (const auto &t : tabelle) {
        xml += std::string("<") + t.Tabella + ">";
        const size_t n = engine::DimensioneTabellaCoefficienti(t.Codice) / 12;
        for (int m = 1; m <= 12; ++m) {
            xml += "<Mese n=\"" + std::to_string(m) + "\">";
            for (size_t i = 0; i < n; ++i) xml += (i ? " " : "") + std::to_string(t.Valore);
            xml += "</Mese>";
        }
        xml += std::string("</") + t.Tabella + ">";
    }
    framework::testing::PutFile(app + "/" + engine::kTabelleCoefficientiFile, xml + "</tabelleCoefficienti>");
    engine::RileggiTabelleCoefficienti();
    struct Ripristino {
        std::string File;
        ~Ripristino()
        {
            fs::remove(File);
            engine::RileggiTabelleCoefficienti();
        }
    } ripristino{app + "/" + engine::kTabelleCoefficientiFile};

    ASSERT_NO_FATAL_FAILURE(Calcola());
    const engine::IUNIEnginePtr motore = doc->GetEngine();
    ASSERT_NE(motore, nullptr);
    for (int i = 0; i < motore->GetErrors()->GetCount(); ++i)
        ADD_FAILURE() << "anomaly " << motore->GetErrors()->GetItem(i)->GetCode() << " on "
                      << motore->GetErrors()->GetItem(i)->GetData();
}

// A failing calculation: the results of the previous one and its winter
// powers are gone, the document keeps no engine, and the message says the
// calculation failed.
class CalcoloFallito : public EdificioCalcoloTest {
protected:
    void PrecedentiRisultati()
    {
        for (int i : {document::rfCalcolo, document::rfCalcoloRef, document::rfCalcoloNZEB,
                      document::rfCalcoloRefAPE})
            framework::testing::PutFile(doc->AddAttachment(doc->GetCalcFileName(i)), "<uniEngine/>");
        Esegui("UPDATE Stanze SET PotenzaInvernale = 1234");
    }
    void VerificaNienteResta(const std::string &messaggio)
    {
        EXPECT_EQ(messaggio.rfind(kPrefissoErroreCalcolo, 0), 0u) << messaggio;
        for (int i = 0; i < document::kResultFileCount; ++i) EXPECT_FALSE(Esiste(i)) << doc->GetCalcFileName(i);
        EXPECT_TRUE(FileTemporanei().empty());
        EXPECT_FALSE(doc->HasEngine());
        EXPECT_EQ(doc->GetEngine(), nullptr);
        EXPECT_EQ(doc->GetEngineRef(), nullptr);
        EXPECT_EQ(doc->GetEngineRefAPE(), nullptr);
        EXPECT_TRUE(Valore("SELECT PotenzaInvernale FROM Stanze WHERE ID = ?", locale).IsNull());
    }
};

TEST_F(CalcoloFallito, AFailingLoadOrCalculationKeepsItsMessageAndItsKind)
{
    // The message keeps the class of the exception, so that it is shown as
    // its kind asks (a warning as it reads, a database error as such).
    auto motore = [](const Exception &e) { return dynamic_cast<const engine::EUNIException *>(&e) != nullptr; };
    auto database = [](const Exception &e) { return dynamic_cast<const EDatabaseError *>(&e) != nullptr; };
    const struct {
        const char *Caso;
        const char *Guasto, *Riparazione;
        const char *Messaggio;  // part of the original message
        const char *Passo;      // the step that fails
        std::function<bool(const Exception &)> Classe;
    } casi[] = {
        {"a structure whose kind the engine does not know", "UPDATE Strutture SET Tipologia = 9 WHERE Tipologia = 6",
         "UPDATE Strutture SET Tipologia = 6 WHERE Tipologia = 9", "non valido", kTestoCaricamentoDati, motore},
        {"a window type without its glazing", "UPDATE Finestre SET ID_Vetrata = NULL",
         "UPDATE Finestre SET ID_Vetrata = (SELECT Min(ID) FROM Vetrate)", "vetrata", kTestoCalcoloFabbisogni, motore},
        {"a room-surface column the loader reads is missing", "ALTER TABLE Stanze_Strutture DROP COLUMN Riflettanza",
         "ALTER TABLE Stanze_Strutture ADD COLUMN Riflettanza DOUBLE", "Riflettanza", kTestoCaricamentoDati,
         database},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        PrecedentiRisultati();
        Esegui(c.Guasto);
        TPassi passi;
        try {
            EseguiCalcolo(*doc, &passi);
            ADD_FAILURE() << "the calculation must fail";
        } catch (const Exception &e) {
            EXPECT_TRUE(c.Classe(e)) << typeid(e).name();
            EXPECT_NE(std::string(e.what()).find(c.Messaggio), std::string::npos) << e.what();
            ASSERT_FALSE(passi.Testi.empty());
            EXPECT_EQ(passi.Testi.back(), c.Passo);
            VerificaNienteResta(e.what());
        }
        Esegui(c.Riparazione);
    }
    // Mended, the document calculates again.
    ASSERT_NO_FATAL_FAILURE(Calcola());
    EXPECT_TRUE(doc->HasEngine());
    EXPECT_TRUE(Esiste(document::rfCalcolo));
}

TEST_F(CalcoloFallito, AResultThatCannotBeWrittenLeavesNoResultFile)
{
    // The main engine's file cannot take its name: the reference buildings'
    // files written in the same step must go too.
    fs::create_directories(fs::path(doc->GetAttachmentsPath()) / "calcolo.xml" / "occupato");
    try {
        EseguiCalcolo(*doc);
        FAIL() << "the save must fail";
    } catch (const Exception &e) {
        for (int i = 0; i < document::kResultFileCount; ++i) EXPECT_FALSE(Esiste(i)) << doc->GetCalcFileName(i);
        EXPECT_TRUE(FileTemporanei().empty());
        EXPECT_FALSE(doc->HasEngine());
        // Told by the document and its working folder, not by a file of the program.
        const std::string m = e.what();
        EXPECT_EQ(m.rfind(std::string(kPrefissoErroreCalcolo) + "Impossibile salvare i risultati del calcolo del documento ", 0), 0u) << m;
        EXPECT_NE(m.find("\"" + fs::path(doc->WorkFileName()).parent_path().string() + "\""), std::string::npos) << m;
        EXPECT_EQ(m.find(".tmp"), std::string::npos) << m;
    }
}

TEST(RisultatiNonSalvati, AFullWorkingFolderIsNamedWithTheDocument)
{
    const struct {
        std::string Documento;
        int Codice;
        std::string Atteso;
    } casi[] = {
        {"/home/u/Casa.kvdoc3", ENOSPC,
         "Impossibile salvare i risultati del calcolo del documento \"/home/u/Casa.kvdoc3\": la cartella di lavoro "
         "\"/w/WorkFiles\" è piena (" + SystemErrorText(ENOSPC) + "). I risultati precedenti restano com'erano."},
        {"", EDQUOT,
         "Impossibile salvare i risultati del calcolo del documento nuovo, non ancora salvato: la cartella di lavoro "
         "\"/w/WorkFiles\" è piena (" + SystemErrorText(EDQUOT) + "). I risultati precedenti restano com'erano."},
        {"/home/u/Casa.kvdoc3", EIO,
         "Impossibile salvare i risultati del calcolo del documento \"/home/u/Casa.kvdoc3\": errore nella cartella di "
         "lavoro \"/w/WorkFiles\" (" + SystemErrorText(EIO) + "). I risultati precedenti restano com'erano."},
    };
    for (const auto &c : casi) EXPECT_EQ(MessaggioRisultatiNonSalvati(c.Documento, "/w/WorkFiles", c.Codice), c.Atteso);
}

TEST_F(CalcoloFallito, AReferenceResultThatCannotBeWrittenLeavesNoTemporaryFileOfTheOthers)
{
    // The engines are written side by side: the main engine's file, written
    // at the same time, must not take its name nor stay behind as a temporary.
    const std::string bloccato = doc->GetCalcFileName(document::rfCalcoloNZEB);
    fs::create_directories(fs::path(bloccato) / "occupato");
    EXPECT_THROW(EseguiCalcolo(*doc), Exception);
    for (int i = 0; i < document::kResultFileCount; ++i) EXPECT_FALSE(Esiste(i)) << doc->GetCalcFileName(i);
    EXPECT_TRUE(FileTemporanei().empty());
    EXPECT_FALSE(doc->HasEngine());
    // Once the way is free the same document calculates and stores all of them.
    fs::remove_all(bloccato);
    ASSERT_NO_FATAL_FAILURE(Calcola());
    for (int i : {document::rfCalcolo, document::rfCalcoloRef, document::rfCalcoloNZEB, document::rfCalcoloRefAPE})
        EXPECT_TRUE(Esiste(i)) << doc->GetCalcFileName(i);
}

// The reference buildings are calculated side by side: neither worker's
// failure nor its missing reference rows may be lost, and the two really run
// at the same time.
TEST(EseguiAffiancati, EachWorkersFailureAndMissingRowsComeBackToTheCaller)
{
    const struct {
        bool FallisceIlPrimo, FallisceIlSecondo;
        const char *Messaggio;  // the failure reported, none when empty
    } casi[] = {{false, false, ""}, {true, false, "primo"}, {false, true, "secondo"}, {true, true, "primo"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.FallisceIlPrimo ? "first fails" : "first succeeds") + ", " +
                     (c.FallisceIlSecondo ? "second fails" : "second succeeds"));
        std::promise<void> secondoPartito;
        std::future<void> partito = secondoPartito.get_future();
        std::thread::id filoPrimo;
        bool insieme = false;
        const auto primo = [&] {
            filoPrimo = std::this_thread::get_id();
            insieme = partito.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
            engine::TDatiMancanti::Registra({"Primo", "riga", 0, 0, "manca"});
            if (c.FallisceIlPrimo) throw EWarning("primo");
        };
        const auto secondo = [&] {
            secondoPartito.set_value();
            engine::TDatiMancanti::Registra({"Secondo", "riga", 0, 0, "manca"});
            if (c.FallisceIlSecondo) throw engine::EUNIException("secondo");
        };
        engine::TDatiMancanti raccolta;
        std::string messaggio;
        try {
            EseguiAffiancati(primo, secondo);
        } catch (const Exception &e) {
            messaggio = e.what();
        }
        EXPECT_EQ(messaggio, c.Messaggio);
        EXPECT_TRUE(insieme) << "the first waited in vain for the second to start";
        EXPECT_NE(filoPrimo, std::this_thread::get_id());
        std::vector<std::string> tabelle;
        for (const auto &d : raccolta.Elenco()) tabelle.push_back(d.Tabella);
        EXPECT_EQ(tabelle, (std::vector<std::string>{"Primo", "Secondo"}));
    }
}

// A layout that cannot be read: the geometry conversion, the first step,
// fails after the rooms the old results came from were already in question.
class TDisegnoIlleggibile : public layout::TKelvoLayoutStorage {
public:
    layout::TKelvoManager &Manager() override { throw Exception("disegno illeggibile"); }
    void Load() override {}
    void Save() override {}
    void LoadFromStream(std::istream &) override {}
};

TEST_F(CalcoloFallito, AFailingGeometryConversionResetsTheResultsLikeAnyOtherStep)
{
    Generali({{"CAD", true}});
    doc->SetLayoutStorage(std::make_unique<TDisegnoIlleggibile>());
    PrecedentiRisultati();
    TPassi passi;
    try {
        EseguiCalcolo(*doc, &passi);
        FAIL() << "the conversion must fail";
    } catch (const Exception &e) {
        EXPECT_NE(std::string(e.what()).find("disegno illeggibile"), std::string::npos) << e.what();
        ASSERT_EQ(passi.Testi.size(), 1u);
        EXPECT_EQ(passi.Testi.front(), kTestoConversioneGeometrica);
        VerificaNienteResta(e.what());
    }
}

// Cancels at the n-th question, that is between two steps.
class TAnnullaAlPasso : public TPassi {
public:
    explicit TAnnullaAlPasso(int n) : n_(n) {}
    void CheckCancelled() override
    {
        EXPECT_EQ(std::this_thread::get_id(), principale_) << "asked on the thread of the windows";
        if (++domande_ == n_) throw EAbort();
    }
    void SetProgressText(const std::string &text) override
    {
        EXPECT_EQ(std::this_thread::get_id(), principale_);
        TPassi::SetProgressText(text);
    }

private:
    int n_, domande_ = 0;
    std::thread::id principale_ = std::this_thread::get_id();
};

TEST_F(CalcoloFallito, ACancelBetweenStepsStopsThereAndLeavesNoResults)
{
    int pompate = 0;
    framework::SetWaitMessageHooks({[&] { ++pompate; }, [] { return false; }});
    const struct {
        int Domanda;
        const char *UltimoPasso;  // the last step that ran
    } casi[] = {{2, kTestoCaricamentoDati}, {4, kTestoCalcoloRiferimento}, {6, kTestoCalcoloRiferimentoAPE}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.UltimoPasso);
        PrecedentiRisultati();
        TAnnullaAlPasso passi(c.Domanda);
        EXPECT_THROW(EseguiCalcolo(*doc, &passi), EAbort);
        ASSERT_FALSE(passi.Testi.empty());
        EXPECT_EQ(passi.Testi.back(), c.UltimoPasso);
        for (int i = 0; i < document::kResultFileCount; ++i) EXPECT_FALSE(Esiste(i)) << doc->GetCalcFileName(i);
        EXPECT_FALSE(doc->HasEngine());
        EXPECT_TRUE(Valore("SELECT PotenzaInvernale FROM Stanze WHERE ID = ?", locale).IsNull());
    }
    framework::SetWaitMessageHooks({});
    // The steps ran in a worker while this thread kept the windows alive.
    EXPECT_GT(pompate, 0);
}

// Each reference building is calculated under its own step: the worker runs,
// and the windows are kept alive, under each of them (none reads 0 s with its
// work timed under the step before).
TEST_F(EdificioCalcoloTest, EachReferenceStepDoesItsOwnWork)
{
    class TPerPasso : public TPassi {
    public:
        std::map<std::string, int> Pompate;
        void SetProgressText(const std::string &text) override
        {
            TPassi::SetProgressText(text);
            passo_ = text;
        }
        void Pompa() { ++Pompate[passo_]; }

    private:
        std::string passo_;
    } passi;
    framework::SetWaitMessageHooks({[&] { passi.Pompa(); }, [] { return false; }});
    Calcola(&passi);
    framework::SetWaitMessageHooks({});
    ASSERT_EQ(passi.Testi, (std::vector<std::string>{kTestoCaricamentoDati, kTestoCalcoloFabbisogni,
                                                     kTestoCalcoloRiferimento, kTestoCalcoloRiferimentoNZEB,
                                                     kTestoCalcoloRiferimentoAPE, kTestoSalvataggio}));
    for (const char *t : {kTestoCalcoloRiferimento, kTestoCalcoloRiferimentoNZEB, kTestoCalcoloRiferimentoAPE})
        EXPECT_GT(passi.Pompate[t], 0) << t;
}

// The texts that open the verdict lines of the 2015 checks.
bool IsRigaDiVerifica(const std::string &Testo)
{
    static const char *const aperture[] = {
        "Non si verificano condensazioni", "Si verificano condensazioni", "Il coefficiente medio globale",
        "L'area solare equivalente", "L'EPHnd", "L'EPCnd", "L'EPgltot", "L'efficienza dell'impianto",
        "La massa superficiale", "La trasmittanza termica periodica", "L'edificio è realizzato in zona",
        "L'utilizzo di fonti rinnovabili", "La potenza elettrica", "L'indice di prestazione energetica",
        "Verifica bonus volumetrico", "L'indice PES", "Non verificabile: manca la superficie in pianta",
        "Criterio alternativo fonti rinnovabili non verificabile"};
    for (const char *a : aperture)
        if (Testo.starts_with(a)) return true;
    return false;
}

// The results file keeps the checks' figures with the figures they check: read
// back, the certificate holds the H'T the checks found and its limit.
TEST_F(EdificioCalcoloTest, TheResultsFileKeepsTheChecksFigures)
{
    Generali({{"TipoIntervento", 1}, {"TipoInterventoImpianto", 1}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const engine::IUNIEnginePtr motore = doc->GetEngine();
    ASSERT_NE(motore, nullptr);
    ASSERT_TRUE(motore->IsDM2015());
    const engine::IUNIEnginePtr letto = doc->CreateEngine(doc->GetEngineClass());
    letto->Load(doc->GetCalcFileName(0));
    auto c = Certificato(letto, certificazione);
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->GetHT(), 0);
    EXPECT_GT(c->GetHTlim(), 0);
    EXPECT_TRUE(std::isfinite(c->GetEPglLim()));
    // The same the checks give on the calculated engine.
    motore->CalcolaCertificazioni();
    auto calcolato = Certificato(motore, certificazione);
    ASSERT_NE(calcolato, nullptr);
    EXPECT_DOUBLE_EQ(c->GetHT(), calcolato->GetHT());
    EXPECT_DOUBLE_EQ(c->GetHTlim(), calcolato->GetHTlim());
}

// H'T is a figure of every envelope the certificate gives (the complete XML
// asks it of all); only works on the envelope hold it to a limit.
TEST_F(EdificioCalcoloTest, AReplacedGeneratorLeavesTheHTFigureWithoutALimit)
{
    Generali({{"TipoIntervento", 0}, {"TipoInterventoImpianto", 2}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const engine::IUNIEnginePtr motore = doc->GetEngine();
    ASSERT_NE(motore, nullptr);
    ASSERT_TRUE(motore->IsDM2015());
    auto c = Certificato(motore, certificazione);
    ASSERT_NE(c, nullptr);
    motore->CalcolaCertificazioni();
    EXPECT_GT(c->GetHT(), 0);
    EXPECT_TRUE(std::isnan(c->GetHTlim()));
    EXPECT_EQ(c->GetVerifiche().find("H'T"), std::string::npos) << c->GetVerifiche();

    // The new building's check finds the same figure.
    const double esistente = c->GetHT();
    Generali({{"TipoIntervento", 1}, {"TipoInterventoImpianto", 1}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    auto nuovo = Certificato(doc->GetEngine(), certificazione);
    ASSERT_NE(nuovo, nullptr);
    doc->GetEngine()->CalcolaCertificazioni();
    EXPECT_NEAR(nuovo->GetHT(), esistente, 1e-9);
    EXPECT_GT(nuovo->GetHTlim(), 0);
}

TEST_F(EdificioCalcoloTest, ANewBuildingUnderThe2015RulesGetsItsVerdictList)
{
    Generali({{"TipoIntervento", 1}, {"TipoInterventoImpianto", 1}});
    // The same window on a street front and, in its second place, not on one.
    Modifica(doc->Stanze_Strutture_Serramenti, finestre.front(), {{"FronteStrada", true}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const engine::IUNIEnginePtr motore = doc->GetEngine();
    ASSERT_NE(motore, nullptr);
    ASSERT_TRUE(motore->IsDM2015());
    auto c = Certificato(motore, certificazione);
    ASSERT_NE(c, nullptr);
    motore->CalcolaCertificazioni();

    const std::string lista = c->GetVerifiche();
    ASSERT_FALSE(lista.empty());
    size_t righe = 0;
    for (size_t p = lista.find("<LI>"); p != std::string::npos; p = lista.find("<LI>", p + 1)) {
        ++righe;
        const std::string testo = lista.substr(p + 4, lista.find("</FONT>", p) - p - 4);
        EXPECT_TRUE(IsRigaDiVerifica(testo)) << testo;
    }
    EXPECT_GE(righe, 8u) << lista;
    for (const char *verifica : {"Il coefficiente medio globale di scambio termico H'T", "L'EPgltot",
                                 "condensazioni superficiali o interstiziali"})
        EXPECT_NE(lista.find(verifica), std::string::npos) << verifica << "\n" << lista;
    EXPECT_TRUE(std::isfinite(c->GetHT()));
    EXPECT_GT(c->GetHT(), 0);
    EXPECT_TRUE(std::isfinite(c->GetEPglLim()));
    EXPECT_FALSE(c->GetVerificheNZEB().empty());

    // The check items come from the calculated rooms: three structures, one window and its glazing.
    EXPECT_EQ(c->GetStrutture()->GetCount(), 3);
    ASSERT_EQ(c->GetFinestre()->GetCount(), 1);
    EXPECT_EQ(c->GetVetrate()->GetCount(), 1);
    auto finestra = c->GetFinestre()->GetItem(0);
    EXPECT_FALSE(finestra->GetFronteStrada());
    EXPECT_FALSE(finestra->GetEspostaSoloNord()) << "both places face south";
    EXPECT_GT(finestra->Getgglsh(), 0);
    for (int i = 0; i < c->GetStrutture()->GetCount(); ++i) {
        auto s = c->GetStrutture()->GetItem(i);
        EXPECT_EQ(s->GetDivisorio(), engine::TUNIDivisorio::ueNonDivisorio);
        EXPECT_GT(s->GetUc(), 0) << s->GetID();
        EXPECT_TRUE(s->GetVerificaGlaser()) << "external structures of a calculated zone";
        // The walls lie on the four fronts, the roof and the floor on one each.
        const bool parete = s->GetStruttura()->GetTipo() == engine::TUNITipoStruttura::uetsPareteEsterna;
        EXPECT_EQ(s->GetFacciate()->GetCount(), parete ? 4 : 1) << s->GetID();
        EXPECT_FALSE(s->GetEspostaSoloNord() && parete);
    }

    // With both places on the street front the window item is on it too.
    Modifica(doc->Stanze_Strutture_Serramenti, finestre.back(), {{"FronteStrada", true}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    c = Certificato(doc->GetEngine(), certificazione);
    ASSERT_NE(c, nullptr);
    doc->GetEngine()->CalcolaCertificazioni();
    ASSERT_EQ(c->GetFinestre()->GetCount(), 1);
    EXPECT_TRUE(c->GetFinestre()->GetItem(0)->GetFronteStrada());
}

// The rooms' winter powers are written together: a write refused half-way
// leaves none behind (a log table, filled by a trigger, keeps the trace of
// every write that reached the database), with or without a transaction the
// caller already holds.
class PotenzeInvernali : public CalcoloFallito {
protected:
    int secondo = 0;
    void SetUp() override
    {
        CalcoloFallito::SetUp();
        secondo = Oggetto(doc->Stanze, "Camera", zona, document::tree::kStanzaRiscaldata, 2,
                          {{"ParentID", zona}, {"Area", 20.0}, {"Volume", 54.0}, {"Ti", 20.0}, {"Ricambi", 0.5}});
        Nativo("CREATE TABLE RegistroPotenze (Stanza INTEGER)");
        Nativo("CREATE TRIGGER RegistraPotenza AFTER UPDATE OF PotenzaInvernale ON Stanze "
               "WHEN NEW.PotenzaInvernale IS NOT NULL AND NEW.PotenzaInvernale <> 1234 "
               "BEGIN INSERT INTO RegistroPotenze VALUES (NEW.ID); END");
    }
    void Nativo(const std::string &sql) { doc->Connection.Database().ExecuteNative(sql); }
    // The second room written is refused.
    void RifiutaIlSecondo()
    {
        Nativo("CREATE TRIGGER RifiutaPotenza BEFORE UPDATE OF PotenzaInvernale ON Stanze "
               "WHEN NEW.PotenzaInvernale IS NOT NULL AND NEW.PotenzaInvernale <> 1234 "
               "AND (SELECT Count(*) FROM RegistroPotenze) >= 1 "
               "BEGIN SELECT RAISE(ABORT, 'potenza rifiutata'); END");
    }
    int Registrate() { return Valore("SELECT Count(*) FROM RegistroPotenze").AsInteger(); }
};

TEST_F(PotenzeInvernali, EveryRoomsPowerIsWrittenAndARefusedWriteLeavesNone)
{
    const struct {
        const char *Caso;
        bool TransazioneAperta, Rifiuto;
    } casi[] = {
        {"written", false, false},
        {"written inside the caller's transaction", true, false},
        {"refused half-way", false, true},
        {"refused half-way inside the caller's transaction", true, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        Nativo("DELETE FROM RegistroPotenze");
        Nativo("DROP TRIGGER IF EXISTS RifiutaPotenza");
        PrecedentiRisultati();
        if (c.Rifiuto) RifiutaIlSecondo();
        if (c.TransazioneAperta) doc->Connection.BeginTrans();
        const int livello = doc->Connection.Database().TransactionLevel();
        bool fallito = false;
        try {
            EseguiCalcolo(*doc);
        } catch (const Exception &e) {
            fallito = true;
            EXPECT_TRUE(c.Rifiuto) << e.what();
            EXPECT_NE(std::string(e.what()).find("potenza rifiutata"), std::string::npos) << e.what();
            VerificaNienteResta(e.what());
            EXPECT_TRUE(Valore("SELECT PotenzaInvernale FROM Stanze WHERE ID = ?", secondo).IsNull());
            EXPECT_EQ(Registrate(), 0);
        }
        EXPECT_EQ(fallito, c.Rifiuto);
        // The caller's transaction is still its own to end.
        EXPECT_EQ(doc->Connection.Database().TransactionLevel(), livello);
        if (c.TransazioneAperta) doc->Connection.CommitTrans();
        if (!c.Rifiuto) {
            const engine::IUNIEnginePtr motore = doc->GetEngine();
            ASSERT_NE(motore, nullptr);
            EXPECT_EQ(Registrate(), 2);
            for (int stanza : {locale, secondo}) {
                auto l = motore->FindLocale(stanza);
                ASSERT_NE(l, nullptr) << stanza;
                EXPECT_GT(l->GetPn(), 0) << stanza;
                EXPECT_NEAR(Valore("SELECT PotenzaInvernale FROM Stanze WHERE ID = ?", stanza).AsFloat(), l->GetPn(),
                            1e-9)
                    << stanza;
            }
        }
    }
}

} // namespace

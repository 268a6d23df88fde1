// The Legge 10 technical report on the small test building calculated under
// the rules before 2015: its general-data and certification variables, its
// envelope, zone and plant bands, the template against the module, and the
// whole report printed to PDF by the program's page painter.

#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "document/TreeKinds.h"
#include "editor/EdificioCalcolo.h"
#include "engine/core/Main.h"
#include "engine/envelope/Strutture.h"
#include "engine/core/MathUtils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "reports/ReportFormat.h"
#include "engine/plants/CentraliTermiche.h"
#include "framework/AppConf.h"
#include "framework/KelvoUtils.h"
#include "lib/rtf/layout/PageLayout.h"
#include "lib/util/StrUtils.h"
#include "reports/PdfProva.h"
#include "reports/ReportsTestSupport.h"
#include "reports/dmStampaLegge10.h"
#include "reports/template/TemplateEngine.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>

namespace kelvo::editor {
namespace {

using reports::testing::HaProgramma;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;

using reports::TStampaLegge10;
using testing::EdificioProva;
using testing::kData2014;
using namespace kelvo::engine;
using enum TUNIServizio;

// Writes the same value into months 1 to 12 of a series, whose index starts at 1. A yearly total
// read back from it is therefore twelve times the value: 1.25 a month gives 15, 20 a month gives
// 240. The expected texts of the figure tests rest on this.
void Mensile(const IUNIDoubleCollectionPtr &S, double Valore)
{
    for (int m = 1; m <= 12; ++m) S->SetValue(m, Valore);
}

// Fixture for the report tests. A test edits the project, runs Calcola, makes a report with Stampa
// and then fills it with Prepare or CreateReport. The order matters: an edit to the project made
// after Calcola is not in the engine's results, and a report from Stampa holds nothing to check
// until it is filled.
class Legge10 : public EdificioProva {
public:
    std::unique_ptr<framework::TAppConf> conf;
    framework::testing::ScopedEnv tmp;
    void SetUp() override
    {
        // Runs first because the lines below need the project and the directories app and dir,
        // none of which this class sets up itself.
        EdificioProva::SetUp();
        // A project of the technical report, under the rules before 2015.
        Generali({{"DataApplicazione", kData2014}, {"TipoVerifica", 1}});
        std::filesystem::create_directories(app + "/Template");
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/legge10.rtf", app + "/Template/legge10.rtf");
        std::filesystem::create_directories(dir + "/tmp");
        // The directory is created on the line before, so that temporary files written during the
        // test have an existing place inside the test's own folder.
        tmp.Set("TMPDIR", dir + "/tmp");
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        // Only a raw pointer is handed over. The fixture keeps ownership through conf, so the
        // object has to live for as long as the pointer stays registered.
        framework::SetAppConf(conf.get());
    }
    void TearDown() override
    {
        // The registered pointer is cleared before conf is destroyed; the other way round it would
        // point to a deleted object for a moment. The base fixture goes last, in the reverse order
        // of SetUp.
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    // The assertion is fatal only inside this helper: if the calculation throws, the test is
    // marked failed but goes on with the line after the call to Calcola.
    void Calcola() { ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false)); }
    // Each call gives a new report over the same project, so one test can hold two with different
    // settings, as the test with two certifications does.
    std::unique_ptr<TStampaLegge10> Stampa() { return framework::TPrintBase::Create<TStampaLegge10>(*doc); }
    // Gives a variable as the text it prints. A null or empty variant becomes an empty string, so
    // comparing with "" does not tell a variable without a value from one set to empty text.
    std::string Var(TStampaLegge10 &r, const char *nome)
    {
        const Variant v = r.EkRTF1.GetVariable(nome);
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
    // Also checks that the variable is a real Boolean, so a name or a number stored under a flag's
    // name fails here even if it would convert to the expected truth value.
    bool Flag(TStampaLegge10 &r, const char *nome)
    {
        const Variant v = r.EkRTF1.GetVariable(nome);
        EXPECT_EQ(v.Type(), VarType::Boolean) << nome;
        return v.AsBoolean();
    }
    // A second certification of the same unit, after the first in the engine.
    void SecondaCertificazione()
    {
        // The parent is read from the first certification's own node, so that the second one
        // becomes its sibling in the tree.
        const Variant radice = Valore("SELECT ParentID FROM Tree WHERE ID = ?", certificazione);
        const int id = doc->AddTreeNode("Seconda certificazione", radice.AsInteger(), 149, 100);
        // The tree node, the certification row and the link to the unit share one id. The link
        // names the same subalterno as the first certification, which is why two certifications
        // still count as one distinct unit. Call this before Calcola, or the engine does not know
        // the new certification.
        Esegui("INSERT INTO Certificazioni (ID) VALUES (?)", id);
        Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, ?)",
               Variant::Array({id, subalterno, 1}));
    }
};

TEST_F(Legge10, OneCertificationIsListedWithoutItsHeading)
{
    Calcola();
    auto r = Stampa();
    r->Prepare();
    EXPECT_EQ(r->Certificazioni.RecordCount(), 1);
    EXPECT_FALSE(Flag(*r, "StampaCertificazione"));
    EXPECT_EQ(r->EkRTF1.GetVariable("UnitaAbitative").AsInteger(), 1);
    r->Certificazioni.First();
    EXPECT_EQ(r->Certificazioni.FieldByName("Descrizione").AsString(), "Certificazione");
}

TEST_F(Legge10, TwoCertificationsAreBothListedUnlessOneIsChosen)
{
    SecondaCertificazione();
    Calcola();
    auto tutte = Stampa();
    // CertificazioneID is left unset here, and that means all certifications; the second report
    // below sets it before Prepare, which then lists only that one.
    tutte->Prepare();
    ASSERT_EQ(tutte->Certificazioni.RecordCount(), 2);
    EXPECT_TRUE(Flag(*tutte, "StampaCertificazione"));
    tutte->Certificazioni.First();
    EXPECT_EQ(tutte->Certificazioni.FieldByName("Descrizione").AsString(), "Certificazione");
    tutte->Certificazioni.Next();
    EXPECT_EQ(tutte->Certificazioni.FieldByName("Descrizione").AsString(), "Seconda certificazione");
    // The plant serving both is listed once.
    EXPECT_EQ(tutte->CentraliTermiche.RecordCount(), 1);
    // The same unit in both: one distinct unit, and one row of the chosen certification.
    EXPECT_EQ(tutte->EkRTF1.GetVariable("UnitaAbitative").AsInteger(), 1);
    auto una = Stampa();
    una->CertificazioneID = Variant(certificazione);
    una->Prepare();
    EXPECT_EQ(una->Certificazioni.RecordCount(), 1);
    EXPECT_EQ(una->EkRTF1.GetVariable("UnitaAbitative").AsInteger(), 1);
}

TEST_F(Legge10, GeneralDataVariables)
{
    // One row of the table: Prepara edits the project before the calculation and may be null when
    // the plain project will do; Verifica reads the filled report. Both receive the fixture as an
    // argument, since the lambdas capture nothing.
    struct Caso {
        const char *Nome;
        std::function<void(Legge10 &)> Prepara;
        std::function<void(Legge10 &, TStampaLegge10 &)> Verifica;
    };
    const Caso casi[] = {
        {"same designer in another case",
         [](Legge10 &t) { t.Generali({{"Progettista", " Rossi "}, {"ProgettistaIsolamento", "ROSSI"}}); },
         [](Legge10 &t, TStampaLegge10 &r) {
             EXPECT_TRUE(t.Flag(r, "printProgettista"));
             // The two names are compared without outer spaces and without regard to case, so "
             // Rossi " and "ROSSI" are one person and the second designer's line is not printed.
             EXPECT_FALSE(t.Flag(r, "printProgettistaIsolamento"));
             EXPECT_EQ(t.Var(r, "Progettista"), "Rossi");
             EXPECT_EQ(t.Var(r, "ProgettistaIsolamento"), "ROSSI") << "a name, not a flag";
         }},
        {"another insulation designer",
         [](Legge10 &t) { t.Generali({{"Progettista", "Rossi"}, {"ProgettistaIsolamento", "Bianchi"}}); },
         [](Legge10 &t, TStampaLegge10 &r) { EXPECT_TRUE(t.Flag(r, "printProgettistaIsolamento")); }},
        {"descriptive data and report texts print as the text they show",
         [](Legge10 &t) {
             // Formatted text has to reach the report without its markup: the bold group and the
             // closing paragraph mark leave just "Serramenti in classe 3", with no line break at
             // the end. Plain text such as "Schermi esterni" passes unchanged, and HTML is reduced
             // in the same way.
             t.Generali({{"ClasseSerramenti", "{\\rtf1\\ansi Serramenti {\\b in classe} 3\\par}"},
                         {"EfficaciaSchermi", "Schermi esterni"}});
             t.Esegui("INSERT INTO Memo (ID, DerogaTemp) VALUES (1, ?)",
                      Variant("<html><body><p>Nessuna <b>deroga</b></p></body></html>"));
         },
         [](Legge10 &t, TStampaLegge10 &r) {
             EXPECT_EQ(t.Var(r, "ClasseSerramenti"), "Serramenti in classe 3");
             EXPECT_EQ(t.Var(r, "EfficaciaSchermi"), "Schermi esterni");
             EXPECT_EQ(t.Var(r, "DerogaTemp"), "Nessuna deroga");
         }},
        {"no insulation designer", [](Legge10 &t) { t.Generali({{"Progettista", "Rossi"}}); },
         [](Legge10 &t, TStampaLegge10 &r) { EXPECT_FALSE(t.Flag(r, "printProgettistaIsolamento")); }},
        {"address",
         [](Legge10 &t) {
             // The parts are joined as street, space, number, then postcode, then town, with the
             // province in brackets after the town.
             t.Generali({{"Comune", "Ancona"}, {"Provincia", "AN"}, {"Indirizzo", "Via Roma"}, {"Civico", "1"},
                         {"CAP", "60100"}});
         },
         [](Legge10 &t, TStampaLegge10 &r) { EXPECT_EQ(t.Var(r, "Ubicazione"), "Via Roma 1, 60100, Ancona (AN)"); }},
        {"Veneto counts as national", nullptr,
         [](Legge10 &t, TStampaLegge10 &r) {
             // The mode is changed on the engine after the report was prepared, so FillVariables
             // has to run again before the flags follow it. No new calculation is needed for them.
             t.doc->GetEngine()->SetModo(TUNIModo::ueModoVeneto);
             r.FillVariables();
             EXPECT_TRUE(t.Flag(r, "Nazionale"));
             EXPECT_FALSE(t.Flag(r, "EmiliaRomagna"));
             t.doc->GetEngine()->SetModo(TUNIModo::ueModoEmiliaRomagna);
             r.FillVariables();
             EXPECT_FALSE(t.Flag(r, "Nazionale"));
             EXPECT_TRUE(t.Flag(r, "EmiliaRomagna"));
         }},
        {"sworn statement option written 0",
         [](Legge10 &t) {
             t.Esegui("INSERT INTO Opzioni (Classe, Nome, Valore) VALUES (?, ?, ?)",
                      Variant::Array({Variant("Certificato"), Variant("AttoNotorio"), Variant("0")}));
         },
         [](Legge10 &t, TStampaLegge10 &r) { EXPECT_FALSE(t.Flag(r, "printAttoNotorio")); }},
        {"sworn statement option unreadable",
         [](Legge10 &t) {
             // A value that is neither yes nor no turns the flag on, while "0" and a missing row
             // both turn it off. The three cases together fix how the option is read.
             t.Esegui("INSERT INTO Opzioni (Classe, Nome, Valore) VALUES (?, ?, ?)",
                      Variant::Array({Variant("Certificato"), Variant("AttoNotorio"), Variant("forse")}));
         },
         [](Legge10 &t, TStampaLegge10 &r) { EXPECT_TRUE(t.Flag(r, "printAttoNotorio")); }},
        {"no sworn statement option and no declaration date", nullptr,
         [](Legge10 &t, TStampaLegge10 &r) {
             EXPECT_FALSE(t.Flag(r, "printAttoNotorio"));
             EXPECT_EQ(t.Var(r, "DichiarazioneRispData"), "");
             EXPECT_EQ(t.Var(r, "GradiGiorno"), "2404");
         }},
        {"indoor humidity missing", [](Legge10 &t) { t.Generali({{"URInterna", Variant::Null()}}); },
         [](Legge10 &t, TStampaLegge10 &r) {
             // Works as a pair with the next case: a null humidity must print as nothing, while a
             // humidity typed as 0 must print "0". Treating null as zero would lose that
             // difference.
             const Variant v = r.EkRTF1.GetVariable("URInterna");
             EXPECT_TRUE(v.IsNullOrEmpty() || v.AsString().empty()) << "no 0 for what the project lacks: " << t.Var(r, "URInterna");
         }},
        {"indoor humidity given as 0", [](Legge10 &t) { t.Generali({{"URInterna", 0.0}}); },
         [](Legge10 &t, TStampaLegge10 &r) { EXPECT_EQ(t.Var(r, "URInterna"), "0"); }},
        {"declaration date and public use",
         [](Legge10 &t) { t.Generali({{"Risp_Data", Variant::FromDateTime(41660.5)}, {"UsoPubblico", true}}); },
         [](Legge10 &t, TStampaLegge10 &r) {
             // Dates are counted in days from 30 December 1899. Day 41640 is 1 January 2014, so
             // 41660 is 21 January 2014; the half is noon and does not show in the printed date.
             EXPECT_EQ(t.Var(r, "DichiarazioneRispData"), "21/01/2014");
             EXPECT_TRUE(t.Flag(r, "Art5Comma15"));
         }},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.Nome);
        // All cases share one project, so what an earlier case wrote is taken away first. Without
        // this the "0" of one case would still be there beside the unreadable value of the next.
        Esegui("DELETE FROM Opzioni WHERE Classe = ? AND Nome = ?",
               Variant::Array({Variant("Certificato"), Variant("AttoNotorio")}));
        // Puts back the fields that other cases depend on being empty: a designer left over from
        // one case would change the insulation designer's flag in another. A new case that edits
        // some other field must consider whether it needs resetting here too.
        Generali({{"Progettista", Variant::Null()}, {"ProgettistaIsolamento", Variant::Null()}, {"Risp_Data", Variant::Null()},
                  {"UsoPubblico", false}});
        if (caso.Prepara) caso.Prepara(*this);
        // Comes after Prepara, so that the engine works on the edited project, and before Stampa,
        // so that the report reads the new results.
        Calcola();
        auto r = Stampa();
        r->Prepare();
        caso.Verifica(*this, *r);
    }
}

// Fixture with the calculation already done and one report kept for the whole test. Tests write
// known values into the certification through c, call a single fill method of r and read the
// printed text, so expected figures can be worked out by hand.
class Figure : public Legge10 {
public:
    void SetUp() override
    {
        Legge10::SetUp();
        Calcola();
        r = Stampa();
        r->Prepare();
        // r and c refer to the same certification object in the engine. A series changed through c
        // is therefore what r reads at its next fill, without another calculation.
        r->Certificazione = doc->GetEngine()->GetCertificazioni()->GetItem(0);
        c = r->Certificazione;
        // Every series of the certification the figures read starts from zero.
        for (const auto &s : {c->GetQPnren(), c->GetQPren(), c->GetQelin(), c->GetQaux()}) s->Clear();
        for (const auto &s : {c->GetQpreneleh(), c->GetQprenelew(), c->GetQprenele()}) s->Clear();
    }
    std::unique_ptr<TStampaLegge10> r;
    IUNICertificazionePtr c;
};

TEST_F(Figure, CertificationFiguresAsPrinted)
{
    // Here Prepara is called without a null check, unlike in the general-data table, so a case
    // with nothing to prepare needs an empty lambda.
    struct Caso {
        const char *Nome;
        std::function<void(Figure &)> Prepara;
        const char *Variabile;
        const char *Atteso;
    };
    const Caso casi[] = {
        {"electricity need below the renewable share",
         [](Figure &f) {
             // The renewable share exceeds the need by 5 a month, which would make -60 over the
             // year. The printed need stops at zero instead of going negative.
             Mensile(f.c->GetQelin()->GetServizio(ueServizioRiscaldamento), 10);
             Mensile(f.c->GetQpreneleh(), 15);
         },
         "FabbEleH", "0,0"},
        {"renewable electricity used for heating", [](Figure &f) { Mensile(f.c->GetQpreneleh(), 1.25); },
         "FabbEleRinnH", "15,0"},
        {"equal renewable and non-renewable hot water",
         [](Figure &f) {
             // Both parts total 12 x 20 = 240, and the share is 240 / (240 + 240) = 50 %. With no
             // hot-water energy at all there is nothing to divide by, and the next case expects
             // "---".
             Mensile(f.c->GetQPren()->GetServizio(ueServizioAcquaCalda), 20);
             Mensile(f.c->GetQPnren()->GetServizio(ueServizioAcquaCalda), 20);
         },
         "FerACSPercFabb", "50,0 %"},
        {"no hot water energy", [](Figure &) {}, "FerACSPercFabb", "---"},
        {"production above need",
         [](Figure &f) {
             // Production of 600 a year against a need of 60 would be 1000 %; the share covered is
             // held at 100 %.
             Mensile(f.c->GetQelin()->GetServizio(ueServizioRiscaldamento), 5);
             Mensile(f.c->GetQprenele(), 50);
         },
         "FerELEPercFabb", "100,0 %"},
        {"summer limit", [](Figure &f) { f.c->SetEPCndLim(12.5); }, "EPEINVLIM", "12,5 kWh/m²"},
        {"no summer limit", [](Figure &f) { f.c->SetEPCndLim(0); }, "EPEINVLIM", "---"},
        {"heating limit ends with the year", [](Figure &f) { f.c->SetEPHLim(80); }, "RendimentiEPiLim",
         "80,000 kWh/m² anno"},
        {"cooling counts outside Emilia-Romagna",
         [](Figure &f) { Mensile(f.c->GetQPnren()->GetServizio(ueServizioRaffrescamento), 2); }, "FabbAllFabbRaff",
         "24,0"},
        {"Emilia-Romagna leaves cooling out",
         [](Figure &f) {
             // Only heating may count: 12 / (12 + 36) = 25 %. If the cooling series, 24 on each
             // side, were let in, the share would be 36 / 96 = 37.5 %, so the expected text shows
             // which services were summed.
             Mensile(f.c->GetQPnren()->GetServizio(ueServizioRaffrescamento), 2);
             Mensile(f.c->GetQPren()->GetServizio(ueServizioRaffrescamento), 2);
             Mensile(f.c->GetQPren()->GetServizio(ueServizioRiscaldamento), 1);
             Mensile(f.c->GetQPnren()->GetServizio(ueServizioRiscaldamento), 3);
             f.doc->GetEngine()->SetModo(TUNIModo::ueModoEmiliaRomagna);
             // The report is shared by all cases, and the case before left "24,0" in this
             // variable. It is blanked here so that the extra check in the loop can see that the
             // fill did not write a cooling figure.
             f.r->EkRTF1.SetVariable("FabbAllFabbRaff", "");
         },
         "FabbAllPercCop", "25,0 %"},
        {"no district heating", [](Figure &) {}, "FerAltriTER", "0,0"},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.Nome);
        // Undoes the mode set by the Emilia-Romagna case, since the engine is shared and the cases
        // after it expect national rules.
        doc->GetEngine()->SetModo(TUNIModo::ueModoNazionale);
        // The series are emptied for each case because values written by one case would otherwise
        // enter the totals of the next. The limits set through c are not cleared.
        for (const auto &s : {c->GetQPnren(), c->GetQPren(), c->GetQelin(), c->GetQaux()}) s->Clear();
        for (const auto &s : {c->GetQpreneleh(), c->GetQprenelew(), c->GetQprenele()}) s->Clear();
        caso.Prepara(*this);
        r->FillVariabiliEnergetiche();
        EXPECT_EQ(Var(*r, caso.Variabile), caso.Atteso);
        // This check is tied to the case by its name, so changing the text in the table without
        // changing it here would silently drop the check.
        if (std::string(caso.Nome) == "Emilia-Romagna leaves cooling out") {
            EXPECT_EQ(Var(*r, "FabbAllFabbRaff"), "");
        }
    }
}

TEST_F(Figure, GenerationEfficiencyAndZeroVolume)
{
    // One boiler taking 1000 kWh a month at full share, the zone giving 852.3.
    auto *zona = dynamic_cast<TUNIZonaTermica *>(c->GetSubalterni()->GetItem(0)->GetSubalterno()->GetZoneTermiche()->GetItem(0).get());
    ASSERT_NE(zona, nullptr);
    const auto links = zona->GetCentraliTermiche();
    ASSERT_GT(links->GetCount(), 0);
    // Leaves exactly one contribution: the first plant has share 1 and the others 0, and within a
    // plant only the first generator takes energy. The efficiency is then 852.3 / 1000 = 85.23 %,
    // whatever plants the project holds.
    for (int i = 0; i < links->GetCount(); ++i) {
        Mensile(links->GetItem(i)->Getfh(), i == 0 ? 1 : 0);
        const auto gens = links->GetItem(i)->GetCentraleTermica()->GetGeneratori();
        for (int g = 0; g < gens->GetCount(); ++g)
            Mensile(gens->GetItem(g)->GetQgnin()->GetServizio(ueServizioRiscaldamento), g == 0 ? 1000 : 0);
    }
    Mensile(zona->GetQgnouth(), 852.3);
    r->FillVariabiliEnergetiche();
    EXPECT_EQ(Var(*r, "RendimentiEtaP"), "85,23 %");

    // With no gross volume, the figures that depend on it print "---", while the volume itself
    // still prints as "0,0". Both fills are repeated because the volume was changed after the
    // report had been prepared.
    c->SetVolumeLordo(0);
    r->FillDatiCertificazione();
    r->FillVariabiliEnergetiche();
    EXPECT_EQ(Var(*r, "CERT_SV"), "---");
    EXPECT_EQ(Var(*r, "Fen"), "---");
    EXPECT_EQ(Var(*r, "CERT_V"), "0,0");
}

TEST_F(Figure, ZonesPlantsAndFuels)
{
    // The local pointer hides the fixture's member of the same name, which is the zone's id;
    // below, this->zona is the id and zona the engine's object.
    auto *zona = dynamic_cast<TUNIZonaTermica *>(doc->GetEngine()->FindZonaTermica(this->zona).get());
    ASSERT_NE(zona, nullptr);
    zona->Setqve0(150);
    r->FillZone();
    ASSERT_TRUE(r->Zone.Locate("ID", Variant(this->zona)));
    // The air changes are the flow divided by the net volume, rounded to two decimals, whereas G
    // is the flow itself. Both come from the value just set on the engine's zone, so FillZone must
    // run after it.
    EXPECT_DOUBLE_EQ(r->Zone.FieldByName("Ricambi").AsFloat(), RoundToDecimals(2, 150 / zona->GetVolumeNetto()));
    EXPECT_DOUBLE_EQ(r->Zone.FieldByName("G").AsFloat(), 150);

    // The heat pump's fluid from its kind.
    const int caldaia = NodoDiTipo(document::tree::kGeneratoreTermico);
    for (auto [tipoPompa, fluido] : {std::pair{3, "Acqua"}, std::pair{2, "Aria"}}) {
        // Only the generator's row changes and no calculation follows, so the fluid has to come
        // from the project's data as Prepare and FillGeneratori read it again.
        Esegui("UPDATE GeneratoriTermici SET Tipologia = 2, TipoPompa = ? WHERE ID = ?",
               Variant::Array({Variant(tipoPompa), Variant(caldaia)}));
        r->Prepare();
        // Chosen again after each Prepare, as in SetUp, before a fill method is called on its own.
        r->Certificazione = c;
        r->FillGeneratori(centrale);
        ASSERT_EQ(r->Generatori.RecordCount(), 1);
        EXPECT_EQ(r->Generatori.FieldByName("Fluido").AsString(), fluido) << tipoPompa;
        EXPECT_EQ(r->Generatori.FieldByName("Combustibile").AsString(), "Gas naturale");
        EXPECT_TRUE(r->Generatori.FieldByName("ACombustibile").AsBoolean());
    }

    // The plant is listed once, its zone with its emission system.
    ASSERT_EQ(r->CentraliTermiche.RecordCount(), 1);
    r->FillZone();
    r->FillZoneDellaCentrale(centrale);
    ASSERT_EQ(r->ZoneDellaCentrale.RecordCount(), 1);
    // A computed emitter power with one heating system prints the zone's load; with two "---".
    Esegui("UPDATE Zone_Sistemi SET PCalcolata = 1, TerminaliIndex = 3 WHERE ParentID = ? AND Servizio = 0", this->zona);
    r->FillZoneSistemi(this->zona);
    double carico = 0;
    // The zone's load is the sum over its rooms, so the expected text follows the calculation
    // instead of a fixed number. It is printed as a whole number of watts.
    for (int i = 0; i < zona->GetLocali()->GetCount(); ++i) carico += zona->GetLocali()->GetItem(i)->GetPn();
    ASSERT_GT(r->ZoneSistemi.RecordCount(), 0);
    r->ZoneSistemi.First();
    EXPECT_EQ(r->ZoneSistemi.FieldByName("Tipo").AsString(), "Ventilconvettori");
    EXPECT_EQ(r->ZoneSistemi.FieldByName("Potenza").AsString(), reports::FormatFloatPattern("0", carico) + " W");
    // The second system is added to the engine's zone only; the Zone_Sistemi table is untouched.
    // The number of systems that decides between the load and "---" is therefore the engine's.
    zona->GetSistemiRiscaldamento()->Add();
    r->FillZoneSistemi(this->zona);
    r->ZoneSistemi.First();
    EXPECT_EQ(r->ZoneSistemi.FieldByName("Potenza").AsString(), "---");

    // Gas in Nm³ rounded to two decimals.
    r->FillCombustibili(0);
    ASSERT_EQ(r->CombustibiliH.RecordCount(), 1);
    r->CombustibiliH.First();
    EXPECT_EQ(r->CombustibiliH.FieldByName("Nome").AsString(), "Gas naturale");
    EXPECT_EQ(r->CombustibiliH.FieldByName("UM").AsString(), "Nm³");
    const double fabb = r->CombustibiliH.FieldByName("Fabb").AsFloat();
    EXPECT_GT(fabb, 0);
    // The amount depends on the calculation, so no fixed value is expected: rounding it once more
    // must leave it unchanged, which holds only if it was already rounded to two decimals.
    EXPECT_DOUBLE_EQ(fabb, RoundToDecimals(2, fabb));
}

TEST_F(Figure, EnvelopeBands)
{
    // The roof made a slab that divides, then not.
    const auto strutture = c->GetStrutture();
    ASSERT_GT(strutture->GetCount(), 0);
    std::shared_ptr<IUNICertificazioneStruttura> s;
    // Structures without data are passed over before their type is read. If several match, the
    // last one is kept; the assertion after the loop stops the test when none does.
    for (int i = 0; i < strutture->GetCount(); ++i)
        if (strutture->GetItem(i)->GetStruttura() && int(strutture->GetItem(i)->GetStruttura()->GetTipo()) == 6)
            s = strutture->GetItem(i);
    ASSERT_NE(s, nullptr);
    const IUNIStrutturaPtr t = s->GetStruttura();
    // The type is changed on the engine's object alone, and FillCaratteristiche is run after each
    // change to pick it up.
    t->SetTipo(TUNITipoStruttura(4));
    for (auto [divisorio, atteso] : {std::pair{TUNIDivisorio::ueDivisorio, "Divisorio"},
                                     std::pair{TUNIDivisorio::ueNonDivisorio, "Struttura orizzontale interna"}}) {
        s->SetDivisorio(divisorio);
        r->FillCaratteristiche();
        ASSERT_TRUE(r->CaratteristicheMaster.Locate("ID", Variant(t->GetID())));
        EXPECT_EQ(r->CaratteristicheMaster.FieldByName("descrizioneFooter").AsString(), atteso);
        EXPECT_EQ(r->CaratteristicheMaster.FieldByName("versoDescrizione").AsString(), "dall'alto verso il basso");
    }

    // Three layers: Mu 10, a material that is missing, Mu 0.
    Esegui("INSERT INTO Materiali (ID, Nome, Lambda, Densita, Mu, CaloreSpecifico, Categoria, Ventilazione) "
           "VALUES (9001, 'Laterizio', 0.5, 800, 10, 840, 0, 0)");
    Esegui("INSERT INTO Materiali (ID, Nome, Conduttanza, Densita, Mu, CaloreSpecifico, Categoria, Ventilazione) "
           "VALUES (9002, 'Intercapedine', 5.555, 1, 0, 1000, 0, 0)");
    // Material 9999 has no row in Materiali; it is the missing one. The layer's ID also serves as
    // its position, so the order of the table is the order of the layers.
    const struct {
        int ID, Materiale;
        double Spessore;
    } strati[] = {{9101, 9001, 0.2}, {9102, 9999, 0.05}, {9103, 9002, 0.03}};
    // The engine's layers are rebuilt next to the database rows with the same IDs, since the band
    // is checked against data held in both places. Old layers left here would not match the three
    // new rows.
    t->GetStrati()->Clear();
    for (const auto &l : strati) {
        Esegui("INSERT INTO Strutture_Strati (ID, ID_Materiale, ID_Struttura, Posizione, Spessore) VALUES (?, ?, ?, ?, ?)",
               Variant::Array({Variant(l.ID), Variant(l.Materiale), Variant(t->GetID()), Variant(l.ID), Variant(l.Spessore)}));
        auto strato = t->GetStrati()->Add();
        strato->SetID(l.ID);
        strato->SetSpessore(l.Spessore);
        // A layer is described either by conductance or by conductivity. The band must keep them
        // apart: the column that does not apply stays null, not 0.
        if (l.Materiale == 9002) strato->SetConduttanza(5.555); else strato->SetConduttivita(0.5);
        strato->SetMu(l.Materiale == 9002 ? 0 : 10);
    }
    r->FillStrati(t->GetID(), int(s->GetDivisorio()));
    ASSERT_EQ(r->CaratteristicheDetail.RecordCount(), 2);
    r->CaratteristicheDetail.First();
    EXPECT_EQ(r->CaratteristicheDetail.FieldByName("n").AsInteger(), 1);
    // The permeability is 193 divided by Mu, so Mu 10 gives 19,300. For Mu 0 there is no quotient,
    // and the last layer prints "---".
    EXPECT_EQ(r->CaratteristicheDetail.FieldByName("Perm").AsString(), "19,300");
    EXPECT_DOUBLE_EQ(r->CaratteristicheDetail.FieldByName("Lambda").AsFloat(), 0.5);
    EXPECT_TRUE(r->CaratteristicheDetail.FieldByName("conduttanza").IsNull());
    r->CaratteristicheDetail.Next();
    EXPECT_EQ(r->CaratteristicheDetail.FieldByName("n").AsInteger(), 3) << "the missing material leaves a gap";
    EXPECT_EQ(r->CaratteristicheDetail.FieldByName("Perm").AsString(), "---");
    EXPECT_TRUE(r->CaratteristicheDetail.FieldByName("Lambda").IsNull());
    EXPECT_DOUBLE_EQ(r->CaratteristicheDetail.FieldByName("conduttanza").AsFloat(), 5.555);
}

TEST_F(Legge10, TheCondensationCheckListsTwelveMonthsFromItsStartWithTheirDiagrams)
{
    // Insulation inside, a vapour-tight skin outside: the wall condenses in winter.
    const int parete = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete esterna' AND Tipo = 50").AsInteger();
    Esegui("INSERT INTO Materiali (Nome, Lambda, Densita, Mu, CaloreSpecifico, Scenario) VALUES "
           "('Fibra di legno', 0.04, 50, 1, 2100, 0)");
    // The highest ID is that of the row just inserted, so it has to be read before the next
    // material goes in.
    const int isolante = Valore("SELECT Max(ID) FROM Materiali").AsInteger();
    Esegui("INSERT INTO Materiali (Nome, Lambda, Densita, Mu, CaloreSpecifico, Scenario) VALUES "
           "('Lastra ceramica', 1.0, 2300, 2000, 840, 0)");
    const int lastra = Valore("SELECT Max(ID) FROM Materiali").AsInteger();
    // Position 1 is the inner side: the insulation comes first and the vapour-tight skin after it,
    // which lets vapour reach the cold side and stay there.
    Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, ?, 1, 10)",
           Variant::Array({Variant(parete), Variant(isolante)}));
    Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, ?, 2, 2)",
           Variant::Array({Variant(parete), Variant(lastra)}));
    Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04, Dati_Produttore = 0 WHERE ID = ?", parete);
    // Ultimo is the month before Primo, since the table goes once round the year from the month in
    // which the balance starts. Evapora selects which of the two sets of sentences is expected.
    struct Caso {
        double URInterna;
        const char *Primo, *Ultimo;  // the first and last month of the table
        bool Evapora;
    };
    // Very damp rooms: condensation from October that does not dry out; a
    // drier room: it dries out, its largest amount in February.
    const Caso casi[] = {{80, "Ottobre", "Settembre", false}, {50, "Dicembre", "Novembre", true}};
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.URInterna);
        // The wall stays the same and only the humidity changes from case to case. Condensation is
        // a result of the engine, so each value needs its own calculation and a new report.
        Generali({{"URInterna", caso.URInterna}});
        Calcola();
        auto r = Stampa();
        r->Prepare();
        r->Certificazione = doc->GetEngine()->GetCertificazioni()->GetItem(0);
        r->FillStruttureGlaser();
        ASSERT_TRUE(r->StruttureGlaser.Locate("ID", Variant(parete)));
        // The structure is looked up by its ID together with the row's Divisorio value, so the
        // figures compared below belong to the same entry as the printed row.
        const auto s = r->Certificazione->GetStrutture()->Trova(
            parete, TUNIDivisorio(uint8_t(r->StruttureGlaser.FieldByName("Divisorio").AsInteger())));
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->HasCondensate());
        EXPECT_EQ(r->StruttureGlaser.FieldByName("CondInt").AsString(),
                  "La struttura è soggetta a fenomeni di condensa interstiziale (inizia " +
                      framework::NameWithPreposition(int(s->GetMesePartenza())) + ")");
        if (caso.Evapora) {
            int mese = 0;
            // Returns the largest amount and writes the month in which it occurs into mese, so the
            // call must come before mese is checked.
            const double massima = s->GetMaxAccumulatedMoisture(mese);
            EXPECT_EQ(mese, 2);
            EXPECT_EQ(r->StruttureGlaser.FieldByName("CondInt2").AsString(),
                      "La quantità di condensa massima (a febbraio) è di " +
                          reports::FormatFloatPattern("0.00000", massima) + " kg/m².");
            EXPECT_EQ(r->StruttureGlaser.FieldByName("CondInt3").AsString(),
                      "La condensa evapora completamente nei mesi successivi.");
        } else {
            // When the moisture does not dry out, this sentence takes the place of the largest
            // amount, and the third text stays empty.
            EXPECT_EQ(r->StruttureGlaser.FieldByName("CondInt2").AsString(),
                      "La condensa non evapora completamente nei mesi successivi.");
            EXPECT_EQ(r->StruttureGlaser.FieldByName("CondInt3").AsString(), "");
        }

        // The row scrolled to fills its layers, its twelve months from the
        // start of the balance, and the sheet of diagrams.
        r->StruttureGlaser.First();
        // The layer, month and diagram data follow the current row, so the cursor has to end on
        // the wall before they are read. When the wall is the first row, First has already brought
        // it there.
        if (r->StruttureGlaser.FieldByName("ID").AsInteger() != parete) {
            ASSERT_TRUE(r->StruttureGlaser.Locate("ID", Variant(parete)));
        }
        EXPECT_EQ(r->CaratteristicheDetail.RecordCount(), 2);
        ASSERT_EQ(r->MesiGlaser.RecordCount(), 12);
        r->MesiGlaser.First();
        EXPECT_EQ(r->MesiGlaser.FieldByName("Descrizione").AsString(), caso.Primo);
        int m = r->Struttura.GetMesePartenza();
        for (; !r->MesiGlaser.Eof(); r->MesiGlaser.Next()) {
            EXPECT_EQ(r->MesiGlaser.FieldByName("Descrizione").AsString(), reports::MonthName(m));
            EXPECT_EQ(r->MesiGlaser.FieldByName("Te").AsString(),
                      reports::FormatFloatPattern("0.0", s->GetTe()->GetValue(m)));
            // Outside the heating months there is no surface check: no figure, not 0.
            const bool riscaldamento = m >= 10 || m <= 4;
            // The heating season runs from October to April, across the end of the year, hence
            // "or" between the two limits: months 10, 11, 12, 1, 2, 3 and 4 qualify, and 5 to 9 do
            // not.
            EXPECT_EQ(s->IsMeseRiscaldamento(m), riscaldamento) << m;
            // Comparing two truth values checks both directions at once: the dash must appear
            // outside the season and must not appear within it.
            for (const char *f : {"Tsi", "Tsimin", "fRsimin"})
                EXPECT_EQ(r->MesiGlaser.FieldByName(f).AsString() == "\u2014", !riscaldamento) << f << " " << m;
            // Steps to the next month and wraps after December: 11 becomes 12, and 12 becomes 1.
            m = m % 12 + 1;
        }
        r->MesiGlaser.Last();
        EXPECT_EQ(r->MesiGlaser.FieldByName("Descrizione").AsString(), caso.Ultimo);
        // Decodes the sheet from its encoded bytes. Bytes that are no image would give an empty
        // QImage of width 0, and the assertion on the width then stops the test before a pixel is
        // read.
        const QImage foglio =
            QImage::fromData(reinterpret_cast<const uchar *>(r->GlaserImage.data()), int(r->GlaserImage.size()));
        // Printed 170 mm wide: about 280 dpi.
        ASSERT_EQ(foglio.width(), 1900);
        EXPECT_EQ(foglio.height(), 985);
        // The first diagram, top left, is drawn; the sheet is not blank there.
        bool disegnato = false;
        // Looks at every second pixel of a 280 x 280 square starting 35 pixels from the top, and
        // stops at the first one that is not white.
        for (int y = 35; y < 315 && !disegnato; y += 2)
            for (int x = 0; x < 280 && !disegnato; x += 2) disegnato = foglio.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_TRUE(disegnato);
    }
}

TEST_F(Legge10, TheTemplateUsesWhatTheModuleDeclaresAndAllOfIt)
{
    Calcola();
    auto r = Stampa();
    r->CreateReport();
    const std::vector<db::TDataSet *> bande = r->Bands();
    // Finds a band by name without regard to case and gives nullptr when there is none; the checks
    // below turn that into a failure with the name in its message.
    auto banda = [&](const std::string &n) -> db::TDataSet * {
        for (db::TDataSet *b : bande)
            if (SameText(b->Name(), n)) return b;
        return nullptr;
    };
    const rtf::Document modello = rtf::ReadRtf(reports::testing::ReadFile(std::string(KELVO_SOURCE_DIR) + "/data/Template/legge10.rtf"));
    std::set<std::string> usati;
    for (const reports::tmpl::TTemplateName &n : reports::tmpl::TemplateNames(modello, "legge10.rtf")) {
        // Kept in lower case because the second half of the test looks names up the same way. This
        // loop checks that whatever the template uses exists in the report; the lists below check
        // the opposite direction.
        usati.insert(Utf8Lower(n.Name));
        switch (n.Kind) {
        case reports::tmpl::TTemplateName::Band: EXPECT_TRUE(banda(n.Name)) << n.Name; break;
        case reports::tmpl::TTemplateName::Function: EXPECT_TRUE(r->EkRTF1.HasFunction(n.Name)) << n.Name; break;
        default: {
            // A name with a dot is a field of a band, split at the first dot; one without is a
            // plain variable.
            const size_t punto = n.Name.find('.');
            if (punto == std::string::npos) {
                EXPECT_TRUE(r->EkRTF1.HasVariable(n.Name)) << n.Name;
            } else {
                db::TDataSet *b = banda(n.Name.substr(0, punto));
                // The band is tested first, so a field of an unknown band fails the check instead
                // of dereferencing a null pointer.
                EXPECT_TRUE(b && b->FindField(n.Name.substr(punto + 1))) << n.Name;
            }
        }
        }
    }
    // These names are listed by hand, while variables, bands and fields are gathered from the
    // report itself. A function added to the report is not demanded of the template until it is
    // added here.
    std::vector<std::string> richiesti{"PersonalFooter", "FooterCopyright", "GetImageStruttura", "GetGlaser",
                                       "IsNotEmpty", "SetCertificazione"};
    for (const auto &v : r->EkRTF1.Variables()) richiesti.push_back(v.Name);
    // Every field the template has something to print for: not the keys, nor
    // the codes that the scroll events and the structure calculator read.
    const std::set<std::string> interni{"id", "tipologia", "divisorio", "caratteristichedetail.tipo",
                                        "caratteristichedetail.ventilazione", "caratteristichedetail.calorespecifico",
                                        "caratteristichedetail.categoria"};
    for (db::TDataSet *b : bande) {
        richiesti.push_back(b->Name());
        for (const auto &f : b->Fields()) {
            const std::string nome = b->Name() + "." + f->FieldName();
            // An exclusion without a band name holds in every band, one with a band name only
            // there. Both lookups use lower case, so new exclusions must be written in lower case.
            if (!interni.count(Utf8Lower(f->FieldName())) && !interni.count(Utf8Lower(nome))) richiesti.push_back(nome);
        }
    }
    for (const std::string &n : richiesti) EXPECT_TRUE(usati.count(Utf8Lower(n))) << "legge10.rtf lacks " << n;
    // A variable added to or removed from the report changes this count, so the number has to be
    // updated along with it.
    EXPECT_EQ(r->EkRTF1.Variables().size(), 97u + 2u) << "the report's own variables and the two footers";
}

TEST_F(Legge10, TheWholeReportPrintsItsSectionsAndOneCondensationTablePerCheckedStructure)
{
    // Names without ligatures: the PDF's text of "ti" or "fi" does not read back.
    Esegui("UPDATE Tree SET Nome = ? WHERE ID = ?", Variant::Array({Variant("Villa Rossa"), Variant(certificazione)}));
    Calcola();
    ASSERT_FALSE(doc->GetEngine()->IsDM2015()) << "the report of the rules before 2015";
    // KELVO_KEEP_DOC keeps the calculated project, to open it in the program.
    if (const char *keep = std::getenv("KELVO_KEEP_DOC")) doc->SaveAs(keep);
    auto r = Stampa();
    ASSERT_NO_THROW(r->CreateReport());
    // KELVO_KEEP_PDF names a file to write instead, so the printed report outlasts the test;
    // otherwise it goes into the test's own folder.
    const std::string pdf = std::getenv("KELVO_KEEP_PDF") ? std::string(std::getenv("KELVO_KEEP_PDF")) : dir + "/legge10.pdf";
    // Printing comes before the look for pdftotext, so the page painter is exercised even where
    // the tool is absent and the rest of the test is skipped.
    ScriviPdf(r->GetOutputFileName(), pdf);
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
    for (const char *atteso : {"RELAZIONE TECNICA", "1. INFORMAZIONI GENERALI", "2. PARAMETRI CLIMATICI",
                               "3. ZONE TERMICHE E IMPIANTI", "4. FABBISOGNI DI COMBUSTIBILE",
                               "5. CARATTERISTICHE DELLE STRUTTURE OPACHE", "6. COMPONENTI FINESTRATI E PORTE",
                               "7. VERIFICA TERMOIGROMETRICA", "Villa Rossa", "Milano", "Caldaia",
                               "Gas naturale", "Parete esterna", "DICHIARAZIONE DI RISPONDENZA"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso;
    // The text of the whole report is written out only when something above has failed, to show
    // what was printed in place of the missing words.
    if (::testing::Test::HasFailure()) std::cout << testo;
    // The band is filled again for the first certification, the only one in this project, so that
    // its number of rows can be set against the tables counted in the PDF.
    r->Certificazioni.First();
    r->FillStruttureGlaser();
    size_t tabelle = 0;
    // Each condensation table carries this label once, so counting its occurrences counts the
    // tables. The search resumes one character after each hit and ends when nothing more is found.
    for (size_t p = testo.find("fRsi,min"); p != std::string::npos; p = testo.find("fRsi,min", p + 1)) ++tabelle;
    EXPECT_EQ(tabelle, size_t(r->StruttureGlaser.RecordCount()));
}

} // namespace
} // namespace kelvo::editor

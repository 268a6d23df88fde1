// Money to the cent in a final statement of three dwelling units whose
// ownership thousandths and metered heat divide the costs into fractions of
// a cent: every charge a whole number of cents, each column of the units
// adding up to the cost it divides, the units' totals to "Spese totali";
// the same figures on the results page, read back from the saved engine
// file, and on the printed page.

#include "StampeContabilizzazioneProva.h"

#include "accounting/CONTEngineLoader.h"
#include "accounting/CONTEngineRisultati.h"
#include "accounting/Importi.h"
#include "accounting/dmStampaContabilizzazionePrevisionale.h"
#include "reports/PdfProva.h"

#include <cmath>
#include <cstdlib>
#include <regex>

using namespace kelvo;
using namespace kelvo::accounting;
using namespace kelvo::accounting::testing;

namespace {

int64_t Cent(double euro)
{
    const double c = euro * 100;
    EXPECT_NEAR(c, std::round(c), 1e-6) << euro << " is not a whole number of cents";
    return std::llround(c);
}

// "1.234,56" as printed, in cents.
int64_t CentStampati(const std::string &testo)
{
    std::string s;
    for (char ch : testo)
        if (ch != '.') s += ch == ',' ? '.' : ch;
    return std::llround(std::stod(s) * 100);
}

// The amounts of a printed line, in cents.
std::vector<int64_t> ImportiRiga(const std::string &riga)
{
    static const std::regex importo("-?[0-9]{1,3}(\\.[0-9]{3})*,[0-9]{2}");
    std::vector<int64_t> out;
    for (auto it = std::sregex_iterator(riga.begin(), riga.end(), importo); it != std::sregex_iterator(); ++it)
        out.push_back(CentStampati(it->str()));
    return out;
}

} // namespace

// A final statement of three units whose thousandths and metered heat
// divide the costs into fractions of a cent.
struct CentesimiContabilizzazione : StampeContabilizzazione {
    int locale = 0;
    void SetUp() override
    {
        StampeContabilizzazione::SetUp();
        // Thousandths that do not divide evenly, heat read unit by unit,
        // management costs with cents, a common room on its own meter.
        const int unita[] = {a1, a2, b1};
        const double millesimi[] = {333, 333, 334}, calore[] = {2000, 1333, 777};
        for (int i = 0; i < 3; ++i) {
            Exec("UPDATE Contabilizzazione_Subalterni SET Millesimi = ? WHERE ID = ?",
                 Variant::Array({Variant(millesimi[i]), Variant(unita[i])}));
            Exec("UPDATE Contabilizzazione_ContStagioni_Subalterni SET L2Invernale = ? WHERE IDSubalterno = ?",
                 Variant::Array({Variant(calore[i]), Variant(unita[i])}));
        }
        doc->Contabilizzazione_Subalterni.Requery();
        Exec("UPDATE Contabilizzazione_ContStagioni SET S1cm = 1000.01, S1cr = 333.33");
        Exec("UPDATE Contabilizzazione_ContStagioni_Vettori SET L1 = 100, L2 = 1187.7, Costo = 0.8731");
        Exec("UPDATE Contabilizzazione_Combustibili SET kcli = 1, kacs = 0");
        Exec("UPDATE Contabilizzazione_GeneratoriTermici SET kcli = 1, kacs = 0");
        locale = RoomNode();
        Exec("UPDATE Contabilizzazione_Tree SET Nome = 'Lavanderia' WHERE ID = ?", locale);
        Exec("INSERT INTO Contabilizzazione_Locali (ID, Servizi_Invernale, Servizi_ACS, ContatoreRiscaldamento, "
             "ContatoreACS) VALUES (?, 1, 0, 1, 0)",
             locale);
        Exec("INSERT INTO Contabilizzazione_ContStagioni_LocaliUsoCollettivo (IDLocale, IDStagione, L1Invernale, "
             "L2Invernale) VALUES (?, ?, 0, 640.5)",
             Variant::Array({Variant(locale), Variant(stagione)}));
        doc->Contabilizzazione_Locali.Requery();
        Exec("UPDATE Contabilizzazione_DatiGenerali SET LocaliUsoCollettivo = 1");
        db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
    }

    // Every charge of the season whole cents, and each column of the units
    // adding up to the cost it divides.
    void ControllaStagione(const ICONTStagione &st)
    {
        int64_t ui = 0, uc = 0, p = 0, tot = 0, totCli = 0;
        const ICONTSubalterniStagionePtr righe = st.GetSubalterni();
        ASSERT_EQ(righe->GetCount(), 3);
        for (int i = 0; i < righe->GetCount(); ++i) {
            const ICONTSubalternoStagionePtr r = righe->GetItem(i);
            ui += Cent(r->GetSsinguiclicons());
            uc += Cent(r->GetSsingucclicons());
            p += Cent(r->GetSsingpclicons());
            totCli += Cent(r->GetStsinguiclicons());
            tot += Cent(r->GetStsinguicons());
            EXPECT_EQ(Cent(r->GetStsinguiclicons()),
                      Cent(r->GetSsinguiclicons()) + Cent(r->GetSsingucclicons()) + Cent(r->GetSsingpclicons()));
        }
        EXPECT_GT(uc, 0);
        EXPECT_EQ(ui, Cent(st.GetSuiclicons()));
        EXPECT_EQ(uc, Cent(st.GetSucclicons()));
        EXPECT_EQ(p, Cent(st.GetSpclicons()));
        EXPECT_EQ(totCli, Cent(st.GetStclicons()));
        EXPECT_EQ(tot, Cent(st.GetStcons()));
        EXPECT_EQ(Cent(st.GetStclicons()),
                  Cent(st.GetSeclicons()) + Cent(st.GetScmclicons()) + Cent(st.GetScrclicons()));
        EXPECT_EQ(Cent(st.GetStclicons()),
                  Cent(st.GetSuiclicons()) + Cent(st.GetSucclicons()) + Cent(st.GetSpclicons()));
    }
};

TEST_F(CentesimiContabilizzazione, TheUnitsChargesAddUpToTheTotalsOnScreenInTheFileAndInPrint)
{
    Calcola();
    ICONTStagionePtr st = Engine()->GetStagioni()->FindByID(stagione);
    ASSERT_TRUE(st);
    {
        SCOPED_TRACE("calculated");
        ControllaStagione(*st);
    }
    std::vector<double> prima;
    for (int i = 0; i < 3; ++i) prima.push_back(st->GetSubalterni()->GetItem(i)->GetStsinguicons());

    // The results page: its rows against its totals.
    const auto pagina = RisultatiConsuntivi(*doc, stagione);
    ASSERT_TRUE(pagina);
    int64_t energiaEComuni = 0, fissa = 0, totale = 0;
    for (const TRigaRipartizione &r : pagina->Righe) {
        energiaEComuni += Cent(r.Spese[0]);
        fissa += Cent(r.Spese[1]);
        totale += Cent(r.Spese[6]);
    }
    EXPECT_EQ(energiaEComuni, Cent(pagina->Spesa[0]));
    EXPECT_EQ(fissa, Cent(pagina->Spesa[2]));
    EXPECT_EQ(totale, Cent(pagina->Servizi[3]) + Cent(pagina->Servizi[7]));

    // Read back from the saved file, as on opening the document again.
    doc->SetEngineFactoryOverride(std::make_shared<TCONTEngineFactory>(document::GetEngineFactory()));
    doc->SetContEngine(nullptr);
    ASSERT_TRUE(Engine());
    st = Engine()->GetStagioni()->FindByID(stagione);
    ASSERT_TRUE(st);
    {
        SCOPED_TRACE("read back");
        ControllaStagione(*st);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(st->GetSubalterni()->GetItem(i)->GetStsinguicons(), prima[size_t(i)]);

    // The printed statement, as a certifier adds it up.
    if (!reports::testing::HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    auto stampa = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc);
    stampa->IDStagione = stagione;
    stampa->CreateReport();
    // KELVO_KEEP_PDF names a folder that keeps the PDF for a look.
    const char *keep = std::getenv("KELVO_KEEP_PDF");
    const std::string pdf = (keep ? std::string(keep) : dir) + "/consuntivo-centesimi.pdf";
    ASSERT_GE(reports::testing::ScriviPdf(stampa->GetOutputFileName(), pdf), 1);
    const std::string testo = reports::testing::Uscita("pdftotext -layout '" + pdf + "' -");
    std::vector<int64_t> speseTotali, collettivi;
    std::vector<std::vector<int64_t>> unita;
    size_t da = 0;
    while (da < testo.size()) {
        const size_t a = std::min(testo.find('\n', da), testo.size());
        const std::string riga = testo.substr(da, a - da);
        da = a + 1;
        if (riga.find("Spese totali") != std::string::npos) speseTotali = ImportiRiga(riga);
        if (riga.find("Spese dei locali di uso collettivo") != std::string::npos) collettivi = ImportiRiga(riga);
        if (riga.find("Interno ") != std::string::npos && ImportiRiga(riga).size() == 9)
            unita.push_back(ImportiRiga(riga));
    }
    ASSERT_EQ(speseTotali.size(), 3u) << testo;
    ASSERT_FALSE(collettivi.empty()) << testo;
    ASSERT_EQ(unita.size(), 3u) << testo;
    int64_t totaleStampato = 0, collettiviStampati = 0;
    for (const auto &u : unita) {
        collettiviStampati += u[2];
        totaleStampato += u[8];
    }
    EXPECT_EQ(totaleStampato, speseTotali[2]) << testo;
    EXPECT_EQ(collettiviStampati, collettivi[0]) << testo;
    EXPECT_EQ(speseTotali[2], Cent(st->GetStcons()));
    // The carrier's price as typed, to the ten-thousandth the page shows:
    // its expense can be recomputed from the page.
    EXPECT_NE(testo.find("0,8731"), std::string::npos) << testo;
}

// The largest-remainder share-out itself: rounded-down cents, the missing
// cents to the largest remainders, the earlier on a tie.
TEST(RipartizioneCentesimi, LargestRemainderAddsUpToTheTotal)
{
    struct Caso {
        const char *nome;
        std::vector<double> importi;
        int64_t totale;
        std::vector<int64_t> attese;
    };
    const Caso casi[] = {
        {"thousandths 333/333/334 of 470,25", {156.59325, 156.59325, 157.0635}, 47025, {15659, 15659, 15707}},
        {"three thirds of 100,00: the first takes the cent",
         {100.0 / 3, 100.0 / 3, 100.0 / 3},
         10000,
         {3334, 3333, 3333}},
        {"already whole cents", {10.25, 4.75}, 1500, {1025, 475}},
        {"a total below the rounded-down sum", {1.0, 1.0}, 199, {100, 99}},
        {"a credit among charges", {-2.505, 7.505}, 500, {-250, 750}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto quote = RipartisciCentesimi(c.importi, c.totale);
        ASSERT_TRUE(quote);
        EXPECT_EQ(*quote, c.attese);
    }
    EXPECT_FALSE(RipartisciCentesimi({1.0, std::nan("")}, 100));
}

TEST(RipartizioneCentesimi, AnAmountIsRoundedOnceHalvesAwayFromZero)
{
    // 4671.174999999999 is a half cent but for the arithmetic's last digits.
    EXPECT_EQ(Centesimi(4671.174999999999), 467118);
    EXPECT_EQ(Centesimi(4671.1749), 467117);
    EXPECT_EQ(Centesimi(4671.17), 467117);
    EXPECT_EQ(Centesimi(-2.345), -235);
    EXPECT_EQ(Centesimi(0.004999), 0);
    EXPECT_FALSE(Centesimi(INFINITY));
    EXPECT_EQ(Euro(467117), 4671.17);
}

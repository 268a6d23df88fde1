// The thermal-bridge rules and calculators: the type menu, the archive's
// filter and unlinking, the atlas look-up (keys compared as numbers) and the
// abacus formulas. The atlas and abacus rows are small made-up tables: the
// real ones are licensed data.

#include "archives/PontiTermiciRegole.h"
#include "engine/core/Clima.h"

#include "framework/DocsTestSupport.h"
#include "lib/db/GenUtilsData.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

TEST(PontiTermiciRegole, CalcolatoriPerTipo)
{
    // Type 8: atlas only; 9 and 10: abacus only; 1-7 both, through the menu.
    const TMenuCalcolo pavimenti = MenuCalcolo(8, true, true);
    EXPECT_TRUE(pavimenti.Atlante);
    EXPECT_FALSE(pavimenti.Abaco);
    EXPECT_FALSE(pavimenti.ApreMenu());
    for (int t : {9, 10}) {
        const TMenuCalcolo m = MenuCalcolo(t, true, true);
        EXPECT_FALSE(m.Atlante) << t;
        EXPECT_TRUE(m.Abaco) << t;
    }
    for (int t = 1; t <= 7; ++t) EXPECT_TRUE(MenuCalcolo(t, true, true).ApreMenu()) << t;
    // Beside both psi rows, or beside the external one only.
    EXPECT_EQ(MenuCalcolo(1, true, true).Altezza, 51);
    EXPECT_EQ(MenuCalcolo(1, true, false).Altezza, 24);
    EXPECT_FALSE(MenuCalcolo(1, true, false).Atlante);
    EXPECT_FALSE(MenuCalcolo(8, true, false).Visibile);
    EXPECT_EQ(std::string(TipiPonte().front().Descrizione), "Angoli");
    EXPECT_EQ(std::string(TrovaTipoPonte(3)->CodiceAtlante), "R");
    EXPECT_EQ(TrovaTipoPonte(9)->CodiceAtlante, nullptr);
}

TEST(PontiTermiciRegole, FiltroPerTipo)
{
    EXPECT_EQ(FiltroTipoPonte(0), "");
    EXPECT_EQ(FiltroTipoPonte(1u << 3), "(TipoPonte = NULL) OR (TipoPonte = 3)");
    EXPECT_EQ(TerminiTipoPonte((1u << 1) | (1u << 8)), "(TipoPonte = 1) OR (TipoPonte = 8)");
}

struct DatiPonti : framework::testing::DocsFolder {
    db::TQXConnection d;
    void SetUp() override
    {
        DocsFolder::SetUp();
        const std::string file = dir + "/Data.mdb";
        framework::testing::MakeDatabase(
            file,
            "CREATE TABLE LambdaAtlantePontiTermici (Codice TEXT(50) PRIMARY KEY, Descrizione TEXT(255), Immagine BLOB,"
            " Layout INTEGER, CaptSm1 TEXT(50), [B-Btr] INTEGER, LmA DOUBLE, LmB DOUBLE, LmC DOUBLE);"
            "CREATE TABLE AtlantePontiTermici (Codice TEXT(50), Up DOUBLE, S DOUBLE, S1 DOUBLE, S2 DOUBLE, Btr DOUBLE,"
            " LmA DOUBLE, LmB DOUBLE, LmC DOUBLE, Descrizione TEXT(255));"
            "INSERT INTO LambdaAtlantePontiTermici VALUES ('C1', 'Angolo', NULL, 4, 'est', 0, 0.5, 1.0, 1.5);"
            "INSERT INTO AtlantePontiTermici (Codice, Up, S1, LmA, LmB, LmC) VALUES"
            " ('C1', 0.3, 10, 0.10, 0.20, 0.30), ('C1', 0.5, 10, 0.14, 0.28, 0.42),"
            " ('C1', 0.3, 20, 0.06, 0.12, 0.18), ('C1', 0.5, 20, 0.08, 0.16, 0.24);"
            "INSERT INTO LambdaAtlantePontiTermici VALUES ('C5', 'Due strati', NULL, 5, 'int', 0, 0.5, 1.0, 1.5);"
            "INSERT INTO AtlantePontiTermici (Codice, Up, S1, S2, LmA, LmB, LmC) VALUES"
            " ('C5', 0.3, 10, 10, 0.10, 0.20, 0.30), ('C5', 0.3, 20, 10, 0.05, 0.10, 0.15),"
            " ('C5', 0.3, 10, 20, 0.20, 0.40, 0.60);"
            "CREATE TABLE AbacoPontiTermici (Codice TEXT(50) PRIMARY KEY, Descrizione TEXT(255), Immagine BLOB,"
            " PsiInt TEXT, PsiExt TEXT);"
            "CREATE TABLE AbacoPontiTermiciFormule (Codice TEXT(50), Indici TEXT(255), Nome TEXT(50), Formula TEXT,"
            " Modificabile INTEGER, LimInf DOUBLE, LimSup DOUBLE, Posizione INTEGER, Descrizione TEXT(255));"
            "CREATE TABLE AbacoPontiTermiciVariabili (Nome TEXT(50) PRIMARY KEY, Descrizione TEXT(255), UM TEXT(20),"
            " Decimali INTEGER, LimInf DOUBLE, LimSup DOUBLE, Posizione INTEGER);"
            "INSERT INTO AbacoPontiTermici VALUES ('FAM.12', 'Angolo', NULL, '{B}*2', '{A}+{B}'),"
            " ('FAM.13', 'Altro', NULL, '{A}', '{A}*{C}');"
            "INSERT INTO AbacoPontiTermiciFormule VALUES ('FAM', '011;012;', 'A', '', 0, 0, 10, 10, ''),"
            " ('FAM', '012;', 'B', '{A}*3', 0, 0, 20, 20, ''), ('FAM', '013;', 'B', '{A}*100', 0, 0, 1000, 20, ''),"
            " ('FAM', '112;', 'A', '{B}', 0, 0, 10, 10, '');"
            "INSERT INTO AbacoPontiTermiciVariabili VALUES ('A', 'Spessore parete', 'cm', 1, 0, 10, 10),"
            " ('B', 'Risultato intermedio', '', 3, NULL, NULL, 20), ('C', 'Conduttività', 'W/mK', 3, 0, 5, 150);");
        d.SetConnectionString(db::JetConnectionString(file, ""));
        d.Open();
    }
    void TearDown() override
    {
        d.Close();
        DocsFolder::TearDown();
    }
};

TEST_F(DatiPonti, AtlanteAIValoriDellaTabella)
{
    TAtlantePonti a(d);
    const TLayoutAtlante l = a.Layout("C1");
    EXPECT_TRUE(l.U);
    EXPECT_FALSE(l.Spessore);
    EXPECT_FALSE(l.Sm2);
    EXPECT_DOUBLE_EQ(l.LimSm.Min, 10);
    EXPECT_DOUBLE_EQ(l.LimSm.Max, 20);
    EXPECT_DOUBLE_EQ(l.LimLambda.Max, 1.5);
    TIngressiAtlante in;
    in.Sm1 = 10.0;
    // At each key's table value, the conductivity at LmB: the LmB column as it is.
    in.Lambda = 1.0;
    in.U = 0.1 + 0.2;  // 0.30000000000000004: a number, not a text, is compared
    EXPECT_NEAR(*a.Calcola("C1", l, in), 0.20, 1e-12);
    in.U = 0.5;
    in.Sm1 = 20.0;
    EXPECT_NEAR(*a.Calcola("C1", l, in), 0.16, 1e-12);
    in.Lambda = 1.5;
    EXPECT_NEAR(*a.Calcola("C1", l, in), 0.24, 1e-12);
}

TEST_F(DatiPonti, AtlanteInterpolaTraIValoriTabulati)
{
    TAtlantePonti a(d);
    const TLayoutAtlante l = a.Layout("C1");
    TIngressiAtlante in;
    in.Sm1 = 10.0;
    in.Lambda = 1.0;
    in.U = 0.4;
    EXPECT_NEAR(*a.Calcola("C1", l, in), 0.24, 1e-12);
    in.Lambda = 0.75;
    in.U = 0.3;
    EXPECT_NEAR(*a.Calcola("C1", l, in), 0.15, 1e-12);
    // All three at once: trilinear.
    in.Sm1 = 15.0;
    in.U = 0.4;
    in.Lambda = 1.25;
    const double s10 = (0.25 + 0.35) / 2, s20 = (0.15 + 0.20) / 2;
    EXPECT_NEAR(*a.Calcola("C1", l, in), (s10 + s20) / 2, 1e-12);
    // Values beyond the table are held to its limits.
    in.Sm1 = 99.0;
    in.U = 0.3;
    in.Lambda = 1.0;
    EXPECT_NEAR(*a.Calcola("C1", l, in), 0.12, 1e-12);
    // An empty input in use: no result.
    in.U = Variant::Null();
    EXPECT_FALSE(a.Calcola("C1", l, in).has_value());
}

TEST_F(DatiPonti, AtlanteConDueStrati)
{
    TAtlantePonti a(d);
    const TLayoutAtlante l = a.Layout("C5");
    ASSERT_TRUE(l.Sm2);
    TIngressiAtlante in;
    in.Lambda = 1.0;
    in.U = 0.3;
    // The first layer varies, the second at 10.
    in.Sm1 = 15.0;
    in.Sm2 = 10.0;
    EXPECT_NEAR(*a.Calcola("C5", l, in), 0.15, 1e-12);
    // The first at 10, the second varies.
    in.Sm1 = 10.0;
    in.Sm2 = 15.0;
    EXPECT_NEAR(*a.Calcola("C5", l, in), 0.30, 1e-12);
}

TEST_F(DatiPonti, UnaCombinazioneMancanteNonDaZero)
{
    db::ExecSQLParams(d, "DELETE FROM AtlantePontiTermici WHERE Codice = 'C1' AND S1 = 20 AND Up = 0.5");
    TAtlantePonti a(d);
    const TLayoutAtlante l = a.Layout("C1");
    TIngressiAtlante in;
    in.Lambda = 1.0;
    in.U = 0.5;
    in.Sm1 = 20.0;
    EXPECT_FALSE(a.Calcola("C1", l, in).has_value());
}

TEST_F(DatiPonti, TabelleMancanti)
{
    EXPECT_EQ(TabellaAtlanteMancante(d), "");
    EXPECT_EQ(TabellaAbacoMancante(d), "");
    db::ExecSQLParams(d, "DELETE FROM AtlantePontiTermici");
    db::ExecSQLParams(d, "DELETE FROM AbacoPontiTermiciFormule");
    EXPECT_EQ(TabellaAtlanteMancante(d), "AtlantePontiTermici");
    EXPECT_EQ(TabellaAbacoMancante(d), "AbacoPontiTermiciFormule");
    // The message names the data folder where an administrator supplies the table.
    const std::string prima = engine::GetDataFolder();
    engine::SetDataFolder("/srv/kelvo/dati");
    EXPECT_EQ(MessaggioTabellaMancante("AbacoPontiTermici"),
              "La tabella \"AbacoPontiTermici\" dell'archivio dei dati tecnici è vuota: i suoi dati non sono "
              "forniti con il programma. Un amministratore li fornisce nel file Data.mdb della cartella dei dati "
              "(/srv/kelvo/dati) con lo strumento kelvo-dati.");
    engine::SetDataFolder("");
    if (!std::getenv("KELVO_DATA_DIR")) {
        EXPECT_NE(MessaggioTabellaMancante("AtlantePontiTermici")
                      .find("(la cartella del programma, o quella indicata dalla variabile d'ambiente KELVO_DATA_DIR)"),
                  std::string::npos);
    }
    engine::SetDataFolder(prima);
    EXPECT_EQ(CodiciPonti(d, "AbacoPontiTermici", "FAM"), (std::vector<std::string>{"FAM.12", "FAM.13"}));
}

TEST_F(DatiPonti, AbacoLeggeLeFormuleDellIndice)
{
    TAbacoPonti m(d);
    m.SetCode("FAM.12");
    // Rows with "012;" only: B is A*3, not A*100; "112;" does not contain it.
    ASSERT_NE(m.Find("B"), nullptr);
    EXPECT_EQ(dynamic_cast<formula::TFormula *>(m.Find("B"))->Expression(), "{A}*3");
    const std::vector<formula::TNumber *> visibili = m.NumeriVisibili();
    ASSERT_EQ(visibili.size(), 2u);
    EXPECT_EQ(visibili[0]->Name(), "A");
    EXPECT_EQ(visibili[0]->Caption(), "Spessore parete");
    EXPECT_EQ(TAbacoPonti::Gruppo(visibili[0]->Position()), 2);
    m.Find("A")->SetValue(2.0);
    EXPECT_TRUE(m.Calcola(true));
    EXPECT_DOUBLE_EQ(m.PsiExt().AsFloat(), 8);
    EXPECT_DOUBLE_EQ(m.PsiInt().AsFloat(), 12);
    EXPECT_TRUE(m.Avviso().empty());
}

TEST_F(DatiPonti, AbacoFuoriCampoDiValidita)
{
    TAbacoPonti m(d);
    m.SetCode("FAM.12");
    m.Find("A")->SetValue(8.0);
    EXPECT_FALSE(m.Calcola(true));
    EXPECT_EQ(m.Avviso(), "Risultato intermedio: campo di validità [0 - 20]");
}

TEST_F(DatiPonti, CambiandoCodiceIValoriComuniRestano)
{
    TAbacoPonti m(d);
    m.SetCode("FAM.12");
    m.Find("A")->SetValue(3.0);
    m.SetCode("FAM.13");
    ASSERT_NE(m.Find("A"), nullptr);
    EXPECT_DOUBLE_EQ(m.Find("A")->GetValue().AsFloat(), 3);
    // C comes from the variables table: referenced, not listed for the index.
    ASSERT_NE(m.Find("C"), nullptr);
    EXPECT_EQ(m.Find("C")->Unit(), "W/mK");
    m.Find("C")->SetValue(0.5);
    EXPECT_TRUE(m.Calcola(false));
    EXPECT_DOUBLE_EQ(m.PsiExt().AsFloat(), 1.5);
}

struct ArchivioPonti : framework::testing::DocsFolder {
    db::TQXConnection a;
    void SetUp() override
    {
        DocsFolder::SetUp();
        const std::string file = dir + "/Edificio.mdb";
        framework::testing::MakeDatabase(
            file, "CREATE TABLE PontiTermici (ID INTEGER PRIMARY KEY, ParentID INTEGER, Tipo INTEGER);"
                  "INSERT INTO PontiTermici VALUES (1, NULL, 1), (2, 1, 2), (3, 2, 54), (4, 2, 54);"
                  "CREATE TABLE Finestre (ID INTEGER PRIMARY KEY, ID_Ponte INTEGER);"
                  "INSERT INTO Finestre VALUES (10, 3), (11, 4), (12, NULL);");
        a.SetConnectionString(db::JetConnectionString(file, ""));
        a.Open();
    }
    void TearDown() override
    {
        a.Close();
        DocsFolder::TearDown();
    }
};

TEST_F(ArchivioPonti, CancellareUnPonteUsatoSganciaLeFinestre)
{
    EXPECT_EQ(FinestreConPonte(a, 54, 3), (std::vector<int>{10}));
    EXPECT_EQ(FinestreConPonte(a, 2, 2), (std::vector<int>{10, 11}));
    EXPECT_EQ(FinestreConPonte(a, 1, 1), (std::vector<int>{10, 11}));
    SganciaPonte(a, {10});
    EXPECT_TRUE(db::LookupValue(a, "SELECT ID_Ponte FROM Finestre WHERE ID = 10").IsNull());
    EXPECT_EQ(db::LookupValue(a, "SELECT ID_Ponte FROM Finestre WHERE ID = 11").AsInteger(), 4);
}

} // namespace

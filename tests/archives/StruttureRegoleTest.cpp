// The structure page's rules: kinds, the layer grid, layer commands, the
// values written back from the structure calculator, the condensation check's
// climate and verdict, and the structures archive's new records and deletions.

#include "archives/StruttureRegole.h"

#include "engine/envelope/KelvoEngine.h"
#include "framework/DocsTestSupport.h"
#include "lib/db/GenUtilsData.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

TEST(StruttureRegole, TipologieOfferte)
{
    EXPECT_EQ(MaskTipologie(kTipoStruttura, 0), 0x03);
    EXPECT_EQ(MaskTipologie(kTipoStruttura, 1), 0x03);
    EXPECT_EQ(MaskTipologie(kTipoStruttura, 6), 0x7C);
    EXPECT_EQ(MaskTipologie(kTipoPorta, 0), 0x7F);
    const std::vector<TVoceTipologia> pareti = VociTipologia(kTipoStruttura, 0x03);
    ASSERT_EQ(pareti.size(), 2u);
    EXPECT_EQ(pareti[1].Descrizione, "Parete interna");
    const std::vector<TVoceTipologia> solai = VociTipologia(kTipoStruttura, 0x7C);
    ASSERT_EQ(solai.size(), 5u);
    EXPECT_EQ(solai.front().Tipo, 2);
    EXPECT_EQ(solai.back().Descrizione, "Copertura");
    EXPECT_EQ(CaptionTipologia(kTipoPorta, 6), "Botola esterna (flusso ascendente)");
    EXPECT_EQ(CaptionTipologia(kTipoVetrata, 1), "Vetrata interna");
}

TEST(StruttureRegole, ComandiDegliStrati)
{
    // Rows: surface, three layers, surface.
    struct Caso {
        int r;
        bool su, giu, cancella;
    } casi[] = {{0, false, false, false}, {1, false, true, true}, {2, true, true, true},
                {3, true, false, true},   {4, false, false, false}};
    for (const Caso &c : casi) {
        const TComandiStrati k = ComandiStrati(c.r, 5, true, false);
        EXPECT_EQ(k.Su, c.su) << c.r;
        EXPECT_EQ(k.Giu, c.giu) << c.r;
        EXPECT_EQ(k.Cancella, c.cancella) << c.r;
    }
    // No layers: nothing.
    for (int r = 0; r < 2; ++r) {
        const TComandiStrati k = ComandiStrati(r, 2, true, false);
        EXPECT_FALSE(k.Su || k.Giu || k.Cancella);
    }
    // A cell edit in progress stops the moves; a read-only page has none.
    EXPECT_FALSE(ComandiStrati(2, 5, true, true).Su);
    EXPECT_TRUE(ComandiStrati(2, 5, true, true).Cancella);
    EXPECT_FALSE(ComandiStrati(2, 5, false, false).Cancella);
}

TEST(StruttureRegole, VerdettoDellaCondensa)
{
    TDatiEsitoGlaser d;
    d.Calcolato = true;
    d.fRsi = 0.9;
    d.fRsiMax = 0.8;
    d.MesefRsiMax = 1;
    d.Interfacce = 4;
    d.Condensa = true;
    d.Evapora = true;
    d.MeseCondensaMassima = 2;
    d.CondensaMassima = 0.5;
    TEsitoGlaser e = DescriviGlaser(d);
    EXPECT_TRUE(e.IsVerificata());
    EXPECT_EQ(e.Verificata, "La struttura è verificata");
    EXPECT_EQ(e.Condensa, "La struttura genera fenomeni di condensa interstiziale, la quantità di condensa massima "
                          "(a febbraio) è di 0,50000 kg/m² ed evapora completamente nei mesi successivi");
    EXPECT_EQ(e.ColoreCondensa, TColoreEsito::Normale);
    EXPECT_EQ(e.fRsiMax, "fRsi,max = 0,80000 (a gennaio)");
    EXPECT_EQ(e.Interfacce, (std::vector<std::string>{"Struttura complessiva", "Interfaccia 1", "Interfaccia 2"}));

    d.CondensaMassima = 0.50001;
    e = DescriviGlaser(d);
    EXPECT_FALSE(e.IsVerificata());
    EXPECT_EQ(e.Verificata, "La struttura non è verificata");
    EXPECT_NE(e.Condensa.find(", ma è superiore a 0,5 kg/m²"), std::string::npos);
    EXPECT_EQ(e.ColoreCondensa, TColoreEsito::Rosso);

    // Moisture that stays.
    d.Evapora = false;
    e = DescriviGlaser(d);
    EXPECT_FALSE(e.IsVerificata());
    EXPECT_EQ(e.Condensa, "La struttura genera fenomeni di condensa interstiziale. La condensa non evapora "
                          "completamente nei mesi successivi");

    // Surface condensation alone fails the structure.
    d.Condensa = false;
    d.fRsi = 0.7;
    e = DescriviGlaser(d);
    EXPECT_EQ(e.Superficiale, "La struttura genera fenomeni di condensa superficiale");
    EXPECT_FALSE(e.IsVerificata());

    // A check that cannot run.
    d.Calcolato = false;
    e = DescriviGlaser(d);
    EXPECT_EQ(e.Verificata, "Non è possibile effettuare il calcolo interstiziale");
    EXPECT_TRUE(e.Condensa.empty());
    EXPECT_EQ(e.Interfacce.size(), 1u);
}

TEST(StruttureRegole, MesiEColonneDelDialogo)
{
    const std::array<int, 12> m = MesiDaPartenza(10);
    EXPECT_EQ(m[0], 10);
    EXPECT_EQ(m[3], 1);
    EXPECT_EQ(m[11], 9);
    std::array<double, 12> v{};
    v.fill(50);
    v[0] = 2;
    const std::array<double, 12> ur = LeggiColonna(v, 100, 5);
    EXPECT_DOUBLE_EQ(ur[0], 0.05);
    EXPECT_DOUBLE_EQ(ur[1], 0.5);
    v[0] = -30;
    EXPECT_DOUBLE_EQ(LeggiColonna(v, 1, -20)[0], -20);
    EXPECT_DOUBLE_EQ(UmiditaPercento(0.8567), 85.7);
    EXPECT_EQ(FormattaDecimali(1234.5, 2), "1.234,50");
    EXPECT_EQ(FormattaDecimali(-0.000001, 3), "0,000");
}

struct StruttureDb : framework::testing::DocsFolder {
    db::TQXConnection c;
    void SetUp() override
    {
        DocsFolder::SetUp();
        const std::string file = dir + "/s.mdb";
        framework::testing::MakeDatabase(
            file,
            "CREATE TABLE Materiali (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT(50), Categoria INTEGER,"
            " Lambda DOUBLE, Conduttanza DOUBLE, Spessore DOUBLE, Densita DOUBLE, Mu DOUBLE,"
            " CaloreSpecifico DOUBLE, Ventilazione INTEGER);"
            "INSERT INTO Materiali VALUES (1, 'Intonaco', 7, 0.7, NULL, NULL, 1400, 10, 1000, NULL),"
            " (2, 'Laterizio', 13, 0.25, NULL, NULL, 800, 7, 840, NULL),"
            " (3, 'EPS', 10, 0.035, NULL, NULL, 25, 60, 1450, NULL);"
            "CREATE TABLE Strutture (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Posizione INTEGER,"
            " Tipo INTEGER, Nome TEXT(50), TipoArchivio INTEGER, Tipologia INTEGER, Rsi DOUBLE, Rse DOUBLE, U DOUBLE,"
            " Spessore DOUBLE, Dati_Produttore BOOLEAN);"
            "INSERT INTO Strutture VALUES (1, NULL, 1, 1, 'Strutture', 1, NULL, NULL, NULL, NULL, NULL, 0),"
            " (2, 1, 1, 2, 'Murature', 1, NULL, NULL, NULL, NULL, NULL, 0),"
            " (3, 2, 1, 50, 'Parete', 1, 0, 0.13, 0.04, NULL, NULL, 0),"
            " (4, 2, 2, 50, 'Parete 2', 1, 0, 0.13, 0.04, NULL, NULL, 0);"
            "CREATE TABLE Strutture_Strati (ID INTEGER PRIMARY KEY AUTOINCREMENT, ID_Struttura INTEGER,"
            " Posizione INTEGER, ID_Materiale INTEGER, Spessore DOUBLE);"
            "CREATE TABLE Finestre (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT(50),"
            " ID_StrutturaSottofinestra INTEGER);"
            "INSERT INTO Finestre VALUES (10, 'F1', 3), (11, 'F2', 4), (12, 'F3', NULL);");
        c.SetConnectionString(db::JetConnectionString(file, ""));
        c.Open();
    }
    void TearDown() override
    {
        c.Close();
        DocsFolder::TearDown();
    }
    std::unique_ptr<db::TQXQuery> Strati(int id)
    {
        auto q = db::NewSQLQuery(
            c, "SELECT Strutture_Strati.*, Materiali.Nome, Materiali.Lambda, Materiali.Conduttanza,"
               " Materiali.Spessore AS SpessoreMateriale, Materiali.Densita, Materiali.Mu, Materiali.CaloreSpecifico,"
               " Materiali.Categoria, Materiali.Ventilazione, 0.0 AS R FROM Strutture_Strati INNER JOIN Materiali ON"
               " Materiali.ID = Strutture_Strati.ID_Materiale WHERE ID_Struttura = ? ORDER BY Posizione",
            id);
        q->Open();
        return q;
    }
    std::vector<int> Ordine(int id)
    {
        std::vector<int> r;
        for (auto q = Strati(id); !q->Eof(); q->Next()) r.push_back(q->FieldByName("ID_Materiale").AsInteger());
        return r;
    }
};

TEST_F(StruttureDb, UnaParetiDiTreStratiHaUEMassaDalCalcolatore)
{
    // Insert last, last, then between the first two.
    TPosizioneNuovoStrato p = InserisciStrato(c, "Strutture_Strati", 3, 0, 2, -1, 1, 1.5);
    EXPECT_EQ(p.Posizione, 1);
    EXPECT_EQ(p.RigaFocus, 1);
    p = InserisciStrato(c, "Strutture_Strati", 3, 1, 3, 1, 3, 10.0);
    EXPECT_EQ(p.RigaFocus, 2);
    const int idPrimo = db::LookupValue(c, "SELECT ID FROM Strutture_Strati WHERE ID_Materiale = 1").AsInteger();
    p = InserisciStrato(c, "Strutture_Strati", 3, 1, 4, idPrimo, 2, 25.0);
    EXPECT_EQ(p.RigaFocus, 2);
    EXPECT_EQ(Ordine(3), (std::vector<int>{1, 2, 3}));

    // Move the insulation up, then down again.
    const int idEps = db::LookupValue(c, "SELECT ID FROM Strutture_Strati WHERE ID_Materiale = 3").AsInteger();
    EXPECT_TRUE(SpostaStrato(c, "Strutture_Strati", 3, idEps, -1));
    EXPECT_EQ(Ordine(3), (std::vector<int>{1, 3, 2}));
    EXPECT_TRUE(SpostaStrato(c, "Strutture_Strati", 3, idEps, +1));
    EXPECT_EQ(Ordine(3), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(SpostaStrato(c, "Strutture_Strati", 3, idEps, +1));

    auto strutture = db::NewSQLQuery(c, "SELECT * FROM Strutture WHERE ID = 3");
    strutture->Open();
    auto strati = Strati(3);
    engine::TStruttura s;
    s.LoadFromDataSet(*strutture, *strati);
    s.CalculateStructure();
    const double R = 0.13 + 0.015 / 0.7 + 0.25 / 0.25 + 0.10 / 0.035 + 0.04;
    EXPECT_NEAR(s.GetU(), 1 / R, 1e-6);
    // Plaster does not count in the surface mass.
    EXPECT_NEAR(s.GetMassa(), 0.25 * 800 + 0.10 * 25, 1e-6);

    // Shown only: Spessore is written, U kept; after an edit U is written too.
    strutture->Edit();
    ScriviValoriCalcolati(*strutture, s, true);
    EXPECT_NEAR(strutture->FieldByName("Spessore").AsFloat(), 36.5, 1e-9);
    EXPECT_TRUE(strutture->FieldByName("U").IsNull());
    ScriviValoriCalcolati(*strutture, s, false);
    EXPECT_NEAR(strutture->FieldByName("U").AsFloat(), 1 / R, 1e-9);
    // With producer data U stays as typed.
    strutture->FieldByName("U").SetAsFloat(0.5);
    strutture->FieldByName("Dati_Produttore").SetAsBoolean(true);
    ScriviValoriCalcolati(*strutture, s, false);
    EXPECT_DOUBLE_EQ(strutture->FieldByName("U").AsFloat(), 0.5);
    strutture->Post();

    // The grid of the wall: internal surface first.
    strati = Strati(3);
    std::vector<TRigaStrato> righe = RigheStrati(*strati, 0.13, 0.04, 0);
    ASSERT_EQ(righe.size(), 5u);
    EXPECT_EQ(righe.front().Descrizione, kResistenzaInterna);
    EXPECT_EQ(righe[1].Descrizione, "Intonaco");
    EXPECT_TRUE(righe[1].SpessoreModificabile());
    EXPECT_FALSE(righe.back().SpessoreModificabile());
    // A roof lists the external surface first, top to bottom.
    righe = RigheStrati(*strati, 0.10, 0.04, 6);
    EXPECT_EQ(righe.front().Descrizione, kResistenzaEsterna);
    EXPECT_EQ(CaptionDescrizioneStrati(6), "Descrizione (dall'alto verso il basso)");
    EXPECT_EQ(CaptionDescrizioneStrati(0), "Descrizione (dall'interno verso l'esterno)");
}

TEST_F(StruttureDb, SenzaDocumentoLaVerificaUsaIlClimaFisso)
{
    InserisciStrato(c, "Strutture_Strati", 3, 0, 2, -1, 1, 1.5);
    InserisciStrato(c, "Strutture_Strati", 3, 1, 3, 0, 2, 25.0);
    InserisciStrato(c, "Strutture_Strati", 3, 2, 4, 0, 3, 10.0);
    auto strutture = db::NewSQLQuery(c, "SELECT * FROM Strutture WHERE ID = 3");
    strutture->Open();
    auto strati = Strati(3);
    engine::TStruttura s;
    s.LoadFromDataSet(*strutture, *strati);
    s.CalculateStructure();
    const TCondizioniGlaser cond = CondizioniGlaserSenzaDocumento();
    EXPECT_DOUBLE_EQ(cond.Ti, 20);
    EXPECT_DOUBLE_EQ(cond.URi, 0.5);
    EXPECT_EQ(cond.MeseInizio, 1);
    EXPECT_EQ(cond.MeseFine, 12);
    PreparaGlaser(s, cond);
    EXPECT_DOUBLE_EQ(s.GetTeValues()[1], 6.3);
    EXPECT_DOUBLE_EQ(s.GetUReValues()[7], 0.693);
    EXPECT_DOUBLE_EQ(s.GetTiValues()[7], 20);
    const TEsitoGlaser e = ValutaGlaser(s);
    EXPECT_TRUE(e.Calcolato);
    EXPECT_EQ(e.Interfacce.size(), 3u);
    EXPECT_FALSE(e.Verificata.empty());

    // Internal elements take the internal conditions outside too.
    TCondizioniGlaser interna = cond;
    ApplicaStrutturaInterna(interna);
    EXPECT_DOUBLE_EQ(interna.Te[0], 20);
    EXPECT_DOUBLE_EQ(interna.URe[11], 0.5);
    EXPECT_TRUE(IsStrutturaInterna(1));
    EXPECT_FALSE(IsStrutturaInterna(0));
}

TEST_F(StruttureDb, NuoviElementiDellArchivio)
{
    auto q = db::NewSQLQuery(c, "SELECT * FROM Strutture");
    q->Open();
    struct Caso {
        int kind, parentTipo, tipo;
        Variant tipologia;
        double rsi, rse;
    } casi[] = {{1, 1, 2, Variant::Null(), 0, 0}, {1, 2, 50, 0, 0.13, 0.04}, {2, 2, 50, 6, 0.10, 0.04},
                {3, 2, 51, 0, 0.13, 0.04}};
    for (const Caso &k : casi) {
        q->Append();
        InizializzaNuovaStruttura(*q, k.kind, k.parentTipo);
        EXPECT_EQ(q->FieldByName("TipoArchivio").AsInteger(), k.kind);
        EXPECT_EQ(q->FieldByName("Tipo").AsInteger(), k.tipo);
        EXPECT_EQ(q->FieldByName("Tipologia").Value(), k.tipologia);
        if (k.tipo != 2) {
            EXPECT_DOUBLE_EQ(q->FieldByName("Rsi").AsFloat(), k.rsi);
            EXPECT_DOUBLE_EQ(q->FieldByName("Rse").AsFloat(), k.rse);
        }
        q->Cancel();
    }
    // A wall switched to "Parete interna" takes 0.13 on both sides.
    q->Locate("ID", 3);
    q->Edit();
    q->FieldByName("Tipologia").SetAsInteger(1);
    engine::ImpostaResistenzeSuperficiali(*q);
    EXPECT_DOUBLE_EQ(q->FieldByName("Rsi").AsFloat(), 0.13);
    EXPECT_DOUBLE_EQ(q->FieldByName("Rse").AsFloat(), 0.13);
    q->Cancel();
    EXPECT_EQ(CondizioneArchivioStrutture(2, false, -1, 0x03),
              "(Tipo = 50) AND (TipoArchivio = 2) AND ((Tipologia = 0) OR (Tipologia = 1))");
    EXPECT_EQ(CondizioneArchivioStrutture(3, true, 112, 0), "(Tipo = 51) AND (ParentID = 112)");
}

TEST_F(StruttureDb, CancellareUnaSottofinestraSganciaLeFinestre)
{
    EXPECT_EQ(FinestreConSottofinestra(c, 50, 3), (std::vector<int>{10}));
    EXPECT_EQ(FinestreConSottofinestra(c, 2, 2), (std::vector<int>{10, 11}));
    EXPECT_EQ(FinestreConSottofinestra(c, 1, 1).size(), 2u);
    EXPECT_TRUE(FinestreConSottofinestra(c, 50, 99).empty());
    SganciaSottofinestra(c, FinestreConSottofinestra(c, 50, 3));
    EXPECT_TRUE(db::LookupValue(c, "SELECT ID_StrutturaSottofinestra FROM Finestre WHERE ID = 10").IsNull());
    EXPECT_EQ(db::LookupValue(c, "SELECT ID_StrutturaSottofinestra FROM Finestre WHERE ID = 11").AsInteger(), 4);
}

} // namespace

namespace {

TEST_F(StruttureDb, SenzaRigaSelezionataLoStratoVaInFondo)
{
    InserisciStrato(c, "Strutture_Strati", 4, 0, 2, -1, 1, 1.5);
    InserisciStrato(c, "Strutture_Strati", 4, 0, 3, -1, 2, 25.0);
    // The first surface focused: the new layer goes first; nothing focused: last.
    EXPECT_EQ(Ordine(4), (std::vector<int>{2, 1}));
    const TPosizioneNuovoStrato p = InserisciStrato(c, "Strutture_Strati", 4, -1, 4, -1, 3, 10.0);
    EXPECT_EQ(p.RigaFocus, 3);
    EXPECT_EQ(Ordine(4), (std::vector<int>{2, 1, 3}));
}

} // namespace

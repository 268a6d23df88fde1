// Pasting solar-thermal and photovoltaic production as new generators: the
// positions they take and the siblings they push down (a unique index on the
// tree's positions catches any overlap), names, stored series, tanks, and
// every refusal or failure leaving the whole database as it was.

#include "editor/EdificioProva.h"

#include "exchange/ClipboardInpExp.h"
#include "exchange/ClipboardUtils.h"
#include "lib/util/Exceptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kelvo::exchange {
namespace {

class IncollaGeneratori : public editor::testing::EdificioProva {
protected:
    int accumuli = 0, elettrica = 0;

    void SetUp() override
    {
        EdificioProva::SetUp();
        accumuli = Valore("SELECT ID FROM Tree WHERE ParentID = ? AND Tipo = 118", centrale).AsInteger();
        const Variant e = Valore("SELECT ID FROM Tree WHERE Tipo = 115");
        elettrica = e.IsNull() ? doc->AddTreeNode("Centrale elettrica", NodoDiTipo(114), 115, 1) : e.AsInteger();
        // On the nodes the pastes touch (the new document's tree elsewhere
        // has rows that share a position).
        const std::string nodi = std::to_string(centrale) + ", " + std::to_string(elettrica) + ", " +
                                 std::to_string(accumuli);
        // The fixture's boiler shares position 1 with the plant's storage folder.
        Esegui("UPDATE Tree SET Posizione = 0 WHERE ID = ?", accumuli);
        doc->Connection.Database().ExecuteNative("CREATE UNIQUE INDEX TreePosizioneUnica ON Tree (ParentID, Posizione) "
                                                 "WHERE ParentID IN (" + nodi + ")");
    }

    static void Appunti(const std::string &xml)
    {
        auto *data = new QMimeData;
        data->setData(QString::fromUtf8(kTessarilClipboardFormat), QByteArray::fromStdString(xml));
        QGuiApplication::clipboard()->setMimeData(data);
    }

    static std::string Mesi(const char *nome, double gennaio)
    {
        std::string r = std::string("<") + nome + "><gen>" + std::to_string(gennaio) + "</gen>";
        for (const char *m : {"feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"})
            r += std::string("<") + m + ">10</" + m + ">";
        return r + "</" + nome + ">";
    }

    // Every table's rows, in order: what a paste that fails must leave alone.
    std::string Dump()
    {
        auto &db = doc->Connection.Database();
        std::string r;
        for (auto &t : db.Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name").rows) {
            const std::string nome = t[0].AsString();
            r += "[" + nome + "]\n";
            for (auto &row : db.Query("SELECT * FROM [" + nome + "] ORDER BY rowid").rows) {
                for (auto &v : row) r += v.IsNull() ? std::string("<null>|") : v.AsString() + "|";
                r += "\n";
            }
        }
        return r;
    }

    std::vector<std::pair<std::string, int>> Figli(int parent)
    {
        std::vector<std::pair<std::string, int>> r;
        for (auto &row : doc->Connection.Database()
                             .Query("SELECT Nome, Posizione FROM Tree WHERE ParentID = ? ORDER BY Posizione", {parent})
                             .rows)
            r.emplace_back(row[0].AsString(), row[1].AsInteger());
        return r;
    }
};

TEST_F(IncollaGeneratori, ThreeFieldsTakeThreePositionsAndPushTheLaterSiblingsDownByThree)
{
    Oggetto(doc->GeneratoriTermici, "Solare esistente", centrale, 55, 2, {{"Tipologia", 7}, {"TipoSistema", 2}});
    Oggetto(doc->GeneratoriTermici, "Caldaia 2", centrale, 55, 3, {{"Tipologia", 1}, {"TipoSistema", 3}});
    Appunti("<Tessaril id=\"SolareTermico\"><Generatore><Nome>Solare</Nome><Note>da Energia</Note>"
            "<TipoSistema>0</TipoSistema><Campi>"
            "<Campo><Nome>Falda sud</Nome><Tilt>30</Tilt><Azimut>0</Azimut><Num>2</Num><Paux>40.4</Paux>" +
            Mesi("Est_r", 250) + Mesi("Qaux_r", 1) + Mesi("Est_acs", 99999) + Mesi("Qaux_acs", -9999) +
            "</Campo><Campo><Nome>Falda est</Nome></Campo><Campo><Nome>Falda ovest</Nome></Campo></Campi>"
            "<Collettori><Collettore><eta0>0.7891</eta0><a1>3.5</a1><a2>0.01</a2><IAM>0.9</IAM>"
            "<AreaApertura>2.1234</AreaApertura></Collettore></Collettori>"
            "<Accumulatori><A><Tipo>0</Tipo><Volume>300</Volume><Tmedia>45.26</Tmedia><Vbu>100.04</Vbu><Ust>1.23456</Ust></A>"
            "<A><Tipo>5</Tipo></A><A><Tipo>2</Tipo><Volume>500</Volume></A></Accumulatori>"
            "</Generatore></Tessaril>");
    const auto tanks = Figli(accumuli).size();
    const int primo = PasteSolarThermalGenerator(*doc, centrale);

    const auto figli = Figli(centrale);
    std::vector<std::pair<std::string, int>> attesi = {{"Caldaia", 1},     {"Falda sud", 2},        {"Falda est", 3},
                                                       {"Falda ovest", 4}, {"Solare esistente", 5}, {"Caldaia 2", 6}};
    for (auto &f : figli)
        if (f.first != "Accumuli" && Valore("SELECT Tipo FROM Tree WHERE ParentID = ? AND Nome = ?",
                                            Variant::Array({centrale, f.first})).AsInteger() == 118)
            attesi.push_back(f);
    std::vector<std::pair<std::string, int>> generatori;
    for (auto &f : figli)
        if (Valore("SELECT Tipo FROM Tree WHERE ParentID = ? AND Nome = ?", Variant::Array({centrale, f.first}))
                .AsInteger() == 55)
            generatori.push_back(f);
    EXPECT_EQ(generatori, (std::vector<std::pair<std::string, int>>(attesi.begin(), attesi.begin() + 6)));

    EXPECT_EQ(Valore("SELECT Nome FROM Tree WHERE ID = ?", primo).AsString(), "Falda sud");
    const auto riga = doc->Connection.Database()
                          .Query("SELECT TipoSistema, Tipologia, TipoCollettore, EstH, EstW, QauxW, solInclinazione, "
                                 "WPn, AreaCaptante, eta0, Note FROM GeneratoriTermici WHERE ID = ?",
                                 {primo})
                          .rows.at(0);
    EXPECT_EQ(riga[0].AsInteger(), 3);
    EXPECT_EQ(riga[1].AsInteger(), 7);
    EXPECT_EQ(riga[2].AsInteger(), 4);
    EXPECT_EQ(riga[3].AsString().substr(0, 10), "  250   10");
    EXPECT_EQ(riga[4].AsString().substr(0, 5), "99999");
    EXPECT_EQ(riga[5].AsString().substr(0, 5), "-9999");
    EXPECT_EQ(riga[3].AsString().size(), 60u);
    EXPECT_DOUBLE_EQ(riga[6].AsFloat(), 30);
    EXPECT_DOUBLE_EQ(riga[7].AsFloat(), 40);
    EXPECT_DOUBLE_EQ(riga[8].AsFloat(), 4.247);
    EXPECT_DOUBLE_EQ(riga[9].AsFloat(), 0.789);
    EXPECT_EQ(riga[10].AsString(), "da Energia");

    // Two tanks: the one of kind 5 is skipped and takes no position.
    const auto dopo = Figli(accumuli);
    ASSERT_EQ(dopo.size(), tanks + 2);
    EXPECT_EQ(dopo[tanks].first, "Accumulo ACS");
    EXPECT_EQ(dopo[tanks + 1].first, "Accumulo");
    EXPECT_EQ(dopo[tanks + 1].second, dopo[tanks].second + 1);
    const auto acs = doc->Connection.Database()
                         .Query("SELECT A.TipoSistema, A.V, A.Ts, A.Vbu, A.k, A.Solare FROM Accumuli A INNER JOIN Tree T "
                                "ON T.ID = A.ID WHERE T.ParentID = ? AND T.Nome = 'Accumulo ACS'",
                                {accumuli})
                         .rows.at(0);
    EXPECT_EQ(acs[0].AsInteger(), 2);
    EXPECT_DOUBLE_EQ(acs[1].AsFloat(), 300);
    EXPECT_DOUBLE_EQ(acs[2].AsFloat(), 45.3);
    EXPECT_DOUBLE_EQ(acs[3].AsFloat(), 100.0);
    EXPECT_DOUBLE_EQ(acs[4].AsFloat(), 1.235);
    EXPECT_TRUE(acs[5].AsBoolean());
}

TEST_F(IncollaGeneratori, ASolarPasteIntoAPlantWithoutSolarGeneratorsGoesToPositionTwo)
{
    Appunti("<Tessaril id=\"SolareTermico\"><Generatore><TipoSistema>2</TipoSistema>" + Mesi("Est_acs", 5) +
            "</Generatore></Tessaril>");
    const int id = PasteSolarThermalGenerator(*doc, centrale);
    EXPECT_EQ(Valore("SELECT Posizione FROM Tree WHERE ID = ?", id).AsInteger(), 2);
    EXPECT_EQ(Valore("SELECT Nome FROM Tree WHERE ID = ?", id).AsString(), "Generatore solare termico");
    EXPECT_EQ(Valore("SELECT TipoSistema FROM GeneratoriTermici WHERE ID = ?", id).AsInteger(), 2);
}

TEST_F(IncollaGeneratori, AFieldWithoutANameGetsTheCaptionMadeUnique)
{
    Oggetto(doc->GeneratoriElettrici, "Generatore fotovoltaico", elettrica, 57, 1, {{"Tipologia", 1}});
    Appunti("<Tessaril id=\"Fotovoltaico\"><Generatore><Note>n</Note><Campi><F><Pmax>3.14159</Pmax><Area>20.5</Area>" +
            Mesi("Epv", 321.6) + "</F><F><Nome>Tetto</Nome></F></Campi></Generatore></Tessaril>");
    const int id = PastePVGenerator(*doc, elettrica);
    const auto figli = Figli(elettrica);
    ASSERT_EQ(figli.size(), 3u);
    EXPECT_EQ(figli[1].second, 2);
    EXPECT_NE(figli[1].first, "Generatore fotovoltaico");
    EXPECT_EQ(figli[1].first.rfind("Generatore fotovoltaico", 0), 0u);
    EXPECT_EQ(figli[2], (std::pair<std::string, int>{"Tetto", 3}));
    const auto riga = doc->Connection.Database()
                          .Query("SELECT Tipologia, TipoCalcoloPotenza, MetodoCalcolo, Epv, Potenza, AreaCaptante, Note "
                                 "FROM GeneratoriElettrici WHERE ID = ?",
                                 {id})
                          .rows.at(0);
    EXPECT_EQ(riga[0].AsInteger(), 1);
    EXPECT_EQ(riga[1].AsInteger(), 2);
    EXPECT_EQ(riga[2].AsInteger(), 1);
    EXPECT_EQ(riga[3].AsString().substr(0, 10), "  322   10");
    EXPECT_DOUBLE_EQ(riga[4].AsFloat(), 3.142);
    EXPECT_DOUBLE_EQ(riga[5].AsFloat(), 20.5);
    EXPECT_EQ(riga[6].AsString(), "n");
}

TEST_F(IncollaGeneratori, RefusedOrFailedPastesLeaveEveryTableUnchanged)
{
    const std::string pv = "<Tessaril id=\"Fotovoltaico\"><Generatore><Nome>PV</Nome>" + Mesi("Epv", 5) +
                           "</Generatore></Tessaril>";
    const std::string conAccumulo = "<Tessaril id=\"SolareTermico\"><Generatore>" + Mesi("Est_acs", 5) +
                                    "<Accumulatori><A><Tipo>0</Tipo></A></Accumulatori></Generatore></Tessaril>";
    struct Case {
        const char *name;
        std::string xml;
        bool solare;
        std::function<void()> prepara;
        std::string messaggio;  // part of the error's text
    } cases[] = {
        {"a photovoltaic document on a solar node", pv, true, nullptr, "generatore solare termico"},
        {"malformed XML", "<Tessaril id=\"Fotovoltaico\"><Generatore>", false, nullptr,
         "Dati di produzione del generatore fotovoltaico non trovati"},
        {"no generator", "<Tessaril id=\"Fotovoltaico\"/>", false, nullptr, "Errore durante la lettura dagli appunti"},
        {"a month of 100000", "<Tessaril id=\"Fotovoltaico\"><Generatore>" + Mesi("Epv", 100000) +
                                  "</Generatore></Tessaril>",
         false, nullptr, "100000"},
        {"a month of -10000", "<Tessaril id=\"SolareTermico\"><Generatore>" + Mesi("Qaux_r", -10000) +
                                  "</Generatore></Tessaril>",
         true, nullptr, "-10000"},
        {"no storage folder", conAccumulo, true, [&] { Esegui("DELETE FROM Tree WHERE ID = ?", accumuli); },
         "accumuli"},
        {"a database error", pv, false,
         [&] {
             doc->Connection.Database().ExecuteNative(
                 "CREATE TRIGGER Guasto BEFORE INSERT ON GeneratoriElettrici BEGIN SELECT RAISE(ABORT, 'guasto'); END");
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepara) c.prepara();
        Appunti(c.xml);
        const std::string prima = Dump();
        try {
            if (c.solare) PasteSolarThermalGenerator(*doc, centrale);
            else PastePVGenerator(*doc, elettrica);
            ADD_FAILURE() << "the paste went through";
        } catch (const std::exception &e) {
            EXPECT_NE(std::string(e.what()).find(c.messaggio), std::string::npos) << e.what();
        }
        EXPECT_EQ(Dump(), prima);
    }
}

} // namespace
} // namespace kelvo::exchange

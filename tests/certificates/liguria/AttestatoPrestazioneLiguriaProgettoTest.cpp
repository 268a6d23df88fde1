// The Liguria certificate on the small test building: the stored measures
// kept one per group in the view and stored only on saving, the five
// Liguria values of each measure and of the achievable performance, the
// one measure marked for use, and the import from a scenario.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/liguria/AttestatoPrestazioneLiguria.h"
#include "editor/EdificioCalcolo.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsData.h"

#include <cmath>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using editor::testing::kData2014;

// Checks how the Liguria certificate turns stored XML measures into three editable rows and back.
// MisureLiguria builds the XML, Memorizza puts it in the record, Apri loads a certificate object
// from it, and Memorizzato reads the column again to see what was written. The names declared here
// matter, since the measure index is looked up from them. The view may hold fewer measures than
// the record, and the record is expected to change with SaveData and not with opening. The last
// test fills the rows from a scenario and needs a calculation first, because emissions are scaled
// by the useful area.
constexpr const char *kLigCopertura = "Coibentazione della copertura";
constexpr const char *kLigGeneratore = "Sostituzione generatore di calore";
constexpr const char *kLigPareti = "Coibentazione delle strutture opache verticali rivolte verso l'esterno";
constexpr const char *kLigSolare = "Installazione impianto solare termico";

std::string MisureLiguria(const std::vector<std::string> &nomi, const std::string &extra = {})
{
    std::string x = "<Document><Interventi>";
    // The index is derived from the name, extra is repeated inside each measure, and names go in
    // unescaped, so one containing an ampersand would break the XML. PER carries one base value,
    // 50, which the saving test expects to find again.
    for (const std::string &n : nomi)
        x += "<Intervento><Tipo>" + std::to_string(engine::IndiceIntervento(n)) + "</Tipo><Nome>" + n + "</Nome>" + extra +
             "</Intervento>";
    return x + "</Interventi><PER><Q>50</Q></PER></Document>";
}

class AttestatoLiguria : public EdificioProva {
public:
    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"DataApplicazione", kData2014}, {"MetodoCalcolo", 5}});
        doc->Certificazioni.Locate("ID", certificazione);
    }
    std::unique_ptr<TAttestatoPrestazioneLiguria> Apri()
    {
        // Locates the certificate each time because Memorizza requeries the dataset and may leave
        // it on another record.
        doc->Certificazioni.Locate("ID", certificazione);
        auto a = std::make_unique<TAttestatoPrestazioneLiguria>(*doc);
        a->LoadData();
        return a;
    }
    void Memorizza(const Variant &testo)
    {
        // Written by SQL behind the dataset's back, hence the requery; without it the dataset
        // could still hold the previous text.
        Esegui("UPDATE Certificazioni SET Interventi = ? WHERE ID = ?", Variant::Array({testo, Variant(certificazione)}));
        doc->Certificazioni.Requery();
    }
    Variant Memorizzato() { return Valore("SELECT Interventi FROM Certificazioni WHERE ID = ?", certificazione); }
    static std::vector<std::string> Nomi(const TAttestatoPrestazioneLiguria &a)
    {
        std::vector<std::string> r;
        // Goes through all kRighePre2015 rows, not just the three of Liguria, so a measure left
        // beyond them would show up. Blank rows are skipped, so a gap between measures does not
        // show.
        for (int i = 0; i < kRighePre2015; ++i)
            if (!a.Raccomandazioni.Righe[size_t(i)].Nome.empty()) r.push_back(a.Raccomandazioni.Righe[size_t(i)].Nome);
        return r;
    }
};

TEST(InterventiLiguria, AnEarlierMeasureOfTheGroup)
{
    TXMLDocument xml;
    xml.LoadFromBytes(MisureLiguria({"Misura libera", kLigCopertura, kLigGeneratore}), "");
    const IXMLNodePtr n = xml.EnsureRoot()->FindChild("Interventi");
    // count is how many measures from the start are examined. The list has groups 0, 1 and 2 in
    // that order: for group 1, count 1 sees just the free measure and gives false, while count 2
    // reaches the roof and gives true.
    struct Caso {
        int gruppo, count;
        bool atteso;
    } casi[] = {
        {1, 0, false}, {0, 0, false},  // nothing before the first
        {0, 1, true},                  // a measure of no group only first
        {1, 1, false}, {1, 2, true},  {2, 2, false}, {2, 3, true}, {3, 3, false},
    };
    for (const Caso &c : casi) EXPECT_EQ(HasEarlierOfGroup(c.gruppo, n, c.count), c.atteso) << c.gruppo << "/" << c.count;
}

TEST_F(AttestatoLiguria, OpeningKeepsOneMeasureAGroupInTheViewAndStoresNothing)
{
    // In the first case the walls share the roof's group and are dropped, so the solar plant,
    // stored fourth, becomes the third row. In the last, four equal generators shrink to one and
    // the roof, stored fifth, is still found, so the scan cannot stop after three stored measures.
    struct Caso {
        std::vector<std::string> memorizzate, viste;
    } casi[] = {
        {{kLigCopertura, kLigGeneratore, kLigPareti, kLigSolare}, {kLigCopertura, kLigGeneratore, kLigSolare}},
        {{"Misura libera", kLigCopertura, kLigGeneratore}, {"Misura libera", kLigCopertura, kLigGeneratore}},
        {{kLigCopertura, "Misura libera", kLigGeneratore}, {kLigCopertura, kLigGeneratore}},
        {{kLigCopertura, kLigGeneratore, kLigPareti}, {kLigCopertura, kLigGeneratore}},  // the last one is looked at too
        {{kLigGeneratore, kLigGeneratore, kLigGeneratore, kLigGeneratore, kLigCopertura}, {kLigGeneratore, kLigCopertura}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.memorizzate.size());
        const std::string testo = MisureLiguria(c.memorizzate);
        Memorizza(testo);
        {
            auto a = Apri();
            EXPECT_EQ(Nomi(*a), c.viste);
            // Dropping measures from the view does not count as an edit, although the rows now
            // differ from the stored text.
            EXPECT_FALSE(a->Modified());
            EXPECT_EQ(Memorizzato().AsString(), testo);  // nothing posted on opening
            a->CancelEdits();
        }
        EXPECT_EQ(Memorizzato().AsString(), testo);
    }
    // Saved: the measures shown are the ones stored.
    Memorizza(MisureLiguria({kLigCopertura, kLigGeneratore, kLigPareti, kLigSolare}));
    auto a = Apri();
    a->SaveData();
    // Released before reading, so the check also covers anything that closing the object might do
    // to the record.
    a.reset();
    TXMLDocument xml;
    xml.LoadFromBytes(Memorizzato().AsString(), "");
    const IXMLNodePtr list = xml.EnsureRoot()->FindChild("Interventi");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetChildCount(), kRigheLiguria);
    EXPECT_EQ(list->GetChild(0)->FindChild("Nome")->GetText(), kLigCopertura);
    EXPECT_EQ(list->GetChild(1)->FindChild("Nome")->GetText(), kLigGeneratore);
    EXPECT_EQ(list->GetChild(2)->FindChild("Nome")->GetText(), kLigSolare);
}

TEST_F(AttestatoLiguria, WithoutStoredMeasuresTheGridsAreEmptyAndNothingIsWritten)
{
    for (const Variant &memo : {Variant::Null(), Variant(std::string("<Document/>"))}) {
        Memorizza(memo);
        auto a = Apri();
        EXPECT_TRUE(Nomi(*a).empty());
        // Row -1 is the achievable performance and rows from 0 are the measures; the five columns
        // are the Liguria values.
        for (int r = -1; r < kRigheLiguria; ++r)
            for (int c = 0; c < 5; ++c) EXPECT_TRUE(a->Valore(r, c).IsNull());
        EXPECT_FALSE(a->Modified());
        a.reset();
        EXPECT_EQ(Memorizzato().IsNull(), memo.IsNull());
    }
}

TEST_F(AttestatoLiguria, OneMeasureAtMostIsMarkedForUse)
{
    Memorizza(MisureLiguria({kLigCopertura, kLigGeneratore, kLigSolare}, "<Utilizza>1</Utilizza>"));
    auto a = Apri();
    // Loading keeps three marks as stored; the limit of one is applied when a mark is set.
    for (int i = 0; i < kRigheLiguria; ++i) EXPECT_TRUE(a->Righe[size_t(i)].Utilizza.AsBoolean()) << i;
    a->SetUtilizza(1, true);
    EXPECT_FALSE(a->Righe[0].Utilizza.AsBoolean());
    EXPECT_TRUE(a->Righe[1].Utilizza.AsBoolean());
    EXPECT_FALSE(a->Righe[2].Utilizza.AsBoolean());
    EXPECT_TRUE(a->Modified());
    a->SetUtilizza(1, false);
    // Clearing the mark does not bring back the ones that setting it removed.
    for (int i = 0; i < kRigheLiguria; ++i) EXPECT_FALSE(a->Righe[size_t(i)].Utilizza.AsBoolean()) << i;
}

TEST_F(AttestatoLiguria, TheLiguriaValuesAreStoredWhenGivenAndReadBack)
{
    Memorizza(MisureLiguria({kLigCopertura, kLigGeneratore}));
    auto a = Apri();
    EXPECT_TRUE(a->Righe[0].Utilizza.IsNull());  // never chosen: no element
    // Columns 0 to 4 are EPinv, Etag, EPacs, Emissioni and Costo, as the elements checked after
    // saving show. Row -1 writes to PER.
    a->SetValore(0, 0, Variant(81.5));
    a->SetValore(0, 3, Variant(2.25));
    a->SetValore(0, 4, Variant(12000.0));
    a->SetValore(1, 1, Variant(0.85));
    a->SetValore(1, 2, Variant(std::string(" ")));  // blank is empty
    a->SetValore(-1, 3, Variant(3.0));
    a->SetValore(-1, 0, Variant(40.0));
    a->SetUtilizza(0, true);
    a->SaveData();
    a.reset();

    TXMLDocument xml;
    xml.LoadFromBytes(Memorizzato().AsString(), "");
    const IXMLNodePtr list = xml.EnsureRoot()->FindChild("Interventi"), per = xml.EnsureRoot()->FindChild("PER");
    ASSERT_TRUE(list && per);
    // Two measures were stored, yet three items are written: the empty row keeps its place,
    // without an EPinv.
    ASSERT_EQ(list->GetChildCount(), kRigheLiguria);
    const IXMLNodePtr prima = list->GetChild(0), seconda = list->GetChild(1), terza = list->GetChild(2);
    EXPECT_DOUBLE_EQ(prima->FindChild("EPinv")->GetAsFloat(), 81.5);
    EXPECT_DOUBLE_EQ(prima->FindChild("Emissioni")->GetAsFloat(), 2.25);
    EXPECT_DOUBLE_EQ(prima->FindChild("Costo")->GetAsFloat(), 12000);
    EXPECT_FALSE(prima->FindChild("Etag"));
    EXPECT_TRUE(prima->FindChild("Utilizza")->GetAsBoolean());
    EXPECT_DOUBLE_EQ(seconda->FindChild("Etag")->GetAsFloat(), 0.85);
    EXPECT_FALSE(seconda->FindChild("EPacs"));
    // Marking the first row also turned the second from unset to an explicit false, so its element
    // exists. The third row holds no measure and reads back as null.
    EXPECT_FALSE(seconda->FindChild("Utilizza")->GetAsBoolean());
    EXPECT_FALSE(terza->FindChild("EPinv"));
    EXPECT_DOUBLE_EQ(per->FindChild("Emissioni")->GetAsFloat(), 3.0);
    EXPECT_DOUBLE_EQ(per->FindChild("EPinv")->GetAsFloat(), 40.0);
    EXPECT_DOUBLE_EQ(per->FindChild("Q")->GetAsFloat(), 50.0);  // the base value kept
    EXPECT_FALSE(per->FindChild("Utilizza"));

    auto b = Apri();
    EXPECT_DOUBLE_EQ(b->Valore(0, 0).AsFloat(), 81.5);
    EXPECT_DOUBLE_EQ(b->Valore(0, 3).AsFloat(), 2.25);
    EXPECT_DOUBLE_EQ(b->Valore(1, 1).AsFloat(), 0.85);
    EXPECT_TRUE(b->Valore(1, 2).IsNull());
    EXPECT_DOUBLE_EQ(b->Valore(-1, 3).AsFloat(), 3.0);
    EXPECT_TRUE(b->Righe[0].Utilizza.AsBoolean());
    EXPECT_FALSE(b->Righe[1].Utilizza.AsBoolean());
    EXPECT_TRUE(b->Righe[2].Utilizza.IsNull());
}

TEST_F(AttestatoLiguria, AScenarioFillsTheThreeRowsWithItsEmissionsInTonnesAYear)
{
    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    auto a = Apri();
    ASSERT_TRUE(a->HasCalculation());
    // The scenario's CO2 is taken per square metre, so the conversion below needs this index basis
    // and an area above zero.
    ASSERT_TRUE(a->IndiceSuSuperficie);
    const double superficie = a->Risultati->GetSuperficieUtile();
    ASSERT_GT(superficie, 0);
    std::string x = "<scenario><interventi>";
    // Five measures are offered for three rows. The second lacks ETh to exercise the default of 0,
    // and the EP values 91 to 95 differ from the ETh values, 71 for the first, so a mix-up of the
    // two would be seen in EPinv.
    for (int i = 1; i <= 5; ++i) {
        x += "<intervento><id>" + std::to_string(i) + "</id><EP>9" + std::to_string(i) + "</EP><CO2>20</CO2>";
        if (i != 2) x += "<ETh>7" + std::to_string(i) + "</ETh>";
        x += "<Etag>0.8</Etag><EPw>12</EPw><Costo>1500</Costo></intervento>";
    }
    x += "</interventi><EP>60</EP><ETh>50</ETh><CO2>10</CO2><Costo>7000</Costo></scenario>";
    TXMLDocument xml;
    xml.LoadFromBytes(x, "");
    // The scenario has IDs but no names; the callback supplies them.
    a->ImportaInterventi(xml.EnsureRoot(), [](int id) { return engine::DescrizioneIntervento(id); });
    // Bounded by the three rows.
    for (int i = kRigheLiguria; i < kRighePre2015; ++i) EXPECT_TRUE(a->Raccomandazioni.Righe[size_t(i)].Vuota()) << i;
    EXPECT_EQ(a->Raccomandazioni.Righe[2].Nome, engine::DescrizioneIntervento(3));
    EXPECT_NEAR(a->Righe[0].Emissioni.AsFloat(), 20 * superficie / 1000, 1e-9);
    EXPECT_DOUBLE_EQ(a->Righe[0].EPinv.AsFloat(), 71);
    EXPECT_DOUBLE_EQ(a->Righe[1].EPinv.AsFloat(), 0);  // no "ETh": 0
    EXPECT_DOUBLE_EQ(a->Righe[1].Etag.AsFloat(), 0.8);
    EXPECT_DOUBLE_EQ(a->Righe[2].EPacs.AsFloat(), 12);
    EXPECT_DOUBLE_EQ(a->Righe[2].Costo.AsFloat(), 1500);
    for (int i = 0; i < kRigheLiguria; ++i) EXPECT_FALSE(a->Righe[size_t(i)].Utilizza.AsBoolean());
    EXPECT_NEAR(a->PER.Emissioni.AsFloat(), 10 * superficie / 1000, 1e-9);
    EXPECT_DOUBLE_EQ(a->PER.Etag.AsFloat(), 0);
    EXPECT_DOUBLE_EQ(a->PER.Costo.AsFloat(), 7000);
    // 20 kg/m² on 150 m²: 3 t a year.
    if (std::fabs(superficie - 150) < 1e-9) {
        EXPECT_NEAR(a->Righe[0].Emissioni.AsFloat(), 3.0, 1e-12);
    }
}

} // namespace
} // namespace kelvo::certificates

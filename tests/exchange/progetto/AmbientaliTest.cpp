// The environmental exchange document: the building type and fuel codes, the
// zone's yearly figures and the generators of the plants linked to it per
// service, rooms with surfaces, openings and bridges, the element types used
// by zones of a sub-unit (and none when the zone has no sub-unit), gross
// bridge values, shares that are 0 where their whole is, and every document
// valid against its schema (which refuses what is not a finite number).

#include "SchemaScambio.h"
#include "editor/EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "engine/core/Edifici.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "exchange/ClipboardInpExp.h"
#include "exchange/ClipboardUtils.h"
#include "lib/util/Exceptions.h"

#include <QClipboard>
#include <QGuiApplication>

#include <set>

namespace kelvo::exchange {
namespace {

TEST(VerdantoCodici, BuildingTypeByCategoryOrdinal)
{
    const int atteso[] = {0, 0, 0, 0, 1, 3, 7, 7, 4, 5, 10, 6, 6, 2, 8};
    for (int c = 0; c <= 14; ++c) EXPECT_EQ(TipoEdificioVerdanto(c), atteso[c]) << c;
    EXPECT_EQ(TipoEdificioVerdanto(15), 0);
    EXPECT_EQ(TipoEdificioVerdanto(-1), 0);
}

TEST(VerdantoCodici, FuelCodeByCarrierKindAndName)
{
    const struct {
        bool Elettrico, Biomassa;
        int ID;
        const char *Nome;
        int Codice;
    } casi[] = {
        {true, false, 0, "", 7},          {false, true, 4, "Pellet", 5},     {false, false, 3, "metano", 2},
        {false, false, -2, "Gas", 2},     {false, false, 3, "GASOLIO", 3},   {false, false, 3, "gpl", 4},
        {false, false, 3, "Olio combustibile", 9}, {false, false, 3, "Aria propanata", 12},
        {false, false, 3, "Gas naturale", 0}, {false, false, 3, "", 0},
    };
    for (const auto &c : casi)
        EXPECT_EQ(CodiceCombustibileVerdanto(c.Elettrico, c.Biomassa, c.ID, c.Nome), c.Codice) << c.Nome << " " << c.ID;
}

class Verdanto : public editor::testing::EdificioProva {
protected:
    int sud = 0, porta = 0, ponte = 0, tipoPonte = 0, parete = 0;

    void SetUp() override
    {
        EdificioProva::SetUp();
        sud = Valore("SELECT ParentID FROM Stanze_Strutture_Serramenti WHERE ID = ?", finestre[0]).AsInteger();
        parete = Valore("SELECT StructID FROM Stanze_Strutture WHERE ID = ?", sud).AsInteger();
        // 30 cm of a renewable material at 1800 kg/m3 in the outer wall.
        Esegui("INSERT INTO Materiali (Nome, Lambda, Densita, Mu, CaloreSpecifico, Categoria, Ventilazione, "
               "FontiRinnovabili, EE) VALUES ('Blocco in canapa', 0.72, 1800, 10, 840, 0, 0, 1, 2)");
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Spessore, Posizione) "
               "VALUES (?, (SELECT Max(ID) FROM Materiali), 30, 1)",
               parete);
        // A door, and a thermal bridge on the south wall.
        const int strutturaPorta = Oggetto(doc->Strutture, "Portoncino", NodoDiTipo(document::tree::kPorte), 51, 1,
                                           {{"Tipologia", 0}, {"Spessore", 5.0}, {"Dati_Produttore", true}, {"U", 2.0}});
        porta = Oggetto(doc->Stanze_Strutture_Serramenti, "Porta d'ingresso", sud, document::tree::kPorta, 3,
                        {{"ParentID", sud}, {"StructID", strutturaPorta}, {"Area", 1.8}});
        tipoPonte = Oggetto(doc->PontiTermici, "Angolo", NodoDiTipo(document::tree::kPontiTermici), 54, 1,
                            {{"Psi", 0.1}, {"Psie", 0.15}, {"TipoPonte", 2}});
        ponte = Oggetto(doc->Stanze_Strutture_Ponti, "Angolo sud-est", sud, document::tree::kPonteTermico, 4,
                        {{"ParentID", sud}, {"PonteID", tipoPonte}, {"Lunghezza", 2.7}, {"Lf", 1.0}});
        Generali({{"MisureLorde", true}});
    }

    std::unique_ptr<TXMLDocument> Calcolato()
    {
        EXPECT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        return EnvironmentalDocument(*doc);
    }

    static std::set<int> IDs(TXMLDocument &xml, const std::string &xpath)
    {
        std::set<int> r;
        const IXMLNodeListPtr l = xml.EnsureRoot()->SelectNodes(xpath);
        for (int i = 0; i < l->GetCount(); ++i) r.insert(l->GetItem(i)->GetAttribute("ID")->GetAsInteger());
        return r;
    }
    static double Numero(TXMLDocument &xml, const std::string &xpath)
    {
        const IXMLNodePtr n = xml.EnsureRoot()->SelectSingleNode(xpath);
        EXPECT_NE(n, nullptr) << xpath;
        return n ? n->GetAsFloat() : -1;
    }
};

TEST_F(Verdanto, WithoutACalculationTheExportIsRefused)
{
    try {
        EnvironmentalDocument(*doc);
        FAIL() << "no calculation, no document";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Calcolo non ancora effettuato");
    }
}

TEST_F(Verdanto, ZonesRoomsAndTheElementTypesTheyUse)
{
    auto xml = Calcolato();
    EXPECT_EQ(testing::ErroriSchemaScambio(*xml, "Tessaril-Verdanto.xsd"), "");
    const engine::IUNIEnginePtr motore = doc->GetEngine();
    const auto zonaMotore = std::dynamic_pointer_cast<engine::TUNIZonaTermica>(motore->FindZonaTermica(zona));
    ASSERT_NE(zonaMotore, nullptr);

    EXPECT_EQ(xml->EnsureRoot()->GetChild("Versione")->GetText(), "1.0");
    EXPECT_EQ(xml->EnsureRoot()->SelectSingleNode("Dati_generali/Comune")->GetText(), "Milano");
    EXPECT_EQ(xml->EnsureRoot()->SelectSingleNode("Dati_generali/Zona_clim")->GetText(), "E");
    EXPECT_EQ(Numero(*xml, "Dati_generali/GG"), 2404);

    const std::string z = "Subalterni/Subalterno/Zone/Zona/";
    EXPECT_DOUBLE_EQ(Numero(*xml, z + "Sup_utile"), zonaMotore->GetSuperficieUtile());
    double qh = 0, qgnin = 0;
    for (int m = 1; m <= 12; ++m) qh += zonaMotore->GetQHnd()->GetValue(m);
    EXPECT_NEAR(Numero(*xml, z + "Qh"), qh, 1e-9 * qh);
    ASSERT_GT(qh, 0);

    // The boiler heats and makes hot water for the zone: one generator in
    // each list, its intake weighted by the zone's monthly share.
    const auto link = zonaMotore->GetCentraliTermiche()->GetItem(0);
    const auto caldaia = link->GetCentraleTermica()->GetGeneratori()->GetItem(0);
    for (int m = 1; m <= 12; ++m)
        qgnin += caldaia->GetQgnin()->GetServizio(engine::TUNIServizio::ueServizioRiscaldamento)->GetValue(m) *
                 link->Getfh()->GetValue(m);
    EXPECT_EQ(xml->EnsureRoot()->SelectNodes(z + "Generatori_risc/Generatore")->GetCount(), 1);
    EXPECT_NEAR(Numero(*xml, z + "Generatori_risc/Generatore/Qgnin"), qgnin, 1e-9 * qgnin);
    EXPECT_EQ(Numero(*xml, z + "Generatori_risc/Generatore/Pn"), caldaia->GetPnh());
    EXPECT_EQ(xml->EnsureRoot()->SelectNodes(z + "Generatori_ACS/Generatore")->GetCount(), 1);
    EXPECT_EQ(Numero(*xml, z + "Generatori_ACS/Generatore/Combustibile"), 0) << "\"Gas naturale\" has no code";
    EXPECT_EQ(xml->EnsureRoot()->SelectNodes(z + "Generatori_raffr/Generatore")->GetCount(), 0);

    // The room, its surfaces, the two windows and the door, the bridge.
    const std::string l = z + "Locali/Locale/";
    EXPECT_EQ(xml->EnsureRoot()->SelectSingleNode(l + "Nome")->GetText().rfind(" - Soggiorno"),
              xml->EnsureRoot()->SelectSingleNode(l + "Nome")->GetText().size() - 12);
    EXPECT_NEAR(Numero(*xml, l + "Altezza"), 2.7, 1e-12);
    EXPECT_EQ(xml->EnsureRoot()->SelectNodes(l + "Locali_Strutture/Locale_Struttura")->GetCount(), 6);
    const IXMLNodeListPtr aperture = xml->EnsureRoot()->SelectNodes(l + "Locali_Serramenti/Locale_Serramento");
    ASSERT_EQ(aperture->GetCount(), 3);
    EXPECT_FALSE(aperture->GetItem(0)->GetChild("Porta")->GetAsBoolean());
    EXPECT_FALSE(aperture->GetItem(0)->HasChild("Area"));
    EXPECT_TRUE(aperture->GetItem(2)->GetChild("Porta")->GetAsBoolean());
    EXPECT_EQ(aperture->GetItem(2)->GetChild("Area")->GetAsFloat(), 1.8);
    const IXMLNodePtr ponteXml = xml->EnsureRoot()->SelectSingleNode(l + "Locali_PontiTermici/Locale_PonteTermico");
    ASSERT_NE(ponteXml, nullptr) << "the calculation knows the bridge";
    EXPECT_EQ(ponteXml->GetChild("ID_Dati_Strutt")->GetAsInteger(), tipoPonte);
    EXPECT_EQ(ponteXml->GetChild("L")->GetAsFloat(), 2.7);
    // Under the 2015 rules the calculation has no Lf for a bridge, nor a correction.
    EXPECT_EQ(ponteXml->GetChild("Lf")->GetText(), "-INF");
    EXPECT_FALSE(ponteXml->GetChild("Corretto")->GetAsBoolean());

    // The element types: each in its list, the bridge's gross value under "Psi".
    const int finestra = Valore("SELECT StructID FROM Stanze_Strutture_Serramenti WHERE ID = ?", finestre[0]).AsInteger();
    const int strutturaPorta = Valore("SELECT StructID FROM Stanze_Strutture_Serramenti WHERE ID = ?", porta).AsInteger();
    const std::set<int> strutture = IDs(*xml, "Elementi/Strutture/Struttura");
    EXPECT_TRUE(strutture.count(parete) && strutture.count(strutturaPorta));
    EXPECT_EQ(IDs(*xml, "Elementi/Finestre/Finestra"), std::set<int>{finestra});
    EXPECT_EQ(IDs(*xml, "Elementi/PontiTermici/PonteTermico"), std::set<int>{tipoPonte});
    EXPECT_EQ(Numero(*xml, "Elementi/PontiTermici/PonteTermico/Psi"), 0.15);
    const std::string muro = "Elementi/Strutture/Struttura[@ID='" + std::to_string(parete) + "']/";
    EXPECT_NEAR(Numero(*xml, muro + "Spessore"), 0.30, 1e-12);
    EXPECT_NEAR(Numero(*xml, muro + "Massa_vol"), 1800, 1e-9);
    EXPECT_NEAR(Numero(*xml, muro + "Perc_FontiRinnovabili"), 100, 1e-9);
    EXPECT_NEAR(Numero(*xml, muro + "Perc_FontiRinnovabili_Massa"), 100, 1e-9);
    EXPECT_NEAR(Numero(*xml, muro + "EE"), 2 * 1800 * 30 / 100.0, 1e-9);
    // The door has no layers: no thickness, no mass, and shares of 0.
    const std::string pp = "Elementi/Strutture/Struttura[@ID='" + std::to_string(strutturaPorta) + "']/";
    EXPECT_EQ(xml->EnsureRoot()->SelectSingleNode(pp + "Perc_Riciclati")->GetText(), "0");
    EXPECT_EQ(xml->EnsureRoot()->SelectSingleNode(pp + "Perc_Finiture")->GetText(), "0");

    // A fuel named "metano" has code 2; a room without area has height 0.
    Esegui("UPDATE Combustibili SET Nome = 'metano' WHERE Nome = 'Gas naturale'");
    Esegui("UPDATE Stanze SET Area = 0 WHERE ID = ?", locale);
    auto dopo = EnvironmentalDocument(*doc);
    EXPECT_EQ(testing::ErroriSchemaScambio(*dopo, "Tessaril-Verdanto.xsd"), "");
    EXPECT_EQ(Numero(*dopo, z + "Generatori_ACS/Generatore/Combustibile"), 2);
    EXPECT_EQ(dopo->EnsureRoot()->SelectSingleNode(l + "Altezza")->GetText(), "0");

    // The same rooms under a zone without a sub-unit use no element type.
    Esegui("UPDATE [Zone] SET ParentID = NULL WHERE ID = ?", zona);
    auto senza = EnvironmentalDocument(*doc);
    EXPECT_EQ(testing::ErroriSchemaScambio(*senza, "Tessaril-Verdanto.xsd"), "");
    for (const char *lista : {"Strutture", "Finestre", "PontiTermici"})
        EXPECT_EQ(senza->EnsureRoot()->SelectSingleNode(std::string("Elementi/") + lista)->GetChildCount(), 0) << lista;
}

TEST_F(Verdanto, AZoneHeatedOnlyByThePlantListsNoHotWaterGenerator)
{
    Esegui("UPDATE Zone_Centrali SET Servizi = 1 WHERE IDZona = ?", zona);
    // Before the 2015 rules, where a bridge keeps its Lf.
    Generali({{"DataApplicazione", editor::testing::kData2014}});
    auto xml = Calcolato();
    EXPECT_EQ(testing::ErroriSchemaScambio(*xml, "Tessaril-Verdanto.xsd"), "");
    const std::string z = "Subalterni/Subalterno/Zone/Zona/";
    EXPECT_EQ(xml->EnsureRoot()->SelectSingleNode(z + "Generatori_ACS"), nullptr);
    EXPECT_EQ(xml->EnsureRoot()->SelectNodes(z + "Generatori_risc/Generatore")->GetCount(), 1);
    const IXMLNodePtr ponte =
        xml->EnsureRoot()->SelectSingleNode(z + "Locali/Locale/Locali_PontiTermici/Locale_PonteTermico");
    ASSERT_NE(ponte, nullptr);
    EXPECT_EQ(ponte->GetChild("Lf")->GetAsFloat(), 1.0);
    // 1.0 x (U 0.3 x 1.15) reaches the bridge type's gross 0.15.
    EXPECT_TRUE(ponte->GetChild("Corretto")->GetAsBoolean());

    // The command copies it.
    QGuiApplication::clipboard()->clear();
    ExportEnvironmentalDataToClipboard(*doc);
    auto copiato = ReadXMLFromClipboard();
    EXPECT_TRUE(IsExchangeDocument(copiato.get(), "Verdanto"));
}

} // namespace
} // namespace kelvo::exchange

// The layout exchange document: structures grouped by their kind and tree
// node (the skipped kinds leave the rest alone), window heights only where a
// width divides, the floor plan with round-wall segments, rooms' sub-units and
// the slabs, the single demo floor without a floor plan, and every document
// valid against its schema.

#include "SchemaScambio.h"
#include "editor/EdificioProva.h"
#include "layout/LayoutFixtures.h"

#include "exchange/ClipboardInpExp.h"
#include "exchange/ClipboardUtils.h"
#include "layout/KelvoLayoutStorage.h"

#include <QClipboard>
#include <QGuiApplication>

#include <map>

namespace kelvo::exchange {
namespace {

namespace m = layout::model;
using m::test::G;

class LayoutScambio : public editor::testing::EdificioProva {
protected:
    int parete = 0;

    void SetUp() override
    {
        EdificioProva::SetUp();
        parete = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete esterna'").AsInteger();
        // 30 cm of brick at 1800 kg/m3 in the outer wall.
        Esegui("INSERT INTO Materiali (Nome, Lambda, Densita, Mu, CaloreSpecifico, Categoria, Ventilazione) "
               "VALUES ('Mattone pieno', 0.72, 1800, 10, 840, 0, 0)");
        const int mattone = Valore("SELECT Max(ID) FROM Materiali").AsInteger();
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Spessore, Posizione) VALUES (?, ?, 30, 1)",
               Variant::Array({parete, mattone}));
    }

    int Struttura(const char *nome, int tipoNodo, int tipologia)
    {
        return Oggetto(doc->Strutture, nome, NodoDiTipo(document::tree::kPorte), tipoNodo, 50,
                       {{"Tipologia", tipologia}, {"Spessore", 5.0}, {"Dati_Produttore", true}, {"U", 2.0}});
    }

    // The IDs under each container of "Strutture", in document order.
    static std::map<std::string, std::vector<int>> Gruppi(TXMLDocument &xml)
    {
        std::map<std::string, std::vector<int>> r;
        const IXMLNodePtr strutture = xml.EnsureRoot()->FindChild("Strutture");
        for (int i = 0; i < strutture->GetChildCount(); ++i) {
            const IXMLNodePtr g = strutture->GetChild(i);
            for (int k = 0; k < g->GetChildCount(); ++k)
                r[g->GetName()].push_back(g->GetChild(k)->GetAttribute("ID")->GetAsInteger());
        }
        return r;
    }
};

TEST_F(LayoutScambio, StructuresFollowTheirKindAndNodeAndWindowsTheirWidth)
{
    const int porta = Struttura("Portoncino", 51, 0);
    const int saltata = Struttura("Controsoffitto", 51, 3);
    const int interno = Struttura("Solaio interpiano", 50, 4);
    const int tramezzo = Struttura("Tramezzo", 50, 1);
    const int cieca = Oggetto(doc->Finestre, "Finestra cieca", NodoDiTipo(document::tree::kFinestre), 53, 2,
                              {{"Tipologia", 0}, {"AreaTotale", 2.0}, {"Larghezza", 0.0}});
    const int finestra = Valore("SELECT ID FROM Tree WHERE Nome = 'Finestra' AND Tipo = 53").AsInteger();
    const int tetto = Valore("SELECT ID FROM Tree WHERE Nome = 'Copertura' AND Tipo = 50").AsInteger();
    const int pavimento = Valore("SELECT ID FROM Tree WHERE Nome = 'Pavimento su portico'").AsInteger();

    auto xml = LayoutDocument(*doc, false);
    EXPECT_EQ(testing::ErroriSchemaScambio(*xml, "Tessaril-Layout.xsd"), "");
    const auto gruppi = Gruppi(*xml);
    EXPECT_EQ(gruppi.at("Pareti"), (std::vector<int>{parete, tramezzo}));
    EXPECT_EQ(gruppi.at("Porte"), (std::vector<int>{porta}));
    EXPECT_EQ(gruppi.at("Solai"), (std::vector<int>{tetto, pavimento, interno}));
    EXPECT_EQ(gruppi.at("Finestre"), (std::vector<int>{finestra, cieca}));
    for (const auto &[nome, ids] : gruppi)
        EXPECT_EQ(std::count(ids.begin(), ids.end(), saltata), 0) << nome;

    const IXMLNodePtr radice = xml->EnsureRoot();
    const IXMLNodePtr muro = radice->SelectSingleNode("Strutture/Pareti/Parete[@ID='" + std::to_string(parete) + "']");
    ASSERT_NE(muro, nullptr);
    EXPECT_EQ(muro->GetChild("Nome")->GetText(), "Parete esterna");
    EXPECT_NEAR(muro->GetChild("Massa")->GetAsFloat(), 1800 * 0.30, 1e-9);
    EXPECT_NEAR(muro->GetChild("Spessore")->GetAsFloat(), 30, 1e-9);

    const IXMLNodePtr f = radice->SelectSingleNode("Strutture/Finestre/Finestra[@ID='" + std::to_string(finestra) + "']");
    EXPECT_NEAR(f->GetChild("Altezza")->GetAsFloat(), 2.25 / 1.5, 1e-12);
    const IXMLNodePtr c = radice->SelectSingleNode("Strutture/Finestre/Finestra[@ID='" + std::to_string(cieca) + "']");
    EXPECT_EQ(c->GetChild("Larghezza")->GetText(), "0");
    EXPECT_FALSE(c->HasChild("Altezza"));

    ASSERT_EQ(radice->SelectNodes("Subalterni/Subalterno")->GetCount(), 1);
    EXPECT_EQ(radice->SelectSingleNode("Subalterni/Subalterno/@ID")->GetAsInteger(), subalterno);

    // Without the floor plan: one demo floor, its name alone, and no slabs.
    const IXMLNodePtr piani = radice->FindChild("Piani");
    ASSERT_EQ(piani->GetChildCount(), 1);
    ASSERT_EQ(piani->GetChild(0)->GetChildCount(), 1);
    EXPECT_EQ(piani->GetChild(0)->GetChild("Nome")->GetText(), "Piano DEMO");
    EXPECT_FALSE(radice->HasChild("Solai"));
}

TEST_F(LayoutScambio, TheFloorPlanCarriesWallsRoundWallsRoomsRoofsAndSlabs)
{
    auto storage = std::make_unique<layout::TLayoutStorage>(*doc);
    layout::TLayoutStorage *s = storage.get();
    doc->SetLayoutStorage(std::move(storage));
    s->Load();
    m::TKelvoManager &model = s->Model();
    ASSERT_EQ(model.GetFloorCount(), 1);
    const int finestra = Valore("SELECT ID FROM Tree WHERE Nome = 'Finestra' AND Tipo = 53").AsInteger();

    model.BeginUpdate();
    m::TKelvoFloor *terra = model.GetFloor(0);
    terra->Descrizione = "Piano terra";
    m::test::Box(*terra, 0, 0, 10, 10, 0.3);
    m::TKelvoWall *sud = terra->GetWall(0);
    sud->AddWallItem(m::TWallItemClass::Window, {finestra, 0, 0.3}, 2.0, 1.5);
    sud->AddWallItem(m::TWallItemClass::PonteTermico, {7, 0, 0}, 4.0, 0);
    sud->AddWallItem(m::TWallItemClass::Door, {finestra, 0, 0.3}, 6.0, 0.9);
    m::TArcData arco(false);
    arco.Thickness = 0.3;
    arco.SetArc({20, 5, 0}, 4, 0, 3.14159265358979323846);
    m::TKelvoRoundWall *tonda = terra->AddRoundWall(arco, nullptr, parete, m::uetsPareteEsterna);
    m::TKelvoRoom *soggiorno = terra->AddRoom(G(5, 5));
    soggiorno->ID = 1;
    soggiorno->ID_Zona = zona;
    soggiorno->SetNome("Soggiorno");
    m::TKelvoRoof *tetto = terra->AddRoof(
        m::TKelvoRoofPoints{{G(0, 0), G(10, 0), G(10, 10), G(0, 10)}, {3, 3, 3, 3}, {0, 1, 2}}, parete, 0.3);
    tetto->AddRoofWindow(G(5, 5), finestra, 1.0, 1.0);

    m::TKelvoFloor *primo = model.GetFloor(model.AddFloor());
    primo->Descrizione = "Primo piano";
    primo->SetQuota(3);
    m::test::Box(*primo, 0, 0, 10, 10, 0.3);
    m::TKelvoRoom *camera = primo->AddRoom(G(5, 5));
    camera->ID = 2;
    camera->ID_Zona = 987654;  // a zone with no row
    camera->SetNome("Camera");
    camera->SetRoomBelow(soggiorno);
    model.EndUpdate();
    ASSERT_GT(tonda->GetSegmentCount(), 0);
    ASSERT_GT(model.GetSolaioCount(), 0);

    auto xml = LayoutDocument(*doc, true);
    EXPECT_EQ(testing::ErroriSchemaScambio(*xml, "Tessaril-Layout.xsd"), "");
    const IXMLNodePtr radice = xml->EnsureRoot();
    const IXMLNodeListPtr piani = radice->SelectNodes("Piani/Piano");
    ASSERT_EQ(piani->GetCount(), 2);
    const IXMLNodePtr p0 = piani->GetItem(0);
    EXPECT_EQ(p0->GetChild("Nome")->GetText(), "Piano terra");
    EXPECT_EQ(piani->GetItem(1)->GetChild("Quota")->GetAsFloat(), 3);

    // Every straight wall of the floor, the round wall's segments marked.
    const IXMLNodeListPtr pareti = p0->SelectNodes("Pareti/Parete");
    ASSERT_EQ(pareti->GetCount(), terra->GetWallCount());
    for (int i = 0; i < pareti->GetCount(); ++i) {
        const m::TKelvoWall *w = terra->GetWall(i);
        const IXMLNodePtr e = pareti->GetItem(i);
        EXPECT_EQ(e->GetAttribute("Tonda")->GetAsBoolean(), w->RoundWall() != nullptr) << i;
        EXPECT_EQ(e->GetChild("X1")->GetAsInteger(), w->GetP1().X) << i;
        EXPECT_EQ(e->GetChild("Y2")->GetAsInteger(), w->GetP2().Y) << i;
        EXPECT_EQ(e->GetChild("SensoOrario")->GetAsBoolean(), w->SensoOrario()) << i;
    }
    // The window and the door of the south wall; the bridge is left out.
    const IXMLNodeListPtr serramenti = pareti->GetItem(0)->SelectNodes("Serramenti/Serramento");
    ASSERT_EQ(serramenti->GetCount(), 2);
    EXPECT_FALSE(serramenti->GetItem(0)->HasChild("Lunghezza"));
    EXPECT_EQ(serramenti->GetItem(1)->GetChild("Lunghezza")->GetAsFloat(), 0.9);
    EXPECT_EQ(serramenti->GetItem(1)->GetChild("Altezza")->GetAsFloat(), 1.9);

    const IXMLNodePtr arc = p0->SelectSingleNode("ParetiTonde/PareteTonda");
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetChild("Radius")->GetAsFloat(), tonda->Arc().Radius);
    EXPECT_EQ(arc->GetChild("CenterX")->GetAsFloat(), tonda->Arc().Center.X);

    const IXMLNodePtr l0 = p0->SelectSingleNode("Locali/Locale");
    EXPECT_EQ(l0->GetAttribute("ID")->GetAsInteger(), 1);
    EXPECT_EQ(l0->GetChild("ID_Subalterno")->GetAsInteger(), subalterno);
    EXPECT_EQ(l0->GetChild("ID_Locale2")->GetAsInteger(), 2);
    const IXMLNodePtr l1 = piani->GetItem(1)->SelectSingleNode("Locali/Locale");
    EXPECT_EQ(l1->GetChild("ID_Subalterno")->GetText(), "0");
    EXPECT_EQ(l1->GetChild("ID_Locale1")->GetAsInteger(), 1);

    const IXMLNodePtr copertura = p0->SelectSingleNode("Coperture/Copertura");
    ASSERT_NE(copertura, nullptr);
    EXPECT_EQ(copertura->SelectNodes("Vertici/Vertice")->GetCount(), tetto->Nodes().Count());
    EXPECT_EQ(copertura->GetChild("Fixed0")->GetAsInteger(), tetto->Nodes().GetFixed(0));
    EXPECT_EQ(copertura->SelectSingleNode("Lucernari/Lucernario/ID_Struttura")->GetAsInteger(), finestra);

    const IXMLNodeListPtr solai = radice->SelectNodes("Solai/Solaio");
    ASSERT_EQ(solai->GetCount(), model.GetSolaioCount());
    for (int i = 0; i < solai->GetCount(); ++i) {
        const m::TSolaio &atteso = model.GetSolaio(i);
        const IXMLNodePtr e = solai->GetItem(i);
        EXPECT_EQ(e->GetChild("ID_Locale1")->GetAsInteger(), atteso.Locale1 ? atteso.Locale1->ID : 0) << i;
        EXPECT_EQ(e->GetChild("ID_Locale2")->GetAsInteger(), atteso.Locale2 ? atteso.Locale2->ID : 0) << i;
        EXPECT_EQ(e->GetChild("ID_Struttura")->GetAsInteger(), atteso.ID_Struttura) << i;
    }

    // The command copies the same document.
    QGuiApplication::clipboard()->clear();
    ExportLayoutToClipboard(*doc, true);
    auto copiato = ReadXMLFromClipboard();
    ASSERT_TRUE(IsExchangeDocument(copiato.get(), "Kelvo.Layout"));
    EXPECT_EQ(copiato->EnsureRoot()->SelectNodes("Piani/Piano")->GetCount(), 2);
}

} // namespace
} // namespace kelvo::exchange

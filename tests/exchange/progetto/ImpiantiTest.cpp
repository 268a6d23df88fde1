// The plant exchange document: only plants that heat, only the zones they
// heat (their emitters and rooms, the sub-unit's name or an empty one), the
// floors of the stored layout with a DXF file for each background that has
// lines (read back by ezdxf, an independent reader), none for a picture, and
// the document valid against its schema.

#include "SchemaScambio.h"
#include "editor/EdificioProva.h"

#include "exchange/ClipboardInpExp.h"
#include "exchange/ClipboardUtils.h"
#include "layout/KelvoLayoutStorage.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvo::exchange {
namespace {

namespace fs = std::filesystem;
namespace m = layout::model;

// The system's Python, which has ezdxf (scripts/install-deps).
std::string Python()
{
    for (const char *p : {"/usr/bin/python3", "/usr/local/bin/python3"})
        if (fs::exists(p)) return p;
    return "python3";
}

// "version x1 y1 x2 y2" of every LINE of the file, as ezdxf reads it.
std::string LineeDxf(const std::string &dxf, const fs::path &cartella)
{
    const fs::path script = cartella / "linee.py", out = cartella / "linee.txt";
    std::ofstream(script) << "import ezdxf, sys\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "with open(sys.argv[2], 'w') as f:\n"
                             "    for e in doc.modelspace().query('LINE'):\n"
                             "        f.write('%s %g %g %g %g\\n' % (doc.dxfversion, e.dxf.start.x, e.dxf.start.y,"
                             " e.dxf.end.x, e.dxf.end.y))\n";
    const std::string cmd = Python() + " " + script.string() + " '" + dxf + "' " + out.string() + " 2>&1";
    if (std::system(cmd.c_str()) != 0) return "ezdxf failed";
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ImpiantiScambio : public editor::testing::EdificioProva {
protected:
    int Nodo(const char *nome, int parent, int tipo)
    {
        return doc->AddTreeNode(nome, parent, tipo, 50);
    }
    int Centrale(const char *nome, int servizi)
    {
        const int id = Nodo(nome, NodoDiTipo(document::tree::kCentraliTermiche), document::tree::kCentraleTermica);
        Esegui("INSERT INTO CentraliTermiche (ID, TipoSistema) VALUES (?, ?)", Variant::Array({id, servizi}));
        return id;
    }
    void Collega(int zonaID, int centraleID, int servizi)
    {
        Esegui("INSERT INTO Zone_Centrali (IDZona, IDCentrale, Servizi, Posizione) VALUES (?, ?, ?, 9)",
               Variant::Array({zonaID, centraleID, servizi}));
    }
};

TEST_F(ImpiantiScambio, PlantsThatHeatWithTheirZonesAndTheFloorsWithTheirDrawings)
{
    Esegui("UPDATE CentraliTermiche SET TipoSistema = 3 WHERE ID = ?", centrale);
    const std::string nomeCentrale = Valore("SELECT Nome FROM Tree WHERE ID = ?", centrale).AsString();
    const std::string nomeUnita = Valore("SELECT Nome FROM Tree WHERE ID = ?", subalterno).AsString();
    Esegui("UPDATE Stanze SET PotenzaInvernale = 1234.5, PotenzaEstiva = 678.25 WHERE ID = ?", locale);
    Esegui("UPDATE Zone_Sistemi SET TerminaliIndex = 4 WHERE ParentID = ?", zona);
    Esegui("UPDATE Distribuzione SET Tf = 55, Tr = 45 WHERE Servizio = 0 AND IDSistema IN "
           "(SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
           zona);
    const int terminali =
        Valore("SELECT Count(*) FROM Zone_Sistemi INNER JOIN Distribuzione ON Zone_Sistemi.ID = Distribuzione.IDSistema "
               "WHERE Zone_Sistemi.ParentID = ? AND Distribuzione.Servizio = 0",
               zona)
            .AsInteger();
    ASSERT_GT(terminali, 0);

    // A cooling-only plant, and a heating plant that serves the zone only for hot water.
    Collega(zona, Centrale("Gruppo frigo", 4), 4);
    const int acs = Centrale("Centrale ACS", 3);
    Collega(zona, acs, 2);
    // A zone left out of the calculation, without a unit, heated by the main plant.
    const int autorimessa = Nodo("Autorimessa", NodoDiTipo(document::tree::kZoneNonCalcolate),
                                 document::tree::kZonaNonCalcolata);
    Esegui("INSERT INTO [Zone] (ID) VALUES (?)", autorimessa);
    const int box = Nodo("Box", autorimessa, document::tree::kStanzaNonRiscaldata);
    Esegui("INSERT INTO Stanze (ID, ParentID, Area) VALUES (?, ?, 18)", Variant::Array({box, autorimessa}));
    Collega(autorimessa, centrale, 1);

    // Three floors: lines at scale 2, lines at scale 1, a picture.
    auto storage = std::make_unique<layout::TLayoutStorage>(*doc);
    layout::TLayoutStorage *s = storage.get();
    doc->SetLayoutStorage(std::move(storage));
    s->Load();
    m::TKelvoManager &model = s->Model();
    model.GetFloor(0)->Descrizione = "Piano terra";
    model.GetFloor(0)->Background.AddLine(1, 0, 0, 10, 5);
    model.GetFloor(0)->Background.AddLine(2, 10, 5, -3.5, 2.25);
    model.GetFloor(0)->Background.Scale = 2;
    m::TKelvoFloor *primo = model.GetFloor(model.AddFloor());
    primo->Descrizione = "Primo piano";
    primo->Background.AddLine(1, 1, 2, 3, 4);
    primo->Background.Scale = 1;
    m::TKelvoFloor *sottotetto = model.GetFloor(model.AddFloor());
    sottotetto->Descrizione = "Sottotetto";
    sottotetto->Background.SetPicture(4, 1, std::string(16, '\x7f'));
    s->Save();

    auto xml = TPlantExchangeExport(*doc).BuildDocument();
    EXPECT_EQ(testing::ErroriSchemaScambio(*xml, "Tessaril-Impianto.xsd"), "");
    const IXMLNodePtr radice = xml->EnsureRoot();
    const IXMLNodeListPtr reti = radice->SelectNodes("reti/rete");
    ASSERT_EQ(reti->GetCount(), 2) << "the cooling plant is left out";
    const IXMLNodePtr rete = reti->GetItem(0);
    EXPECT_EQ(rete->GetAttribute("id")->GetText(), nomeCentrale);
    EXPECT_EQ(reti->GetItem(1)->GetAttribute("id")->GetText(), "Centrale ACS");
    EXPECT_EQ(reti->GetItem(1)->SelectNodes("terminali/terminale")->GetCount(), 0) << "hot water only";
    EXPECT_EQ(reti->GetItem(1)->SelectNodes("locali/locale")->GetCount(), 0) << "hot water only";

    const IXMLNodeListPtr t = rete->SelectNodes("terminali/terminale");
    ASSERT_EQ(t->GetCount(), terminali);
    for (int i = 0; i < t->GetCount(); ++i) {
        EXPECT_EQ(t->GetItem(i)->GetAttribute("tipo")->GetText(), "4");
        EXPECT_EQ(t->GetItem(i)->GetAttribute("tmand")->GetAsFloat(), 55);
        EXPECT_EQ(t->GetItem(i)->GetAttribute("trit")->GetAsFloat(), 45);
    }
    const IXMLNodeListPtr l = rete->SelectNodes("locali/locale");
    ASSERT_EQ(l->GetCount(), 2);
    EXPECT_EQ(l->GetItem(0)->GetAttribute("id")->GetAsInteger(), locale);
    EXPECT_EQ(l->GetItem(0)->GetAttribute("desc")->GetText(), "Soggiorno");
    EXPECT_EQ(l->GetItem(0)->GetAttribute("sub")->GetText(), nomeUnita);
    EXPECT_EQ(l->GetItem(0)->GetChild("potinv")->GetAsFloat(), 1234.5);
    EXPECT_EQ(l->GetItem(0)->GetChild("potest")->GetAsFloat(), 678.25);
    EXPECT_EQ(l->GetItem(0)->GetChild("suputil")->GetAsFloat(), 100);
    EXPECT_EQ(l->GetItem(1)->GetAttribute("desc")->GetText(), "Box");
    EXPECT_TRUE(l->GetItem(1)->HasAttribute("sub"));
    EXPECT_EQ(l->GetItem(1)->GetAttribute("sub")->GetText(), "");

    const IXMLNodeListPtr piani = radice->SelectNodes("piani/piano");
    ASSERT_EQ(piani->GetCount(), 3);
    EXPECT_EQ(piani->GetItem(1)->GetAttribute("desc")->GetText(), "Primo piano");
    EXPECT_FALSE(piani->GetItem(2)->HasChild("dxf")) << "a picture has no lines";
    ASSERT_TRUE(piani->GetItem(0)->HasChild("dxf"));
    ASSERT_TRUE(piani->GetItem(1)->HasChild("dxf"));
    const std::string dxf0 = piani->GetItem(0)->GetChild("dxf")->GetText(),
                      dxf1 = piani->GetItem(1)->GetChild("dxf")->GetText();
    EXPECT_NE(dxf0, dxf1);
    const std::vector<std::string> registrati = TempFiles();
    for (const std::string &f : {dxf0, dxf1}) {
        EXPECT_TRUE(fs::is_regular_file(f)) << f;
        EXPECT_NE(std::find(registrati.begin(), registrati.end(), f), registrati.end()) << f;
    }
    EXPECT_EQ(LineeDxf(dxf0, dir), "AC1015 0 0 20 10\nAC1015 20 10 -7 4.5\n");
    EXPECT_EQ(LineeDxf(dxf1, dir), "AC1015 1 2 3 4\n");

    // The command copies the document; the files go at the end of the program.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(TPlantExchangeExport(*doc).ExportPlantsToClipboard());
    auto copiato = ReadXMLFromClipboard();
    ASSERT_TRUE(IsExchangeDocument(copiato.get(), "Frescal.Impianto"));
    EXPECT_EQ(copiato->EnsureRoot()->SelectNodes("reti/rete")->GetCount(), 2);
    DeleteTempFiles();
    for (const std::string &f : {dxf0, dxf1}) EXPECT_FALSE(fs::exists(f)) << f;
}

TEST_F(ImpiantiScambio, WithoutPlantsOrFloorPlanTheContainersAreEmpty)
{
    Esegui("UPDATE CentraliTermiche SET TipoSistema = 4");
    Esegui("DELETE FROM Disegno_DatiGenerali");
    doc->Disegno_DatiGenerali.Close();
    doc->Disegno_DatiGenerali.Open();
    auto xml = TPlantExchangeExport(*doc).BuildDocument();
    EXPECT_EQ(testing::ErroriSchemaScambio(*xml, "Tessaril-Impianto.xsd"), "");
    EXPECT_EQ(xml->EnsureRoot()->GetChild("reti")->GetChildCount(), 0);
    EXPECT_EQ(xml->EnsureRoot()->GetChild("piani")->GetChildCount(), 0);
}

} // namespace
} // namespace kelvo::exchange

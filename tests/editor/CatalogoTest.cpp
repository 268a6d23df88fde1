// The program's starting catalogue as a certifier meets it: every structure,
// window and generator of the base archive imported into a project as the
// import palette does, then the data checks that run before a calculation.
// Nothing the catalogue brings may stop the calculation.

#include "editor/ImportExport.h"
#include "editor/VerificaDati.h"

#include "EdificioProva.h"
#include "VerificaDatiProva.h"

#include "engine/envelope/KelvoEngine.h"
#include "framework/dmArchiveKelvo.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace kelvo;
using namespace kelvo::editor;

namespace {

struct Catalogo : editor::testing::EdificioProva {
    // The IDs of the rows of a table, to tell the imported ones.
    std::set<int> Righe(const std::string &tabella)
    {
        std::set<int> r;
        auto q = db::NewSQLQuery(doc->Connection, "SELECT ID FROM [" + tabella + "]");
        for (q->Open(); !q->Eof(); q->Next()) r.insert(q->Fields()[0].AsInteger());
        return r;
    }
};

TEST_F(Catalogo, EveryStructureWindowAndGeneratorPassesTheEssentialChecksAsImported)
{
    framework::TArchiveKelvo *base = manager->GetBaseArchiveKelvo();
    ASSERT_NE(base, nullptr);
    TImportExport ie(*doc);
    ie.SorgentePalette = [] { return int(TImportExport::SorgenteBase); };
    const std::set<int> nodiPrima = Righe("Tree"), materialiPrima = Righe("Materiali"),
                        combustibiliPrima = Righe("Combustibili");

    // Each catalogue element dropped on the folder or plant of its kind.
    const struct {
        const char *Tabella;
        int Tipo, Destinazione;
    } tipi[] = {{"Strutture", 50, NodoDiTipo(document::tree::kPareti)},
                {"Finestre", 53, NodoDiTipo(document::tree::kFinestre)},
                {"GeneratoriTermici", 55, centrale},
                {"GeneratoriElettrici", 57, NodoDiTipo(document::tree::kCentraliElettriche)}};
    std::map<int, std::string> importati;  // node of the project: the catalogue's name
    for (const auto &t : tipi) {
        SCOPED_TRACE(t.Tabella);
        ASSERT_NE(t.Destinazione, 0);
        auto righe = db::NewSQLQuery(base->Connection, std::string("SELECT * FROM ") + t.Tabella +
                                                           " WHERE Tipo = ? ORDER BY ID",
                                     t.Tipo);
        int quanti = 0;
        for (righe->Open(); !righe->Eof(); righe->Next(), ++quanti) {
            const int tipoDestinazione = Valore("SELECT Tipo FROM Tree WHERE ID = ?", t.Destinazione).AsInteger();
            ie.PrepareDrop(t.Tipo, t.Destinazione, tipoDestinazione,
                           db::VarToIntZero(Valore("SELECT ParentID FROM Tree WHERE ID = ?", t.Destinazione)));
            const int nodo = doc->AddTreeNode(righe->FieldByName("Nome").AsString(), t.Destinazione,
                                              ie.MapNodeType(t.Tipo), 99);
            ASSERT_EQ(ie.CopyNodeData(*righe, nodo, Variant(t.Destinazione)), 1)
                << righe->FieldByName("Nome").AsString();
            ie.FinishDrop();
            importati[nodo] = righe->FieldByName("Nome").AsString();
        }
        EXPECT_GT(quanti, 0);
    }
    // A condensing boiler's burner is fan-assisted, never atmospheric.
    EXPECT_EQ(db::LookupValue(base->Connection, "SELECT Count(*) FROM GeneratoriTermici WHERE Tipo = 55 AND "
                                                "TipoCombustione = 1 AND TipoBruciatore = 0")
                  .AsInteger(),
              0);
    // The elements the imports brought along: glazings, materials, fuels.
    std::set<int> portati;
    for (int id : Righe("Tree"))
        if (!nodiPrima.count(id) && !importati.count(id)) portati.insert(id);
    std::set<int> materiali, combustibili;
    for (int id : Righe("Materiali"))
        if (!materialiPrima.count(id)) materiali.insert(id);
    for (int id : Righe("Combustibili"))
        if (!combustibiliPrima.count(id)) combustibili.insert(id);
    EXPECT_FALSE(portati.empty());
    EXPECT_FALSE(materiali.empty());
    EXPECT_FALSE(combustibili.empty());

    // Each window as complete as its page keeps it: its transmittances are
    // those the page's rule derives from its casement, to the thousandth the
    // page stores (the calculation derives the same from the same data).
    {
        // Read again: the imports wrote the rows through the connection.
        db::TDataSet &f = doc->Finestre;
        if (f.Active()) f.Close();
        f.Open();
        int finestre = 0;
        for (const auto &[id, nome] : importati) {
            if (!f.Locate("ID", id)) continue;
            SCOPED_TRACE(nome);
            ++finestre;
            const double u0 = f.FieldByName("U0").AsFloat(), u = f.FieldByName("U").AsFloat(),
                         uws = f.FieldByName("Uws").AsFloat();
            EXPECT_GT(uws, 0);
            f.Edit();
            engine::RicalcolaTrasmittanzaFinestra(f);
            EXPECT_NEAR(f.FieldByName("U0").AsFloat(), u0, 1e-9);
            EXPECT_NEAR(f.FieldByName("U").AsFloat(), u, 1e-9);
            EXPECT_NEAR(f.FieldByName("Uws").AsFloat(), uws, 1e-9);
            f.Cancel();
        }
        EXPECT_GT(finestre, 0);
    }

    // A project with works to check: the materials' vapour resistance is asked too.
    Generali({{"TipoIntervento", 1}});
    editor::testing::Liste liste;
    TControlliEdificio(liste, *doc).Esegui();
    for (const framework::TVerificaDatiRow &r : liste.Essenziali.Rows()) {
        const bool catalogo = r.Archivio == 1   ? materiali.count(r.ID) > 0
                              : r.Archivio == 2 ? combustibili.count(r.ID) > 0
                                                : importati.count(r.ID) > 0 || portati.count(r.ID) > 0;
        EXPECT_FALSE(catalogo) << (importati.count(r.ID) ? importati[r.ID] : std::to_string(r.ID)) << ": "
                               << r.Descrizione;
    }
}

} // namespace

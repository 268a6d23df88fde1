#include "framework/ArchiveRules.h"
#include "framework/VerificaDatiBase.h"

#include "TreeTableTestSupport.h"

#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::db;
using namespace kelvo::framework;
using kelvo::framework::test::TreeTableDb;

TEST(SearchDialogFilter, OneTermPerFieldAndQuotesDoubled)
{
    EXPECT_EQ(SearchDialogFilter("mur", {"Nome"}), "([Nome] LIKE '%mur%')");
    EXPECT_EQ(SearchDialogFilter("  l'a  ", {"Nome", "Codice"}), "([Nome] LIKE '%l''a%') OR ([Codice] LIKE '%l''a%')");
    EXPECT_EQ(SearchDialogFilter("   ", {"Nome"}), "") << "blanks show every row again";
}

TEST(ArchiveSearch, IncrementalSearchMatchesWildcardsLiterally)
{
    TreeTableDb db {"search"};
    int root = db.Add(Variant::Null(), 1, "Archivio", 1);
    int cat = db.Add(root, 2, "Categoria", 1);
    int literal = db.Add(cat, 8, "50% lana", 1);
    db.Add(cat, 8, "500 lana", 2);
    db.Add(cat, 8, "50_x", 3);
    int other = db.Add(cat, 8, "50%", 4);
    TSearchQuery q = QuickSearchQuery("Tree", "Tree", "", "Nome", "50%");
    EXPECT_EQ(q.Sql.find("50"), std::string::npos) << "the text is bound, not spliced: " << q.Sql;
    auto query = NewSQLQuery(db.conn, q.Sql, Variant::Array(q.Params));
    query->EnableControls();
    query->Open();
    std::vector<int> ids;
    for (; !query->Eof(); query->Next()) ids.push_back(query->FieldByName("ID").AsInteger());
    EXPECT_EQ(ids, (std::vector<int> {other, literal}));
    EXPECT_TRUE(QuickSearchQuery("Tree", "Tree", "", "Nome", "").Sql.empty());

    TSearchQuery restricted = QuickSearchQuery("T", "T", "Tipo = 8", "Nome", "a");
    EXPECT_EQ(restricted.Sql, "SELECT T.ID FROM T WHERE ((Tipo = 8) AND (Nome LIKE ?)) ORDER BY Nome");
}

TEST(ArchiveSearch, FindNeverListsTheRootOrTheCategories)
{
    TreeTableDb db {"find"};
    int root = db.Add(Variant::Null(), 1, "Archivio", 1);
    int cat = db.Add(root, 2, "Laterizi", 1);
    int item = db.Add(cat, 8, "Laterizio forato", 1);
    std::string sql = FindQuerySql("Tree", "Nome;Tipo", "Tree", root, "");
    EXPECT_EQ(sql, "SELECT Tree.ID, Nome,Tipo FROM Tree WHERE (ParentID IS NOT NULL) AND (ParentID <> " +
                       std::to_string(root) + ")");
    auto query = NewSQLQuery(db.conn, sql);
    query->EnableControls();
    query->Open();
    ASSERT_EQ(query->RecordCount(), 1);
    EXPECT_EQ(query->FieldByName("ID").AsInteger(), item);
    EXPECT_EQ(FindQuerySql("T", "Nome", "T", 1, "Tipo = 8"),
              "SELECT T.ID, Nome FROM T WHERE (ParentID IS NOT NULL) AND (ParentID <> 1)AND (Tipo = 8)");
}

TEST(ArchiveCaptions, TitlesKindsAndEditCaptions)
{
    EXPECT_EQ(ArchiveTitleOfCaption("Archivio materiali "), "materiali");
    EXPECT_EQ(ArchiveTitleOfCaption("Materiali"), "");
    EXPECT_EQ(KindCaption(1, true, "materiale"), "Categoria");
    EXPECT_EQ(KindCaption(2, false, "érba"), "Érba");
    EXPECT_EQ(EditCaption(2, true, false, "soggetto"), "Inserimento nuovo soggetto");
    EXPECT_EQ(EditCaption(1, true, true, "soggetto"), "Inserimento nuova categoria");
    EXPECT_EQ(EditCaption(2, false, false, "soggetto"), "Modifica soggetto");
    EXPECT_EQ(EditCaption(1, false, true, "soggetto"), "Modifica categoria");
    EXPECT_THROW(KindCaption(0, true, "x"), EAssertionFailed);
    for (int kind : {1, 2, 3}) EXPECT_FALSE(CanImportKind(kind)) << kind;
    EXPECT_TRUE(CanImportKind(8));
}

TEST(InputChecks, EmptyValuesAreRefusedWithTheirMessage)
{
    EXPECT_EQ(CheckInputValue(""), "Inserire la descrizione.");
    EXPECT_EQ(CheckInputValue("Muro"), "");
    struct Case {
        bool nameVisible;
        const char *cognome, *nome, *message;
    };
    for (const Case &c : {Case {true, "", "Anna", "Inserire il cognome."}, Case {true, "Rossi", "", "Inserire il nome."},
                          Case {true, " ", " ", ""}, Case {false, "", "", "Inserire la categoria."},
                          Case {false, "Clienti", "", ""}}) {
        SCOPED_TRACE(std::string(c.cognome) + "|" + c.nome);
        EXPECT_EQ(CheckInputSoggetto(c.nameVisible, c.cognome, c.nome), c.message);
    }
}

TEST(Soggetti, KindsAndNames)
{
    EXPECT_EQ(NewSoggettoKind(1), 2);
    EXPECT_EQ(NewSoggettoKind(2), 8);
    EXPECT_EQ(NewSoggettoKind(8), 8);
    EXPECT_EQ(SoggettoName("Rossi", "Anna"), "Rossi Anna");
    EXPECT_EQ(SoggettoName("Acme srl", ""), "Acme srl ");
    try {
        SoggettoName("  ", "");
        FAIL() << "a blank name is accepted";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Inserire un nome valido.");
    }
}

namespace {
struct Checks : TVerificaDatiRules {
    std::function<void(Checks &)> run;
    void RunChecks(TDocumentBase *) override { run(*this); }
};
} // namespace

TEST(VerificaDati, LocationsRowsAndLight)
{
    TreeTableDb db {"verifica"};
    int edificio = db.Add(Variant::Null(), 1, "Edificio", 1);
    int zona = db.Add(edificio, 2, "Zona 1", 1);
    int locale = db.Add(zona, 8, "Locale", 1);
    auto table = db.OpenTable();
    TDataSource source;
    TDBVirtualTree tree;
    tree.KeyFieldName = "ID";
    tree.ParentFieldName = "ParentID";
    tree.TextFieldName = "Nome";
    source.SetDataSet(table.get());
    tree.SetDataSource(&source);

    Checks checks;
    checks.run = [&](Checks &c) {
        c.AddCheck(c.Importanti, locale, "Superficie", "Superficie mancante");
        c.AddCheck(c.Importanti, locale, "Superficie", "Superficie mancante");
        c.AddCheck(c.Importanti, locale, "Volume", "Volume mancante");
        c.CheckRequired(Variant("  "), c.Importanti, zona, "Nome", "Nome mancante");
        c.CheckRequired(Variant("ok"), c.Importanti, zona, "Altro", "non aggiunto");
    };
    checks.Prepare(nullptr, &tree, nullptr);
    ASSERT_EQ(checks.Importanti.Rows().size(), 3u) << "one item and check is listed once";
    EXPECT_EQ(checks.Importanti.Rows()[0].Localizzazione, "Zona 1\\Locale");
    EXPECT_EQ(checks.Importanti.Rows()[2].Localizzazione, "Zona 1");
    EXPECT_EQ(checks.GetItemLocation(999), "");

    struct Light {
        bool essential, important;
        int outcome;
    };
    for (const Light &l : {Light {false, false, 3}, Light {false, true, 2}, Light {true, true, 1}}) {
        checks.run = [&](Checks &c) {
            if (l.essential) c.AddCheck(c.Essenziali, locale, "A", "a");
            if (l.important) c.AddCheck(c.Importanti, locale, "B", "b");
        };
        checks.Prepare(nullptr, &tree, nullptr);
        EXPECT_EQ(checks.Outcome, l.outcome);
        std::vector<int> frames {checks.LightFrame};
        for (int i = 0; i < 3; ++i) {
            checks.Tick();
            frames.push_back(checks.LightFrame);
        }
        EXPECT_EQ(frames, (std::vector<int> {l.outcome, 0, l.outcome, 0}));
    }

    EXPECT_FALSE(checks.SelectRow({0, "A", "", ""}));
    EXPECT_EQ(checks.SelectedID, -1);
    EXPECT_TRUE(checks.SelectRow({locale, "A", "", ""}));
    EXPECT_EQ(checks.SelectedID, locale);
    EXPECT_EQ(checks.SelectedCheck, "A");
}

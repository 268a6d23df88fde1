/*
 * Supplies the fixture on which tests of the accounting rules are built. Each test starts from the
 * document set up by DocumentFixture, adds nodes to Contabilizzazione_Tree, then posts rows keyed
 * by those nodes' IDs so that the rules run. Exec and the Stored helpers write by SQL instead, to
 * set a starting state without the rules. Results are read back by queries on the connection, so
 * checks see the stored values.
 */
#pragma once
// A new project document for the heat-cost accounting rules: look-ups on its
// connection, and accounting nodes and rows made through the document's
// datasets and their rules.

#include "DocumentTestSupport.h"

#include "lib/db/GenUtilsDB.h"

#include <string>
#include <vector>

namespace kelvo::document::testing {

// These are values of Tipo in Contabilizzazione_Tree. Some name a container and others the nodes
// under it: a generator, 55, is hung under the node of kind 211, and a season, 226, under 225.
inline constexpr int kGeneratore = 55;
inline constexpr int kGeneratori = 211;
inline constexpr int kValvole = 208;
inline constexpr int kContEdificio = 216;
inline constexpr int kContSubalterno = 217;
// The kind of an emitter's node plays no part in these rules.
inline constexpr int kEmitterNode = 218;
inline constexpr int kLocaliUsoCollettivo = 214;
inline constexpr int kLocaleUsoCollettivo = 215;
inline constexpr int kStagioni = 225;
inline constexpr int kStagione = 226;

struct ContabilizzazioneTest : DocumentFixture {
    void SetUp() override
    {
        DocumentFixture::SetUp();
        StoreGeneral("ID", 3);
    }
    Variant Value(const std::string &sql, const Variant &params = Variant())
    {
        return db::LookupValue(doc->Connection, sql, params);
    }
    int Count(const std::string &sql, const Variant &params = Variant()) { return Value(sql, params).AsInteger(); }
    // A NULL or empty value reads as false, so a flag never written cannot be told from one that
    // was cleared.
    bool Flag(const std::string &sql, const Variant &params = Variant())
    {
        const Variant v = Value(sql, params);
        return !v.IsNullOrEmpty() && v.AsBoolean();
    }
    double Number(const std::string &sql, const Variant &params = Variant())
    {
        return db::VarToFloatZero(Value(sql, params));
    }
    // Bypasses the datasets and their rules. A dataset already open does not show the change until
    // it is requeried.
    void Exec(const std::string &sql, const Variant &params = Variant())
    {
        db::ExecSQLParams(doc->Connection, sql, params);
    }
    // Returns the oldest node of the kind, which suits containers; NodesOfKind lists them all in
    // order of ID.
    int NodeOfKind(int kind) { return Count("SELECT MIN(ID) FROM Contabilizzazione_Tree WHERE Tipo = ?", kind); }
    std::vector<int> NodesOfKind(int kind)
    {
        std::vector<int> ids;
        auto q = db::NewSQLQuery(doc->Connection, "SELECT ID FROM Contabilizzazione_Tree WHERE Tipo = ? ORDER BY ID",
                                 kind);
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) ids.push_back(q->FieldByName("ID").AsInteger());
        return ids;
    }
    // Appends after the existing children: under a parent with two, the new node gets position 3.
    int Child(int parent, int kind, const std::string &nome)
    {
        return doc->AddContTreeNode(nome, parent, kind,
                                    Count("SELECT COUNT(*) FROM Contabilizzazione_Tree WHERE ParentID = ?", parent) + 1);
    }
    std::string AccountingResults() const { return doc->GetContabilizzazioneFileName(); }
    // The content is a bare root element, so it serves checks on the file's presence and not on
    // its figures.
    void PutAccountingResults() const { framework::testing::PutFile(AccountingResults(), "<contabilizzazione/>"); }

    // A generator node and row through the datasets and their rules.
    int NewGenerator(int tipologia, const Variant &fuel, bool heating, bool hotWater, bool other = false)
    {
        // The node is made first because the row takes its ID.
        const int id = Child(NodeOfKind(kGeneratori), kGeneratore, "Generatore");
        db::TQXDataSet &g = doc->Contabilizzazione_GeneratoriTermici;
        g.Append();
        g.FieldByName("ID").SetAsInteger(id);
        g.FieldByName("Tipologia").SetAsInteger(tipologia);
        g.FieldByName("Combustibile").SetValue(fuel);
        g.FieldByName("Climatizzazione").SetAsBoolean(heating);
        g.FieldByName("ACS").SetAsBoolean(hotWater);
        g.FieldByName("AltriUsi").SetAsBoolean(other);
        g.Post();
        return id;
    }
    void EditGenerator(int id, const std::string &field, const Variant &value)
    {
        db::TQXDataSet &g = doc->Contabilizzazione_GeneratoriTermici;
        // A fatal assertion leaves only this helper, so the calling test goes on without the edit.
        ASSERT_TRUE(g.Locate("ID", id));
        g.Edit();
        g.FieldByName(field).SetValue(value);
        g.Post();
    }
    // A fuel row through the dataset and its rules.
    int NewFuel(const std::string &nome)
    {
        db::TQXDataSet &f = doc->Contabilizzazione_Combustibili;
        f.Append();
        f.FieldByName("Nome").SetAsString(nome);
        f.Post();
        // No ID is set before the post, so it is read back from the row the dataset is still on.
        return f.FieldByName("ID").AsInteger();
    }
    // A fuel stored without the rules, every use cleared.
    int StoredFuel(int id)
    {
        // Every use starts at 0, so a use found set later was written by the rules.
        Exec("INSERT INTO Contabilizzazione_Combustibili (ID, Nome, Riscaldamento, ACS, AltriUsi, Elettrico) "
             "VALUES (?, 'Gasolio', 0, 0, 0, 0)",
             id);
        // The row was inserted by SQL, so the open dataset has to load it before the rules or a
        // test can use it.
        doc->Contabilizzazione_Combustibili.Requery();
        return id;
    }
    // Lets a test compare the three uses in one check. The Elettrico flag is not part of it.
    struct Uses {
        bool heating, hotWater, other;
        bool operator==(const Uses &o) const
        {
            return heating == o.heating && hotWater == o.hotWater && other == o.other;
        }
    };
    // The values are listed in the order of the fields of Uses; swapping two would still compile
    // and mix up the uses.
    Uses FuelUses(int fuel)
    {
        return {Flag("SELECT Riscaldamento FROM Contabilizzazione_Combustibili WHERE ID = ?", fuel),
                Flag("SELECT ACS FROM Contabilizzazione_Combustibili WHERE ID = ?", fuel),
                Flag("SELECT AltriUsi FROM Contabilizzazione_Combustibili WHERE ID = ?", fuel)};
    }
    // Seasons and rooms of collective use, each with its node.
    void StoreSeasons(int n)
    {
        // Child runs while the arguments are built, so each season's node exists before its row.
        // The names count from 1.
        for (int i = 0; i < n; ++i)
            Exec("INSERT INTO Contabilizzazione_ContStagioni (ID, S1cm) VALUES (?, 0)",
                 Child(NodeOfKind(kStagioni), kStagione, "Stagione " + std::to_string(i + 1)));
    }
    // Makes the node alone; the test adds the row itself. RoomNode does the same for a room.
    int SeasonNode() { return Child(NodeOfKind(kStagioni), kStagione, "Stagione"); }
    int RoomNode() { return Child(NodeOfKind(kLocaliUsoCollettivo), kLocaleUsoCollettivo, "Locale"); }
    void PostUnit(int unit, double quicli, double quiacs)
    {
        db::TQXDataSet &u = doc->Contabilizzazione_Subalterni;
        ASSERT_TRUE(u.Locate("ID", unit));
        u.Edit();
        u.FieldByName("Quicli").SetAsFloat(quicli);
        u.FieldByName("Quiacs").SetAsFloat(quiacs);
        u.Post();
    }
    // The unit is given twice, as the parent of the node and as ParentID in the row, and the two
    // must agree.
    int NewEmitter(int unit, double power)
    {
        const int id = Child(unit, kEmitterNode, "Radiatore");
        db::TQXDataSet &r = doc->Contabilizzazione_RadiatoriSubalterno;
        r.Append();
        r.FieldByName("ID").SetAsInteger(id);
        r.FieldByName("ParentID").SetAsInteger(unit);
        r.FieldByName("PotenzaTotale").SetAsFloat(power);
        r.Post();
        return id;
    }
    // Works on the accounting tree, so it takes IDs from Contabilizzazione_Tree and not from the
    // document's main tree.
    void DeleteNode(int id)
    {
        ASSERT_TRUE(doc->Contabilizzazione_Tree.Locate("ID", id));
        doc->Contabilizzazione_Tree.Delete();
    }
};

} // namespace kelvo::document::testing

/*
 * Checks how SalvaFatture reconciles the rows of an edited grid with the stored bills of one unit.
 * An in-memory map stands behind the storage interface, so each test can seed it, save a grid and
 * inspect the result directly. The grid is changed as well: inserted rows receive their new ID,
 * which makes the next save an update.
 */
#include "audit/Fatture.h"

#include <gtest/gtest.h>

#include <map>

using namespace kelvo::audit;

namespace {

// The bill table of the document, in memory: ID to (unit, row).
class Archivio : public IArchivioFatture {
public:
    std::map<int32_t, std::pair<int32_t, TRigaFattura>> Righe;
    // Starts above the small IDs the tests seed, so a new key cannot be mistaken for one of them.
    int32_t Prossimo = 100;

    std::vector<int32_t> IDSubalterno(int32_t Sub) override
    {
        std::vector<int32_t> out;
        for (const auto &[id, r] : Righe)
            if (r.first == Sub) out.push_back(id);
        return out;
    }
    // False reports that the ID is no longer stored, the case in which the save has to insert the
    // row instead. The owning unit is left as it was.
    bool Aggiorna(int32_t ID, const TRigaFattura &Riga) override
    {
        auto it = Righe.find(ID);
        if (it == Righe.end()) return false;
        it->second.second = Riga;
        return true;
    }
    int32_t Aggiungi(int32_t Sub, const TRigaFattura &Riga) override
    {
        Righe[Prossimo] = {Sub, Riga};
        return Prossimo++;
    }
    void Elimina(int32_t ID) override { Righe.erase(ID); }
};

// An ID of 0 marks a bill not stored yet, as an empty ID does.
TRigaFattura Bolletta(std::optional<int32_t> ID, double Costo)
{
    TRigaFattura r;
    r.ID = ID;
    r.DataInizio = 46023;
    r.DataFine = 46053;
    r.Costo = Costo;
    return r;
}

} // namespace

TEST(SalvaFatture, RigheVuoteNonSalvateESoloDataInizioSi)
{
    Archivio a;
    TRigaFattura vuota;
    TRigaFattura soloInizio;
    soloInizio.DataInizio = 46023;
    std::vector<TRigaFattura> griglia{vuota, soloInizio};
    SalvaFatture(a, 5, griglia);
    ASSERT_EQ(a.Righe.size(), 1u);
    EXPECT_EQ(griglia[1].ID, a.Righe.begin()->first);
    EXPECT_FALSE(griglia[0].ID.has_value());
    const TRigaFattura &stored = a.Righe.begin()->second.second;
    EXPECT_EQ(stored.DataInizio, 46023.0);
    EXPECT_FALSE(stored.Costo.has_value());
}

TEST(SalvaFatture, AggiornaAggiungeEEliminaSoloDelSubalterno)
{
    Archivio a;
    a.Righe[1] = {5, Bolletta(1, 100)};
    a.Righe[2] = {5, Bolletta(2, 200)};
    a.Righe[3] = {6, Bolletta(3, 300)};  // another unit: untouched
    // Bill 2 was deleted in the grid, bill 1 edited, one new from the archive (ID 0).
    std::vector<TRigaFattura> griglia{Bolletta(1, 150), Bolletta(0, 80)};
    SalvaFatture(a, 5, griglia);
    EXPECT_EQ(a.Righe.count(2), 0u);
    ASSERT_EQ(a.Righe.count(1), 1u);
    EXPECT_EQ(a.Righe[1].second.Costo, 150.0);
    ASSERT_EQ(a.Righe.count(3), 1u);
    ASSERT_TRUE(griglia[1].ID.has_value());
    // If the new ID were not a key, operator[] would add an entry with unit 0 and this check would
    // fail.
    EXPECT_EQ(a.Righe[*griglia[1].ID].first, 5);
    // Bill 1, the other unit's bill 3 and the new one.
    EXPECT_EQ(a.Righe.size(), 3u);

    // Saving again stores nothing twice.
    SalvaFatture(a, 5, griglia);
    EXPECT_EQ(a.Righe.size(), 3u);
}

// A row that has an ID but no values counts as deleted: it is neither skipped nor saved as a blank
// bill.
TEST(SalvaFatture, BollettaSvuotataEliminata)
{
    Archivio a;
    a.Righe[1] = {5, Bolletta(1, 100)};
    TRigaFattura svuotata;
    svuotata.ID = 1;
    std::vector<TRigaFattura> griglia{svuotata};
    SalvaFatture(a, 5, griglia);
    EXPECT_TRUE(a.Righe.empty());
}

TEST(SalvaFatture, IDNonPiuInTabellaDiventaNuovo)
{
    Archivio a;
    std::vector<TRigaFattura> griglia{Bolletta(77, 10)};
    SalvaFatture(a, 5, griglia);
    ASSERT_EQ(a.Righe.size(), 1u);
    // The row gets a fresh key, here 100, instead of keeping the stale one.
    EXPECT_NE(*griglia[0].ID, 77);
}

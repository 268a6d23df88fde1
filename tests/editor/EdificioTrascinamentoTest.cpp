// Where a dragged node of the project tree may land, within the tree and
// from an import palette.

#include "editor/EdificioTrascinamento.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo::editor;

namespace {

using E = TEffettoDrop;
// Short names keep each table row on one line. No is the refused drop, which is the value the
// checks below test for before they look at the position.
constexpr TEffettoDrop No = E::Nessuno, Copia = E::Copia, Sposta = E::Sposta;

// One row of the table. A node is written as ID, kind, parent ID, parent kind, so {10, 125, 5,
// 124} is node 10 of kind 125 under node 5 of kind 124. The parent's kind matters as much as the
// node's own, because the same zone gets different answers depending on where it comes from.
struct Caso {
    const char *Descrizione;
    TNodoTrascinato Sorgente;  // ID, kind, parent ID, parent kind
    TNodoTrascinato Destinazione;
    TEffettoDrop Chiesto;
    TEffettoDrop Effetto;      // the answer
    // True when the node lands as a child of the target, false when it lands beside it as a
    // sibling. For a refused drop the value has no meaning and is not compared.
    bool Dentro;
};

// Turns a result into text so that one comparison covers effect and position and a failure prints
// both. An accepted drop with effect 1 inside the target gives "1 dentro". A refused one gives the
// bare number, so its Dentro cannot make a test fail.
std::string Testo(const TEsitoDrop &e)
{
    return std::to_string(int(e.Effetto)) + (e.Accettato() ? (e.Dentro ? " dentro" : " accanto") : "");
}

} // namespace

TEST(RegolaDrop, WithinTheTree)
{
    // Rows often come in pairs that differ in one value. Zone 10, under a unit, can be moved into
    // folder 20 but not copied there, while zone 22, already under that folder, can be copied
    // beside its neighbour but not into a unit. The last row drops node 70 on its own ID and is
    // refused.
    const Caso casi[] = {
        {"zone moved from a unit into the folder", {10, 125, 5, 124}, {20, 121, 1, 119}, Sposta, Sposta, true},
        {"zone copied from a unit into the folder", {10, 125, 5, 124}, {20, 121, 1, 119}, Copia, No, false},
        {"zone copied beside a zone of the folder", {10, 125, 5, 124}, {21, 122, 20, 121}, Copia, No, false},
        {"zone moved beside a zone of the folder", {10, 125, 5, 124}, {21, 122, 20, 121}, Sposta, Sposta, false},
        {"zone copied into another unit", {10, 125, 5, 124}, {6, 124, 3, 120}, Copia, Copia, true},
        {"zone of the folder copied beside one there", {22, 125, 20, 121}, {21, 122, 20, 121}, Copia, Copia, false},
        {"zone of the folder copied into a unit", {22, 125, 20, 121}, {6, 124, 3, 120}, Copia, No, false},
        {"zone on a building", {10, 125, 5, 124}, {3, 120, 2, 119}, Sposta, No, false},
        {"unheated zone into the folder", {30, 122, 20, 121}, {20, 121, 1, 119}, Copia, Copia, true},
        {"unheated zone into a unit", {30, 122, 20, 121}, {6, 124, 3, 120}, Sposta, No, false},
        {"room window beside one of its wall", {40, 130, 39, 127}, {41, 129, 39, 127}, Sposta, Sposta, false},
        {"room window beside one of another wall", {40, 130, 39, 127}, {42, 130, 38, 127}, Sposta, No, false},
        {"room window into its wall", {40, 130, 39, 127}, {39, 127, 35, 126}, Sposta, No, false},
        {"heating plant into its folder", {50, 117, 49, 116}, {49, 116, 1, 1}, Sposta, Sposta, true},
        {"heating plant beside another", {50, 117, 49, 116}, {51, 117, 49, 116}, Copia, Copia, false},
        {"heating plant into the electric plants", {50, 117, 49, 116}, {60, 114, 1, 1}, Sposta, No, false},
        {"heating plant into a plant", {50, 117, 49, 116}, {51, 117, 49, 116}, Sposta, Sposta, false},
        {"generator into a plant", {52, 55, 50, 117}, {51, 117, 49, 116}, Copia, Copia, true},
        {"generator into the plants folder", {52, 55, 50, 117}, {49, 116, 1, 1}, Copia, No, false},
        {"storage into a storage folder", {53, 56, 54, 118}, {55, 118, 51, 117}, Sposta, Sposta, true},
        {"room structure into an unheated room", {39, 127, 35, 126}, {36, 123, 30, 122}, Sposta, Sposta, true},
        {"heated room into an unheated zone", {35, 126, 10, 125}, {30, 122, 20, 121}, Sposta, No, false},
        {"dwelling unit into a building", {5, 124, 3, 120}, {4, 120, 2, 119}, Sposta, Sposta, true},
        {"building beside a building", {3, 120, 2, 119}, {4, 120, 2, 119}, Copia, Copia, false},
        {"wall beside a wall of its folder", {70, 50, 69, 108}, {71, 50, 69, 108}, Sposta, Sposta, false},
        {"wall beside a floor's wall", {70, 50, 69, 108}, {72, 50, 68, 109}, Sposta, No, false},
        {"wall into its folder", {70, 50, 69, 108}, {69, 108, 1, 107}, Sposta, No, false},
        {"node on itself", {70, 50, 69, 108}, {70, 50, 69, 108}, Copia, No, false},
    };
    for (const Caso &c : casi) {
        // The empty braces pass a default context, meaning no palette, no replace mode and no
        // foreign tree, so the answer depends on the two nodes and the requested effect.
        const TEsitoDrop e = RegolaDrop(c.Sorgente, c.Destinazione, c.Chiesto, {});
        const TEsitoDrop atteso {c.Effetto, c.Effetto != No && c.Dentro};
        EXPECT_EQ(Testo(e), Testo(atteso)) << c.Descrizione;
    }
}

TEST(RegolaDrop, FromAnImportPalette)
{
    // There is no column for the requested effect here, since the loop asks for a move in each row
    // and expects either a copy or a refusal.
    struct CasoPalette {
        const char *Descrizione;
        TSorgentePalette Sorgente;
        // The palette decides where a structure of kind 50 may go. Item 901 enters folder 108 from
        // Pareti, lands beside a node under 109 from Solai, and is refused by 108 when the palette
        // is Altro.
        TTipoPalette Palette;
        TNodoTrascinato Trascinato, Destinazione;
        TEffettoDrop Effetto;
        bool Dentro;
    };
    const auto base = TSorgentePalette::ArchivioBase, documento = TSorgentePalette::Documento;
    const auto pareti = TTipoPalette::Pareti, solai = TTipoPalette::Solai, altro = TTipoPalette::Altro;
    const CasoPalette casi[] = {
        {"glazing of an archive on the glazings folder", base, altro, {900, 52, 800, 3}, {110, 110, 107, 107}, Copia, true},
        {"glazing of an archive on a window", base, altro, {900, 52, 800, 3}, {80, 53, 113, 113}, No, false},
        {"glazing of an archive beside a glazing", base, altro, {900, 52, 800, 3}, {81, 52, 110, 110}, Copia, false},
        {"wall of an archive into the walls folder", base, pareti, {901, 50, 800, 3}, {108, 108, 107, 107}, Copia, true},
        {"wall of an archive into the floors folder", base, pareti, {901, 50, 800, 3}, {109, 109, 107, 107}, No, false},
        {"floor of an archive beside a floor", base, solai, {901, 50, 800, 3}, {72, 50, 109, 109}, Copia, false},
        {"structure of a door palette", base, altro, {901, 50, 800, 3}, {108, 108, 107, 107}, No, false},
        {"wall of the document on a heated room", documento, pareti, {70, 50, 108, 108}, {35, 126, 10, 125}, Copia, true},
        {"wall of the document beside a room structure", documento, pareti, {70, 50, 108, 108}, {39, 127, 35, 126}, Copia,
         false},
        {"wall of the document into the walls folder", documento, pareti, {70, 50, 108, 108}, {108, 108, 107, 107}, No,
         false},
        {"window of the document on a room structure", documento, altro, {80, 53, 113, 113}, {39, 127, 35, 126}, Copia,
         true},
        {"window of the document beside a room window", documento, altro, {80, 53, 113, 113}, {40, 130, 39, 127}, Copia,
         false},
        {"window of the document on a room structure it refuses", documento, altro, {80, 53, 113, 113},
         {38, 127, 35, 126}, No, false},
        {"window of an archive into the windows folder", base, altro, {902, 53, 800, 3}, {113, 113, 107, 107}, Copia, true},
        {"window of an archive on a room structure", base, altro, {902, 53, 800, 3}, {39, 127, 35, 126}, No, false},
        {"bridge of the document beside a room element", documento, altro, {90, 54, 111, 111}, {40, 130, 39, 127}, Copia,
         false},
        {"generator into a heating plant", base, altro, {903, 55, 800, 3}, {51, 117, 49, 116}, Copia, true},
        {"electricity generator into an electric plant", base, altro, {904, 57, 800, 3}, {61, 115, 60, 114}, Copia, true},
        {"heating plant from a palette", documento, altro, {50, 117, 49, 116}, {49, 116, 1, 1}, No, false},
    };
    for (const CasoPalette &c : casi) {
        // A new context for each row, so that no setting carries over from the row before.
        TContestoDrop contesto;
        contesto.DaPalette = true;
        contesto.Sorgente = c.Sorgente;
        contesto.Palette = c.Palette;
        // Stands in for the check on the target structure and accepts ID 39 alone. That is why the
        // window goes into structure 39 and is refused by 38, although both nodes have the same
        // kind and the same parent.
        contesto.StrutturaAccettata = [](int id) { return id == 39; };
        // A palette always copies, whatever the user asks.
        const TEsitoDrop e = RegolaDrop(c.Trascinato, c.Destinazione, Sposta, contesto);
        EXPECT_EQ(Testo(e), Testo({c.Effetto, c.Effetto != No && c.Dentro})) << c.Descrizione;
    }
}

TEST(RegolaDrop, InReplaceModeOnlyTheReplacedNodeTakesTheDrop)
{
    TContestoDrop c;
    c.DaPalette = true;
    c.Sorgente = TSorgentePalette::Documento;
    c.Sostituzione = true;
    // Node 40 is the one being replaced. Dropping the window on it answers "dentro", whereas the
    // palette table above expects "accanto" for the same two nodes outside replace mode.
    c.IDSostituito = 40;
    const TNodoTrascinato finestra {80, 53, 113, 113};
    EXPECT_EQ(Testo(RegolaDrop(finestra, {40, 130, 39, 127}, Copia, c)), "1 dentro");
    // Node 41 has the same kind and parent as node 40, so its ID is the one thing that gets it
    // refused. Node 39, the parent of both, is refused as well.
    EXPECT_FALSE(RegolaDrop(finestra, {41, 130, 39, 127}, Copia, c).Accettato());
    EXPECT_FALSE(RegolaDrop(finestra, {39, 127, 35, 126}, Copia, c).Accettato());
}

TEST(RegolaDrop, ADragFromAnUnrelatedTreeIsRefused)
{
    TContestoDrop c;
    // The two nodes are those of the "generator into a plant" row, which accepts the copy, so the
    // refusal here can come from this flag alone.
    c.AltroAlbero = true;
    EXPECT_FALSE(RegolaDrop({52, 55, 50, 117}, {51, 117, 49, 116}, Copia, c).Accettato());
}

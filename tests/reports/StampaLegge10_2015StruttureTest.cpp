// The opaque structures of the 2015 technical report: thermal data and
// limits, layers, the condensation months with their pictures, and the
// summer checks of surface mass and periodic transmittance.

#include "reports/Legge10_2015Prova.h"

#include "engine/envelope/Glaser.h"
#include "engine/envelope/Strutture.h"
#include "framework/KelvoUtils.h"

#include <cmath>
#include <limits>

namespace kelvo::editor {
namespace {

using engine::TUNIDivisorio;
using reports::TStampaLegge10_2015;
using testing::Legge10_2015;

// Fixture for the opaque structures. SetUp finds the wall and the roof, Item leads from a
// structure's ID to its certification item, and PareteCondensante with RipristinaStrati writes and
// restores the layers of a condensing wall. The tests change either the database or the items held
// by the engine and then call a Fill method, since it is the fill that carries a change into the
// report's rows.
class Strutture2015 : public Legge10_2015 {
public:
    // Database IDs, 0 until SetUp has run. They serve Locate, Item and the SQL parameters alike.
    int parete = 0, tetto = 0;
    void SetUp() override
    {
        Legge10_2015::SetUp();
        // Type 0 is the wall and type 6 the roof. The query has no ORDER BY, so it names a
        // definite row only while the document holds a single structure of the type.
        parete = Valore("SELECT ID FROM Strutture WHERE Tipologia = 0").AsInteger();
        tetto = Valore("SELECT ID FROM Strutture WHERE Tipologia = 6").AsInteger();
    }
    // The certification lists its items by index, so the ID is searched for one by one. The first
    // match is returned.
    engine::IUNICertificazioneStrutturaPtr Item(TStampaLegge10_2015 &r, int ID)
    {
        auto strutture = r.Certificazione->GetStrutture();
        for (int i = 0; i < strutture->GetCount(); ++i)
            if (strutture->GetItem(i)->GetStruttura()->GetID() == ID) return strutture->GetItem(i);
        // ADD_FAILURE marks the test as failed but does not leave it, so the null reaches the
        // caller. An ASSERT cannot stand here, because it returns void from the function it is
        // used in.
        ADD_FAILURE() << "structure " << ID;
        return nullptr;
    }
    // Insulation inside, a vapour-tight skin outside: in damp rooms the
    // wall condenses in winter.
    void PareteCondensante()
    {
        // The materials come first, as the layer rows refer to their IDs. The vapour resistance
        // climbs from 1 x 0.10 = 0.1 m of equivalent air in the insulation to 2000 x 0.02 = 40 m
        // in the slab, so vapour that passes the first is held back by the second.
        InserisciMateriali();
        const int isolante = 9201, lastra = 9202;
        // Thickness is in centimetres in this table and in metres in the engine's layer: 10 here
        // is 0.10 there.
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, ?, 1, 10)",
               Variant::Array({Variant(parete), Variant(isolante)}));
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, ?, 2, 2)",
               Variant::Array({Variant(parete), Variant(lastra)}));
        Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04, Dati_Produttore = 0 WHERE ID = ?", parete);
        Generali({{"URInterna", 90.0}});
        materiali_ = {isolante, lastra};
    }
    void InserisciMateriali()
    {
        // The count is read again before each insert. With neither row present it goes from 0 to 1
        // and both statements run; with both present it is 2 and neither does, so the method can
        // be called twice.
        for (const char *sql : {"INSERT INTO Materiali (ID, Nome, Lambda, Densita, Mu, CaloreSpecifico, Scenario) "
                                "VALUES (9201, 'Fibra di legno', 0.04, 50, 1, 2100, 0)",
                                "INSERT INTO Materiali (ID, Nome, Lambda, Densita, Mu, CaloreSpecifico, Scenario) "
                                "VALUES (9202, 'Lastra ceramica', 1.0, 2300, 2000, 840, 0)"})
            if (Valore("SELECT COUNT(*) FROM Materiali WHERE ID IN (9201, 9202)").AsInteger() < 2) Esegui(sql);
    }
    // Puts back the rows of the condensing wall for the layers the engine holds. It relies on
    // materiali_, so PareteCondensante has to run before it.
    void RipristinaStrati(engine::IUNIStruttura &S)
    {
        // Deleting both materials brings the count in InserisciMateriali to 0, so both are written
        // anew with the names and values the test expects.
        Esegui("DELETE FROM Materiali WHERE ID IN (9201, 9202)");
        InserisciMateriali();
        for (int i = 0; i < S.GetStrati()->GetCount(); ++i) {
            const auto l = S.GetStrati()->GetItem(i);
            // A layer whose row is still there is left alone; a second insert would repeat its ID.
            if (Valore("SELECT COUNT(*) FROM Strutture_Strati WHERE ID = ?", l->GetID()).AsInteger() > 0) continue;
            // The row takes the ID of the engine's layer instead of a new one, so that the two
            // match again. Index i gives position i + 1, and the thickness goes back from metres
            // to centimetres: 0.02 x 100 = 2.
            Esegui("INSERT INTO Strutture_Strati (ID, ID_Struttura, ID_Materiale, Posizione, Spessore) "
                   "VALUES (?, ?, ?, ?, ?)",
                   Variant::Array({Variant(l->GetID()), Variant(parete), Variant(materiali_[size_t(i)]),
                                   Variant(i + 1), Variant(l->GetSpessore() * 100)}));
        }
    }
    // Material IDs in the order of the layers: entry 0 belongs to position 1. RipristinaStrati
    // reads entry i for layer i, so the order must follow Posizione.
    std::vector<int> materiali_;
};

// The fields of the structure are checked on the first fill. The layer rows are then restored, the
// record is entered again for its details, and the purge comes last because it deletes the record.
TEST_F(Strutture2015, CondensingWallListsItsLayersAndMonthsFromTheStartOfTheBalance)
{
    PareteCondensante();
    auto r = Riempi();
    ASSERT_TRUE(r->Strutture.Locate("ID", Variant(parete)));
    const auto item = Item(*r, parete);
    ASSERT_TRUE(item && item->HasCondensate());
    const int inizio = int(item->GetMesePartenza());
    // The month indexes both name tables below as inizio - 1, so a value outside 1 to 12 has to
    // stop the test before it reads past their twelve entries.
    ASSERT_GE(inizio, 1);
    ASSERT_LE(inizio, 12);
    const char *const mesi[] = {"Gennaio", "Febbraio", "Marzo",  "Aprile",  "Maggio",   "Giugno",
                                "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    // The preposition is "ad" before a vowel (aprile, agosto, ottobre) and "a" elsewhere, hence a
    // table of whole phrases and not one prefix for the names above.
    const char *const preposizioni[] = {"a gennaio", "a febbraio", "a marzo",     "ad aprile",  "a maggio",   "a giugno",
                                        "a luglio",  "ad agosto",  "a settembre", "ad ottobre", "a novembre", "a dicembre"};
    EXPECT_EQ(r->Strutture.FieldByName("condInt").AsString(),
              std::string("La struttura è soggetta a fenomeni di condensa interstiziale (inizia ") +
                  preposizioni[inizio - 1] + ")");
    EXPECT_EQ(r->Strutture.FieldByName("Tipo").AsString(), "Struttura verticale esterna");
    EXPECT_EQ(r->Strutture.FieldByName("Verso").AsString(), "dall'interno verso l'esterno");
    EXPECT_DOUBLE_EQ(r->Strutture.FieldByName("Spessore").AsFloat(), item->GetStruttura()->GetSpessore() * 100);
    ASSERT_EQ(item->GetStruttura()->GetStrati()->GetCount(), 2);
    // PurgeStrutture goes by this flag: rows where it is false are removed.
    EXPECT_TRUE(r->Strutture.FieldByName("Glaser").AsBoolean());

    // Creating the report writes the document's cached material and layer
    // rows back over the ones inserted here: give the engine's layers their
    // rows again.
    RipristinaStrati(*item->GetStruttura());
    // Moving to the record fills its layers, its months and both pictures.
    r->Strutture.First();
    ASSERT_TRUE(r->Strutture.Locate("ID", Variant(parete)));
    ASSERT_EQ(r->Strati.RecordCount(), 2);
    r->Strati.First();
    EXPECT_EQ(r->Strati.FieldByName("N").AsInteger(), 1);
    EXPECT_EQ(r->Strati.FieldByName("Descrizione").AsString(), "Fibra di legno");
    EXPECT_NEAR(r->Strati.FieldByName("Spessore").AsFloat(), 10, 1e-9);
    EXPECT_NEAR(r->Strati.FieldByName("Lambda").AsFloat(), 0.04, 1e-12);
    // A layer described by its conductivity leaves the conductance empty. The air gap in the next
    // test is the opposite case.
    EXPECT_TRUE(r->Strati.FieldByName("Conduttanza").IsNull());
    // Perm is 193 divided by the layer's Mu: 193 for Mu 1 here, 0.0965 for Mu 2000 in the next
    // row, 19.3 for Mu 10 in the next test.
    EXPECT_NEAR(r->Strati.FieldByName("Perm").AsFloat(), 193, 1e-9);
    r->Strati.Next();
    EXPECT_NEAR(r->Strati.FieldByName("Perm").AsFloat(), 193.0 / 2000, 1e-12);

    ASSERT_EQ(r->Glaser.RecordCount(), 12);
    // Twelve months from the start of the balance, titled in Italian.
    int m = inizio;
    for (r->Glaser.First(); !r->Glaser.Eof(); r->Glaser.Next()) {
        EXPECT_EQ(r->Glaser.FieldByName("Descrizione").AsString(), mesi[m - 1]);
        // The engine's series are read by calendar month and not by row number: with a start in
        // November the first row is compared with month 11.
        EXPECT_DOUBLE_EQ(r->Glaser.FieldByName("Te").AsFloat(), item->GetTe()->GetValue(m));
        EXPECT_DOUBLE_EQ(r->Glaser.FieldByName("Pi").AsFloat(), item->GetPi()->GetValue(m));
        EXPECT_DOUBLE_EQ(r->Glaser.FieldByName("Ma").AsFloat(), item->GetTotalAccumulatedMoisture(m));
        // Wraps from December to January: 11 gives 12, and 12 gives 0 + 1 = 1.
        m = m % 12 + 1;
    }
    EXPECT_FALSE(r->GlaserImage.empty());
    EXPECT_FALSE(r->ImmagineStruttura.empty());

    // The purge keeps the checked structures and refills nothing while it runs.
    item->SetVerificaGlaser(false);
    // The check was switched off on the engine's item only. Filling again brings that into the
    // Glaser field, without which the purge would keep the wall.
    r->FillStrutture();
    // The layers are emptied before the purge, so the count of 0 after it shows that no deletion
    // set off a refill on the way.
    r->Strati.Close();
    r->Strati.Open();
    r->PurgeStrutture();
    EXPECT_EQ(r->Strati.RecordCount(), 0);
    for (r->Strutture.First(); !r->Strutture.Eof(); r->Strutture.Next())
        EXPECT_NE(r->Strutture.FieldByName("ID").AsInteger(), parete);
}

// The wall gets three layers, both as rows and in the engine, and the middle one has no material.
// It is dropped from the table while the numbers still follow the position, so N goes from 1 to 3.
TEST_F(Strutture2015, ALayerWithoutItsMaterialKeepsItsNumber)
{
    auto r = Riempi();
    const auto item = Item(*r, parete);
    ASSERT_TRUE(item);
    // The rows are inserted once the report exists, because creating it writes the document's
    // cached materials and layers back to the tables.
    Esegui("INSERT INTO Materiali (ID, Nome, Lambda, Densita, Mu, CaloreSpecifico, Categoria, Ventilazione) "
           "VALUES (9001, 'Laterizio', 0.5, 800, 10, 840, 0, 0)");
    Esegui("INSERT INTO Materiali (ID, Nome, Conduttanza, Densita, Mu, CaloreSpecifico, Categoria, Ventilazione) "
           "VALUES (9002, 'Intercapedine', 5.555, 1, 0, 1000, 0, 0)");
    // Material 9999 is not inserted, which makes 9102 the layer without its material. The layer
    // IDs double as positions below, so they must rise in the wanted order.
    const struct {
        int ID, Materiale;
    } strati[] = {{9101, 9001}, {9102, 9999}, {9103, 9002}};
    const auto t = item->GetStruttura();
    t->GetStrati()->Clear();
    for (const auto &l : strati) {
        Esegui("INSERT INTO Strutture_Strati (ID, ID_Materiale, ID_Struttura, Posizione, Spessore) "
               "VALUES (?, ?, ?, ?, 5)",
               Variant::Array({Variant(l.ID), Variant(l.Materiale), Variant(parete), Variant(l.ID)}));
        // The engine's layer carries the same ID as the row just written, and the same thickness:
        // 0.05 m for the 5 cm of the row.
        auto strato = t->GetStrati()->Add();
        strato->SetID(l.ID);
        strato->SetSpessore(0.05);
        // The air gap is given by its conductance and has no conductivity, so its Lambda field is
        // expected to be Null.
        if (l.Materiale == 9002)
            strato->SetConduttanza(5.555);
        else
            strato->SetConduttivita(0.5);
        strato->SetMu(l.Materiale == 9002 ? 0 : 10);
    }
    r->FillStrutture();
    r->Purging = true;  // position without the scroll event, then fill by hand
    ASSERT_TRUE(r->Strutture.Locate("ID", Variant(parete)));
    r->Purging = false;
    r->FillStrati();
    ASSERT_EQ(r->Strati.RecordCount(), 2);
    r->Strati.First();
    EXPECT_EQ(r->Strati.FieldByName("N").AsInteger(), 1);
    EXPECT_NEAR(r->Strati.FieldByName("Perm").AsFloat(), 19.3, 1e-12);
    r->Strati.Next();
    EXPECT_EQ(r->Strati.FieldByName("N").AsInteger(), 3) << "the missing material leaves a gap";
    EXPECT_TRUE(r->Strati.FieldByName("Lambda").IsNull());
    EXPECT_DOUBLE_EQ(r->Strati.FieldByName("Conduttanza").AsFloat(), 5.555);
    // Mu 0: an infinite permeability, printed "---".
    EXPECT_TRUE(std::isinf(r->Strati.FieldByName("Perm").AsFloat()));
}

// The cases work on one roof item, which keeps what earlier blocks set on it. A block that is
// moved may therefore start from other limits or another Uc.
TEST_F(Strutture2015, LimitsTransmittanceTextAndSurfaceCondensation)
{
    auto r = Riempi();
    const auto item = Item(*r, tetto);
    ASSERT_TRUE(item);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ulim2 wins when it holds a real limit; 0 or NaN falls back to Ulim, and when that is 0 too
    // the field is Null. So 0.30 with 0.34 gives 0.30, and NaN with 0.34 gives 0.34.
    struct Caso {
        double Ulim2, Ulim;
        bool Vuoto;
        double Atteso;
    };
    for (const Caso &c : {Caso{0.30, 0.34, false, 0.30}, Caso{0, 0.34, false, 0.34}, Caso{nan, 0.34, false, 0.34},
                          Caso{0, 0, true, 0}, Caso{nan, 0, true, 0}}) {
        item->SetUlim2(c.Ulim2);
        item->SetUlim(c.Ulim);
        r->FillStrutture();
        ASSERT_TRUE(r->Strutture.Locate("ID", Variant(tetto)));
        EXPECT_EQ(r->Strutture.FieldByName("Ulim").IsNull(), c.Vuoto) << c.Ulim2 << " " << c.Ulim;
        if (!c.Vuoto) {
            EXPECT_DOUBLE_EQ(r->Strutture.FieldByName("Ulim").AsFloat(), c.Atteso);
        }
    }
    EXPECT_EQ(r->Strutture.FieldByName("Tipo").AsString(), "Copertura");
    EXPECT_EQ(r->Strutture.FieldByName("Verso").AsString(), "dall'alto verso il basso");
    // U is a text field, already rounded and written with a decimal comma, so it is compared as a
    // string.
    EXPECT_EQ(r->Strutture.FieldByName("U").AsString(), "0,25");

    // Uc within 1e-8 of U: no note; beyond: the whole note.
    const double u = item->GetStruttura()->GetU();
    for (const auto &[uc, nota] : {std::pair{u + 5e-9, false}, std::pair{u + 0.02, true}}) {
        item->SetUc(uc);
        r->FillStrutture();
        ASSERT_TRUE(r->Strutture.Locate("ID", Variant(tetto)));
        EXPECT_EQ(r->Strutture.FieldByName("TipoTrasmittanza").AsString(),
                  nota ? "(valore massimo della media tra struttura e ponti termici)" : "");
    }

    // fRsi exactly at the largest monthly minimum is not subject to surface condensation.
    const double frsi = item->GetfRsi();
    for (const auto &[minimo, testo] :
         {std::pair{frsi, "La struttura non è soggetta a fenomeni di condensa superficiale."},
          std::pair{frsi + 0.01, "La struttura è soggetta a fenomeni di condensa superficiale."}}) {
        // The largest of the twelve minima decides, so one month is enough: January takes the
        // tested value and the others 0.
        for (int m = 1; m <= 12; ++m) item->GetfRsimin()->SetValue(m, m == 1 ? minimo : 0.0);
        r->FillStrutture();
        ASSERT_TRUE(r->Strutture.Locate("ID", Variant(tetto)));
        EXPECT_EQ(r->Strutture.FieldByName("condSup").AsString(), testo);
        EXPECT_DOUBLE_EQ(r->Strutture.FieldByName("fRSi").AsFloat(), frsi);
    }
    EXPECT_EQ(r->Strutture.FieldByName("condInt").AsString(),
              "La struttura non è soggetta a fenomeni di condensa interstiziale.");

    // A dividing roof bounds an unheated room.
    item->SetDivisorio(TUNIDivisorio::ueDivisorio);
    r->FillStrutture();
    ASSERT_TRUE(r->Strutture.Locate("ID", Variant(tetto)));
    EXPECT_EQ(r->Strutture.FieldByName("Tipo").AsString(), "Struttura esterna che delimita locali non riscaldati");

    // Excluded structures are listed but not counted.
    const int tutte = r->Strutture.RecordCount();
    // The template variable and the dataset agree as long as no structure is excluded; this fixes
    // the starting point for the count below.
    EXPECT_EQ(Int(*r, "StruttureCount"), tutte);
    item->GetStruttura()->SetEscludi(true);
    r->FillStrutture();
    if (item->GetStruttura()->GetEscludi()) {
        EXPECT_EQ(r->Strutture.RecordCount(), tutte);
        EXPECT_EQ(Int(*r, "StruttureCount"), tutte - 1);
        ASSERT_TRUE(r->Strutture.Locate("ID", Variant(tetto)));
        EXPECT_FALSE(r->Strutture.FieldByName("Glaser").AsBoolean());
    }
}

TEST_F(Strutture2015, InsulationDataComeFromTheStructureRow)
{
    Modifica(doc->Strutture, parete, {{"PosizioneIsolante", 2}, {"SpessoreIsolante", 8.0},
                                      {"DescrizioneIsolante", "Cappotto in EPS"}, {"Uante", 1.2}});
    auto r = Riempi();
    ASSERT_TRUE(r->Strutture.Locate("ID", Variant(parete)));
    // The position codes seen in these tests are 0 none, 1 outside, 2 inside and 3 in the cavity.
    // The wording depends on the type of structure as well, so one code reads differently on a
    // wall and on a roof.
    EXPECT_EQ(r->Strutture.FieldByName("PosizioneIsolante").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(r->Strutture.FieldByName("SpessoreIsolante").AsFloat(), 8.0);
    EXPECT_EQ(r->Strutture.FieldByName("DescrizioneIsolante").AsString(), "Cappotto in EPS");
    EXPECT_DOUBLE_EQ(r->Strutture.FieldByName("Uante").AsFloat(), 1.2);
    EXPECT_EQ(r->Strutture.FieldByName("Isolante").AsString(), "cappotto interno");
    // A roof insulated outside is insulated above its slab, not with a "cappotto".
    Modifica(doc->Strutture, tetto, {{"PosizioneIsolante", 1}});
    r->FillStrutture();
    ASSERT_TRUE(r->Strutture.Locate("ID", Variant(tetto)));
    EXPECT_EQ(r->Strutture.FieldByName("Isolante").AsString(), "all'estradosso (lato esterno)");
    // Without its row the four stay empty.
    ASSERT_TRUE(doc->Strutture.Locate("ID", parete));
    // Only the document's row goes. The certification still holds the structure, so it stays in
    // the report with these fields empty.
    doc->Strutture.Delete();
    r->FillStrutture();
    ASSERT_TRUE(r->Strutture.Locate("ID", Variant(parete)));
    EXPECT_TRUE(r->Strutture.FieldByName("DescrizioneIsolante").IsNull());
    EXPECT_TRUE(r->Strutture.FieldByName("Uante").IsNull());
}

// Without a typed position the layers tell where the insulation is, and how
// thick; "nessuno" only where no layer insulates.
TEST_F(Strutture2015, InsulationOfTheLayersWhereNoneIsTyped)
{
    using enum engine::TUNICategoriaMateriale;
    struct TStrato {
        engine::TUNICategoriaMateriale Categoria;
        double Spessore, Lambda;  // m, W/(mK)
    };
    // Conductivity alone does not settle what insulates: the wood-fibre board counts at 0.04
    // though it is filed under wood, while the air space must not count at 0.03.
    const TStrato intonaco{uecmIntonaci, 0.015, 0.7}, mattone{uecmMurature, 0.25, 0.4},
        forato{uecmMurature, 0.08, 0.4}, eps{uecmPlasticheCellulari, 0.07, 0.035},
        lana{uecmFibreMinerali, 0.06, 0.04}, fibraLegno{uecmLegnami, 0.08, 0.04},
        aria{uecmIntercapedini, 0.03, 0.03}, soletta{uecmCalcestruzzo, 0.2, 1.9};
    // The first layer is the inner one of a wall but the upper one of a roof. Insulation listed
    // first is therefore position 2 on the wall and position 1 on the roof. Two insulating layers
    // add up: 6 + 7 = 13 cm.
    const struct {
        const char *Caso;
        bool Tetto;
        std::vector<TStrato> Strati;  // a wall's from the inside, a roof's from the top
        int Posizione;
        const char *Testo;
        double Spessore;  // cm
    } casi[] = {
        {"insulated outside", false, {intonaco, mattone, eps, intonaco}, 1, "cappotto esterno", 7},
        {"insulated inside", false, {intonaco, eps, mattone, intonaco}, 2, "cappotto interno", 7},
        {"in the cavity", false, {intonaco, forato, lana, mattone}, 3, "intercapedine", 6},
        {"a wood-fibre board", false, {mattone, fibraLegno}, 1, "cappotto esterno", 8},
        {"two insulating layers", false, {intonaco, mattone, lana, eps}, 1, "cappotto esterno", 13},
        {"above the slab", true, {eps, soletta, intonaco}, 1, "all'estradosso (lato esterno)", 7},
        {"below the slab", true, {soletta, eps, intonaco}, 2, "all'intradosso (lato interno)", 7},
    };
    auto r = Riempi();
    for (const auto &k : casi) {
        const int id = k.Tetto ? tetto : parete;
        engine::IUNIStruttura &S = *Item(*r, id)->GetStruttura();
        // Five cases share the wall and two the roof, so the layers of the case before must go or
        // they would add to the new ones.
        S.GetStrati()->Clear();
        for (const TStrato &t : k.Strati) {
            auto l = S.GetStrati()->Add();
            l->SetCategoria(t.Categoria);
            l->SetSpessore(t.Spessore);
            l->SetConduttivita(t.Lambda);
        }
        r->FillStrutture();
        ASSERT_TRUE(r->Strutture.Locate("ID", Variant(id))) << k.Caso;
        EXPECT_EQ(r->Strutture.FieldByName("PosizioneIsolante").AsInteger(), k.Posizione) << k.Caso;
        EXPECT_EQ(r->Strutture.FieldByName("Isolante").AsString(), k.Testo) << k.Caso;
        EXPECT_NEAR(r->Strutture.FieldByName("SpessoreIsolante").AsFloat(), k.Spessore, 1e-9) << k.Caso;
    }

    // No layer insulates, an air space included.
    engine::IUNIStruttura &S = *Item(*r, parete)->GetStruttura();
    S.GetStrati()->Clear();
    for (const TStrato &t : {intonaco, mattone, aria, forato}) {
        auto l = S.GetStrati()->Add();
        l->SetCategoria(t.Categoria);
        l->SetSpessore(t.Spessore);
        l->SetConduttivita(t.Lambda);
    }
    r->FillStrutture();
    ASSERT_TRUE(r->Strutture.Locate("ID", Variant(parete)));
    EXPECT_EQ(r->Strutture.FieldByName("PosizioneIsolante").AsInteger(), 0) << "printed as \"nessuno\"";
}

// Gives the structure one layer of the density that makes its surface mass.
void Massa(engine::IUNIStruttura &S, double KgM2)
{
    // U is kept aside and set again after the layers are replaced, so that the structure changes
    // its mass and not its U.
    const double u = S.GetU();
    S.GetStrati()->Clear();
    auto l = S.GetStrati()->Add();
    l->SetSpessore(0.2);
    l->SetConduttivita(0.5);
    // Mass per square metre is density times thickness: 250 / 0.2 = 1250 kg/m3, and 1250 x 0.2
    // gives back 250.
    l->SetDensita(KgM2 / 0.2);
    l->SetCaloreSpecifico(840);
    l->SetMu(10);
    S.SetU(u);
    // Calcola runs last, so that the mass and the periodic transmittance are worked out from the
    // finished layer.
    S.Calcola();
}

TEST_F(Strutture2015, SummerChecksByMassOrPeriodicTransmittance)
{
    auto r = Riempi();
    const auto muro = Item(*r, parete), copertura = Item(*r, tetto);
    ASSERT_TRUE(muro && copertura);
    Massa(*muro->GetStruttura(), 250);
    Massa(*copertura->GetStruttura(), 250);
    ASSERT_NEAR(muro->GetStruttura()->GetMassa(), 250, 1e-9);
    const double limite = r->Engine->GetMassaSuperficialeLimite();
    ASSERT_DOUBLE_EQ(limite, 230);

    // Esterne and Esterne2 are the rows expected in the mass table and in the transmittance table.
    // With the mass check on, the wall at 250 is over 230 and goes to the first, the roof to the
    // second; with it off, both go to the second.
    struct Caso {
        bool VerificaMassa, Inerzia;
        int Esterne, Esterne2, CheckMuro;
    };
    // The national rules let mass verify walls only: the roof is always
    // judged by its periodic transmittance, where the inertia check runs;
    // where it does not, no verdict is printed.
    for (const Caso &c : {Caso{true, true, 1, 1, 0}, Caso{false, true, 0, 2, -1}, Caso{true, false, 1, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.VerificaMassa) + " " + std::to_string(c.Inerzia));
        muro->SetVerificaMassa(c.VerificaMassa);
        copertura->SetVerificaMassa(c.VerificaMassa);
        r->Certificazione->SetVerificaMasse(c.Inerzia);
        r->FillStruttureEsterne();
        ASSERT_EQ(r->StruttureEsterne.RecordCount(), c.Esterne);
        ASSERT_EQ(r->StruttureEsterne2.RecordCount(), c.Esterne2);
        if (c.Esterne) {
            r->StruttureEsterne.First();
            EXPECT_EQ(r->StruttureEsterne.FieldByName("N").AsInteger(), 1);
            EXPECT_EQ(r->StruttureEsterne.FieldByName("Descrizione").AsString(), "Parete esterna");
            EXPECT_DOUBLE_EQ(r->StruttureEsterne.FieldByName("Ms").AsFloat(), 250);
            EXPECT_DOUBLE_EQ(r->StruttureEsterne.FieldByName("Mslim").AsFloat(), 230);
        }
        int n = 0;
        for (r->StruttureEsterne2.First(); !r->StruttureEsterne2.Eof(); r->StruttureEsterne2.Next()) {
            EXPECT_EQ(r->StruttureEsterne2.FieldByName("N").AsInteger(), ++n);
            // The description tells wall from roof, so the test does not depend on the order of
            // the rows.
            const bool eMuro = r->StruttureEsterne2.FieldByName("Descrizione").AsString() == "Parete esterna";
            const auto s = eMuro ? muro->GetStruttura() : copertura->GetStruttura();
            const double lim = r->StruttureEsterne2.FieldByName("YIElim").AsFloat();
            EXPECT_DOUBLE_EQ(lim, eMuro ? 0.10 : 0.18);
            // A verdict needs both flags. It is then 1 while Y exceeds its limit by no more than
            // 1e-8 and 0 beyond that; in the other cases the code is -1.
            EXPECT_EQ(r->StruttureEsterne2.FieldByName("YIEcheck").AsInteger(),
                      c.VerificaMassa && c.Inerzia ? (s->GetY() - lim <= 1e-8 ? 1 : 0) : -1);
        }
    }

    // A wall just under the mass limit goes to the transmittance table.
    muro->SetVerificaMassa(true);
    Massa(*muro->GetStruttura(), 229.9);
    r->FillStruttureEsterne();
    EXPECT_EQ(r->StruttureEsterne.RecordCount(), 0);

    // The summer variables: the lightest wall and the largest Y of walls and roofs.
    copertura->SetVerificaMassa(true);
    EXPECT_NEAR(r->MinMassaPareti(), 229.9, 1e-9);
    EXPECT_DOUBLE_EQ(r->MaxYIEPareti(), muro->GetStruttura()->GetY());
    EXPECT_DOUBLE_EQ(r->MaxYIECoperture(), copertura->GetStruttura()->GetY());
    // No wall under the mass check.
    muro->SetVerificaMassa(false);
    // With no wall to compare, the minimum stays at its huge starting value and the maximum at 0;
    // neither is a measured result. No fill runs after the setter, so both methods read the
    // engine's items and not the tables.
    EXPECT_DOUBLE_EQ(r->MinMassaPareti(), 1.7e308);
    EXPECT_DOUBLE_EQ(r->MaxYIEPareti(), 0);
}

// The inner surface resistance stands for a direction of the heat flow, the
// layers are listed in an order of their own: a roof loses heat upward in
// winter, whatever the order its layers are listed in.
TEST_F(Strutture2015, TheInnerResistanceNamesItsFlowAndTheLayersTheirOrder)
{
    const int pavimento = Valore("SELECT ID FROM Strutture WHERE Tipologia = 2").AsInteger();
    auto r = Riempi();
    // Roof and floor share the order of the layers but not the flow, 0.10 upward against 0.17
    // downward, so neither text can be derived from the other.
    const struct {
        int ID;
        double Rsi;
        const char *Flusso, *Verso;
    } casi[] = {{parete, 0.13, "orizzontale", "dall'interno verso l'esterno"},
                {tetto, 0.10, "ascendente", "dall'alto verso il basso"},
                {pavimento, 0.17, "discendente", "dall'alto verso il basso"}};
    for (const auto &c : casi) {
        ASSERT_TRUE(r->Strutture.Locate("ID", Variant(c.ID))) << c.Flusso;
        EXPECT_NEAR(r->Strutture.FieldByName("RSi").AsFloat(), c.Rsi, 1e-12) << c.Flusso;
        EXPECT_EQ(r->Strutture.FieldByName("Flusso").AsString(), c.Flusso);
        EXPECT_EQ(r->Strutture.FieldByName("Verso").AsString(), c.Verso) << c.Flusso;
    }
}

// A slab on the ground enters the calculation with the equivalent U of the
// exchange with the ground, and without thermal bridges nothing corrects it.
// 100 m2 with 40 m of exposed perimeter: B' = 100 / (0,5 x 40) = 5 m; 0,30 m
// walls and ground of 2 W/mK over the floor's 0,32 W/m2K: dt = 0,3 + 2 / 0,32
// = 6,55 m > B', U = 2 / (0,457 x 5 + 6,55) = 0,22637 W/m2K. The simplified
// method takes 0,45 x 0,32 = 0,144 W/m2K.
TEST_F(Strutture2015, AFloorOnTheGroundPrintsTheEquivalentUOfTheExchange)
{
    const int pavimento = Valore("SELECT ID FROM Strutture WHERE Tipologia = 2").AsInteger();
    // The ground data belong to the rows that refer to the floor by StructID, not to the structure
    // itself, and the update reaches all of them.
    Esegui("UPDATE Stanze_Strutture SET TipoTerreno = 1, TipoIsolamento = 0, PerimetroPavimento = 40, "
           "SpessorePareti = 0.3 WHERE StructID = ?",
           pavimento);
    // CalcoloTerreno is false in both cases and only the kind of works differs, so it is
    // TipoIntervento that selects the method and, with it, the text in brackets.
    const struct {
        const char *Caso;
        int TipoIntervento;
        double U;
        const char *Metodo;
    } casi[] = {{"new building", 1, 2 / (0.457 * 5 + 6.55), "(UNI EN ISO 13370)"},
                {"no works", 0, 0.45 * 0.32, "(metodo semplificato)"}};
    for (const auto &c : casi) {
        Generali({{"TipoIntervento", c.TipoIntervento}, {"LambdaTerreno", 2.0}, {"CalcoloTerreno", false}});
        auto r = Riempi();
        ASSERT_TRUE(r->Strutture.Locate("ID", Variant(pavimento))) << c.Caso;
        // The U of the floor's own layers stays as it is in both cases; the exchange with the
        // ground goes to Ueq beside it.
        EXPECT_EQ(r->Strutture.FieldByName("U").AsString(), "0,32") << c.Caso;
        EXPECT_NEAR(r->Strutture.FieldByName("Ueq").AsFloat(), c.U, 1e-9) << c.Caso;
        EXPECT_EQ(r->Strutture.FieldByName("DescrizioneUeq").AsString(),
                  std::string("trasmittanza equivalente dello scambio con il terreno ") + c.Metodo);
        EXPECT_EQ(r->Strutture.FieldByName("TipoTrasmittanza").AsString(), "") << c.Caso;
        // The wall above it keeps the U of its layers.
        ASSERT_TRUE(r->Strutture.Locate("ID", Variant(parete)));
        EXPECT_TRUE(r->Strutture.FieldByName("Ueq").IsNull()) << c.Caso;
        EXPECT_EQ(r->Strutture.FieldByName("DescrizioneUeq").AsString(), "") << c.Caso;
    }
}

} // namespace
} // namespace kelvo::editor

// The "DataER.mdb" code lists on a fixture of made-up rows: the lists with
// their service filters (rows meant for every service included), the
// look-ups of municipality, class and section, and the refusals that name
// the file or the table.
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna.h"

#include <gtest/gtest.h>

#include "ArchivioERProva.h"
#include "lib/util/Exceptions.h"

namespace kelvo::certificates::emiliaromagna {
namespace {

// Reduces a list to its codes in the order received, so that one vector comparison checks which
// rows are there, which are left out and how they are sorted.
std::vector<int> IdDi(const std::vector<TVoceER> &v)
{
    std::vector<int> r;
    for (const auto &x : v) r.push_back(x.ID);
    return r;
}

TEST(ArchivioEmiliaRomagna, ElenchiConIFiltriDeiServizi)
{
    // Declared before the archive, so the archive object is destroyed first and the fixture
    // outlives it.
    prova::ArchivioERProva f;
    TArchiveEmiliaRomagna a(true);
    a.Open(f.file);
    // One case is a dataset name, the filter flag passed to Elenco and the codes expected in
    // order. ChiusureCoperturaOpache appears with both flags: unfiltered it gives 1, 2 and 6,
    // filtered it loses 6.
    struct Caso {
        const char *Dataset;
        bool Filtro;
        std::vector<int> Attesi;
    };
    const Caso casi[] = {
        // Code 1 is for every service (Null): it must be in every plant list.
        {"SistemaGenerazione", false, {1, 2, 4}},
        {"SistemaGenerazioneRaff", false, {1, 9}},
        {"SistemaGenerazioneACS", false, {1, 11}},
        {"SistemaDistribuzione", false, {1, 2}},
        {"SistemaDistribuzioneRaff", false, {1, 3}},
        {"SistemaRegolazione", false, {1, 3}},
        {"SistemaRegolazioneRaff", false, {1}},
        {"SistemaEmissione", false, {1, 5}},
        {"SistemaEmissioneRaff", false, {1, 8}},
        {"ChiusureCoperturaOpache", false, {1, 2, 6}},
        {"ChiusureCoperturaOpache", true, {1, 2}},
        {"ChiusureBasamento", true, {1, 2}},
        {"ChiusureVerticaliOpache", true, {1, 2}},
        {"SottoTipoMetodoCalcolo", false, {1}},
        {"TipologiaProduzioneACS", false, {1, 2}},
        {"DatiCatastaliSezioni", false, {71, 72}},
        {"InterventiMigliorativi", false, {1, 3, 9, 13}},
    };
    // The dataset name goes into the failure message, as the cases share one line.
    for (const Caso &c : casi) EXPECT_EQ(IdDi(a.Elenco(c.Dataset, c.Filtro)), c.Attesi) << c.Dataset;
    // With true the list equals the one Elenco gives for TipologiaProduzioneACS above; with false
    // code 2 drops out.
    EXPECT_EQ(IdDi(a.ElencoTipologiaProduzioneACS(true)), (std::vector<int> {1, 2}));
    EXPECT_EQ(IdDi(a.ElencoTipologiaProduzioneACS(false)), (std::vector<int> {1}));
    EXPECT_EQ(TArchiveEmiliaRomagna::Dataset().size(), 25u);
    // A name that is not a dataset raises EWarning instead of giving an empty list, which could
    // pass for a table without rows.
    EXPECT_THROW(a.Elenco("Tree"), EWarning);
    // Position 1 is the row with code 5, as in the SistemaEmissione case above.
    EXPECT_EQ(a.Elenco("SistemaEmissione")[1].Descrizione, "Emi inv 5 (prova)");
}

TEST(ArchivioEmiliaRomagna, RicercheDeiCodici)
{
    prova::ArchivioERProva f;
    TArchiveEmiliaRomagna a(true);
    a.Open(f.file);
    // These look-ups return plain integers, with 0 for "not found", where the 2015 archive returns
    // a null Variant.
    EXPECT_EQ(a.GetCodiceCatastaleID("A944"), 100);
    // A municipality of a province outside the region's competence, or unknown.
    EXPECT_EQ(a.GetCodiceCatastaleID("F205"), 0);
    // The quote and the OR are compared as part of the code, so no row matches.
    EXPECT_EQ(a.GetCodiceCatastaleID("Z000' OR '1'='1"), 0);
    // The flag selects between two sets of classes: "A" is 11 with true and 21 with false, while
    // "A+" is found with true only.
    EXPECT_EQ(a.GetClasseEnergeticaID("A+", true), 10);
    EXPECT_EQ(a.GetClasseEnergeticaID("A", true), 11);
    EXPECT_EQ(a.GetClasseEnergeticaID("A", false), 21);
    EXPECT_EQ(a.GetClasseEnergeticaID("A+", false), 0);
    // The letter alone is not enough: "B" is 72 in municipality 100 and unknown in 101, which has
    // no sections.
    EXPECT_EQ(a.GetSezioneID("B", 100), 72);
    EXPECT_EQ(a.GetSezioneID("B", 101), 0);
    EXPECT_EQ(a.Sezioni(100).size(), 2u);
    EXPECT_TRUE(a.Sezioni(101).empty());
    EXPECT_EQ(a.Descrizione("TipoMetodoCalcolo", Variant(2)), "Metodo 2 (prova)");
    // A code without a row and a null code both give an empty text, so a caller can print the
    // result without a check of its own.
    EXPECT_EQ(a.Descrizione("TipoMetodoCalcolo", Variant(7)), "");
    EXPECT_EQ(a.Descrizione("TipoMetodoCalcolo", Variant::Null()), "");
    // The reverse look-up returns a Variant, so a missing description is null and not 0.
    EXPECT_EQ(a.IDDaDescrizione("InterventiMigliorativi", "Altro").AsInteger(), 13);
    EXPECT_TRUE(a.IDDaDescrizione("InterventiMigliorativi", "Nessuno").IsNull());
    EXPECT_EQ(a.GetClass().GetFileName(), "DataER.mdb");
    EXPECT_EQ(a.GetClass().GetDisplayName(), "Archivio dati esportazione Emilia Romagna");
    ASSERT_EQ(TArchiveEmiliaRomagna::Titolo().size(), 24u);
    // Index 2 holds ID 1: the place in the list is not the code, and what is stored has to be the
    // ID.
    EXPECT_EQ(TArchiveEmiliaRomagna::Titolo()[2].ID, 1);
    EXPECT_EQ(TArchiveEmiliaRomagna::TitoloAbilitativo()[2].Descrizione, "Attività libera");
}

TEST(ArchivioEmiliaRomagna, RifiutiCheNominanoFileETabella)
{
    // The statement passed here leaves the fixture file without one table, which the second Open
    // must name.
    prova::ArchivioERProva f("DROP TABLE SistemaDiEmissione;");
    TArchiveEmiliaRomagna a(true);
    try {
        // The folder "manca" does not exist, so this attempt fails on the path and never gets to
        // the fixture file.
        a.Open((f.cartella / "manca" / "DataER.mdb").string());
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_NE(std::string(e.what()).find("DataER.mdb"), std::string::npos) << e.what();
    }
    try {
        a.Open(f.file);
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_NE(std::string(e.what()).find("SistemaDiEmissione"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kelvo::certificates::emiliaromagna

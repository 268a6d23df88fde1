// The Trento certificate as its dialog edits it, on the small test building
// calculated with the provincial rules: the plant summary, the owners of the
// certification, the subjects from the archive and what closing without
// saving leaves.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/trento/AttestatoPrestazioneTrento.h"
#include "editor/EdificioCalcolo.h"
#include "framework/MemData.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using editor::testing::kData2014;

class AttestatoTrento : public EdificioProva {
public:
    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"MetodoCalcolo", 6}, {"DataApplicazione", kData2014}});
        doc->Certificazioni.Locate("ID", certificazione);
    }
    void Calcola()
    {
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        doc->Certificazioni.Locate("ID", certificazione);
    }
    std::unique_ptr<TAttestatoPrestazioneTrento> Apri()
    {
        doc->Certificazioni.Locate("ID", certificazione);
        auto a = std::make_unique<TAttestatoPrestazioneTrento>(*doc);
        a->LoadData();
        return a;
    }
    static std::unique_ptr<framework::TMemData> Soggetto()
    {
        auto s = std::make_unique<framework::TMemData>();
        for (const char *f : {"CognomeSoggetto", "NomeSoggetto", "Indirizzo", "Telefono", "Fax", "Mail", "Titolo",
                              "Ordine/Iscrizione", "Codice_Fiscale"})
            s->CreateField(f, db::FieldType::String, 255);
        s->Open();
        s->AppendRecord({std::string("Verdi"), std::string("Anna"), std::string("Via Belenzani 1"),
                         std::string("0461 123"), std::string("0461 124"), std::string("anna@esempio.it"),
                         std::string("Architetto"), std::string("Ordine TN 9"), std::string("VRDNNA80A41L378Z")});
        s->First();
        return s;
    }
};

TEST_F(AttestatoTrento, WithoutHotWaterItsGroupHidesAndHeatingShowsItsFuelAndPower)
{
    {
        // Not calculated: the groups stay, empty, and the print is refused.
        auto a = Apri();
        // Heating and hot water; the Trento certificate has no cooling group.
        EXPECT_EQ(a->GruppoVisibile, (std::array<bool, 3>{true, true, false}));
        EXPECT_TRUE(a->Potenze[0].IsNull());
        EXPECT_FALSE(a->StampaChiude);
        EXPECT_THROW(a->CheckStampa(), EWarning);
    }
    Esegui("UPDATE Zone_Centrali SET Servizi = 1");
    Modifica(doc->DatiGenerali, Valore("SELECT ID FROM DatiGenerali").AsInteger(),
             {{"Indirizzo", std::string("Via Roma")}, {"Civico", std::string("3")}, {"CAP", std::string("38122")}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    auto a = Apri();
    EXPECT_TRUE(a->GruppoVisibile[0]);
    EXPECT_FALSE(a->GruppoVisibile[1]);
    EXPECT_EQ(a->Combustibili[0], "Gas naturale");
    EXPECT_NEAR(a->Potenze[0].AsFloat(), 24.0, 1e-9);
    EXPECT_TRUE(a->StampaChiude);
    EXPECT_EQ(a->IndirizzoEdificio, "Via Roma, 3 38122");
    EXPECT_EQ(a->Comune, "Milano");
}

TEST_F(AttestatoTrento, OnlyTheOwnersOfTheCertificationAreListedAndNewOnesBelongToIt)
{
    const Variant cartella = Valore("SELECT ParentID FROM Tree WHERE ID = ?", certificazione);
    const int altra = Oggetto(doc->Certificazioni, "Altra", cartella.AsInteger(), 149, 100, {});
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome) VALUES (?, 'Estranei')", altra);
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome) VALUES (?, 'Rossi')", certificazione);
    auto a = Apri();
    ASSERT_EQ(a->RigheProprietari.Count(), 1);
    EXPECT_EQ(a->RigheProprietari.Valore(0, "Cognome").AsString(), "Rossi");
    a->ImportOwner(*Soggetto());
    a->SaveData();
    EXPECT_EQ(Valore("SELECT IDCertificazione FROM Proprietari WHERE CodiceFiscale = 'VRDNNA80A41L378Z'").AsInteger(),
              certificazione);
    EXPECT_EQ(Valore("SELECT Count(*) FROM Proprietari WHERE IDCertificazione = ?", altra).AsInteger(), 1);
}

TEST_F(AttestatoTrento, TheBuilderFromTheArchiveFillsItsOwnColumnsOnly)
{
    auto a = Apri();
    a->ImportSubjectFromArchive("Costruttore", *Soggetto());
    a->ImportSubjectFromArchive("CognomeSoggettoCertificatore", *Soggetto());
    a->SaveData();
    const Variant c = Valore("SELECT Costruttore, IndirizzoCostruttore, TelefonoCostruttore, FAXCostruttore, "
                             "EmailCostruttore, DirettoreLavori, IndirizzoDirettoreLavori FROM Certificazioni WHERE ID = ?",
                             certificazione);
    EXPECT_EQ(c[0].AsString(), "Verdi Anna");
    EXPECT_EQ(c[1].AsString(), "Via Belenzani 1");
    EXPECT_EQ(c[2].AsString(), "0461 123");
    EXPECT_EQ(c[3].AsString(), "0461 124");
    EXPECT_EQ(c[4].AsString(), "anna@esempio.it");
    EXPECT_TRUE(c[5].IsNull());
    EXPECT_TRUE(c[6].IsNull());
    const Variant g = Valore("SELECT CognomeSoggettoCertificatore, NomeSoggettoCertificatore, TitoloSoggettoCertificatore, "
                             "OrdineSoggettoCertificatore FROM DatiGenerali");
    EXPECT_EQ(g[0].AsString(), "Verdi");
    EXPECT_EQ(g[1].AsString(), "Anna");
    EXPECT_EQ(g[2].AsString(), "Architetto");
    EXPECT_EQ(g[3].AsString(), "Ordine TN 9");
}

// What the owner and subject buttons write to the user's subjects archive:
// the owner's tax code, the builder's fax and the certifier's contacts (the
// project keeps no fax of the certifier).
TEST_F(AttestatoTrento, ExportedOwnersAndSubjectsKeepTheirTaxCodeAndFax)
{
    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    auto a = Apri();
    a->ImportOwner(*Soggetto());
    a->ImportSubjectFromArchive("Costruttore", *Soggetto());
    a->ImportSubjectFromArchive("CognomeSoggettoCertificatore", *Soggetto());
    const auto riga = [&](const std::string &nome) {
        return db::LookupValue(archivio->Connection,
                               "SELECT CognomeSoggetto, NomeSoggetto, Codice_Fiscale, Fax, Indirizzo, Tipo, Titolo "
                               "FROM Soggetti WHERE Nome = ?",
                               Variant(nome));
    };
    const std::string proprietario = a->EsportaSoggetto(*archivio, "");
    Variant r = riga(proprietario);
    ASSERT_TRUE(r.IsArray()) << proprietario;
    EXPECT_EQ(r[0].AsString(), "Verdi");
    EXPECT_EQ(r[1].AsString(), "Anna");
    EXPECT_EQ(r[2].AsString(), "VRDNNA80A41L378Z");
    EXPECT_EQ(r[5].AsInteger(), 8);

    // The builder's column holds "Verdi Anna": split at its first blank.
    const std::string costruttore = a->EsportaSoggetto(*archivio, "Costruttore");
    r = riga(costruttore);
    ASSERT_TRUE(r.IsArray()) << costruttore;
    EXPECT_EQ(r[0].AsString(), "Verdi");
    EXPECT_EQ(r[1].AsString(), "Anna");
    EXPECT_EQ(r[3].AsString(), "0461 124");
    EXPECT_EQ(r[4].AsString(), "Via Belenzani 1");
    EXPECT_TRUE(r[2].IsNullOrEmpty());

    const std::string certificatore = a->EsportaSoggetto(*archivio, "CognomeSoggettoCertificatore");
    r = riga(certificatore);
    ASSERT_TRUE(r.IsArray()) << certificatore;
    EXPECT_EQ(r[4].AsString(), "Via Belenzani 1");
    EXPECT_EQ(r[6].AsString(), "Architetto");
    // Three rows of one name, each its own.
    EXPECT_NE(proprietario, costruttore);
    EXPECT_NE(costruttore, certificatore);

    // Nothing to export without a name.
    a->AppendOwner();
    try {
        a->EsportaSoggetto(*archivio, "");
        FAIL();
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Nominativo del soggetto non specificata.\rImpossibile effettuare l'esportazione.");
    }
    a->CancelEdits();
}

TEST_F(AttestatoTrento, ClosingWithoutSavingLeavesTheDocumentAsItWas)
{
    Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome) VALUES (?, 'Rossi')", certificazione);
    const auto dump = [&] {
        std::string out;
        for (const char *t : {"DatiGenerali", "Certificazioni", "Proprietari", "Certificazioni_DatiCatastali"}) {
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            q->Open();
            for (q->First(); !q->Eof(); q->Next())
                for (const auto &f : q->Fields()) out += f->IsNull() ? "<null>;" : f->AsString() + ";";
        }
        return out;
    };
    const std::string prima = dump();
    doc->Certificazioni.Locate("ID", certificazione);
    TAttestatoPrestazioneTrento a(*doc);
    a.Execute([&] {
        a.SetTestoCertificazione("CodiceCertificato", "TN-1");
        a.SetTestoDatiGenerali("AnnoCostruzione", "1975");
        a.SetDatiIngresso(1);
        a.EliminaProprietario();
        a.SetDatoCatastale(a.AggiungiDatoCatastale(), "Foglio", "3");
        EXPECT_TRUE(a.Modified());
        a.CancelEdits();
    });
    EXPECT_EQ(dump(), prima);
}

} // namespace
} // namespace kelvo::certificates

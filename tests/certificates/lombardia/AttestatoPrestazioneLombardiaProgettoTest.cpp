// The Lombardy dialog's copy of the certificate data over the small test
// building: opening changes nothing in the tables, saving writes all of it,
// the request kinds follow the intervention, subjects go to the archive.

#include "editor/EdificioProva.h"

#include "certificates/lombardia/AttestatoPrestazioneLombardia.h"
#include "framework/dmArchiveSoggetti.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::certificates::lombardia;
using kelvo::editor::testing::EdificioProva;

class AttestatoLombardia : public EdificioProva {
protected:
    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"MetodoCalcolo", 2}});
    }
    // Every row of the tables the dialog edits, as text.
    std::string Tabelle()
    {
        std::string r;
        for (const char *t : {"DatiGenerali", "Certificazioni", "Edifici", "Subalterni", "Subalterni_Proprietari",
                              "Subalterni_Interventi"}) {
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            for (q->Open(); !q->Eof(); q->Next()) {
                r += t;
                for (const auto &f : q->Fields())
                    r += "|" + (f->Value().IsNullOrEmpty() ? std::string("<null>") : f->Value().AsString());
                r += "\n";
            }
        }
        return r;
    }
};

TEST(AttestatoLombardiaRegole, RequestKindsFollowTheIntervention)
{
    struct {
        int tipoIntervento;
        std::vector<int> codici;
    } casi[] = {{0, {1, 2, 5}}, {1, {0}}, {2, {0}}, {3, {3}}, {4, {3}}, {5, {0}}, {6, {4}}, {7, {1, 2, 5}}};
    for (const auto &c : casi) {
        std::vector<int> codici;
        for (const auto &r : RichiesteLombardia())
            if (IsRichiestaAllowed(c.tipoIntervento, r.Codice)) codici.push_back(r.Codice);
        EXPECT_EQ(codici, c.codici) << c.tipoIntervento;
    }
    EXPECT_EQ(GetSottoTipologiaField(2), "TipologiaImpianto");
    EXPECT_EQ(GetSottoTipologiaField(Variant::Null()), "");
    EXPECT_EQ(SottoTipologieInterventoLombardia(3).size(), 2u);
    EXPECT_EQ(NominativoProprietario({{"Tipo", 1}, {"Cognome", " Rossi "}, {"Nome", "Anna"}}), "Rossi Anna");
    EXPECT_EQ(NominativoProprietario({{"Tipo", 2}, {"Cognome", "Calore srl"}, {"Nome", "Anna"}}), "Calore srl");
}

TEST_F(AttestatoLombardia, OpeningWithoutSavingLeavesEveryTableAsItWas)
{
    Generali({{"TipoIntervento", 6}, {"APERichiesta", 1}});
    Esegui("INSERT INTO Subalterni_Interventi (ID_Subalterno, Anno, Descrizione) VALUES (?, 1990, 'Cappotto')",
           subalterno);
    const std::string prima = Tabelle();
    {
        TAttestatoPrestazioneLombardia a(*doc);
        a.Load();
        // The kind of the improvement and the request are the dialog's edits.
        EXPECT_TRUE(a.Modificato());
        EXPECT_EQ(a.Generali["APERichiesta"].AsInteger(), 2);
        EXPECT_EQ(a.RichiesteAmmesse(), std::vector<int> {2});
        ASSERT_EQ(a.Subalterni.at(subalterno).Interventi.size(), 1u);
        EXPECT_EQ(a.Subalterni.at(subalterno).Interventi[0]["Tipologia"].AsInteger(), 2);
        a.Imposta(a.Generali, "CognomeSoggettoCertificatore", "Verdi");
        a.NuovoProprietario(a.Subalterni.at(subalterno));
    }
    EXPECT_EQ(Tabelle(), prima);

    TAttestatoPrestazioneLombardia a(*doc);
    a.Load();
    a.Save();
    EXPECT_FALSE(a.Modificato());
    EXPECT_EQ(Valore("SELECT APERichiesta FROM DatiGenerali").AsInteger(), 2);
    EXPECT_EQ(Valore("SELECT Tipologia FROM Subalterni_Interventi").AsInteger(), 2);
}

TEST_F(AttestatoLombardia, AnAllowedRequestIsKeptAndNothingIsModified)
{
    Generali({{"TipoIntervento", 0}, {"APERichiesta", 3}});
    TAttestatoPrestazioneLombardia a(*doc);
    a.Load();
    EXPECT_FALSE(a.Modificato());
    EXPECT_EQ(a.Generali["APERichiesta"].AsInteger(), 3);
    EXPECT_EQ(a.RichiesteAmmesse(), (std::vector<int> {1, 3, 4}));
    // Setting the same value again is no change.
    a.Imposta(a.Generali, "APERichiesta", 3);
    EXPECT_FALSE(a.Modificato());
}

TEST_F(AttestatoLombardia, SavingWritesOwnersImprovementsAndUnitData)
{
    {
        TAttestatoPrestazioneLombardia a(*doc);
        a.Load();
        ASSERT_EQ(a.Certificazioni.size(), 1u);
        ASSERT_EQ(a.Certificazioni[0].Subalterni, std::vector<int> {subalterno});
        TSubalternoLombardia &s = a.Subalterni.at(subalterno);
        a.Imposta(a.NuovoProprietario(s), "Cognome", "Rossi");
        a.Imposta(a.NuovoProprietario(s), "Cognome", "Bianchi");
        a.Imposta(a.NuovoIntervento(s), "Anno", 2001);
        a.Imposta(s.Dati, "CodiceISTATAPE", "015146");
        a.Imposta(s.Dati, "AnnoAPE", "05");
        a.Imposta(a.Edifici.at(a.Certificazioni[0].Edifici.at(0)).Dati, "Foglio", "12");
        a.Imposta(a.Certificazioni[0].Dati, "NoteGeneriche", "nota");
        a.Save();
        // A second save after a deletion updates the rows the first one made.
        a.EliminaProprietario(s, 0);
        a.Imposta(s.Proprietari.at(0), "Nome", "Luca");
        a.Save();
    }
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Subalterni_Proprietari").AsInteger(), 1);
    EXPECT_EQ(Valore("SELECT Cognome FROM Subalterni_Proprietari WHERE ID_Subalterno = ?", subalterno).AsString(),
              "Bianchi");
    EXPECT_EQ(Valore("SELECT Nome FROM Subalterni_Proprietari WHERE ID_Subalterno = ?", subalterno).AsString(), "Luca");
    EXPECT_EQ(Valore("SELECT Tipo FROM Subalterni_Proprietari").AsInteger(), 1);
    EXPECT_EQ(Valore("SELECT TipologiaImpianto FROM Subalterni_Interventi WHERE Anno = 2001").AsInteger(), 1);
    EXPECT_EQ(Valore("SELECT AnnoAPE FROM Subalterni WHERE ID = ?", subalterno).AsString(), "05");
    EXPECT_EQ(Valore("SELECT Foglio FROM Edifici WHERE Foglio IS NOT NULL").AsString(), "12");
    EXPECT_EQ(Valore("SELECT NoteGeneriche FROM Certificazioni WHERE ID = ?", certificazione).AsString(), "nota");
    EXPECT_TRUE(doc->Connection.Modified());
}

TEST_F(AttestatoLombardia, NoCertificationIsAnExpectedFailure)
{
    Esegui("DELETE FROM Certificazioni_Subalterni");
    Esegui("DELETE FROM Certificazioni");
    TAttestatoPrestazioneLombardia a(*doc);
    try {
        a.Load();
        ADD_FAILURE() << "no warning";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Nessuna certificazione definita");
    }
}

TEST_F(AttestatoLombardia, SubjectsExportedTwiceGetTwoNamesACompanyOnlyItsName)
{
    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    const TRigaLombardia persona = {{"Tipo", 1}, {"Cognome", "Rossi"}, {"Nome", "Anna"}, {"CodiceFiscale", "X"},
                                    {"Telefono", "02"}};
    const std::string primo = EsportaSoggettoArchivio(*archivio, persona, "", true);
    const std::string secondo = EsportaSoggettoArchivio(*archivio, persona, "", true);
    EXPECT_EQ(primo, "Rossi Anna");
    EXPECT_NE(secondo, primo);
    const TRigaLombardia societa = {{"TipoResponsabile", 2}, {"CognomeResponsabile", "Calore srl"},
                                    {"NomeResponsabile", "Anna"}, {"PartitaIVAResponsabile", "12345678903"}};
    EXPECT_EQ(EsportaSoggettoArchivio(*archivio, societa, "Responsabile", false), "Calore srl");
    db::TADOConnection &c = archivio->Connection;
    EXPECT_EQ(db::LookupValue(c, "SELECT COUNT(*) FROM Soggetti WHERE Tipo = 8 AND ParentID = (SELECT ID FROM "
                                 "Soggetti WHERE Nome = 'Elementi esportati')")
                  .AsInteger(),
              3);
    EXPECT_EQ(db::LookupValue(c, "SELECT Partita_iva FROM Soggetti WHERE Nome = 'Calore srl'").AsString(),
              "12345678903");
    EXPECT_EQ(db::LookupValue(c, "SELECT Telefono FROM Soggetti WHERE Nome = ?", Variant(secondo)).AsString(), "02");
}

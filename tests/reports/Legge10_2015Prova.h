#pragma once
// The 2015 technical report on the small test building under the 2015 rules:
// calculate, create the report, fill it.

#include "editor/EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "framework/AppConf.h"
#include "reports/ReportsTestSupport.h"
#include "reports/dmStampaLegge10_2015.h"

namespace kelvo::editor::testing {

using reports::TStampaLegge10_2015;

class Legge10_2015 : public EdificioProva {
public:
    std::unique_ptr<framework::TAppConf> conf;
    void SetUp() override
    {
        EdificioProva::SetUp();
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
    }
    void TearDown() override
    {
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    void Calcola() { ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false)); }
    std::unique_ptr<TStampaLegge10_2015> Stampa()
    {
        if (!doc->Certificazioni.Active()) doc->Certificazioni.Open();
        EXPECT_TRUE(doc->Certificazioni.Locate("ID", certificazione));
        return framework::TPrintBase::Create<TStampaLegge10_2015>(*doc);
    }
    // Calculates, creates and fills the report.
    std::unique_ptr<TStampaLegge10_2015> Riempi()
    {
        Calcola();
        auto r = Stampa();
        r->FillVariables();
        return r;
    }
    static int Int(TStampaLegge10_2015 &r, const char *nome) { return r.EkRTF1.GetVariable(nome).AsInteger(); }
    static bool Flag(TStampaLegge10_2015 &r, const char *nome)
    {
        const Variant v = r.EkRTF1.GetVariable(nome);
        EXPECT_EQ(v.Type(), VarType::Boolean) << nome;
        return v.AsBoolean();
    }
    // The single line a one-paragraph template prints.
    static std::string Esegui1(TStampaLegge10_2015 &r, const std::string &code,
                               const std::vector<db::TDataSet *> &bande = {})
    {
        const auto righe =
            reports::testing::Lines(r.EkRTF1.Fill(reports::testing::Doc(reports::testing::P(reports::testing::F(code))), bande, "prova.rtf"));
        return righe.empty() ? std::string() : righe.front();
    }
    // Every row of the document's dataset, through the dataset (the
    // calculation writes the datasets back).
    void Tutti(db::TQXDataSet &dati, const Campi &campi)
    {
        if (!dati.Active()) dati.Open();
        for (dati.First(); !dati.Eof(); dati.Next()) {
            dati.Edit();
            Scrivi(dati, campi);
        }
    }
    void EscludiInvolucroDB()
    {
        Esegui("UPDATE Strutture SET Escludi = 1");
        Esegui("UPDATE Finestre SET Escludi = 1");
    }
    void EscludiInvolucro()
    {
        Tutti(doc->Strutture, {{"Escludi", true}});
        Tutti(doc->Finestre, {{"Escludi", true}});
    }
    // The queries over the certification's zones join its unit link, whose
    // row the fixture posts through the detail dataset and which does not
    // reach the table: write it there (after the report is created, which
    // writes the datasets back).
    void CollegaCertificazioneDB()
    {
        if (Valore("SELECT COUNT(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({Variant(certificazione), Variant(subalterno)}));
    }
    // The designer's answers of the certification.
    void Risposte(const Campi &campi)
    {
        for (const auto &[nome, valore] : campi)
            Esegui("UPDATE Certificazioni_Legge10 SET " + nome + " = ? WHERE ID = ?",
                   Variant::Array({valore, Variant(certificazione)}));
        doc->Certificazioni_Legge10.Close();
        doc->Certificazioni_Legge10.Open();
    }
};

} // namespace kelvo::editor::testing

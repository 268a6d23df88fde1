// The heat-cost accounting of a three-unit condominium (two buildings, a
// condensing boiler on natural gas, radiators of the three methods, a common
// laundry, one season with its readings), calculated: every statement the
// accounting prints must equal its reviewed copy under
// tests/data/golden/contabilizzazione, and the accounting document, saved as
// the program saves it, the one kept in tests/data/progetti. The document is
// calculated past its data checks, as the window calculates it, and the kept
// one, opened, passes them and calculates to what it keeps.

#include "Golden.h"
#include "Progetti.h"
#include "accounting/stampe/StampeContabilizzazioneProva.h"

#include "accounting/CONTEngineLoader.h"
#include "accounting/ContabilizzazioneControlloDati.h"
#include "accounting/ContabilizzazioneFinestra.h"
#include "accounting/ContabilizzazioneRadiatori.h"
#include "accounting/dmStampaContabilizzazioneMillesimale.h"
#include "accounting/dmStampaContabilizzazionePotenza.h"
#include "accounting/dmStampaContabilizzazionePrevisionale.h"
#include "framework/dmDocsManager.h"
#include "lib/util/DateTime.h"
#include "reports/PdfProva.h"

namespace kelvo::accounting::testing {
namespace {

using reports::testing::ScriviPdf;

// The findings of the accounting's full data check, one a line; empty when
// it passes with nothing essential or important.
std::string Controlli(document::TDocument &d)
{
    TControlliContabilizzazione controlli;
    controlli.CheckScope = 2;
    controlli.Prepare(&d, nullptr, nullptr);
    std::string testo;
    for (const auto *t : {&controlli.Essenziali, &controlli.Importanti})
        for (const framework::TVerificaDatiRow &r : t->Rows())
            testo += std::string(t == &controlli.Essenziali ? "essenziale " : "importante ") + std::to_string(r.ID) +
                     " " + r.Controllo + ": " + r.Descrizione + "\n";
    return testo;
}

struct GoldenContabilizzazione : StampeContabilizzazione {
    std::string differenze;
    // The document is the program's: made, saved and opened by its manager.
    std::unique_ptr<framework::TDocsManager> manager;
    framework::TDocsManagerBase *Owner() override
    {
        manager = std::make_unique<framework::TDocsManager>();
        manager->PrepareWorkArea(dir + "/area");
        manager->SetWorkArea(dir + "/area");
        return manager.get();
    }
    void TearDown() override
    {
        StampeContabilizzazione::TearDown();
        manager.reset();
    }
    void Confronta(const std::string &nome, const std::string &testo)
    {
        differenze += golden::Confronta("contabilizzazione/" + nome, testo);
    }
    // A radiator of the type as its page leaves it posted: the output of the method, the
    // pipes' on top of it.
    void Radiatori(int id, int metodo, int elementi, double C, double nota)
    {
        TElementoRadiatore el;
        el.Larghezza = 80;
        el.Altezza = 600;
        el.Profondita = 80;
        el.P50 = 100;
        el.n = 1.3;
        const double potenza = CalcolaPotenzaRadiatore(metodo, el, elementi, C, nota).Potenza;
        db::TQXDataSet &r = doc->Contabilizzazione_RadiatoriSubalterno;
        r.Requery();
        ASSERT_TRUE(r.Locate("ID", id));
        r.Edit();
        r.FieldByName("Metodo").SetAsInteger(metodo);
        r.FieldByName("NumeroElementi").SetAsInteger(elementi);
        if (C > 0) r.FieldByName("C").SetAsFloat(C);
        else r.FieldByName("C").Clear();
        r.FieldByName("PotenzaRadiatore").SetAsFloat(potenza);
        r.FieldByName("PotenzaTotale")
            .SetAsFloat(PotenzaTotaleRadiatore(potenza, db::VarToFloatZero(r.FieldByName("PotenzaTuboIngresso").Value()),
                                               db::VarToFloatZero(r.FieldByName("PotenzaTuboUscita").Value())));
        r.Post();
    }
    std::string TestoPdf(framework::TPrintBase &s, const std::string &nome)
    {
        s.CreateReport();
        const std::string pdf = dir + "/" + nome + ".pdf";
        EXPECT_GE(ScriviPdf(s.GetOutputFileName(), pdf), 1) << nome;
        return golden::Comando("pdftotext -layout '" + pdf + "' - 2>&1");
    }

    // The calculated accounting saved through the program's save, and read
    // back, with the kept document, through its open: each must open as an
    // accounting document (the window of its kind shows it) whose results
    // are the calculation's. The kept document must hold what the accounting
    // made today holds.
    void Conservato()
    {
        const std::string nome = "contabilizzazione-condominio.kvdoc3";
        const std::string conservato = std::string(KELVO_TEST_DATA_DIR) + "/progetti/" + nome;
        struct Programma {
            std::shared_ptr<const document::TEngineFactory> motori =
                document::SetEngineFactory(std::make_shared<TCONTEngineFactory>(document::GetEngineFactory()));
            const framework::TDocumentClass *classe = framework::ProgramDocumentClass();
            Programma() { framework::RegisterProgramDocumentClass(&document::TDocument::ClassRef()); }
            ~Programma()
            {
                framework::RegisterProgramDocumentClass(classe);
                document::SetEngineFactory(motori);
            }
        } programma;
        const std::string salvato = dir + "/" + nome;
        manager->SaveDocument(*doc, salvato);
        const ICONTSubalternoPtr rossi = Engine()->FindSubalterno(a1);
        ASSERT_TRUE(rossi);
        auto contabilizzazione = [&](framework::TDocumentBase *d) {
            auto *aperto = dynamic_cast<document::TDocument *>(d);
            ASSERT_NE(aperto, nullptr);
            EXPECT_TRUE(aperto->IsContabilizzazione());
            // Opening is no change.
            EXPECT_FALSE(aperto->IsModified()) << d->FileName();
            const ICONTEnginePtr e = engine::Supports<ICONTEngine>(aperto->GetContEngine());
            ASSERT_TRUE(e) << "the accounting's results are not read";
            const ICONTSubalternoPtr u = e->FindSubalterno(a1);
            ASSERT_TRUE(u);
            EXPECT_EQ(u->Getmqcli(), rossi->Getmqcli());
            EXPECT_EQ(u->GetQ1uicli(), rossi->GetQ1uicli());
        };
        const golden::TProgettoLetto oggi =
            golden::LeggiProgetto(*manager, salvato, dir + "/letto-oggi.kvdoc3", contabilizzazione);
        ASSERT_FALSE(oggi.Motori.empty());
        const bool tenuto = std::filesystem::exists(conservato);
        golden::TProgettoLetto letto;
        if (tenuto) letto = golden::LeggiProgetto(*manager, conservato, dir + "/letto-tenuto.kvdoc3", contabilizzazione);
        const std::string diverso = tenuto ? golden::DifferenzeProgetti(nome, oggi, letto) : "missing\n";
        if (golden::Aggiorna()) {
            if (!diverso.empty()) golden::Conserva(salvato, conservato);
        } else {
            ASSERT_TRUE(tenuto) << "missing " << conservato << ": scripts/golden writes it";
            differenze += diverso;
        }
        // The document as a reviewer reads it.
        Confronta("progetto.txt", oggi.Tabelle);

        // The kept project as a user opens it: its data checks pass, and "Calcolo
        // ripartizione" from the window gives back the results it keeps.
        if (!std::filesystem::exists(conservato)) return;
        const std::string copia = dir + "/ricalcolato.kvdoc3";
        std::filesystem::copy_file(conservato, copia, std::filesystem::copy_options::overwrite_existing);
        framework::TDocumentBase *riaperto = manager->OpenDocument(copia);
        auto *aperto = dynamic_cast<document::TDocument *>(riaperto);
        ASSERT_NE(aperto, nullptr);
        EXPECT_EQ(Controlli(*aperto), "") << "the kept project fails its data checks";
        const std::string tenuti = golden::LeggiFile(aperto->GetContabilizzazioneFileName());
        EseguiCalcoloContabilizzazione(*aperto, TCalcoloContabilizzazione::Ripartizione, nullptr);
        EXPECT_EQ(golden::Normalizza(golden::LeggiFile(aperto->GetContabilizzazioneFileName())),
                  golden::Normalizza(tenuti))
            << "the kept project calculates otherwise than it keeps";
        manager->CloseDocument(riaperto);
    }
};

TEST_F(GoldenContabilizzazione, EveryStatementEqualsItsReviewedCopy)
{
    if (const std::string manca = golden::SenzaPdftotext(); !manca.empty()) FAIL() << manca;
    // The rules of a fixed day, as a document made that day has them: the kept
    // document must not age with the calendar.
    StoreGeneral("DataApplicazione", Variant::FromDateTime(EncodeDate(2026, 3, 1)));
    // The common laundry, on a heat meter of its own.
    const int lavanderia = RoomNode();
    Exec("UPDATE Contabilizzazione_Tree SET Nome = 'Lavanderia' WHERE ID = ?", lavanderia);
    Exec("INSERT INTO Contabilizzazione_Locali (ID, Servizi_Invernale, Servizi_ACS, ContatoreRiscaldamento, "
         "ContatoreACS, Q1uccli, Tipologia_Perdite) VALUES (?, 1, 0, 1, 0, 75.5, 30)",
         lavanderia);
    doc->Contabilizzazione_Locali.Requery();
    // Its meter read over the season, as the season's page keeps it.
    Exec("INSERT INTO Contabilizzazione_ContStagioni_LocaliUsoCollettivo (IDLocale, IDStagione, L1Invernale, "
         "L2Invernale) VALUES (?, ?, 0, 300)",
         Variant::Array({Variant(lavanderia), Variant(stagione)}));
    db::RequeryDataSet(doc->Contabilizzazione_ContStagioni_LocaliUsoCollettivo);
    Exec("UPDATE Contabilizzazione_DatiGenerali SET LocaliUsoCollettivo = 1");
    db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
    // The accounting covers heating and hot water over the same season; the
    // season's gas costs 0,95 EUR/Nm3 and each dwelling drew 10 m3 of hot water.
    Exec("UPDATE Contabilizzazione_DatiGenerali SET ACS = 1");
    db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
    Exec("UPDATE Contabilizzazione_ContStagioni SET InizioPeriodoACS = ?, FinePeriodoACS = ?",
         Variant::Array({Variant::FromDateTime(45931), Variant::FromDateTime(46112)}));
    db::RequeryDataSet(doc->Contabilizzazione_ContStagioni);
    // The forecast is the budget of that same season, 1 October 2025 to 31 March 2026.
    Exec("UPDATE Contabilizzazione_ContPrevisionale SET InizioPeriodoClimatizzazione = ?, "
         "FinePeriodoClimatizzazione = ?, InizioPeriodoACS = ?, FinePeriodoACS = ?",
         Variant::Array({Variant::FromDateTime(45931), Variant::FromDateTime(46112), Variant::FromDateTime(45931),
                         Variant::FromDateTime(46112)}));
    db::RequeryDataSet(doc->Contabilizzazione_ContPrevisionale);
    Exec("UPDATE Contabilizzazione_ContStagioni_Vettori SET InserimentoManuale = 1, Costo = 0.95, Consumo = 1000, "
         "Spesa = 950");
    Exec("UPDATE Contabilizzazione_ContStagioni_Subalterni SET L1Contatore = 0, L2Contatore = 10");
    db::RequeryDataSet(doc->Contabilizzazione_ContStagioni_Vettori);
    db::RequeryDataSet(doc->Contabilizzazione_ContStagioni_Subalterni);
    // What the pages the data check reads hold, typed as a certifier types them: the site,
    // the client and the technician who signs, the plant manager, the metering (one heat meter at the plant, a
    // heat meter and a hot-water meter in each unit) and each unit's own data.
    StoreGeneral("Comune", "Pavia");
    StoreGeneral("Indirizzo", "Via Aurora");
    StoreGeneral("Civico", "5");
    StoreGeneral("CAP", "27100");
    StoreGeneral("Committente", "Condominio Aurora");
    StoreGeneral("Direttore", "Ing. Paola Ferri");
    Exec("UPDATE Contabilizzazione_DatiGenerali SET Descrizione = 'Ripartizione delle spese di climatizzazione "
         "invernale e acqua calda sanitaria, stagione 2025/26', NomeResponsabileImpianti = 'Carlo', "
         "CognomeResponsabileImpianti = 'Sala', IndirizzoResponsabileImpianti = 'Via Roma', "
         "CivicoResponsabileImpianti = '12', ComuneResponsabileImpianti = 'Pavia', ProvinciaResponsabileImpianti = 'PV', "
         "CAPResponsabileImpianti = '27100', SistemaDistribuzione = 0, ContabilizzazioneInvernale = 0, "
         "ContabilizzazioneACS = 0, Contatori = 1, ContatoriVolumetrici = 1, ImpiantoRadiatori = 1");
    db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
    const Variant sopralluogo = Variant::FromDateTime(EncodeDate(2025, 9, 15));
    Exec("UPDATE Contabilizzazione_Subalterni SET DataSopralluogo = ?", sopralluogo);
    Exec("UPDATE Contabilizzazione_Subalterni SET Scala = 'A', Piano = '1', IdentificativoCatastale = 'F12 P34 S6', "
         "IndirizzoProprietario = 'Via Aurora', CivicoProprietario = '5', ComuneProprietario = 'Pavia' WHERE ID = ?",
         a2);
    Exec("UPDATE Contabilizzazione_Subalterni SET Scala = 'C', Piano = 'T', IdentificativoCatastale = 'F12 P35 S1', "
         "CognomeProprietario = 'Verdi', NomeProprietario = 'Elena', IndirizzoProprietario = 'Via Aurora', "
         "CivicoProprietario = '7', ComuneProprietario = 'Pavia', Proprietario = 1 WHERE ID = ?",
         b1);
    doc->Contabilizzazione_Subalterni.Requery();
    // One catalogue radiator throughout: an aluminium element of 80 x 600 x 80 mm giving
    // 100 W at 50 K; each radiator's output is the one its page works out from its method
    // and elements (the typed one for the known output), and the unit's power their sum.
    Exec("UPDATE Contabilizzazione_CorpiScaldanti SET Larghezza = 80, Altezza = 600, Profondita = 80, P50 = 100, "
         "n = 1.3 WHERE ID = ?",
         tipoRadiatore);
    Radiatori(radUni, kMetodoEN442, 10, 0, 0);
    Radiatori(radDim, kMetodoDimensionale, 6, 23000, 0);
    Radiatori(radNota, kMetodoPotenzaNota, 7, 0, 887);
    Radiatori(radB, kMetodoEN442, 9, 0, 0);
    // The shares of each service, as the method page's post makes them from
    // the services the accounting covers.
    RicalcolaCoefficienti(*doc, true, true, false);
    for (db::TQXDataSet *d : {&doc->Contabilizzazione_GeneratoriTermici, &doc->Contabilizzazione_Combustibili,
                              &doc->Contabilizzazione_Subalterni, &doc->Contabilizzazione_Locali})
        db::RequeryDataSet(*d);
    db::RequeryDataSet(doc->Contabilizzazione_ContGenerale);
    // Calculated as the window calculates it: past its data checks.
    EXPECT_EQ(Controlli(*doc), "");
    Calcola();

    auto potenza = framework::TPrintBase::Create<TStampaContabilizzazionePotenza>(*doc);
    potenza->IDSubalterno = 0;
    Confronta("potenza_installata.txt", TestoPdf(*potenza, "potenza"));
    auto millesimi = framework::TPrintBase::Create<TStampaContabilizzazioneMillesimale>(*doc);
    Confronta("prospetto_millesimale.txt", TestoPdf(*millesimi, "millesimi"));
    auto previsionale = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc);
    previsionale->IDStagione = 0;
    Confronta("previsionale.txt", TestoPdf(*previsionale, "previsionale"));
    auto consuntivo = framework::TPrintBase::Create<TStampaContabilizzazionePrevisionale>(*doc);
    consuntivo->IDStagione = stagione;
    Confronta("consuntivo.txt", TestoPdf(*consuntivo, "consuntivo"));
    // The engine's results as the document keeps them.
    const std::string risultati = doc->GetContabilizzazioneFileName();
    ASSERT_TRUE(std::filesystem::exists(risultati)) << risultati;
    Confronta("contabilizzazione.xml", golden::LeggiFile(risultati));
    Conservato();

    if (!differenze.empty()) std::fputs(differenze.c_str(), stdout);
    EXPECT_TRUE(differenze.empty()) << "outputs differ from their golden copies: the diffs are printed above";
}

} // namespace
} // namespace kelvo::accounting::testing

// The document template "Template.mdb" as the build makes it from data/:
// the tables and columns the program names, the kinds of their columns, the
// relations that deletes rely on, the unique keys and the text comparison.

#include "TestPaths.h"
#include "lib/db/AccessDB.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kelvo::Variant;
using kelvo::db::FieldType;
using kelvo::db::SqliteDatabase;

// Path of the built template itself. SetUp copies this file and the test bodies write to the copy;
// ReadDatabaseVersion and Restructure are handed this path directly, so they must leave the file
// as they found it or later tests would start from a changed template.
const std::string kTemplate = std::string(::kelvo::testpaths::DataBuildDir()) + "/Template.mdb";

// Splits on whitespace, and runs of blanks count as one separator. The long column lists are
// adjacent string literals that the compiler joins, so each continued piece has to end with a
// blank: without it the last name of one piece and the first of the next would fuse into one word
// and be looked up as a column that does not exist.
std::vector<std::string> Words(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    // The extraction is the loop condition, so the loop ends as soon as no word is left and an
    // empty word is never pushed. Empty or blank text gives an empty vector.
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Applied to both sides of a lookup in the column sets, because std::set compares bytes:
// "CT_Piani" from a list and the template's spelling meet as "ct_piani".
std::string Lower(const std::string &s) { return kelvo::Utf8Lower(s); }

// Each test works on its own copy of the built template.
class TemplateTest : public ::testing::Test {
protected:
    // The steps depend on their order: the template must exist before it is copied, the folder
    // must be there before the copy lands in it, and the database is opened last, on the copy.
    void SetUp() override
    {
        // A failed ASSERT leaves this function but does not stop a derived SetUp from running on,
        // which is why ZoneDeleteTest::SetUp asks HasFatalFailure() after calling it.
        ASSERT_TRUE(fs::exists(kTemplate)) << kTemplate << " (built from data/Template.sql)";
        // The process ID keeps test processes running side by side apart, and the test name keeps
        // the tests of one process apart. The suite name is not part of the folder name; tests of
        // one process run one after the other, and the next line clears what was there.
        dir = fs::temp_directory_path() / ("kelvo_template_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process ID can come round again, so a folder left by an interrupted run may already
        // exist. It has to go first: copy_file without options throws when the target file is
        // present.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "document.mdb").string();
        fs::copy_file(kTemplate, file);
        db.Open(file, false, false);
    }
    // GoogleTest calls this even when SetUp failed, and also after
    // RebuildOnTheTemplateKeepsAProject, which has already closed db in its body. A Close without
    // an open database therefore has to remain harmless.
    void TearDown() override
    {
        // The connection is closed before its folder is removed, so that no open handle keeps the
        // file or its side files in use.
        db.Close();
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // cannot be removed does not fail a test that has passed.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Reads the first cell of the first row as an integer. A query without rows gives -1, which
    // cannot be mistaken for a count of 0. A plain SELECT COUNT(*) returns one row even for an
    // empty table, so -1 points to a different kind of query.
    int64_t Count(const std::string &sql, const std::vector<Variant> &params = {})
    {
        auto rs = db.Query(sql, params);
        return rs.rows.empty() ? -1 : rs.rows[0][0].AsInt64();
    }
    // The names are folded to lower case, so callers must fold the name they look for as well; a
    // lookup with the spelling of the lists would miss.
    std::set<std::string> ColumnsOf(const std::string &table)
    {
        std::set<std::string> out;
        for (const auto &c : db.TableColumns(table)) out.insert(Lower(c.name));
        return out;
    }
    // Adds a node of the project tree and answers its ID.
    int64_t Node(const Variant &parent, int tipo, const std::string &nome)
    {
        // A null parent makes a top-level node. Every node gets Posizione 1, so siblings made here
        // share a position, and Scenario False; nodes of a scenario are therefore inserted by hand
        // in the test that needs them. Tree assigns the ID, which object tables then take over as
        // their own key.
        db.Execute("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, Scenario) VALUES (?, 1, ?, ?, False)",
                   {parent, Variant(tipo), Variant(nome)});
        // Must follow the insert directly: another insert on the same connection would replace the
        // value, and the caller would hang its rows on the wrong node.
        return db.LastInsertRowId();
    }

    fs::path dir;
    // Kept as a string beside dir because the rebuild test passes it on as the source document
    // after closing db.
    std::string file;
    // One connection serves the whole test. SetUp opens it on the copy and the helpers Count,
    // ColumnsOf and Node all go through it, so they work only while it is open.
    SqliteDatabase db;
};

TEST_F(TemplateTest, ReadsTheCurrentVersion)
{
    // The version is compared as one integer, 1 * 256 + 31 = 287. It is read from the built
    // template by path, not through the open copy. A template with a new version needs a new
    // number here.
    EXPECT_EQ(kelvo::db::ReadDatabaseVersion(kTemplate, ""), 1 * 256 + 31);
    // A second row would leave it open which version counts, so the table must hold exactly one.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM _Versione"), 1);
}

TEST_F(TemplateTest, NewDocumentHoldsNoRows)
{
    for (const std::string &t : db.TableNames()) {
        // Three kinds of table may hold rows in a new document: _Versione with its one row,
        // SQLite's internal tables, whose names start with "sqlite_", and the properties table.
        // The first two are matched in any letter case, the last by its exact name.
        if (kelvo::SameText(t, "_Versione") || kelvo::StartsWith(Lower(t), "sqlite_") || t == kelvo::db::kPropertiesTable)
            continue;
        // The brackets quote the name, so a table whose name is also an SQL word can still be
        // counted. EXPECT lets the loop go on, so one run lists every table that is not empty.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [" + t + "]"), 0) << t;
    }
}

// The tables and the columns that the program names, as it names them.
struct NamedColumns {
    // Spelled as the program writes it; the tests pass it on to TableExists, TableColumns and
    // PrimaryKey.
    const char *table;
    // Column names separated by blanks, taken apart by Words and compared without regard to case,
    // so their order and letter case carry no meaning.
    const char *columns;
};
// Shared by two tests: one looks for every table and column listed, the other expects each listed
// table except _Versione to be keyed by ID alone. The check runs in one direction: a column the
// template has beyond this list fails nothing, while a name added here fails until the template
// has it.
const NamedColumns kNamed[] = {
    {"DatiGenerali",
     "Altitudine AnnoCostruzione APERichiesta APERichiestaAltro CAD CalcoloLocaliAdiacenti "
     "CalcoloPontiTermici CalcoloTerreno CAP Civico CivicoSoggettoCertificatore Classificazione "
     "CodiceISTAT CognomeSoggettoCertificatore Comune ComuneSoggettoCertificatore CT_Intonaci "
     "CT_Isolamento CT_Pareti CT_Pavimenti CT_Piani DataApplicazione DeltaT DetraiCogenerazione "
     "EmailSoggettoCertificatore EnergiaElettricaEsportata EnergiaElettricaProdotta etaGh etaGw etapdc "
     "FattoreIntermittenza FPEL FPELREN GiorniRisc GiornoFRaffr GiornoFRisc GiornoIRaffr GiornoIRisc "
     "GradiGiorno ID Indirizzo IndirizzoSoggettoCertificatore InformazioniSoggettoCertificatore "
     "Irradiazione LambdaTerreno Latitudine Longitudine MeseFRaffr MeseFRisc MeseIRaffr MeseIRisc "
     "MetodoCalcolo MetodoCalcoloCapTermica MetodoCalcoloEstivo MisureLorde NomeSoggettoCertificatore "
     "NumeroSoggettoCertificatore OrdineSoggettoCertificatore Ostruzioni PresAgo PresApr PresDic "
     "PresFeb PresGen PresGiu PresLug PresMag PresMar PresNov PresOtt PresSet Pressioni Prov1 Prov2 "
     "Provincia Pubblico Regione Risp_Data ScenarioScelto Schermatura Sfrido TassoInflazione "
     "TassoInteresse TelefonoSoggettoCertificatore Temperature TempEsterna TempEsternaEstiva "
     "TipoCalcolo TipoIntervento TipoInterventoImpianto TipologiaCostruttiva TipologiaEdilizia "
     "TipoRiqualificazione TipoSoggettoCertificatore TipoVerifica TitoloSoggettoCertificatore "
     "UREstivaInterna URInterna UsaLivelloTerreno UsoPubblico VelocitaVentola VelVento VersioneNorme "
     "Zona ZonaGeo ZonaVento Descrizione Committente CodiceCatastale CentroStorico "
     "RistrutturazioneTotale DemolizioneRicostruzione IsolamentoInterno DefinisciStagione "
     "PeriodoEstivo EscursioneTempInterna PrimoMeseEstivo UltimoMeseEstivo ProfiloImpiantoRaff "
     "TipoVariazCalore DirezVento VeNetTipologiaCostruttiva VeNetTipologiaEdilizia "
     "CostoEnergiaElettrica EsisteTeleriscaldamento PotenzaGeneratoreSup100 "
     "AmpliamentoRiqualificazione AmpliamentoConnesso AmpliamentoEstensione "
     "TipoInterventoRiqualificazione TitoloAbilitativo TipoAmpliamento DataConcessione NumConcessione "
     "Progettista Direttore ProgettistaIsolamento DirettoreIsolamento TecnicoAPE NumeroTecnicoAPE "
     "Teleriscaldamento Risp_Firmatario Risp_Iscrizione Risp_Provincia Risp_Numero "
     "Risp_IscrizioneIsolamento Risp_ProvinciaIsolamento Risp_NumeroIsolamento "
     "DichiarazioneSoggettoCertificatore RuoloSoggettoCertificatore NumSoggettiCertificatori "
     "TipoEdificio TipoSoggettoCertificatore2 NomeSoggettoCertificatore2 CognomeSoggettoCertificatore2 "
     "CivicoSoggettoCertificatore2 IndirizzoSoggettoCertificatore2 ComuneSoggettoCertificatore2 "
     "TelefonoSoggettoCertificatore2 EmailSoggettoCertificatore2 TitoloSoggettoCertificatore2 "
     "OrdineSoggettoCertificatore2 DichiarazioneSoggettoCertificatore2 RuoloSoggettoCertificatore2 "
     "InformazioniSoggettoCertificatore2 NumeroSoggettoCertificatore2 Piante Prospetti Elaborati "
     "ClasseSerramenti AttenuazionePonti EfficaciaSchermi"},
    {"_Versione",
     "MajorVersion MinorVersion"},
    {"Opzioni",
     "Classe Nome Valore ID"},
    {"Disegno_DatiGenerali",
     "Data ID"},
    {"Memo",
     "ID Allegato1 Allegato2 Allegato3 Allegato4 AllegatoAltri DerogaTemp DerogaCentr DerogaReg Fonti"},
    {"Edifici",
     "EsisteAmministratore Foglio ID NumeroPiani NumFacciateVento Particella Permeabilita Sezione "
     "TelefonoAmministratore TipoCatasto Tipologia SuperficiePianta SuperficiePiantaFormula"},
    {"Subalterni",
     "AnnoAPE AnnoCostruzione CodiceAPE CodiceISTATAPE EsisteAPE ID PeriodoCostruzione "
     "TelefonoResponsabile"},
    {"Subalterni_DatiCatastali",
     "ID Identificativo ParentID Subalterno"},
    {"Subalterni_Fatture",
     "ID Combustibile Consumo Costo DataFine DataInizio IDSubalterno Prezzo"},
    {"Subalterni_Elettrico",
     "ID Consumo Costo DataFine DataInizio IDSubalterno Prezzo"},
    {"Zone",
     "ACSAssente Affollamento AltezzaLocali AreaLorda AreaLordaFormula Classificazione "
     "CoeffCorrettivoVentNaturale CoeffEspVento_e CoeffEspVento_f DirezioneFlussoVentilazione "
     "EfficienzaReg_FCve EfficienzaVentNaturale EPacsGiorni EPacsNum EPacsParam EtaV fRH Fvet Gwv ID "
     "ID_FV ImpiantoClimatizzazioneVentilazione ImpiantoVentilazione k Millesimi Nome NumeroACS "
     "NumeroUnita OreRecuperatore ParentID PortataMinVentNaturale Preriscaldamento ProduzioneACS Qop "
     "Qos RaffrescamentoAssente Ricambi RiscaldamentoAssente Riscaldata ServiziVentilazione "
     "SubClassificazione Superficie SuperficieFormula TassoRicambio_n50 TassoRicambio_nSegnato "
     "TempImmissioneAriaEstiva TempImmissioneAriaInvernale Ti Tiest Tipo TipoAttivita "
     "TipoCalcoloPortata TipoFlusso TipoLocale TipologiaAttivita TipoSensoreVentilazione "
     "TipoVentilazione Volume VolumeAcqua VolumeFormula AreaNetta AreaNettaFormula EPacsNum2 "
     "FreeCooling qvenight CaricoSensibilePersone CaricoLatentePersone SimultaneitaPersone "
     "DensitaPersone ProfiloPersone CaricoSensibileApparecchiature CaricoLatenteApparecchiature "
     "SimultaneitaApparecchiature NumApparecchiature CaricoMotori ProfiloApparecchiature "
     "SimultaneitaIll NumLampade PotenzaLampada TipoApparecchiatureIll DescrApparecchiatureIll "
     "ProfiloIlluminazione TipoLocaleVentilazione TipoLocaleFCve"},
    {"Zone_Sistemi",
     "ArrestoVentilatore CorrezioneEtaE femb ID NumTerm P ParentID ParentIDScenario PareteNonIsolata "
     "PareteRiflettente PCalcolata Pe Regolazione RegolazioneCaratteristiche RegolazioneImpianto "
     "REmiss Rest Rint RReg Servizio TerminaliIndex DescrizioneEmissioneRisc ImmagineEmissioneRisc "
     "DescrizioneRegolazioneRisc ImmagineRegolazioneRisc DescrizioneErogazione ImmagineErogazione "
     "DescrizioneEmissioneRaffr ImmagineEmissioneRaffr DescrizioneRegolazioneRaffr ImmagineRegolazioneRaffr"},
    {"Zone_Centrali",
     "ID IDCentrale IDDistribuzioneAcs IDDistribuzioneRaff IDDistribuzioneRisc IDZona Posizione "
     "Servizi"},
    {"Zone_Apparecchiature",
     "ID Apparecchiatura IDZona OreMedie Potenza"},
    {"Zone_CarichiTermici",
     "Combustibile Descrizione EnergiaAnnuale FattoreRecupero ID IDZona"},
    {"Zone_Illuminazione",
     "ID IDZona Numero PotenzaNominale TipoLampada"},
    {"Zone_Diagnosi",
     "ID CalcoloACS Classe ClasseDensita CoefficienteOccupanti ContributoOccupanti DatiInoccupazione "
     "DatiInoccupazioneImpianto FattoreRiduzione FrazioneOreEstivo FrazioneOreInvernale Funzionamento "
     "IDZona ImpiantoControllo ImpiantoIlluminazione Metodo NumeroOccupanti OreAccensione "
     "OreApparecchiature OreOccupanti PeriodoInoccupazione PeriodoInoccupazioneImpianto "
     "RiduzioneChiusure RiduzioneSchermature TemperaturaAcqua TempEstive24Ore TempInvernali24Ore "
     "TempMediaEstiva TempMediaInvernale TempSetPointEstiva TempSetPointInvernale VolumeAcqua"},
    {"Stanze",
     "AltezzaPiano AltezzaPianoLavoro Area CaricoLatenteApparecchiature CaricoLatentePersone "
     "CaricoMotori CaricoSensibileApparecchiature CaricoSensibilePersone ClasseVapore "
     "ControlloMantenimento ControlloOttimizzazione ControlloPresenza DestinazioneUso FA ID "
     "IlluminamentoMantenuto NumApparecchiature NumLampade NumPersone ParentID Pill PotenzaEstiva "
     "PotenzaInvernale PotenzaLampada Ricambi Ti UsaDatiZona Volume Nome Perimetro PerimetroFormula "
     "AreaFormula VolumeFormula Piano QuotaPiano"},
    {"Stanze_Strutture",
     "Area AreaLorda AreaNetta Colore CoperturaPiana D dis Epsilon Esposizione Ff Ff1 Fh Fo ID "
     "Lambdais ParentID PerimetroPavimento ProfonditaFf1 Riflettanza RoomID StructID TipoIsolamento "
     "TipoTerreno Ug Uw z AreaFormula AreaNettaFormula DistanzaFo DistanzaFf ProfonditaFo ProfonditaFf "
     "Facciata TipoTetto SpessorePareti"},
    {"Stanze_Strutture_Serramenti",
     "Area Colore ColoreSchermoSolare DistanzaFf DistanzaFo Fc Ff Ff1 Fh Fo ID ParentID "
     "PosizioneSchermoSolare ProfonditaFf ProfonditaFf1 ProfonditaFo StructID TipoSchermoSolare "
     "TipoTendaggio TrasparenzaSchermoSolare AreaFormula Larghezza CollocazioneSchermo Tendaggi "
     "FronteStrada ProfonditaLocale DistElementoSx DistElementoDx Quota"},
    {"Stanze_Strutture_PontiTermici",
     "ID Lf Lunghezza ParentID PonteID"},
    {"Strutture",
     "Escludi ID Rse Rsi Spessore Tipologia U Dati_Produttore Fittizia Descrizione TipoArchivio Uante "
     "PosizioneIsolante SpessoreIsolante DescrizioneIsolante ClasseSerramenti"},
    {"Strutture_Strati",
     "ID Conduttanza ID_Materiale ID_Struttura Lambda Posizione R Spessore"},
    {"Materiali",
     "CaloreSpecifico Categoria Conduttanza Densita ID ID_Retino Lambda Mu Nome Scenario Spessore "
     "Ventilazione ParentID Posizione Tipo Descrizione Flusso Emissivita TipoFonte Fonte Link Finitura "
     "Provenienza FontiRinnovabili Riciclato ProduzioneLocale Biosostenibile EE EElim GWP GWPlim"},
    {"Materiali_Retini",
     "ID Immagine Tipo Nome CRC"},
    {"Finestre",
     "ACassonetto Af Ag AreaTotale ASottofinestra Descrizione Doppio_Serramento Escludi g ID ID_Ponte "
     "ID_StrutturaSottofinestra ID_Vetrata ID_Vetrata1 Materiale_telaio1 Perimetro Psi Taglio_termico1 "
     "Tipologia U Ucassonetto Uf Ug Ug1 Uws Dati_Produttore Dati_Produttore1 lg Apo Upo Ag1 lpo "
     "Ulin_po Af1 Uf1 lg1 Psi1 Apo1 Upo1 lpo1 Ulin_po1 RS DR U0 U1 Larghezza Hcassonetto "
     "Hsottofinestra Infiltrazioni SpessoreIntercapedine EmissivitaIntercapedine AreaFinestraFormula "
     "PerimetroFinestraFormula AreaVetrataFormula AreaVetrataFormula1 PerimetroVetrataFormula "
     "PerimetroVetrataFormula1 AreaPannelloOpacoFormula AreaPannelloOpacoFormula1 "
     "PerimetroPannelloOpacoFormula PerimetroPannelloOpacoFormula1 Riferimenti_Produttore "
     "Riferimenti_Produttore1 Link Link2 Link3 ClasseSerramenti Immagine DescrizioneCassonetto "
     "ImmagineCassonetto"},
    {"Vetrate",
     "Autopulente Concentrazione Concentrazione1 ConduttivitaVetro ConduttivitaVetro1 "
     "ConduttivitaVetro2 Emissivita Emissivita1 Emissivita2 Gas Gas1 ID k3 SpessoreIntercapedini "
     "SpessoreIntercapedini1 SpessoreVetro SpessoreVetro1 SpessoreVetro2 TauD65 Tipologia TipoVetrata "
     "U Escludi Dati_Produttore Fonte"},
    {"PontiTermici",
     "ID Psi Psie TipoPonte Tipologia CodiceAtlante Figura"},
    {"CentraliTermiche",
     "AssorbimentoEleMandata AssorbimentoEleRipresa BatteriaRaff BatteriaRisc BatteriaRiscUmi "
     "Centralizzato Descrizione DistribuzioneRaffComeRisc DistribuzioneSecondaria "
     "EfficienzaNomRecuperatore EsisteContabilizzazione ID ID_FV PortataNomMandata "
     "PortataNomRecuperatore PortataNomRipresa Ripartizione RipartizioneFabbisogno RipartizioneVolume "
     "Riscaldamento TipoFunzionamento TipoImpianto TipoSistema UTAPresente "
     "EsisteContabilizzazioneFreddo EsisteContabilizzazioneACS ContabilizzazioneDiretta "
     "ContabilizzazioneDirettaFreddo ContabilizzazioneDirettaACS Durezza MotivazioneIncrementoPn "
     "Generazione Termoregolazione Contabilizzazione Ventilazione Accumulo ProduzioneAcqua "
     "RegolazioneClimatica Telegestione RegolazioneAutomatica Regolatori DescrizioneImpianto "
     "Contabilizzazione2 Terminali Evacuazione TrattamentoAcqua IsolamentoReteDistribuzione "
     "PompaCircolazione"},
    {"GeneratoriTermici",
     "a1 a2 Albedo AnnoInstallazione AreaCaptante bioTipo CalcoloAcsSeparato cgCurvaPrestazionale "
     "cgFCelmin cgFCtermin cgMetodo cgMetodoCurvaPrestazionale cgN cgpwh cgTipo cgToutavg cgToutmax "
     "CodiceCatasto Combustibile CondensazioneRif COP DTwfl DTwflmin EER EER2 EER3 EER4 ERDescrizione "
     "eta0 etagCategoria etagCondensazione etagF1 etagF2 etagF3 etagF6 etagF7 etagTipo fpfuel "
     "GenCombustionePn10 IAM ID Kss m Massa MetodoCalcolo MetodoCalcoloST MotoreCog n "
     "NoPerditeCaricoNullo O2fldry O2fldrymin p Pbrmin PBruciatore Pcnmin Pd pdcDati pdcDatiPLR "
     "pdcDatiPLRNoti pdcDeltaAcqua pdcDeltaAcquaEv pdcEsternaCanalizzata pdcFattoreCorrettivo "
     "pdcFattoreCorrettivoDichiarato pdcFattoreCorrettivoEndo pdcFattoreCorrettivoGUE "
     "pdcFattoreSporcamento pdcFattoreSporcamentoEv pdcFCmin pdcFunzionamento pdcGlicole pdcGlicoleEv "
     "pdcInternaCanalizzata pdcLunghezzaTubazione pdcLunghezzaTubazioneEv pdcMiscelaIncongelabile "
     "pdcMiscelaIncongelabileEv pdcModalita pdcPnc pdcPortataAcqua pdcPortataEsterna pdcPortataFissa "
     "pdcPortataInterna pdcServiziRecuperi pdcSplit pdcSplitEv pdcTBivalente pdcTCutoffMaxh "
     "pdcTCutoffMaxw pdcTCutoffMinh pdcTCutoffMinw pdcTf pdcTipoMacchina pdcTipoSorgenteFredda "
     "pdcTOffh pdcTOffw pdcTOL pdcTwCond pdcTwEvap pdcValvola pdcVelocitaVentilatore "
     "pdcZonaPrelievoAria Pf Pfbs Pfmin Pint Pl0 PompaVariabile Potenza PotenzaCircolatore "
     "PotenzaElettrica PotenzaFocolare PotenzaScambiatore PPompa ReCog RipartizioneCarico RProd RTU100 "
     "RTU30 RTUPmin solInclinazione solOrientamento Tair teleTss ThetaR TipoApparecchio TipoBruciatore "
     "TipoCollettore TipoCombustione Tipologia TipologiaSolare TipoModulo TipoPompa TipoSistema "
     "TipoTubazioni Tscin Tscinrif Tskin Tskinrif Tskout Tskoutrif Ubicazione UbicazioneACS "
     "UbicazioneTele VersioneApparecchio WP0 WPint WPn Escludi bioFluido EstH EstW QauxH QauxW Figura "
     "Modello Marca Note Link Descrizione Immagine SistemaEmissione teleCertificazione teleProtocollo "
     "TipoInstallazione TipoSupporto TipoPenv TipoPon TipoPoff etagF4 Variatore VeNetTipo"},
    {"Accumuli",
     "d ID IDZona Integrazione k KNoto Lambda Solare Ss TipoSistema Ts V Vbu"},
    {"Distribuzione",
     "ArrestoPompa AttivazioneRicircolo Distribuzione_Anno Distribuzione_Tipo Fluido ID IDCentrale "
     "IDSistema MetodoCalcoloDistribuzione MetodoCalcoloTemperatura Nome PdAcqua PdAria PompaVariabile "
     "Portata Primario RDis Servizio Tf Tr UsaDatiUtenza Distribuzione_TipoImpianto "
     "Distribuzione_SottoTipo DescrizioneRisc ImmagineRisc DescrizioneACS ImmagineACS DescrizioneRaffr "
     "ImmagineRaffr"},
    {"Distribuzione_Tubazioni",
     "DirezioneFlusso Fluido ID ID_Zona ID_Zona_Recuperi l ParentID Scenario TuboID V D krh Ubicazione "
     "Rint Rest"},
    {"ScenariDistribuzione_Tubazioni",
     "DirezioneFlusso Fluido ID ID_Zona ID_Zona_Recuperi l ParentID Scenario TuboID V D krh Ubicazione "
     "Rint Rest"},
    {"Tubazioni",
     "ID ParentID Posizione Tipo Nome TipoTubazione Forma a b d n U TipoFluido s1 s2 s3 l1 l2 l3 z lG "
     "Doppia E Interna"},
    {"Combustibili",
     "cgRefE cgRefH fem fp fprinn ID MH2Ost Nome PCI PCS Stato Tipo Tipologia Vairst Vflstdry Costo"},
    {"CentraliElettriche",
     "ID"},
    {"GeneratoriElettrici",
     "Albedo AreaCaptante EfficienzaSistema FattorePotenza ID Integrazione MetodoCalcolo Potenza "
     "solInclinazione solOrientamento TipoCalcoloPotenza TipoCelle Tipologia Epv TipoSupporto Note "
     "Descrizione Immagine"},
    {"Certificazioni",
     "ABCostruttoreCognome ABCostruttoreComune ABCostruttoreNome ABDirettoreLavoriCognome "
     "ABDirettoreLavoriComune ABDirettoreLavoriNome ABProgettistaArchitettonicoCognome "
     "ABProgettistaArchitettonicoComune ABProgettistaArchitettonicoNome ABProgettistaImpiantiCognome "
     "ABProgettistaImpiantiComune ABProgettistaImpiantiNome APEDichiarazioneIndipendenza APEOggetto "
     "AziendaProgettistaArchitettonico AziendaProgettistaImpianti AziendaProgettistaImpiantiElettrici "
     "CodiceCertificato CoordinateGISX CoordinateGISY Costruttore DataRilascio DataScadenza "
     "DataSopralluogo DatiIngresso DirettoreLavori EmailCostruttore EmailDirettoreLavori "
     "EmailProgettistaArchitettonico EmailProgettistaImpianti ERAltriSistemi ERBACS "
     "ERCaratteristicheCostruttive ERCaratteristicheCostruttiveAltro ERChiusureBasamento "
     "ERChiusureBasamentoAltro ERChiusureCopertura ERChiusureCoperturaAltro ERChiusureTrasparenti "
     "ERChiusureTrasparentiAltro ERChiusureVerticali ERChiusureVerticaliAltro ERDotazioneImpiantistica "
     "ERMetodoCalcolo EROrigineDati EROrigineDatiAltro ERPiano ERProprietario ERSistemaDistribuzione "
     "ERSistemaDistribuzioneAltro ERSistemaDistribuzioneRaff ERSistemaDistribuzioneRaffAltro "
     "ERSistemaEmissione ERSistemaEmissioneAltro ERSistemaEmissioneRaff ERSistemaEmissioneRaffAltro "
     "ERSistemaGenerazione ERSistemaGenerazioneACS ERSistemaGenerazioneACSAltro "
     "ERSistemaGenerazioneAltro ERSistemaGenerazioneRaff ERSistemaGenerazioneRaffAltro "
     "ERSistemaRegolazione ERSistemaRegolazioneAltro ERSistemaRegolazioneRaff "
     "ERSistemaRegolazioneRaffAltro ERSottoMetodoCalcolo ERTipoAttestato ERTipoIntervento "
     "ERTipologiaEdilizia ERTipologiaEdiliziaAltro ERTipologiaImpiantoACS ERTipoRilascio "
     "ERTitoloAbilitativo ERTitoloAbilitativoData ERTitoloAbilitativoNumero ERVettoreEnergetico "
     "ERVettoreEnergeticoACS ERVettoreEnergeticoACSAltro ERVettoreEnergeticoAltro "
     "ERVettoreEnergeticoRaff ERVettoreEnergeticoRaffAltro EsisteScenario EsisteTargaturaImpianto "
     "FAXCostruttore FAXDirettoreLavori FAXProgettistaArchitettonico FAXProgettistaImpianti Foto ID "
     "IndirizzoCostruttore IndirizzoDirettoreLavori IndirizzoProgettistaArchitettonico "
     "IndirizzoProgettistaImpianti Interno Interventi n50BDT Nome NoteCertificato NoteSopralluogo "
     "NumeroAppartamenti Piano ProgettistaArchitettonico ProgettistaImpianti "
     "ProgettistaImpiantiElettrici Sopralluogo TargaturaImpianto TelefonoCostruttore "
     "TelefonoDirettoreLavori TelefonoProgettistaArchitettonico TelefonoProgettistaImpianti "
     "TitoloDirettoreLavori TitoloProgettistaArchitettonico TitoloProgettistaImpianti "
     "TitoloProgettistaImpiantiElettrici AnnoInstallazioneFR AnnoInstallazioneRiscaldamento "
     "Provenienza Scala VeNetProvenienza VeNetTipoRichiesta ValiditaCertificato TipologiaRiscaldamento "
     "AnnoInstallazioneACS TipologiaACS AnnoInstallazioneRaff TipologiaRaff VeNetAnnoIlluminazione "
     "TipologiaIll VeNetPotenzaIlluminazione TipologiaFR Sopralluogo1 Sopralluogo2 Sopralluogo3 "
     "TipologiaCopertura TipologiaTelaio TipologiaVetro TipologiaOmbreggiatura AreaOmbreggiatura "
     "DatiProgetto NoteInvolucro NoteImpianto NoteFontiRinnovabili NoteGeneriche MotivazioneRilascio "
     "DatiRedazione EPglRagg Bollino BollinoNumero CodiceImpianto TipoDistribuzione ClasseEfficienza "
     "ClasseEfficienzaACS AnnoUltimaRistrutturazione ABTipoRichiesta InterventiManutenzione "
     "AnnoInstGen InterventiManImp TipoTerminali ListaRaccomandazioni DescrizioneInvolucro "
     "DescrizioneImpiantiTecnici VeNetTipoRiscaldamento VeNetCombustibileRiscaldamento VeNetTipoACS "
     "VeNetCombustibileACS VeNetTipoRaffrescamento VeNetCombustibileRaffrescamento "
     "VeNetRinnTipoElettrica VeNetRinnTipoTermica VeNetTipoIlluminazione"},
    {"Certificazioni_Subalterni",
     "CertificazioneID ID Posizione SubalternoID"},
    {"Certificazioni_Legge10",
     "ID CoperturePassive MisuratoriEnergia RegolazioneAutomatica CompensazioneClimatica "
     "TrattamentoAcqua AddolcimentoAcqua FiltroSicurezza ContatoreVolume ContatoreVolumeReintegro "
     "GrandeImpianto DiagnosiEnergetica Documentazione1 Documentazione2 Documentazione3 "
     "Documentazione4 Documentazione5 Documentazione6 Documentazione7 PannelliSolariIntegrati "
     "ConduzioneInvernale ConduzioneEstiva ClasseBACS DescrizioneRiflettanza "
     "DescrizioneCoperturePassive DescrizioneMisuratoriEnergia DescrizioneContabilizzazione "
     "FontiRinnovabili DescrizioneRegolazione SistemiSchermanti DescrizioneVerificaEstiva "
     "GradiFrancesi GestioneImpianto RegolazioneCentrale Centralina RegolatoriClimatici "
     "DispositiviContabilizzazione TerminaliErogazione CondottiEvacuazione SistemiTrattamentoAcqua "
     "IsolamentoDistribuzione ImpiantiFotovoltaici ImpiantiSolari ImpiantiIlluminazione ImpiantiAltri "
     "DiagnosiEnergeticaMotivi Deroghe DocumentazioneAltro DeterminazioneVolumiEdilizi DescrizioneBACS "
     "DescrizioneFERW DescrizioneFERHWC DescrizioneFERTermicheAlternative DescrizioneFERElettriche "
     "DescrizioneFERElettricheAlternative DescrizioneFERAlternative VentilazioneDescrizione "
     "DescrizioneImpiantoRiscaldamento DescrizioneSistemaTermoregolazione"},
    {"Certificazioni_Interventi",
     "ID Area Classe Costo Destinazione EP IDIntervento Intervento ParentID Priorita RiduzioneCO2 T "
     "TipoIntervento"},
    {"Certificazioni_DatiCatastali",
     "ID Foglio Identificativo Mappale ParentID Subalterno Sezione"},
    {"Certificazioni_SitiAzienda",
     "ID ParentID"},
    {"Proprietari",
     "ID CAP Civico CodiceFiscale Cognome Comune Email IDCertificazione Indirizzo Nome Provincia "
     "Telefono"},
    {"Scenari",
     "ID Note"},
    {"ScenariInterventi",
     "ApplicaImpianti Costo Detrazioni DetrazioniAnni ID ParentID Superficie Tipo"},
    {"ScenariVentilazione",
     "CoeffCorrettivoVentNaturale CoeffEspVento_e CoeffEspVento_f DirezioneFlussoVentilazione "
     "EfficienzaReg_FCve EfficienzaVentNaturale EtaV Fvet ID ImpiantoClimatizzazioneVentilazione "
     "ImpiantoVentilazione PortataMinVentNaturale Preriscaldamento Ricambi ServiziVentilazione "
     "TassoRicambio_n50 TassoRicambio_nSegnato TempImmissioneAriaEstiva TempImmissioneAriaInvernale "
     "TipoLocaleFCve TipoLocaleVentilazione TipoSensoreVentilazione TipoVentilazione FreeCooling "
     "qvenight"},
    {"ScenariDistribuzione",
     "ArrestoPompa ID IDCentrale IDSistema MetodoCalcoloTemperatura ParentID PdAcqua PompaVariabile "
     "Portata Tf Tr MetodoCalcoloDistribuzione Fluido PdAria RDis Servizio Primario UsaDatiUtenza "
     "AttivazioneRicircolo Nome"},
    {"ScenariSubalterni",
     "ID LinkID ParentID"},
    {"Contabilizzazione_Tree",
     "ID ParentID Posizione Tipo Nome"},
    {"Contabilizzazione_DatiGenerali",
     "ACS AltriUsi ClimatizzazioneInvernale Consuntivo ContabilizzazioneInvernale ID ImpiantoRadiatori "
     "LocaliUsoCollettivo Previsionale Ripartitori Termoregolazione Descrizione Denominazione CodiceFiscale Immagine "
     "CognomeAmministratore NomeAmministratore IndirizzoAmministratore ComuneAmministratore "
     "ProvinciaAmministratore CAPAmministratore CivicoAmministratore CognomeResponsabileImpianti "
     "NomeResponsabileImpianti IndirizzoResponsabileImpianti ComuneResponsabileImpianti "
     "ProvinciaResponsabileImpianti CAPResponsabileImpianti CivicoResponsabileImpianti Contatori "
     "ContabilizzazioneACS ContatoriCalore ContatoriVolumetrici SistemaDistribuzione"},
    {"Contabilizzazione_Edifici",
     "ID Descrizione Indirizzo Civico Denominazione"},
    {"Contabilizzazione_Subalterni",
     "CognomeOccupante ContatoreACS ContatoreCombinato ContatoreRiscaldamento ID InserimentoManuale "
     "Interno kacs kcli Millesimi Montante NomeOccupante PerditaMontante Piano PotenzaRiscaldamento "
     "Quiacs Quicli Scala knoti Denominazione IdentificativoCatastale DataSopralluogo Proprietario "
     "TelefonoOccupante MailOccupante CognomeProprietario NomeProprietario IndirizzoProprietario "
     "CivicoProprietario CAPProprietario TelefonoProprietario MailProprietario ComuneProprietario "
     "ProvinciaProprietario"},
    {"Contabilizzazione_RadiatoriSubalterno",
     "DistanzaGruppoPompaggio ID IDRadiatore IDValvola Maggiorazione Metodo ParentID PotenzaRadiatore "
     "PotenzaTotale C NumeroElementi PotenzaTuboIngresso PotenzaTuboUscita LunghezzaTuboValvola "
     "IDDetentore LunghezzaTuboDetentore IDRipartitore Installazione AltezzaPosizionamento "
     "AltezzaMontaggio Posizionamento Distanza AltezzaRipartitore"},
    {"Contabilizzazione_CorpiScaldanti",
     "ID Marca Modello Altezza Profondita Larghezza n P50"},
    {"Contabilizzazione_PosizioniValvole",
     "ID ID_Valvola Kv Nome"},
    {"Contabilizzazione_GeneratoriTermici",
     "ACS AltriUsi Climatizzazione Combustibile Eccedenza Eta ID kacs kau kcli Massa pdcFunzionamento "
     "pdcTipoMacchina Qgnacs Qgnau Qgncli TipoBruciatore TipoCombustione Tipologia "
     "TipologiaContabilizzazione Marca Modello Link Note Figura KNoti bioFluido TipoPompa Potenza "
     "PotenzaElettrica cgTipo RTU100 ReCog teleTss Kss AreaCaptante solInclinazione solOrientamento "
     "TipoCollettore"},
    {"Contabilizzazione_Combustibili",
     "ACS AltriUsi C1ve Elettrico ID kacs kau kcli knoti Nome PCI Q1veacs Q1veau Q1vecli Riscaldamento "
     "Tipologia"},
    {"Contabilizzazione_Locali",
     "ContatoreACS ContatoreCombinato ContatoreRiscaldamento ID kacs kcli Montante Q1ucacs Q1uccli "
     "Servizi_ACS Servizi_Invernale Tipologia_Perdite KNoti"},
    {"Contabilizzazione_Termoregolazione",
     "Contatore Generatore ID IDContatore IDGeneratore kvContatore kvGeneratore MassimaPerditaCarico "
     "PerditaCaricoTubazioni PerditaKv PortataPompa PrevalenzaPompa PrevalenzaRadiatori SaltoImpianto "
     "SaltoNuovaInstallazione SaltoProgetto"},
    {"Contabilizzazione_ContGenerale",
     "Cp Fdcli ID InserimentoManuale InserimentoManualeInv kacs kau kcli Pcli Qhacs Qhcli Qhidcli "
     "Tetac Tetaf TipoCalcolo Noti"},
    {"Contabilizzazione_ContPrevisionale",
     "ID S1cm S1cr Totale InizioPeriodoClimatizzazione FinePeriodoClimatizzazione InizioPeriodoACS FinePeriodoACS"},
    {"Contabilizzazione_ContStagioni",
     "ID S1cm S1cr Totale InizioPeriodoClimatizzazione FinePeriodoClimatizzazione InizioPeriodoACS FinePeriodoACS"},
    {"Contabilizzazione_ContStagioni_Generatori",
     "ID IDGeneratore IDStagione L1ContatoreCalore L1ContatoreCombustibile L1ContatoreEnergia "
     "L2ContatoreCalore L2ContatoreCombustibile L2ContatoreEnergia"},
    {"Contabilizzazione_ContStagioni_Vettori",
     "Consumo Costo ID IDCombustibile IDStagione InserimentoManuale L1 L2 Spesa"},
    {"Contabilizzazione_ContStagioni_Subalterni",
     "ID IDStagione IDSubalterno L1Combinato L1Contatore L1Invernale L2Combinato L2Contatore "
     "L2Invernale"},
    {"Contabilizzazione_ContStagioni_Locali",
     "IDLocale IDStagione L1 L2 ID"},
    {"Contabilizzazione_ContStagioni_LocaliUsoCollettivo",
     "ID IDLocale IDStagione L1Combinato L1Contatore L1Invernale L1Ripartitore L2Combinato L2Contatore "
     "L2Invernale L2Ripartitore"},
    {"Contabilizzazione_Valvole",
     "ID"},
    {"Contabilizzazione_Componenti",
     "ID"},
    {"Asseverazioni",
     "ID RTF"},
    {"Tree",
     "ID ParentID Posizione Tipo Nome Scenario RifID"},
};

TEST_F(TemplateTest, HoldsEveryTableWithTheColumnsTheProgramNames)
{
    for (const NamedColumns &n : kNamed) {
        // Adds the table's name to any failure in this round. The ASSERT on the next line has no
        // message of its own, so without the trace it would not say which table is missing.
        SCOPED_TRACE(n.table);
        // Stops the test at the first missing table, since every one of its columns would be
        // reported as well. Tables further down the list are then not looked at in that run.
        ASSERT_TRUE(db.TableExists(n.table));
        const std::set<std::string> have = ColumnsOf(n.table);
        // EXPECT rather than ASSERT, so one run names all the missing columns of a table. For
        // example "CT_Piani" is looked up as "ct_piani" and, when absent, reported as
        // DatiGenerali.CT_Piani.
        for (const std::string &c : Words(n.columns)) EXPECT_TRUE(have.count(Lower(c))) << n.table << "." << c;
    }
}

// The improvement scenarios keep their copies in tables of their own that the
// engine loading reads with the same routines: every column the routine reads
// is there too.
TEST_F(TemplateTest, ScenarioCopiesHoldTheColumnsTheirLoadingReads)
{
    // One scenario table and what it must offer. A null columns pointer means that the list is not
    // written out but taken from the live Distribuzione_Tubazioni table.
    struct Case {
        const char *copy;
        const char *columns;
    };
    // The first case follows the template by itself: a column added to Distribuzione_Tubazioni and
    // not to its scenario copy fails at once. The other two lists are fixed text and must be
    // extended by hand when the loading reads another column.
    const Case cases[] = {
        {"ScenariDistribuzione_Tubazioni", nullptr},  // every column of Distribuzione_Tubazioni
        {"ScenariVentilazione",
         "PortataMinVentNaturale Ricambi TipoVentilazione Fvet Preriscaldamento TempImmissioneAriaInvernale "
         "TempImmissioneAriaEstiva TassoRicambio_n50 CoeffEspVento_e CoeffEspVento_f EfficienzaReg_FCve "
         "DirezioneFlussoVentilazione FreeCooling qvenight ImpiantoClimatizzazioneVentilazione EtaV TassoRicambio_nSegnato"},
        {"ScenariDistribuzione",
         "ID IDCentrale IDSistema UsaDatiUtenza MetodoCalcoloTemperatura Tf Tr Portata MetodoCalcoloDistribuzione PdAcqua "
         "RDis AttivazioneRicircolo ArrestoPompa Fluido Servizio"},
    };
    for (const Case &c : cases) {
        const std::set<std::string> have = ColumnsOf(c.copy);
        std::vector<std::string> wanted;
        if (c.columns) {
            // A written list is taken as it stands; the null case below asks the database instead,
            // so the pointer must be tested before Words turns it into a std::string.
            wanted = Words(c.columns);
        } else {
            for (const auto &col : db.TableColumns("Distribuzione_Tubazioni")) wanted.push_back(col.name);
        }
        // An empty list would let the loop below pass without a single check, for instance if
        // Distribuzione_Tubazioni yielded no columns. This turns that case into a failure.
        EXPECT_FALSE(wanted.empty()) << c.copy;
        for (const std::string &w : wanted) EXPECT_TRUE(have.count(Lower(w))) << c.copy << "." << w;
    }
}

TEST_F(TemplateTest, EveryTableIsKeyedById)
{
    for (const NamedColumns &n : kNamed) {
        // _Versione has no ID: its listed columns are MajorVersion and MinorVersion. The
        // comparison is exact, so the name must be spelled here as in kNamed.
        if (std::string(n.table) == "_Versione") continue;
        auto key = db.PrimaryKey(n.table);
        // Asserts the size before key[0] is read; on a table without a key the next line would
        // index an empty list. It also rejects composite keys that merely contain ID.
        ASSERT_EQ(key.size(), 1u) << n.table;
        EXPECT_TRUE(kelvo::SameText(key[0], "ID")) << n.table;
    }
}

TEST_F(TemplateTest, ColumnKinds)
{
    // One column and the kind the database layer must report for it. The kind comes from
    // TableColumns, so the cases test the template's declarations together with the way the layer
    // maps them.
    struct Case {
        const char *table, *column;
        FieldType type;
    };
    // The ID cases show the two ways a table gets its key. AutoInc tables such as Tree and
    // Zone_Sistemi number their own rows, which is what LastInsertRowId relies on in the tests
    // below. Integer keys such as those of Zone and Certificazioni_Legge10 are supplied by the
    // writer of the row.
    const Case cases[] = {
        {"Tree", "ID", FieldType::AutoInc},
        {"Contabilizzazione_Tree", "ID", FieldType::AutoInc},
        {"Zone_Sistemi", "ID", FieldType::AutoInc},
        {"Zone", "ID", FieldType::Integer},  // the node's, never numbered by the table
        {"Certificazioni_Legge10", "ID", FieldType::Integer},
        {"DatiGenerali", "ID", FieldType::Integer},
        {"Tree", "Scenario", FieldType::Boolean},
        {"Materiali", "Scenario", FieldType::Boolean},
        {"Distribuzione", "Primario", FieldType::Boolean},
        {"Distribuzione", "UsaDatiUtenza", FieldType::Boolean},
        {"Zone", "Riscaldata", FieldType::Boolean},
        {"Zone", "ProduzioneACS", FieldType::Boolean},
        {"DatiGenerali", "CAD", FieldType::Boolean},
        {"DatiGenerali", "Pubblico", FieldType::Boolean},
        {"Contabilizzazione_Combustibili", "Elettrico", FieldType::Boolean},
        {"CentraliTermiche", "DistribuzioneSecondaria", FieldType::Boolean},
        {"DatiGenerali", "MetodoCalcolo", FieldType::Integer},
        {"DatiGenerali", "ScenarioScelto", FieldType::Integer},
        {"Zone", "Classificazione", FieldType::Integer},
        {"Zone_Centrali", "Servizi", FieldType::Integer},
        {"Distribuzione", "Fluido", FieldType::Integer},
        {"Distribuzione", "Servizio", FieldType::Integer},
        {"Stanze_Strutture", "StructID", FieldType::Integer},
        {"GeneratoriTermici", "Combustibile", FieldType::Integer},
        {"Stanze_Strutture", "Ff1", FieldType::Float},
        {"Stanze_Strutture", "ProfonditaFf1", FieldType::Float},
        {"Certificazioni", "n50BDT", FieldType::Float},
        {"Zone", "Volume", FieldType::Float},
        {"Contabilizzazione_Termoregolazione", "PerditaKv", FieldType::Float},  // a Kv, not a yes/no
        {"DatiGenerali", "DataApplicazione", FieldType::DateTime},
        {"Subalterni_Fatture", "DataInizio", FieldType::DateTime},
        {"Subalterni_Elettrico", "DataFine", FieldType::DateTime},
        {"DatiGenerali", "Zona", FieldType::String},
        {"DatiGenerali", "Temperature", FieldType::String},
        {"Tree", "Nome", FieldType::String},
        {"Opzioni", "Valore", FieldType::Memo},
        {"DatiGenerali", "Ostruzioni", FieldType::Memo},
        {"GeneratoriTermici", "pdcDati", FieldType::Memo},
        {"Zone_Diagnosi", "RiduzioneChiusure", FieldType::Memo},
        {"Disegno_DatiGenerali", "Data", FieldType::Blob},
        {"Materiali_Retini", "Immagine", FieldType::Blob},
    };
    for (const Case &c : cases) {
        // Without this flag a column that is missing or misspelled in the table above would match
        // nothing in the loop and pass silently.
        bool found = false;
        for (const auto &col : db.TableColumns(c.table)) {
            if (!kelvo::SameText(col.name, c.column)) continue;
            found = true;
            // The enum values are cast to int so that a failure prints two readable numbers. The
            // declared type in the message shows which declaration was mapped to the wrong kind.
            EXPECT_EQ(int(col.type), int(c.type)) << c.table << "." << c.column << " " << col.declType;
        }
        EXPECT_TRUE(found) << c.table << "." << c.column;
    }
}

// A quantity typed as a formula keeps its text beside it: the twin is a text
// wide enough for a number with three decimals, the quantity a number.
TEST_F(TemplateTest, FormulaTwinsAreTextsBesideNumbers)
{
    // Counts the quantity and text pairs found by name, so that the final check can tell a real
    // pass from a loop that matched nothing.
    int pairs = 0;
    for (const std::string &t : db.TableNames()) {
        const auto cols = db.TableColumns(t);
        for (const auto &c : cols) {
            // "<name>Formula", or "<name>Formula1" for a window's second casement.
            std::string name = Lower(c.name);
            // Holds the "1" of a second casement while the name is tested, so that it can be put
            // back on the quantity's name afterwards.
            std::string suffix;
            // "AreaVetrataFormula1" becomes "areavetrataformula" with the suffix "1". Other names
            // that end in 1 pass through here too, such as "Ff1", and drop out at the next test
            // because "ff" does not end in "formula".
            if (!name.empty() && name.back() == '1') {
                name.pop_back();
                suffix = "1";
            }
            // A column named just "Formula" would leave an empty quantity name, so it is not
            // treated as a twin.
            if (!kelvo::EndsWith(name, "formula") || name == "formula") continue;
            EXPECT_EQ(int(c.type), int(FieldType::String)) << t << "." << c.name;
            // The width is checked for every twin, including those whose quantity is not found by
            // name below.
            EXPECT_GE(c.size, 50) << t << "." << c.name;
            // Cuts the 7 letters of "formula" and puts the suffix back: "superficieformula" has 17
            // letters, so the first 10 remain, "superficie"; "areavetrataformula" with suffix "1"
            // gives "areavetrata1".
            const std::string base = name.substr(0, name.size() - 7) + suffix;
            for (const auto &b : cols) {
                // base is in lower case while b.name keeps the spelling of the template, hence the
                // comparison without case. When no column matches, nothing fails and no pair is
                // counted; the window columns listed below are such cases.
                if (!kelvo::SameText(b.name, base)) continue;
                ++pairs;
                // Reached once for each pair found. A quantity stored as text or as an integer
                // would fail here, the latter because it could not keep decimals.
                EXPECT_EQ(int(b.type), int(FieldType::Float)) << t << "." << base << " beside " << c.name;
            }
        }
    }
    // The window's areas and perimeters name their twins otherwise.
    const std::pair<const char *, const char *> windowTwins[] = {
        {"AreaTotale", "AreaFinestraFormula"}, {"Perimetro", "PerimetroFinestraFormula"},
        {"Ag", "AreaVetrataFormula"},          {"Ag1", "AreaVetrataFormula1"},
        {"lg", "PerimetroVetrataFormula"},     {"Apo", "AreaPannelloOpacoFormula"},
        {"lpo", "PerimetroPannelloOpacoFormula"}};
    // Each pair is checked by name in Finestre: the quantity must be a Float, its twin a String. A
    // column that is absent is not reported here; all fourteen names stand in the Finestre list of
    // kNamed, so the column test reports it.
    for (const auto &[value, text] : windowTwins) {
        for (const auto &c : db.TableColumns("Finestre")) {
            if (kelvo::SameText(c.name, value)) {
                EXPECT_EQ(int(c.type), int(FieldType::Float)) << value;
            }
            if (kelvo::SameText(c.name, text)) {
                EXPECT_EQ(int(c.type), int(FieldType::String)) << text;
            }
        }
    }
    // The columns in kNamed alone form eleven pairs: four in Zone, three in Stanze, two in
    // Stanze_Strutture and one each in Edifici and Stanze_Strutture_Serramenti. The bound leaves
    // room for one to go, yet fails if the matching above stops working.
    EXPECT_GE(pairs, 10);
}

// Every text column of every table compares without regard to case.
TEST_F(TemplateTest, EveryTextColumnHasTheCaseInsensitiveCollation)
{
    for (const std::string &t : db.TableNames()) {
        // SQLite creates and declares these tables itself, so the template has no say in their
        // collation. The properties table is not exempt here, unlike in NewDocumentHoldsNoRows.
        if (kelvo::StartsWith(Lower(t), "sqlite_")) continue;
        for (const auto &c : db.TableColumns(t)) {
            // Both kinds of text are checked, short strings and memos, since a memo such as
            // Opzioni.Valore is also compared in queries. Numbers, dates and blobs are passed
            // over.
            if (c.type != FieldType::String && c.type != FieldType::Memo) continue;
            // The lookup fills these through pointers. Only the collation is used; starting from
            // null means that nothing undefined is read.
            const char *decl = nullptr, *coll = nullptr;
            int notNull = 0, pk = 0, autoinc = 0;
            // TableColumns supplies the kind of a column here but the collation is asked from
            // SQLite directly, through the raw handle. ASSERT is needed because coll is meaningful
            // only after a successful call.
            ASSERT_EQ(sqlite3_table_column_metadata(db.Handle(), "main", t.c_str(), c.name.c_str(), &decl, &coll,
                                                    &notNull, &pk, &autoinc),
                      SQLITE_OK);
            // JETNOCASE is not among SQLite's built-in collations. A connection that compares
            // these columns must have it registered, otherwise SQLite refuses the statement with
            // an error instead of falling back to another order.
            EXPECT_STREQ(coll, "JETNOCASE") << t << "." << c.name;
        }
    }
}

TEST_F(TemplateTest, TextComparisonsIgnoreCase)
{
    // The stored texts are in mixed case and the queries below use other letter cases, so a match
    // can come only from the collation of the column and not from equal bytes.
    Node(Variant::Null(), 1, "Zona Giorno");
    db.Execute("INSERT INTO Opzioni (Classe, Nome, Valore) VALUES ('CAD', 'Griglia', '<Griglia Passo=\"10\"/>')");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE Nome = ?", {Variant("ZONA GIORNO")}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Opzioni WHERE Classe = ? AND Nome = ?", {Variant("cad"), Variant("GRIGLIA")}),
              1);
    // Valore is a Memo column, so this covers long text as well: the stored "<Griglia Passo" must
    // be found as "<griglia passo".
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Opzioni WHERE Valore = ?", {Variant("<griglia passo=\"10\"/>")}), 1);
    // The counterexample: a different name must not match, which shows that the counts of 1 above
    // do not come from a comparison that accepts everything.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE Nome = ?", {Variant("Zona Notte")}), 0);
}

TEST_F(TemplateTest, TreeNumbersItsRowsAndObjectsTakeTheNodeId)
{
    const int64_t a = Node(Variant::Null(), 1, "Edificio");
    const int64_t b = Node(Variant(a), 120, "Edificio 1");
    // The second node is inserted after the first and must get the larger number, so IDs grow in
    // the order of insertion.
    EXPECT_GT(b, a);
    // The building takes over the node's number as its own key. With this row in place, the insert
    // with b + 100 further down differs only in having no node: a and b are the sole nodes in the
    // copy, so it must break the relation to Tree. SQLite checks such relations only on a
    // connection where foreign keys are switched on, so the test covers that as well.
    db.Execute("INSERT INTO Edifici (ID, Tipologia) VALUES (?, 1)", {Variant(b)});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Edifici WHERE ID = ?", {Variant(b)}), 1);
    // An object row needs its node: the key is the node's, never one of its own.
    EXPECT_ANY_THROW(db.Execute("INSERT INTO Edifici (ID, Tipologia) VALUES (?, 1)", {Variant(b + 100)}));
    // SQLite fills an omitted INTEGER PRIMARY KEY with the next number, which would be b + 1 here.
    // The insert must fail all the same, since that number belongs to no node; an object row with
    // a number of its own could not be reached from the tree.
    EXPECT_ANY_THROW(db.Execute("INSERT INTO Edifici (Tipologia) VALUES (1)"));
}

// The simulated natural gas keeps ID -1 beside the numbered fuels.
TEST_F(TemplateTest, FuelsKeepTheReservedRow)
{
    // The reserved ID is written out, so the column must accept a negative key even though the
    // table numbers its other rows.
    db.Execute("INSERT INTO Combustibili (ID, Nome, Tipologia) VALUES (-1, 'Gas naturale simulato', 1)");
    // No ID is given, so the table chooses it. The order matters: the reserved row is already
    // there and is the only one when the number is picked.
    db.Execute("INSERT INTO Combustibili (Nome, Tipologia) VALUES ('Gasolio', 4)");
    // Numbering by the largest key plus one would give -1 + 1 = 0 here, which this check refuses.
    // Numbered fuels have to start above 0, because the query below separates them from the
    // reserved row by ID > 0.
    EXPECT_GT(db.LastInsertRowId(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili WHERE ID > 0"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili WHERE ID = -1"), 1);
}

// The zone row is written with nothing but its key, so the values of the flags come from the
// column defaults of the template.
TEST_F(TemplateTest, NewFlagsAreFalse)
{
    const int64_t z = Node(Variant::Null(), 125, "Zona");
    db.Execute("INSERT INTO [Zone] (ID) VALUES (?)", {Variant(z)});
    auto rs = db.Query("SELECT Riscaldata, ProduzioneACS, RiscaldamentoAssente FROM [Zone] WHERE ID = ?", {Variant(z)});
    // Guards rs.rows[0] in the loop header below; without the row the test would index an empty
    // list.
    ASSERT_EQ(rs.rows.size(), 1u);
    for (const Variant &v : rs.rows[0]) {
        // Tested apart from the value: a null flag is not False in SQL, since WHERE Riscaldata =
        // False would skip such a row, even if the conversion to a boolean might hide the
        // difference.
        EXPECT_FALSE(v.IsNull());
        EXPECT_FALSE(v.AsBoolean());
    }
}

// A project with two zones of one dwelling unit, a plant serving the first
// zone, a tank and a pipe run placed in it: deleting the first zone's node
// removes its rows and every row below it, and nothing else.
class ZoneDeleteTest : public TemplateTest {
protected:
    // Builds the tree from the top down, because each node needs the ID of its parent, and writes
    // an object row only after its node exists. The result is root, then building and plant side
    // by side, with the unit below the building and the two zones below the unit.
    void SetUp() override
    {
        TemplateTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function only. Without this
        // test the inserts below would run on a database that was never opened.
        if (HasFatalFailure()) return;
        root = Node(Variant::Null(), 1, "Progetto");
        building = Node(Variant(root), 120, "Edificio");
        unit = Node(Variant(building), 124, "Subalterno");
        db.Execute("INSERT INTO Edifici (ID) VALUES (?)", {Variant(building)});
        db.Execute("INSERT INTO Subalterni (ID) VALUES (?)", {Variant(unit)});
        // AddZone reads the member unit, so unit must be set before this call. The two zones are
        // built alike, which lets the delete tests use zone B as the untouched reference for zone
        // A.
        zoneA = AddZone("Zona A");
        zoneB = AddZone("Zona B");
        plant = Node(Variant(root), 117, "Centrale termica");
        db.Execute("INSERT INTO CentraliTermiche (ID) VALUES (?)", {Variant(plant)});
        // Three rows with the same plant and the same name are allowed because they differ in
        // Servizio, 0, 1 and 2. UniqueKeysRejectDuplicates shows the refusal when the service is
        // the same too.
        for (int s = 0; s < 3; ++s)
            db.Execute("INSERT INTO Distribuzione (IDCentrale, Primario, Servizio, Nome) VALUES (?, True, ?, 'Primario')",
                       {Variant(plant), Variant(s)});
        // Read after the loop, so it is the ID of the last row, the one with Servizio 2.
        plantDistribution = db.LastInsertRowId();
        // This pipe run has two links: ParentID leads to the plant's distribution, which owns it,
        // and ID_Zona just names zone A. The tests rely on the difference: the row must outlive
        // the zone.
        db.Execute("INSERT INTO Distribuzione_Tubazioni (ParentID, ID_Zona, l) VALUES (?, ?, 12.5)",
                   {Variant(plantDistribution), Variant(zoneA)});
        // The tank's node lies below the plant while its row names zone A in IDZona. It therefore
        // goes with the plant and stays when the zone is deleted.
        const int64_t tank = Node(Variant(plant), 62, "Accumulo");
        db.Execute("INSERT INTO Accumuli (ID, IDZona) VALUES (?, ?)", {Variant(tank), Variant(zoneA)});
        // Both zones are linked to the plant, so deleting zone A must take one of two links, and
        // deleting the plant must take both.
        db.Execute("INSERT INTO Zone_Centrali (IDZona, IDCentrale, Posizione, Servizi) VALUES (?, ?, 1, 7)",
                   {Variant(zoneA), Variant(plant)});
        db.Execute("INSERT INTO Zone_Centrali (IDZona, IDCentrale, Posizione, Servizi) VALUES (?, ?, 1, 7)",
                   {Variant(zoneB), Variant(plant)});
    }

    // Creates a complete zone below the member unit and returns its node ID. One call writes five
    // nodes (zone, room, wall, window, bridge), three systems with a distribution and a pipe run
    // each, and one row in each of the four tables keyed to the zone by IDZona.
    int64_t AddZone(const std::string &name)
    {
        const int64_t z = Node(Variant(unit), 125, name);
        // The systems are written first, as a new zone's post does.
        for (int s = 0; s < 3; ++s) {
            // ParentID gets the zone's ID while no Zone row exists yet, so the link has to be
            // satisfied by the node in Tree alone. A relation to the Zone table instead would make
            // this insert fail.
            db.Execute("INSERT INTO Zone_Sistemi (ParentID, Servizio) VALUES (?, ?)", {Variant(z), Variant(s)});
            // Saved in a variable because the next insert changes the last row ID, while the
            // distribution still has to name this system.
            const int64_t sys = db.LastInsertRowId();
            db.Execute("INSERT INTO Distribuzione (IDSistema, Primario, Servizio, Fluido) VALUES (?, False, ?, 1)",
                       {Variant(sys), Variant(s)});
            // The argument is evaluated before the statement runs, so it is still the ID of the
            // distribution inserted just above. ID_Zona is left out and stays null, by which the
            // delete test tells these pipe runs from the plant's.
            db.Execute("INSERT INTO Distribuzione_Tubazioni (ParentID, l) VALUES (?, 3)", {Variant(db.LastInsertRowId())});
        }
        db.Execute("INSERT INTO [Zone] (ID, ParentID, Riscaldata, Nome) VALUES (?, ?, True, ?)",
                   {Variant(z), Variant(unit), Variant(name)});
        // These four tables link to the zone through IDZona and number their own rows, so one
        // statement fits them all.
        for (const char *t : {"Zone_Apparecchiature", "Zone_CarichiTermici", "Zone_Illuminazione", "Zone_Diagnosi"})
            db.Execute(std::string("INSERT INTO ") + t + " (IDZona) VALUES (?)", {Variant(z)});
        // From here on each object row repeats the ID of its node, and its ParentID repeats the
        // parent in the tree. Node must therefore run before the matching insert at every level.
        const int64_t room = Node(Variant(z), 126, "Soggiorno");
        db.Execute("INSERT INTO Stanze (ID, ParentID) VALUES (?, ?)", {Variant(room), Variant(z)});
        const int64_t wall = Node(Variant(room), 127, "Parete");
        db.Execute("INSERT INTO Stanze_Strutture (ID, ParentID) VALUES (?, ?)", {Variant(wall), Variant(room)});
        const int64_t window = Node(Variant(wall), 130, "Finestra");
        db.Execute("INSERT INTO Stanze_Strutture_Serramenti (ID, ParentID) VALUES (?, ?)", {Variant(window), Variant(wall)});
        // The window and the bridge are both children of the wall, three levels below the zone, so
        // a delete has to run through the whole chain to reach them.
        const int64_t bridge = Node(Variant(wall), 131, "Ponte");
        db.Execute("INSERT INTO Stanze_Strutture_PontiTermici (ID, ParentID) VALUES (?, ?)", {Variant(bridge), Variant(wall)});
        return z;
    }

    // Counts the rows that belong to a zone, using whichever column links the given table to it.
    // The name is matched exactly and is also placed into the SQL text of the last query, so a
    // table that is not handled above must have an IDZona column.
    int64_t RowsOfZone(int64_t zone, const std::string &table)
    {
        // A distribution does not name its zone; it names a system, and the system names the zone.
        // Rows of the plant have no IDSistema and drop out of the join.
        if (table == "Distribuzione")
            return Count("SELECT COUNT(*) FROM Distribuzione INNER JOIN Zone_Sistemi ON Distribuzione.IDSistema = "
                         "Zone_Sistemi.ID WHERE Zone_Sistemi.ParentID = ?",
                         {Variant(zone)});
        if (table == "Stanze")
            return Count("SELECT COUNT(*) FROM Stanze WHERE ParentID = ?", {Variant(zone)});
        if (table == "Zone_Sistemi")
            return Count("SELECT COUNT(*) FROM Zone_Sistemi WHERE ParentID = ?", {Variant(zone)});
        if (table == "Zone")
            return Count("SELECT COUNT(*) FROM [Zone] WHERE ID = ?", {Variant(zone)});
        // Counts three levels: the zone, its room and the wall, so 3 for a zone from AddZone. The
        // window and bridge nodes lie one level deeper and are not in this number.
        if (table == "Tree")  // the zone's node and the nodes below it
            return Count("SELECT COUNT(*) FROM Tree WHERE ID = ? OR ParentID = ? OR ParentID IN (SELECT ID FROM Tree "
                         "WHERE ParentID = ?)",
                         {Variant(zone), Variant(zone), Variant(zone)});
        return Count("SELECT COUNT(*) FROM " + table + " WHERE IDZona = ?", {Variant(zone)});
    }

    // Filled by SetUp. They remain 0 if it returns early, and no test body runs in that case.
    int64_t root = 0, building = 0, unit = 0, zoneA = 0, zoneB = 0, plant = 0, plantDistribution = 0;
};

TEST_F(ZoneDeleteTest, DeletingTheNodeDeletesTheZoneRowsAndNothingElse)
{
    // Both zones have one wall, so this is 2. Half of it, 1, is what must remain once zone A is
    // gone.
    const int64_t roomStructures = Count("SELECT COUNT(*) FROM Stanze_Strutture");
    const char *perZone[] = {"Zone", "Zone_Sistemi", "Distribuzione", "Zone_Centrali", "Zone_Apparecchiature",
                             "Zone_CarichiTermici", "Zone_Illuminazione", "Zone_Diagnosi", "Stanze", "Tree"};
    // Filled in the order of perZone, so before[i] and perZone[i] belong together in the
    // comparison after the delete.
    std::vector<int64_t> before;
    for (const char *t : perZone) {
        before.push_back(RowsOfZone(zoneB, t));
        // Each table must hold something for zone A beforehand; otherwise the expected 0 after the
        // delete would prove nothing.
        ASSERT_GT(RowsOfZone(zoneA, t), 0) << t;
    }

    // The one statement under test. No other table is touched by hand, so every row missing
    // afterwards was removed by the relations of the template.
    db.Execute("DELETE FROM Tree WHERE ID = ?", {Variant(zoneA)});

    // Checks both halves of the claim for each table: zone A has nothing left, and zone B has as
    // many rows as before.
    for (size_t i = 0; i < std::size(perZone); ++i) {
        EXPECT_EQ(RowsOfZone(zoneA, perZone[i]), 0) << perZone[i];
        EXPECT_EQ(RowsOfZone(zoneB, perZone[i]), before[i]) << perZone[i];
    }
    // The room elements below the zone went with it.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture"), roomStructures / 2);
    // One window and one bridge remain, those of zone B, although the delete named a node three
    // levels above the others.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture_Serramenti"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture_PontiTermici"), 1);
    // Before the delete six pipe runs have no zone, three for each zone's systems, and the three
    // of zone A must go. A relation that cleared ID_Zona instead of leaving it would turn the
    // plant's run into a fourth row here.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Distribuzione_Tubazioni WHERE ID_Zona IS NULL"), 3);
    // What only names the zone stays: the plant, its three primary rows, its
    // pipe run through the zone and its tank in the zone.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CentraliTermiche"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Distribuzione WHERE IDCentrale = ?", {Variant(plant)}), 3);
    // The row still carries the ID of a zone that no longer exists. Readers of ID_Zona, and of
    // IDZona in Accumuli below, must therefore expect a number without a node behind it.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Distribuzione_Tubazioni WHERE ID_Zona = ?", {Variant(zoneA)}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Accumuli WHERE IDZona = ?", {Variant(zoneA)}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Edifici"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Subalterni"), 1);
}

// The mirror of the test before: the plant takes what hangs on it, while the zones it served lose
// just their link to it.
TEST_F(ZoneDeleteTest, DeletingAPlantKeepsTheZones)
{
    db.Execute("DELETE FROM Tree WHERE ID = ?", {Variant(plant)});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Distribuzione WHERE IDCentrale IS NOT NULL"), 0);
    // The tank names zone A, which still exists, yet it goes, because its node lies below the
    // plant's node.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Accumuli"), 0);
    // Both links disappear, zone A's and zone B's: a row joining a zone and a plant falls with
    // either of them.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Zone_Centrali"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [Zone]"), 2);
    // The distributions of the zones' own systems are untouched: two zones with three systems each
    // give 6.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Distribuzione WHERE IDSistema IS NOT NULL"), 6);
}

// A scenario copies the zone's systems under its own node: deleting the
// scenario takes the copies and leaves the project's systems.
TEST_F(ZoneDeleteTest, DeletingAScenarioTakesItsCopiesOnly)
{
    // Written out because Node sets Scenario to False, and nodes of a scenario need True.
    db.Execute("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, Scenario) VALUES (NULL, 1, 180, 'Scenari', True)");
    const int64_t scenarios = db.LastInsertRowId();
    db.Execute("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, Scenario) VALUES (?, 1, 183, 'Cappotto', True)",
               {Variant(scenarios)});
    const int64_t scenario = db.LastInsertRowId();
    db.Execute("INSERT INTO Scenari (ID) VALUES (?)", {Variant(scenario)});
    // The copy has two parents: zone A in ParentID, like the three project systems, and the
    // scenario in ParentIDScenario. The second link is what must remove it here, since the zone
    // stays.
    db.Execute("INSERT INTO Zone_Sistemi (ParentID, ParentIDScenario, Servizio) VALUES (?, ?, 0)",
               {Variant(zoneA), Variant(scenario)});
    // The ID of the copied system, needed for the scenario's distribution in the next statement.
    // In between no other insert may run.
    const int64_t copy = db.LastInsertRowId();
    db.Execute("INSERT INTO ScenariDistribuzione (ParentID, IDSistema) VALUES (?, ?)", {Variant(scenario), Variant(copy)});
    // LinkID points at a dwelling unit of the project. Deleting the scenario must remove this link
    // row and leave the unit it points at.
    db.Execute("INSERT INTO ScenariSubalterni (ParentID, LinkID) VALUES (?, ?)", {Variant(scenario), Variant(unit)});

    db.Execute("DELETE FROM Tree WHERE ID = ?", {Variant(scenario)});

    EXPECT_EQ(Count("SELECT COUNT(*) FROM Zone_Sistemi WHERE ParentIDScenario IS NOT NULL"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ScenariDistribuzione"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ScenariSubalterni"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Scenari"), 0);
    // Before the delete zone A had 3 + 1 = 4 systems, since the copy carries its ID in ParentID as
    // well. Exactly the copy must be missing.
    EXPECT_EQ(RowsOfZone(zoneA, "Zone_Sistemi"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Subalterni"), 1);
    // The node above the deleted scenario remains: deletes run from a parent to its children and
    // not back up.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE ID = ?", {Variant(scenarios)}), 1);
}

// Every node made by the fixture descends from root, the plant included, so one delete must clear
// all the tables listed. This also covers the rows that outlived the zone in the first delete
// test, such as the tank and the plant's pipe run.
TEST_F(ZoneDeleteTest, DeletingTheRootEmptiesTheProject)
{
    db.Execute("DELETE FROM Tree WHERE ID = ?", {Variant(root)});
    for (const char *t : {"Tree", "Edifici", "Subalterni", "Zone", "Zone_Sistemi", "Distribuzione",
                          "Distribuzione_Tubazioni", "Zone_Centrali", "Zone_Diagnosi", "Stanze", "Stanze_Strutture",
                          "Stanze_Strutture_Serramenti", "Stanze_Strutture_PontiTermici", "CentraliTermiche", "Accumuli"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM [") + t + "]"), 0) << t;
}

// The accounting tables hang on a tree of their own with its own numbering, so the cascades of
// Tree say nothing about them and are tested again here. Generator, season and room are siblings
// below one root, which lets each be deleted by itself.
TEST_F(TemplateTest, AccountingNodesTakeTheirRowsAlong)
{
    db.Execute("INSERT INTO Contabilizzazione_Tree (ParentID, Posizione, Tipo, Nome) VALUES (NULL, 1, 200, 'Impianto')");
    const int64_t root = db.LastInsertRowId();
    db.Execute("INSERT INTO Contabilizzazione_Tree (ParentID, Posizione, Tipo, Nome) VALUES (?, 1, 201, 'Generatore')",
               {Variant(root)});
    const int64_t gen = db.LastInsertRowId();
    db.Execute("INSERT INTO Contabilizzazione_GeneratoriTermici (ID) VALUES (?)", {Variant(gen)});
    db.Execute("INSERT INTO Contabilizzazione_Tree (ParentID, Posizione, Tipo, Nome) VALUES (?, 2, 226, 'Stagione')",
               {Variant(root)});
    const int64_t season = db.LastInsertRowId();
    db.Execute("INSERT INTO Contabilizzazione_ContStagioni (ID, S1cm) VALUES (?, 0)", {Variant(season)});
    // A reading joins a season and a generator, so both rows must exist first, and the reading
    // depends on both.
    db.Execute("INSERT INTO Contabilizzazione_ContStagioni_Generatori (IDStagione, IDGeneratore) VALUES (?, ?)",
               {Variant(season), Variant(gen)});
    db.Execute("INSERT INTO Contabilizzazione_Tree (ParentID, Posizione, Tipo, Nome) VALUES (?, 3, 215, 'Locale')",
               {Variant(root)});
    const int64_t room = db.LastInsertRowId();
    db.Execute("INSERT INTO Contabilizzazione_Locali (ID) VALUES (?)", {Variant(room)});
    db.Execute("INSERT INTO Contabilizzazione_ContStagioni_LocaliUsoCollettivo (IDStagione, IDLocale) VALUES (?, ?)",
               {Variant(season), Variant(room)});
    // The generator goes first, while the season is still there: its reading must disappear
    // through IDGeneratore alone, and the season must stay.
    db.Execute("DELETE FROM Contabilizzazione_Tree WHERE ID = ?", {Variant(gen)});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_GeneratoriTermici"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_Generatori"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni"), 1);
    // A room of collective use and a season go with their nodes, the
    // season's readings with the season.
    db.Execute("DELETE FROM Contabilizzazione_Tree WHERE ID = ?", {Variant(room)});
    // The room's node takes the row in Contabilizzazione_Locali, and the reading that names the
    // room goes too although its season still exists at this point.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Locali"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_LocaliUsoCollettivo"), 0);
    db.Execute("DELETE FROM Contabilizzazione_Tree WHERE ID = ?", {Variant(season)});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni"), 0);
    // Four nodes were made and three deleted one by one, so the root is what is left.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Tree"), 1);
}

// A new plant gets one primary row a service, all three named "Primario".
TEST_F(TemplateTest, DistributionAdmitsThePrimaryRowsOfAPlant)
{
    // The unit of comparison is the plant: the three rows below share IDCentrale and Nome and
    // differ in Servizio, which must be enough for the unique key to let them in.
    const int64_t plant = Node(Variant::Null(), 117, "Centrale termica");
    db.Execute("INSERT INTO CentraliTermiche (ID) VALUES (?)", {Variant(plant)});
    for (int s = 0; s < 3; ++s)
        EXPECT_NO_THROW(db.Execute(
            "INSERT INTO Distribuzione (IDCentrale, Primario, Servizio, Fluido, Nome) VALUES (?, True, ?, 1, 'Primario')",
            {Variant(plant), Variant(s)}));
    // Counts the rows through Primario = True and the name, so it also shows that the flag and the
    // text were stored in a form that queries find again.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Distribuzione WHERE IDCentrale = ? AND Primario = True AND Nome = 'Primario'",
                    {Variant(plant)}),
              3);
}

// Each case inserts a valid row and then one that clashes with it. Everything the rows refer to is
// created first, so that the second insert has no reason to fail other than the duplicate.
TEST_F(TemplateTest, UniqueKeysRejectDuplicates)
{
    const int64_t zone = Node(Variant::Null(), 125, "Zona");
    const int64_t cert = Node(Variant::Null(), 149, "Certificazione");
    const int64_t plant = Node(Variant::Null(), 117, "Centrale termica");
    const int64_t unit1 = Node(Variant::Null(), 124, "Subalterno 1");
    const int64_t unit2 = Node(Variant::Null(), 124, "Subalterno 2");
    // The cases hold finished SQL text without parameters, so the IDs are put into the statements
    // as digits.
    const std::string P = std::to_string(plant), C = std::to_string(cert);
    db.Execute("INSERT INTO Contabilizzazione_Tree (Tipo, Nome) VALUES (201, 'Generatore')");
    const int64_t gen = db.LastInsertRowId();
    db.Execute("INSERT INTO Contabilizzazione_Tree (Tipo, Nome) VALUES (226, 'Stagione')");
    const int64_t season = db.LastInsertRowId();
    db.Execute("INSERT INTO Contabilizzazione_ContStagioni (ID, S1cm) VALUES (?, 0)", {Variant(season)});
    // A pair of statements with a label; the label appears in the failure output through
    // SCOPED_TRACE.
    struct Case {
        const char *what;
        std::string first, second;  // the second breaks the key the first holds
    };
    // Where the two statements differ, the difference lies outside the key or merely in letter
    // case: 'ANELLO NORD' must clash with 'Anello nord' for the same plant and service, and a
    // second unit must clash at position 1 of the same certificate.
    const Case cases[] = {
        {"one general-data row a key", "INSERT INTO DatiGenerali (ID) VALUES (1)", "INSERT INTO DatiGenerali (ID) VALUES (1)"},
        {"one audit row a zone", "INSERT INTO Zone_Diagnosi (IDZona) VALUES (" + std::to_string(zone) + ")",
         "INSERT INTO Zone_Diagnosi (IDZona) VALUES (" + std::to_string(zone) + ")"},
        {"one technical-report row a certificate",
         "INSERT INTO Certificazioni_Legge10 (ID) VALUES (" + std::to_string(cert) + ")",
         "INSERT INTO Certificazioni_Legge10 (ID) VALUES (" + std::to_string(cert) + ")"},
        {"a setting is found by class and name, in any letter case",
         "INSERT INTO Opzioni (Classe, Nome, Valore) VALUES ('CAD', 'Griglia', '1')",
         "INSERT INTO Opzioni (Classe, Nome, Valore) VALUES ('cad', 'GRIGLIA', '2')"},
        {"a distribution name is used once a plant and service",
         "INSERT INTO Distribuzione (IDCentrale, Primario, Servizio, Nome) VALUES (" + P + ", False, 0, 'Anello nord')",
         "INSERT INTO Distribuzione (IDCentrale, Primario, Servizio, Nome) VALUES (" + P + ", False, 0, 'ANELLO NORD')"},
        {"one dwelling unit a position of a certificate's list",
         "INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (" + C + ", " +
             std::to_string(unit1) + ", 1)",
         "INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (" + C + ", " +
             std::to_string(unit2) + ", 1)"},
        {"one season row a generator",
         "INSERT INTO Contabilizzazione_ContStagioni_Generatori (IDStagione, IDGeneratore) VALUES (" +
             std::to_string(season) + ", " + std::to_string(gen) + ")",
         "INSERT INTO Contabilizzazione_ContStagioni_Generatori (IDStagione, IDGeneratore) VALUES (" +
             std::to_string(season) + ", " + std::to_string(gen) + ")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first row has to go in. If it were refused, the second would not be a duplicate and
        // its result would say nothing about the key.
        EXPECT_NO_THROW(db.Execute(c.first));
        // The refusal is the duplicate-key error that the editors turn into
        // "<name> già presente.".
        try {
            db.Execute(c.second);
            // Reached only when the second insert did not throw. It records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << "duplicate accepted";
        } catch (const kelvo::EADOError &e) {
            // The number separates a duplicate from other database errors: a broken relation, for
            // example, must not count as a pass. An exception of another type is not caught here
            // and ends the test as a failure.
            EXPECT_EQ(e.NativeError, 3022) << e.what();
        }
    }
    // Other rows of the same tables are still welcome.
    EXPECT_NO_THROW(db.Execute("INSERT INTO Opzioni (Classe, Nome, Valore) VALUES ('CAD', 'Snap', '1')"));
    EXPECT_NO_THROW(db.Execute("INSERT INTO DatiGenerali (ID) VALUES (2)"));
    // Same plant and same name as the row stored above, but service 1 instead of 0, so the key
    // differs in one part and the row must be accepted.
    EXPECT_NO_THROW(db.Execute("INSERT INTO Distribuzione (IDCentrale, Primario, Servizio, Nome) VALUES (" + P +
                               ", False, 1, 'Anello nord')"));
    // The unit refused at position 1 is accepted at position 2. The refused insert must have left
    // nothing behind that would block it.
    EXPECT_NO_THROW(db.Execute("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) "
                               "VALUES (" + C + ", " + std::to_string(unit2) + ", 2)"));
}

// An older document is rebuilt on the template's structure: a project copied
// through the rebuild keeps every row, links included.
TEST_F(TemplateTest, RebuildOnTheTemplateKeepsAProject)
{
    // The project is kept small but forms a full chain, from root to zone, from zone to system and
    // from system to distribution, so that each link has to come through the copy intact.
    const int64_t root = Node(Variant::Null(), 1, "Progetto");
    const int64_t zone = Node(Variant(root), 125, "Zona");
    db.Execute("INSERT INTO Zone_Sistemi (ParentID, Servizio) VALUES (?, 0)", {Variant(zone)});
    db.Execute("INSERT INTO [Zone] (ID, Riscaldata) VALUES (?, True)", {Variant(zone)});
    // The system's ID is read back with a query, which is unambiguous because the table holds a
    // single row.
    db.Execute("INSERT INTO Distribuzione (IDSistema, Primario, Servizio) VALUES (?, False, 0)",
               {Variant(db.Query("SELECT ID FROM Zone_Sistemi").rows[0][0])});
    db.Execute("INSERT INTO DatiGenerali (ID, Comune, DataApplicazione) VALUES (1, 'Bologna', 45000)");
    // Restructure opens the document by its path, so the test's own connection is closed first and
    // the rebuild reads a finished file that nobody else holds.
    db.Close();

    // Placed in the test's folder, so TearDown removes it together with the source.
    const std::string rebuilt = (dir / "rebuilt.mdb").string();
    kelvo::db::TAccessDB access;
    // The arguments are the source, the new file and the template, in this order: the rows come
    // from the first, the structure from the last, and the second is written.
    kelvo::db::TRestructureReport report = access.Restructure(file, rebuilt, kTemplate);
    // The report must have nothing to say, as the source already has the template's structure. Its
    // text is added to the failure message so that the reason can be seen.
    EXPECT_TRUE(report.Empty()) << report.Text();

    SqliteDatabase out;
    // A second database object, since db was closed above and its helper Count would ask the wrong
    // connection.
    out.Open(rebuilt, false, false);
    auto rows = out.Query("SELECT COUNT(*) FROM Tree").rows;
    EXPECT_EQ(rows[0][0].AsInt64(), 2);
    EXPECT_EQ(out.Query("SELECT COUNT(*) FROM Distribuzione").rows[0][0].AsInt64(), 1);
    EXPECT_EQ(out.Query("SELECT Comune FROM DatiGenerali").rows[0][0].AsString(), "Bologna");
    // The relations survive the rebuild.
    out.Execute("DELETE FROM Tree WHERE ID = ?", {Variant(root)});
    // The distribution is two relations away from the zone's node, by way of Zone_Sistemi. A count
    // of 0 shows that the rebuilt file kept the relations themselves and that the copied IDs still
    // match one another.
    EXPECT_EQ(out.Query("SELECT COUNT(*) FROM Distribuzione").rows[0][0].AsInt64(), 0);
    EXPECT_EQ(out.Query("SELECT COUNT(*) FROM [Zone]").rows[0][0].AsInt64(), 0);
}

} // namespace

#pragma once
// The node kinds (Tree.Tipo) the project document creates or tests. A node's
// kind says what it is and which page edits it; the kinds marked "object"
// have a row with the node's ID in their own table.

namespace kelvo::document::tree {

inline constexpr int kCertificazione = 1;                 // root of the project tree
inline constexpr int kDatiGenerali = 100;                 // folder of the general-data pages
inline constexpr int kInformazioniGenerali = 101;
inline constexpr int kDatiClimatici = 102;
inline constexpr int kMetodoCalcolo = 103;
inline constexpr int kCaratteristicheEdificio = 104;
inline constexpr int kFattoriTipologici = 105;
inline constexpr int kSoggetti = 106;
inline constexpr int kStrutture = 107;                    // folder of the envelope components
inline constexpr int kPareti = 108;
inline constexpr int kSolai = 109;
inline constexpr int kVetrate = 110;
inline constexpr int kPontiTermici = 111;
inline constexpr int kPorte = 112;
inline constexpr int kFinestre = 113;
inline constexpr int kCentraliElettriche = 114;           // folder of electric plants
inline constexpr int kCentraliTermiche = 116;             // folder of heating plants
inline constexpr int kCentraleTermica = 117;              // object: CentraliTermiche
inline constexpr int kAccumuli = 118;                     // storage folder of a heating plant
inline constexpr int kGeneratoreTermico = 55;             // object: GeneratoriTermici, child of a plant
inline constexpr int kEdifici = 119;                      // folder of buildings
inline constexpr int kEdificio = 120;                     // object: Edifici
inline constexpr int kZoneNonCalcolate = 121;             // folder of the zones left out of the calculation
inline constexpr int kZonaNonCalcolata = 122;             // object: Zone
inline constexpr int kStanzaNonRiscaldata = 123;          // object: Stanze
inline constexpr int kSubalterno = 124;                   // object: Subalterni, child of a building
inline constexpr int kZonaTermica = 125;                  // object: Zone, child of a dwelling unit
inline constexpr int kStanzaRiscaldata = 126;             // object: Stanze
inline constexpr int kStanzaStruttura = 127;              // object: Stanze_Strutture
inline constexpr int kPorta = 129;                        // object: Stanze_Strutture_Serramenti
inline constexpr int kFinestra = 130;                     // object: Stanze_Strutture_Serramenti
inline constexpr int kPonteTermico = 131;                 // object: Stanze_Strutture_PontiTermici
inline constexpr int kLayout = 132;
inline constexpr int kFatture = 152;                      // bills page of a dwelling unit
inline constexpr int kCalcoloEdificio = 133;              // folder of the calculation pages
inline constexpr int kCalcolo = 134;
inline constexpr int kRiferimentoRequisiti = 151;
inline constexpr int kRiferimentoStandard = 154;
inline constexpr int kCalcoloDiagnosi = 153;
inline constexpr int kDiagnosiEnergetica = 150;
inline constexpr int kVerificheLegge10 = 135;
inline constexpr int kVerificheRiqualificazione = 136;
inline constexpr int kVerificheContoTermico = 137;
inline constexpr int kDatiDescrittivi = 138;              // folder; its first child is kind 139
inline constexpr int kDatiDescrittiviPagina = 139;
inline constexpr int kFontiRinnovabili = 140;
inline constexpr int kDeroghe = 141;
inline constexpr int kAllegati = 142;
inline constexpr int kDichiarazioneRispondenza = 143;
inline constexpr int kDocumentazione = 144;               // folder; also the kind of its child "Edificio"
inline constexpr int kAnagraficaDocumenti = 145;
inline constexpr int kAgevolazioneFiscale = 147;          // object: Asseverazioni
inline constexpr int kInterventiMigliorativi = 180;       // root of the scenario tree
inline constexpr int kScenariDatiGenerali = 181;
inline constexpr int kScenari = 182;                      // folder of scenarios
inline constexpr int kScenario = 183;                     // object: Scenari
inline constexpr int kCalcoloScenari = 192;               // folder of the scenario calculation
inline constexpr int kCalcoloScenariPagina = 193;

} // namespace kelvo::document::tree

-- The document database "Template.mdb": every new document is a copy of it
-- and every older document is rebuilt on its structure (rows copied by column
-- name), so each table is declared here with its full column set.
--
-- Conventions:
-- * every table is keyed by ID; a row that stands for a node of the project
--   tree (Tree) or of the heat-cost accounting tree (Contabilizzazione_Tree)
--   takes the node's ID and goes with it: deleting a node deletes its
--   descendants, their rows and the detail rows below them, in cascade. The
--   editors delete only the tree row and rely on this.
-- * detail rows of a tree object refer to the node (Tree) rather than to the
--   object's own row: the program may write a detail before its object row
--   (a new zone's systems are written while the zone is being posted).
-- * other links (IDZona of a tank, ID_Zona of a pipe, RifID of a node...)
--   are plain LONG columns: Null means none, and deleting what they name must
--   not delete them.
-- * flags are BOOLEAN (stored 1/0, new rows False), codes and sets of
--   services or carriers LONG, quantities DOUBLE, dates DATETIME (days from
--   30 December 1899), sums of money CURRENCY; Null means "not set". A
--   quantity that may be typed as a formula has its text twin
--   "<name>Formula" beside it (a window names the twins of its areas and
--   perimeters after the part: AreaFinestraFormula for AreaTotale...).
-- * text columns compare without regard to case (JETNOCASE); MEMO holds XML,
--   rich text and notes; the fixed-width value series fit a TEXT(255).

-- The version record: one row, MajorVersion.MinorVersion of the schema, and
-- who created and last restructured the database.
CREATE TABLE _Versione (
  MajorVersion INTEGER,
  MinorVersion INTEGER,
  CreazioneDa TEXT(255) COLLATE JETNOCASE,
  CreazioneData DATETIME,
  RistruttDa TEXT(255) COLLATE JETNOCASE,
  RistruttData DATETIME
);
INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (1, 31);

-- The general data of the project: one row (ID 1; another ID marks a heat-cost
-- accounting document).
CREATE TABLE DatiGenerali (
  ID LONG NOT NULL PRIMARY KEY,
  Altitudine DOUBLE,
  AnnoCostruzione LONG,
  PianiTotali LONG,
  APERichiesta LONG,
  APERichiestaAltro TEXT(255) COLLATE JETNOCASE,
  CAD BOOLEAN DEFAULT 0,
  CalcoloLocaliAdiacenti BOOLEAN DEFAULT 0,
  CalcoloPontiTermici BOOLEAN DEFAULT 0,
  CalcoloTerreno BOOLEAN DEFAULT 0,
  CAP TEXT(10) COLLATE JETNOCASE,
  Civico TEXT(20) COLLATE JETNOCASE,
  CivicoSoggettoCertificatore TEXT(255) COLLATE JETNOCASE,
  Classificazione LONG,
  CodiceISTAT TEXT(10) COLLATE JETNOCASE,
  CognomeSoggettoCertificatore TEXT(255) COLLATE JETNOCASE,
  Comune TEXT(255) COLLATE JETNOCASE,
  ComuneSoggettoCertificatore TEXT(255) COLLATE JETNOCASE,
  CT_Intonaci DOUBLE,
  CT_Isolamento DOUBLE,
  CT_Pareti DOUBLE,
  CT_Pavimenti DOUBLE,
  CT_Piani DOUBLE,
  DataApplicazione DATETIME,
  DeltaT DOUBLE,
  DetraiCogenerazione BOOLEAN DEFAULT 0,
  EmailSoggettoCertificatore TEXT(255) COLLATE JETNOCASE,
  EnergiaElettricaEsportata LONG,
  EnergiaElettricaProdotta LONG,
  etaGh DOUBLE,
  etaGw DOUBLE,
  etapdc DOUBLE,
  FattoreIntermittenza DOUBLE,
  FPEL DOUBLE,
  FPELREN DOUBLE,
  GiorniRisc LONG,
  GiornoFRaffr LONG,
  GiornoFRisc LONG,
  GiornoIRaffr LONG,
  GiornoIRisc LONG,
  GradiGiorno LONG,
  Indirizzo TEXT(255) COLLATE JETNOCASE,
  IndirizzoSoggettoCertificatore TEXT(255) COLLATE JETNOCASE,
  InformazioniSoggettoCertificatore MEMO COLLATE JETNOCASE,
  Irradiazione TEXT(255) COLLATE JETNOCASE,
  LambdaTerreno DOUBLE,
  Latitudine DOUBLE,
  Longitudine DOUBLE,
  MeseFRaffr LONG,
  MeseFRisc LONG,
  MeseIRaffr LONG,
  MeseIRisc LONG,
  MetodoCalcolo LONG,
  MetodoCalcoloCapTermica LONG,
  MetodoCalcoloEstivo LONG,
  MisureLorde BOOLEAN DEFAULT 0,
  NomeSoggettoCertificatore TEXT(255) COLLATE JETNOCASE,
  NumeroSoggettoCertificatore TEXT(50) COLLATE JETNOCASE,
  OrdineSoggettoCertificatore TEXT(255) COLLATE JETNOCASE,
  Ostruzioni MEMO COLLATE JETNOCASE,
  PresAgo DOUBLE,
  PresApr DOUBLE,
  PresDic DOUBLE,
  PresFeb DOUBLE,
  PresGen DOUBLE,
  PresGiu DOUBLE,
  PresLug DOUBLE,
  PresMag DOUBLE,
  PresMar DOUBLE,
  PresNov DOUBLE,
  PresOtt DOUBLE,
  PresSet DOUBLE,
  Pressioni TEXT(255) COLLATE JETNOCASE,
  Prov1 TEXT(10) COLLATE JETNOCASE,
  Prov2 TEXT(10) COLLATE JETNOCASE,
  Provincia TEXT(50) COLLATE JETNOCASE,
  Pubblico BOOLEAN DEFAULT 0,
  Regione TEXT(255) COLLATE JETNOCASE,
  Risp_Data DATETIME,
  ScenarioScelto LONG,
  Schermatura LONG,
  Sfrido LONG,
  TassoInflazione DOUBLE,
  TassoInteresse DOUBLE,
  TelefonoSoggettoCertificatore TEXT(255) COLLATE JETNOCASE,
  Temperature TEXT(255) COLLATE JETNOCASE,
  TempEsterna DOUBLE,
  TempEsternaEstiva DOUBLE,
  TipoCalcolo LONG,
  TipoIntervento LONG,
  TipoInterventoImpianto LONG,
  TipologiaCostruttiva MEMO COLLATE JETNOCASE,
  TipologiaEdilizia MEMO COLLATE JETNOCASE,
  TipoRiqualificazione LONG,
  TipoSoggettoCertificatore LONG,
  TipoVerifica LONG,
  TitoloSoggettoCertificatore TEXT(255) COLLATE JETNOCASE,
  UREstivaInterna DOUBLE,
  URInterna DOUBLE,
  UsaLivelloTerreno BOOLEAN DEFAULT 0,
  UsoPubblico BOOLEAN DEFAULT 0,
  VelocitaVentola LONG,
  VelVento DOUBLE,
  VersioneNorme LONG,
  Zona TEXT(10) COLLATE JETNOCASE,
  ZonaGeo LONG,
  ZonaVento LONG,
  Descrizione TEXT(255) COLLATE JETNOCASE,
  Committente TEXT(255) COLLATE JETNOCASE,
  CodiceCatastale TEXT(10) COLLATE JETNOCASE,
  CentroStorico BOOLEAN DEFAULT 0,
  RistrutturazioneTotale BOOLEAN DEFAULT 0,
  DemolizioneRicostruzione BOOLEAN DEFAULT 0,
  IsolamentoInterno BOOLEAN DEFAULT 0,
  DefinisciStagione BOOLEAN DEFAULT 0,
  PeriodoEstivo BOOLEAN DEFAULT 0,
  EscursioneTempInterna DOUBLE,
  PrimoMeseEstivo LONG,
  UltimoMeseEstivo LONG,
  ProfiloImpiantoRaff LONG,
  TipoVariazCalore LONG,
  DirezVento LONG,
  VeNetTipologiaCostruttiva TEXT(255) COLLATE JETNOCASE,
  VeNetTipologiaEdilizia LONG,
  CostoEnergiaElettrica DOUBLE,
  EsisteTeleriscaldamento BOOLEAN DEFAULT 0,
  PotenzaGeneratoreSup100 BOOLEAN DEFAULT 0,
  AmpliamentoRiqualificazione BOOLEAN DEFAULT 0,
  AmpliamentoConnesso BOOLEAN DEFAULT 0,
  AmpliamentoEstensione BOOLEAN DEFAULT 0,
  TipoInterventoRiqualificazione LONG,
  -- The kinds of envelope element a partial renovation's works touch, one
  -- bit each (copertura, chiusure trasparenti e porte, pareti opache
  -- verticali, pareti verticali interne, pavimenti); Null: every kind.
  InterventiInvolucro LONG,
  TitoloAbilitativo LONG,
  TipoAmpliamento LONG,
  DataConcessione DATETIME,
  NumConcessione TEXT(50) COLLATE JETNOCASE,
  Progettista TEXT(255) COLLATE JETNOCASE,
  Direttore TEXT(255) COLLATE JETNOCASE,
  ProgettistaIsolamento TEXT(255) COLLATE JETNOCASE,
  DirettoreIsolamento TEXT(255) COLLATE JETNOCASE,
  TecnicoAPE TEXT(255) COLLATE JETNOCASE,
  NumeroTecnicoAPE TEXT(50) COLLATE JETNOCASE,
  Teleriscaldamento TEXT(255) COLLATE JETNOCASE,
  Risp_Firmatario TEXT(255) COLLATE JETNOCASE,
  Risp_Iscrizione TEXT(255) COLLATE JETNOCASE,
  Risp_Provincia TEXT(255) COLLATE JETNOCASE,
  Risp_Numero TEXT(255) COLLATE JETNOCASE,
  Risp_IscrizioneIsolamento TEXT(255) COLLATE JETNOCASE,
  Risp_ProvinciaIsolamento TEXT(255) COLLATE JETNOCASE,
  Risp_NumeroIsolamento TEXT(255) COLLATE JETNOCASE,
  DichiarazioneSoggettoCertificatore MEMO COLLATE JETNOCASE,
  RuoloSoggettoCertificatore TEXT(255) COLLATE JETNOCASE,
  NumSoggettiCertificatori LONG,
  TipoEdificio BOOLEAN DEFAULT 0,
  TipoSoggettoCertificatore2 LONG,
  NomeSoggettoCertificatore2 TEXT(255) COLLATE JETNOCASE,
  CognomeSoggettoCertificatore2 TEXT(255) COLLATE JETNOCASE,
  CivicoSoggettoCertificatore2 TEXT(255) COLLATE JETNOCASE,
  IndirizzoSoggettoCertificatore2 TEXT(255) COLLATE JETNOCASE,
  ComuneSoggettoCertificatore2 TEXT(10) COLLATE JETNOCASE,
  TelefonoSoggettoCertificatore2 TEXT(255) COLLATE JETNOCASE,
  EmailSoggettoCertificatore2 TEXT(255) COLLATE JETNOCASE,
  TitoloSoggettoCertificatore2 TEXT(255) COLLATE JETNOCASE,
  OrdineSoggettoCertificatore2 TEXT(255) COLLATE JETNOCASE,
  DichiarazioneSoggettoCertificatore2 MEMO COLLATE JETNOCASE,
  RuoloSoggettoCertificatore2 TEXT(255) COLLATE JETNOCASE,
  InformazioniSoggettoCertificatore2 MEMO COLLATE JETNOCASE,
  NumeroSoggettoCertificatore2 TEXT(50) COLLATE JETNOCASE,
  Piante BOOLEAN DEFAULT 0,
  Prospetti BOOLEAN DEFAULT 0,
  Elaborati BOOLEAN DEFAULT 0,
  ClasseSerramenti MEMO COLLATE JETNOCASE,
  AttenuazionePonti MEMO COLLATE JETNOCASE,
  EfficaciaSchermi MEMO COLLATE JETNOCASE,
  DatiCompilatore MEMO COLLATE JETNOCASE,
  LuogoDataAttestatoQualificazione TEXT(255) COLLATE JETNOCASE,
  CodiceFiscaleSoggettoCertificatore TEXT(20) COLLATE JETNOCASE,
  PartitaIVASoggettoCertificatore TEXT(20) COLLATE JETNOCASE,
  CAPSoggettoCertificatore TEXT(10) COLLATE JETNOCASE,
  ProvinciaSoggettoCertificatore TEXT(50) COLLATE JETNOCASE,
  StatoSoggettoCertificatore TEXT(255) COLLATE JETNOCASE,
  NumeroIscrizioneSoggettoCertificatore TEXT(50) COLLATE JETNOCASE,
  TitoloSoggettoCertificatoreIndex LONG,
  OrdineSoggettoCertificatoreIndex LONG,
  -- The energy audit report's descriptive data.
  DescrizioneDiagnosi MEMO COLLATE JETNOCASE,
  PremessaDiagnosi MEMO COLLATE JETNOCASE,
  ObiettiviDiagnosi MEMO COLLATE JETNOCASE,
  FattibilitaDiagnosi MEMO COLLATE JETNOCASE,
  GrandeImpresa BOOLEAN DEFAULT 0,
  DenominazioneSociale TEXT(255) COLLATE JETNOCASE,
  PartitaIVA TEXT(50) COLLATE JETNOCASE,
  UbicazioneSede TEXT(255) COLLATE JETNOCASE,
  Numerodipendenti LONG,
  Fatturatoannuo DOUBLE,
  Bilancioannuo DOUBLE,
  ImmagineDiagnosi BLOB
);

-- Named settings of the document, one row a setting found by class and name;
-- the value is text or XML.
CREATE TABLE Opzioni (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Classe TEXT(255) COLLATE JETNOCASE,
  Nome TEXT(255) COLLATE JETNOCASE,
  Valore MEMO COLLATE JETNOCASE,
  UNIQUE (Classe, Nome)
);

-- The floor-plan layout of the document: one row, its XML in Data.
CREATE TABLE Disegno_DatiGenerali (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Data BLOB
);

-- Report texts of the document (attachments, exemptions, renewable sources):
-- one row.
CREATE TABLE Memo (
  ID LONG NOT NULL PRIMARY KEY,
  Allegato1 LONG,
  Allegato2 LONG,
  Allegato3 LONG,
  Allegato4 LONG,
  AllegatoAltri MEMO COLLATE JETNOCASE,
  DerogaTemp MEMO COLLATE JETNOCASE,
  DerogaCentr MEMO COLLATE JETNOCASE,
  DerogaReg MEMO COLLATE JETNOCASE,
  Fonti MEMO COLLATE JETNOCASE
);

-- The project tree and, with Scenario True, the improvement-scenario tree;
-- deleting a node deletes its descendants.
CREATE TABLE Tree (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Posizione LONG,
  Tipo LONG,
  Nome TEXT(255) COLLATE JETNOCASE,
  Scenario BOOLEAN DEFAULT 0,
  RifID LONG
);
CREATE INDEX Tree_ParentID ON Tree (ParentID);

-- A sworn-statement (tax relief) node: its rich text.
CREATE TABLE Asseverazioni (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  RTF MEMO COLLATE JETNOCASE
);

-- A building node.
CREATE TABLE Edifici (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  EsisteAmministratore BOOLEAN DEFAULT 0,
  Foglio TEXT(50) COLLATE JETNOCASE,
  NumeroPiani LONG,
  NumFacciateVento LONG,
  Particella TEXT(50) COLLATE JETNOCASE,
  Permeabilita LONG,
  Sezione TEXT(50) COLLATE JETNOCASE,
  TelefonoAmministratore TEXT(50) COLLATE JETNOCASE,
  TipoCatasto LONG,
  Tipologia LONG,
  SuperficiePianta DOUBLE,
  SuperficiePiantaFormula TEXT(255) COLLATE JETNOCASE,
  TipoAmministratore LONG,
  CognomeAmministratore TEXT(255) COLLATE JETNOCASE,
  NomeAmministratore TEXT(255) COLLATE JETNOCASE,
  CodiceFiscaleAmministratore TEXT(20) COLLATE JETNOCASE,
  PartitaIVAAmministratore TEXT(20) COLLATE JETNOCASE,
  IndirizzoAmministratore TEXT(255) COLLATE JETNOCASE,
  CivicoAmministratore TEXT(20) COLLATE JETNOCASE,
  CAPAmministratore TEXT(10) COLLATE JETNOCASE,
  ComuneAmministratore TEXT(255) COLLATE JETNOCASE,
  ProvinciaAmministratore TEXT(50) COLLATE JETNOCASE,
  StatoAmministratore TEXT(255) COLLATE JETNOCASE
);

-- A dwelling unit node, under a building.
CREATE TABLE Subalterni (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  AnnoAPE TEXT(2) COLLATE JETNOCASE,
  AnnoCostruzione LONG,
  CodiceAPE TEXT(50) COLLATE JETNOCASE,
  CodiceISTATAPE TEXT(10) COLLATE JETNOCASE,
  EsisteAPE BOOLEAN DEFAULT 0,
  PeriodoCostruzione LONG,
  TelefonoResponsabile TEXT(50) COLLATE JETNOCASE,
  Accesso BOOLEAN DEFAULT 0,
  IntervalloCostruzione LONG,
  TipoResponsabile LONG,
  CognomeResponsabile TEXT(255) COLLATE JETNOCASE,
  NomeResponsabile TEXT(255) COLLATE JETNOCASE,
  CodiceFiscaleResponsabile TEXT(20) COLLATE JETNOCASE,
  PartitaIVAResponsabile TEXT(20) COLLATE JETNOCASE,
  IndirizzoResponsabile TEXT(255) COLLATE JETNOCASE,
  CivicoResponsabile TEXT(20) COLLATE JETNOCASE,
  CAPResponsabile TEXT(10) COLLATE JETNOCASE,
  ComuneResponsabile TEXT(255) COLLATE JETNOCASE,
  ProvinciaResponsabile TEXT(50) COLLATE JETNOCASE,
  StatoResponsabile TEXT(255) COLLATE JETNOCASE
);

-- An owner of a dwelling unit (kind 1 person, 2 company).
CREATE TABLE Subalterni_Proprietari (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_Subalterno LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Tipo LONG,
  Cognome TEXT(255) COLLATE JETNOCASE,
  Nome TEXT(255) COLLATE JETNOCASE,
  CodiceFiscale TEXT(20) COLLATE JETNOCASE,
  PartitaIVA TEXT(20) COLLATE JETNOCASE,
  Indirizzo TEXT(255) COLLATE JETNOCASE,
  Civico TEXT(20) COLLATE JETNOCASE,
  CAP TEXT(10) COLLATE JETNOCASE,
  Comune TEXT(255) COLLATE JETNOCASE,
  Provincia TEXT(50) COLLATE JETNOCASE,
  Stato TEXT(255) COLLATE JETNOCASE,
  Telefono TEXT(50) COLLATE JETNOCASE
);
CREATE INDEX Subalterni_Proprietari_ID_Subalterno ON Subalterni_Proprietari (ID_Subalterno);

-- A past improvement of a dwelling unit (kind 1 envelope, 2 plant, 3 renewable sources).
CREATE TABLE Subalterni_Interventi (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_Subalterno LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Tipologia LONG,
  TipologiaInvolucro LONG,
  TipologiaImpianto LONG,
  TipologiaFontiRinnovabili LONG,
  Anno LONG,
  Descrizione MEMO COLLATE JETNOCASE
);
CREATE INDEX Subalterni_Interventi_ID_Subalterno ON Subalterni_Interventi (ID_Subalterno);

-- Cadastral identifiers of a dwelling unit.
CREATE TABLE Subalterni_DatiCatastali (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Identificativo TEXT(50) COLLATE JETNOCASE,
  ParentID LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Subalterno TEXT(50) COLLATE JETNOCASE
);
CREATE INDEX Subalterni_DatiCatastali_ParentID ON Subalterni_DatiCatastali (ParentID);

-- Fuel bills of a dwelling unit.
CREATE TABLE Subalterni_Fatture (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Combustibile LONG,
  Consumo DOUBLE,
  Costo DOUBLE,
  DataFine DATETIME,
  DataInizio DATETIME,
  IDSubalterno LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Prezzo DOUBLE
);
CREATE INDEX Subalterni_Fatture_IDSubalterno ON Subalterni_Fatture (IDSubalterno);

-- Electricity bills of a dwelling unit.
CREATE TABLE Subalterni_Elettrico (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Consumo DOUBLE,
  Costo DOUBLE,
  DataFine DATETIME,
  DataInizio DATETIME,
  IDSubalterno LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Prezzo DOUBLE
);
CREATE INDEX Subalterni_Elettrico_IDSubalterno ON Subalterni_Elettrico (IDSubalterno);

-- A thermal zone node; ParentID is its dwelling unit (Null outside the units).
CREATE TABLE Zone (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  ACSAssente BOOLEAN DEFAULT 0,
  Affollamento DOUBLE,
  AltezzaLocali DOUBLE,
  AreaLorda DOUBLE,
  AreaLordaFormula TEXT(255) COLLATE JETNOCASE,
  Classificazione LONG,
  CoeffCorrettivoVentNaturale DOUBLE,
  CoeffEspVento_e DOUBLE,
  CoeffEspVento_f DOUBLE,
  DirezioneFlussoVentilazione LONG,
  EfficienzaReg_FCve DOUBLE,
  EfficienzaVentNaturale DOUBLE,
  EPacsGiorni LONG,
  EPacsNum DOUBLE,
  EPacsParam LONG,
  EtaV DOUBLE,
  fRH DOUBLE,
  Fvet DOUBLE,
  Gwv DOUBLE,
  ID_FV LONG,
  ImpiantoClimatizzazioneVentilazione BOOLEAN DEFAULT 0,
  ImpiantoVentilazione LONG,
  k DOUBLE,
  Millesimi DOUBLE,
  Nome TEXT(255) COLLATE JETNOCASE,
  NumeroACS LONG,
  NumeroUnita LONG,
  OreRecuperatore DOUBLE,
  ParentID LONG,
  PortataMinVentNaturale DOUBLE,
  Preriscaldamento BOOLEAN DEFAULT 0,
  ProduzioneACS BOOLEAN DEFAULT 0,
  Qop DOUBLE,
  Qos DOUBLE,
  RaffrescamentoAssente BOOLEAN DEFAULT 0,
  Ricambi DOUBLE,
  RiscaldamentoAssente BOOLEAN DEFAULT 0,
  Riscaldata BOOLEAN DEFAULT 0,
  ServiziVentilazione LONG,
  SubClassificazione LONG,
  Superficie DOUBLE,
  SuperficieFormula TEXT(255) COLLATE JETNOCASE,
  TassoRicambio_n50 DOUBLE,
  TassoRicambio_nSegnato DOUBLE,
  TempImmissioneAriaEstiva DOUBLE,
  TempImmissioneAriaInvernale DOUBLE,
  Ti DOUBLE,
  Tiest DOUBLE,
  Tipo LONG,
  TipoAttivita LONG,
  TipoCalcoloPortata LONG,
  TipoFlusso LONG,
  TipoLocale LONG,
  TipologiaAttivita LONG,
  TipoSensoreVentilazione LONG,
  TipoVentilazione LONG,
  Volume DOUBLE,
  VolumeAcqua DOUBLE,
  VolumeFormula TEXT(255) COLLATE JETNOCASE,
  AreaNetta DOUBLE,
  AreaNettaFormula TEXT(255) COLLATE JETNOCASE,
  EPacsNum2 DOUBLE,
  FreeCooling BOOLEAN DEFAULT 0,
  qvenight DOUBLE,
  CaricoSensibilePersone DOUBLE,
  CaricoLatentePersone DOUBLE,
  SimultaneitaPersone DOUBLE,
  DensitaPersone DOUBLE,
  ProfiloPersone LONG,
  CaricoSensibileApparecchiature DOUBLE,
  CaricoLatenteApparecchiature DOUBLE,
  SimultaneitaApparecchiature DOUBLE,
  NumApparecchiature LONG,
  CaricoMotori DOUBLE,
  ProfiloApparecchiature LONG,
  SimultaneitaIll DOUBLE,
  NumLampade LONG,
  PotenzaLampada DOUBLE,
  TipoApparecchiatureIll LONG,
  DescrApparecchiatureIll LONG,
  ProfiloIlluminazione LONG,
  TipoLocaleVentilazione LONG,
  TipoLocaleFCve LONG
);

-- Emission and control system of a zone for one service; ParentIDScenario
-- marks a scenario copy.
CREATE TABLE Zone_Sistemi (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ArrestoVentilatore BOOLEAN DEFAULT 0,
  CorrezioneEtaE BOOLEAN DEFAULT 0,
  femb DOUBLE,
  NumTerm LONG,
  P DOUBLE,
  ParentID LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  ParentIDScenario LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  PareteNonIsolata BOOLEAN DEFAULT 0,
  PareteRiflettente BOOLEAN DEFAULT 0,
  PCalcolata BOOLEAN DEFAULT 0,
  Pe DOUBLE,
  Regolazione LONG,
  RegolazioneCaratteristiche LONG,
  RegolazioneImpianto LONG,
  REmiss DOUBLE,
  Rest DOUBLE,
  Rint DOUBLE,
  RReg DOUBLE,
  Servizio LONG,
  TerminaliIndex LONG,
  DescrizioneEmissioneRisc MEMO COLLATE JETNOCASE,
  ImmagineEmissioneRisc BLOB,
  DescrizioneRegolazioneRisc MEMO COLLATE JETNOCASE,
  ImmagineRegolazioneRisc BLOB,
  DescrizioneErogazione MEMO COLLATE JETNOCASE,
  ImmagineErogazione BLOB,
  DescrizioneEmissioneRaffr MEMO COLLATE JETNOCASE,
  ImmagineEmissioneRaffr BLOB,
  DescrizioneRegolazioneRaffr MEMO COLLATE JETNOCASE,
  ImmagineRegolazioneRaffr BLOB
);
CREATE INDEX Zone_Sistemi_ParentID ON Zone_Sistemi (ParentID);
CREATE INDEX Zone_Sistemi_ParentIDScenario ON Zone_Sistemi (ParentIDScenario);

-- Link of a zone to a heating plant that serves it, with the services and the
-- secondary distributions used.
CREATE TABLE Zone_Centrali (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IDCentrale LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  IDDistribuzioneAcs LONG,
  IDDistribuzioneRaff LONG,
  IDDistribuzioneRisc LONG,
  IDZona LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Posizione LONG,
  Servizi LONG
);
CREATE INDEX Zone_Centrali_IDZona ON Zone_Centrali (IDZona);
CREATE INDEX Zone_Centrali_IDCentrale ON Zone_Centrali (IDCentrale);

-- An appliance of a zone (energy audit).
CREATE TABLE Zone_Apparecchiature (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Apparecchiatura TEXT(255) COLLATE JETNOCASE,
  IDZona LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  OreMedie DOUBLE,
  Potenza DOUBLE
);
CREATE INDEX Zone_Apparecchiature_IDZona ON Zone_Apparecchiature (IDZona);

-- Another heat load of a zone, burning a fuel of the document (energy audit).
CREATE TABLE Zone_CarichiTermici (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Combustibile LONG,
  Descrizione TEXT(255) COLLATE JETNOCASE,
  EnergiaAnnuale DOUBLE,
  FattoreRecupero DOUBLE,
  IDZona LONG REFERENCES Tree (ID) ON DELETE CASCADE
);
CREATE INDEX Zone_CarichiTermici_IDZona ON Zone_CarichiTermici (IDZona);

-- Lamps of a zone (energy audit).
CREATE TABLE Zone_Illuminazione (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IDZona LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Numero LONG,
  PotenzaNominale DOUBLE,
  TipoLampada LONG
);
CREATE INDEX Zone_Illuminazione_IDZona ON Zone_Illuminazione (IDZona);

-- Energy-audit operating data of a zone: one row a zone.
CREATE TABLE Zone_Diagnosi (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  CalcoloACS BOOLEAN DEFAULT 0,
  Classe LONG,
  ClasseDensita LONG,
  CoefficienteOccupanti DOUBLE,
  ContributoOccupanti DOUBLE,
  DatiInoccupazione TEXT(255) COLLATE JETNOCASE,
  DatiInoccupazioneImpianto TEXT(255) COLLATE JETNOCASE,
  FattoreRiduzione DOUBLE,
  FrazioneOreEstivo DOUBLE,
  FrazioneOreInvernale DOUBLE,
  Funzionamento LONG,
  IDZona LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  ImpiantoControllo BOOLEAN DEFAULT 0,
  ImpiantoIlluminazione BOOLEAN DEFAULT 0,
  Metodo LONG,
  NumeroOccupanti DOUBLE,
  OreAccensione TEXT(255) COLLATE JETNOCASE,
  OreApparecchiature DOUBLE,
  OreOccupanti DOUBLE,
  PeriodoInoccupazione BOOLEAN DEFAULT 0,
  PeriodoInoccupazioneImpianto BOOLEAN DEFAULT 0,
  RiduzioneChiusure MEMO COLLATE JETNOCASE,
  RiduzioneSchermature TEXT(255) COLLATE JETNOCASE,
  TemperaturaAcqua MEMO COLLATE JETNOCASE,
  TempEstive24Ore TEXT(255) COLLATE JETNOCASE,
  TempInvernali24Ore TEXT(255) COLLATE JETNOCASE,
  TempMediaEstiva DOUBLE,
  TempMediaInvernale DOUBLE,
  TempSetPointEstiva DOUBLE,
  TempSetPointInvernale DOUBLE,
  VolumeAcqua DOUBLE,
  UNIQUE (IDZona)
);

-- A room node, under its zone.
CREATE TABLE Stanze (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  AltezzaPiano DOUBLE,
  AltezzaPianoLavoro DOUBLE,
  Area DOUBLE,
  CaricoLatenteApparecchiature DOUBLE,
  CaricoLatentePersone DOUBLE,
  CaricoMotori DOUBLE,
  CaricoSensibileApparecchiature DOUBLE,
  CaricoSensibilePersone DOUBLE,
  ClasseVapore LONG,
  ControlloMantenimento BOOLEAN DEFAULT 0,
  ControlloOttimizzazione LONG,
  ControlloPresenza LONG,
  DestinazioneUso LONG,
  FA DOUBLE,
  IlluminamentoMantenuto DOUBLE,
  NumApparecchiature LONG,
  NumLampade LONG,
  NumPersone LONG,
  ParentID LONG,
  Pill DOUBLE,
  PotenzaEstiva DOUBLE,
  PotenzaInvernale DOUBLE,
  PotenzaLampada DOUBLE,
  Ricambi DOUBLE,
  Ti DOUBLE,
  UsaDatiZona BOOLEAN DEFAULT 0,
  Volume DOUBLE,
  Nome TEXT(255) COLLATE JETNOCASE,
  Perimetro DOUBLE,
  PerimetroFormula TEXT(255) COLLATE JETNOCASE,
  AreaFormula TEXT(255) COLLATE JETNOCASE,
  VolumeFormula TEXT(255) COLLATE JETNOCASE,
  Piano LONG,
  QuotaPiano DOUBLE
);

-- A wall, floor or roof of a room, of a structure type, with its ground and
-- shading data.
CREATE TABLE Stanze_Strutture (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  Area DOUBLE,
  AreaLorda DOUBLE,
  AreaNetta DOUBLE,
  Colore LONG,
  CoperturaPiana BOOLEAN DEFAULT 0,
  D DOUBLE,
  dis DOUBLE,
  Epsilon DOUBLE,
  Esposizione LONG,
  Ff DOUBLE,
  Ff1 DOUBLE,
  Fh DOUBLE,
  Fo DOUBLE,
  Lambdais DOUBLE,
  ParentID LONG,
  PerimetroPavimento DOUBLE,
  ProfonditaFf1 DOUBLE,
  Riflettanza DOUBLE,
  RoomID LONG,
  StructID LONG,
  TipoIsolamento LONG,
  TipoTerreno LONG,
  Ug DOUBLE,
  Uw DOUBLE,
  z DOUBLE,
  AreaFormula TEXT(255) COLLATE JETNOCASE,
  AreaNettaFormula TEXT(255) COLLATE JETNOCASE,
  DistanzaFo DOUBLE,
  DistanzaFf DOUBLE,
  ProfonditaFo DOUBLE,
  ProfonditaFf DOUBLE,
  Facciata TEXT(255) COLLATE JETNOCASE,
  TipoTetto LONG,
  SpessorePareti DOUBLE
);

-- A window or door placed in a room structure.
CREATE TABLE Stanze_Strutture_Serramenti (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  Area DOUBLE,
  Colore LONG,
  ColoreSchermoSolare LONG,
  DistanzaFf DOUBLE,
  DistanzaFo DOUBLE,
  Fc DOUBLE,
  Ff DOUBLE,
  Ff1 DOUBLE,
  Fh DOUBLE,
  Fo DOUBLE,
  ParentID LONG,
  PosizioneSchermoSolare LONG,
  ProfonditaFf DOUBLE,
  ProfonditaFf1 DOUBLE,
  ProfonditaFo DOUBLE,
  StructID LONG,
  TipoSchermoSolare LONG,
  TipoTendaggio LONG,
  TrasparenzaSchermoSolare LONG,
  AreaFormula TEXT(255) COLLATE JETNOCASE,
  Larghezza DOUBLE,
  CollocazioneSchermo LONG,
  Tendaggi LONG,
  FronteStrada BOOLEAN DEFAULT 0,
  ProfonditaLocale DOUBLE,
  DistElementoSx DOUBLE,
  DistElementoDx DOUBLE,
  Quota DOUBLE
);

-- A thermal bridge of a room structure.
CREATE TABLE Stanze_Strutture_PontiTermici (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  Lf DOUBLE,
  Lunghezza DOUBLE,
  ParentID LONG,
  PonteID LONG
);

-- A material of the project (Scenario False) or of the improvement scenarios
-- (Scenario True).
CREATE TABLE Materiali (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  CaloreSpecifico DOUBLE,
  Categoria LONG,
  Conduttanza DOUBLE,
  Densita DOUBLE,
  ID_Retino LONG,
  Lambda DOUBLE,
  Mu DOUBLE,
  Nome TEXT(255) COLLATE JETNOCASE,
  Scenario BOOLEAN DEFAULT 0,
  Spessore DOUBLE,
  Ventilazione LONG,
  ParentID LONG,
  Posizione LONG,
  Tipo LONG,
  Descrizione TEXT(255) COLLATE JETNOCASE,
  Flusso LONG,
  Emissivita DOUBLE,
  TipoFonte LONG,
  Fonte TEXT(255) COLLATE JETNOCASE,
  Link TEXT(255) COLLATE JETNOCASE,
  Finitura BOOLEAN DEFAULT 0,
  Provenienza LONG,
  FontiRinnovabili BOOLEAN DEFAULT 0,
  Riciclato BOOLEAN DEFAULT 0,
  ProduzioneLocale BOOLEAN DEFAULT 0,
  Biosostenibile BOOLEAN DEFAULT 0,
  EE DOUBLE,
  EElim DOUBLE,
  GWP DOUBLE,
  GWPlim DOUBLE
);

-- A hatch pattern of the materials.
CREATE TABLE Materiali_Retini (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Immagine BLOB,
  Immagine_combo BLOB,
  Tipo LONG,
  Nome TEXT(255) COLLATE JETNOCASE,
  CRC TEXT(8) COLLATE JETNOCASE
);

-- An opaque structure or door type.
CREATE TABLE Strutture (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  Escludi BOOLEAN DEFAULT 0,
  Rse DOUBLE,
  Rsi DOUBLE,
  Spessore DOUBLE,
  Tipologia LONG,
  U DOUBLE,
  Dati_Produttore BOOLEAN DEFAULT 0,
  Fittizia BOOLEAN DEFAULT 0,
  Descrizione TEXT(255) COLLATE JETNOCASE,
  TipoArchivio LONG,
  Uante DOUBLE,
  PosizioneIsolante LONG,
  SpessoreIsolante DOUBLE,
  DescrizioneIsolante TEXT(255) COLLATE JETNOCASE,
  ClasseSerramenti LONG
);

-- A layer of a structure, in the order of Posizione.
CREATE TABLE Strutture_Strati (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Conduttanza DOUBLE,
  ID_Materiale LONG,
  ID_Struttura LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Lambda DOUBLE,
  Posizione LONG,
  R DOUBLE,
  Spessore DOUBLE
);
CREATE INDEX Strutture_Strati_ID_Struttura ON Strutture_Strati (ID_Struttura);

-- A window or door type with its frames, shutter box and sill panel.
CREATE TABLE Finestre (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  ACassonetto DOUBLE,
  Af DOUBLE,
  Ag DOUBLE,
  AreaTotale DOUBLE,
  ASottofinestra DOUBLE,
  Descrizione MEMO COLLATE JETNOCASE,
  Doppio_Serramento BOOLEAN DEFAULT 0,
  Escludi BOOLEAN DEFAULT 0,
  g DOUBLE,
  ID_Ponte LONG,
  ID_StrutturaSottofinestra LONG,
  ID_Vetrata LONG,
  ID_Vetrata1 LONG,
  Materiale_telaio1 LONG,
  Perimetro DOUBLE,
  Psi DOUBLE,
  Taglio_termico1 BOOLEAN DEFAULT 0,
  Tipologia LONG,
  U DOUBLE,
  Ucassonetto DOUBLE,
  Uf DOUBLE,
  Ug DOUBLE,
  Ug1 DOUBLE,
  Uws DOUBLE,
  Dati_Produttore BOOLEAN DEFAULT 0,
  Dati_Produttore1 BOOLEAN DEFAULT 0,
  lg DOUBLE,
  Apo DOUBLE,
  Upo DOUBLE,
  Ag1 DOUBLE,
  lpo DOUBLE,
  Ulin_po DOUBLE,
  Af1 DOUBLE,
  Uf1 DOUBLE,
  lg1 DOUBLE,
  Psi1 DOUBLE,
  Apo1 DOUBLE,
  Upo1 DOUBLE,
  lpo1 DOUBLE,
  Ulin_po1 DOUBLE,
  RS DOUBLE,
  DR DOUBLE,
  U0 DOUBLE,
  U1 DOUBLE,
  Larghezza DOUBLE,
  Hcassonetto DOUBLE,
  Hsottofinestra DOUBLE,
  Infiltrazioni DOUBLE,
  SpessoreIntercapedine DOUBLE,
  EmissivitaIntercapedine DOUBLE,
  AreaFinestraFormula TEXT(255) COLLATE JETNOCASE,
  PerimetroFinestraFormula TEXT(255) COLLATE JETNOCASE,
  AreaVetrataFormula TEXT(255) COLLATE JETNOCASE,
  AreaVetrataFormula1 TEXT(255) COLLATE JETNOCASE,
  PerimetroVetrataFormula TEXT(255) COLLATE JETNOCASE,
  PerimetroVetrataFormula1 TEXT(255) COLLATE JETNOCASE,
  AreaPannelloOpacoFormula TEXT(255) COLLATE JETNOCASE,
  AreaPannelloOpacoFormula1 TEXT(255) COLLATE JETNOCASE,
  PerimetroPannelloOpacoFormula TEXT(255) COLLATE JETNOCASE,
  PerimetroPannelloOpacoFormula1 TEXT(255) COLLATE JETNOCASE,
  Riferimenti_Produttore MEMO COLLATE JETNOCASE,
  Riferimenti_Produttore1 MEMO COLLATE JETNOCASE,
  Link TEXT(255) COLLATE JETNOCASE,
  Link2 TEXT(255) COLLATE JETNOCASE,
  Link3 TEXT(255) COLLATE JETNOCASE,
  ClasseSerramenti LONG,
  Immagine BLOB,
  DescrizioneCassonetto MEMO COLLATE JETNOCASE,
  ImmagineCassonetto BLOB
);

-- A glazing type: up to three panes and two gaps.
CREATE TABLE Vetrate (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  Autopulente BOOLEAN DEFAULT 0,
  Concentrazione DOUBLE,
  Concentrazione1 DOUBLE,
  ConduttivitaVetro DOUBLE,
  ConduttivitaVetro1 DOUBLE,
  ConduttivitaVetro2 DOUBLE,
  Emissivita DOUBLE,
  Emissivita1 DOUBLE,
  Emissivita2 DOUBLE,
  Gas LONG,
  Gas1 LONG,
  k3 DOUBLE,
  SpessoreIntercapedini DOUBLE,
  SpessoreIntercapedini1 DOUBLE,
  SpessoreVetro DOUBLE,
  SpessoreVetro1 DOUBLE,
  SpessoreVetro2 DOUBLE,
  TauD65 DOUBLE,
  Tipologia LONG,
  TipoVetrata LONG,
  U DOUBLE,
  Escludi BOOLEAN DEFAULT 0,
  Dati_Produttore BOOLEAN DEFAULT 0,
  Fonte TEXT(255) COLLATE JETNOCASE
);

-- A thermal bridge type.
CREATE TABLE PontiTermici (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  Psi DOUBLE,
  Psie DOUBLE,
  TipoPonte LONG,
  Tipologia LONG,
  CodiceAtlante TEXT(50) COLLATE JETNOCASE,
  Figura BLOB
);

-- A heating plant.
CREATE TABLE CentraliTermiche (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  AnnoInstallazioneVentilazione LONG,
  AssorbimentoEleMandata DOUBLE,
  AssorbimentoEleRipresa DOUBLE,
  BatteriaRaff BOOLEAN DEFAULT 0,
  BatteriaRisc BOOLEAN DEFAULT 0,
  BatteriaRiscUmi BOOLEAN DEFAULT 0,
  TfBatteriaRisc DOUBLE,
  Centralizzato BOOLEAN DEFAULT 0,
  Descrizione TEXT(128) COLLATE JETNOCASE,
  DistribuzioneRaffComeRisc BOOLEAN DEFAULT 0,
  DistribuzioneSecondaria BOOLEAN DEFAULT 0,
  EfficienzaNomRecuperatore DOUBLE,
  EsisteContabilizzazione LONG,
  ID_FV LONG,
  PortataNomMandata DOUBLE,
  PortataNomRecuperatore DOUBLE,
  PortataNomRipresa DOUBLE,
  Ripartizione LONG,
  RipartizioneFabbisogno LONG,
  RipartizioneVolume LONG,
  Riscaldamento BOOLEAN DEFAULT 0,
  TipoFunzionamento LONG,
  TipoImpianto LONG,
  TipoSistema LONG,
  UTAPresente BOOLEAN DEFAULT 0,
  EsisteContabilizzazioneFreddo LONG,
  EsisteContabilizzazioneACS LONG,
  ContabilizzazioneDiretta LONG,
  ContabilizzazioneDirettaFreddo LONG,
  ContabilizzazioneDirettaACS LONG,
  Durezza TEXT(50) COLLATE JETNOCASE,
  MotivazioneIncrementoPn MEMO COLLATE JETNOCASE,
  Generazione MEMO COLLATE JETNOCASE,
  Termoregolazione MEMO COLLATE JETNOCASE,
  Contabilizzazione MEMO COLLATE JETNOCASE,
  Ventilazione MEMO COLLATE JETNOCASE,
  Accumulo MEMO COLLATE JETNOCASE,
  ProduzioneAcqua MEMO COLLATE JETNOCASE,
  RegolazioneClimatica MEMO COLLATE JETNOCASE,
  Telegestione MEMO COLLATE JETNOCASE,
  RegolazioneAutomatica MEMO COLLATE JETNOCASE,
  Regolatori MEMO COLLATE JETNOCASE,
  DescrizioneImpianto MEMO COLLATE JETNOCASE,
  Contabilizzazione2 MEMO COLLATE JETNOCASE,
  Terminali MEMO COLLATE JETNOCASE,
  Evacuazione MEMO COLLATE JETNOCASE,
  TrattamentoAcqua MEMO COLLATE JETNOCASE,
  IsolamentoReteDistribuzione MEMO COLLATE JETNOCASE,
  PompaCircolazione MEMO COLLATE JETNOCASE,
  UsaEfficienzaNominale BOOLEAN DEFAULT 0
);

-- A heat generator of a plant.
CREATE TABLE GeneratoriTermici (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  a1 DOUBLE,
  a2 DOUBLE,
  Albedo TEXT(255) COLLATE JETNOCASE,
  AnnoInstallazione LONG,
  AreaCaptante DOUBLE,
  bioTipo LONG,
  CalcoloAcsSeparato BOOLEAN DEFAULT 0,
  cgCurvaPrestazionale MEMO COLLATE JETNOCASE,
  cgFCelmin DOUBLE,
  cgFCtermin DOUBLE,
  cgMetodo LONG,
  cgMetodoCurvaPrestazionale LONG,
  cgN LONG,
  cgpwh MEMO COLLATE JETNOCASE,
  cgTipo LONG,
  cgToutavg DOUBLE,
  cgToutmax DOUBLE,
  CodiceCatasto TEXT(50) COLLATE JETNOCASE,
  Combustibile LONG,
  CondensazioneRif BOOLEAN DEFAULT 0,
  COP DOUBLE,
  DTwfl DOUBLE,
  DTwflmin DOUBLE,
  EER DOUBLE,
  EER2 DOUBLE,
  EER3 DOUBLE,
  EER4 DOUBLE,
  ERDescrizione TEXT(255) COLLATE JETNOCASE,
  eta0 DOUBLE,
  etagCategoria LONG,
  etagCondensazione LONG,
  etagF1 LONG,
  etagF2 BOOLEAN DEFAULT 0,
  etagF3 BOOLEAN DEFAULT 0,
  etagF6 BOOLEAN DEFAULT 0,
  etagF7 LONG,
  etagTipo LONG,
  fpfuel DOUBLE,
  GenCombustionePn10 BOOLEAN DEFAULT 0,
  IAM DOUBLE,
  Kss DOUBLE,
  m DOUBLE,
  Massa DOUBLE,
  MetodoCalcolo LONG,
  MetodoCalcoloST LONG,
  MotoreCog LONG,
  n DOUBLE,
  NoPerditeCaricoNullo BOOLEAN DEFAULT 0,
  O2fldry DOUBLE,
  O2fldrymin DOUBLE,
  p DOUBLE,
  Pbrmin DOUBLE,
  PBruciatore DOUBLE,
  Pcnmin DOUBLE,
  Pd DOUBLE,
  pdcDati MEMO COLLATE JETNOCASE,
  pdcDatiPLR MEMO COLLATE JETNOCASE,
  pdcDatiPLRNoti BOOLEAN DEFAULT 0,
  pdcDeltaAcqua LONG,
  pdcDeltaAcquaEv LONG,
  pdcEsternaCanalizzata BOOLEAN DEFAULT 0,
  pdcFattoreCorrettivo DOUBLE,
  pdcFattoreCorrettivoDichiarato BOOLEAN DEFAULT 0,
  pdcFattoreCorrettivoEndo MEMO COLLATE JETNOCASE,
  pdcFattoreCorrettivoGUE MEMO COLLATE JETNOCASE,
  pdcFattoreSporcamento LONG,
  pdcFattoreSporcamentoEv LONG,
  pdcFCmin DOUBLE,
  pdcFunzionamento LONG,
  pdcGlicole LONG,
  pdcGlicoleEv LONG,
  pdcInternaCanalizzata BOOLEAN DEFAULT 0,
  pdcLunghezzaTubazione LONG,
  pdcLunghezzaTubazioneEv LONG,
  pdcMiscelaIncongelabile BOOLEAN DEFAULT 0,
  pdcMiscelaIncongelabileEv BOOLEAN DEFAULT 0,
  pdcModalita LONG,
  pdcPnc DOUBLE,
  pdcPortataAcqua LONG,
  pdcPortataEsterna LONG,
  pdcPortataFissa BOOLEAN DEFAULT 0,
  pdcPortataInterna LONG,
  pdcServiziRecuperi LONG,
  pdcSplit BOOLEAN DEFAULT 0,
  pdcSplitEv BOOLEAN DEFAULT 0,
  pdcTBivalente DOUBLE,
  pdcTCutoffMaxh DOUBLE,
  pdcTCutoffMaxw DOUBLE,
  pdcTCutoffMinh DOUBLE,
  pdcTCutoffMinw DOUBLE,
  pdcTf TEXT(255) COLLATE JETNOCASE,
  pdcTipoMacchina LONG,
  pdcTipoSorgenteFredda LONG,
  pdcTOffh DOUBLE,
  pdcTOffw DOUBLE,
  pdcTOL DOUBLE,
  pdcTwCond DOUBLE,
  pdcTwEvap DOUBLE,
  pdcValvola BOOLEAN DEFAULT 0,
  pdcVelocitaVentilatore LONG,
  pdcZonaPrelievoAria LONG,
  Pf DOUBLE,
  Pfbs DOUBLE,
  Pfmin DOUBLE,
  Pint DOUBLE,
  Pl0 DOUBLE,
  PompaVariabile BOOLEAN DEFAULT 0,
  Potenza DOUBLE,
  PotenzaCircolatore DOUBLE,
  PotenzaElettrica DOUBLE,
  PotenzaFocolare DOUBLE,
  PotenzaScambiatore DOUBLE,
  PPompa DOUBLE,
  ReCog DOUBLE,
  RipartizioneCarico LONG,
  RProd DOUBLE,
  RTU100 DOUBLE,
  RTU30 DOUBLE,
  RTUPmin DOUBLE,
  solInclinazione DOUBLE,
  solOrientamento DOUBLE,
  Tair DOUBLE,
  teleTss DOUBLE,
  ThetaR DOUBLE,
  TipoApparecchio LONG,
  TipoBruciatore LONG,
  TipoCollettore LONG,
  TipoCombustione LONG,
  Tipologia LONG,
  TipologiaSolare LONG,
  TipoModulo LONG,
  TipoPompa LONG,
  TipoSistema LONG,
  TipoTubazioni LONG,
  Tscin DOUBLE,
  Tscinrif DOUBLE,
  Tskin DOUBLE,
  Tskinrif DOUBLE,
  Tskout DOUBLE,
  Tskoutrif DOUBLE,
  Ubicazione LONG,
  UbicazioneACS LONG,
  UbicazioneTele LONG,
  VersioneApparecchio LONG,
  WP0 DOUBLE,
  WPint DOUBLE,
  WPn DOUBLE,
  Escludi BOOLEAN DEFAULT 0,
  bioFluido LONG,
  EstH TEXT(255) COLLATE JETNOCASE,
  EstW TEXT(255) COLLATE JETNOCASE,
  QauxH TEXT(255) COLLATE JETNOCASE,
  QauxW TEXT(255) COLLATE JETNOCASE,
  Figura BLOB,
  Modello TEXT(50) COLLATE JETNOCASE,
  Marca TEXT(50) COLLATE JETNOCASE,
  Note MEMO COLLATE JETNOCASE,
  Link TEXT(255) COLLATE JETNOCASE,
  Descrizione MEMO COLLATE JETNOCASE,
  Immagine BLOB,
  SistemaEmissione MEMO COLLATE JETNOCASE,
  teleCertificazione BOOLEAN DEFAULT 0,
  teleProtocollo TEXT(50) COLLATE JETNOCASE,
  TipoInstallazione LONG,
  TipoSupporto LONG,
  TipoPenv LONG,
  TipoPon LONG,
  TipoPoff LONG,
  etagF4 BOOLEAN DEFAULT 0,
  Variatore BOOLEAN DEFAULT 0,
  VeNetTipo TEXT(4) COLLATE JETNOCASE
);

-- A storage tank of a plant.
CREATE TABLE Accumuli (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  d DOUBLE,
  IDZona LONG,
  Integrazione LONG,
  k DOUBLE,
  KNoto BOOLEAN DEFAULT 0,
  Lambda DOUBLE,
  Solare BOOLEAN DEFAULT 0,
  Ss DOUBLE,
  TipoSistema LONG,
  Ts DOUBLE,
  V DOUBLE,
  Vbu DOUBLE
);

-- A distribution subsystem: of a plant (primary rows, one a service, all named
-- "Primario", or named secondary rows) or of a zone system. A name is used
-- once a plant and service.
CREATE TABLE Distribuzione (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ArrestoPompa BOOLEAN DEFAULT 0,
  AttivazioneRicircolo LONG,
  Distribuzione_Anno LONG,
  Distribuzione_Tipo LONG,
  Fluido LONG,
  IDCentrale LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  IDSistema LONG REFERENCES Zone_Sistemi (ID) ON DELETE CASCADE,
  MetodoCalcoloDistribuzione LONG,
  MetodoCalcoloTemperatura LONG,
  Nome TEXT(50) COLLATE JETNOCASE,
  PdAcqua DOUBLE,
  PdAria DOUBLE,
  PompaVariabile BOOLEAN DEFAULT 0,
  Portata DOUBLE,
  Primario BOOLEAN DEFAULT 0,
  RDis DOUBLE,
  Servizio LONG,
  Tf DOUBLE,
  Tr DOUBLE,
  UsaDatiUtenza BOOLEAN DEFAULT 0,
  Distribuzione_TipoImpianto LONG,
  Distribuzione_SottoTipo LONG,
  DescrizioneRisc MEMO COLLATE JETNOCASE,
  ImmagineRisc BLOB,
  DescrizioneACS MEMO COLLATE JETNOCASE,
  ImmagineACS BLOB,
  DescrizioneRaffr MEMO COLLATE JETNOCASE,
  ImmagineRaffr BLOB,
  UNIQUE (IDCentrale, Servizio, Nome)
);
CREATE INDEX Distribuzione_IDSistema ON Distribuzione (IDSistema);

-- A pipe or duct run of a distribution.
CREATE TABLE Distribuzione_Tubazioni (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  DirezioneFlusso LONG,
  Fluido LONG,
  ID_Zona LONG,
  ID_Zona_Recuperi LONG,
  l DOUBLE,
  ParentID LONG REFERENCES Distribuzione (ID) ON DELETE CASCADE,
  Scenario BOOLEAN DEFAULT 0,
  TuboID LONG,
  V DOUBLE,
  D DOUBLE,
  krh DOUBLE,
  Ubicazione LONG,
  Rint DOUBLE,
  Rest DOUBLE
);
CREATE INDEX Distribuzione_Tubazioni_ParentID ON Distribuzione_Tubazioni (ParentID);

-- A pipe type used by the document.
CREATE TABLE Tubazioni (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID LONG,
  Posizione LONG,
  Tipo LONG,
  Nome TEXT(255) COLLATE JETNOCASE,
  TipoTubazione LONG,
  Forma LONG,
  a DOUBLE,
  b DOUBLE,
  d DOUBLE,
  n LONG,
  U DOUBLE,
  TipoFluido LONG,
  s1 DOUBLE,
  s2 DOUBLE,
  s3 DOUBLE,
  l1 DOUBLE,
  l2 DOUBLE,
  l3 DOUBLE,
  z DOUBLE,
  lG DOUBLE,
  Doppia BOOLEAN DEFAULT 0,
  E DOUBLE,
  Interna BOOLEAN DEFAULT 0
);

-- A fuel of the document; ID -1 is the simulated natural gas, the others are
-- positive.
CREATE TABLE Combustibili (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  cgRefE DOUBLE,
  cgRefH DOUBLE,
  fem DOUBLE,
  fp DOUBLE,
  fprinn DOUBLE,
  MH2Ost DOUBLE,
  Nome TEXT(255) COLLATE JETNOCASE,
  PCI DOUBLE,
  PCS DOUBLE,
  Stato LONG,
  Tipo LONG,
  Tipologia LONG,
  Vairst DOUBLE,
  Vflstdry DOUBLE,
  Costo DOUBLE
);

-- An electric plant.
CREATE TABLE CentraliElettriche (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE
);

-- An electric generator (photovoltaic and others) of an electric plant.
CREATE TABLE GeneratoriElettrici (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  Albedo TEXT(255) COLLATE JETNOCASE,
  AnnoInstallazione LONG,
  AreaCaptante DOUBLE,
  EfficienzaSistema DOUBLE,
  FattorePotenza DOUBLE,
  Integrazione LONG,
  MetodoCalcolo LONG,
  Potenza DOUBLE,
  solInclinazione DOUBLE,
  solOrientamento DOUBLE,
  TipoCalcoloPotenza LONG,
  TipoCelle LONG,
  Tipologia LONG,
  Epv TEXT(255) COLLATE JETNOCASE,
  TipoSupporto LONG,
  Note MEMO COLLATE JETNOCASE,
  Descrizione MEMO COLLATE JETNOCASE,
  Immagine BLOB
);

-- A certificate or report node, with the data of its regional variants.
CREATE TABLE Certificazioni (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  ABCostruttoreCAP TEXT(10) COLLATE JETNOCASE,
  ABCostruttoreCognome TEXT(255) COLLATE JETNOCASE,
  ABCostruttoreComune TEXT(255) COLLATE JETNOCASE,
  ABCostruttoreNome TEXT(255) COLLATE JETNOCASE,
  ABCostruttoreProvincia TEXT(255) COLLATE JETNOCASE,
  ABDirettoreLavoriCAP TEXT(10) COLLATE JETNOCASE,
  ABDirettoreLavoriCognome TEXT(255) COLLATE JETNOCASE,
  ABDirettoreLavoriComune TEXT(255) COLLATE JETNOCASE,
  ABDirettoreLavoriNome TEXT(255) COLLATE JETNOCASE,
  ABDirettoreLavoriProvincia TEXT(255) COLLATE JETNOCASE,
  ABProgettistaArchitettonicoCAP TEXT(10) COLLATE JETNOCASE,
  ABProgettistaArchitettonicoCognome TEXT(255) COLLATE JETNOCASE,
  ABProgettistaArchitettonicoComune TEXT(255) COLLATE JETNOCASE,
  ABProgettistaArchitettonicoNome TEXT(255) COLLATE JETNOCASE,
  ABProgettistaArchitettonicoProvincia TEXT(255) COLLATE JETNOCASE,
  ABProgettistaImpiantiCAP TEXT(10) COLLATE JETNOCASE,
  ABProgettistaImpiantiCognome TEXT(255) COLLATE JETNOCASE,
  ABProgettistaImpiantiComune TEXT(255) COLLATE JETNOCASE,
  ABProgettistaImpiantiNome TEXT(255) COLLATE JETNOCASE,
  ABProgettistaImpiantiProvincia TEXT(255) COLLATE JETNOCASE,
  APEDichiarazioneIndipendenza LONG,
  APEOggetto LONG,
  AziendaProgettistaArchitettonico TEXT(255) COLLATE JETNOCASE,
  AziendaProgettistaImpianti TEXT(255) COLLATE JETNOCASE,
  AziendaProgettistaImpiantiElettrici TEXT(255) COLLATE JETNOCASE,
  CodiceCertificato TEXT(50) COLLATE JETNOCASE,
  CoordinateGISX DOUBLE,
  CoordinateGISY DOUBLE,
  Costruttore TEXT(255) COLLATE JETNOCASE,
  DataRilascio DATETIME,
  DataScadenza DATETIME,
  DataSopralluogo DATETIME,
  DatiIngresso LONG,
  DirettoreLavori TEXT(255) COLLATE JETNOCASE,
  EmailCostruttore TEXT(255) COLLATE JETNOCASE,
  EmailDirettoreLavori TEXT(255) COLLATE JETNOCASE,
  EmailProgettistaArchitettonico TEXT(255) COLLATE JETNOCASE,
  EmailProgettistaImpianti TEXT(255) COLLATE JETNOCASE,
  ERAltriSistemi TEXT(255) COLLATE JETNOCASE,
  ERBACS TEXT(255) COLLATE JETNOCASE,
  ERCaratteristicheCostruttive LONG,
  ERCaratteristicheCostruttiveAltro TEXT(255) COLLATE JETNOCASE,
  ERChiusureBasamento LONG,
  ERChiusureBasamentoAltro TEXT(255) COLLATE JETNOCASE,
  ERChiusureCopertura LONG,
  ERChiusureCoperturaAltro TEXT(255) COLLATE JETNOCASE,
  ERChiusureTrasparenti LONG,
  ERChiusureTrasparentiAltro TEXT(255) COLLATE JETNOCASE,
  ERChiusureVerticali LONG,
  ERChiusureVerticaliAltro TEXT(255) COLLATE JETNOCASE,
  ERDotazioneImpiantistica LONG,
  ERMetodoCalcolo LONG,
  EROrigineDati LONG,
  EROrigineDatiAltro TEXT(255) COLLATE JETNOCASE,
  ERPiano TEXT(50) COLLATE JETNOCASE,
  ERProprietario TEXT(255) COLLATE JETNOCASE,
  ERSistemaDistribuzione LONG,
  ERSistemaDistribuzioneAltro TEXT(255) COLLATE JETNOCASE,
  ERSistemaDistribuzioneRaff LONG,
  ERSistemaDistribuzioneRaffAltro TEXT(255) COLLATE JETNOCASE,
  ERSistemaEmissione LONG,
  ERSistemaEmissioneAltro TEXT(255) COLLATE JETNOCASE,
  ERSistemaEmissioneRaff LONG,
  ERSistemaEmissioneRaffAltro TEXT(255) COLLATE JETNOCASE,
  ERSistemaGenerazione LONG,
  ERSistemaGenerazioneACS LONG,
  ERSistemaGenerazioneACSAltro TEXT(255) COLLATE JETNOCASE,
  ERSistemaGenerazioneAltro TEXT(255) COLLATE JETNOCASE,
  ERSistemaGenerazioneRaff LONG,
  ERSistemaGenerazioneRaffAltro TEXT(255) COLLATE JETNOCASE,
  ERSistemaRegolazione LONG,
  ERSistemaRegolazioneAltro TEXT(255) COLLATE JETNOCASE,
  ERSistemaRegolazioneRaff LONG,
  ERSistemaRegolazioneRaffAltro TEXT(255) COLLATE JETNOCASE,
  ERSottoMetodoCalcolo LONG,
  ERTipoAttestato LONG,
  ERTipoIntervento LONG,
  ERTipologiaEdilizia LONG,
  ERTipologiaEdiliziaAltro TEXT(255) COLLATE JETNOCASE,
  ERTipologiaImpiantoACS LONG,
  ERTipoRilascio LONG,
  ERTitoloAbilitativo LONG,
  ERTitoloAbilitativoData DATETIME,
  ERTitoloAbilitativoNumero TEXT(50) COLLATE JETNOCASE,
  ERVettoreEnergetico LONG,
  ERVettoreEnergeticoACS LONG,
  ERVettoreEnergeticoACSAltro TEXT(255) COLLATE JETNOCASE,
  ERVettoreEnergeticoAltro TEXT(255) COLLATE JETNOCASE,
  ERVettoreEnergeticoRaff LONG,
  ERVettoreEnergeticoRaffAltro TEXT(255) COLLATE JETNOCASE,
  EsisteScenario BOOLEAN DEFAULT 0,
  EsisteTargaturaImpianto BOOLEAN DEFAULT 0,
  FAXCostruttore TEXT(255) COLLATE JETNOCASE,
  FAXDirettoreLavori TEXT(255) COLLATE JETNOCASE,
  FAXProgettistaArchitettonico TEXT(255) COLLATE JETNOCASE,
  FAXProgettistaImpianti TEXT(255) COLLATE JETNOCASE,
  Foto BLOB,
  IndirizzoCostruttore TEXT(255) COLLATE JETNOCASE,
  IndirizzoDirettoreLavori TEXT(255) COLLATE JETNOCASE,
  IndirizzoProgettistaArchitettonico TEXT(255) COLLATE JETNOCASE,
  IndirizzoProgettistaImpianti TEXT(255) COLLATE JETNOCASE,
  Interno TEXT(255) COLLATE JETNOCASE,
  Interventi MEMO COLLATE JETNOCASE,
  n50BDT DOUBLE,
  Nome TEXT(255) COLLATE JETNOCASE,
  NoteCertificato MEMO COLLATE JETNOCASE,
  NoteSopralluogo MEMO COLLATE JETNOCASE,
  NumeroAppartamenti LONG,
  Piano TEXT(50) COLLATE JETNOCASE,
  ProgettistaArchitettonico TEXT(255) COLLATE JETNOCASE,
  ProgettistaImpianti TEXT(255) COLLATE JETNOCASE,
  ProgettistaImpiantiElettrici TEXT(255) COLLATE JETNOCASE,
  Sopralluogo BOOLEAN DEFAULT 0,
  TargaturaImpianto TEXT(50) COLLATE JETNOCASE,
  TelefonoCostruttore TEXT(255) COLLATE JETNOCASE,
  TelefonoDirettoreLavori TEXT(255) COLLATE JETNOCASE,
  TelefonoProgettistaArchitettonico TEXT(255) COLLATE JETNOCASE,
  TelefonoProgettistaImpianti TEXT(255) COLLATE JETNOCASE,
  TitoloDirettoreLavori TEXT(255) COLLATE JETNOCASE,
  TitoloProgettistaArchitettonico TEXT(255) COLLATE JETNOCASE,
  TitoloProgettistaImpianti TEXT(255) COLLATE JETNOCASE,
  TitoloProgettistaImpiantiElettrici TEXT(255) COLLATE JETNOCASE,
  AnnoInstallazioneFR LONG,
  AnnoInstallazioneRiscaldamento LONG,
  Provenienza TEXT(255) COLLATE JETNOCASE,
  Scala TEXT(50) COLLATE JETNOCASE,
  VeNetProvenienza TEXT(255) COLLATE JETNOCASE,
  VeNetTipoRichiesta TEXT(2) COLLATE JETNOCASE,
  ValiditaCertificato LONG,
  TipologiaRiscaldamento TEXT(255) COLLATE JETNOCASE,
  AnnoInstallazioneACS LONG,
  TipologiaACS TEXT(255) COLLATE JETNOCASE,
  AnnoInstallazioneRaff LONG,
  TipologiaRaff TEXT(255) COLLATE JETNOCASE,
  VeNetAnnoIlluminazione LONG,
  TipologiaIll LONG,
  VeNetPotenzaIlluminazione DOUBLE,
  TipologiaFR LONG,
  Sopralluogo1 BOOLEAN DEFAULT 0,
  Sopralluogo2 BOOLEAN DEFAULT 0,
  Sopralluogo3 BOOLEAN DEFAULT 0,
  TipologiaCopertura TEXT(255) COLLATE JETNOCASE,
  TipologiaTelaio TEXT(255) COLLATE JETNOCASE,
  TipologiaVetro TEXT(255) COLLATE JETNOCASE,
  TipologiaOmbreggiatura TEXT(255) COLLATE JETNOCASE,
  AreaOmbreggiatura DOUBLE,
  DatiProgetto MEMO COLLATE JETNOCASE,
  NoteInvolucro MEMO COLLATE JETNOCASE,
  NoteImpianto MEMO COLLATE JETNOCASE,
  NoteFontiRinnovabili MEMO COLLATE JETNOCASE,
  NoteGeneriche MEMO COLLATE JETNOCASE,
  MotivazioneRilascio LONG,
  DatiRedazione LONG,
  EPglRagg DOUBLE,
  Bollino BOOLEAN DEFAULT 0,
  BollinoNumero TEXT(50) COLLATE JETNOCASE,
  CodiceImpianto TEXT(50) COLLATE JETNOCASE,
  TipoDistribuzione TEXT(255) COLLATE JETNOCASE,
  ClasseEfficienza LONG,
  ClasseEfficienzaACS LONG,
  AnnoUltimaRistrutturazione LONG,
  ABTipoRichiesta LONG,
  InterventiManutenzione MEMO COLLATE JETNOCASE,
  AnnoInstGen LONG,
  InterventiManImp MEMO COLLATE JETNOCASE,
  TipoTerminali LONG,
  ListaRaccomandazioni MEMO COLLATE JETNOCASE,
  DescrizioneInvolucro MEMO COLLATE JETNOCASE,
  DescrizioneImpiantiTecnici MEMO COLLATE JETNOCASE,
  VeNetTipoRiscaldamento LONG,
  VeNetCombustibileRiscaldamento LONG,
  VeNetTipoACS LONG,
  VeNetCombustibileACS LONG,
  VeNetTipoRaffrescamento LONG,
  VeNetCombustibileRaffrescamento LONG,
  VeNetRinnTipoElettrica LONG,
  VeNetRinnTipoTermica LONG,
  VeNetTipoIlluminazione LONG
);

-- A dwelling unit covered by a certificate, at its position in the list.
CREATE TABLE Certificazioni_Subalterni (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  CertificazioneID LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Posizione LONG,
  SubalternoID LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  UNIQUE (CertificazioneID, Posizione)
);
CREATE INDEX Certificazioni_Subalterni_SubalternoID ON Certificazioni_Subalterni (SubalternoID);

-- Technical-report data of a certificate: one row a certificate, with its ID.
CREATE TABLE Certificazioni_Legge10 (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  CoperturePassive BOOLEAN DEFAULT 0,
  MisuratoriEnergia BOOLEAN DEFAULT 0,
  RegolazioneAutomatica BOOLEAN DEFAULT 0,
  CompensazioneClimatica BOOLEAN DEFAULT 0,
  TrattamentoAcqua BOOLEAN DEFAULT 0,
  AddolcimentoAcqua BOOLEAN DEFAULT 0,
  FiltroSicurezza BOOLEAN DEFAULT 0,
  ContatoreVolume BOOLEAN DEFAULT 0,
  ContatoreVolumeReintegro BOOLEAN DEFAULT 0,
  GrandeImpianto BOOLEAN DEFAULT 0,
  DiagnosiEnergetica BOOLEAN DEFAULT 0,
  Documentazione1 BOOLEAN DEFAULT 0,
  Documentazione2 BOOLEAN DEFAULT 0,
  Documentazione3 BOOLEAN DEFAULT 0,
  Documentazione4 BOOLEAN DEFAULT 0,
  Documentazione5 BOOLEAN DEFAULT 0,
  Documentazione6 BOOLEAN DEFAULT 0,
  Documentazione7 BOOLEAN DEFAULT 0,
  PannelliSolariIntegrati BOOLEAN DEFAULT 0,
  ConduzioneInvernale LONG,
  ConduzioneEstiva LONG,
  ClasseBACS TEXT(50) COLLATE JETNOCASE,
  DescrizioneRiflettanza MEMO COLLATE JETNOCASE,
  DescrizioneCoperturePassive MEMO COLLATE JETNOCASE,
  DescrizioneMisuratoriEnergia MEMO COLLATE JETNOCASE,
  DescrizioneContabilizzazione MEMO COLLATE JETNOCASE,
  FontiRinnovabili MEMO COLLATE JETNOCASE,
  DescrizioneRegolazione MEMO COLLATE JETNOCASE,
  SistemiSchermanti MEMO COLLATE JETNOCASE,
  DescrizioneVerificaEstiva MEMO COLLATE JETNOCASE,
  GradiFrancesi TEXT(50) COLLATE JETNOCASE,
  GestioneImpianto MEMO COLLATE JETNOCASE,
  RegolazioneCentrale MEMO COLLATE JETNOCASE,
  Centralina MEMO COLLATE JETNOCASE,
  RegolatoriClimatici MEMO COLLATE JETNOCASE,
  DispositiviContabilizzazione MEMO COLLATE JETNOCASE,
  TerminaliErogazione MEMO COLLATE JETNOCASE,
  CondottiEvacuazione MEMO COLLATE JETNOCASE,
  SistemiTrattamentoAcqua MEMO COLLATE JETNOCASE,
  IsolamentoDistribuzione MEMO COLLATE JETNOCASE,
  ImpiantiFotovoltaici MEMO COLLATE JETNOCASE,
  ImpiantiSolari MEMO COLLATE JETNOCASE,
  ImpiantiIlluminazione MEMO COLLATE JETNOCASE,
  ImpiantiAltri MEMO COLLATE JETNOCASE,
  DiagnosiEnergeticaMotivi MEMO COLLATE JETNOCASE,
  Deroghe MEMO COLLATE JETNOCASE,
  DocumentazioneAltro MEMO COLLATE JETNOCASE,
  DeterminazioneVolumiEdilizi MEMO COLLATE JETNOCASE,
  DescrizioneBACS MEMO COLLATE JETNOCASE,
  DescrizioneFERW MEMO COLLATE JETNOCASE,
  DescrizioneFERHWC MEMO COLLATE JETNOCASE,
  DescrizioneFERTermicheAlternative MEMO COLLATE JETNOCASE,
  DescrizioneFERElettriche MEMO COLLATE JETNOCASE,
  DescrizioneFERElettricheAlternative MEMO COLLATE JETNOCASE,
  DescrizioneFERAlternative MEMO COLLATE JETNOCASE,
  VentilazioneDescrizione MEMO COLLATE JETNOCASE,
  DescrizioneImpiantoRiscaldamento MEMO COLLATE JETNOCASE,
  DescrizioneSistemaTermoregolazione MEMO COLLATE JETNOCASE
);

-- A recommended improvement measure of a certificate.
CREATE TABLE Certificazioni_Interventi (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Area DOUBLE,
  Classe TEXT(10) COLLATE JETNOCASE,
  Costo DOUBLE,
  Destinazione TEXT(255) COLLATE JETNOCASE,
  EP DOUBLE,
  IDIntervento LONG,
  Intervento TEXT(255) COLLATE JETNOCASE,
  ParentID LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Priorita LONG,
  RiduzioneCO2 DOUBLE,
  T DOUBLE,
  TipoIntervento LONG
);
CREATE INDEX Certificazioni_Interventi_ParentID ON Certificazioni_Interventi (ParentID);

-- Cadastral identifiers of a certificate.
CREATE TABLE Certificazioni_DatiCatastali (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Foglio TEXT(50) COLLATE JETNOCASE,
  Identificativo TEXT(50) COLLATE JETNOCASE,
  Mappale TEXT(50) COLLATE JETNOCASE,
  ParentID LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Subalterno TEXT(50) COLLATE JETNOCASE,
  Sezione TEXT(50) COLLATE JETNOCASE
);
CREATE INDEX Certificazioni_DatiCatastali_ParentID ON Certificazioni_DatiCatastali (ParentID);

-- A company site of a certificate.
CREATE TABLE Certificazioni_SitiAzienda (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID LONG REFERENCES Tree (ID) ON DELETE CASCADE
);
CREATE INDEX Certificazioni_SitiAzienda_ParentID ON Certificazioni_SitiAzienda (ParentID);

-- An owner of the building of a certificate.
CREATE TABLE Proprietari (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  CAP TEXT(10) COLLATE JETNOCASE,
  Civico TEXT(20) COLLATE JETNOCASE,
  CodiceFiscale TEXT(20) COLLATE JETNOCASE,
  Cognome TEXT(255) COLLATE JETNOCASE,
  Comune TEXT(255) COLLATE JETNOCASE,
  Email TEXT(255) COLLATE JETNOCASE,
  IDCertificazione LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  Indirizzo TEXT(255) COLLATE JETNOCASE,
  Nome TEXT(255) COLLATE JETNOCASE,
  Provincia TEXT(50) COLLATE JETNOCASE,
  Telefono TEXT(255) COLLATE JETNOCASE
);
CREATE INDEX Proprietari_IDCertificazione ON Proprietari (IDCertificazione);

-- An improvement scenario node.
CREATE TABLE Scenari (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  Note MEMO COLLATE JETNOCASE
);

-- An improvement measure of a scenario.
CREATE TABLE ScenariInterventi (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  ApplicaImpianti BOOLEAN DEFAULT 0,
  Costo CURRENCY,
  Detrazioni CURRENCY,
  DetrazioniAnni LONG,
  ParentID LONG,
  Superficie DOUBLE,
  Tipo LONG
);

-- The ventilation data of a zone in a scenario (the node refers to the zone).
CREATE TABLE ScenariVentilazione (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,
  CoeffCorrettivoVentNaturale DOUBLE,
  CoeffEspVento_e DOUBLE,
  CoeffEspVento_f DOUBLE,
  DirezioneFlussoVentilazione LONG,
  EfficienzaReg_FCve DOUBLE,
  EfficienzaVentNaturale DOUBLE,
  EtaV DOUBLE,
  Fvet DOUBLE,
  ImpiantoClimatizzazioneVentilazione BOOLEAN DEFAULT 0,
  ImpiantoVentilazione LONG,
  PortataMinVentNaturale DOUBLE,
  Preriscaldamento BOOLEAN DEFAULT 0,
  Ricambi DOUBLE,
  ServiziVentilazione LONG,
  TassoRicambio_n50 DOUBLE,
  TassoRicambio_nSegnato DOUBLE,
  TempImmissioneAriaEstiva DOUBLE,
  TempImmissioneAriaInvernale DOUBLE,
  TipoLocaleFCve LONG,
  TipoLocaleVentilazione LONG,
  TipoSensoreVentilazione LONG,
  TipoVentilazione LONG,
  FreeCooling BOOLEAN DEFAULT 0,
  qvenight DOUBLE
);

-- Distribution data of a scenario, for a plant or a zone system.
CREATE TABLE ScenariDistribuzione (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ArrestoPompa BOOLEAN DEFAULT 0,
  IDCentrale LONG,
  IDSistema LONG,
  MetodoCalcoloTemperatura LONG,
  ParentID LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  PdAcqua DOUBLE,
  PompaVariabile BOOLEAN DEFAULT 0,
  Portata DOUBLE,
  Tf DOUBLE,
  Tr DOUBLE,
  MetodoCalcoloDistribuzione LONG,
  Fluido LONG,
  PdAria DOUBLE,
  RDis DOUBLE,
  Servizio LONG,
  Primario BOOLEAN DEFAULT 0,
  UsaDatiUtenza BOOLEAN DEFAULT 0,
  AttivazioneRicircolo LONG,
  Nome TEXT(50) COLLATE JETNOCASE
);
CREATE INDEX ScenariDistribuzione_ParentID ON ScenariDistribuzione (ParentID);

-- A pipe run of a scenario distribution.
CREATE TABLE ScenariDistribuzione_Tubazioni (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  DirezioneFlusso LONG,
  Fluido LONG,
  ID_Zona LONG,
  ID_Zona_Recuperi LONG,
  l DOUBLE,
  ParentID LONG REFERENCES ScenariDistribuzione (ID) ON DELETE CASCADE,
  Scenario BOOLEAN DEFAULT 0,
  TuboID LONG,
  V DOUBLE,
  D DOUBLE,
  krh DOUBLE,
  Ubicazione LONG,
  Rint DOUBLE,
  Rest DOUBLE
);
CREATE INDEX ScenariDistribuzione_Tubazioni_ParentID ON ScenariDistribuzione_Tubazioni (ParentID);

-- A dwelling unit an improvement measure applies to (a measure without rows
-- applies to all).
CREATE TABLE ScenariSubalterni (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  LinkID LONG REFERENCES Tree (ID) ON DELETE CASCADE,
  ParentID LONG REFERENCES Tree (ID) ON DELETE CASCADE
);
CREATE INDEX ScenariSubalterni_ParentID ON ScenariSubalterni (ParentID);
CREATE INDEX ScenariSubalterni_LinkID ON ScenariSubalterni (LinkID);

-- The heat-cost accounting tree; deleting a node deletes its descendants.
CREATE TABLE Contabilizzazione_Tree (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID LONG REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  Posizione LONG,
  Tipo LONG,
  Nome TEXT(255) COLLATE JETNOCASE
);
CREATE INDEX Contabilizzazione_Tree_ParentID ON Contabilizzazione_Tree (ParentID);

-- Heat-cost accounting settings: one row.
CREATE TABLE Contabilizzazione_DatiGenerali (
  ID LONG NOT NULL PRIMARY KEY,
  ACS BOOLEAN DEFAULT 0,
  AltriUsi BOOLEAN DEFAULT 0,
  ClimatizzazioneInvernale BOOLEAN DEFAULT 0,
  Consuntivo BOOLEAN DEFAULT 0,
  ContabilizzazioneInvernale LONG,
  ImpiantoRadiatori BOOLEAN DEFAULT 0,
  LocaliUsoCollettivo BOOLEAN DEFAULT 0,
  Previsionale BOOLEAN DEFAULT 0,
  Ripartitori BOOLEAN DEFAULT 0,
  Termoregolazione BOOLEAN DEFAULT 0,
  Descrizione MEMO COLLATE JETNOCASE,
  Denominazione TEXT(255) COLLATE JETNOCASE,
  CodiceFiscale TEXT(50) COLLATE JETNOCASE,
  Immagine BLOB,
  CognomeAmministratore TEXT(255) COLLATE JETNOCASE,
  NomeAmministratore TEXT(255) COLLATE JETNOCASE,
  IndirizzoAmministratore TEXT(255) COLLATE JETNOCASE,
  ComuneAmministratore TEXT(255) COLLATE JETNOCASE,
  ProvinciaAmministratore TEXT(50) COLLATE JETNOCASE,
  CAPAmministratore TEXT(10) COLLATE JETNOCASE,
  CivicoAmministratore TEXT(20) COLLATE JETNOCASE,
  CognomeResponsabileImpianti TEXT(255) COLLATE JETNOCASE,
  NomeResponsabileImpianti TEXT(255) COLLATE JETNOCASE,
  IndirizzoResponsabileImpianti TEXT(255) COLLATE JETNOCASE,
  ComuneResponsabileImpianti TEXT(255) COLLATE JETNOCASE,
  ProvinciaResponsabileImpianti TEXT(50) COLLATE JETNOCASE,
  CAPResponsabileImpianti TEXT(10) COLLATE JETNOCASE,
  CivicoResponsabileImpianti TEXT(20) COLLATE JETNOCASE,
  Contatori BOOLEAN DEFAULT 0,
  ContabilizzazioneACS LONG,
  ContatoriCalore BOOLEAN DEFAULT 0,
  ContatoriVolumetrici BOOLEAN DEFAULT 0,
  SistemaDistribuzione LONG
);

-- A building of the accounting.
CREATE TABLE Contabilizzazione_Edifici (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  Descrizione MEMO COLLATE JETNOCASE,
  Indirizzo TEXT(255) COLLATE JETNOCASE,
  Civico TEXT(20) COLLATE JETNOCASE,
  Denominazione TEXT(255) COLLATE JETNOCASE
);

-- A dwelling unit of the accounting.
CREATE TABLE Contabilizzazione_Subalterni (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  CognomeOccupante TEXT(255) COLLATE JETNOCASE,
  ContatoreACS LONG,
  ContatoreCombinato BOOLEAN DEFAULT 0,
  ContatoreRiscaldamento LONG,
  InserimentoManuale BOOLEAN DEFAULT 0,
  Interno TEXT(255) COLLATE JETNOCASE,
  kacs DOUBLE,
  kcli DOUBLE,
  Millesimi DOUBLE,
  Montante BOOLEAN DEFAULT 0,
  NomeOccupante TEXT(255) COLLATE JETNOCASE,
  ParentID LONG,
  PerditaMontante DOUBLE,
  Piano TEXT(50) COLLATE JETNOCASE,
  PotenzaRiscaldamento DOUBLE,
  Quiacs DOUBLE,
  Quicli DOUBLE,
  Scala TEXT(255) COLLATE JETNOCASE,
  knoti BOOLEAN DEFAULT 0,
  Denominazione TEXT(255) COLLATE JETNOCASE,
  IdentificativoCatastale TEXT(255) COLLATE JETNOCASE,
  DataSopralluogo DATETIME,
  Proprietario BOOLEAN DEFAULT 0,
  TelefonoOccupante TEXT(50) COLLATE JETNOCASE,
  MailOccupante TEXT(255) COLLATE JETNOCASE,
  CognomeProprietario TEXT(255) COLLATE JETNOCASE,
  NomeProprietario TEXT(255) COLLATE JETNOCASE,
  IndirizzoProprietario TEXT(255) COLLATE JETNOCASE,
  CivicoProprietario TEXT(20) COLLATE JETNOCASE,
  CAPProprietario TEXT(10) COLLATE JETNOCASE,
  TelefonoProprietario TEXT(50) COLLATE JETNOCASE,
  MailProprietario TEXT(255) COLLATE JETNOCASE,
  ComuneProprietario TEXT(255) COLLATE JETNOCASE,
  ProvinciaProprietario TEXT(50) COLLATE JETNOCASE
);

-- A heat emitter of a dwelling unit of the accounting.
CREATE TABLE Contabilizzazione_RadiatoriSubalterno (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  DistanzaGruppoPompaggio LONG,
  IDRadiatore LONG,
  IDValvola LONG,
  Maggiorazione LONG,
  Metodo LONG,
  ParentID LONG,
  PotenzaRadiatore DOUBLE,
  PotenzaTotale DOUBLE,
  C LONG,
  NumeroElementi LONG,
  PotenzaTuboIngresso DOUBLE,
  PotenzaTuboUscita DOUBLE,
  LunghezzaTuboValvola DOUBLE,
  IDDetentore LONG,
  LunghezzaTuboDetentore DOUBLE,
  IDRipartitore LONG,
  Installazione LONG,
  AltezzaPosizionamento DOUBLE,
  AltezzaMontaggio DOUBLE,
  Posizionamento LONG,
  Distanza DOUBLE,
  AltezzaRipartitore DOUBLE
);

-- An emitter type used by the accounting.
CREATE TABLE Contabilizzazione_CorpiScaldanti (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  Certificazioni MEMO COLLATE JETNOCASE,
  Figura BLOB,
  Link TEXT(255) COLLATE JETNOCASE,
  Marca TEXT(50) COLLATE JETNOCASE,
  Modello TEXT(50) COLLATE JETNOCASE,
  Note MEMO COLLATE JETNOCASE,
  BloccoUnico BOOLEAN DEFAULT 0,
  Altezza DOUBLE,
  Profondita DOUBLE,
  Larghezza DOUBLE,
  n DOUBLE,
  P50 DOUBLE
);

-- A valve type used by the accounting.
CREATE TABLE Contabilizzazione_Valvole (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  Certificazioni MEMO COLLATE JETNOCASE,
  Figura BLOB,
  Link TEXT(255) COLLATE JETNOCASE,
  Marca TEXT(50) COLLATE JETNOCASE,
  Modello TEXT(50) COLLATE JETNOCASE,
  Note MEMO COLLATE JETNOCASE,
  DN TEXT(20) COLLATE JETNOCASE,
  kv DOUBLE,
  MaterialeTubazione INTEGER,
  Tipologia INTEGER,
  TipoValvola INTEGER
);

-- A setting of a valve type.
CREATE TABLE Contabilizzazione_PosizioniValvole (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_Valvola LONG REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  Kv DOUBLE,
  Nome TEXT(50) COLLATE JETNOCASE
);
CREATE INDEX Contabilizzazione_PosizioniValvole_ID_Valvola ON Contabilizzazione_PosizioniValvole (ID_Valvola);

-- A component type used by the accounting.
CREATE TABLE Contabilizzazione_Componenti (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  Certificazioni MEMO COLLATE JETNOCASE,
  Figura BLOB,
  Link TEXT(255) COLLATE JETNOCASE,
  Marca TEXT(50) COLLATE JETNOCASE,
  Modello TEXT(50) COLLATE JETNOCASE,
  Note MEMO COLLATE JETNOCASE,
  DN INTEGER,
  kv DOUBLE,
  Lettura INTEGER,
  PortataMassima DOUBLE,
  PortataMinima DOUBLE,
  PortataNominale DOUBLE,
  PressioneNominale DOUBLE,
  Sensori INTEGER,
  Tipologia INTEGER
);

-- A generator of the accounting.
CREATE TABLE Contabilizzazione_GeneratoriTermici (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  ACS BOOLEAN DEFAULT 0,
  AltriUsi BOOLEAN DEFAULT 0,
  Climatizzazione BOOLEAN DEFAULT 0,
  Combustibile LONG,
  Eccedenza DOUBLE,
  Eta DOUBLE,
  kacs DOUBLE,
  kau DOUBLE,
  kcli DOUBLE,
  Massa DOUBLE,
  pdcFunzionamento LONG,
  pdcTipoMacchina LONG,
  Qgnacs DOUBLE,
  Qgnau DOUBLE,
  Qgncli DOUBLE,
  TipoBruciatore LONG,
  TipoCombustione LONG,
  Tipologia LONG,
  TipologiaContabilizzazione LONG,
  Marca TEXT(50) COLLATE JETNOCASE,
  Modello TEXT(50) COLLATE JETNOCASE,
  Link TEXT(255) COLLATE JETNOCASE,
  Note MEMO COLLATE JETNOCASE,
  Figura BLOB,
  KNoti BOOLEAN DEFAULT 0,
  bioFluido LONG,
  TipoPompa LONG,
  Potenza DOUBLE,
  PotenzaElettrica DOUBLE,
  cgTipo LONG,
  RTU100 DOUBLE,
  ReCog DOUBLE,
  teleTss DOUBLE,
  Kss DOUBLE,
  AreaCaptante DOUBLE,
  solInclinazione DOUBLE,
  solOrientamento DOUBLE,
  TipoCollettore LONG
);

-- An energy carrier of the accounting (Elettrico True for electricity).
CREATE TABLE Contabilizzazione_Combustibili (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ACS BOOLEAN DEFAULT 0,
  AltriUsi BOOLEAN DEFAULT 0,
  C1ve DOUBLE,
  Elettrico BOOLEAN DEFAULT 0,
  kacs DOUBLE,
  kau DOUBLE,
  kcli DOUBLE,
  knoti BOOLEAN DEFAULT 0,
  Nome TEXT(255) COLLATE JETNOCASE,
  PCI DOUBLE,
  Q1veacs DOUBLE,
  Q1veau DOUBLE,
  Q1vecli DOUBLE,
  Riscaldamento BOOLEAN DEFAULT 0,
  Stato LONG,
  Tipologia LONG
);

-- A room for collective use of the accounting; it goes with its node.
CREATE TABLE Contabilizzazione_Locali (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  ContatoreACS LONG,
  ContatoreCombinato BOOLEAN DEFAULT 0,
  ContatoreRiscaldamento LONG,
  kacs DOUBLE,
  kcli DOUBLE,
  Montante BOOLEAN DEFAULT 0,
  Q1ucacs DOUBLE,
  Q1uccli DOUBLE,
  Servizi_ACS BOOLEAN DEFAULT 0,
  Servizi_Invernale BOOLEAN DEFAULT 0,
  Tipologia_Perdite LONG,
  KNoti BOOLEAN DEFAULT 0
);

-- Temperature-control (balancing) data of the accounted plant.
CREATE TABLE Contabilizzazione_Termoregolazione (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Contatore BOOLEAN DEFAULT 0,
  Generatore BOOLEAN DEFAULT 0,
  IDContatore LONG,
  IDGeneratore LONG,
  kvContatore DOUBLE,
  kvGeneratore DOUBLE,
  MassimaPerditaCarico DOUBLE,
  PerditaCaricoTubazioni DOUBLE,
  PerditaKv DOUBLE,
  PortataPompa DOUBLE,
  PrevalenzaPompa DOUBLE,
  PrevalenzaRadiatori DOUBLE,
  SaltoImpianto LONG,
  SaltoNuovaInstallazione LONG,
  SaltoProgetto DOUBLE
);

-- General accounting data: one row, ID 1.
CREATE TABLE Contabilizzazione_ContGenerale (
  ID LONG NOT NULL PRIMARY KEY,
  Cp DOUBLE,
  Fdcli DOUBLE,
  InserimentoManuale BOOLEAN DEFAULT 0,
  InserimentoManualeInv BOOLEAN DEFAULT 0,
  kacs DOUBLE,
  kau DOUBLE,
  kcli DOUBLE,
  Noti BOOLEAN DEFAULT 0,
  Pcli DOUBLE,
  Qhacs DOUBLE,
  Qhau DOUBLE,
  Qhcli DOUBLE,
  Qhidcli DOUBLE,
  Tetac DOUBLE,
  Tetaf DOUBLE,
  TipoCalcolo LONG
);

-- Forecast accounting: one row, ID 1.
CREATE TABLE Contabilizzazione_ContPrevisionale (
  ID LONG NOT NULL PRIMARY KEY,
  InizioPeriodoClimatizzazione DATETIME,
  FinePeriodoClimatizzazione DATETIME,
  InizioPeriodoACS DATETIME,
  FinePeriodoACS DATETIME,
  S1cm DOUBLE,
  S1cr DOUBLE,
  Totale CURRENCY
);

-- An accounting season; it goes with its node, its readings with it.
CREATE TABLE Contabilizzazione_ContStagioni (
  ID LONG NOT NULL PRIMARY KEY REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  InizioPeriodoClimatizzazione DATETIME,
  FinePeriodoClimatizzazione DATETIME,
  InizioPeriodoACS DATETIME,
  FinePeriodoACS DATETIME,
  S1cm DOUBLE,
  S1cr DOUBLE,
  Totale CURRENCY
);

-- Meter readings of a generator in a season.
CREATE TABLE Contabilizzazione_ContStagioni_Generatori (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IDGeneratore LONG REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  IDStagione LONG REFERENCES Contabilizzazione_ContStagioni (ID) ON DELETE CASCADE,
  L1ContatoreCalore DOUBLE,
  L1ContatoreCombustibile DOUBLE,
  L1ContatoreEnergia DOUBLE,
  L2ContatoreCalore DOUBLE,
  L2ContatoreCombustibile DOUBLE,
  L2ContatoreEnergia DOUBLE,
  UNIQUE (IDStagione, IDGeneratore)
);
CREATE INDEX Contabilizzazione_ContStagioni_Generatori_IDGeneratore ON Contabilizzazione_ContStagioni_Generatori (IDGeneratore);

-- Consumption and cost of an energy carrier in a season.
CREATE TABLE Contabilizzazione_ContStagioni_Vettori (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Consumo DOUBLE,
  Costo DOUBLE,
  IDCombustibile LONG REFERENCES Contabilizzazione_Combustibili (ID) ON DELETE CASCADE,
  IDStagione LONG REFERENCES Contabilizzazione_ContStagioni (ID) ON DELETE CASCADE,
  InserimentoManuale BOOLEAN DEFAULT 0,
  L1 DOUBLE,
  L2 DOUBLE,
  Spesa DOUBLE,
  UNIQUE (IDStagione, IDCombustibile)
);
CREATE INDEX Contabilizzazione_ContStagioni_Vettori_IDCombustibile ON Contabilizzazione_ContStagioni_Vettori (IDCombustibile);

-- Meter readings of a dwelling unit in a season.
CREATE TABLE Contabilizzazione_ContStagioni_Subalterni (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IDStagione LONG REFERENCES Contabilizzazione_ContStagioni (ID) ON DELETE CASCADE,
  IDSubalterno LONG REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  L1Combinato DOUBLE,
  L1Contatore DOUBLE,
  L1Invernale DOUBLE,
  L2Combinato DOUBLE,
  L2Contatore DOUBLE,
  L2Invernale DOUBLE,
  UNIQUE (IDStagione, IDSubalterno)
);
CREATE INDEX Contabilizzazione_ContStagioni_Subalterni_IDSubalterno ON Contabilizzazione_ContStagioni_Subalterni (IDSubalterno);

-- Allocator readings of a heat emitter in a season.
CREATE TABLE Contabilizzazione_ContStagioni_Locali (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IDLocale LONG REFERENCES Contabilizzazione_Tree (ID) ON DELETE CASCADE,
  IDStagione LONG REFERENCES Contabilizzazione_ContStagioni (ID) ON DELETE CASCADE,
  L1 DOUBLE,
  L2 DOUBLE,
  UNIQUE (IDStagione, IDLocale)
);
CREATE INDEX Contabilizzazione_ContStagioni_Locali_IDLocale ON Contabilizzazione_ContStagioni_Locali (IDLocale);

-- Meter readings of a room for collective use in a season.
CREATE TABLE Contabilizzazione_ContStagioni_LocaliUsoCollettivo (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IDLocale LONG REFERENCES Contabilizzazione_Locali (ID) ON DELETE CASCADE,
  IDStagione LONG REFERENCES Contabilizzazione_ContStagioni (ID) ON DELETE CASCADE,
  L1Combinato DOUBLE,
  L1Contatore DOUBLE,
  L1Invernale DOUBLE,
  L1Ripartitore DOUBLE,
  L2Combinato DOUBLE,
  L2Contatore DOUBLE,
  L2Invernale DOUBLE,
  L2Ripartitore DOUBLE,
  UNIQUE (IDStagione, IDLocale)
);
CREATE INDEX Contabilizzazione_ContStagioni_LocaliUsoCollettivo_IDLocale ON Contabilizzazione_ContStagioni_LocaliUsoCollettivo (IDLocale);

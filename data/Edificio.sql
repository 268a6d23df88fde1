-- The program archive "Edificio.mdb": the version table and the catalogue
-- trees (materials with their hatch patterns, structures with their layers,
-- windows, bridges, generators, storages, texts, pipes, fuels, profiles,
-- glazing and the heat-accounting items). Tree tables share ID, ParentID,
-- Posizione, Tipo and Nome.

CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);
INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (1, 7);

CREATE TABLE Materiali_Retini (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  Immagine BLOB,
  Immagine_combo BLOB,
  CRC TEXT(8) COLLATE JETNOCASE
);
CREATE INDEX Materiali_Retini_CRC ON Materiali_Retini (CRC);

CREATE TABLE Materiali (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  Descrizione TEXT(255) COLLATE JETNOCASE,
  Categoria INTEGER,
  ID_Retino INTEGER,
  Densita DOUBLE,
  Lambda DOUBLE,
  CaloreSpecifico DOUBLE,
  Mu DOUBLE,
  Conduttanza DOUBLE,
  Spessore DOUBLE,
  Ventilazione INTEGER,
  Flusso INTEGER,
  Emissivita DOUBLE,
  TipoFonte INTEGER,
  Fonte TEXT(255) COLLATE JETNOCASE,
  Link TEXT(255) COLLATE JETNOCASE,
  Finitura BOOLEAN DEFAULT 0,
  Provenienza INTEGER,
  FontiRinnovabili BOOLEAN DEFAULT 0,
  Riciclato BOOLEAN DEFAULT 0,
  ProduzioneLocale BOOLEAN DEFAULT 0,
  Biosostenibile BOOLEAN DEFAULT 0,
  EE DOUBLE,
  EElim DOUBLE,
  GWP DOUBLE,
  GWPlim DOUBLE
);
CREATE INDEX Materiali_ParentID ON Materiali (ParentID);

CREATE TABLE Strutture (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  Descrizione TEXT(255) COLLATE JETNOCASE,
  TipoArchivio INTEGER,
  Tipologia INTEGER,
  Rsi DOUBLE,
  Rse DOUBLE,
  U DOUBLE,
  Spessore DOUBLE,
  Dati_Produttore BOOLEAN,
  Fittizia BOOLEAN
);
CREATE INDEX Strutture_ParentID ON Strutture (ParentID);

CREATE TABLE Strutture_Strati (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_Struttura INTEGER,
  Posizione INTEGER,
  ID_Materiale INTEGER,
  Spessore DOUBLE
);
CREATE INDEX Strutture_Strati_ID_Struttura ON Strutture_Strati (ID_Struttura);
CREATE INDEX Strutture_Strati_ID_Materiale ON Strutture_Strati (ID_Materiale);

CREATE TABLE Finestre (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  Tipologia INTEGER,
  Doppio_Serramento BOOLEAN,
  Dati_Produttore BOOLEAN,
  Dati_Produttore1 BOOLEAN,
  Ag DOUBLE, Ug DOUBLE, Af DOUBLE, Uf DOUBLE, lg DOUBLE, Psi DOUBLE,
  Apo DOUBLE, Upo DOUBLE, lpo DOUBLE, Ulin_po DOUBLE,
  Ag1 DOUBLE, Ug1 DOUBLE, Af1 DOUBLE, Uf1 DOUBLE, lg1 DOUBLE, Psi1 DOUBLE,
  Apo1 DOUBLE, Upo1 DOUBLE, lpo1 DOUBLE, Ulin_po1 DOUBLE,
  RS DOUBLE, DR DOUBLE,
  U0 DOUBLE, U1 DOUBLE, U DOUBLE, Uws DOUBLE,
  ACassonetto DOUBLE,
  AreaTotale DOUBLE,
  ASottofinestra DOUBLE,
  g DOUBLE,
  ID_Ponte INTEGER,
  ID_StrutturaSottofinestra INTEGER,
  ID_Vetrata INTEGER,
  ID_Vetrata1 INTEGER,
  Perimetro DOUBLE,
  Ucassonetto DOUBLE,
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
  Riferimenti_Produttore TEXT COLLATE JETNOCASE,
  Riferimenti_Produttore1 TEXT COLLATE JETNOCASE,
  Link TEXT(255) COLLATE JETNOCASE,
  Link2 TEXT(255) COLLATE JETNOCASE,
  Link3 TEXT(255) COLLATE JETNOCASE
);
CREATE INDEX Finestre_ParentID ON Finestre (ParentID);

CREATE TABLE PontiTermici (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  Tipologia INTEGER,
  Psi DOUBLE,
  Psie DOUBLE,
  TipoPonte INTEGER,
  CodiceAtlante TEXT(50) COLLATE JETNOCASE,
  Figura BLOB
);
CREATE INDEX PontiTermici_ParentID ON PontiTermici (ParentID);

CREATE TABLE GeneratoriTermici (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  a1 DOUBLE,
  a2 DOUBLE,
  Albedo TEXT(255) COLLATE JETNOCASE,
  AnnoInstallazione INTEGER,
  AreaCaptante DOUBLE,
  bioTipo INTEGER,
  CalcoloAcsSeparato BOOLEAN,
  cgCurvaPrestazionale TEXT COLLATE JETNOCASE,
  cgFCelmin DOUBLE,
  cgFCtermin DOUBLE,
  cgMetodo INTEGER,
  cgMetodoCurvaPrestazionale INTEGER,
  cgN INTEGER,
  cgpwh TEXT COLLATE JETNOCASE,
  cgTipo INTEGER,
  cgToutavg DOUBLE,
  cgToutmax DOUBLE,
  CodiceCatasto TEXT(50) COLLATE JETNOCASE,
  Combustibile INTEGER,
  CondensazioneRif BOOLEAN,
  COP DOUBLE,
  DTwfl DOUBLE,
  DTwflmin DOUBLE,
  EER DOUBLE,
  EER2 DOUBLE,
  EER3 DOUBLE,
  EER4 DOUBLE,
  ERDescrizione TEXT(255) COLLATE JETNOCASE,
  eta0 DOUBLE,
  etagCategoria INTEGER,
  etagCondensazione INTEGER,
  etagF1 INTEGER,
  etagF2 BOOLEAN,
  etagF3 BOOLEAN,
  etagF6 BOOLEAN,
  etagF7 INTEGER,
  etagTipo INTEGER,
  fpfuel DOUBLE,
  GenCombustionePn10 BOOLEAN,
  IAM DOUBLE,
  Kss DOUBLE,
  m DOUBLE,
  Massa DOUBLE,
  MetodoCalcolo INTEGER,
  MetodoCalcoloST INTEGER,
  MotoreCog INTEGER,
  n DOUBLE,
  NoPerditeCaricoNullo BOOLEAN,
  O2fldry DOUBLE,
  O2fldrymin DOUBLE,
  p DOUBLE,
  Pbrmin DOUBLE,
  PBruciatore DOUBLE,
  Pcnmin DOUBLE,
  Pd DOUBLE,
  pdcDati TEXT COLLATE JETNOCASE,
  pdcDatiPLR TEXT COLLATE JETNOCASE,
  pdcDatiPLRNoti BOOLEAN,
  pdcDeltaAcqua INTEGER,
  pdcDeltaAcquaEv INTEGER,
  pdcEsternaCanalizzata BOOLEAN,
  pdcFattoreCorrettivo DOUBLE,
  pdcFattoreCorrettivoDichiarato BOOLEAN,
  pdcFattoreCorrettivoEndo TEXT COLLATE JETNOCASE,
  pdcFattoreCorrettivoGUE TEXT COLLATE JETNOCASE,
  pdcFattoreSporcamento INTEGER,
  pdcFattoreSporcamentoEv INTEGER,
  pdcFCmin DOUBLE,
  pdcFunzionamento INTEGER,
  pdcGlicole INTEGER,
  pdcGlicoleEv INTEGER,
  pdcInternaCanalizzata BOOLEAN,
  pdcLunghezzaTubazione INTEGER,
  pdcLunghezzaTubazioneEv INTEGER,
  pdcMiscelaIncongelabile BOOLEAN,
  pdcMiscelaIncongelabileEv BOOLEAN,
  pdcModalita INTEGER,
  pdcPnc DOUBLE,
  pdcPortataAcqua INTEGER,
  pdcPortataEsterna INTEGER,
  pdcPortataFissa BOOLEAN,
  pdcPortataInterna INTEGER,
  pdcServiziRecuperi INTEGER,
  pdcSplit BOOLEAN,
  pdcSplitEv BOOLEAN,
  pdcTBivalente DOUBLE,
  pdcTCutoffMaxh DOUBLE,
  pdcTCutoffMaxw DOUBLE,
  pdcTCutoffMinh DOUBLE,
  pdcTCutoffMinw DOUBLE,
  pdcTf TEXT(255) COLLATE JETNOCASE,
  pdcTipoMacchina INTEGER,
  pdcTipoSorgenteFredda INTEGER,
  pdcTOffh DOUBLE,
  pdcTOffw DOUBLE,
  pdcTOL DOUBLE,
  pdcTwCond DOUBLE,
  pdcTwEvap DOUBLE,
  pdcValvola BOOLEAN,
  pdcVelocitaVentilatore INTEGER,
  pdcZonaPrelievoAria INTEGER,
  Pf DOUBLE,
  Pfbs DOUBLE,
  Pfmin DOUBLE,
  Pint DOUBLE,
  Pl0 DOUBLE,
  PompaVariabile BOOLEAN,
  Potenza DOUBLE,
  PotenzaElettrica DOUBLE,
  PotenzaFocolare DOUBLE,
  PotenzaScambiatore DOUBLE,
  PPompa DOUBLE,
  ReCog DOUBLE,
  RipartizioneCarico INTEGER,
  RProd DOUBLE,
  RTU100 DOUBLE,
  RTU30 DOUBLE,
  RTUPmin DOUBLE,
  solInclinazione DOUBLE,
  solOrientamento DOUBLE,
  Tair DOUBLE,
  teleTss DOUBLE,
  ThetaR DOUBLE,
  TipoApparecchio INTEGER,
  TipoBruciatore INTEGER,
  TipoCollettore INTEGER,
  TipoCombustione INTEGER,
  Tipologia INTEGER,
  TipologiaSolare INTEGER,
  TipoModulo INTEGER,
  TipoPompa INTEGER,
  TipoSistema INTEGER,
  TipoTubazioni INTEGER,
  Tscin DOUBLE,
  Tscinrif DOUBLE,
  Tskin DOUBLE,
  Tskinrif DOUBLE,
  Tskout DOUBLE,
  Tskoutrif DOUBLE,
  Ubicazione INTEGER,
  UbicazioneACS INTEGER,
  UbicazioneTele INTEGER,
  VersioneApparecchio INTEGER,
  WP0 DOUBLE,
  WPint DOUBLE,
  WPn DOUBLE,
  Escludi BOOLEAN,
  bioFluido INTEGER,
  EstH TEXT(255) COLLATE JETNOCASE,
  EstW TEXT(255) COLLATE JETNOCASE,
  QauxH TEXT(255) COLLATE JETNOCASE,
  QauxW TEXT(255) COLLATE JETNOCASE,
  Figura BLOB,
  Modello TEXT(50) COLLATE JETNOCASE,
  Marca TEXT(50) COLLATE JETNOCASE,
  Note TEXT COLLATE JETNOCASE,
  Link TEXT(255) COLLATE JETNOCASE,
  Descrizione TEXT COLLATE JETNOCASE,
  Immagine BLOB,
  SistemaEmissione INTEGER,
  teleCertificazione BOOLEAN,
  teleProtocollo TEXT(50) COLLATE JETNOCASE,
  TipoInstallazione INTEGER,
  TipoSupporto INTEGER,
  TipoPenv INTEGER,
  TipoPon INTEGER,
  TipoPoff INTEGER,
  etagF4 BOOLEAN,
  Variatore BOOLEAN
);
CREATE INDEX GeneratoriTermici_ParentID ON GeneratoriTermici (ParentID);

CREATE TABLE Accumuli (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  V DOUBLE,
  Ts DOUBLE,
  KNoto BOOLEAN,
  k DOUBLE,
  Ss DOUBLE,
  d DOUBLE,
  Lambda DOUBLE,
  Solare BOOLEAN,
  Integrazione INTEGER,
  Vbu DOUBLE
);
CREATE INDEX Accumuli_ParentID ON Accumuli (ParentID);

CREATE TABLE GeneratoriElettrici (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  Integrazione INTEGER,
  EfficienzaSistema DOUBLE,
  TipoCalcoloPotenza INTEGER
);
CREATE INDEX GeneratoriElettrici_ParentID ON GeneratoriElettrici (ParentID);

CREATE TABLE Testi (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  Testo TEXT COLLATE JETNOCASE
);
CREATE INDEX Testi_ParentID ON Testi (ParentID);

CREATE TABLE Tubazioni (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  TipoTubazione INTEGER,
  Forma INTEGER,
  a DOUBLE,
  b DOUBLE,
  d DOUBLE,
  n INTEGER,
  U DOUBLE,
  TipoFluido INTEGER,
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
CREATE INDEX Tubazioni_ParentID ON Tubazioni (ParentID);

CREATE TABLE Combustibili (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  Tipo INTEGER,
  Posizione INTEGER,
  Tipologia INTEGER,
  Stato INTEGER,
  fp DOUBLE,
  fprinn DOUBLE,
  fem DOUBLE,
  PCI DOUBLE,
  PCS DOUBLE,
  cgRefH DOUBLE,
  cgRefE DOUBLE,
  Vairst DOUBLE,
  Vflstdry DOUBLE,
  MH2Ost DOUBLE
);
CREATE INDEX Combustibili_ParentID ON Combustibili (ParentID);

CREATE TABLE Profili (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  Profilo INTEGER,
  Note TEXT COLLATE JETNOCASE
);
CREATE INDEX Profili_ParentID ON Profili (ParentID);

CREATE TABLE ProfiliDiagnosi (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE
);
CREATE INDEX ProfiliDiagnosi_ParentID ON ProfiliDiagnosi (ParentID);

CREATE TABLE Vetrate (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE,
  TipoVetrata INTEGER,
  Emissivita DOUBLE,
  Gas INTEGER,
  SpessoreVetro DOUBLE,
  ConduttivitaVetro DOUBLE,
  Concentrazione DOUBLE,
  SpessoreIntercapedini DOUBLE,
  Emissivita1 DOUBLE,
  Gas1 INTEGER,
  SpessoreVetro1 DOUBLE,
  ConduttivitaVetro1 DOUBLE,
  Concentrazione1 DOUBLE,
  SpessoreIntercapedini1 DOUBLE,
  Emissivita2 DOUBLE,
  SpessoreVetro2 DOUBLE,
  ConduttivitaVetro2 DOUBLE,
  k3 DOUBLE,
  Autopulente BOOLEAN DEFAULT 0,
  TauD65 DOUBLE,
  Tipologia INTEGER,
  U DOUBLE,
  Dati_Produttore BOOLEAN DEFAULT 0,
  Fonte TEXT(255) COLLATE JETNOCASE
);
CREATE INDEX Vetrate_ParentID ON Vetrate (ParentID);

CREATE TABLE Contabilizzazione_CorpiScaldanti (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE
);
CREATE INDEX Contabilizzazione_CorpiScaldanti_ParentID ON Contabilizzazione_CorpiScaldanti (ParentID);

CREATE TABLE Contabilizzazione_Componenti (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE
);
CREATE INDEX Contabilizzazione_Componenti_ParentID ON Contabilizzazione_Componenti (ParentID);

CREATE TABLE Contabilizzazione_Valvole (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(50) COLLATE JETNOCASE
);
CREATE INDEX Contabilizzazione_Valvole_ParentID ON Contabilizzazione_Valvole (ParentID);

CREATE TABLE Contabilizzazione_PosizioniValvole (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_Valvola INTEGER,
  Posizione INTEGER,
  Descrizione TEXT(255) COLLATE JETNOCASE
);
CREATE INDEX Contabilizzazione_PosizioniValvole_ID_Valvola ON Contabilizzazione_PosizioniValvole (ID_Valvola);

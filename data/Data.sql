-- The technical archive "Data.mdb": the reference tables the program reads.
-- It ships with the rows that public law or this file's own sources fix; every
-- table whose rows only a licensed standard holds exists empty, and the
-- program names it when a calculation needs a row it does not find. An
-- administrator supplies those rows by replacing this database in the data
-- folder (see the README). The air-layer resistances of "Intercapedini" are
-- generated at build time (data/tools/MakeIntercapedini.cpp).

CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);
INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (1, 0);

-- Regions: ISTAT, "Codici statistici delle unità amministrative territoriali"
-- (region code, name), CC BY 3.0 IT. Logo: a picture the reports print.
CREATE TABLE Regioni (
  ID INTEGER PRIMARY KEY,
  Nome TEXT(100) COLLATE JETNOCASE,
  Descrizione TEXT(100) COLLATE JETNOCASE,
  Logo BLOB
);
INSERT INTO Regioni (ID, Nome) VALUES
  (1, 'Piemonte'), (2, 'Valle d''Aosta'), (3, 'Lombardia'), (4, 'Trentino-Alto Adige'), (5, 'Veneto'),
  (6, 'Friuli-Venezia Giulia'), (7, 'Liguria'), (8, 'Emilia-Romagna'), (9, 'Toscana'), (10, 'Umbria'),
  (11, 'Marche'), (12, 'Lazio'), (13, 'Abruzzo'), (14, 'Molise'), (15, 'Campania'), (16, 'Puglia'),
  (17, 'Basilicata'), (18, 'Calabria'), (19, 'Sicilia'), (20, 'Sardegna');
UPDATE Regioni SET Descrizione = Nome;

-- Provinces: ISTAT, the same list (sigla, name, province code, region), at
-- 1 January 2025. The monthly climate columns are those of UNI 10349
-- (licensed): only Agrigento and Alessandria carry them, the same values as
-- the climate-station file DatiClimatici.xml that ships beside the program.
-- Irradiazione: the beam then the diffuse daily irradiation on the
-- horizontal plane, MJ/m2, month by month: 4 characters a value (96 in all),
-- or 5 (120 in all) so that a value such as 10.59 is kept as the record
-- gives it; these rows use 5. EscursioneTempEstivaGiorn: the record's summer
-- daily temperature swing (DeltaTmax), K.
CREATE TABLE Province (
  ID TEXT(2) COLLATE JETNOCASE PRIMARY KEY,
  Provincia TEXT(50) COLLATE JETNOCASE,
  CodiceISTAT TEXT(3) COLLATE JETNOCASE,
  Regione INTEGER,
  Descrizione TEXT(50) COLLATE JETNOCASE,
  TempGen DOUBLE,
  TempFeb DOUBLE,
  TempMar DOUBLE,
  TempApr DOUBLE,
  TempMag DOUBLE,
  TempGiu DOUBLE,
  TempLug DOUBLE,
  TempAgo DOUBLE,
  TempSet DOUBLE,
  TempOtt DOUBLE,
  TempNov DOUBLE,
  TempDic DOUBLE,
  Altitudine INTEGER,
  DTGen DOUBLE,
  DTFeb DOUBLE,
  DTMar DOUBLE,
  DTApr DOUBLE,
  DTMag DOUBLE,
  DTGiu DOUBLE,
  DTLug DOUBLE,
  DTAgo DOUBLE,
  DTSet DOUBLE,
  DTOtt DOUBLE,
  DTNov DOUBLE,
  DTDic DOUBLE,
  ZonaA INTEGER,
  Irradiazione TEXT(120) COLLATE JETNOCASE,
  Latitudine DOUBLE,
  ZonaVento INTEGER,
  VelVento DOUBLE,
  EscursioneTempEstivaGiorn DOUBLE
);
INSERT INTO Province (ID, Provincia, CodiceISTAT, Regione) VALUES
  ('TO', 'Torino', '001', 1),
  ('VC', 'Vercelli', '002', 1),
  ('NO', 'Novara', '003', 1),
  ('CN', 'Cuneo', '004', 1),
  ('AT', 'Asti', '005', 1),
  ('AL', 'Alessandria', '006', 1),
  ('AO', 'Aosta', '007', 2),
  ('IM', 'Imperia', '008', 7),
  ('SV', 'Savona', '009', 7),
  ('GE', 'Genova', '010', 7),
  ('SP', 'La Spezia', '011', 7),
  ('VA', 'Varese', '012', 3),
  ('CO', 'Como', '013', 3),
  ('SO', 'Sondrio', '014', 3),
  ('MI', 'Milano', '015', 3),
  ('BG', 'Bergamo', '016', 3),
  ('BS', 'Brescia', '017', 3),
  ('PV', 'Pavia', '018', 3),
  ('CR', 'Cremona', '019', 3),
  ('MN', 'Mantova', '020', 3),
  ('BZ', 'Bolzano', '021', 4),
  ('TN', 'Trento', '022', 4),
  ('VR', 'Verona', '023', 5),
  ('VI', 'Vicenza', '024', 5),
  ('BL', 'Belluno', '025', 5),
  ('TV', 'Treviso', '026', 5),
  ('VE', 'Venezia', '027', 5),
  ('PD', 'Padova', '028', 5),
  ('RO', 'Rovigo', '029', 5),
  ('UD', 'Udine', '030', 6),
  ('GO', 'Gorizia', '031', 6),
  ('TS', 'Trieste', '032', 6),
  ('PC', 'Piacenza', '033', 8),
  ('PR', 'Parma', '034', 8),
  ('RE', 'Reggio nell''Emilia', '035', 8),
  ('MO', 'Modena', '036', 8),
  ('BO', 'Bologna', '037', 8),
  ('FE', 'Ferrara', '038', 8),
  ('RA', 'Ravenna', '039', 8),
  ('FC', 'Forlì-Cesena', '040', 8),
  ('PU', 'Pesaro e Urbino', '041', 11),
  ('AN', 'Ancona', '042', 11),
  ('MC', 'Macerata', '043', 11),
  ('AP', 'Ascoli Piceno', '044', 11),
  ('MS', 'Massa-Carrara', '045', 9),
  ('LU', 'Lucca', '046', 9),
  ('PT', 'Pistoia', '047', 9),
  ('FI', 'Firenze', '048', 9),
  ('LI', 'Livorno', '049', 9),
  ('PI', 'Pisa', '050', 9),
  ('AR', 'Arezzo', '051', 9),
  ('SI', 'Siena', '052', 9),
  ('GR', 'Grosseto', '053', 9),
  ('PG', 'Perugia', '054', 10),
  ('TR', 'Terni', '055', 10),
  ('VT', 'Viterbo', '056', 12),
  ('RI', 'Rieti', '057', 12),
  ('RM', 'Roma', '058', 12),
  ('LT', 'Latina', '059', 12),
  ('FR', 'Frosinone', '060', 12),
  ('CE', 'Caserta', '061', 15),
  ('BN', 'Benevento', '062', 15),
  ('NA', 'Napoli', '063', 15),
  ('AV', 'Avellino', '064', 15),
  ('SA', 'Salerno', '065', 15),
  ('AQ', 'L''Aquila', '066', 13),
  ('TE', 'Teramo', '067', 13),
  ('PE', 'Pescara', '068', 13),
  ('CH', 'Chieti', '069', 13),
  ('CB', 'Campobasso', '070', 14),
  ('FG', 'Foggia', '071', 16),
  ('BA', 'Bari', '072', 16),
  ('TA', 'Taranto', '073', 16),
  ('BR', 'Brindisi', '074', 16),
  ('LE', 'Lecce', '075', 16),
  ('PZ', 'Potenza', '076', 17),
  ('MT', 'Matera', '077', 17),
  ('CS', 'Cosenza', '078', 18),
  ('CZ', 'Catanzaro', '079', 18),
  ('RC', 'Reggio di Calabria', '080', 18),
  ('TP', 'Trapani', '081', 19),
  ('PA', 'Palermo', '082', 19),
  ('ME', 'Messina', '083', 19),
  ('AG', 'Agrigento', '084', 19),
  ('CL', 'Caltanissetta', '085', 19),
  ('EN', 'Enna', '086', 19),
  ('CT', 'Catania', '087', 19),
  ('RG', 'Ragusa', '088', 19),
  ('SR', 'Siracusa', '089', 19),
  ('SS', 'Sassari', '090', 20),
  ('NU', 'Nuoro', '091', 20),
  ('CA', 'Cagliari', '092', 20),
  ('PN', 'Pordenone', '093', 6),
  ('IS', 'Isernia', '094', 14),
  ('OR', 'Oristano', '095', 20),
  ('BI', 'Biella', '096', 1),
  ('LC', 'Lecco', '097', 3),
  ('LO', 'Lodi', '098', 3),
  ('RN', 'Rimini', '099', 8),
  ('PO', 'Prato', '100', 9),
  ('KR', 'Crotone', '101', 18),
  ('VV', 'Vibo Valentia', '102', 18),
  ('VB', 'Verbano-Cusio-Ossola', '103', 1),
  ('MB', 'Monza e della Brianza', '108', 3),
  ('FM', 'Fermo', '109', 11),
  ('BT', 'Barletta-Andria-Trani', '110', 16),
  ('SU', 'Sud Sardegna', '111', 20);
UPDATE Province SET Descrizione = Provincia;
UPDATE Province SET TempGen = 10.4, TempFeb = 10.8, TempMar = 12.7, TempApr = 15.6, TempMag = 19.4, TempGiu = 24.1, TempLug = 26.9, TempAgo = 26.5, TempSet = 24, TempOtt = 19.9, TempNov = 15.9, TempDic = 12.2,
    Altitudine = 230, DTGen = 5, DTFeb = 5.5, DTMar = 6.4, DTApr = 7.2, DTMag = 8.1, DTGiu = 8.6, DTLug = 8.8, DTAgo = 8.5, DTSet = 7.4, DTOtt = 6.4, DTNov = 5.5, DTDic = 5,
    ZonaA = 0, Irradiazione = '  5.4  3.4  8.3  4.2 11.6  5.3   16  6.2 20.6  6.3 23.5    6 24.2  5.4 22.2  4.8   16  4.9 10.3  4.3  6.6  3.5  5.2    3', Latitudine = 37.3, ZonaVento = 3, VelVento = 4.5,
    EscursioneTempEstivaGiorn = 10
  WHERE ID = 'AG';
UPDATE Province SET TempGen = 0, TempFeb = 2.8, TempMar = 8.1, TempApr = 13.1, TempMag = 17.3, TempGiu = 22, TempLug = 24.7, TempAgo = 23.6, TempSet = 19.9, TempOtt = 13.1, TempNov = 6.9, TempDic = 1.9,
    Altitudine = 95, DTGen = 5.6, DTFeb = 7.3, DTMar = 9.2, DTApr = 9.9, DTMag = 10.1, DTGiu = 10.7, DTLug = 11.2, DTAgo = 10.9, DTSet = 9.7, DTOtt = 7.7, DTNov = 5.4, DTDic = 4.8,
    ZonaA = 1, Irradiazione = ' 2.31 2.43    4  3.5 6.54 5.11  9.1  6.710.59 7.8912.09 8.38 14.9  7.711.01 7.01  7.8  5.6  4.5    4  2.6  2.7 2.08  2.1', Latitudine = 44.9, ZonaVento = 1, VelVento = 1.2,
    EscursioneTempEstivaGiorn = 11
  WHERE ID = 'AL';

-- Geographic zones with the temperature gradient, m per degree (UNI 10349,
-- licensed). The five zones of the climate-station records ship with their
-- names; the gradient is left empty (a zone without one corrects no
-- temperature for the altitude) until an administrator supplies the table.
CREATE TABLE ZoneGeo (ID INTEGER PRIMARY KEY, Descrizione TEXT(100) COLLATE JETNOCASE, DeltaInv DOUBLE);
INSERT INTO ZoneGeo (ID, Descrizione, DeltaInv) VALUES
  (1, 'Italia settentrionale transpadana', NULL),
  (2, 'Italia settentrionale cispadana', NULL),
  (3, 'Italia centrale e meridionale', NULL),
  (4, 'Sicilia', NULL),
  (5, 'Sardegna', NULL);

-- Wind-speed corrections between wind zones (UNI 10349, licensed). A site in
-- its province's own wind zone takes the province's speed unchanged: those
-- four rows ship; the corrections between different zones are supplied by an
-- administrator (a CorrVento.csv replaces the whole table, these rows too).
CREATE TABLE CorrVento (ZonaRif INTEGER, Zona INTEGER, C DOUBLE, Descrizione TEXT(100) COLLATE JETNOCASE);
INSERT INTO CorrVento (ZonaRif, Zona, C, Descrizione) VALUES
  (1, 1, 1, 'Stessa zona vento del capoluogo: nessuna correzione'),
  (2, 2, 1, 'Stessa zona vento del capoluogo: nessuna correzione'),
  (3, 3, 1, 'Stessa zona vento del capoluogo: nessuna correzione'),
  (4, 4, 1, 'Stessa zona vento del capoluogo: nessuna correzione');

-- Heating seasons by climatic zone: DPR 26 agosto 1993 n. 412, art. 9 comma 2.
-- Zone F has no legal limit: its row holds the season that the calculation
-- takes for the zone (5 October to 22 April), so that the heating days and
-- the engine's own season agree.
CREATE TABLE Periodi (
  ID INTEGER PRIMARY KEY,
  Zona TEXT(1) COLLATE JETNOCASE,
  GiornoInizio INTEGER,
  MeseInizio INTEGER,
  GiornoFine INTEGER,
  MeseFine INTEGER,
  Descrizione TEXT(100) COLLATE JETNOCASE
);
INSERT INTO Periodi (ID, Zona, GiornoInizio, MeseInizio, GiornoFine, MeseFine, Descrizione) VALUES
  (1, 'A', 1, 12, 15, 3, 'Zona A: dal 1 dicembre al 15 marzo'),
  (2, 'B', 1, 12, 31, 3, 'Zona B: dal 1 dicembre al 31 marzo'),
  (3, 'C', 15, 11, 31, 3, 'Zona C: dal 15 novembre al 31 marzo'),
  (4, 'D', 1, 11, 15, 4, 'Zona D: dal 1 novembre al 15 aprile'),
  (5, 'E', 15, 10, 15, 4, 'Zona E: dal 15 ottobre al 15 aprile'),
  (6, 'F', 5, 10, 22, 4, 'Zona F: nessuna limitazione di legge; stagione di calcolo dal 5 ottobre al 22 aprile');

-- Building categories: DPR 412/93 art. 3; ID is the engine's category
-- ordinal. ClassTemp: the design indoor temperature of art. 4 comma 1 (18 C
-- for E.8, 20 C for every other category). ClassTempEstiva: the summer
-- limit of DPR 16 aprile 2013 n. 74 art. 3 comma 1 (26 C). "is", the
-- crowding index, is a value of UNI/TS 11300 (licensed).
CREATE TABLE Classificazioni (
  ID INTEGER PRIMARY KEY,
  Classificazione TEXT(10) COLLATE JETNOCASE,
  Descrizione TEXT(255) COLLATE JETNOCASE,
  ClassTemp DOUBLE,
  ClassTempEstiva DOUBLE,
  [is] DOUBLE
);
INSERT INTO Classificazioni (ID, Classificazione, Descrizione, ClassTemp, ClassTempEstiva) VALUES
  (0, 'E.1(1)', 'Abitazioni adibite a residenza con carattere continuativo, quali abitazioni civili e rurali', 20, 26),
  (1, 'E.1(1)', 'Collegi, conventi, case di pena e caserme', 20, 26),
  (2, 'E.1(2)', 'Abitazioni adibite a residenza con occupazione saltuaria, quali case per vacanze, fine settimana e simili', 20, 26),
  (3, 'E.1(3)', 'Edifici adibiti ad albergo, pensione ed attività similari', 20, 26),
  (4, 'E.2', 'Edifici adibiti a uffici e assimilabili', 20, 26),
  (5, 'E.3', 'Edifici adibiti a ospedali, cliniche o case di cura e assimilabili', 20, 26),
  (6, 'E.4(1)', 'Edifici adibiti ad attività ricreative o di culto: cinema e teatri, sale di riunione per congressi', 20, 26),
  (7, 'E.4(2)', 'Edifici adibiti ad attività ricreative o di culto: mostre, musei e biblioteche, luoghi di culto', 20, 26),
  (8, 'E.4(3)', 'Edifici adibiti ad attività ricreative o di culto: bar, ristoranti, sale da ballo', 20, 26),
  (9, 'E.5', 'Edifici adibiti ad attività commerciali e assimilabili', 20, 26),
  (10, 'E.6(1)', 'Edifici adibiti ad attività sportive: piscine, saune e assimilabili', 20, 26),
  (11, 'E.6(2)', 'Edifici adibiti ad attività sportive: palestre e assimilabili', 20, 26),
  (12, 'E.6(3)', 'Edifici adibiti ad attività sportive: servizi di supporto alle attività sportive', 20, 26),
  (13, 'E.7', 'Edifici adibiti ad attività scolastiche a tutti i livelli e assimilabili', 20, 26),
  (14, 'E.8', 'Edifici adibiti ad attività industriali ed artigianali e assimilabili', 18, 26);

-- Sub-categories of use and their room kinds (regional lists; none ship).
CREATE TABLE CENED_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_Classificazioni INTEGER,
  Nome TEXT(255) COLLATE JETNOCASE, Descrizione TEXT(255) COLLATE JETNOCASE);
CREATE TABLE CENED_Ambienti_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_DestinazioneUso INTEGER,
  ID_Ambiente INTEGER, Nome TEXT(255) COLLATE JETNOCASE, Descrizione TEXT(255) COLLATE JETNOCASE);

-- Unheated rooms and their reduction factor b (UNI/TS 11300-1, licensed).
CREATE TABLE Ambienti (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, b DOUBLE);

-- Wind-shielding positions (UNI EN 12831, licensed values).
CREATE TABLE Posizioni (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Valore DOUBLE);

-- Texts the pages offer.
CREATE TABLE Testi (ID INTEGER PRIMARY KEY, Nome TEXT(255) COLLATE JETNOCASE,
  Descrizione TEXT(255) COLLATE JETNOCASE, Testo TEXT);

-- Ground reflectance (UNI/TS 11300, licensed).
CREATE TABLE Albedo (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Valore DOUBLE);

-- Internal heat capacity by construction (UNI/TS 11300-1, licensed).
CREATE TABLE CapacitaTermica (
  Intonaco INTEGER,
  Isolamento INTEGER,
  Parete INTEGER,
  Pavimento INTEGER,
  Piano1 DOUBLE,
  Piano2 DOUBLE,
  Piano3 DOUBLE,
  Descrizione TEXT(255) COLLATE JETNOCASE
);

-- Auxiliary power of the terminals, W per unit (UNI/TS 11300-2, licensed).
CREATE TABLE PotenzaAusiliari (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE,
  Valore DOUBLE, ValoreRaff DOUBLE);

-- Absence factor of the lighting (UNI EN 15193, licensed).
CREATE TABLE FattoreAssenza (ID INTEGER PRIMARY KEY, Classificazione INTEGER, Tipologia INTEGER, FA DOUBLE,
  Descrizione TEXT(255) COLLATE JETNOCASE);

-- Material pictures: the hatch or photograph of a material (none ship).
CREATE TABLE Materiali_Immagini (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Immagine BLOB);

-- Thermal-bridge atlas and abacus (UNI EN ISO 14683 and the national atlas, licensed).
CREATE TABLE LambdaAtlantePontiTermici (Codice TEXT(50) COLLATE JETNOCASE PRIMARY KEY,
  Descrizione TEXT(255) COLLATE JETNOCASE, Immagine BLOB, Layout INTEGER, CaptSm1 TEXT(50) COLLATE JETNOCASE,
  [B-Btr] INTEGER, LmA DOUBLE, LmB DOUBLE, LmC DOUBLE);
CREATE TABLE AtlantePontiTermici (Codice TEXT(50) COLLATE JETNOCASE, Up DOUBLE, S DOUBLE, S1 DOUBLE, S2 DOUBLE,
  Btr DOUBLE, LmA DOUBLE, LmB DOUBLE, LmC DOUBLE, Descrizione TEXT(255) COLLATE JETNOCASE);
CREATE TABLE AbacoPontiTermici (Codice TEXT(50) COLLATE JETNOCASE PRIMARY KEY,
  Descrizione TEXT(255) COLLATE JETNOCASE, Immagine BLOB, PsiInt TEXT, PsiExt TEXT);
CREATE TABLE AbacoPontiTermiciFormule (Codice TEXT(50) COLLATE JETNOCASE, Indici TEXT(255) COLLATE JETNOCASE,
  Nome TEXT(50) COLLATE JETNOCASE, Formula TEXT, Modificabile INTEGER, LimInf DOUBLE, LimSup DOUBLE,
  Posizione INTEGER, Descrizione TEXT(255) COLLATE JETNOCASE);
CREATE TABLE AbacoPontiTermiciVariabili (Nome TEXT(50) COLLATE JETNOCASE PRIMARY KEY,
  Descrizione TEXT(255) COLLATE JETNOCASE, UM TEXT(20) COLLATE JETNOCASE, Decimali INTEGER, LimInf DOUBLE,
  LimSup DOUBLE, Posizione INTEGER);

-- Window frames, shutters and their boxes, spacers (UNI EN ISO 10077, licensed).
CREATE TABLE Materiali_Telaio (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Uf DOUBLE);
CREATE TABLE Chiusure (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Rsh DOUBLE);
CREATE TABLE Cassonetti (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, U DOUBLE);
CREATE TABLE Distanziatori (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Psi DOUBLE);

-- Unventilated air layers, resistance by thickness (mm) and emissivity of the
-- treated face (Null: both faces untreated, 0.9): EN ISO 6946 Annex D,
-- generated at build time.
CREATE TABLE Intercapedini (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Spessore DOUBLE,
  Emissivita DOUBLE, Valore DOUBLE);

-- Small look-up tables of the standards (licensed values).
CREATE TABLE TrasmissioniSolari (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Valore DOUBLE);
CREATE TABLE Tav44 (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Valore DOUBLE);
CREATE TABLE Tav65 (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Valore DOUBLE);
CREATE TABLE Azimuth (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Valore DOUBLE);
CREATE TABLE Isolanti (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Lambda DOUBLE);
CREATE TABLE Terreni (ID INTEGER PRIMARY KEY, Nome TEXT(255) COLLATE JETNOCASE,
  Descrizione TEXT(255) COLLATE JETNOCASE, Lambda DOUBLE);
-- Ground thermal conductivity, W/mK, of the three ground classes of EN ISO
-- 13370 (clay or silt; sand or gravel; homogeneous rock): physical values,
-- not a licensed table.
INSERT INTO Terreni (ID, Nome, Descrizione, Lambda) VALUES
  (1, 'Argilla o limo', 'Terreno argilloso o limoso (EN ISO 13370, classe 1)', 1.5),
  (2, 'Sabbia o ghiaia', 'Terreno sabbioso o ghiaioso (EN ISO 13370, classe 2)', 2.0),
  (3, 'Roccia omogenea', 'Roccia omogenea (EN ISO 13370, classe 3)', 3.5);
CREATE TABLE FattoreCorrezioneVentilazione (ID INTEGER PRIMARY KEY, ClassificazioneEdificio LONG,
  Descrizione TEXT(255) COLLATE JETNOCASE, Fvet DOUBLE);
CREATE TABLE Portata (ID INTEGER PRIMARY KEY, Classe LONG, Descrizione TEXT(255) COLLATE JETNOCASE, Qop DOUBLE,
  ns DOUBLE, Qos DOUBLE, n DOUBLE, Calcola BOOLEAN);
CREATE TABLE Ricambiue (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, n DOUBLE);
CREATE TABLE CarichiEstivi (ID INTEGER PRIMARY KEY, Nome TEXT(255) COLLATE JETNOCASE,
  Descrizione TEXT(255) COLLATE JETNOCASE, Sensibile DOUBLE, Latente DOUBLE);
CREATE TABLE Tendaggi (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Valore DOUBLE);
CREATE TABLE DTwfl (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Valore DOUBLE);
CREATE TABLE DTwflmin (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Valore DOUBLE);
CREATE TABLE O2flmin (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Valore DOUBLE);
CREATE TABLE Pfmin (ID INTEGER PRIMARY KEY, Descrizione TEXT(255) COLLATE JETNOCASE, Valore DOUBLE);

-- Municipalities of Emilia-Romagna with their SACE cadastral code (regional list).
CREATE TABLE ComuniEmiliaRomagna (ID INTEGER PRIMARY KEY, Comune TEXT(255) COLLATE JETNOCASE,
  Provincia TEXT(2) COLLATE JETNOCASE, CodiceCatastaleSACE TEXT(10) COLLATE JETNOCASE);

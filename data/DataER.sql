-- Structure of "DataER.mdb", the look-up archive of the Emilia-Romagna
-- register's codes under the rules before 2015. The codes are the register's
-- data and do not ship with the program: the file comes from the register.
-- Every code list has ID and Descrizione; the plant lists say which service
-- a row belongs to ('INV', 'EST', 'ACS'), Null for rows of every service.
CREATE TABLE TipoRilascio (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE TipoInterventoEdilizio (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE RifTipoAttestato (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE TipologiaEdilizia (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE CaratteristicheEdilizie (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE ChiusureVerticaliOpache (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE ChiusureCoperturaOpache (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE ChiusureBasamento (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE ChiusureTrasparenti (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE TipoOrigineDati (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE TipoInterventoMigliorativo (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE TipoMetodologiaCalcolo (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE SottoTipoMetodologiaCalcolo (ID INTEGER PRIMARY KEY, Descrizione TEXT(255), fattivo BOOLEAN DEFAULT 1);
CREATE TABLE TipologiaProduzioneACS (ID INTEGER PRIMARY KEY, Descrizione TEXT(255), attivo BOOLEAN DEFAULT 1);
CREATE TABLE VettoreEnergetico (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE SistemaGenerazione (ID INTEGER PRIMARY KEY, Descrizione TEXT(255), TipoCaratteristicaSistema TEXT(10));
CREATE TABLE SistemaDiDistribuzione (ID INTEGER PRIMARY KEY, Descrizione TEXT(255), TipoCaratteristicaSistema TEXT(10));
CREATE TABLE SistemaDiRegolazione (ID INTEGER PRIMARY KEY, Descrizione TEXT(255), TipoCaratteristicaSistema TEXT(10));
CREATE TABLE SistemaDiEmissione (ID INTEGER PRIMARY KEY, Descrizione TEXT(255), TipoCaratteristicaSistema TEXT(10));
CREATE TABLE Province (ID INTEGER PRIMARY KEY, Descrizione TEXT(255), Competenza BOOLEAN DEFAULT 0, Attivo BOOLEAN DEFAULT 1);
CREATE TABLE CodiciCatastali (ID INTEGER PRIMARY KEY, Descrizione TEXT(10), IDProvincia LONG);
CREATE INDEX CodiciCatastali_Descrizione ON CodiciCatastali (Descrizione);
CREATE TABLE DatiCatastaliSezioni (ID INTEGER PRIMARY KEY, CodiceCatastale LONG, CodiceSezione TEXT(10), Sezione TEXT(255), Attivo BOOLEAN DEFAULT 1);
CREATE INDEX DatiCatastaliSezioni_Codice ON DatiCatastaliSezioni (CodiceCatastale, CodiceSezione);
CREATE TABLE ClasseEnergetica (ID INTEGER PRIMARY KEY, Descrizione TEXT(50), IDUnitaMisura LONG);

-- Structure of "DataER_2015.mdb", the look-up archive of the Emilia-Romagna
-- register's codes under the 2015 rules. The codes are the register's data
-- and do not ship with the program: the file comes from the register.
CREATE TABLE TipoInterventoEdilizio (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE INDEX TipoInterventoEdilizio_Descrizione ON TipoInterventoEdilizio (Descrizione);
CREATE TABLE ClasseEnergetica (ID INTEGER PRIMARY KEY, Descrizione TEXT(50));
CREATE TABLE TipoMetodologiaCalcolo (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE SottoTipoMetodologiaCalcolo (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE TipoOrigineDati (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE CaratteristicheEdilizie (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE CodiciCatastaliSezioni (IDCodiceCatastale LONG, CodiceSezione TEXT(10), Sezione TEXT(255), IDSezione LONG);
CREATE INDEX CodiciCatastaliSezioni_Codice ON CodiciCatastaliSezioni (IDCodiceCatastale, CodiceSezione);
CREATE TABLE TitoloAbilitativo (IDTitoloAbilitativo INTEGER PRIMARY KEY, TitoloAbilitativo TEXT(255), fAttivo BOOLEAN DEFAULT 1);
CREATE TABLE ChiusureVerticaliOpache (ID INTEGER PRIMARY KEY, Descrizione TEXT(255), Attivo BOOLEAN DEFAULT 1);
CREATE TABLE ChiusureCoperturaOpache (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE ChiusureBasamento (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE ChiusureTrasparenti (ID INTEGER PRIMARY KEY, Descrizione TEXT(255));
CREATE TABLE CodiciCatastali (ID INTEGER PRIMARY KEY, Descrizione TEXT(10));

-- The document database "Template.mdb": every new document is a copy of it
-- and every older document is rebuilt on its structure. Until the project
-- schema is written this is the smallest document the framework needs: the
-- version table with its stamps, the project tree and the general data.

CREATE TABLE _Versione (
  MajorVersion INTEGER,
  MinorVersion INTEGER,
  CreazioneDa TEXT(255) COLLATE JETNOCASE,
  CreazioneData DATETIME,
  RistruttDa TEXT(255) COLLATE JETNOCASE,
  RistruttData DATETIME
);
INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (1, 24);

CREATE TABLE Tree (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(255) COLLATE JETNOCASE
);
CREATE INDEX Tree_ParentID ON Tree (ParentID);

CREATE TABLE DatiGenerali (
  ID LONG PRIMARY KEY,
  MetodoCalcolo INTEGER
);

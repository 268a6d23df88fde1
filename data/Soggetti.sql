-- The persons archive "Soggetti.mdb" (its smallest form): the version table
-- and the tree of persons and companies.

CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);
INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (1, 3);

CREATE TABLE Soggetti (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(255) COLLATE JETNOCASE,
  RagioneSociale TEXT(200) COLLATE JETNOCASE,
  CognomeSoggetto TEXT(100) COLLATE JETNOCASE,
  NomeSoggetto TEXT(100) COLLATE JETNOCASE
);
CREATE INDEX Soggetti_ParentID ON Soggetti (ParentID);

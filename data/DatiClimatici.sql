-- The climatic-data archive "DatiClimatici.mdb" (its smallest form): the
-- version table and the municipalities tree.

CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);
INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (1, 0);

CREATE TABLE Comuni (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(255) COLLATE JETNOCASE,
  Provincia TEXT(2) COLLATE JETNOCASE,
  Latitudine DOUBLE,
  Longitudine DOUBLE
);
CREATE INDEX Comuni_ParentID ON Comuni (ParentID);

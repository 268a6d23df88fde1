-- The program archive "Edificio.mdb" (its smallest form): the version table
-- and the materials tree.

CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);
INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (1, 5);

CREATE TABLE Materiali (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(255) COLLATE JETNOCASE,
  Categoria INTEGER
);
CREATE INDEX Materiali_ParentID ON Materiali (ParentID);

-- The climatic-data archive "DatiClimatici.mdb": the version table and the
-- municipalities tree. The program's copy is filled at build time with the
-- Italian municipalities, their ISTAT code, DPR 412/93 climatic zone and
-- degree days (data/tools/MakeComuni.cpp).

CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);
INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (1, 1);

CREATE TABLE Comuni (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(255) COLLATE JETNOCASE,
  Provincia TEXT(2) COLLATE JETNOCASE,
  Latitudine DOUBLE,
  Longitudine DOUBLE,
  CodiceISTAT TEXT(6) COLLATE JETNOCASE,
  Zona TEXT(1) COLLATE JETNOCASE,
  GradiGiorno INTEGER
);
CREATE INDEX Comuni_ParentID ON Comuni (ParentID);
CREATE INDEX Comuni_CodiceISTAT ON Comuni (CodiceISTAT);

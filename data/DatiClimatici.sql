-- The climatic-data archive "DatiClimatici.mdb": the version table and the
-- municipalities tree. The program's copy is filled at build time with the
-- Italian municipalities, their ISTAT code, DPR 412/93 climatic zone and
-- degree days (data/tools/MakeComuni.cpp). From 1.2 a municipality also
-- holds its site data (region, cadastral code, altitude, wind and geographic
-- zones, reference provinces, design temperatures, prevailing wind) and the
-- measured monthly data of energy audits; the shipped rows leave them empty.

CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);
INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (1, 2);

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
  GradiGiorno INTEGER,
  Regione INTEGER,
  CodiceCatastale TEXT(10) COLLATE JETNOCASE,
  Altitudine INTEGER,
  ZonaVento INTEGER,
  ZonaGeo INTEGER,
  Prov1 TEXT(2) COLLATE JETNOCASE,
  Prov2 TEXT(2) COLLATE JETNOCASE,
  TempEsterna DOUBLE,
  TempEsternaEstiva DOUBLE,
  DirezVento INTEGER,
  Temperature TEXT(60) COLLATE JETNOCASE,
  Pressioni TEXT(48) COLLATE JETNOCASE,
  Irradiazione TEXT(120) COLLATE JETNOCASE
);
CREATE INDEX Comuni_ParentID ON Comuni (ParentID);
CREATE INDEX Comuni_CodiceISTAT ON Comuni (CodiceISTAT);

-- The persons archive "Soggetti.mdb": the version table and the tree of
-- persons and companies with what the subject page edits (from 1.4 the
-- contacts and the role with the certifier's and designer's fields).

CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);
INSERT INTO _Versione (MajorVersion, MinorVersion) VALUES (1, 4);

CREATE TABLE Soggetti (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ParentID INTEGER,
  Posizione INTEGER,
  Tipo INTEGER,
  Nome TEXT(255) COLLATE JETNOCASE,
  RagioneSociale TEXT(200) COLLATE JETNOCASE,
  CognomeSoggetto TEXT(100) COLLATE JETNOCASE,
  NomeSoggetto TEXT(100) COLLATE JETNOCASE,
  PersonaFisica BOOLEAN DEFAULT 1,
  Codice_Fiscale TEXT(20) COLLATE JETNOCASE,
  Partita_iva TEXT(20) COLLATE JETNOCASE,
  Indirizzo TEXT(255) COLLATE JETNOCASE,
  Civico TEXT(20) COLLATE JETNOCASE,
  CAP TEXT(10) COLLATE JETNOCASE,
  Comune TEXT(100) COLLATE JETNOCASE,
  Provincia TEXT(10) COLLATE JETNOCASE,
  Telefono TEXT(50) COLLATE JETNOCASE,
  Fax TEXT(50) COLLATE JETNOCASE,
  Cellulare TEXT(50) COLLATE JETNOCASE,
  PEC TEXT(100) COLLATE JETNOCASE,
  Mail TEXT(100) COLLATE JETNOCASE,
  Qualifica TEXT(100) COLLATE JETNOCASE,
  [Ordine/Iscrizione] TEXT(255) COLLATE JETNOCASE,
  RuoloRispEdificio TEXT(255) COLLATE JETNOCASE,
  InformazioniAggiuntive TEXT,
  DichiarazioneIndipendenza TEXT,
  TipoCertificatore INTEGER,
  LuogoNascita TEXT(100) COLLATE JETNOCASE,
  DataNascita TEXT(50) COLLATE JETNOCASE,
  Titolo TEXT(100) COLLATE JETNOCASE
);
CREATE INDEX Soggetti_ParentID ON Soggetti (ParentID);

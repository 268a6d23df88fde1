-- ---------------------------------------------------------------------------
-- The program's starting catalogue. Every row is a typical value ("valore
-- tipico"), said so in the row's description or notes column together with
-- its source: typical figures of technical literature and of makers'
-- declarations, and build-ups of the Italian construction periods after the
-- building typology of the TABULA project (CC BY 4.0). No row is taken from a
-- licensed table (UNI 10351, UNI EN ISO 10456, UNI/TS 11300). Fuels carry
-- the figures of the acts named in their note. A certifier replaces a
-- typical value with the declared one of the product actually installed.

INSERT INTO Materiali (ID, ParentID, Posizione, Tipo, Nome, Descrizione, Categoria, Densita, Lambda, CaloreSpecifico, Mu, Conduttanza, Spessore, Ventilazione, Flusso, TipoFonte, Fonte) VALUES
  (1, NULL, 0, 1, 'Materiali', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (2, 1, 1, 2, 'Murature', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (100, 2, 1, 49, 'Muratura in pietrame e malta', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 13, 2200, 1.8, 1000, 50, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (101, 2, 2, 49, 'Muratura in tufo', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 13, 1500, 0.63, 1000, 10, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (102, 2, 3, 49, 'Mattone pieno in laterizio', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 13, 1800, 0.72, 840, 10, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (103, 2, 4, 49, 'Mattone semipieno in laterizio', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 13, 1400, 0.5, 840, 10, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (104, 2, 5, 49, 'Mattone forato in laterizio', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 13, 800, 0.4, 840, 8, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (105, 2, 6, 49, 'Blocco in laterizio forato', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 13, 850, 0.36, 840, 8, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (106, 2, 7, 49, 'Blocco in laterizio alveolato', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 13, 800, 0.22, 1000, 10, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (107, 2, 8, 49, 'Blocco in calcestruzzo cellulare', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 13, 400, 0.11, 1000, 5, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (108, 2, 9, 49, 'Blocco in calcestruzzo vibrocompresso', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 13, 1200, 0.6, 1000, 10, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (3, 1, 2, 2, 'Calcestruzzi e massetti', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (109, 3, 1, 49, 'Calcestruzzo armato', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 2, 2400, 2.3, 1000, 100, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (110, 3, 2, 49, 'Calcestruzzo ordinario', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 2, 2200, 1.8, 1000, 100, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (111, 3, 3, 49, 'Calcestruzzo alleggerito con argilla espansa', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 2, 1000, 0.35, 1000, 6, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (112, 3, 4, 49, 'Massetto in sabbia e cemento', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 2, 2000, 1.4, 1000, 50, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (113, 3, 5, 49, 'Massetto alleggerito', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 2, 600, 0.2, 1000, 6, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (4, 1, 3, 2, 'Intonaci e malte', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (114, 4, 1, 49, 'Intonaco di calce e gesso', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 7, 1400, 0.7, 1000, 10, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (115, 4, 2, 49, 'Intonaco di calce e cemento', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 7, 1800, 0.9, 1000, 20, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (116, 4, 3, 49, 'Intonaco di gesso', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 7, 1000, 0.4, 1000, 6, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (117, 4, 4, 49, 'Intonaco termoisolante', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 7, 400, 0.1, 1000, 8, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (118, 4, 5, 49, 'Malta di cemento', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 7, 2000, 1.4, 1000, 25, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (119, 4, 6, 49, 'Rasante per sistema a cappotto', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 7, 1500, 0.8, 1000, 20, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (5, 1, 4, 2, 'Isolanti in fibre minerali', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (120, 5, 1, 49, 'Pannello in lana di roccia', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 4, 100, 0.035, 1030, 1, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (121, 5, 2, 49, 'Pannello in lana di roccia ad alta densità', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 4, 150, 0.038, 1030, 1, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (122, 5, 3, 49, 'Pannello in lana di vetro', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 4, 20, 0.035, 1030, 1, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (123, 5, 4, 49, 'Feltro in lana di vetro', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 4, 12, 0.04, 1030, 1, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (6, 1, 5, 2, 'Isolanti in materie plastiche cellulari', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (124, 6, 1, 49, 'Polistirene espanso sinterizzato (EPS)', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 10, 20, 0.036, 1450, 60, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (125, 6, 2, 49, 'Polistirene espanso con grafite', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 10, 15, 0.031, 1450, 40, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (126, 6, 3, 49, 'Polistirene estruso (XPS)', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 10, 33, 0.034, 1450, 150, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (127, 6, 4, 49, 'Poliuretano espanso rigido (PIR)', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 10, 35, 0.022, 1400, 60, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (128, 6, 5, 49, 'Resina fenolica espansa', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 10, 35, 0.021, 1400, 35, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (129, 6, 6, 49, 'Polietilene espanso (anticalpestio)', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 10, 30, 0.04, 1450, 2000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (7, 1, 6, 2, 'Legno e derivati', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (130, 7, 1, 49, 'Legno di abete', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 8, 500, 0.13, 1600, 50, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (131, 7, 2, 49, 'Legno di rovere', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 8, 700, 0.18, 1600, 50, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (132, 7, 3, 49, 'Pannello in legno a strati incrociati (X-lam)', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 8, 470, 0.13, 1600, 50, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (133, 7, 4, 49, 'Pannello in scaglie orientate (OSB)', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 8, 650, 0.13, 1700, 200, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (134, 7, 5, 49, 'Pannello multistrato di legno', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 8, 500, 0.13, 1600, 100, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (135, 7, 6, 49, 'Pannello isolante in fibra di legno', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 8, 160, 0.04, 2100, 5, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (136, 7, 7, 49, 'Parquet in legno', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 8, 700, 0.18, 1600, 50, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (8, 1, 7, 2, 'Pannelli e lastre', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (137, 8, 1, 49, 'Lastra di cartongesso', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 14, 720, 0.21, 1000, 10, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (138, 8, 2, 49, 'Lastra in fibrogesso', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 14, 1150, 0.32, 1100, 13, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (139, 8, 3, 49, 'Pannello in sughero espanso', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 14, 110, 0.04, 1800, 10, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (9, 1, 8, 2, 'Carta e cellulosa', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (140, 9, 1, 49, 'Fiocchi di cellulosa (insufflaggio)', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 3, 50, 0.039, 2000, 2, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (10, 1, 9, 2, 'Pavimenti e rivestimenti', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (141, 10, 1, 49, 'Piastrelle in gres porcellanato', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 15, 2300, 1.3, 840, 200, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (142, 10, 2, 49, 'Piastrelle in cotto', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 15, 1800, 0.9, 840, 30, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (143, 10, 3, 49, 'Coppi o tegole in laterizio', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 15, 1800, 0.9, 840, 30, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (11, 1, 10, 2, 'Rocce naturali', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (144, 11, 1, 49, 'Marmo', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 17, 2700, 3.0, 1000, 10000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (145, 11, 2, 49, 'Granito', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 17, 2600, 2.8, 1000, 10000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (146, 11, 3, 49, 'Pietra calcarea', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 17, 2200, 1.7, 1000, 100, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (147, 11, 4, 49, 'Ardesia', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 17, 2700, 2.2, 1000, 800, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (12, 1, 11, 2, 'Impermeabilizzazioni e barriere', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (148, 12, 1, 49, 'Membrana bituminosa', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 5, 1100, 0.17, 1000, 50000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (149, 12, 2, 49, 'Membrana sintetica in PVC', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 5, 1400, 0.17, 900, 20000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (150, 12, 3, 49, 'Barriera al vapore in polietilene', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 5, 950, 0.33, 1800, 100000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (13, 1, 12, 2, 'Materie plastiche compatte', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (151, 13, 1, 49, 'PVC rigido', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 9, 1390, 0.17, 900, 50000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (152, 13, 2, 49, 'Linoleum', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 9, 1200, 0.17, 1400, 1000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (153, 13, 3, 49, 'Gomma', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 9, 1200, 0.17, 1400, 10000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (14, 1, 13, 2, 'Materiali sfusi', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (154, 14, 1, 49, 'Argilla espansa sfusa', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 11, 350, 0.09, 1000, 2, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (155, 14, 2, 49, 'Perlite espansa sfusa', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 11, 100, 0.05, 900, 2, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (156, 14, 3, 49, 'Vermiculite espansa sfusa', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 11, 100, 0.07, 900, 3, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (15, 1, 14, 2, 'Metalli', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (157, 15, 1, 49, 'Acciaio', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 12, 7800, 50.0, 450, 100000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (158, 15, 2, 49, 'Alluminio', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 12, 2700, 160.0, 880, 100000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (159, 15, 3, 49, 'Rame', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 12, 8900, 380.0, 380, 100000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (16, 1, 15, 2, 'Vetro', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (160, 16, 1, 49, 'Vetro', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 18, 2500, 1.0, 750, 100000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (161, 16, 2, 49, 'Vetro cellulare', 'valore tipico: conduttività, densità, calore specifico e fattore di resistenza al vapore medi del materiale', 18, 120, 0.045, 1000, 100000, NULL, NULL, NULL, NULL, 2, 'Valore tipico di letteratura tecnica e schede di produttori (dato dichiarato medio), non tratto da UNI 10351 né da UNI EN ISO 10456'),
  (17, 1, 16, 2, 'Intercapedini e solai', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (162, 17, 1, 49, 'Intercapedine d''aria 5 cm, flusso orizzontale', 'valore tipico: resistenza 0,18 m2K/W; densità e calore specifico dell''aria', 6, 1.2, NULL, 1000, 1, 5.556, 5.0, 0, 0, 0, 'Resistenza di un''intercapedine d''aria non ventilata di 5 cm con facce non trattate (emissività 0,9), calcolata con il metodo di UNI EN ISO 6946 Appendice D; densità e calore specifico dell''aria a 20 °C (letteratura tecnica)'),
  (163, 17, 2, 49, 'Intercapedine d''aria 5 cm, flusso ascendente', 'valore tipico: resistenza 0,16 m2K/W; densità e calore specifico dell''aria', 6, 1.2, NULL, 1000, 1, 6.25, 5.0, 0, 1, 0, 'Resistenza di un''intercapedine d''aria non ventilata di 5 cm con facce non trattate (emissività 0,9), calcolata con il metodo di UNI EN ISO 6946 Appendice D; densità e calore specifico dell''aria a 20 °C (letteratura tecnica)'),
  (164, 17, 3, 49, 'Intercapedine d''aria 5 cm, flusso discendente', 'valore tipico: resistenza 0,21 m2K/W; densità e calore specifico dell''aria', 6, 1.2, NULL, 1000, 1, 4.762, 5.0, 0, 2, 0, 'Resistenza di un''intercapedine d''aria non ventilata di 5 cm con facce non trattate (emissività 0,9), calcolata con il metodo di UNI EN ISO 6946 Appendice D; densità e calore specifico dell''aria a 20 °C (letteratura tecnica)'),
  (165, 17, 4, 49, 'Solaio in laterocemento 16+4', 'valore tipico: resistenza 0,27 m2K/W, massa superficiale 250 kg/m2 (densità equivalente 1250 kg/m3), calore specifico e fattore di resistenza al vapore del laterizio', 13, 1250, NULL, 840, 10, 3.704, 20.0, NULL, NULL, 0, 'Resistenza e massa superficiale tipiche dichiarate dai produttori di blocchi da solaio; calore specifico e resistenza al vapore medi del laterizio (letteratura tecnica, non da UNI 10351 né da UNI EN ISO 10456)'),
  (166, 17, 5, 49, 'Solaio in laterocemento 20+4', 'valore tipico: resistenza 0,33 m2K/W, massa superficiale circa 290 kg/m2 (densità equivalente 1200 kg/m3), calore specifico e fattore di resistenza al vapore del laterizio', 13, 1200, NULL, 840, 10, 3.03, 24.0, NULL, NULL, 0, 'Resistenza e massa superficiale tipiche dichiarate dai produttori di blocchi da solaio; calore specifico e resistenza al vapore medi del laterizio (letteratura tecnica, non da UNI 10351 né da UNI EN ISO 10456)');
INSERT INTO Strutture (ID, ParentID, Posizione, Tipo, Nome, Descrizione, TipoArchivio, Tipologia, Rsi, Rse, Dati_Produttore, Fittizia) VALUES
  (1, NULL, 0, 1, 'Strutture verticali', NULL, 1, NULL, NULL, NULL, NULL, NULL),
  (2, NULL, 1, 1, 'Strutture orizzontali', NULL, 2, NULL, NULL, NULL, NULL, NULL),
  (3, NULL, 2, 1, 'Porte', NULL, 3, NULL, NULL, NULL, NULL, NULL),
  (10, 1, 1, 50, 'Muratura in pietrame, ante 1945', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (ante 1945)', 1, 0, 0.13, 0.04, 0, 0),
  (11, 1, 2, 50, 'Muratura in mattoni pieni, 1946-1960', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (1946-1960)', 1, 0, 0.13, 0.04, 0, 0),
  (12, 1, 3, 50, 'Muratura a cassa vuota, 1961-1975', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (1961-1975)', 1, 0, 0.13, 0.04, 0, 0),
  (13, 1, 4, 50, 'Cassa vuota con isolante, 1976-1990', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (1976-1990)', 1, 0, 0.13, 0.04, 0, 0),
  (14, 1, 5, 50, 'Blocco alveolato 30 cm, 1991-2005', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (1991-2005)', 1, 0, 0.13, 0.04, 0, 0),
  (15, 1, 6, 50, 'Laterizio con cappotto in EPS, dal 2006', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (dal 2006)', 1, 0, 0.13, 0.04, 0, 0),
  (16, 1, 7, 50, 'Calcestruzzo armato con cappotto, dal 2006', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (dal 2006)', 1, 0, 0.13, 0.04, 0, 0),
  (17, 1, 8, 50, 'Calcestruzzo cellulare 36 cm, dal 2006', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (dal 2006)', 1, 0, 0.13, 0.04, 0, 0),
  (18, 1, 9, 50, 'Parete in X-lam con fibra di legno, dal 2006', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (dal 2006)', 1, 0, 0.13, 0.04, 0, 0),
  (19, 1, 10, 50, 'Tramezza in forati 8 cm', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (ogni periodo)', 1, 1, 0.13, 0.13, 0, 0),
  (20, 1, 11, 50, 'Parete interna in cartongesso e lana minerale', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (dal 1991)', 1, 1, 0.13, 0.13, 0, 0),
  (21, 2, 1, 50, 'Solaio in laterocemento su esterno, 1961-1975', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (1961-1975)', 2, 2, 0.17, 0.04, 0, 0),
  (22, 2, 2, 50, 'Solaio su esterno isolato, dal 2006', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (dal 2006)', 2, 2, 0.17, 0.04, 0, 0),
  (23, 2, 3, 50, 'Pavimento su vespaio, 1976-1990', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (1976-1990)', 2, 2, 0.17, 0.04, 0, 0),
  (24, 2, 4, 50, 'Solaio in legno tra piani, ante 1945', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (ante 1945)', 2, 4, 0.13, 0.13, 0, 0),
  (25, 2, 5, 50, 'Solaio in laterocemento tra piani, dal 1961', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (dal 1961)', 2, 4, 0.13, 0.13, 0, 0),
  (26, 2, 6, 50, 'Solaio verso sottotetto, 1961-1990', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (1961-1990)', 2, 5, 0.1, 0.1, 0, 0),
  (27, 2, 7, 50, 'Copertura in legno non isolata, ante 1945', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (ante 1945)', 2, 6, 0.1, 0.04, 0, 0),
  (28, 2, 8, 50, 'Copertura piana non isolata, 1946-1975', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (1946-1975)', 2, 6, 0.1, 0.04, 0, 0),
  (29, 2, 9, 50, 'Copertura piana isolata, dal 2006', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (dal 2006)', 2, 6, 0.1, 0.04, 0, 0),
  (30, 2, 10, 50, 'Copertura in legno isolata, dal 2006', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (dal 2006)', 2, 6, 0.1, 0.04, 0, 0),
  (31, 3, 1, 51, 'Porta esterna in legno massiccio', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (ogni periodo)', 3, 0, 0.13, 0.04, 0, 0),
  (32, 3, 2, 51, 'Porta blindata isolata', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (dal 1991)', 3, 0, 0.13, 0.04, 0, 0),
  (33, 3, 3, 51, 'Porta interna in legno', 'valore tipico: stratigrafia indicativa del periodo costruttivo, sul modello delle tipologie edilizie italiane del progetto TABULA (CC BY 4.0); U calcolata dagli strati (ogni periodo)', 3, 1, 0.13, 0.13, 0, 0);
INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) VALUES
  (10, 1, 114, 2),
  (10, 2, 100, 50),
  (10, 3, 115, 2),
  (11, 1, 114, 1.5),
  (11, 2, 102, 38),
  (11, 3, 115, 1.5),
  (12, 1, 114, 1.5),
  (12, 2, 104, 8),
  (12, 3, 162, 5),
  (12, 4, 104, 12),
  (12, 5, 115, 1.5),
  (13, 1, 114, 1.5),
  (13, 2, 104, 8),
  (13, 3, 123, 4),
  (13, 4, 104, 12),
  (13, 5, 115, 1.5),
  (14, 1, 114, 1.5),
  (14, 2, 106, 30),
  (14, 3, 115, 1.5),
  (15, 1, 114, 1.5),
  (15, 2, 105, 25),
  (15, 3, 125, 12),
  (15, 4, 119, 0.5),
  (16, 1, 114, 1.5),
  (16, 2, 109, 20),
  (16, 3, 124, 10),
  (16, 4, 119, 0.5),
  (17, 1, 114, 1.5),
  (17, 2, 107, 36),
  (17, 3, 115, 1.5),
  (18, 1, 137, 1.25),
  (18, 2, 132, 10),
  (18, 3, 135, 16),
  (18, 4, 119, 0.5),
  (19, 1, 114, 1.5),
  (19, 2, 104, 8),
  (19, 3, 114, 1.5),
  (20, 1, 137, 2.5),
  (20, 2, 122, 5),
  (20, 3, 137, 2.5),
  (21, 1, 141, 1),
  (21, 2, 112, 4),
  (21, 3, 166, 24),
  (21, 4, 114, 1.5),
  (22, 1, 141, 1),
  (22, 2, 112, 5),
  (22, 3, 113, 8),
  (22, 4, 166, 24),
  (22, 5, 126, 10),
  (22, 6, 119, 0.5),
  (23, 1, 141, 1),
  (23, 2, 112, 5),
  (23, 3, 111, 10),
  (23, 4, 110, 10),
  (24, 1, 136, 2),
  (24, 2, 112, 4),
  (24, 3, 130, 3),
  (25, 1, 136, 1.5),
  (25, 2, 112, 5),
  (25, 3, 129, 0.5),
  (25, 4, 113, 8),
  (25, 5, 166, 24),
  (25, 6, 114, 1.5),
  (26, 1, 112, 4),
  (26, 2, 165, 20),
  (26, 3, 114, 1.5),
  (27, 1, 143, 2),
  (27, 2, 130, 3),
  (28, 1, 148, 0.4),
  (28, 2, 112, 5),
  (28, 3, 166, 24),
  (28, 4, 114, 1.5),
  (29, 1, 148, 0.8),
  (29, 2, 127, 12),
  (29, 3, 150, 0.02),
  (29, 4, 113, 6),
  (29, 5, 166, 24),
  (29, 6, 114, 1.5),
  (30, 1, 133, 2.2),
  (30, 2, 135, 20),
  (30, 3, 130, 2.5),
  (31, 1, 130, 5),
  (32, 1, 157, 0.15),
  (32, 2, 120, 5),
  (32, 3, 134, 1.5),
  (33, 1, 130, 4);
-- Thickness (cm) and U (W/m2K) of every shipped structure from its layers:
-- a layer of conductance g gives 1/g, any other its thickness / 100 / lambda.
UPDATE Strutture SET
  Spessore = (SELECT Round(Sum(Spessore), 3) FROM Strutture_Strati WHERE ID_Struttura = Strutture.ID),
  U = Round(1.0 / (Rsi + Rse + (SELECT Sum(CASE WHEN Materiali.Conduttanza IS NOT NULL THEN 1.0 / Materiali.Conduttanza
        ELSE Strutture_Strati.Spessore / 100.0 / Materiali.Lambda END)
      FROM Strutture_Strati INNER JOIN Materiali ON Materiali.ID = Strutture_Strati.ID_Materiale
      WHERE Strutture_Strati.ID_Struttura = Strutture.ID)), 3)
  WHERE Tipo IN (50, 51);

-- Fuels. Conversion factors fp (non-renewable) and fprinn (renewable): DM 26
-- giugno 2015 "Requisiti minimi", Allegato 1, Tabella 1. Net calorific values
-- PCI, kWh/kg: D.Lgs. 14 luglio 2020 n. 73, art. 20 (Allegato I of D.Lgs.
-- 115/2008, "Tenore di energia di una serie di combustibili per il consumo
-- finale"): GPL 12,778; gasolio ("olio combustibile" of the act, 42 300 kJ/kg)
-- 11,750; olio combustibile ("olio pesante residuo") 11,111; legname al 25 %
-- di umidita' 3,833 (also for wood chips, which the act does not list apart);
-- pellet 4,667. Natural gas: the program's figures 1.05 / 0 / 0.1969 kg/kWh /
-- 9.45 kWh/Nm3 (the act gives natural gas per kg only). Coal: the act gives a
-- range only, so its PCI is left to the user; so is every fossil fuel's
-- emission factor but natural gas's, which the acts named here do not give.
-- The biomasses' factor is 0: the CO2 of burning biomass is not counted in
-- the national emission inventory (IPCC guidelines, ISPRA), and without a
-- factor a generator burning one could not be calculated. District heating and
-- cooling are metered as heat: no calorific value. Grid electricity and solar
-- energy are carriers of the calculation itself, not rows of this table.
-- IDs 3 to 10 stay free: a document of the earlier generation names its fuel
-- by a code that its conversion reads as one of those rows of the original
-- archive, whose fuels are not known here. A free ID stops that conversion
-- with a message; a catalogue row there would give the generator another fuel.
INSERT INTO Combustibili (ID, ParentID, Nome, Tipo, Posizione, Tipologia, Stato, fp, fprinn, fem, PCI) VALUES
  (1, NULL, 'Combustibili', 1, 0, NULL, NULL, NULL, NULL, NULL, NULL),
  (2, 1, 'Combustibili fossili', 2, 1, NULL, NULL, NULL, NULL, NULL, NULL),
  (40, 1, 'Biomasse', 2, 2, NULL, NULL, NULL, NULL, NULL, NULL),
  (41, 1, 'Reti di teleriscaldamento e teleraffrescamento', 2, 3, NULL, NULL, NULL, NULL, NULL, NULL),
  (50, 2, 'Gas naturale', 61, 1, 1, 0, 1.05, 0.0, 0.1969, 9.45),
  (51, 2, 'GPL', 61, 2, 2, 1, 1.05, 0.0, NULL, 12.778),
  (52, 2, 'Gasolio', 61, 3, 4, 1, 1.07, 0.0, NULL, 11.75),
  (53, 2, 'Olio combustibile', 61, 4, 5, 1, 1.07, 0.0, NULL, 11.111),
  (54, 2, 'Carbone', 61, 5, 3, 2, 1.1, 0.0, NULL, NULL),
  (60, 40, 'Legna da ardere (umidità 25%)', 61, 1, 6, 2, 0.2, 0.8, 0.0, 3.833),
  (61, 40, 'Pellet di legno', 61, 2, 6, 2, 0.2, 0.8, 0.0, 4.667),
  (62, 40, 'Cippato di legno', 61, 3, 6, 2, 0.2, 0.8, 0.0, 3.833),
  (63, 40, 'Biomasse liquide e gassose', 61, 4, 6, 1, 0.4, 0.6, 0.0, NULL),
  (70, 41, 'Teleriscaldamento', 61, 1, NULL, NULL, 1.5, 0.0, NULL, NULL),
  (71, 41, 'Teleraffrescamento', 61, 2, NULL, NULL, 0.5, 0.0, NULL, NULL);

-- Glazing and windows: typical declared figures of Italian window and glazing makers.
INSERT INTO Vetrate (ID, ParentID, Posizione, Tipo, Nome, Tipologia, TipoVetrata, Dati_Produttore, U, TauD65, SpessoreVetro, ConduttivitaVetro, Emissivita, SpessoreIntercapedini, Gas, Concentrazione, SpessoreVetro1, ConduttivitaVetro1, Emissivita1, SpessoreIntercapedini1, Gas1, Concentrazione1, SpessoreVetro2, ConduttivitaVetro2, Emissivita2, k3, Fonte) VALUES
  (1, NULL, 0, 1, 'Vetrate', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (10, 1, 1, 52, 'Vetro singolo 4 mm', 0, 0, 1, 5.8, 0.9, 4, 1, 0.837, NULL, 0, NULL, 4, 1, 0.837, NULL, NULL, NULL, 4, 1, 0.837, 0.85, 'valore tipico; fonte: valore tipico dichiarato dai produttori di vetrate isolanti (trasmittanza al centro del vetro secondo UNI EN 673)'),
  (11, 1, 2, 52, 'Vetrocamera 4-12-4 aria', 0, 1, 1, 2.8, 0.81, 4, 1, 0.837, 12, 0, NULL, 4, 1, 0.837, NULL, NULL, NULL, 4, 1, 0.837, 0.85, 'valore tipico; fonte: valore tipico dichiarato dai produttori di vetrate isolanti (trasmittanza al centro del vetro secondo UNI EN 673)'),
  (12, 1, 3, 52, 'Vetrocamera 4-16-4 basso emissivo argon', 0, 1, 1, 1.1, 0.8, 4, 1, 0.837, 16, 1, 90, 4, 1, 0.03, NULL, NULL, NULL, 4, 1, 0.837, 0.85, 'valore tipico; fonte: valore tipico dichiarato dai produttori di vetrate isolanti (trasmittanza al centro del vetro secondo UNI EN 673)'),
  (13, 1, 4, 52, 'Triplo vetro 4-12-4-12-4 basso emissivo argon', 0, 2, 1, 0.6, 0.72, 4, 1, 0.837, 12, 1, 90, 4, 1, 0.03, 12, 1, 90, 4, 1, 0.837, 0.85, 'valore tipico; fonte: valore tipico dichiarato dai produttori di vetrate isolanti (trasmittanza al centro del vetro secondo UNI EN 673)');
INSERT INTO Finestre (ID, ParentID, Posizione, Tipo, Nome, Tipologia, Doppio_Serramento, Dati_Produttore, AreaTotale, Larghezza, Ag, Ug, Af, Uf, lg, Psi, g, ID_Vetrata, U0, Riferimenti_Produttore) VALUES
  (1, NULL, 0, 1, 'Finestre', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (10, 1, 1, 53, 'Legno con vetro singolo, ante 1976', 0, 0, 0, 1.8204, 1.23, 1.2743, 5.8, 0.5461, 2.0, 4.62, 0.0, 0.85, 10, 4.66, 'valore tipico; fonte: serramento di dimensioni di riferimento 1,23 x 1,48 m (UNI EN 14351-1), telaio 30 % della superficie; Uf, Ug, Psi e g tipici dichiarati dai produttori; U calcolata con la formula di UNI EN ISO 10077-1'),
  (11, 1, 2, 53, 'Legno con vetrocamera, 1976-1990', 0, 0, 0, 1.8204, 1.23, 1.2743, 2.8, 0.5461, 1.8, 4.62, 0.06, 0.75, 11, 2.652, 'valore tipico; fonte: serramento di dimensioni di riferimento 1,23 x 1,48 m (UNI EN 14351-1), telaio 30 % della superficie; Uf, Ug, Psi e g tipici dichiarati dai produttori; U calcolata con la formula di UNI EN ISO 10077-1'),
  (12, 1, 3, 53, 'Alluminio senza taglio termico con vetrocamera', 0, 0, 0, 1.8204, 1.23, 1.2743, 2.8, 0.5461, 5.9, 4.62, 0.02, 0.75, 11, 3.781, 'valore tipico; fonte: serramento di dimensioni di riferimento 1,23 x 1,48 m (UNI EN 14351-1), telaio 30 % della superficie; Uf, Ug, Psi e g tipici dichiarati dai produttori; U calcolata con la formula di UNI EN ISO 10077-1'),
  (13, 1, 4, 53, 'Alluminio a taglio termico basso emissivo', 0, 0, 0, 1.8204, 1.23, 1.2743, 1.1, 0.5461, 2.2, 4.62, 0.08, 0.6, 12, 1.633, 'valore tipico; fonte: serramento di dimensioni di riferimento 1,23 x 1,48 m (UNI EN 14351-1), telaio 30 % della superficie; Uf, Ug, Psi e g tipici dichiarati dai produttori; U calcolata con la formula di UNI EN ISO 10077-1'),
  (14, 1, 5, 53, 'PVC con vetrocamera basso emissivo', 0, 0, 0, 1.8204, 1.23, 1.2743, 1.1, 0.5461, 1.3, 4.62, 0.06, 0.6, 12, 1.312, 'valore tipico; fonte: serramento di dimensioni di riferimento 1,23 x 1,48 m (UNI EN 14351-1), telaio 30 % della superficie; Uf, Ug, Psi e g tipici dichiarati dai produttori; U calcolata con la formula di UNI EN ISO 10077-1'),
  (15, 1, 6, 53, 'Legno con triplo vetro basso emissivo', 0, 0, 0, 1.8204, 1.23, 1.2743, 0.6, 0.5461, 1.1, 4.62, 0.04, 0.5, 13, 0.852, 'valore tipico; fonte: serramento di dimensioni di riferimento 1,23 x 1,48 m (UNI EN 14351-1), telaio 30 % della superficie; Uf, Ug, Psi e g tipici dichiarati dai produttori; U calcolata con la formula di UNI EN ISO 10077-1');
-- The window's transmittance with and without closed shutters, as the
-- window page keeps them: a single casement without shutters has U = Uws = U0.
UPDATE Finestre SET U = U0, Uws = U0 WHERE Tipo = 53;
INSERT INTO GeneratoriTermici (ID, ParentID, Posizione, Tipo, Nome, Tipologia, TipoSistema, Combustibile, Potenza, PotenzaFocolare, TipoCombustione, MetodoCalcolo, RProd, RTU100, RTU30, TipoPompa, pdcTipoMacchina, pdcFunzionamento, pdcModalita, pdcTBivalente, pdcTCutoffMinh, pdcTCutoffMinw, pdcTOffh, pdcTipoSorgenteFredda, pdcFCmin, WPn, pdcDati, AreaCaptante, TipoCollettore, TipologiaSolare, MetodoCalcoloST, eta0, a1, a2, TipoTubazioni, TipoBruciatore, Massa, etagCategoria, etagTipo, etagCondensazione, etagF1, etagF7, etagF2, etagF3, TipoModulo, Descrizione, Note) VALUES
  (1, NULL, 0, 1, 'Generatori termici', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (2, 1, 1, 2, 'Caldaie', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (3, 1, 2, 2, 'Pompe di calore', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (4, 1, 3, 2, 'Scaldacqua', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (5, 1, 4, 2, 'Solare termico', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (10, 2, 1, 55, 'Caldaia a condensazione a gas 24 kW', 1, 3, 50, 24.0, 25.0, 1, 2, 95.0, 97.0, 106.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'Caldaia murale a condensazione, gas naturale: rendimenti a potenza nominale e al 30 % riferiti al PCI', 'valore tipico: prestazioni medie dichiarate dai costruttori per apparecchi di questa categoria (schede di prodotto UE 811/2013 e 92/42/CEE)'),
  (11, 2, 2, 55, 'Caldaia tradizionale a gas 24 kW', 1, 3, 50, 24.0, 26.5, 0, 2, 88.0, 91.0, 89.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'Caldaia murale standard a camera stagna, gas naturale', 'valore tipico: prestazioni medie dichiarate dai costruttori per apparecchi di questa categoria (schede di prodotto UE 811/2013 e 92/42/CEE)'),
  (12, 2, 3, 55, 'Caldaia a pellet 20 kW', 1, 1, 61, 20.0, 22.0, 0, 2, 85.0, 90.0, 88.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'Caldaia a pellet a caricamento automatico, classe 5 UNI EN 303-5', 'valore tipico: prestazioni medie dichiarate dai costruttori per apparecchi di questa categoria (schede di prodotto UE 811/2013 e 92/42/CEE)'),
  (20, 3, 1, 55, 'Pompa di calore aria-acqua 8 kW', 2, 3, NULL, 8.0, NULL, NULL, NULL, NULL, NULL, NULL, 1, 0, 0, 0, -7.0, -10.0, -10.0, 20.0, 0, 0.5, 20.0, '<?xml version="1.0" encoding="utf-8"?><Document><data><row><col><P>5.6</P><COP>2.6</COP></col><col><P>5.2</P><COP>2.1</COP></col><col><P>4.8</P><COP>1.7</COP></col></row><row><col><P>6.8</P><COP>3.4</COP></col><col><P>6.4</P><COP>2.7</COP></col><col><P>6</P><COP>2.2</COP></col></row><row><col><P>8</P><COP>4.4</COP></col><col><P>7.6</P><COP>3.4</COP></col><col><P>7.2</P><COP>2.7</COP></col></row><row><col><P>9</P><COP>5</COP></col><col><P>8.5</P><COP>3.9</COP></col><col><P>8</P><COP>3.1</COP></col></row></data><tc><item>35</item><item>45</item><item>55</item></tc><tf><item>-7</item><item>2</item><item>7</item><item>12</item></tf></Document>', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'Pompa di calore elettrica aria-acqua: potenze e COP dichiarati secondo UNI EN 14511', 'valore tipico: prestazioni medie dichiarate dai costruttori per apparecchi di questa categoria (schede di prodotto UE 811/2013 e 92/42/CEE)'),
  (21, 3, 2, 55, 'Pompa di calore acqua-acqua 10 kW', 2, 3, NULL, 10.0, NULL, NULL, NULL, NULL, NULL, NULL, 3, 0, 0, 0, -7.0, -10.0, -10.0, 20.0, 1, 0.5, 20.0, '<?xml version="1.0" encoding="utf-8"?><Document><data><row><col><P>9</P><COP>4.6</COP></col><col><P>8.6</P><COP>3.6</COP></col><col><P>8.2</P><COP>2.9</COP></col></row><row><col><P>10</P><COP>5.3</COP></col><col><P>9.6</P><COP>4.1</COP></col><col><P>9.2</P><COP>3.3</COP></col></row><row><col><P>11</P><COP>6</COP></col><col><P>10.6</P><COP>4.6</COP></col><col><P>10.2</P><COP>3.7</COP></col></row></data><tc><item>35</item><item>45</item><item>55</item></tc><tf><item>5</item><item>10</item><item>15</item></tf></Document>', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'Pompa di calore elettrica acqua di falda-acqua: potenze e COP dichiarati secondo UNI EN 14511', 'valore tipico: prestazioni medie dichiarate dai costruttori per apparecchi di questa categoria (schede di prodotto UE 811/2013 e 92/42/CEE)'),
  (30, 4, 1, 55, 'Scaldacqua a gas istantaneo 11 l/min', 5, 2, 50, 19.0, 21.0, 0, 2, 84.0, 86.0, 84.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'Scaldacqua istantaneo a camera stagna, gas naturale', 'valore tipico: prestazioni medie dichiarate dai costruttori per apparecchi di questa categoria (schede di prodotto UE 811/2013 e 92/42/CEE)'),
  (40, 5, 1, 55, 'Collettori piani vetrati 4 m2', 7, 2, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 40.0, NULL, 4.0, 1, 0, 0, 0.78, 3.7, 0.012, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'Collettore solare piano vetrato: rendimento ottico e coefficienti di perdita dichiarati secondo UNI EN ISO 9806', 'valore tipico: prestazioni medie dichiarate dai costruttori per apparecchi di questa categoria (schede di prodotto UE 811/2013 e 92/42/CEE)');
-- What the generators' pages ask beyond the columns above, as typical values:
-- the boilers' location (a wall boiler in the dwelling, a pellet boiler in a
-- boiler room), water as heat carrier, the burner of a condensing and of a
-- pellet boiler (fan-assisted: "aria soffiata"), the useful power at part
-- load (P1, 30 % of the rated power) and the auxiliary electric powers at
-- full load, part load and standby (elmax, elmin, PSB) as makers declare them
-- in the product sheets of Reg. UE 813/2013 and 2015/1189; the heat pumps'
-- operating limit TOL as declared after UNI EN 14825 and, for the
-- ground-water pump, a ground-water temperature of 13 °C in every month; the
-- solar collector's tilt 30° facing south; the ground's albedo 0,20 of an
-- ordinary ground in every month (collectors and photovoltaic modules).
-- The boilers share the load as a new generator of the page does (in cascade,
-- with priority); the pellet boiler is loaded automatically, as its
-- description says.
UPDATE GeneratoriTermici SET RipartizioneCarico = 0 WHERE Tipologia = 1;
UPDATE GeneratoriTermici SET bioTipo = 2 WHERE ID = 12;
UPDATE GeneratoriTermici SET Ubicazione = 0, bioFluido = 0, TipoBruciatore = 1, Pint = 7.2, WPn = 40, WPint = 14, WP0 = 3,
    Note = Note || '; ubicazione, bruciatore, P1 al 30 % ed elettricità ausiliaria (elmax 40 W, elmin 14 W, PSB 3 W): valori tipici delle schede UE 813/2013'
  WHERE ID = 10;
UPDATE GeneratoriTermici SET Ubicazione = 0, bioFluido = 0, Pint = 7.2, WPn = 90, WPint = 40, WP0 = 3,
    Note = Note || '; ubicazione, P1 al 30 % ed elettricità ausiliaria (elmax 90 W, elmin 40 W, PSB 3 W): valori tipici delle schede UE 813/2013'
  WHERE ID = 11;
UPDATE GeneratoriTermici SET Ubicazione = 2, bioFluido = 0, TipoBruciatore = 1, Pint = 6.0, WPn = 60, WPint = 30, WP0 = 5,
    Note = Note || '; ubicazione, bruciatore, potenza al 30 % ed elettricità ausiliaria (elmax 60 W, elmin 30 W, PSB 5 W): valori tipici delle schede UE 2015/1189'
  WHERE ID = 12;
UPDATE GeneratoriTermici SET pdcTOL = -10,
    Note = Note || '; TOL -10 °C dichiarata secondo UNI EN 14825'
  WHERE ID = 20;
UPDATE GeneratoriTermici SET pdcTOL = -10,
    pdcTf = ' 13.0 13.0 13.0 13.0 13.0 13.0 13.0 13.0 13.0 13.0 13.0 13.0',
    Note = Note || '; TOL -10 °C dichiarata secondo UNI EN 14825; acqua di falda a 13 °C in ogni mese (temperatura tipica della falda in Italia)'
  WHERE ID = 21;
UPDATE GeneratoriTermici SET solInclinazione = 30, solOrientamento = 0,
    Albedo = '0.200.200.200.200.200.200.200.200.200.200.200.20',
    Note = Note || '; inclinazione 30° verso sud e albedo 0,20 (terreno ordinario): valori tipici di progetto'
  WHERE ID = 40;
INSERT INTO GeneratoriElettrici (ID, ParentID, Posizione, Tipo, Nome, Integrazione, EfficienzaSistema, TipoCalcoloPotenza, Tipologia, MetodoCalcolo, TipoCelle, FattorePotenza, AreaCaptante, Potenza, solInclinazione, solOrientamento, TipoSupporto, Descrizione, Note) VALUES
  (1, NULL, 0, 1, 'Generatori elettrici', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (10, 1, 1, 57, 'Modulo fotovoltaico monocristallino 400 Wp', 0, 0.7, 2, 1, 0, 0, 0.205, 1.95, 0.4, 30.0, 0.0, 0, 'Modulo in silicio monocristallino da 400 Wp, 1,95 m2', 'valore tipico: potenza di picco e superficie medie dichiarate dai costruttori (condizioni STC, UNI EN 61215)'),
  (11, 1, 2, 57, 'Impianto fotovoltaico policristallino 3 kWp', 0, 0.7, 2, 1, 0, 1, 0.15, 20.0, 3.0, 30.0, 0.0, 0, 'Impianto in silicio policristallino da 3 kWp, 20 m2', 'valore tipico: potenza di picco e superficie medie dichiarate dai costruttori (condizioni STC, UNI EN 61215)');
UPDATE GeneratoriElettrici SET Albedo = '0.200.200.200.200.200.200.200.200.200.200.200.20',
    Note = Note || '; albedo 0,20 (terreno ordinario) in ogni mese: valore tipico di progetto'
  WHERE Tipo = 57;
-- Storage tanks and pipes: typical declared figures of makers (valore tipico);
-- these tables have no notes column, so each name ends with "(valore tipico)".
INSERT INTO Accumuli (ID, ParentID, Posizione, Tipo, Nome, V, Ts, KNoto, k, Ss, d, Lambda, Solare, Integrazione) VALUES
  (1, NULL, 0, 1, 'Accumuli', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (10, 1, 1, 56, 'Bollitore ACS 150 l (valore tipico)', 150.0, 55.0, 1, 1.3, NULL, NULL, NULL, 0, NULL),
  (11, 1, 2, 56, 'Bollitore ACS 300 l (valore tipico)', 300.0, 55.0, 1, 1.8, NULL, NULL, NULL, 0, NULL),
  (12, 1, 3, 56, 'Bollitore solare 300 l (valore tipico)', 300.0, 55.0, 1, 1.8, NULL, NULL, NULL, 1, 1),
  (13, 1, 4, 56, 'Accumulo inerziale 500 l (valore tipico)', 500.0, 45.0, 0, NULL, 5.0, 0.65, 0.04, 0, NULL);
INSERT INTO Tubazioni (ID, ParentID, Posizione, Tipo, Nome, TipoTubazione, Forma, TipoFluido, d, n, s1, l1, Interna) VALUES
  (1, NULL, 0, 1, 'Tubazioni', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (10, 1, 1, 59, 'Rame 18 mm isolato 20 mm (valore tipico)', 0, 0, 0, 1.8, 1, 2.0, 0.04, 1),
  (11, 1, 2, 59, 'Acciaio 1" isolato 30 mm (valore tipico)', 0, 0, 0, 3.37, 1, 3.0, 0.04, 1),
  (12, 1, 3, 59, 'Multistrato 20 mm isolato 9 mm (valore tipico)', 1, 0, 0, 2.0, 1, 0.9, 0.04, 1),
  (13, 1, 4, 59, 'Acciaio 1" non isolato (valore tipico)', 0, 0, 0, 3.37, 0, NULL, NULL, 1);

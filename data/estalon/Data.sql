-- Estalon's method-table database "Data.mdb": the printed tables of the
-- summer cooling-load method, one table each. The rows are the method's own
-- licensed tables and do not ship: an administrator fills them and puts the
-- file into Estalon's data folder (see the README). Estalon checks at every
-- start that each table holds the rows its steps read, and names what is
-- missing; it never reads a missing row as a value.
--
-- Texts are compared without regard to case. Months are the Italian names
-- in capitals ("LUGLIO"); orientations "NORD", "NORDEST", "EST", "SUDEST",
-- "SUD", "SUDOVEST", "OVEST", "NORDOVEST" and, in IrrMaxTav6, "ORIZZ".

-- Sun azimuth and altitude by latitude (0 to 50), hour (6 to 18) and month.
CREATE TABLE AzimutAltezzaTav18 (LATITUDINE REAL, ORA INTEGER, MESE TEXT(12), AZIMUT REAL, ALTEZZA REAL);

-- Storage coefficients of glazing by clock hour (1 to 24), orientation and
-- room weight (150, 500, 750 kg/m2): 24 h of plant operation with an
-- external shade or none (Tav8) and with an internal shade (Tav7, rows 150
-- and 500); 16 h (Tav10 external, Tav9 internal; hours 6 to 21); 12 h by
-- shade position (Tav11; hours 6 to 17).
CREATE TABLE CoeffAcc24oreTav8 (ORA INTEGER, ORIENTAMENTO TEXT(10), PESO REAL, COEFF_ACC REAL);
CREATE TABLE CoeffAcc12OreTav11 (ORA INTEGER, ORIENTAMENTO TEXT(10), PESO REAL, SCHERMO TEXT(10), COEFF_ACC REAL);
CREATE TABLE CoeffAcc16oreTav10 (ORA INTEGER, ORIENTAMENTO TEXT(10), PESO REAL, COEFF_ACC REAL);
CREATE TABLE CoeffAcc16oreTav9 (ORA INTEGER, ORIENTAMENTO TEXT(10), PESO REAL, COEFF_ACC REAL);
CREATE TABLE CoeffAcc24oreTav7 (ORA INTEGER, ORIENTAMENTO TEXT(10), PESO REAL, COEFF_ACC REAL);

-- Equivalent temperature differences of roofs by type ("IRRADIATO" with
-- weights 50, 100, 200, 300, 400; "OMBRA", "BAGNATO", "ACQUA" with 100, 200,
-- 300), weight and hour of the day (1 to 24).
CREATE TABLE CorrDTeTettoTav20 (TIPOTETTO TEXT(15), PESOTETTO REAL, ORAGIORNO INTEGER, DTe REAL);

-- Monthly correction of the outdoor design temperature by annual range (25
-- to 65 K in steps of 5); TEMP_BS_BU "SECCA" for the dry bulb.
CREATE TABLE CorrEscTermAnnTav3 (ESCURSIONEANNUALE REAL, MESE TEXT(12), TEMP_BS_BU TEXT(10), CORREZIONE REAL);

-- Maximum irradiation through glass by latitude (0 to 50), month and orientation.
CREATE TABLE IrrMaxTav6 (Latitudine REAL, Mese TEXT(12), Orientamento TEXT(10), IrrMax REAL);

-- Storage coefficients of rooms by kind of heat variation ("REGOLARI",
-- "BRUSCHE", "CONTINUE"), weight (150, 500, 750), percentage (25, 50, 75),
-- plant hours (12, 16, 24) and allowed indoor temperature swing.
CREATE TABLE Tav13 (VARIAZIONE TEXT(15), PESO REAL, PERCENTUALE REAL, PROFILOORARIO INTEGER, VARIAZIONETEMP INTEGER,
                    COEFF_ACC REAL);

-- Correction of the equivalent temperature difference by design difference
-- (-16, -12, -8, -4 and even values from 0) and daily range.
CREATE TABLE Tav20A (DT_IN_OUT REAL, ESCURSIONEGIORN REAL, CORREZIONE REAL);

-- Two tables of the method that no step reads; they must exist.
CREATE TABLE Tav44 (ID INTEGER);
CREATE TABLE Tav65 (ID INTEGER);

-- Equivalent temperature differences of walls by orientation, weight (100,
-- 300, 500, 700 kg/m2) and hour of the day (1 to 24).
CREATE TABLE CorrDTeTav19 (ORIENTAMENTO TEXT(10), PESOPARETE REAL, ORAGIORNO INTEGER, DTe REAL);

-- Storage factors of lighting by fixture, plant hours (12, 16, 24), weight
-- (150, 500, 750) and hours since switch-on.
CREATE TABLE Tav12 (DESCRIZIONE INTEGER, PROFILOORARIOIMPIANTO INTEGER, PESO REAL, OREACCENSIONE INTEGER,
                    FATTOREACCUMULO REAL);

#pragma once
// A calculated building for the tests of the results window, the exports and
// the report: June to September, dwelling "Alloggio 1" with three rooms,
// dwelling "Alloggio 2" without rooms, loads chosen so that truncation,
// rounding and maxima can be told apart.

#include "apps/estalon/Risultati.h"
#include "apps/estalon/StrutturaDati.h"
#include "apps/estalon/dmArchivi.h"

namespace estalon_test {

inline void CompilaRisultatiDiProva()
{
    using namespace kelvo::estalon;
    ResetCalcolo();
    Edificio &e = DatiEdificio;
    e.DescrizioneProgetto = "Villetta Rossi";
    e.TipoEdificio = "Residenziale";
    e.Regione = "Piemonte";
    e.Provincia = "TO";
    e.Comune = "Torino";
    e.Localita = "Centro";
    e.ZonaGradiGiorno = "E";
    e.Latitudine = 45.4;
    e.Longitudine = 7.68;
    e.Altitudine = 239;
    e.DirezioneVento = "Nord-Est";
    e.VelocitaVento = 3.456;
    e.TempEsternaEstiva = 31.6;
    e.TempInternaEstiva = 26;
    e.UREsternaEstiva = 50;
    e.URInternaEstiva = 50;
    e.USInternaEstiva = 10.6;
    e.USEsternaEstiva = 14.75;
    e.EscursioneAnnuale = 11.26;
    e.EscursioneGiornaliera = 10;
    e.VariazioneTempInterna = 2;
    e.OrientamentoEdificio = "Sud";
    e.CartellaInterscambio = "/tmp/scambio/";
    e.CartellaDocumenti = "/tmp/documenti/";
    e.PrimoMese = 6;
    e.UltimoMese = 9;
    e.NumAlloggi = 2;
    e.VolumeNettoTotale = 250.5;
    e.AreaNettaTotale = 92.75;
    NomiMesi = {"Giugno", "Luglio", "Agosto", "Settembre"};
    PressioneAtmosferica = 101325;

    Alloggio &a1 = AggiungiAlloggio();
    a1.Nome = "Alloggio 1";
    a1.NumPiani = 2;
    a1.AriaTrattata = 100;
    a1.SupUtile = 0;
    a1.NumOccupanti = 3;
    a1.VolNetto = 200;
    const char *nomi[] = {"Cucina", "Camera grande", "Camera"};
    for (int r = 0; r < 3; ++r) {
        Ambiente *amb = AggiungiAmbiente();
        amb->Nome = nomi[r];
        amb->Piano = r == 0 ? 0 : 1;
    }
    Alloggio &a2 = AggiungiAlloggio();
    a2.Nome = "Alloggio 2";
    a2.SupUtile = 80;
    a2.NumOccupanti = 2;
    a2.AriaTrattata = 36;

    // Persons of the kitchen peak at hour 10 (300 W), less at hour 15.
    Ambiente &cucina = e.Alloggi[0].Ambienti[0];
    cucina.CaricoSensPersone[10] = 250;
    cucina.CaricoLatPersone[10] = 50;
    cucina.CaricoSensPersone[15] = 150;
    cucina.CaricoLatPersone[15] = 50;
    cucina.CaricoIlluminazione[9] = 60.5;
    cucina.CaricoIlluminazione[18] = 60.5;
    cucina.CaricoSensApparecchi[12] = 100.9;
    cucina.CaricoLatApparecchi[12] = 20;
    cucina.SimultaneitaApparecchiature = 0.5;
    cucina.CaricoMotori[8] = 40.8;
    // Latent gain of persons without a sensible one.
    e.Alloggi[0].Ambienti[1].CaricoLatPersone[12] = 80;

    AllocaRisultati();
    for (size_t m = 0; m < 4; ++m) {
        for (size_t r = 0; r < 3; ++r) {
            QMaxAmbiente[m][0][r] = 100.0 * double(m + 1) + 10.0 * double(r) + 0.7;
            OraMaxAmbiente[m][0][r] = int(10 + m);
            QSensMaxAmbiente[m][0][r] = 80.0 * double(m + 1) + 0.9;
            OraSensMaxAmbiente[m][0][r] = int(11 + m);
            QLatMaxAmbiente[m][0][r] = 20.0 * double(m + 1) + 0.2;
            OraLatMaxAmbiente[m][0][r] = 9;
            for (size_t h = 0; h < 24; ++h) {
                QTotale[m][0][r][h] = double(h) * 10.9 + double(m);
                QSensibile[m][0][r][h] = double(h) * 5.5;
            }
        }
        OraMaxAlloggio[m][0] = int(14 + m);
    }
    for (size_t h = 0; h < 24; ++h) QTotaleAlloggio[2][0][h] = double(h) * 100.7;
    QMaxAlloggioAnno = {1234.9, 0};
    QSensMaxAlloggioAnno = {1000.6, 0};
    QLatMaxAlloggioAnno = {234.3, 0};
    MeseMaxAlloggio = {2, 0};
    NumPianiAlloggio = {2, 0};
    NumAmbientiAlloggio = {3, 0};
    MeseMaxAmbiente[0] = {1, 1, 1};
    PianoAmbiente[0] = {0, 1, 1};
    NumPersoneAmbiente[0] = {2, 1, 1};
    RicambiAmbiente[0] = {12.3456, 0, 0};
    QMaxEdificio = 1234.5;
    QSensEdificio = 1235.5;
    QLatEdificio = 0.5;
    MeseMaxEdificio = 2;
    OraMaxEdificio = 15;
    for (size_t h = 0; h < 24; ++h) QOrarioEdificio[h] = double(h) * 100.7;
    CompilaTavDatiFinali(Archivi().TavDatiFinali());
}

} // namespace estalon_test

// The small test building's certificate with every datum the national
// checks and the standard part of the certificate XML ask for.
#pragma once

#include "editor/EdificioProva.h"

#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/util/DateTime.h"

namespace kelvo::certificates::prova {

inline void DatiCertificatoCompleti(editor::testing::EdificioProva &f)
{
    f.Generali({{"Indirizzo", "Via Roma"}, {"Civico", "1"}, {"CAP", "20100"}, {"AnnoCostruzione", 1975},
                {"CodiceISTAT", "015146"}, {"CodiceCatastale", "F205"}, {"NomeSoggettoCertificatore", "Anna"},
                {"CognomeSoggettoCertificatore", "Rossi"}, {"TipoSoggettoCertificatore", 2},
                {"IndirizzoSoggettoCertificatore", "Via Verdi"}, {"CivicoSoggettoCertificatore", "3"},
                {"ComuneSoggettoCertificatore", "Milano"}, {"TelefonoSoggettoCertificatore", "02 123456"},
                {"EmailSoggettoCertificatore", "anna.rossi@example.it"}, {"TitoloSoggettoCertificatore", "Ingegnere"},
                {"OrdineSoggettoCertificatore", "Ordine degli Ingegneri di Milano n. 1234"},
                // The site data the municipality archive gives (Lombardia is region 3 of the fixtures' archive).
                {"Regione", "3"}, {"ZonaVento", 1}});
    const auto certificato = [&](const editor::testing::Campi &campi) {
        f.Modifica(f.doc->Certificazioni, f.certificazione, campi);
    };
    certificato({{"CodiceCertificato", "0001"}, {"DataRilascio", Variant::FromDateTime(EncodeDate(2016, 3, 15))},
                 {"DataScadenza", Variant::FromDateTime(EncodeDate(2026, 3, 14))}, {"Piano", "1"},
                 {"CoordinateGISX", 9.19}, {"CoordinateGISY", 45.46}, {"NumeroAppartamenti", 1},
                 {"APEOggetto", 1}, {"Sopralluogo", true}, {"APEDichiarazioneIndipendenza", 0},
                 {"DataSopralluogo", Variant::FromDateTime(EncodeDate(2016, 3, 1))}});
    const int edificio = f.Valore("SELECT ParentID FROM Tree WHERE ID = ?", f.subalterno).AsInteger();
    f.Esegui("UPDATE Edifici SET Foglio = '12', Particella = '345', TipoCatasto = 1 WHERE ID = ?", edificio);
    f.Esegui("UPDATE GeneratoriTermici SET AnnoInstallazione = 2010");
    // Each room's floor, which the complete file counts the storeys by.
    f.Esegui("UPDATE Stanze SET Piano = 0");
    TRaccomandazioni r;
    // Each better than the building as it is, in the class its performance has on the scale.
    r.Righe[0] = {engine::DescrizioneIntervento(5), false, 6, std::string("A2"), 44.0};
    r.PER = {"", false, 6, std::string("A2"), 42.0};
    certificato({{"Interventi", SaveRaccomandazioniXML(r)}});
}

} // namespace kelvo::certificates::prova

#pragma once
// The technical report of the summer loads: the choices of the report
// window, the report variables collected in the report-parameter file, the
// diagrams, and the composition of the RTF report from the template
// "Relazione_Tecnica.rtf" of Estalon's "Template" folder.

#include <functional>
#include <string>
#include <vector>

namespace kelvo::estalon {

constexpr const char *kTuttiGliAmbienti = "Tutti gli Ambienti";

// What the user chose in the report window.
struct TOpzioniStampa {
    std::string Committente, UbicazioneEdificio, CodiceProgetto, ProgettazioneTecnica, ProgettazioneEdile,
        Installazione;
    bool DatiEdificio = false, DatiAlloggio = false, DatiAmbienti = false, InserisciDiagrammi = true;
    // Item of the dwelling list, -1 for none; item of the room list, -1 for
    // none, the number of rooms for "Tutti gli Ambienti".
    int Alloggio = -1, Ambiente = -1;
    std::string NomeFile;
};

// The dwelling list (names in capitals) and the room list of dwelling d
// (names as stored, then "Tutti gli Ambienti").
std::vector<std::string> VociAlloggi();
std::vector<std::string> VociAmbienti(int d);

// The report file name as it is written: blanks of the file name (not of
// its folder) become '_', and ".rtf" is added unless the name ends with it
// in any case.
std::string NomeFileRelazione(const std::string &nome);
// The report's starting name: the documents folder and "relazione.rtf".
std::string NomeFileRelazioneIniziale();

// Draws a diagram of 24 hourly points into a bitmap file at path.
using TDisegnaDiagramma = std::function<void(const std::vector<double> &punti, const std::string &path)>;

// The run's folders: where the temporary files go and where the template is.
struct TCartelleStampa {
    std::string Temporanea;  // Modello.rtf, Filerep.rep, ParametriRel.ini, the diagrams
    std::string Modelli;     // Relazione_Tecnica.rtf
};
// The temporary folder (TMPDIR, else /tmp) and Estalon's "Template" folder.
TCartelleStampa CartelleStampaPredefinite();

// Collects the variables, sections and compartments into "Filerep.rep" of
// the temporary folder and draws the diagrams (their files are added to
// immagini). False, after the warning, when a choice is missing: the lines
// collected are dropped and no file is written.
bool PreparaFileRep(const TOpzioniStampa &opzioni, const TCartelleStampa &cartelle, const TDisegnaDiagramma &disegna,
                    std::vector<std::string> &immagini);

// The composition: copies the template to "Modello.rtf", writes
// "ParametriRel.ini", composes the report at nomeFile and removes the run's
// temporary files. False, after the message, when the report was not made.
bool ComponiRelazione(const TCartelleStampa &cartelle, const std::string &nomeFile,
                      const std::vector<std::string> &immagini);

// The whole "Stampa" run with a name already through NomeFileRelazione:
// the checks, the parameter file, the diagrams and the composition. True
// when the report was written.
bool StampaRelazione(const TOpzioniStampa &opzioni, const TCartelleStampa &cartelle,
                     const TDisegnaDiagramma &disegna);

} // namespace kelvo::estalon

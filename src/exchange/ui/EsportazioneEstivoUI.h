#pragma once
// The summer cooling-load hand-off: the interchange file written behind the
// wait dialog, Estalon started on it and on a result file, Kelvo's windows
// disabled while it calculates (a box offers "Annulla"), and the power of
// every room stored from what Estalon returns.

#include <string>

class QWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::exchange::ui {

inline constexpr const char *kCalcoloEstivoInCorso = "Calcolo carichi estivi in corso";
inline constexpr const char *kPreparazioneDatiEstivi = "Preparazione dati di calcolo in corso...";
inline constexpr const char *kFileTemporaneiEstivi =
    "Impossibile creare i file temporanei per il calcolo dei carichi estivi.";
// The object name of the box shown while Estalon runs.
inline constexpr const char *kNomeAttesaEstalon = "frmCalcoloEstivoInCorso";

class TEsportazioneEstivo {
public:
    explicit TEsportazioneEstivo(QWidget *Parent = nullptr);

    // The cooling-load program: "Estalon" beside Kelvo's program file.
    std::string Programma;
    // Where the two temporary files are made: the user's temporary folder.
    std::string CartellaTemporanea;

    // The whole hand-off. What goes wrong while writing the interchange file
    // raises (after the clean-up); Estalon's failures are told here. Both
    // temporary files are gone when it returns.
    void Execute(document::TDocument &Document);

private:
    QWidget *parent_;
};

} // namespace kelvo::exchange::ui

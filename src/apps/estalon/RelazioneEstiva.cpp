/*
 * Turns the calculated summer loads into an RTF report. StampaRelazione drives the run: it checks
 * the choices and the template, has PreparaFileRep gather the variables and draw the diagrams,
 * then hands over to ComponiRelazione, which copies the template, writes the parameters and
 * composes. The figures come from DatiEdificio and the global result matrices, so the calculation
 * must have filled them before. The list immagini carries the picture paths from step to step, so
 * that both a failed preparation and a finished composition can remove them with the other
 * temporary files.
 */
#include "apps/estalon/RelazioneEstiva.h"

#include "apps/estalon/Compositore.h"
#include "apps/estalon/FileRep.h"
#include "apps/estalon/Messaggi.h"
#include "apps/estalon/RisultatiViste.h"
#include "apps/estalon/StrutturaDati.h"
#include "apps/estalon/dmArchivi.h"
#include "framework/SafeFiles.h"
#include "lib/util/Exceptions.h"
#include "lib/util/Rounding.h"
#include "lib/util/StrUtils.h"

#include <filesystem>

namespace kelvo::estalon {

namespace fs = std::filesystem;

namespace {

const char *const kModello = "Relazione_Tecnica.rtf";
// The run's own files in the temporary folder.
const char *const kFileTemporanei[] = {"Modello.rtf",           "Tabella.txt",           "Filerep.rep",
                                       "DiagrammaEdificio.bmp", "DiagrammaAlloggio.bmp", "DiagrammaAmbiente.bmp",
                                       "ParametriRel.ini"};

std::string In(const std::string &cartella, const std::string &nome) { return (fs::path(cartella) / nome).string(); }

// Rounds through WattInteri, the same function the results views use, so that report and window
// show the same whole watts.
void Watt(const char *nome, double valore) { AggiungiIntero(nome, WattInteri(valore)); }

// The diagram variable: the picture's path, or what stands for none.
std::string Diagramma(const TOpzioniStampa &o, const TCartelleStampa &c, const TDisegnaDiagramma &disegna,
                      const std::vector<double> &punti, const std::string &nome, const char *senza,
                      std::vector<std::string> &immagini)
{
    if (!o.InserisciDiagrammi) return senza;
    const std::string path = In(c.Temporanea, nome);
    // Listed before it is drawn: if disegna throws halfway, the clean-up in StampaRelazione still
    // finds the partial file.
    immagini.push_back(path);
    disegna(punti, path);
    // Only the report variable gets the converted path; immagini keeps the real one, which the
    // removal needs.
    return SostituisciDuePunti(path);
}

// These variables are added right after the file is opened and before any section or compartment.
// They mix the building's own data with the names typed in the report window.
void VariabiliGenerali(const TOpzioniStampa &o)
{
    const Edificio &e = DatiEdificio;
    AggiungiTesto("DESCR_PROGETTO", e.DescrizioneProgetto);
    AggiungiTesto("NOMECOMUNE", e.Comune);
    AggiungiTesto("LOCALITA", e.Localita);
    AggiungiTesto("PROV", e.Provincia);
    AggiungiTesto("UBICEDIF", o.UbicazioneEdificio);
    AggiungiTesto("COMMITTENTE", o.Committente);
    AggiungiTesto("PROGEDIL", o.ProgettazioneEdile);
    AggiungiTesto("PROGTECN", o.ProgettazioneTecnica);
    AggiungiTesto("INSTALLAZIONE", o.Installazione);
    AggiungiTesto("CODPROG", o.CodiceProgetto);
    AggiungiReale("LATIT_COMUNE", 2, e.Latitudine);
    AggiungiReale("LONG_COMUNE", 2, e.Longitudine);
    AggiungiReale("MERIDIANO_RIF", 2, e.MeridianoRiferimento);
    AggiungiTesto("DIRVENTODOM", e.DirezioneVento);
    AggiungiReale("VELVENTODOM", 2, e.VelocitaVento);
    AggiungiReale("ALTITUDINE", 2, e.Altitudine);
    AggiungiReale("FATT_F", 2, e.FattoreF);
    AggiungiTesto("ZONA_CLIMA", e.ZonaGradiGiorno);
    AggiungiTesto("LOC_RIFERIM", e.LocalitaRiferimento);
    AggiungiReale("TE_INV", 0, e.TempEsternaInvernale);
    // The summer design temperature has its tenths (30,5 °C).
    AggiungiReale("TE_EST", 1, e.TempEsternaEstiva);
    // The winter wet-bulb variables, here and for the indoor side below, get a fixed dash; only
    // the summer ones have a figure.
    AggiungiTesto("TE_INV_BU", "--");
    AggiungiReale("TE_EST_BU", 0, e.TempEsternaBulboUmido);
    AggiungiReale("UR_INV", 0, e.UREsternaInvernale);
    AggiungiReale("UR_EST", 0, e.UREsternaEstiva);
    // The humidity ratios the latent loads are computed with (at the site's
    // pressure), with their tenths: whole grams hide up to half a gram.
    AggiungiReale("US_INV", 1, e.USEsternaInvernale);
    AggiungiReale("US_EST", 1, e.USEsternaEstiva);
    AggiungiReale("ESC_EST", 1, e.EscursioneGiornaliera);
    AggiungiReale("ESC_ANN", 1, e.EscursioneAnnuale);
    AggiungiReale("TI_INV", 0, e.TempInternaInvernale);
    AggiungiReale("TI_EST", 0, e.TempInternaEstiva);
    AggiungiTesto("TI_INV_BU", "--");
    AggiungiReale("TI_EST_BU", 0, e.TempInternaBulboUmido);
    AggiungiReale("UR_INT_INV", 0, e.URInternaInvernale);
    AggiungiReale("UR_INT_EST", 0, e.URInternaEstiva);
    AggiungiReale("US_INT_INV", 1, e.USInternaInvernale);
    AggiungiReale("US_INT_EST", 1, e.USInternaEstiva);
}

// The picture is already drawn when this starts, since its path is an argument: a drawing failure
// therefore comes before the compartment is opened.
void CompartimentoEdificio(const std::string &grafico)
{
    const Edificio &e = DatiEdificio;
    IniziaCompartimento("EDIFICIO");
    AggiungiTesto("TIPOEDIFICIO", e.TipoEdificio);
    AggiungiIntero("NUMALL", e.NumAlloggi);
    AggiungiTesto("ORIENTEDIF", e.OrientamentoEdificio);
    AggiungiIntero("VARTEMPINT", e.VariazioneTempInterna);
    Watt("QMAXEDIF", QMaxEdificio);
    Watt("QSENSEDIF", QSensEdificio);
    Watt("QLATEDIF", QLatEdificio);
    AggiungiTesto("MESEQMAXEDIF", NomeMese(MeseMaxEdificio));
    AggiungiIntero("ORAQMAXEDIF", OraMaxEdificio);
    AggiungiTesto("GRAFICO", grafico);
    ChiudiGruppo();
    ChiudiCompartimento();
}

// One compartment for room r of dwelling d. The indices are read with at(), so results that were
// not sized for this room throw, and StampaRelazione turns that into an error box.
void CompartimentoAmbiente(size_t d, size_t r, const std::string &nome, const std::string &grafico)
{
    // The month of this room's own maximum, which can differ from the month of the dwelling's or
    // the building's.
    const size_t m = size_t(MeseMaxAmbiente.at(d).at(r));
    // The components at the hour of the room's maximum, so that they are
    // the parts of that load and not each its own maximum at its own hour.
    const size_t h = size_t(OraMaxAmbiente.at(m).at(d).at(r));
    // Reads an hourly matrix in its index order: month, dwelling, room, hour. With m, d, r and h
    // fixed here, all the components below belong to the same instant.
    const auto alle = [&](const TMatrice4D &q) { return q.at(m).at(d).at(r).at(h); };
    IniziaCompartimento("AMBIENTE");
    AggiungiTesto("DESCAMB", nome);
    AggiungiIntero("PIANOAMB", PianoAmbiente.at(d).at(r));
    AggiungiIntero("NUMPERSONE", NumPersoneAmbiente.at(d).at(r));
    AggiungiIntero("NUMLAMP", NumLampadeAmbiente.at(d).at(r));
    AggiungiIntero("NUMAPPEL", NumMotoriAmbiente.at(d).at(r));
    AggiungiIntero("NUMPORTE", NumPorteAmbiente.at(d).at(r));
    AggiungiIntero("NUMFINESTRE", NumFinestreAmbiente.at(d).at(r));
    AggiungiReale("ARIARINNOVO", 2, RicambiAmbiente.at(d).at(r));
    Watt("QMAXAMB", QMaxAmbiente.at(m).at(d).at(r));
    AggiungiTesto("MESEQMAXAMB", NomeMese(int(m)));
    AggiungiIntero("ORAQMAXAMB", int64_t(h));
    Watt("QSENSAMB", alle(QSensibile));
    Watt("QLATAMB", alle(QLatente));
    Watt("QTRASMAMB", alle(QTrasmissione));
    Watt("QIRRAMB", alle(QIrraggiamento));
    Watt("QVENTILAMB", alle(QVentilazione));
    Watt("QLATVENTAMB", alle(QLatVentilazione));
    Watt("QINFILAMB", alle(QInfiltrazioni));
    // Every part of the load its own line, sensible and latent apart, so
    // that the lines add up to the room's sensible and latent loads.
    Watt("QPERSAMB", alle(QSensPersone));
    Watt("QLATPERSAMB", alle(QLatPersone));
    Watt("QAPPELAMB", alle(QSensApparecchi));
    Watt("QLATAPPELAMB", alle(QLatApparecchi));
    // Motors are what remains of the internal sensible load once the other parts are taken off:
    // 900 W internal with 300 persons, 200 appliances and 250 lighting leaves 150 W. The
    // difference is taken before rounding, so the printed lines can differ from their printed
    // total by a watt or so.
    Watt("QMOTORIAMB", alle(QSensInterni) - alle(QSensPersone) - alle(QSensApparecchi) - alle(QIlluminazione));
    Watt("QILLAMB", alle(QIlluminazione));
    // The latent load with no line of its own, found in the same way: 500 W in total less 200
    // persons, 50 appliances and 150 ventilation gives 100 W. A new latent part with its own line
    // must be subtracted here too, or it would be counted twice.
    Watt("QLATVAPAMB", alle(QLatente) - alle(QLatPersone) - alle(QLatApparecchi) - alle(QLatVentilazione));
    AggiungiTesto("GRAFICOAMB", grafico);
    ChiudiGruppo();
    ChiudiCompartimento();
}

void Rimuovi(const std::string &path)
{
    // The error code keeps remove from throwing: a run rarely creates all the files listed, and a
    // failed removal must not hide the result of the report.
    std::error_code ec;
    fs::remove(path, ec);
}

// The fixed names cover the usual files; the list is needed for the numbered room pictures. A
// picture found in both is simply tried twice.
void RimuoviTemporanei(const TCartelleStampa &c, const std::vector<std::string> &immagini)
{
    for (const char *nome : kFileTemporanei) Rimuovi(In(c.Temporanea, nome));
    for (const std::string &path : immagini) Rimuovi(path);
}

} // namespace

// An item's position is the dwelling's index in DatiEdificio.Alloggi, which PreparaFileRep relies
// on when it uses the chosen item as an index.
std::vector<std::string> VociAlloggi()
{
    std::vector<std::string> voci;
    for (const Alloggio &a : DatiEdificio.Alloggi) voci.push_back(Utf8Upper(a.Nome));
    return voci;
}

std::vector<std::string> VociAmbienti(int d)
{
    std::vector<std::string> voci;
    if (d < 0 || size_t(d) >= DatiEdificio.Alloggi.size()) return voci;
    for (const Ambiente &a : DatiEdificio.Alloggi[size_t(d)].Ambienti) voci.push_back(a.Nome);
    // Last on purpose: its position equals the number of rooms, so the items before it are still
    // valid room indices. A dwelling without rooms has just this item.
    voci.push_back(kTuttiGliAmbienti);
    return voci;
}

// Works on the part after the last slash: "/home/a b/mia relazione" becomes "/home/a
// b/mia_relazione.rtf", with the folder untouched.
std::string NomeFileRelazione(const std::string &nome)
{
    // Only the file's own name: the folder is where the user chose it.
    const size_t barra = nome.rfind('/');
    const std::string cartella = barra == std::string::npos ? std::string() : nome.substr(0, barra + 1);
    std::string file = nome.substr(cartella.size());
    for (char &c : file)
        if (c == ' ') c = '_';
    const std::string estensione = fs::path(file).extension().string();
    // Another ending is kept and added to, not replaced: "carichi v1.2" has the extension ".2" and
    // becomes "carichi_v1.2.rtf". An ending such as ".RTF" stays as typed.
    if (Utf8Upper(estensione) != ".RTF") file += ".rtf";
    return cartella + file;
}

std::string NomeFileRelazioneIniziale()
{
    std::string cartella = DatiEdificio.CartellaDocumenti;
    // An empty folder gets no slash, otherwise the starting name would point to the root folder.
    if (!cartella.empty() && cartella.back() != '/') cartella += '/';
    return cartella + "relazione.rtf";
}

TCartelleStampa CartelleStampaPredefinite()
{
    return {CartellaTemporanea(), CartellaDatiEstalon() + "/Template"};
}

bool PreparaFileRep(const TOpzioniStampa &o, const TCartelleStampa &c, const TDisegnaDiagramma &disegna,
                    std::vector<std::string> &immagini)
{
    // Drops the collected lines, tells the user and returns false, so that a failed check can
    // leave with a single return.
    auto avviso = [](const char *testo) {
        ScartaFileRep();
        MostraMessaggio(TTipoMessaggio::Avviso, testo);
        return false;
    };
    // The choices are checked before any picture is drawn.
    if (o.DatiAlloggio) {
        // The negative test must come first: -1, the value for no choice, would turn into a huge
        // number in the cast.
        if (o.Alloggio < 0 || size_t(o.Alloggio) >= DatiEdificio.Alloggi.size())
            return avviso("Attenzione, selezionare un Alloggio valido!!!");
        // Compared with the list and not with the rooms, so that the final item for all rooms is
        // accepted as well.
        if (o.DatiAmbienti && (o.Ambiente < 0 || size_t(o.Ambiente) >= VociAmbienti(o.Alloggio).size()))
            return avviso("Attenzione, selezionare un Ambiente valido!!!");
    }
    ApriFileRep(In(c.Temporanea, "Filerep.rep"));
    VariabiliGenerali(o);
    if (o.DatiEdificio) {
        // The state for a report on the building alone. The branches below add TRUE for their own
        // section afterwards, so the order of these calls counts.
        AggiungiSezione("EDIFICIO", "TRUE");
        AggiungiSezione("ALLOGGIO", "FALSE");
        AggiungiSezione("AMBIENTE", "FALSE");
        CompartimentoEdificio(Diagramma(o, c, disegna, DiagrammaEdificio(), "DiagrammaEdificio.bmp", "", immagini));
    }
    if (o.DatiAlloggio) {
        const std::vector<std::string> alloggi = VociAlloggi();
        const size_t d = size_t(o.Alloggio);
        if (o.DatiEdificio) {
            AggiungiSezione("ALLOGGIO", "TRUE");
        } else {
            AggiungiSezione("EDIFICIO", "FALSE");
            AggiungiSezione("ALLOGGIO", "TRUE");
            AggiungiSezione("AMBIENTE", "FALSE");
        }
        // The values the results window's dwelling view shows for it.
        const TVerticale vista =
            VerticaleAlloggio(d, int(DatiEdificio.Alloggi[d].Ambienti.size()), NumPianiAlloggio.at(d));
        IniziaCompartimento("ALLOGGIO");
        AggiungiTesto("DESCALL", alloggi[d]);
        // The rows are taken by position, in the order VerticaleAlloggio builds them: rooms,
        // floors, maximum, sensible, latent, month, hour. Reordering them there would put wrong
        // values under these names without any error.
        AggiungiTesto("NUMAMB", vista[0].second);
        AggiungiTesto("NUMPIANI", vista[1].second);
        AggiungiTesto("QMAXALL", vista[2].second);
        AggiungiTesto("QSENSALL", vista[3].second);
        AggiungiTesto("QLATALL", vista[4].second);
        AggiungiTesto("MESEQMAXALL", vista[5].second);
        AggiungiTesto("ORAQMAXALL", vista[6].second);
        AggiungiTesto("GRAFICOALL",
                      Diagramma(o, c, disegna, DiagrammaAlloggio(d), "DiagrammaAlloggio.bmp", "-", immagini));
        ChiudiGruppo();
        ChiudiCompartimento();

        if (o.DatiAmbienti) {
            const std::vector<std::string> ambienti = VociAmbienti(int(d));
            AggiungiSezione("AMBIENTE", "TRUE");
            // The index of the item for all rooms, which is also the room count and so the limit
            // of the loop below.
            const size_t tutti = ambienti.size() - 1;
            if (size_t(o.Ambiente) != tutti) {
                const size_t r = size_t(o.Ambiente);
                CompartimentoAmbiente(d, r, ambienti[r],
                                      Diagramma(o, c, disegna, DiagrammaAmbiente(d, r), "DiagrammaAmbiente.bmp", "-",
                                                immagini));
            } else {
                // Each room needs a picture name of its own, since the pictures are all used
                // later, in the composition; one shared name would leave every room with the last
                // diagram.
                for (size_t r = 0; r < tutti; ++r)
                    CompartimentoAmbiente(d, r, ambienti[r],
                                          Diagramma(o, c, disegna, DiagrammaAmbiente(d, r),
                                                    "DiagrammaAmbiente" + std::to_string(r) + ".bmp", "-", immagini));
            }
        }
    }
    // The only place where the collected lines are written out; an exception before this point
    // leaves them to ScartaFileRep in the caller.
    ScriviFileRep();
    return true;
}

bool ComponiRelazione(const TCartelleStampa &c, const std::string &nomeFile, const std::vector<std::string> &immagini)
{
    const std::string sorgente = In(c.Modelli, kModello), modello = In(c.Temporanea, "Modello.rtf");
    bool fatto = false;
    try {
        std::error_code ec;
        // Checked again because this function can also be called without StampaRelazione. The
        // exception is caught below, so this case goes through the same message and clean-up as
        // the others.
        if (!fs::is_regular_file(sorgente, ec)) throw EWarning("Modello della relazione non trovato: " + sorgente);
        // The composition is given this copy, not the template in the Modelli folder.
        framework::CopyFileSafely(sorgente, modello);
        const std::string ini = In(c.Temporanea, "ParametriRel.ini");
        std::string cartella = fs::path(nomeFile).parent_path().string();
        if (cartella.empty() || cartella.back() != '/') cartella += '/';
        ScriviParametriRel(ini, modello, In(c.Temporanea, "Filerep.rep"), In(c.Temporanea, "Tabella.txt"), nomeFile,
                           cartella);
        ComponiDaParametriRel(ini);
        // Reached only if no step above threw, so a caught exception leaves the result false.
        fatto = true;
    } catch (const std::exception &e) {
        MostraMessaggio(TTipoMessaggio::Errore, e.what());
    }
    // Runs after success and failure alike, and not earlier, because the composition is given the
    // paths of these files.
    RimuoviTemporanei(c, immagini);
    return fatto;
}

bool StampaRelazione(const TOpzioniStampa &o, const TCartelleStampa &c, const TDisegnaDiagramma &disegna)
{
    if (!o.DatiEdificio && !o.DatiAlloggio && !o.DatiAmbienti) {
        MostraMessaggio(TTipoMessaggio::Informazione, "Selezionare una o tutte le opzioni di stampa");
        return false;
    }
    // Without a template nothing is written at all.
    const std::string sorgente = In(c.Modelli, kModello);
    std::error_code ec;
    // With the error code, a folder that cannot be read counts as a missing template instead of
    // throwing. The test stands before PreparaFileRep so that no picture is drawn in vain.
    if (!fs::is_regular_file(sorgente, ec)) {
        MostraMessaggio(TTipoMessaggio::Errore, "Modello della relazione non trovato: " + sorgente);
        return false;
    }
    std::vector<std::string> immagini;
    try {
        if (!PreparaFileRep(o, c, disegna, immagini)) {
            // The warning has already been shown by PreparaFileRep; only files are left to remove.
            RimuoviTemporanei(c, immagini);
            return false;
        }
    } catch (const std::exception &e) {
        // An exception may come while the lines are still being collected, so they are dropped
        // first and then the pictures drawn so far are removed.
        ScartaFileRep();
        RimuoviTemporanei(c, immagini);
        MostraMessaggio(TTipoMessaggio::Errore, e.what());
        return false;
    }
    // No clean-up here: ComponiRelazione removes the temporary files itself, whatever its result.
    return ComponiRelazione(c, o.NomeFile, immagini);
}

} // namespace kelvo::estalon

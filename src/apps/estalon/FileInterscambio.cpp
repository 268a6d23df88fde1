#include "apps/estalon/FileInterscambio.h"

#include "apps/estalon/Messaggi.h"
#include "apps/estalon/StrutturaDati.h"
#include "framework/KelvoUtilsXML.h"
#include "framework/PathUtils.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace kelvo::estalon {

namespace {

// The start of every refusal: the file named, so that it can be found and mended.
std::string NonValido(const std::string &path) { return "Il file di interscambio \"" + path + "\" non è valido: "; }

// A number as written: optional blanks, an optional sign, nothing after it.
template <typename T>
std::optional<T> Leggibile(const std::string &riga)
{
    std::string s = Trim(riga);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    if (s.empty()) return std::nullopt;
    T v {};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// A line as a message quotes it: cut, and with its control characters shown
// as "?", so that a damaged line cannot flood or garble the message.
std::string Citata(const std::string &riga)
{
    std::string mostrata = Utf8Left(riga, 40);
    std::replace_if(mostrata.begin(), mostrata.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; }, '?');
    return mostrata;
}

// The file's lines, decoded; past the end every line reads as empty. The
// file is read as a stream, a line at a time: a first pass counts its lines
// and finds its last line that is not blank, so that memory does not grow
// with the file.
class TRighe {
public:
    explicit TRighe(const std::string &path) : in_(path, std::ios::binary), path_(path)
    {
        if (!in_) Errore();
        char buffer[65536];
        bool vuota = true;  // the line being counted is blank so far
        size_t riga = 0;    // its length so far
        while (in_.read(buffer, sizeof buffer) || in_.gcount() > 0) {
            for (std::streamsize i = 0; i < in_.gcount(); ++i) {
                const unsigned char c = (unsigned char)buffer[i];
                if (c == '\n') {
                    ++conta_;
                    if (!vuota) ultimaPiena_ = conta_;
                    vuota = true;
                    riga = 0;
                    continue;
                }
                ++riga;
                if (c > ' ') vuota = false;
            }
        }
        if (!in_.eof()) Errore();
        if (riga > 0) {
            ++conta_;
            if (!vuota) ultimaPiena_ = conta_;
        }
        in_.clear();
        in_.seekg(0);
    }
    bool Fine() const { return pos_ >= conta_; }
    size_t Conta() const { return conta_; }
    // The number (from 1) of the line read last.
    size_t Posizione() const { return pos_; }
    // True once a record has asked for a line past the end: the file was cut.
    bool Troncato() const { return troncato_; }
    std::string Leggi()
    {
        if (Fine()) {
            troncato_ = true;
            return std::string();
        }
        std::string riga;
        if (!std::getline(in_, riga) && !in_.eof()) Errore();
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        ++pos_;
        return framework::AnsiBytesToText(riga);
    }
    std::string Testo(int n) { return Utf8Left(Leggi(), n); }
    // Past the end nothing is converted: the caller tells the file cut.
    double Num() { return Converti(Numero, 0.0); }
    int Int() { return Converti(Intero, 0); }
    bool Bool() { return Converti(Booleano, false); }
    // True when only blank lines are left (an editor's last line ends).
    bool SoloRigheVuote() const { return pos_ >= ultimaPiena_; }
    // The blank lines left after the last line that is not.
    size_t RigheVuoteFinali() const { return conta_ - std::max(pos_, ultimaPiena_); }

private:
    template <typename T> T Converti(T (*converti)(const std::string &), T fine)
    {
        const std::string riga = Leggi();
        return troncato_ ? fine : converti(riga);
    }

    [[noreturn]] void Errore() const
    {
        const int codice = errno;
        throw EInOutError("Impossibile leggere il file \"" + path_ + "\": " + SystemErrorText(codice), codice);
    }

    std::ifstream in_;
    std::string path_;
    size_t conta_ = 0, ultimaPiena_ = 0, pos_ = 0;
    bool troncato_ = false;
};

enum class TTag { Nessuno, Edificio, Alloggio, Ambiente, Parete, PorteFinestre, DatiPorteFinestre, EdificioVicino };

TTag Tag(const std::string &riga)
{
    static const std::pair<const char *, TTag> kTag[] = {
        {"IEDIFICIO", TTag::Edificio},
        {"IALLOGGIO", TTag::Alloggio},
        {"IAMBIENTE", TTag::Ambiente},
        {"IPARETE", TTag::Parete},
        {"IPORTEFINESTRE", TTag::PorteFinestre},
        {"IDATIPORTEFINESTRE", TTag::DatiPorteFinestre},
        {"IDATIEDIFICIOVICINO", TTag::EdificioVicino},
    };
    const std::string maiuscola = Utf8Upper(riga);
    for (const auto &[nome, tag] : kTag)
        if (maiuscola == nome) return tag;
    return TTag::Nessuno;
}

std::string CartellaDi(const std::string &path)
{
    std::string cartella = fs::absolute(fs::path(path)).parent_path().string();
    if (cartella.empty() || cartella.back() != '/') cartella += '/';
    return cartella;
}

std::string CartellaDocumentiUtente()
{
    // The work area is a folder of the user's documents folder.
    std::string cartella = fs::path(framework::TPathUtils::UserDocumentsFolder()).parent_path().string();
    if (cartella.empty() || cartella.back() != '/') cartella += '/';
    return cartella;
}

void LeggiProfilo(TRighe &f, TOre &profilo)
{
    for (int &v : profilo) v = f.Int();
}

void LeggiCarichi(TRighe &f, TOreD &carichi)
{
    for (double &v : carichi) v = f.Num();
}

// Lines of a record, its tag included.
constexpr size_t kRigheDatiPortaFinestra = 17, kRigheEdificioVicino = 8;

// The declared opening-data and neighbour records must fit in the lines
// after the building record, each with all its lines: a damaged file's
// count does not size the lists.
bool ConteggiPossibili(const Edificio &e, const TRighe &f, const std::string &path)
{
    const size_t righe = f.Conta() - f.Posizione();
    const size_t dati = size_t(std::max(e.NumDatiPorteFinestre, 0)), vicini = size_t(std::max(e.NumEdificiVicini, 0));
    if (dati <= righe / kRigheDatiPortaFinestra && vicini <= righe / kRigheEdificioVicino &&
        dati * kRigheDatiPortaFinestra + vicini * kRigheEdificioVicino <= righe)
        return true;
    MostraMessaggio(TTipoMessaggio::Errore,
                    NonValido(path) + "il record IEDIFICIO dichiara " + std::to_string(dati) +
                        " dati di porte e finestre e " + std::to_string(vicini) +
                        " edifici vicini, più di quanti ne possano stare nelle " + std::to_string(righe) +
                        " righe che lo seguono.");
    return false;
}

bool LeggiEdificio(TRighe &f, const std::string &path)
{
    ResetEdificio();
    Edificio &e = DatiEdificio;
    f.Leggi();
    e.CartellaInterscambio = CartellaDi(path);
    e.CartellaDocumenti = CartellaDocumentiUtente();
    e.DescrizioneProgetto = f.Testo(255);
    e.TipoEdificio = f.Leggi();
    e.Regione = f.Testo(25);
    e.Comune = f.Testo(25);
    e.Provincia = f.Testo(30);
    e.ZonaGradiGiorno = f.Testo(2);
    e.Longitudine = f.Num();
    e.MeridianoRiferimento = f.Num();
    e.LocalitaRiferimento = f.Testo(25);
    e.OrientamentoEdificio = f.Testo(10);
    e.TempEsternaEstiva = f.Num();
    e.TempInternaEstiva = f.Num();
    e.TempInternaInvernale = f.Num();
    e.TempEsternaInvernale = f.Num();
    e.NonUsato1 = f.Num();
    e.NonUsato2 = f.Num();
    e.NumDatiPorteFinestre = f.Int();
    e.NumEdificiVicini = f.Int();
    e.NumAlloggi = f.Int();
    e.URInternaEstiva = f.Num();
    e.UREsternaEstiva = f.Num();
    e.URInternaInvernale = f.Num();
    e.UREsternaInvernale = f.Num();
    e.USEsternaEstiva = f.Num();
    e.USInternaEstiva = f.Num();
    e.USEsternaInvernale = f.Num();
    e.USInternaInvernale = f.Num();
    e.OpzioneUta = f.Bool();
    e.TempEsternaUta = f.Num();
    e.FattoreUta = f.Num();
    e.TempEsternaBulboUmido = f.Num();
    e.TempInternaBulboUmido = f.Num();
    e.EscursioneAnnuale = f.Num();
    e.EscursioneGiornaliera = f.Num();
    e.Latitudine = f.Num();
    e.FattoreF = f.Num();
    e.TempRugiada = f.Num();
    e.VariazioneTempInterna = f.Int();
    e.Altitudine = f.Num();
    e.PrimoMese = f.Int();
    e.UltimoMese = f.Int();
    e.NonUsato3 = f.Num();
    e.NonUsato4 = f.Num();
    e.NonUsato5 = f.Num();
    e.TipoVariazioneCalore = f.Testo(15);
    e.VelocitaVento = f.Num();
    e.DirezioneVento = f.Leggi();
    e.VolumeNettoTotale = f.Num();
    e.AreaNettaTotale = f.Num();
    LeggiProfilo(f, e.ProfiloImpianto);
    if (f.Troncato())
        return true;  // the caller tells the file cut
    if (!ConteggiPossibili(e, f, path))
        return false;
    ElencoDatiPorteFinestre.resize(size_t(std::max(e.NumDatiPorteFinestre, 0)));
    ElencoEdificiVicini.resize(size_t(std::max(e.NumEdificiVicini, 0)));
    return true;
}

void LeggiAlloggio(TRighe &f)
{
    Alloggio &a = AggiungiAlloggio();
    a.Nome = f.Leggi();
    a.NumPiani = f.Int();
    a.NumLocali = f.Int();
    a.AriaNonTrattata = f.Num();
    a.AriaTrattata = f.Num();
    a.SupUtile = f.Num();
    a.NumOccupanti = f.Int();
    a.VolNetto = f.Num();
}

void LeggiAmbiente(TRighe &f)
{
    // A room before any dwelling is read and dropped.
    Ambiente scartato;
    Ambiente *nuovo = AggiungiAmbiente();
    Ambiente &r = nuovo ? *nuovo : scartato;
    r.Nome = f.Testo(30);
    r.NumPorte = f.Int();
    r.NumFinestre = f.Int();
    r.NumOccupanti = f.Int();
    r.NumApparecchiature = f.Int();
    r.Piano = f.Int();
    r.SupUtile = f.Num();
    r.VolNetto = f.Num();
    LeggiProfilo(f, r.ProfiloPersone);
    LeggiProfilo(f, r.ProfiloIlluminazione);
    LeggiProfilo(f, r.ProfiloApparecchiature);
    r.Massa = f.Num();
    r.SupVetrata = f.Num();
    r.Ricambi = f.Num();
    r.TipoApparecchioIll = f.Int();
    r.TipoLampada = f.Testo(15);
    r.NumLampade = f.Int();
    r.PotenzaLampada = f.Num();
    LeggiCarichi(f, r.CaricoSensPersone);
    LeggiCarichi(f, r.CaricoLatPersone);
    LeggiCarichi(f, r.CaricoSensApparecchi);
    LeggiCarichi(f, r.CaricoLatApparecchi);
    LeggiCarichi(f, r.CaricoMotori);
    LeggiCarichi(f, r.CaricoIlluminazione);
    r.QuotaPiano = f.Num();
    r.AltezzaPiano = f.Num();
    r.SimultaneitaPersone = f.Num();
    r.SimultaneitaIll = f.Num();
    r.SimultaneitaApparecchiature = f.Num();
    r.AriaVentilazione = f.Num();
}

void LeggiParete(TRighe &f)
{
    Parete scartata;
    Parete *nuova = AggiungiParete();
    Parete &w = nuova ? *nuova : scartata;
    w.Trasmittanza = f.Num();
    w.MassaSuperficiale = f.Num();
    w.AreaNetta = f.Num();
    w.AreaLorda = f.Num();
    w.Lunghezza = f.Num();
    w.Colore = f.Testo(10);
    w.Orientamento = f.Testo(15);
    w.Tipologia = f.Testo(10);
    w.Inclinazione = f.Num();
    const std::string esposizione = f.Leggi();
    w.EsternaInterna = Utf8Left(esposizione, 10);
    if (Utf8Upper(esposizione) == "ESTERNA") ++NumParetiEsterne;
    w.TipoTetto = f.Testo(15);
    w.Inclinazione = f.Num();
    w.AggOrizzontale = f.Num();
    w.AggVerticale = f.Num();
    w.DistAggOrizzontale = f.Num();
    w.DistAggVerticale = f.Num();
    w.ValoreAggiuntivo = f.Num();
}

void LeggiPortaFinestra(TRighe &f)
{
    PortaFinestra scartata;
    PortaFinestra *nuova = AggiungiPortaFinestra();
    (nuova ? *nuova : scartata).Codice = f.Testo(15);
}

void LeggiDatiPortaFinestra(TRighe &f, size_t &prossimo)
{
    // Records beyond the declared count are read and dropped.
    DatiPortaFinestra scartato;
    DatiPortaFinestra &d = prossimo < ElencoDatiPorteFinestre.size() ? ElencoDatiPorteFinestre[prossimo] : scartato;
    ++prossimo;
    d.Area = f.Num();
    d.Trasmittanza = f.Num();
    d.Base = f.Num();
    d.Altezza = f.Num();
    d.Schermatura = f.Num();
    if (d.Schermatura == 0) d.Schermatura = 1;
    d.TipoSerramento = f.Testo(10);
    d.Codice = f.Testo(15);
    d.DoppioVetro = f.Bool();
    d.TelaioMetallico = f.Bool();
    d.AggOrizzontale = f.Num();
    d.DistAggOrizzontale = f.Num();
    d.AggVerticale = f.Num();
    d.DistAggVerticale = f.Num();
    const std::string schermo = f.Leggi();
    d.CollocazioneSchermo = Utf8Upper(schermo) == "NESSUNO" ? std::string("ESTERNO") : Utf8Left(schermo, 7);
    d.Colore = f.Testo(6);
    d.Infiltrazioni = f.Num();
}

void LeggiEdificioVicino(TRighe &f, size_t &prossimo)
{
    EdificioVicino scartato;
    EdificioVicino &v = prossimo < ElencoEdificiVicini.size() ? ElencoEdificiVicini[prossimo] : scartato;
    ++prossimo;
    v.AltezzaAdiacente = f.Num();
    v.LarghezzaAdiacente = f.Num();
    v.DistanzaAdiacente = f.Num();
    v.ParametroA = f.Num();
    v.ParametroB = f.Num();
    v.OrientamentoAdiacente = f.Testo(10);
    v.InclinazioneFalda = f.Num();
    v.ValoreCalcolato = 0;
}

} // namespace

double Numero(const std::string &riga)
{
    const std::optional<double> v = Leggibile<double>(riga);
    if (!v) throw EConvertError("'" + Citata(riga) + "' non è un valore numerico valido");
    return *v;
}

int Intero(const std::string &riga)
{
    const std::optional<int> v = Leggibile<int>(riga);
    if (!v) throw EConvertError("'" + Citata(riga) + "' non è un numero intero valido");
    return *v;
}

bool Booleano(const std::string &riga)
{
    const std::string s = Trim(riga);
    if (SameText(s, "True")) return true;
    if (SameText(s, "False")) return false;
    const std::optional<double> v = Leggibile<double>(s);
    if (!v) throw EConvertError("'" + Citata(riga) + "' non è un valore logico valido (True o False)");
    return *v != 0;
}

namespace {

std::string NomeTag(TTag tag)
{
    switch (tag) {
    case TTag::Edificio: return "IEDIFICIO";
    case TTag::Alloggio: return "IALLOGGIO";
    case TTag::Ambiente: return "IAMBIENTE";
    case TTag::Parete: return "IPARETE";
    case TTag::PorteFinestre: return "IPORTEFINESTRE";
    case TTag::DatiPorteFinestre: return "IDATIPORTEFINESTRE";
    case TTag::EdificioVicino: return "IDATIEDIFICIOVICINO";
    case TTag::Nessuno: break;
    }
    return {};
}

// "dichiara 3 alloggi e ne contiene 2. Il file è incompleto.": empty when
// the file holds as many as declared. With `esatti` a record more than
// declared, or a negative count, is refused too (the report prints the
// declared number of dwellings).
std::string Mancanti(int dichiarati, size_t letti, const char *cosa, bool esatti = false)
{
    const bool meno = dichiarati > 0 && letti < size_t(dichiarati);
    const bool piu = esatti && (dichiarati < 0 || letti > size_t(dichiarati));
    if (!meno && !piu) return {};
    return "dichiara " + std::to_string(dichiarati) + " " + cosa + " e ne contiene " + std::to_string(letti) + "." +
           (meno ? " Il file è incompleto." : " Il numero dichiarato non corrisponde ai record presenti.");
}

// What a file read to its end lacks of what it declared, or, for the
// dwellings, holds beyond it; empty when nothing. A room beyond its
// dwelling's count has its own place in the results.
std::string RecordMancanti(size_t datiLetti, size_t viciniLetti)
{
    std::string m = Mancanti(DatiEdificio.NumAlloggi, DatiEdificio.Alloggi.size(), "alloggi", true);
    if (!m.empty()) return m;
    for (const Alloggio &a : DatiEdificio.Alloggi) {
        m = Mancanti(a.NumLocali, a.Ambienti.size(), "ambienti");
        if (!m.empty()) return "l'alloggio \"" + a.Nome + "\" " + m;
    }
    // Opening data and neighbours beyond the declared count are read and
    // dropped: the lists keep their declared length.
    m = Mancanti(DatiEdificio.NumDatiPorteFinestre, datiLetti, "dati di porte e finestre");
    if (m.empty()) m = Mancanti(DatiEdificio.NumEdificiVicini, viciniLetti, "edifici vicini");
    return m;
}

// The blank lines a file may end with, as an editor or a copy leaves them:
// more is not what Kelvo writes.
constexpr size_t kRigheVuoteFinali = 10;

} // namespace

bool ReadInterchangeFile(const std::string &path)
{
    NumParetiEsterne = 0;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        MostraMessaggio(TTipoMessaggio::Informazione, "Il file di interscambio \"" + path + "\" non esiste.");
        return false;
    }
    TRighe f(path);
    size_t prossimoDato = 0, prossimoVicino = 0;
    bool edificio = false;
    TTag precedente = TTag::Nessuno;
    size_t inizioPrecedente = 0;
    while (!f.Fine() && !f.SoloRigheVuote()) {
        const std::string riga = f.Leggi();
        const TTag tag = Tag(riga);
        const size_t inizio = f.Posizione();
        // Every record has its fixed lines: a line that is no tag where the
        // next record must begin means that the record before it has a line
        // too many (or too few), and its values would be read shifted.
        if (tag == TTag::Nessuno) {
            if (precedente == TTag::Nessuno) {
                MostraMessaggio(TTipoMessaggio::Errore,
                                NonValido(path) + "non inizia con i dati dell'edificio (record IEDIFICIO).");
                return false;
            }
            MostraMessaggio(TTipoMessaggio::Errore,
                            NonValido(path) + "la riga " + std::to_string(inizio) + " (\"" + Citata(riga) +
                                "\") non è l'inizio di un record: il record " + NomeTag(precedente) +
                                " che inizia alla riga " + std::to_string(inizioPrecedente) +
                                " ha righe in più o in meno.");
            return false;
        }
        precedente = tag;
        inizioPrecedente = inizio;
        try {
            switch (tag) {
            case TTag::Edificio:
                edificio = true;
                if (!LeggiEdificio(f, path)) return false;
                break;
            case TTag::Alloggio: LeggiAlloggio(f); break;
            case TTag::Ambiente: LeggiAmbiente(f); break;
            case TTag::Parete: LeggiParete(f); break;
            case TTag::PorteFinestre: LeggiPortaFinestra(f); break;
            case TTag::DatiPorteFinestre: LeggiDatiPortaFinestra(f, prossimoDato); break;
            case TTag::EdificioVicino: LeggiEdificioVicino(f, prossimoVicino); break;
            case TTag::Nessuno: break;
            }
        } catch (const EConvertError &e) {
            MostraMessaggio(TTipoMessaggio::Errore, NonValido(path) + "alla riga " +
                                                        std::to_string(f.Posizione()) + " (riga " +
                                                        std::to_string(f.Posizione() - inizio) + " del record " +
                                                        NomeTag(tag) + " che inizia alla riga " +
                                                        std::to_string(inizio) + ") " + e.Message() + ".");
            return false;
        }
        if (f.Troncato()) {
            MostraMessaggio(TTipoMessaggio::Errore,
                            NonValido(path) + "finisce alla riga " + std::to_string(f.Conta()) +
                                " dentro il record " + NomeTag(tag) + " che inizia alla riga " +
                                std::to_string(inizio) + ": il file è incompleto.");
            return false;
        }
    }
    // An empty, foreign or cut file: nothing to calculate, or less than
    // Kelvo wrote.
    if (!edificio) {
        MostraMessaggio(TTipoMessaggio::Errore, NonValido(path) + "non contiene i dati dell'edificio (record IEDIFICIO).");
        return false;
    }
    if (const size_t vuote = f.RigheVuoteFinali(); vuote > kRigheVuoteFinali) {
        MostraMessaggio(TTipoMessaggio::Errore, NonValido(path) + "dopo l'ultimo record, dalla riga " +
                                                    std::to_string(f.Conta() - vuote + 1) + " alla riga " +
                                                    std::to_string(f.Conta()) + ", seguono " + std::to_string(vuote) +
                                                    " righe vuote.");
        return false;
    }
    const std::string mancanti = RecordMancanti(prossimoDato, prossimoVicino);
    if (!mancanti.empty()) {
        MostraMessaggio(TTipoMessaggio::Errore, NonValido(path) + mancanti);
        return false;
    }
    return true;
}

} // namespace kelvo::estalon

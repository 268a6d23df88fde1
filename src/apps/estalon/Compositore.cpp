/*
 * Composes an RTF report by filling a template with the values of a parameter file, both named in
 * a settings file. ComponiDaParametriRel runs the steps in a fixed order: read the settings, parse
 * the parameters, gather the room variable names, rewrite the template's field codes, load
 * variables and room rows, then fill and write. The set of room names ties these steps together,
 * since it decides which field codes get the band prefix and which fields the band has.
 */
#include "apps/estalon/Compositore.h"

#include "framework/KelvoUtilsXML.h"
#include "framework/MemData.h"
#include "framework/SafeFiles.h"
#include "lib/rtf/Reader.h"
#include "lib/rtf/Writer.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/template/TemplateEngine.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace kelvo::estalon {

namespace fs = std::filesystem;
namespace tmpl = reports::tmpl;

namespace {

const char *const kBandaAmbienti = "AMBIENTI";
const char *const kSezioni[] = {"EDIFICIO", "ALLOGGIO", "AMBIENTE"};
// The room variables the report window writes: always fields of the band,
// even in a report without rooms.
const char *const kVariabiliAmbiente[] = {"DESCAMB",     "PIANOAMB",   "NUMPERSONE", "NUMLAMP",     "NUMAPPEL",
                                          "NUMPORTE",    "NUMFINESTRE", "ARIARINNOVO", "QMAXAMB",    "MESEQMAXAMB",
                                          "ORAQMAXAMB",  "QSENSAMB",   "QLATAMB",    "QTRASMAMB",   "QIRRAMB",
                                          "QVENTILAMB",  "QLATVENTAMB", "QINFILAMB",  "QPERSAMB",    "QLATPERSAMB",
                                          "QAPPELAMB",   "QLATAPPELAMB", "QMOTORIAMB", "QILLAMB",   "QLATVAPAMB",
                                          "GRAFICOAMB"};

std::string LeggiTesto(const std::string &path, const char *cosa)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EInOutError(std::string(cosa) + " non trovato: " + path);
    return framework::AnsiBytesToText(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Blank lines inside the text are kept, which matters because a SEZIONE line takes its flag from
// the very next line. A final line break adds no empty last line: "A\r\n\r\nB\r\n" gives "A", ""
// and "B".
std::vector<std::string> Righe(const std::string &testo)
{
    std::vector<std::string> righe;
    size_t inizio = 0;
    while (inizio < testo.size()) {
        size_t fine = testo.find('\n', inizio);
        if (fine == std::string::npos) fine = testo.size();
        std::string riga = testo.substr(inizio, fine - inizio);
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        righe.push_back(riga);
        inizio = fine + 1;
    }
    return righe;
}

bool Picture(const std::string &nome) { return Utf8Upper(nome).rfind("GRAFICO", 0) == 0; }

// The picture a GRAFICO variable names, as PNG; Null for "-", empty, or a
// file that is not there.
Variant Immagine(const std::string &valore)
{
    if (valore.empty() || valore == "-") return Variant::Null();
    std::string path;
    for (size_t i = 0; i < valore.size(); ++i) {
        // The section sign stands for a colon in the stored path: "C§/img/a.png" becomes
        // "C:/img/a.png". It is two bytes in UTF-8, so the extra step of i skips its second byte;
        // other bytes are copied as they are.
        if (valore.compare(i, 2, "\u00A7") == 0) {
            path += ':';
            ++i;
        } else {
            path += valore[i];
        }
    }
    QImage immagine;
    if (!immagine.load(QString::fromStdString(path))) return Variant::Null();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "PNG");
    return Variant(Bytes(png.begin(), png.end()));
}

// The one place that chooses between picture and text, used for both the plain variables and the
// room rows; the name alone decides, not the value.
Variant Valore(const std::string &nome, const std::string &valore)
{
    return Picture(nome) ? Immagine(valore) : Variant(valore);
}

template <typename F> void OgniCampo(std::vector<rtf::Block> &blocchi, const F &f);

template <typename F> void OgniCampo(rtf::Paragraph &p, const F &f)
{
    for (rtf::Inline &i : p.content)
        if (auto *campo = std::get_if<rtf::Field>(&i)) f(*campo);
}

template <typename F> void OgniCampo(std::vector<rtf::Block> &blocchi, const F &f)
{
    for (rtf::Block &b : blocchi) {
        if (auto *p = std::get_if<rtf::Paragraph>(&b)) {
            OgniCampo(*p, f);
        } else if (auto *t = std::get_if<rtf::Table>(&b)) {
            for (rtf::Row &r : t->rows)
                for (rtf::Cell &c : r.cells)
                    for (rtf::Paragraph &p : c.paras) OgniCampo(p, f);
        }
    }
}

// "MERGEFIELD NAME" becomes "NAME", and a room variable named alone
// becomes the band's field.
void Normalizza(rtf::Document &doc, const std::set<std::string> &variabiliAmbiente)
{
    auto f = [&](rtf::Field &campo) {
        std::string codice = Trim(campo.code);
        // Drops the 11 characters of "MERGEFIELD " and keeps the rest with its switches. The name
        // ends at the first space or backslash, so "MERGEFIELD DESCAMB \* X" is looked up as
        // DESCAMB and becomes "AMBIENTI.DESCAMB \* X". A code already written with the band prefix
        // is not in the set and stays as it is.
        if (Utf8Upper(codice).rfind("MERGEFIELD ", 0) == 0) codice = Trim(codice.substr(11));
        const size_t fine = codice.find_first_of(" \\");
        const std::string nome = codice.substr(0, fine);
        if (variabiliAmbiente.count(Utf8Upper(nome))) codice = std::string(kBandaAmbienti) + "." + codice;
        campo.code = codice;
    };
    for (rtf::Section &s : doc.sections) {
        for (rtf::HeaderFooter &h : s.headers) OgniCampo(h.blocks, f);
        OgniCampo(s.blocks, f);
    }
}

} // namespace

TParametriRelazione LeggiParametriRelazione(const std::vector<std::string> &righe)
{
    TParametriRelazione p;
    auto imposta = [](std::vector<std::pair<std::string, std::string>> &v, const std::string &nome,
                      const std::string &valore) {
        for (auto &coppia : v)
            if (SameText(coppia.first, nome)) {
                coppia.second = valore;
                return;
            }
        v.emplace_back(nome, valore);
    };
    std::string compartimento;
    for (size_t i = 0; i < righe.size(); ++i) {
        const std::string &riga = righe[i];
        const size_t primo = riga.find(':');
        if (primo == std::string::npos) continue;
        const std::string nome = riga.substr(0, primo);
        const size_t ultimo = riga.rfind(':');
        // With a single colon both searches find the same place and the value is empty. Otherwise
        // colons inside the value survive: "NOTA:a:b:" gives name NOTA and value "a:b", and text
        // after the last colon is dropped.
        const std::string valore = ultimo > primo ? riga.substr(primo + 1, ultimo - primo - 1) : std::string();
        if (nome == "SEZIONE") {
            // The flag follows on the next line.
            if (i + 1 < righe.size()) {
                // Advancing i here consumes the flag line, so it is not parsed again as a
                // variable. A flag line without ":TRUE:" in capitals counts as false.
                const std::string &flag = righe[++i];
                p.Sezioni[Utf8Upper(valore)] = flag.find(":TRUE:") != std::string::npos;
            }
        } else if (nome == "INIZIOCOMPARTIMENTO") {
            compartimento = Utf8Upper(valore);
            // Each opening adds a fresh row, even if no variables follow. This is what makes
            // Ambienti.back() valid below, because compartimento holds AMBIENTE only after a row
            // exists.
            if (compartimento == "AMBIENTE") p.Ambienti.emplace_back();
        } else if (nome == "FINEGRUPPO" || nome == "FINECOMPARTIMENTO") {
            // The end of a group is swallowed without leaving the room; only the end of the
            // compartment sends later names back to Variabili.
            if (nome == "FINECOMPARTIMENTO") compartimento.clear();
        } else if (compartimento == "AMBIENTE") {
            imposta(p.Ambienti.back(), nome, valore);
        } else {
            imposta(p.Variabili, nome, valore);
        }
    }
    return p;
}

void ComponiDaParametriRel(const std::string &fileIni)
{
    // The settings: "key=value" lines of section Parametrirel.
    std::map<std::string, std::string> chiavi;
    bool sezione = false;
    for (const std::string &riga : Righe(LeggiTesto(fileIni, "File delle impostazioni della relazione"))) {
        const std::string r = Trim(riga);
        if (!r.empty() && r[0] == '[') {
            sezione = SameText(r, "[Parametrirel]");
        } else if (sezione) {
            const size_t uguale = r.find('=');
            // Splits at the first '=', so a value may contain more of them; keys are stored in
            // capitals to make the look-ups below independent of case.
            if (uguale != std::string::npos) chiavi[Utf8Upper(Trim(r.substr(0, uguale)))] = Trim(r.substr(uguale + 1));
        }
    }
    // An absent key yields an empty string, which the checks below turn into a warning or, for
    // FILEREP, into a failed open.
    const std::string modello = chiavi["MODELLO"], fileRep = chiavi["FILEREP"], nomeDoc = chiavi["NOMEDOC"];
    if (nomeDoc.empty()) throw EWarning("Nome del file della relazione non indicato in " + fileIni);
    std::error_code ec;
    if (modello.empty() || !fs::is_regular_file(modello, ec))
        throw EWarning("Modello della relazione non trovato: " + modello);

    const TParametriRelazione p =
        LeggiParametriRelazione(Righe(LeggiTesto(fileRep, "File dei parametri della relazione")));

    // Joins the fixed names with those found in the rooms, in capitals. The set must be complete
    // before Normalizza and CreateField run, because FieldByName below needs a field for each room
    // value. A name used both in a room and outside it is taken as the room's when a template
    // field names it.
    std::set<std::string> variabiliAmbiente(std::begin(kVariabiliAmbiente), std::end(kVariabiliAmbiente));
    for (const auto &ambiente : p.Ambienti)
        for (const auto &[nome, valore] : ambiente) variabiliAmbiente.insert(Utf8Upper(nome));

    std::ifstream in(modello, std::ios::binary);
    const std::string rtfModello{std::istreambuf_iterator<char>(in), {}};
    rtf::Document doc;
    try {
        doc = rtf::ReadRtf(rtfModello);
    } catch (const std::exception &e) {
        throw EWarning("Il modello della relazione " + modello + " non può essere letto: " + e.what());
    }
    Normalizza(doc, variabiliAmbiente);

    tmpl::TReportTemplate report;
    for (const char *s : kSezioni) {
        auto it = p.Sezioni.find(s);
        // A section the file does not mention is set to false, so the template's IF finds a value
        // in either case.
        report.SetVariable(s, Variant(it != p.Sezioni.end() && it->second));
    }
    for (const auto &[nome, valore] : p.Variabili) report.SetVariable(nome, Valore(nome, valore));

    framework::TMemData ambienti;
    ambienti.SetName(kBandaAmbienti);
    for (const std::string &nome : variabiliAmbiente)
        ambienti.CreateField(nome, Picture(nome) ? db::FieldType::Blob : db::FieldType::String, 4096);
    ambienti.Open();
    for (const auto &ambiente : p.Ambienti) {
        ambienti.Append();
        for (const auto &[nome, valore] : ambiente) ambienti.FieldByName(Utf8Upper(nome)).SetValue(Valore(nome, valore));
        ambienti.Post();
    }
    // Appending leaves the cursor at the last room, so it is moved back before the fill.
    ambienti.First();

    // A name the parameter file does not give prints as «NAME»; a diagram
    // it does not give prints nothing.
    for (const tmpl::TTemplateName &n : tmpl::TemplateNames(doc, modello))
        if (n.Kind == tmpl::TTemplateName::Value && n.Name.find('.') == std::string::npos &&
            !report.HasVariable(n.Name))
            report.SetVariable(n.Name, Picture(n.Name) ? Variant::Null() : Variant("\u00AB" + n.Name + "\u00BB"));

    const rtf::Document relazione = report.Fill(doc, {&ambienti}, fs::path(modello).filename().string());
    const std::string testo = rtf::WriteRtf(relazione);
    framework::ReplaceFileSafely(nomeDoc, [&](framework::TByteFileStream &out) {
        out.WriteBuffer(testo.data(), int64_t(testo.size()));
    });
}

} // namespace kelvo::estalon

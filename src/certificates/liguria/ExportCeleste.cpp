// The Liguria certificate file: the driver, the list helpers and the code
// tables shared by the section writers.
#include "ExportCeleste.h"

#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/rules/Certificazioni.h"
#include "framework/WaitDialog.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "lib/xml/XMLTextForms.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

namespace kelvo::certificates {

namespace {

// The float fields of the window, door and fictitious-wall keys pass through here. A field
// formatted in another way would miss its entry even for the same number.
std::string CelesteTestoFloat(double x) { return XMLFloatToText(x); }

}  // namespace

TDictionaryKeyFinestre TDictionaryKeyFinestre::Create(int ID, double Fo, double Ff, double Ff1, double ProfonditaFo,
                                                      double ProfonditaFf, double ProfonditaFf1, double Fc,
                                                      int Colore, int TipoTerreno)
{
    // The values fill the fields in the order they are declared. Seven neighbouring fields are all
    // text, so two swapped arguments would still compile and silently mix up the keys.
    return {ID,
            CelesteTestoFloat(Fo),
            CelesteTestoFloat(Ff),
            CelesteTestoFloat(Ff1),
            CelesteTestoFloat(ProfonditaFo),
            CelesteTestoFloat(ProfonditaFf),
            CelesteTestoFloat(ProfonditaFf1),
            CelesteTestoFloat(Fc),
            Colore,
            TipoTerreno};
}

TDictionaryKeyPorte TDictionaryKeyPorte::Create(int ID, int Colore, double Area1)
{
    return {ID, Colore, CelesteTestoFloat(Area1)};
}

TDictionaryKeyParetiFittizie TDictionaryKeyParetiFittizie::Create(double SpessorePareti)
{
    return {CelesteTestoFloat(SpessorePareti)};
}

// ---------------------------------------------------------------------------
// File names

std::string CelesteNomeFile(const std::string &NomeAlbero)
{
    // A tree name is free text: a separator or a control character would
    // leave the chosen folder or stop the write; the characters other systems
    // refuse in a file name go too, since the file travels to the region.
    std::string r;
    // The unsigned type matters: with a signed char the bytes of accented letters would be
    // negative, pass the test below 0x20 and turn into "_". "Casa 1/2" gives "Casa 1_2.xml".
    for (unsigned char c : NomeAlbero) {
        if (c < 0x20 || c == 0x7f || std::string_view("/\\:*?\"<>|").find(char(c)) != std::string_view::npos)
            r += '_';
        else
            r += char(c);
    }
    return r + ".xml";
}

// Names are compared after the replacement of characters, so "A/B" and "A:B" clash and give
// "A_B.xml" and "A_B [1].xml". The result has one entry per input in the same order, because
// Execute pairs IDs, tree names and files by index.
std::vector<std::string> CelesteNomiFile(const std::vector<std::string> &NomiAlbero)
{
    std::vector<std::string> r;
    std::set<std::string> usati;
    for (const std::string &nome : NomiAlbero) {
        std::string f = CelesteNomeFile(nome);
        // The 4 is the length of ".xml", which CelesteNomeFile appends to whatever it is given.
        const std::string base = f.substr(0, f.size() - 4);
        // Each candidate is tested again, since a tree name may already look numbered: "A [1]",
        // "A", "A" give "A [1].xml", "A.xml", "A [2].xml".
        for (int i = 1; usati.count(f); ++i) f = base + " [" + std::to_string(i) + "].xml";
        usati.insert(f);
        r.push_back(f);
    }
    return r;
}

// ---------------------------------------------------------------------------
// Code tables

double GetOverhangDistance(double Angle, double Depth)
{
    // A zero angle would divide by tan(0), so a missing angle or depth gives distance 0. The angle
    // is in degrees: depth 1 at 45 degrees gives 1.
    if (Angle <= 1e-6 || Depth <= 1e-6) return 0;
    return engine::RoundToDigits(3, Depth / std::tan(Angle * M_PI / 180));
}

namespace {

struct TCelesteEsposizione {
    const char *Nome;
    double Azimuth;
};
// The position in the table is the exposure code, so rows cannot be reordered, and the 0..8 bounds
// in the two functions below must follow its size. Azimuths run clockwise from north. The floor
// shares azimuth 0 with north, so only the code or the name tells them apart.
const TCelesteEsposizione kCelesteEsposizioni[] = {
    {"Pavimento", 0}, {"Sud", 180},   {"SudOvest", 225}, {"Ovest", 270},  {"NordOvest", 315},
    {"Nord", 0},      {"NordEst", 45}, {"Est", 90},      {"SudEst", 135},
};

}  // namespace

std::string EsposizioneName(int Code)
{
    return Code >= 0 && Code <= 8 ? kCelesteEsposizioni[Code].Nome : "";
}

double EsposizioneAzimuth(int Code) { return Code >= 0 && Code <= 8 ? kCelesteEsposizioni[Code].Azimuth : 0; }

int ClassIndex(const std::vector<double> &Limits, double Value)
{
    // The loop stops before the last limit, which is therefore never compared. With limits 10, 20,
    // 30 a value of 5 gives 0, while 20 gives 2 because a value equal to a limit moves on to the
    // next class. An empty list gives 0.
    int i = 0;
    while (i < int(Limits.size()) - 1 && Limits[size_t(i)] <= Value) ++i;
    return i;
}

// Seven thresholds from letter 1 and six from letter 2 both end at "F", so a value past the last
// one is "G". A threshold added to either scale shifts that match.
const std::vector<double> kCelesteScalaInvolucro = {0.23, 0.45, 0.65, 0.85, 1.0, 1.5, 2.0};
const std::vector<double> kCelesteScalaImpianto = {1.03, 1.11, 1.19, 1.49, 1.8, 2.1};

// The first threshold above Value wins, so Scale must be ascending. With the envelope scale,
// Factor 100 and Value 50, the limits 23 and 45 fail and 65 holds at i = 2, so the index is 1 + 2
// = 3, "B". A value equal to a limit takes the next letter.
void ClassLetter(const std::vector<double> &Scale, int FirstLetter, std::string &Letter, double Factor, double Value)
{
    static const char *lettere[] = {"", "A+", "A", "B", "C", "D", "E", "F", "G"};
    Letter = "G";
    for (size_t i = 0; i < Scale.size(); ++i)
        if (Value < Factor * Scale[i]) {
            const size_t k = size_t(FirstLetter) + i;
            Letter = k < std::size(lettere) ? lettere[k] : "G";
            return;
        }
}

// Each bound is the first year of the next class: 1975 gives 1, 1976 gives 2 and 2012 gives 6.
int CelesteClasseAnnoCostruzione(int Anno)
{
    if (Anno < 1976) return 1;
    if (Anno < 1986) return 2;
    if (Anno < 1992) return 3;
    if (Anno < 2002) return 4;
    if (Anno < 2012) return 5;
    return 6;
}

int CelesteTipologiaCostruttiva(const std::string &Testo)
{
    // The code is the position plus one, so the order of these texts is part of the file format.
    static const char *tipologie[] = {"Muratura portante", "Struttura mista in c.a. + muratura", "Cemento armato"};
    const std::string t = Trim(Testo);
    for (int i = 0; i < 3; ++i)
        if (SameText(t, tipologie[i])) return i + 1;
    return 0;
}

std::string CelesteData(double Data)
{
    const DateParts d = DecodeDate(Data);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.day, d.month, d.year);
    return buf;
}

std::string CelesteScadenza(double Data)
{
    DateParts d = DecodeDate(Data);
    // Adding ten to a leap year never gives another leap year, so 29 February always needs the
    // correction below: 29 February 2012 expires on 28-02-2022.
    d.year += 10;
    // Issued on 29 February: the tenth year has no such day.
    if (!IsValidDate(d.year, d.month, d.day)) d.day = 28;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.day, d.month, d.year);
    return buf;
}

// ---------------------------------------------------------------------------
// List helpers

bool ValueEquals(const IXMLNodePtr &Node, const Variant &Value)
{
    switch (Value.Type()) {
    case VarType::Integer: return Node->GetAsInteger() == Value.AsInteger();
    // A float matches the text the file holds for it: a value that needs
    // more than 15 digits still finds the item written for it.
    case VarType::Double: return Node->GetText() == XMLFloatToText(Value.AsFloat());
    case VarType::Boolean: return Node->GetAsBoolean() == Value.AsBoolean();
    case VarType::String: return Node->GetText() == Value.AsString();
    default: return false;
    }
}

bool MatchValues(const IXMLNodePtr &Node, const std::vector<std::string> &Names, const std::vector<Variant> &Values)
{
    // Values is read with the index of Names, so the two lists must have the same length.
    Assert(Names.size() == Values.size(), "ExportCeleste", "Names.size() == Values.size()");
    for (size_t i = 0; i < Names.size(); ++i) {
        // A missing child counts as a mismatch, not as an empty value. With no names at all, any
        // node matches.
        const IXMLNodePtr child = Node->FindChild(Names[i]);
        if (!child || !ValueEquals(child, Values[i])) return false;
    }
    return true;
}

void FindItem(const IXMLNodePtr &List, const std::vector<std::string> &Names, const std::vector<Variant> &Values,
              IXMLNodePtr &Item)
{
    // Cleared first so that a pointer left from an earlier search cannot pass for a match;
    // FindOrAddItem relies on null meaning "not found".
    Item = nullptr;
    for (int i = 0; i < List->GetChildCount(); ++i) {
        const IXMLNodePtr child = List->GetChild(i);
        if (MatchValues(child, Names, Values)) {
            Item = child;
            return;
        }
    }
}

void AddListItem(const IXMLNodePtr &List, const std::string &ElementName, IXMLNodePtr &Item, int ID,
                 const std::string &Descrizione)
{
    Item = List->AddChild(ElementName);
    // The item is already in the list when the children are counted, so the first automatic ID is
    // 1. An ID of 0 is taken as given; only a negative one asks for the count.
    Item->AddChild("ID")->SetAsInteger(ID >= 0 ? ID : List->GetChildCount());
    Item->AddChild("descrizione")->SetAsString(Descrizione);
}

void SetCelesteValue(const IXMLNodePtr &Node, const Variant &Value)
{
    switch (Value.Type()) {
    case VarType::Integer:
    case VarType::Int64: Node->SetAsInteger(Value.AsInteger()); break;
    case VarType::Double: Node->SetAsFloat(Value.AsFloat()); break;
    case VarType::Boolean: Node->SetAsBoolean(Value.AsBoolean()); break;
    case VarType::Empty:
    // Nothing is written, so the element FindOrAddItem has just created stays in the item without
    // a value.
    case VarType::Null: break;
    default: Node->SetAsString(Value.AsString()); break;
    }
}

// Only Names and Values decide a match. When an item is found, ID and Descrizione are ignored and
// the item keeps its own, so callers must read the ID from Item. A Null value never compares
// equal, so a key that holds one adds a new item at each call.
void FindOrAddItem(const IXMLNodePtr &List, const std::vector<std::string> &Names, const std::vector<Variant> &Values,
                   IXMLNodePtr &Item, int ID, const std::string &Descrizione, const std::string &ElementName)
{
    FindItem(List, Names, Values, Item);
    if (Item) return;
    AddListItem(List, ElementName, Item, ID, Descrizione);
    for (size_t i = 0; i < Names.size(); ++i) SetCelesteValue(Item->AddChild(Names[i]), Values[i]);
}

// ---------------------------------------------------------------------------
// Driver

std::string TExportCeleste::GetTreeName(int ID, const std::string &TableName) const
{
    // The table name is one of the writers' own constants, never outside input.
    const Variant v = db::LookupValue(Document->Connection, "SELECT Nome FROM " + TableName + " WHERE ID = ?", ID);
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

std::vector<int> TExportCeleste::CertificationIDs() const
{
    std::vector<int> r;
    // The fixed order keeps the " [1]" suffixes of equal tree names on the same certifications
    // from one run to the next.
    auto q = db::NewSQLQuery(Document->Connection, "SELECT ID FROM Certificazioni ORDER BY ID");
    q->Open();
    for (; !q->Eof(); q->Next()) r.push_back(q->FieldByName("ID").AsInteger());
    return r;
}

// The running total lives in the XML node itself, so a repeated call counts twice, and Attestato
// must already point at the document being built.
void TExportCeleste::AddToRisultato(const std::string &Name, double Value)
{
    const IXMLNodePtr n = Attestato->GetChild("risultati")->GetChild(Name);
    n->SetAsFloat(n->GetAsFloat() + Value);
}

void TExportCeleste::Execute(document::TDocument &ADocument)
{
    namespace fs = std::filesystem;
    // Set before anything else, because CertificationIDs and GetTreeName read the connection from
    // it.
    Document = &ADocument;
    ExportNonDispersing = false;
    std::string cartella;
    if (!UI.SelectFolder || !UI.SelectFolder(cartella, ExportNonDispersing)) return;

    // Every record must be in the calculated engine before anything is
    // written: a half-exported set of certificates is worse than none.
    const std::vector<int> ids = CertificationIDs();
    // Held for the whole run, since the steps below look up each certification in it. With no
    // records the engine is not required and the loop does not run.
    std::shared_ptr<engine::IUNIEngine> e;
    if (!ids.empty()) {
        e = Document->HasEngine() ? Document->GetEngine() : nullptr;
        if (!e) throw EWarning(kCelesteCalcoloMancante);
        for (int id : ids)
            if (!e->GetCertificazioni()->FindByID(id)) throw EWarning(kCelesteCalcoloMancante);
    }
    std::vector<std::string> nomi;
    for (int id : ids) nomi.push_back(GetTreeName(id));
    const std::vector<std::string> file = CelesteNomiFile(nomi);

    // One question covers all the files, and it comes before the first write, so a No leaves the
    // folder as it was.
    bool esiste = false;
    for (const std::string &f : file) esiste = esiste || fs::exists(fs::path(cartella) / f);
    if (esiste && !(UI.Confirm && UI.Confirm(kCelesteSovrascrivi))) return;

    auto job = [&](framework::IWaitCallback *wait) {
        for (size_t i = 0; i < ids.size(); ++i) {
            if (wait) wait->SetProgressText(nomi[i]);
            const int id = ids[i];
            const std::string path = (fs::path(cartella) / file[i]).string();
            // The step refers to this iteration's variables, so RunInWaitThread must not return
            // before it has finished. The XML document is freed at the end of each step, so the
            // documents do not pile up. An exception ends the loop, and the files saved before it
            // remain.
            auto step = [&] {
                const auto c = e->GetCertificazioni()->FindByID(id);
                std::unique_ptr<TXMLDocument> xml = BuildDocument(c);
                // Saved beside the target and renamed over it.
                xml->SaveToVariant(path);
            };
            if (UI.RunInWaitThread)
                UI.RunInWaitThread(step);
            else
                step();
            // The cast avoids an integer division, which would stay at 0 until the last file.
            // Three files give 33, 67 and 100.
            if (wait) wait->SetProgress(int(std::lround(100.0 * double(i + 1) / double(ids.size()))));
        }
    };
    if (UI.RunWait)
        UI.RunWait("Esportazione in corso...", ids.size() > 1, job);
    else
        job(nullptr);
    if (UI.Inform) UI.Inform(kCelesteEsportazioneRiuscita);
}

}  // namespace kelvo::certificates

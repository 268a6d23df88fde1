// The small test building of the editor made ready for the complete
// national certificate XML: the certificate linked to its unit, the export
// run through the national dialog's hook, the file read back, and xmllint's
// verdict on the whole file or on one section of it.
#pragma once

#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "editor/EdificioCalcolo.h"
#include "document/LayoutModel.h"
#include "lib/util/Exceptions.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace kelvo::certificates::prova {

using editor::testing::EdificioProva;

// SchemaSezione cuts this file up by its text lines, so the layout of the schema matters to the
// tests and not just its XML content.
const std::string kSchemaCompleto = std::string(KELVO_SOURCE_DIR) + "/data/xsd/APE2015completo-schema-v2.0.0.xsd";
// ValidaSezione puts this namespace on a section it cuts out, because in the whole file the
// section inherits it from the root and would lose it on its own.
const std::string kNamespace = "http://www.csi.it/sicee/siceeweb/xml/xmlapecompleto2015/data";

// The opening of the stream is not checked: a missing file reads as an empty string, so tests
// about absence ask the file system instead. Binary mode keeps the bytes as they were written.
inline std::string Leggi(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A floor-plan layout of given floor levels and ground level.
class LayoutProva : public layout::TKelvoLayoutStorage, public layout::TKelvoManager {
public:
    // A floor here is just an index and a level. It reports no rooms, so GetRoom has nothing to
    // return and throws.
    struct Piano : layout::TKelvoFloor {
        int I = 0;
        double Q = 0;
        int Index() const override { return I; }
        double Quota() const override { return Q; }
        int GetRoomCount() const override { return 0; }
        layout::TKelvoRoom &GetRoom(int) const override { throw EWarning("nessun locale"); }
    };
    // The levels are kept in the order given and are not sorted: {0, -3, 3} makes floors 0, 1 and
    // 2, with the lowest one in the middle.
    LayoutProva(std::vector<double> quote, double terreno) : FTerreno(terreno)
    {
        for (size_t i = 0; i < quote.size(); ++i) {
            FPiani.push_back(std::make_unique<Piano>());
            FPiani.back()->I = int(i);
            FPiani.back()->Q = quote[i];
        }
    }
    layout::TKelvoManager &Manager() override { return *this; }
    void Load() override {}
    void Save() override {}
    void LoadFromStream(std::istream &) override {}
    int GetFloorCount() const override { return int(FPiani.size()); }
    // The index is used unchecked and must lie between 0 and GetFloorCount() - 1.
    layout::TKelvoFloor &GetFloor(int index) const override { return *FPiani[index]; }
    double LivelloTerreno() const override { return FTerreno; }
    int GetSolaiCount() const override { return 0; }
    layout::TKelvoSolaio GetSolaio(int) const override { return {}; }
    void GetZoneTotals(int, double &area, double &volume) const override { area = volume = 0; }
    void Clear() override {}

private:
    std::vector<std::unique_ptr<Piano>> FPiani;
    double FTerreno;
};

class EsportazioneCompleta : public EdificioProva {
public:
    void SetUp() override
    {
        // The base fixture comes first, since the archive connection, the document and the IDs
        // used below are its members.
        EdificioProva::SetUp();
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        db::ExecSQLParams(archivio, "CREATE TABLE Regioni (ID INTEGER PRIMARY KEY, Nome TEXT)");
        // Tests that set Regione to 3 find this name in the exported file.
        db::ExecSQLParams(archivio, "INSERT INTO Regioni (ID, Nome) VALUES (3, 'Lombardia')");
        // Zone E of the technical archive heats from 15 October to 15 April.
        db::ExecSQLParams(archivio, "CREATE TABLE IF NOT EXISTS Periodi (Zona TEXT, GiornoInizio INTEGER, MeseInizio INTEGER, "
                                    "GiornoFine INTEGER, MeseFine INTEGER)");
        db::ExecSQLParams(archivio, "INSERT INTO Periodi VALUES ('E', 15, 10, 15, 4)");
        doc->Certificazioni.Locate("ID", certificazione);
        // The link is added only when the certificate has none, so a base building that already
        // carries one does not end up with two.
        if (Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({certificazione, subalterno}));
        // The building's plant heats and makes hot water only: its zone has
        // no cooling, as the format asks of a zone no generator cools.
        Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 1");
        // The room's floor as the certifier types it: the ground floor.
        Esegui("UPDATE Stanze SET Piano = 0");
        file = dir + "/completo.xml";
    }
    // Esporta does not calculate, so a test calls this first. The fatal assertion leaves only this
    // helper: after a failure the test itself goes on.
    void Calcola() { ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false)); }
    // Writes the file with the national dialog's hook; the XML read back.
    std::unique_ptr<TXMLDocument> Esporta(TEsportazioneXMLCompleto &e)
    {
        doc->Certificazioni.Locate("ID", certificazione);
        // The certificate is a member because the hook below uses it while Execute runs, and
        // because tests question it afterwards, even after an export that threw.
        attestato = std::make_unique<TAttestatoPrestazioneEnergetica2015>(*doc, 1);
        attestato->LoadData();
        e.OnCreateDocument = [this](TEsportazioneXMLCompleto *, TXMLDocument &xml) {
            attestato->MergeStandardXML(xml);
        };
        e.SchemaFile = kSchemaCompleto;
        e.ValidaSchema = valida;
        // An exception from here passes straight to the test; nothing is read back and ns keeps
        // its earlier value.
        e.Execute(*doc, file, 0);
        auto xml = std::make_unique<TXMLDocument>();
        xml->LoadFromBytes(Leggi(file), file);
        // XPath matches an unprefixed name only with elements in no namespace, so the file's
        // default namespace is bound to the prefix ns, which P then adds to the paths.
        ns = xml->EnsureRoot()->LookupNamespace("");
        if (!ns.empty()) xml->SetSelectionNamespaces("xmlns:ns=\"" + ns + "\"");
        return xml;
    }
    std::unique_ptr<TXMLDocument> Esporta()
    {
        TEsportazioneXMLCompleto e;
        return Esporta(e);
    }
    // A path written with "ns:" before each step when the file has a namespace.
    std::string P(const std::string &path) const
    {
        if (ns.empty()) return path;
        // "/documento/datiCalcolo" becomes "/ns:documento/ns:datiCalcolo". A "*" step is no letter
        // and stays as it is.
        return std::regex_replace(path, std::regex("/([A-Za-z])"), "/ns:$1");
    }
    IXMLNodeListPtr Nodi(TXMLDocument &xml, const std::string &path) { return xml.SelectNodes(P(path)); }
    std::string Testo(TXMLDocument &xml, const std::string &path)
    {
        const IXMLNodeListPtr l = Nodi(xml, path);
        return l->GetCount() ? l->GetItem(0)->GetText() : std::string("<none>");
    }
    // The names come in file order, so comparing them with a list checks the sequence as well as
    // the presence of the elements.
    static std::vector<std::string> Figli(const IXMLNodePtr &n)
    {
        std::vector<std::string> r;
        for (int i = 0; i < n->GetChildCount(); ++i) r.push_back(n->GetChild(i)->GetName());
        return r;
    }

    // The schema with the declaration of one child of datiCalcolo made global.
    static std::string SchemaSezione(const std::string &sezione, const std::string &cartella)
    {
        // The work is done on lines of text. The searches stop only at a match, so the section
        // must be declared under datiCalcolo with the exact indentation of cercata.
        std::istringstream in(Leggi(kSchemaCompleto));
        std::vector<std::string> righe;
        for (std::string r; std::getline(in, r);) righe.push_back(r);
        size_t calcolo = 0;
        while (righe[calcolo].find("<xs:element name=\"datiCalcolo\">") == std::string::npos) ++calcolo;
        // Starting from datiCalcolo passes over an element of the same name declared earlier in
        // the schema.
        size_t inizio = calcolo;
        const std::string cercata = "\t\t\t\t\t\t\t<xs:element name=\"" + sezione + "\"";
        while (righe[inizio].rfind(cercata, 0) != 0) ++inizio;
        std::vector<std::string> blocco;
        // Counts the xs:element tags still open. An opening tag adds one and a self-closed tag
        // adds nothing, so a section declared on one self-closed line ends at depth 0 after that
        // line.
        int profondita = 0;
        for (size_t i = inizio; i < righe.size(); ++i) {
            const std::string &r = righe[i];
            blocco.push_back(r);
            for (size_t p = r.find("<xs:element"); p != std::string::npos; p = r.find("<xs:element", p + 1))
                if (r.find("/>", p) == std::string::npos || r.find("/>", p) > r.find('>', p)) ++profondita;
            for (size_t p = r.find("</xs:element>"); p != std::string::npos; p = r.find("</xs:element>", p + 1))
                --profondita;
            if (profondita <= 0) break;
        }
        // From the first top-level type up to the closing tag everything is copied, so that the
        // types named in the section can be resolved.
        size_t tipi = 0;
        while (!std::regex_search(righe[tipi], std::regex("^\t<xs:(complexType|simpleType) name="))) ++tipi;
        size_t fine = righe.size() - 1;
        while (righe[fine].find("</xs:schema>") == std::string::npos) --fine;
        std::ostringstream out;
        // These six lines must hold the opening xs:schema tag, since nothing else writes one.
        for (size_t i = 0; i < 6; ++i) out << righe[i] << "\n";
        for (const auto &r : blocco) out << r << "\n";
        for (size_t i = tipi; i < fine; ++i) out << righe[i] << "\n";
        out << "</xs:schema>\n";
        const std::string nome = cartella + "/sezione-" + sezione + ".xsd";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before xmllint opens it.
        std::ofstream(nome) << out.str();
        return nome;
    }
    // xmllint's verdict on one section of the written file; empty when valid.
    std::string ValidaSezione(const std::string &sezione)
    {
        const std::string testo = Leggi(file);
        size_t da = testo.find("<datiCalcolo>");
        // The rooms inside fabbricato have zone elements of their own; the section of that name is
        // looked for after them.
        if (sezione == "zone") da = testo.find("</fabbricato>", da);
        const size_t a = testo.find("<" + sezione + ">", da), b = testo.find("</" + sezione + ">", da);
        if (a == std::string::npos || b == std::string::npos) return "section " + sezione + " not found";
        // A closing tag is three characters longer than its name: "</info>" has 7 for the 4 of
        // "info".
        std::string parte = testo.substr(a, b + sezione.size() + 3 - a);
        parte.insert(sezione.size() + 1, " xmlns=\"" + kNamespace + "\"");
        const std::string nome = dir + "/sezione-" + sezione + ".xml";
        std::ofstream(nome) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>" << parte;
        const std::string cmd =
            "xmllint --noout --schema '" + SchemaSezione(sezione, dir) + "' '" + nome + "' 2>&1";
        std::string out;
        if (FILE *p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) out += buf;
            // The exit status decides, not the output, because xmllint prints a line for a valid
            // file too.
            if (pclose(p) == 0) return {};
        }
        // A silent failure, or a pipe that did not open, still gives text, so it cannot pass for a
        // valid section.
        return out.empty() ? "xmllint failed" : out;
    }
    // Returns the highest ID after the insertion. Callers pass 0 for whichever of lambda and
    // conduttanza does not describe the material; the material's own thickness is fixed at 10.
    int Materiale(const std::string &nome, double lambda, double conduttanza, int categoria)
    {
        Esegui("INSERT INTO Materiali (Nome, Categoria, Lambda, Conduttanza, Spessore, CaloreSpecifico, Densita, "
               "Scenario) VALUES (?, ?, ?, ?, 10, 1000, 2000, 0)",
               Variant::Array({Variant(nome), Variant(categoria), Variant(lambda), Variant(conduttanza)}));
        return Valore("SELECT Max(ID) FROM Materiali").AsInteger();
    }
    // Names live in Tree, where a room's surface can have the same name as a structure; the join
    // keeps to entries that are structures.
    int Struttura(const std::string &nome)
    {
        return Valore("SELECT Strutture.ID FROM Strutture INNER JOIN Tree ON Strutture.ID = Tree.ID WHERE Tree.Nome = ?",
                      Variant(nome))
            .AsInteger();
    }

    // xmllint's verdict on the whole written file; empty when valid.
    std::string Xmllint(const std::string &schema) const
    {
        const std::string cmd = "xmllint --noout --schema '" + schema + "' '" + file + "' 2>&1";
        std::string out;
        if (FILE *p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) out += buf;
            if (pclose(p) == 0) return {};
        }
        return out.empty() ? "xmllint failed" : out;
    }

    std::unique_ptr<TAttestatoPrestazioneEnergetica2015> attestato;
    // ns is empty until an export has been read back, and P then leaves paths unprefixed.
    std::string file, ns;
    // The export checks the whole file against the schema before writing.
    bool valida = false;
};

} // namespace kelvo::certificates::prova

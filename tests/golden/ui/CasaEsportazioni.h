#pragma once
// More of the detached house's outputs: the figures of the engine files its
// saved project keeps (each calculation's certificate: needs, energies and
// indices month by month, and the engine's messages), and what the house
// writes as a Piemonte project, Alessandria being in Piemonte: the project
// with the regional method and calculated anew, its certificate's complete
// XML, the only XML the certificate offers there, checked against the
// complete format's schema (data/xsd/APE2015completo-schema-v2.0.0.xsd).

#include "GoldenProgetto.h"

#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "editor/EdificioCalcolo.h"
#include "editor/MetodoCalcoloRegole.h"
#include "engine/core/Errors.h"

namespace kelvo::golden {

namespace esportazioni {

inline std::string Cifre(const std::string &testo)
{
    char *fine = nullptr;
    const double v = std::strtod(testo.c_str(), &fine);
    if (testo.empty() || !fine || *fine) return testo;
    char b[40];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

inline std::vector<IXMLNodePtr> Elementi(const IXMLNodePtr &n)
{
    std::vector<IXMLNodePtr> figli;
    for (int i = 0; i < n->GetChildCount(); ++i)
        if (const IXMLNodePtr f = n->GetChild(i); f && !f->GetName().empty() && f->GetName()[0] != '#') figli.push_back(f);
    return figli;
}

// One line per value, its path from the certificate; a month series (any
// group of plain values) on one line, its values in order.
inline void Appiattisci(const IXMLNodePtr &n, const std::string &percorso, std::string &out)
{
    const std::vector<IXMLNodePtr> figli = Elementi(n);
    if (figli.empty()) {
        out += percorso + " = " + Cifre(n->GetText()) + "\n";
        return;
    }
    bool foglie = figli.size() > 1;
    for (const IXMLNodePtr &f : figli) foglie = foglie && Elementi(f).empty();
    if (foglie) {
        std::string riga;
        for (const IXMLNodePtr &f : figli) riga += " " + f->GetName() + "=" + Cifre(f->GetText());
        out += percorso + ":" + riga + "\n";
        return;
    }
    for (const IXMLNodePtr &f : figli) Appiattisci(f, percorso + "/" + f->GetName(), out);
}

} // namespace esportazioni

// The certificate's figures of every engine file of the saved project, and
// the messages of its calculation.
inline void FigureMotore(ConfrontoProgetto &c, framework::TDocumentBase &doc)
{
    std::string out;
    for (const std::string &file : FileMotori(doc)) {
        TXMLDocument xml;
        xml.LoadFromBytes(LeggiFile(file), file);
        const IXMLNodePtr radice = xml.EnsureRoot();
        out += "[" + fs::path(file).filename().string() + "]\n";
        // The engine's messages, each once with the items it names.
        if (const IXMLNodePtr errori = radice->FindChild("Errors")) {
            std::vector<std::pair<int, std::string>> messaggi;
            for (const IXMLNodePtr &e : esportazioni::Elementi(errori)) {
                if (!e->FindChild("Code")) continue;
                const int codice = e->FindChild("Code")->GetAsInteger();
                const std::string dato = e->FindChild("Data") ? e->FindChild("Data")->GetText() : std::string();
                auto it = std::find_if(messaggi.begin(), messaggi.end(), [&](const auto &m) { return m.first == codice; });
                if (it == messaggi.end()) messaggi.emplace_back(codice, dato);
                else it->second += ", " + dato;
            }
            for (const auto &[codice, dati] : messaggi) {
                const engine::TUNIErrorCode *m = engine::FindUNIErrorCode(codice);
                out += "Messaggio " + std::to_string(codice) + " (" + dati + "): " + (m ? m->Message : "") + "\n";
            }
        }
        if (const IXMLNodePtr certificazioni = radice->FindChild("Certificazioni"))
            for (int i = 0; i < certificazioni->GetChildCount(); ++i) {
                const IXMLNodePtr certificato = certificazioni->GetChild(i);
                if (certificato->GetName() == "Certificazione") esportazioni::Appiattisci(certificato, "Certificazione", out);
            }
    }
    c.Confronta("motore.txt", out);
}

// The house as a Piemonte project: the saved project, opened from a copy,
// given the regional method on its method page and calculated; its
// certificate's complete XML, compared with its golden. The house itself
// stays national.
inline void EsportazioniPiemonte(ConfrontoProgetto &c, const std::string &cartella)
{
    framework::TDocsManager &manager = framework::ui::GetDocsManager();
    const std::string file = cartella + "/piemonte.kvdoc3";
    fs::copy_file(cartella + "/" + c.kProgetto, file, fs::copy_options::overwrite_existing);
    framework::TDocumentBase *aperto = manager.OpenDocument(file);
    QVERIFY(aperto);
    struct Chiudi {
        framework::TDocsManager &m;
        framework::TDocumentBase *&d;
        ~Chiudi() { m.CloseDocument(d); }
    } chiudi{manager, aperto};
    auto *doc = dynamic_cast<document::TDocument *>(aperto);
    QVERIFY(doc);
    doc->DatiGenerali.Edit();
    doc->DatiGenerali.FieldByName("MetodoCalcolo").SetAsInteger(4);
    editor::ScriviMetodoCalcolo(*doc, [](const std::string &) { return true; }, nullptr);
    doc->DatiGenerali.Post();
    editor::EseguiCalcolo(*doc, nullptr, false);

    const Variant certificazione = db::LookupValue(doc->Connection, "SELECT Max(ID) FROM Certificazioni");
    if (!doc->Certificazioni.Active()) doc->Certificazioni.Open();
    QVERIFY(doc->Certificazioni.Locate("ID", certificazione));
    certificates::TAttestatoPrestazioneEnergetica2015 ape(*doc, 1);
    ape.LoadData();
    QVERIFY(ape.CanExportCompleteXML() && !ape.CanExportStandardXML());
    // As the dialog's "Esporta XML Esteso ..." writes it.
    certificates::TEsportazioneXMLCompleto esportazione;
    const std::string schema = std::string(KELVO_SOURCE_DIR) + "/data/xsd/APE2015completo-schema-v2.0.0.xsd";
    esportazione.SchemaFile = schema;
    esportazione.OnCreateDocument = [&](certificates::TEsportazioneXMLCompleto *, TXMLDocument &xml) {
        ape.MergeStandardXML(xml);
    };
    const std::string xml = cartella + "/ape2015-completo.xml";
    QVERIFY(doc->Certificazioni.Locate("ID", certificazione));
    esportazione.Execute(*doc, xml, 0);
    const std::string lint = Comando("xmllint --noout --schema '" + schema + "' '" + xml + "' 2>&1; echo rc=$?");
    QVERIFY2(lint.find("rc=0") != std::string::npos, lint.c_str());
    // Indented, so that a change reads as a diff of its elements.
    c.Confronta("ape2015-completo-piemonte.xml", Comando("xmllint --format '" + xml + "' 2>&1"));
}

// Both, after the project was saved.
inline void EsportazioniCasa(ConfrontoProgetto &c, document::TDocument &doc, const std::string &cartella)
{
    FigureMotore(c, doc);
    EsportazioniPiemonte(c, cartella);
}

} // namespace kelvo::golden

#pragma once
// More of the detached house's outputs: what the house writes as a Piemonte
// project, Alessandria being in Piemonte: the project with the regional
// method and calculated anew, its certificate's complete XML, the only XML
// the certificate offers there, checked against the complete format's schema
// (data/xsd/APE2015completo-schema-v2.0.0.xsd).

#include "GoldenProgetto.h"

#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "editor/EdificioCalcolo.h"
#include "editor/MetodoCalcoloRegole.h"

namespace kelvo::golden {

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

// After the project was saved.
inline void EsportazioniCasa(ConfrontoProgetto &c, document::TDocument &, const std::string &cartella)
{
    EsportazioniPiemonte(c, cartella);
}

} // namespace kelvo::golden

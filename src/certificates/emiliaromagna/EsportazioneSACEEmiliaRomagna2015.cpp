/*
 * Prepares the register file for the complete export: a temporary copy of the schema receives the
 * configured namespace, and a hook builds the frame of the new document. The namespace is read
 * first, the schema object is built from it, and both then go to the export. The schema object and
 * the hook must get the same namespace, or the document would not match the schema it is checked
 * against.
 */
#include "EsportazioneSACEEmiliaRomagna2015.h"

#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "framework/IniFile.h"
#include "framework/PathUtils.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace kelvo::certificates::emiliaromagna {

namespace {
// The target namespace the shipped schema carries in place of the setting.
constexpr const char *kSegnapostoNamespaceSACE = "urn:kelvo:sace-namespace";
}  // namespace

std::string LeggiNamespaceSACEER(const framework::TIniFile &Ini)
{
    return Trim(Ini.ReadString(kSezioneSACE, kChiaveNamespaceSACE, ""));
}

std::string SchemaSACEProgrammaER()
{
    return framework::TPathUtils::ApplicationFolder() + "/xsd/sace-cert2016.xsd";
}

TSchemaSACEER::TSchemaSACEER(const std::string &Schema, const std::string &NamespaceURI)
{
    // Checked before any file is touched: an empty value would otherwise replace the placeholder
    // and leave the schema without a target namespace.
    if (NamespaceURI.empty())
        throw EWarning("L'indirizzo dello spazio dei nomi SACE non è impostato: il file non può essere scritto");
    // The URI goes into an attribute: refuse what would change the schema's markup.
    if (NamespaceURI.find_first_of("\"<>&'") != std::string::npos)
        throw EWarning("L'indirizzo dello spazio dei nomi SACE non è valido: " + NamespaceURI);
    std::ifstream in(Schema, std::ios::binary);
    if (!in) throw EWarning("Schema del file SACE non trovato: " + Schema);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string testo = ReplaceAll(s.str(), kSegnapostoNamespaceSACE, NamespaceURI);
    FFile = NewTempFileName();
    std::ofstream out(FFile, std::ios::binary | std::ios::trunc);
    out << testo;
    out.close();
    // Closing flushes the buffer, so a full disk may show only now. The destructor does not run
    // when a constructor throws, so the temporary file is removed here.
    if (!out) {
        std::remove(FFile.c_str());
        throw EWarning("Impossibile preparare lo schema del file SACE");
    }
}

TSchemaSACEER::~TSchemaSACEER()
{
    if (!FFile.empty()) std::remove(FFile.c_str());
}

void PreparaEsportazioneSACEER(TEsportazioneXMLCompleto &Esportazione, TXMLDocument &SACE,
                               const std::string &NamespaceURI, const TSchemaSACEER &Schema)
{
    Esportazione.SchemaFile = Schema.File();
    Esportazione.ValidaSchema = true;
    // The hook is only stored here and runs later, so it keeps its own copy of the namespace but
    // refers to the caller's SACE document.
    Esportazione.OnCreateDocument = [&SACE, NamespaceURI](TEsportazioneXMLCompleto *, TXMLDocument &xml) {
        xml.RootName = "Cert2016";
        xml.RootNamespace = NamespaceURI;
        const IXMLNodePtr root = xml.EnsureRoot();
        const IXMLNodePtr certificato = SACE.EnsureRoot()->FindChild("Certificato");
        if (!certificato) throw EWarning("Certificato SACE non disponibile");
        xml.AppendNode(certificato, root, true);
    };
}

}  // namespace kelvo::certificates::emiliaromagna

#pragma once
// The Emilia-Romagna register file through the complete export: the root
// "Cert2016" in the register's namespace, the register certificate first,
// then the calculation data; the whole file is checked against the
// register's schema (never the national one) before anything is written.

#include <string>

namespace kelvo::framework {
class TIniFile;
}
namespace kelvo {
class TXMLDocument;
}

namespace kelvo::certificates {
class TEsportazioneXMLCompleto;
}

namespace kelvo::certificates::emiliaromagna {

// The register's namespace URI, a setting ("settings.ini", section "SACE",
// key "Namespace"); empty until the user sets it.
inline constexpr const char *kSezioneSACE = "SACE";
inline constexpr const char *kChiaveNamespaceSACE = "Namespace";
std::string LeggiNamespaceSACEER(const framework::TIniFile &Ini);

// The register's schema with its target namespace set to the URI, in a
// temporary file removed with the object.
class TSchemaSACEER {
public:
    // Schema: the shipped "sace-cert2016.xsd". EWarning when it cannot be read.
    TSchemaSACEER(const std::string &Schema, const std::string &NamespaceURI);
    ~TSchemaSACEER();
    TSchemaSACEER(const TSchemaSACEER &) = delete;
    TSchemaSACEER &operator=(const TSchemaSACEER &) = delete;
    const std::string &File() const { return FFile; }

private:
    std::string FFile;
};

// The shipped schema beside the program.
std::string SchemaSACEProgrammaER();

// Sets the export's frame hook and schema: the new document gets the root
// "Cert2016" in the namespace and a copy of the register certificate's
// "Certificato" first. The SACE document and the schema must outlive the export.
void PreparaEsportazioneSACEER(TEsportazioneXMLCompleto &Esportazione, TXMLDocument &SACE,
                               const std::string &NamespaceURI, const TSchemaSACEER &Schema);

}  // namespace kelvo::certificates::emiliaromagna

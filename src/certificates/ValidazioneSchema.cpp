#include "certificates/ValidazioneSchema.h"

#include "lib/util/Exceptions.h"
#include "lib/xml/XMLDocument.h"

#include <libxml/xmlschemas.h>

namespace kelvo::certificates {

std::vector<std::string> ErroriSchema(const std::string &Testo, const std::string &SchemaFile, size_t Max)
{
    std::vector<std::string> errors;
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(SchemaFile.c_str());
    xmlSchemaPtr schema = pc ? xmlSchemaParse(pc) : nullptr;
    if (pc) xmlSchemaFreeParserCtxt(pc);
    if (!schema) throw EWarning("Schema XML non disponibile: " + SchemaFile);
    struct TRaccolta {
        std::vector<std::string> *List;
        size_t Max;
    } raccolta{&errors, Max};
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(
        vc,
        [](void *ctx, xmlErrorPtr err) {
            auto *r = static_cast<TRaccolta *>(ctx);
            if (r->List->size() < r->Max && err && err->message) {
                std::string m = err->message;
                while (!m.empty() && (m.back() == '\n' || m.back() == '\r')) m.pop_back();
                r->List->push_back(m);
            }
        },
        &raccolta);
    // Checked as it will be read back: through its text.
    TXMLDocument copy;
    copy.LoadFromBytes(Testo, "");
    const int rc = xmlSchemaValidateDoc(vc, copy.GetDOM());
    xmlSchemaFreeValidCtxt(vc);
    xmlSchemaFree(schema);
    if (rc != 0 && errors.empty()) errors.push_back("Documento non valido");
    return errors;
}

} // namespace kelvo::certificates

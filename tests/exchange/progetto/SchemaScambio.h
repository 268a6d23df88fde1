#pragma once
// Validates an exchange document against the project's schema of its kind
// (data/xsd): the errors libxml2 reports, empty when the document conforms.

#include "TestPaths.h"
#include "lib/xml/XMLDocument.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <sstream>
#include <string>

namespace kelvo::exchange::testing {

inline std::string ErroriSchemaScambio(TXMLDocument &Documento, const std::string &Schema)
{
    std::ostringstream out;
    Documento.SaveToStream(out);
    const std::string testo = out.str();
    const std::string file = std::string(KELVO_SOURCE_DIR) + "/data/xsd/" + Schema;
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(file.c_str());
    xmlSchemaPtr schema = pc ? xmlSchemaParse(pc) : nullptr;
    if (pc) xmlSchemaFreeParserCtxt(pc);
    if (!schema) return "schema not readable: " + file;
    std::string errori;
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(
        vc,
        [](void *ctx, xmlErrorPtr err) {
            if (err && err->message) *static_cast<std::string *>(ctx) += err->message;
        },
        &errori);
    xmlDocPtr doc = xmlReadMemory(testo.data(), int(testo.size()), "scambio.xml", nullptr, XML_PARSE_NONET);
    if (!doc) errori += "not well-formed";
    else if (xmlSchemaValidateDoc(vc, doc) != 0 && errori.empty()) errori = "not valid";
    if (doc) xmlFreeDoc(doc);
    xmlSchemaFreeValidCtxt(vc);
    xmlSchemaFree(schema);
    return errori;
}

} // namespace kelvo::exchange::testing

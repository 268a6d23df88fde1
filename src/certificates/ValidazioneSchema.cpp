#include "certificates/ValidazioneSchema.h"

#include "lib/util/Exceptions.h"
#include "lib/xml/XMLDocument.h"

#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <regex>

namespace kelvo::certificates {

namespace {

// What a schema type asks for, in the words of the certificate's user.
std::string TipoAtteso(const std::string &Tipo)
{
    const std::string t = Tipo.rfind("xs:", 0) == 0 ? Tipo.substr(3) : Tipo;
    if (t == "decimal" || t == "double" || t == "float") return "atteso un numero con il punto decimale";
    if (t == "integer" || t == "int" || t == "long" || t == "short" || t == "byte" || t == "unsignedByte" ||
        t == "unsignedInt" || t == "unsignedShort" || t == "unsignedLong" || t == "nonNegativeInteger" ||
        t == "positiveInteger")
        return "atteso un numero intero";
    if (t == "date") return "attesa una data aaaa-mm-gg";
    if (t == "dateTime") return "attese data e ora";
    if (t == "boolean") return "atteso 0 o 1";
    return "tipo atteso " + t;
}

std::string ValoreTesto(const std::string &v)
{
    return v.empty() ? std::string("valore vuoto") : "valore \"" + v + "\"";
}

// "( a, b )" or "one of ( a, b )" of a libxml2 line: the names alone.
std::string Elenco(std::string s)
{
    static const std::regex ns(R"(\{[^}]*\})");
    s = std::regex_replace(s, ns, "");
    while (!s.empty() && (s.front() == ' ' || s.front() == '(')) s.erase(s.begin());
    while (!s.empty() && (s.back() == ' ' || s.back() == ')' || s.back() == '.')) s.pop_back();
    return s;
}

} // namespace

std::string MessaggioSchema(const std::string &Messaggio, const std::string &Elemento, const std::string *Valore)
{
    std::string elemento = Elemento, resto = Messaggio;
    std::smatch m;
    static const std::regex testa(R"(^Element '([^']*)'(?:, attribute '[^']*')?: (.*)$)");
    if (std::regex_match(Messaggio, m, testa)) {
        if (elemento.empty()) elemento = m[1];
        resto = m[2];
    }
    // A qualified name as libxml2 writes it: "{namespace}name".
    if (const size_t chiusa = elemento.find('}'); elemento.rfind('{', 0) == 0 && chiusa != std::string::npos)
        elemento = elemento.substr(chiusa + 1);
    const auto valore = [&](const std::string &citato) { return ValoreTesto(Valore ? *Valore : citato); };

    static const std::regex lunghezza(R"(\[facet 'length'\] The value (?:'(.*)' )?has a length of '(\d+)'; this differs from the allowed length of '(\d+)'.*)");
    static const std::regex minima(R"(\[facet 'minLength'\] The value (?:'(.*)' )?has a length of '(\d+)'; this underruns the allowed minimum length of '(\d+)'.*)");
    static const std::regex massima(R"(\[facet 'maxLength'\] The value (?:'(.*)' )?has a length of '(\d+)'; this exceeds the allowed maximum length of '(\d+)'.*)");
    static const std::regex formato(R"(\[facet 'pattern'\] The value '(.*)' is not accepted by the pattern '(.*)'.*)");
    static const std::regex insieme(R"(\[facet 'enumeration'\] The value '(.*)' is not an element of the set \{(.*)\}.*)");
    static const std::regex minimo(R"(\[facet '(minInclusive|minExclusive)'\] The value '(.*)' is less than (?:or equal to )?the minimum value allowed \('(.*)'\).*)");
    static const std::regex massimo(R"(\[facet '(maxInclusive|maxExclusive)'\] The value '(.*)' is greater than (?:or equal to )?the maximum value allowed \('(.*)'\).*)");
    static const std::regex decimali(R"(\[facet 'fractionDigits'\] The value '(.*)' has more fractional digits than are allowed \('(\d+)'\).*)");
    static const std::regex cifre(R"(\[facet 'totalDigits'\] The value '(.*)' has more digits than are allowed \('(\d+)'\).*)");
    static const std::regex tipo(R"('(.*)' is not a valid value of the (?:local )?(?:atomic|list|union) type(?: '(.*)')?.*)");
    static const std::regex inatteso(R"(This element is not expected\.(?: Expected is (?:one of )?(.*))?)");
    static const std::regex mancanti(R"(Missing child element\(s\)\.(?: Expected is (?:one of )?(.*))?)");
    std::string testo;
    if (std::regex_match(resto, m, lunghezza))
        testo = valore(m[1]) + ", attesi " + m[3].str() + " caratteri";
    else if (std::regex_match(resto, m, minima))
        testo = valore(m[1]) + ", attesi almeno " + m[3].str() + " caratteri";
    else if (std::regex_match(resto, m, massima))
        testo = valore(m[1]) + ", ammessi al massimo " + m[3].str() + " caratteri";
    else if (std::regex_match(resto, m, formato))
        testo = valore(m[1]) + " nel formato non ammesso (atteso " + m[2].str() + ")";
    else if (std::regex_match(resto, m, insieme))
    {
        // libxml2 may print a member of the set as '' (it does so for "0"): the set is then left out.
        const std::string set = m[2].str();
        testo = valore(m[1]) + " non ammesso" +
                (set.find("''") != std::string::npos ? std::string()
                                                     : " (ammessi " + std::regex_replace(set, std::regex("'"), "") + ")");
    }
    else if (std::regex_match(resto, m, minimo))
        testo = valore(m[2]) + (m[1] == "minExclusive" ? ", deve essere maggiore di " : ", minimo ammesso ") + m[3].str();
    else if (std::regex_match(resto, m, massimo))
        testo = valore(m[2]) + (m[1] == "maxExclusive" ? ", deve essere minore di " : ", massimo ammesso ") + m[3].str();
    else if (std::regex_match(resto, m, decimali))
        testo = valore(m[1]) + ", ammessi al massimo " + m[2].str() + " decimali";
    else if (std::regex_match(resto, m, cifre))
        testo = valore(m[1]) + ", ammesse al massimo " + m[2].str() + " cifre";
    else if (std::regex_match(resto, m, tipo))
        testo = valore(m[1]) + (m[2].matched ? " non valido, " + TipoAtteso(m[2]) : std::string(" non valido per il tipo del dato"));
    else if (std::regex_match(resto, m, inatteso))
        testo = m[1].matched ? "elemento non previsto in questa posizione, atteso " + Elenco(m[1])
                             : std::string("elemento non previsto in questa posizione");
    else if (std::regex_match(resto, m, mancanti))
        testo = m[1].matched ? "mancano elementi, atteso " + Elenco(m[1]) : std::string("mancano elementi");
    else if (resto.find("Character content other than whitespace is not allowed") != std::string::npos)
        testo = "testo non ammesso in un elemento che contiene solo altri elementi";
    else if (resto.find("No matching global declaration") != std::string::npos)
        testo = "elemento radice non previsto dal formato";
    else
        testo = (Valore ? ValoreTesto(*Valore) + " non " : std::string("non ")) + "conforme allo schema del formato";
    return elemento.empty() ? testo : "Elemento " + elemento + ": " + testo;
}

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
            if (r->List->size() >= r->Max || !err || !err->message) return;
            std::string m = err->message;
            while (!m.empty() && (m.back() == '\n' || m.back() == '\r')) m.pop_back();
            std::string nome;
            std::string valore;
            bool conValore = false;
            if (auto *node = static_cast<xmlNodePtr>(err->node); node && node->type == XML_ELEMENT_NODE) {
                nome = reinterpret_cast<const char *>(node->name);
                // The text of a leaf element is the value at fault.
                bool foglia = true;
                for (xmlNodePtr c = node->children; c; c = c->next)
                    if (c->type == XML_ELEMENT_NODE) foglia = false;
                if (foglia) {
                    xmlChar *t = xmlNodeGetContent(node);
                    valore = t ? reinterpret_cast<const char *>(t) : "";
                    if (t) xmlFree(t);
                    conValore = true;
                }
            }
            r->List->push_back(MessaggioSchema(m, nome, conValore ? &valore : nullptr));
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

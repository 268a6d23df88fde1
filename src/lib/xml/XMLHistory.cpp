#include "lib/xml/XMLHistory.h"

#include <libxml/tree.h>

namespace kelvo {

int32_t TXMLMapTable::GetID(const void *node)
{
    auto it = FIds.find(node);
    if (it != FIds.end()) return it->second;
    const int32_t id = ++FCounter;
    FIds.emplace(node, id);
    FNodes[id] = node;
    return id;
}

const void *TXMLMapTable::FindNode(int32_t id) const
{
    auto it = FNodes.find(id);
    return it == FNodes.end() ? nullptr : it->second;
}

void TXMLMapTable::Clear()
{
    FIds.clear();
    FNodes.clear();
    FCounter = 0;
}

void TXMLHistory::Clear()
{
    FRecords.clear();
    FIdentities.Clear();
}

static std::string NodeXml(xmlNodePtr node)
{
    std::string out;
    xmlBufferPtr buf = xmlBufferCreate();
    if (!buf) return out;
    if (xmlNodeDump(buf, node->doc, node, 0, 0) >= 0)
        out.assign(reinterpret_cast<const char *>(xmlBufferContent(buf)), size_t(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    return out;
}

static std::string AttributeXml(xmlAttrPtr attr)
{
    std::string name;
    if (attr->ns && attr->ns->prefix) name = reinterpret_cast<const char *>(attr->ns->prefix) + std::string(":");
    name += reinterpret_cast<const char *>(attr->name);
    std::string value;
    if (xmlChar *v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr))) {
        value = reinterpret_cast<const char *>(v);
        xmlFree(v);
    }
    std::string quoted;
    for (char c : value) {
        switch (c) {
        case '&': quoted += "&amp;"; break;
        case '<': quoted += "&lt;"; break;
        case '"': quoted += "&quot;"; break;
        default: quoted += c;
        }
    }
    return name + "=\"" + quoted + "\"";
}

void TXMLHistory::AddNodeRecord(uint8_t kind, _xmlNode *element)
{
    if (!FRecording) return;
    TXMLEditRecord r;
    r.Kind = kind;
    if (element) {
        r.Node = FIdentities.GetID(element);
        r.Parent = FIdentities.GetID(element->parent);
        r.NextSibling = FIdentities.GetID(element->next);
        r.Xml = NodeXml(element);
    }
    FRecords.push_back(std::move(r));
}

void TXMLHistory::AddAttributeRecord(uint8_t kind, _xmlNode *owner, _xmlAttr *attribute)
{
    if (!FRecording) return;
    TXMLEditRecord r;
    r.Kind = kind;
    if (owner && attribute) {
        r.Node = FIdentities.GetID(attribute);
        r.Parent = FIdentities.GetID(owner);
        r.NextSibling = FIdentities.GetID(nullptr);
        r.Xml = AttributeXml(attribute);
    }
    FRecords.push_back(std::move(r));
}

} // namespace kelvo

#pragma once
// Finding the elements of a scenario results file by identifier. The file
// writes every value as a child element, "id" included; files of earlier
// writers carry "id" as an attribute, which is still read where an element
// has no such child.

#include "lib/xml/XMLDocument.h"

#include <charconv>
#include <string>

namespace kelvo::scenarios {

// The integer of an identifier text; nothing else (empty, "2x") reads 0.
inline int IdentificativoNodo(const std::string &Text)
{
    int value = 0;
    const char *end = Text.data() + Text.size();
    auto [ptr, ec] = std::from_chars(Text.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

// The element's identifier: its child "id", else its attribute "id"; false
// when it has neither. Creates nothing.
inline bool IdentificativoElemento(const IXMLNodePtr &Node, int &ID)
{
    if (IXMLNodePtr id = Node->FindChild("id")) {
        ID = IdentificativoNodo(id->GetText());
        return true;
    }
    if (!Node->HasAttribute("id")) return false;
    ID = IdentificativoNodo(Node->GetAttribute("id")->GetText());
    return true;
}

// The first child of Parent named Name whose identifier is ID; nullptr when
// none (or Parent is nullptr).
inline IXMLNodePtr FindNodoScenari(const IXMLNodePtr &Parent, const char *Name, int ID)
{
    if (!Parent) return nullptr;
    const int count = Parent->GetChildCount();
    for (int i = 0; i < count; ++i) {
        IXMLNodePtr child = Parent->GetChild(i);
        int value = 0;
        if (child && child->GetName() == Name && IdentificativoElemento(child, value) && value == ID) return child;
    }
    return nullptr;
}

} // namespace kelvo::scenarios

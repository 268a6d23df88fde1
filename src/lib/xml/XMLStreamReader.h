#pragma once
// A forward-only XML reader: the nodes of a document are visited in order as
// they are parsed, and only the open elements are kept, so that a large
// document is never held as a tree. Texts read as TXMLDocument gives them
// (whitespace-only text dropped except under xml:space="preserve"; an
// element's text is all the text below it), and a document TXMLDocument
// refuses is refused with its message. A document with a DTD is read through
// TXMLDocument, whose tree holds its entities expanded.

#include "lib/xml/XMLDocument.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;
struct _xmlParserCtxt;

namespace kelvo {

namespace xmlimpl {
struct TXMLEvent;
struct TXMLScope;
} // namespace xmlimpl

// The document is not well-formed: the message TXMLDocument gives for it.
class EXMLMalformed : public EXMLError {
public:
    using EXMLError::EXMLError;
};

enum class TXMLReadKind : uint8_t { Element, Text, CData, Comment, Instruction };

class TXMLStreamReader {
public:
    // A document's bytes; SourceName (a file's path, or "") names it in messages.
    TXMLStreamReader(std::string_view Bytes, const std::string &SourceName);
    // An element of a tree, read as the tree holds it.
    explicit TXMLStreamReader(const IXMLNodePtr &Element);
    ~TXMLStreamReader();
    TXMLStreamReader(const TXMLStreamReader &) = delete;
    TXMLStreamReader &operator=(const TXMLStreamReader &) = delete;

    // Calls Read on the document element, then reads the rest of the
    // document. When Read fails in a document that is not well-formed, the
    // document's error is raised instead, as a tree would not have been built.
    void ReadDocument(const std::function<void(TXMLStreamReader &)> &Read);

    // The current node.
    TXMLReadKind Kind() const;
    // Elements: the qualified name (also on the element's end, after Text);
    // "#text", "#cdata-section", "#comment", or an instruction's target.
    std::string Name() const;
    // Whether the current element is the child a tree finds by the unprefixed
    // Name under its parent (same local name and namespace).
    bool Is(std::string_view Name) const;
    // An attribute of the current element, by qualified name.
    bool Attribute(const std::string &Name, std::string &Value) const;
    // The text of the current node; an element's content is read with it.
    std::string Text();
    // The memory held for parsed nodes not yet passed: one chunk's worth.
    size_t BufferedBytes() const;

private:
    friend class TXMLChildren;
    struct Sax;
    int Read();  // to the next node; 0 at the end of the document
    void Skip();  // past the current node and its content
    const xmlimpl::TXMLEvent &Current() const;
    int Depth() const;
    bool IsEmpty() const;
    bool KeepsBlank() const;
    void Check();
    void Feed();
    void ReadAsTree();
    void Walk(_xmlNode *Top);
    [[noreturn]] void Refuse() const;
    xmlimpl::TXMLEvent &NewEvent(uint8_t Type);
    void AddText(uint8_t Type, const char *Text, size_t Length);

    std::string_view FBytes;
    std::string FSourceName;
    bool FParsed = false;  // parsed from bytes (blank texts dropped), not walked in a tree
    bool FHasDTD = false;
    bool FFinished = false;  // no more events will come
    bool FRootClosed = false;
    _xmlParserCtxt *FParser = nullptr;
    size_t FFed = 0;
    // The events parsed and not yet passed, their texts, the open elements.
    std::vector<xmlimpl::TXMLEvent> FEvents;
    std::string FStore;
    std::vector<xmlimpl::TXMLScope> FScopes;
    int FDepth = 0;
    size_t FCurrent = 0;
    bool FCurrentRead = false;
    std::deque<std::string> FWalkTexts;
    std::unique_ptr<TXMLDocument> FTree;  // the tree walked, for a document the parser alone cannot read
};

// The children of the reader's current element, one node at a time: Next
// moves to the next one (a child element left unread is passed over) and is
// false after the last, the reader then standing on the element's end.
class TXMLChildren {
public:
    explicit TXMLChildren(TXMLStreamReader &Reader);
    bool Next();

private:
    TXMLStreamReader &R;
    int FDepth;
    bool FEmpty;
    bool FStarted = false;
    bool FEnded = false;
};

} // namespace kelvo

#pragma once
// A forward-only XML writer behind the node interface: elements are written
// into one text buffer as they are made, so that a large tree is never held
// in memory. The bytes are those the DOM serialiser of TXMLDocument writes for
// the same tree (no indentation, "<name/>" for an element without content).
//
// What a stream cannot do (writing into an element once a later sibling has
// begun, reading nodes back, replacing text) raises EXMLStreamUnsupported;
// the caller then writes the document through the DOM.

#include "lib/xml/XMLDocument.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class EXMLStreamUnsupported : public std::exception {
public:
    explicit EXMLStreamUnsupported(const char *what) : FWhat(what) {}
    const char *what() const noexcept override { return FWhat; }

private:
    const char *FWhat;
};

namespace xmlimpl { struct StreamState; }

class TXMLStreamWriter {
public:
    // Prefix (a declaration) goes before the document element.
    explicit TXMLStreamWriter(std::string_view prefix = {});
    ~TXMLStreamWriter();
    TXMLStreamWriter(const TXMLStreamWriter &) = delete;
    TXMLStreamWriter &operator=(const TXMLStreamWriter &) = delete;

    // The document element, opened; once only.
    IXMLNodePtr Root(const std::string &name);
    // Closes every open element, adds suffix, and gives the whole text; the
    // view lives as long as the writer. Once closed, later calls give the same text.
    std::string_view FinishView(std::string_view suffix = {});
    std::string Finish(std::string_view suffix = {});

private:
    std::shared_ptr<xmlimpl::StreamState> FState;
};

// Whether Node is an element of a TXMLStreamWriter.
bool IsXMLStreamNode(const IXMLNodePtr &Node);

// A forward-only writer without nodes, for documents too large to hold: the
// caller opens and closes elements in order, and the text goes to Sink in
// pieces of a few hundred KB as it is made. The bytes are those
// TXMLStreamWriter (and so the DOM) gives for the same elements, attributes
// and texts.
//
// An element takes its attributes before its content, and either one text or
// child elements. What breaks that order, or what the DOM would write
// otherwise (names that are not plain, attribute values beyond ASCII), raises
// EXMLStreamUnsupported; whatever reached Sink by then is to be thrown away.
class TXMLTextWriter {
public:
    using TSink = std::function<void(std::string_view)>;

    // Prefix (a declaration) goes before the document element.
    explicit TXMLTextWriter(TSink Sink, std::string_view Prefix = {});
    ~TXMLTextWriter();
    TXMLTextWriter(const TXMLTextWriter &) = delete;
    TXMLTextWriter &operator=(const TXMLTextWriter &) = delete;

    // Opens an element: the document element first (once), then children of
    // the element open last.
    void Begin(std::string_view Name);
    // An attribute of the element open last, which has no content yet.
    void Attribute(std::string_view Name, std::string_view Value);
    // The content of the element open last, which has none yet. It ends at
    // the first NUL; an empty text adds nothing, one that begins with NUL
    // still gives the element an end tag.
    void Text(std::string_view Text);
    void End();
    // Drops the element open last, which has no content yet, as if it had
    // never been begun (its parent left empty is written "<name/>").
    void Discard();
    // The name of the element open last.
    const std::string &Name() const;
    // How many elements are open.
    size_t Depth() const { return FDepth; }
    // Closes every open element, adds Suffix and hands the rest to the sink.
    void Finish(std::string_view Suffix = {});

private:
    struct TOpen;
    void Flush(bool All);

    TSink FSink;
    std::string FOut;
    uint64_t FSent = 0;  // bytes handed to the sink before FOut
    std::vector<TOpen> FStack;
    size_t FDepth = 0;
    bool FRootMade = false;
    bool FFinished = false;
};

} // namespace kelvo

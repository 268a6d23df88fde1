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

#include <exception>
#include <memory>
#include <string>
#include <string_view>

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

} // namespace kelvo

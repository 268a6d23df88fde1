#pragma once
// The program's own XML document: a thin object layer over libxml2 with XPath
// 1.0 selection, typed text forms, change events and an edit history.
//
// Callers ask the document for its root element (EnsureRoot) and work with
// reference-counted interfaces: IXMLNode for elements (and any other node an
// XPath selection returns), IXMLAttribute for attributes, IXMLNodeList for
// selections. A node has exactly one wrapper object while someone holds it,
// so node references can be compared and used as keys. Every value is kept as
// text; the typed getters and setters fix its form. An element holds either a
// value (a single text child) or structure, never both through these
// interfaces.
//
// Wrappers stay valid after their node left the tree or the document object
// was destroyed: the nodes they refer to are kept until the last wrapper goes
// (GetDocument then answers nullptr and no events fire).
//
// Not thread-safe: one document and its wrappers are used by one thread at a time.

#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/Variant.h"
#include "lib/xml/XMLHistory.h"
#include "lib/xml/XMLTextForms.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

struct _xmlNode;
struct _xmlDoc;

namespace kelvo {

class TXMLDocument;
class IXMLItem;
class IXMLNode;
class IXMLAttribute;
class IXMLNodeList;

using IXMLItemPtr = std::shared_ptr<IXMLItem>;
using IXMLNodePtr = std::shared_ptr<IXMLNode>;
using IXMLAttributePtr = std::shared_ptr<IXMLAttribute>;
using IXMLNodeListPtr = std::shared_ptr<IXMLNodeList>;

namespace xmlimpl { struct DocState; }

// The messages of the edit rules, spelled as the program has always shown them.
inline constexpr const char *kXMLMsgNodeHasValue = "Operazione non consenstita se il nodo ha valore non nullo";
inline constexpr const char *kXMLMsgNodeHasChildren = "Operazione non consentita se il nodo ha figli";

// What elements and attributes have in common.
class IXMLItem {
public:
    virtual ~IXMLItem() = default;

    // Element: all the text below it; attribute: its value.
    virtual std::string GetText() const = 0;
    // Element: replaces its text (refused when it has child elements);
    // attribute: replaces its value. No record and no event when unchanged.
    virtual void SetText(const std::string &value) = 0;
    // Removes the element from its parent, the attribute from its element.
    virtual void Delete() = 0;

    // The libxml2 node, for reading; changing the tree behind the wrappers' back is not supported.
    virtual _xmlNode *GetDOMNode() const = 0;
    // nullptr once the document object has been destroyed.
    virtual TXMLDocument *GetDocument() const = 0;
    // Qualified name, prefix included; "#text", "#comment", "#document"... for other nodes.
    virtual std::string GetName() const = 0;

    virtual bool GetAsBoolean() const = 0;      // number other than 0, or "true" in any case
    virtual TDateTime GetAsDateTime() const = 0;  // 0 when not a valid date
    virtual double GetAsFloat() const = 0;      // '.' as separator; 0 when not a number
    virtual int64_t GetAsInt64() const = 0;     // 0 when not an integer
    virtual int32_t GetAsInteger() const = 0;   // 0 when not an integer
    virtual std::string GetAsString() const = 0;
    virtual Bytes GetAsBytes() const = 0;       // Base64
    virtual Variant GetAsVariant() const = 0;   // Null for the empty text, else the text

    // Every setter goes through SetText and is refused, recorded and announced as it is.
    virtual void SetAsBoolean(bool value) = 0;  // "1"/"0", "true"/"false" with UseBoolStr
    virtual void SetAsDateTime(TDateTime value) = 0;
    virtual void SetAsFloat(double value) = 0;
    virtual void SetAsInt64(int64_t value) = 0;
    virtual void SetAsInteger(int32_t value) = 0;
    virtual void SetAsString(const std::string &value) = 0;
    virtual void SetAsBytes(const Bytes &value) = 0;
    // By the Variant's type; Null, Unassigned, blobs and arrays give the empty text.
    virtual void SetAsVariant(const Variant &value) = 0;
};

// An element (or, from a selection, any other kind of node).
class IXMLNode : public virtual IXMLItem {
public:
    // Appends a new element; an unprefixed name takes the default namespace in
    // scope, a prefixed one the namespace bound to its prefix. Raises EXMLError
    // when this element holds a value.
    virtual IXMLNodePtr AddChild(const std::string &name) = 0;
    // Deletes the first child element of that name, if any.
    virtual void DeleteChild(const std::string &name) = 0;
    // Sets the attribute, adding it when missing.
    virtual IXMLAttributePtr SetAttribute(const std::string &name, const Variant &value) = 0;
    // A new empty attribute, replacing one of the same name.
    virtual IXMLAttributePtr AddAttribute(const std::string &name) = 0;

    // Child nodes of every kind (an element holding a value has one: its text).
    virtual int GetChildCount() const = 0;
    // The child at that position from 0; nullptr outside the range.
    virtual IXMLNodePtr GetChild(int index) = 0;
    // The first child element of that name, appended when there is none.
    virtual IXMLNodePtr GetChild(const std::string &name) = 0;
    IXMLNodePtr GetChild(const char *name) { return GetChild(std::string(name)); }
    // An integer Variant is a position, anything else a name.
    IXMLNodePtr GetChild(const Variant &index);

    virtual int GetAttributeCount() const = 0;
    // The attribute at that position from 0; nullptr outside the range.
    virtual IXMLAttributePtr GetAttribute(int index) = 0;
    // The attribute of that name, added with an empty value when missing.
    virtual IXMLAttributePtr GetAttribute(const std::string &name) = 0;
    IXMLAttributePtr GetAttribute(const char *name) { return GetAttribute(std::string(name)); }
    IXMLAttributePtr GetAttribute(const Variant &index);

    // The parent node; the root element's parent is the document node, whose parent is nullptr.
    virtual IXMLNodePtr GetParent() const = 0;
    // The first child element of that name, or nullptr; creates nothing.
    virtual IXMLNodePtr FindChild(const std::string &name) const = 0;
    virtual bool HasChild(const std::string &name) const = 0;
    virtual bool HasAttribute(const std::string &name) const = 0;

    // Moves the element under newParent (the root when nullptr) before the
    // child at index (counted after the removal), or last when index < 0.
    virtual void MoveTo(const IXMLNodePtr &newParent, int index) = 0;
    // Moves the element right after / before another node, under that node's parent.
    virtual void MoveAfter(const IXMLNodePtr &node) = 0;
    virtual void MoveBefore(const IXMLNodePtr &node) = 0;

    // XPath 1.0 from this node, with the document's selection namespaces.
    virtual IXMLNodePtr SelectSingleNode(const std::string &xpath) const = 0;
    virtual IXMLNodeListPtr SelectNodes(const std::string &xpath) const = 0;

    // Declares a namespace prefix (the default namespace for an empty prefix) on this element.
    virtual void DeclareNamespace(const std::string &prefix, const std::string &uri) = 0;
    // The namespace URI that the prefix of name has at this element ("" when none).
    virtual std::string LookupNamespace(const std::string &name) const = 0;
};

class IXMLAttribute : public virtual IXMLItem {
public:
    // The element that carries (or carried) the attribute.
    virtual IXMLNodePtr GetOwnerNode() const = 0;
};

class IXMLNodeList {
public:
    virtual ~IXMLNodeList() = default;
    virtual int GetCount() const = 0;
    // nullptr outside 0..count-1.
    virtual IXMLNodePtr GetItem(int index) const = 0;
};

using TXMLNodeEvent = std::function<void(TXMLDocument *sender, const IXMLNodePtr &node)>;
using TXMLNodeMovedEvent =
    std::function<void(TXMLDocument *sender, const IXMLNodePtr &node, const IXMLNodePtr &prevParent)>;
using TXMLAttributeEvent = std::function<void(TXMLDocument *sender, const IXMLAttributePtr &attribute)>;

// Values of TXMLDocument::GetEncoding / SetEncoding.
enum : int { xeUTF8 = 0, xeUTF16 = 1, xeISO88591 = 2 };

class TXMLDocument {
public:
    TXMLDocument();
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument &) = delete;
    TXMLDocument &operator=(const TXMLDocument &) = delete;

    // File used by Load and Save.
    std::string FileName;
    // Name and namespace URI of the root element that EnsureRoot creates.
    std::string RootName = "Document";
    std::string RootNamespace;
    // Booleans as "true"/"false" instead of "1"/"0".
    bool UseBoolStr = false;
    // Floating-point texts always carry a decimal point.
    bool JavaMode = false;

    TXMLNodeEvent OnNewNode;            // after AddChild
    TXMLNodeEvent OnNodeChanged;        // after an element's text changed
    TXMLNodeEvent OnDeleteNode;         // before an element is removed
    TXMLNodeMovedEvent OnNodeMoved;     // after MoveTo, MoveAfter, MoveBefore
    TXMLAttributeEvent OnAttributeChanged;  // after an existing attribute's value changed

    // 0 "utf-8", 1 "utf-16", 2 "iso-8859-1": the name in the declaration and
    // the encoding Save writes.
    int GetEncoding() const { return FEncoding; }
    void SetEncoding(int value);
    // The encoding name the declaration carries (a loaded "UTF-16" keeps its spelling).
    const std::string &GetDeclaredEncoding() const { return FDeclEncoding; }

    // Loading replaces the whole tree and clears the history. Whitespace-only
    // text is dropped. A missing, unreadable or malformed source raises
    // EXMLError (with the parser's message and position) and leaves an empty
    // document, whose root EnsureRoot then creates.
    void Load();
    // A text Variant is a file name, a blob Variant the document's bytes.
    void LoadFromVariant(const Variant &source);
    // Reads from the stream's current position to its end.
    void LoadFromStream(std::istream &stream);
    // Parses a document's bytes; sourceName (a file's path, or "") names it in messages.
    void LoadFromBytes(const std::string &bytes, const std::string &sourceName);
    // The bytes of a file, for Load; EXMLError as Load gives it when the file cannot be read.
    static std::string ReadFileBytes(const std::string &fileName);

    // Saving writes the declaration and the tree, without indentation, in the
    // declared encoding (UTF-16 little-endian with a byte-order mark). A file
    // is written beside the target and then put in its place, so a failure
    // never leaves a half-written file. Failures raise EXMLError.
    void Save();
    // A text Variant is a file name.
    void SaveToVariant(const Variant &destination);
    void SaveToStream(std::ostream &stream);
    // Bytes written to fileName through a temporary file beside it that
    // replaces it: the file is either the old one or the complete new one.
    static void SaveTextToFile(const std::string &fileName, std::string_view bytes);

    // The root element, created from RootName and RootNamespace when there is none.
    IXMLNodePtr EnsureRoot();
    // XPath 1.0 from the document node.
    IXMLNodeListPtr SelectNodes(const std::string &xpath);
    // Prefix bindings for XPath, e.g. xmlns:a="urn:a" xmlns:b="urn:b".
    void SetSelectionNamespaces(const std::string &text);
    // "SelectionNamespaces" and "SelectionLanguage" (only "XPath").
    void SetProperty(const std::string &name, const Variant &value);
    // Appends node (a deep copy when copy is set, possibly from another
    // document) as the last child of newParent; clears the history.
    void AppendNode(const IXMLNodePtr &node, const IXMLNodePtr &newParent, bool copy);

    TXMLHistory &GetHistory() { return FHistory; }
    _xmlDoc *GetDOM() const;

private:
    std::shared_ptr<xmlimpl::DocState> FState;
    TXMLHistory FHistory;
    int FEncoding = xeUTF8;
    std::string FDeclVersion = "1.0";
    std::string FDeclEncoding = "utf-8";
    int FDeclStandalone = -1;  // -1 none, 0 "no", 1 "yes"

    void LoadFromFile(const std::string &fileName);
    void ResetToEmpty();
    std::string Serialize() const;
    void SaveToFile(const std::string &fileName) const;
};

// A file written in pieces through a temporary file beside it, which replaces
// the file on Commit: until then, and when the output is dropped without it,
// the file is the old one and the temporary is removed. Errors are EXMLError,
// as SaveTextToFile gives them.
class TXMLFileOutput {
public:
    explicit TXMLFileOutput(const std::string &fileName);
    ~TXMLFileOutput();
    TXMLFileOutput(const TXMLFileOutput &) = delete;
    TXMLFileOutput &operator=(const TXMLFileOutput &) = delete;

    void Write(std::string_view bytes);
    // Flushes the bytes to the disk and gives the temporary the file's name.
    void Commit();

private:
    [[noreturn]] void Abandon(int err);

    std::string FFileName, FTarget, FTemp;
    int FFd = -1;
    uint64_t FWritten = 0, FSynced = 0;
};

} // namespace kelvo

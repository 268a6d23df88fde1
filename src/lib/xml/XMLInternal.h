#pragma once
// Shared between the document and its wrappers; not for use outside this folder.
//
// Memory model. libxml2 frees nodes explicitly, while callers hold wrappers
// as long as they like. So every tree a wrapper may still point into lives in
// a DocState that the document and every wrapper share: the current tree,
// trees replaced by a later load, and detached subtrees (deleted elements,
// replaced texts, removed attributes). A detached subtree is freed as soon as
// no wrapper points into it; everything else goes with the last owner of the
// state. A node's wrapper is kept in the node's _private field, which makes
// it unique and lets a subtree be checked for live wrappers.

#include "lib/xml/XMLDocument.h"

#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kelvo::xmlimpl {

struct DocState {
    TXMLDocument *Owner = nullptr;          // nullptr once the document object is gone
    xmlDocPtr Doc = nullptr;                // the current tree
    std::vector<xmlDocPtr> Retired;         // trees replaced by a load while still referenced
    std::unordered_set<xmlNodePtr> Orphans;  // detached subtrees that wrappers still point into
    std::vector<xmlNsPtr> DetachedNs;       // namespaces kept for removed attributes
    std::vector<std::pair<std::string, std::string>> SelectionNamespaces;  // prefix, URI

    DocState() = default;
    DocState(const DocState &) = delete;
    DocState &operator=(const DocState &) = delete;
    ~DocState();
};
using DocStatePtr = std::shared_ptr<DocState>;

// An empty tree (no declaration node: the document writes the declaration itself).
xmlDocPtr NewEmptyDoc();
// Drops a tree that a load replaced, or keeps it while something points into it.
void RetireDoc(DocState &state, xmlDocPtr doc);

class TXMLItem : public virtual IXMLItem, public std::enable_shared_from_this<TXMLItem> {
public:
    TXMLItem(DocStatePtr state, xmlNodePtr node);
    ~TXMLItem() override;

    _xmlNode *GetDOMNode() const override { return FNode; }
    TXMLDocument *GetDocument() const override { return FState->Owner; }
    std::string GetName() const override;

    bool GetAsBoolean() const override;
    TDateTime GetAsDateTime() const override;
    double GetAsFloat() const override;
    int64_t GetAsInt64() const override;
    int32_t GetAsInteger() const override;
    std::string GetAsString() const override { return GetText(); }
    Bytes GetAsBytes() const override;
    Variant GetAsVariant() const override;

    void SetAsBoolean(bool value) override;
    void SetAsDateTime(TDateTime value) override;
    void SetAsFloat(double value) override;
    void SetAsInt64(int64_t value) override;
    void SetAsInteger(int32_t value) override;
    void SetAsString(const std::string &value) override { SetText(value); }
    void SetAsBytes(const Bytes &value) override;
    void SetAsVariant(const Variant &value) override;

    // Moves between states only when a node changes document.
    DocStatePtr FState;
    xmlNodePtr const FNode;

protected:
    TXMLHistory *History() const { return FState->Owner ? &FState->Owner->GetHistory() : nullptr; }
};

class TXMLNode : public TXMLItem, public virtual IXMLNode {
public:
    using TXMLItem::TXMLItem;
    using IXMLNode::GetAttribute;
    using IXMLNode::GetChild;

    std::string GetText() const override;
    void SetText(const std::string &value) override;
    void Delete() override;

    IXMLNodePtr AddChild(const std::string &name) override;
    void DeleteChild(const std::string &name) override;
    IXMLAttributePtr SetAttribute(const std::string &name, const Variant &value) override;
    IXMLAttributePtr AddAttribute(const std::string &name) override;
    int GetChildCount() const override;
    IXMLNodePtr GetChild(int index) override;
    IXMLNodePtr GetChild(const std::string &name) override;
    int GetAttributeCount() const override;
    IXMLAttributePtr GetAttribute(int index) override;
    IXMLAttributePtr GetAttribute(const std::string &name) override;
    IXMLNodePtr GetParent() const override;
    IXMLNodePtr FindChild(const std::string &name) const override;
    bool HasChild(const std::string &name) const override;
    bool HasAttribute(const std::string &name) const override;
    void MoveTo(const IXMLNodePtr &newParent, int index) override;
    void MoveAfter(const IXMLNodePtr &node) override;
    void MoveBefore(const IXMLNodePtr &node) override;
    IXMLNodePtr SelectSingleNode(const std::string &xpath) const override;
    IXMLNodeListPtr SelectNodes(const std::string &xpath) const override;
    void DeclareNamespace(const std::string &prefix, const std::string &uri) override;
    std::string LookupNamespace(const std::string &name) const override;

    IXMLNodePtr Self() const;

private:
    xmlNodePtr FindChildNode(const std::string &name) const;
    void MoveBeside(const IXMLNodePtr &node, bool after);
    void SyncChildCache() const;

    // Callers walk children by index; remembering the last position keeps that linear.
    mutable uint64_t FCacheGeneration = 0;
    mutable int FCacheCount = -1;
    mutable int FCacheIndex = -1;
    mutable xmlNodePtr FCacheChild = nullptr;
};

// An attribute is also a node, so that a selection returning attributes can
// hand out the same wrapper that GetAttribute gives.
class TXMLAttribute : public TXMLNode, public virtual IXMLAttribute {
public:
    TXMLAttribute(DocStatePtr state, xmlAttrPtr attr, IXMLNodePtr owner);

    std::string GetText() const override;
    void SetText(const std::string &value) override;
    void Delete() override;
    int GetChildCount() const override { return 0; }
    IXMLNodePtr GetParent() const override { return nullptr; }
    IXMLNodePtr GetOwnerNode() const override { return FOwner; }

private:
    xmlAttrPtr Attr() const { return reinterpret_cast<xmlAttrPtr>(FNode); }
    IXMLNodePtr FOwner;
};

class TXMLNodeList : public IXMLNodeList {
public:
    explicit TXMLNodeList(std::vector<IXMLNodePtr> items) : FItems(std::move(items)) {}
    int GetCount() const override { return int(FItems.size()); }
    IXMLNodePtr GetItem(int index) const override
    {
        return index >= 0 && index < GetCount() ? FItems[size_t(index)] : nullptr;
    }

private:
    std::vector<IXMLNodePtr> FItems;
};

// The live wrapper of a node, or a new one.
IXMLNodePtr WrapNode(const DocStatePtr &state, xmlNodePtr node);
IXMLAttributePtr WrapAttribute(const DocStatePtr &state, xmlAttrPtr attr);
// The wrapper object behind an interface of this module; raises EXMLError for nullptr.
TXMLItem *ItemOf(const IXMLNodePtr &node);

// XPath 1.0 from a node with the state's prefix bindings, in document order.
std::vector<xmlNodePtr> EvaluateXPath(const DocState &state, xmlNodePtr context, const std::string &xpath);
IXMLNodeListPtr SelectFrom(const DocStatePtr &state, xmlNodePtr context, const std::string &xpath);

// Puts node (already unlinked or still in its old place) under parent, before
// `before` (last when nullptr): takes it out of its old place and the orphan
// set of `source`, moves its wrappers to `target` when it changes document,
// and fixes its namespace references for the new place.
void InsertNode(DocStatePtr source, const DocStatePtr &target, xmlNodePtr parent, xmlNodePtr node, xmlNodePtr before);
// Raises EXMLError when node cannot go under parent.
// isCopy: node is the source of a copy, so it may be an ancestor of parent.
void CheckInsert(xmlNodePtr parent, xmlNodePtr node, bool isCopy);
// Counts every change of the trees' structure made through this module, so
// that cached child positions know when they are stale.
uint64_t TreeGeneration();
void TreeChanged();

// Links an unlinked node under parent before `before` (last when nullptr),
// without merging it into neighbouring text as libxml2's own calls would.
void LinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before);
// Marks the namespace declarations that a copy gained over its source, so
// that they can go again where the new place already declares them.
void MarkCopiedDeclarations(xmlNodePtr copy, xmlNodePtr source);

std::string ToStd(const xmlChar *s);
inline const xmlChar *X(const std::string &s) { return reinterpret_cast<const xmlChar *>(s.c_str()); }

} // namespace kelvo::xmlimpl

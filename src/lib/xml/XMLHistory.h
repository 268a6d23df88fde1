#pragma once
// Edit history of an XML document: when recording is on, every edit made
// through the node interfaces is kept with the node's place in the tree and
// its serialised XML, before and after the change. Recording starts off and
// the program never switches it on; the document only clears it.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct _xmlNode;
struct _xmlAttr;

namespace kelvo {

// What an edit record reports; the numbers are part of the record format.
enum TXMLEditKind : uint8_t {
    ekAddNode = 2,            // after the new element was appended
    ekDeleteNode = 3,         // before the element is removed
    ekMoveFrom = 4,           // before the element leaves its place
    ekMoveTo = 5,             // after the element reached its new place
    ekTextBefore = 6,         // before an element's text changes
    ekTextAfter = 7,          // after it changed
    ekAddAttribute = 8,       // after the attribute exists
    ekDeleteAttribute = 9,    // after the attribute was removed from its owner
    ekAttributeBefore = 10,   // before an attribute's value changes
    ekAttributeAfter = 11,    // after it changed
};

struct TXMLEditRecord {
    uint8_t Kind = 0;
    int32_t Node = 0;         // number of the node the edit touched
    int32_t Parent = 0;       // its parent, or the owner element of an attribute
    int32_t NextSibling = 0;  // its next sibling at the time (attributes: the number of no node)
    std::string Xml;          // the node's XML at the time (UTF-8)
};

// Numbers the nodes that records mention, from 1 after each Clear.
class TXMLMapTable {
public:
    // The node's number; a node met for the first time gets the next one.
    // The absence of a node (nullptr) is numbered like a node.
    int32_t GetID(const void *node);
    // The node that carries a number, nullptr when none does. It is an
    // identity only: the node may have been freed since.
    const void *FindNode(int32_t id) const;
    void Clear();
    int32_t GetCounter() const { return FCounter; }

private:
    int32_t FCounter = 0;
    std::unordered_map<const void *, int32_t> FIds;
    std::unordered_map<int32_t, const void *> FNodes;
};

class TXMLHistory {
public:
    TXMLHistory() = default;
    TXMLHistory(const TXMLHistory &) = delete;
    TXMLHistory &operator=(const TXMLHistory &) = delete;

    // Empties the records and the identity table.
    void Clear();
    void AddNodeRecord(uint8_t kind, _xmlNode *element);
    void AddAttributeRecord(uint8_t kind, _xmlNode *owner, _xmlAttr *attribute);

    bool GetRecording() const { return FRecording; }
    void SetRecording(bool value) { FRecording = value; }
    int GetCount() const { return int(FRecords.size()); }
    const TXMLEditRecord &GetRecord(int index) const { return FRecords.at(size_t(index)); }
    TXMLMapTable &GetIdentities() { return FIdentities; }

private:
    std::vector<TXMLEditRecord> FRecords;
    bool FRecording = false;
    TXMLMapTable FIdentities;
};

} // namespace kelvo

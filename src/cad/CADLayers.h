#pragma once
// Layers of a CAD document: named groups of shapes that can be switched off,
// blocked against editing, kept out of printing or protected against deletion.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::cad {

class TXmlReader;
class TXmlWriter;
class TCADLayerList;
class TCADDocument;

class TCADLayer {
public:
    explicit TCADLayer(TCADLayerList *owner);
    virtual ~TCADLayer() = default;

    virtual void LoadFromXml(TXmlReader *reader);
    virtual void SaveToXml(TXmlWriter *writer);
    virtual void SetDefaults();

    TCADLayerList *Owner() const { return FOwner; }
    const std::string &Name() const { return FName; }
    bool On() const { return FOn; }
    bool Blk() const { return FBlk; }
    void SetName(const std::string &value);
    void SetVisible(bool value);
    void SetLocked(bool value);
    bool IsEditable() const { return FOn && !FBlk; }
    bool IsSelectable() const { return SelectableWhenBlocked ? FOn : IsEditable(); }
    int GetIndex() const;

    bool Ptr = true;
    bool Del = true;
    bool SelectableWhenBlocked = false;

protected:
    void Notify();
    TCADLayerList *FOwner;
    std::string FName;
    bool FOn = true;
    bool FBlk = false;
};

using TCADLayerClass = std::function<std::unique_ptr<TCADLayer>(TCADLayerList *)>;

class TCADLayerList {
public:
    TCADLayerList(TCADDocument *document, TCADLayerClass layerClass);

    void Reset();
    TCADLayer *AddLayer();
    TCADLayer *FindLayer(const std::string &name) const;
    // Raises EConvertError outside the list, as any list does.
    TCADLayer *GetLayer(int index) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    int IndexOf(const TCADLayer *layer) const;
    TCADLayer *Current() const { return FCurrent; }
    void SetCurrent(TCADLayer *layer) { FCurrent = layer; }
    TCADDocument *Document() const { return FDocument; }
    void Clear();

    // Called by a layer that changed.
    void LayerChanged(TCADLayer *layer);

private:
    TCADDocument *FDocument;
    TCADLayerClass FLayerClass;
    std::vector<std::unique_ptr<TCADLayer>> FItems;
    TCADLayer *FCurrent = nullptr;
    bool FConstructing = false;
};

bool CADSameText(const std::string &a, const std::string &b);

} // namespace kelvo::cad

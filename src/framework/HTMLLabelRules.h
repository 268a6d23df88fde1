#pragma once
// The small HTML of labels and tooltips, without a window: the caption parsed
// into a tree, the tree turned into a flat list of measured items (text runs,
// line breaks, pictures), and the items wrapped into lines at a width.
// Measuring is left to an IHTMLMeasure, so a window measures with its fonts
// and a test with fixed numbers.
//
// Text from outside the program (the news feed) goes through the same rules:
// only http and https links are ever opened, and a picture is taken from the
// program's own resources, never from a file named in the text, unless the
// caller says the text is the program's own.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::framework {

class THTMLTreeNode {
public:
    THTMLTreeNode() = default;
    THTMLTreeNode(THTMLTreeNode *parent, std::string name) : Parent(parent), Name(std::move(name)) {}
    THTMLTreeNode(const THTMLTreeNode &) = delete;
    THTMLTreeNode &operator=(const THTMLTreeNode &) = delete;

    THTMLTreeNode *Parent = nullptr;
    std::vector<std::unique_ptr<THTMLTreeNode>> Children;
    // name=value pairs, names in lower case.
    std::vector<std::pair<std::string, std::string>> Attributes;
    // Lower case; "#document" for the root, "#text" for text.
    std::string Name = "#document";
    std::string Text;

    // Empty when absent.
    std::string Attribute(const std::string &name) const;
    // The empty value removes the attribute.
    void SetAttribute(const std::string &name, const std::string &value);
    // Present only with a value that is not empty.
    bool HasAttribute(const std::string &name) const { return !Attribute(name).empty(); }
    THTMLTreeNode *AddChild(const std::string &name);
    // The nearest element of that name at or above this node; none when missing.
    const THTMLTreeNode *FindSelfOrAncestor(const std::string &name) const;
    void Clear();
};

// Replaces the root's children and attributes with the parsed caption.
// Characters below code 32 vanish; words and blanks become separate "#text"
// nodes; character references stay as typed; unclosed elements stay open to
// the end and a stray closing tag is ignored.
void ParseHTML(const std::string &caption, THTMLTreeNode &root);

struct THTMLFont {
    std::string Name;
    int Size = 8;  // points
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    uint32_t Color = 0x000000;  // 0xRRGGBB
    bool operator==(const THTMLFont &) const = default;
};

// A font and a vertical shift in pixels (negative raises the text).
struct THTMLState {
    THTMLFont Font;
    int Shift = 0;
};

struct THTMLRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Contains(int x, int y) const { return x >= Left && x < Left + Width && y >= Top && y < Top + Height; }
    bool operator==(const THTMLRect &) const = default;
};

enum class THTMLItemKind { Text, LineBreak, Image };

struct THTMLItem {
    THTMLItemKind Kind = THTMLItemKind::Text;
    THTMLFont Font;
    const THTMLTreeNode *Node = nullptr;
    std::string Text;  // a text run
    int Shift = 0;     // a text run
    // A picture: its source as written and the requested size (-1: not given).
    std::string ImageSource;
    int RequestedWidth = -1, RequestedHeight = -1;
    // Measured.
    int Width = 0, Height = 0, Ascent = 0;
    // Where the last layout with positions put it.
    THTMLRect Rect;
};

// Font metrics and pictures, as the window (or a test) has them.
class IHTMLMeasure {
public:
    virtual ~IHTMLMeasure() = default;
    virtual int Ascent(const THTMLFont &font) = 0;
    virtual int Descent(const THTMLFont &font) = 0;
    virtual int TextWidth(const THTMLFont &font, const std::string &text) = 0;
    virtual int TextHeight(const THTMLFont &font, const std::string &text) = 0;
    // The picture's own size; 0 x 0 when there is none (or it cannot be loaded).
    virtual std::pair<int, int> ImageSize(const std::string &source) = 0;
};

// The tree as a flat list of measured items, from the base font and shift 0.
std::vector<THTMLItem> BuildHTMLItems(const THTMLTreeNode &root, const THTMLFont &baseFont, IHTMLMeasure &measure);

struct THTMLLine {
    size_t First = 0, Count = 0;  // items
    int Top = 0, Ascent = 0, Descent = 0, Width = 0;
};
struct THTMLLayout {
    std::vector<THTMLLine> Lines;
    int Width = 0, Height = 0;  // widest line, sum of the line heights
};

// Wraps the items into lines at the width; with positions, each item's Rect
// is where it is drawn (its baseline on the line's).
THTMLLayout LayoutHTMLItems(std::vector<THTMLItem> &items, int width, bool positions = true);
// The widest single item.
int WidestHTMLItem(const std::vector<THTMLItem> &items);

// "#RRGGBB" (a pair that is not hexadecimal counts 0) or a CSS colour keyword
// (any case); black for anything else.
uint32_t HTMLColor(const std::string &value);
// The point size of a "font" element's size 1 to 7 (clamped; not a number: 3)
// over the label's size.
int HTMLFontSize(const std::string &size, int baseSize);

// Only http and https addresses are opened from a label.
bool IsOpenableLink(const std::string &href);

// Where a picture comes from: the program's resources ("res://name"), a
// local file (only where the caller allows files), or nowhere.
enum class THTMLImageOrigin { None, Resource, File };
struct THTMLImageSource {
    THTMLImageOrigin Origin = THTMLImageOrigin::None;
    std::string Name;
};
THTMLImageSource ResolveHTMLImageSource(const std::string &src, bool allowFiles);

// The item under the point; -1 when none. The link address of an item: the
// href of the nearest "a" at or above its node, empty when none.
int HTMLItemAt(const std::vector<THTMLItem> &items, int x, int y);
std::string HTMLLinkOfItem(const THTMLItem &item);

} // namespace kelvo::framework

#pragma once
// Rules of the word-processor window that need no display: the font size
// steps, the colours written for the colour buttons, the ribbon state read
// from the format slots, the read-only layout and the status texts.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelvo::wp {

// The sizes offered by the size edit, in points.
inline constexpr int kFontSizeList[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The size after "Aumenta carattere" (up) or "Riduci carattere"; none when
// nothing changes (an empty edit, or 1 pt and below going down).
std::optional<int> FontSizeStep(std::optional<int> current, bool up);

// What the size edit holds as a size: none for an empty edit, and a text
// that is no whole number is reported as such (invalid).
struct TFontSizeInput {
    bool Valid = true;
    int Size = 0;  // 0 for an empty edit
};
TFontSizeInput ParseFontSize(const QString &text);

// The colour of a colour button as the engine takes it, by use: 0 text
// colour, 1 highlight, 2 shading, 3 border colour.
enum class TColorUse { Text = 0, Highlight = 1, Shading = 2, Border = 3 };
uint32_t MapColor(uint32_t colour, TColorUse use);

// The line-spacing entry (tag) to show pressed for the paragraph's slots 6
// (kind) and 7 (value): none for mixed paragraphs or for an exact or
// at-least spacing.
std::optional<int> LineSpacingEntry(const QVariant &kind, const QVariant &value);
// The six entries of the line-spacing menu: factor, caption and tag.
struct TLineSpacingEntry {
    double Factor;
    QString Caption;
    int Tag;
};
const TLineSpacingEntry *LineSpacingEntries();
inline constexpr int kLineSpacingEntryCount = 6;

// The look of the space-before (or after) button for a space in twips:
// index 1 (add 12 pt, tag 12) when there is none, 0 (remove, tag 0) for a
// space or a mixed selection.
struct TSpaceButton {
    int Index;
    int Tag;
    QString Caption;
};
TSpaceButton SpaceBeforeButton(const QVariant &spaceTwips);
TSpaceButton SpaceAfterButton(const QVariant &spaceTwips);

// Paragraph border sides as the engine flags them.
inline constexpr uint32_t kBorderTop = 0x10, kBorderBottom = 0x20, kBorderLeft = 0x40, kBorderRight = 0x80,
                          kBorderAll = 0xF0;

// Whether a toolbar of the edit tab shows: tag 1 only while read-only, tag 2
// always, the others only while editable.
inline bool EditToolbarVisible(int tag, bool readOnly) { return (tag == 1) == readOnly || tag == 2; }

// Status texts: page (1-based current), line and column (1-based).
QString StatusPageText(int current, int count);
QString StatusLineText(int line);
QString StatusColumnText(int column);

// Lengths of the dialogs: centimetres (two decimals) and twips.
int CmToTwips(double cm);
double TwipsToCm2(int twips);

// The tab stops of the paragraph dialog: those read from the document and
// what the user set or removed, applied as a list of changes.
class TWPTabs {
public:
    static constexpr int kMaxTabs = 20;
    enum State : uint8_t { New = 0, Read = 1, Changed = 2, Removed = 3 };
    struct Tab {
        int Position = 0;  // twips
        uint8_t Alignment = 0;
        uint8_t Leader = 0;
        State St = New;
    };

    // The first entry at the position (removed ones only when asked), or -1.
    int IndexOfPosition(int position, bool includeRemoved) const;
    // The entry's index, or -1 when a 21st stop was refused.
    int AddTab(int position, uint8_t alignment, bool byUser, uint8_t leader);
    void DeleteTab(int index);
    void DeleteAll();
    // The shown stops ("1,50 cm"), each with its index in the list.
    std::vector<std::pair<QString, int>> ToStrings() const;
    // "Tutto" after DeleteAll, else the removed stops joined by "; ".
    QString DeletedText() const;
    static QString ToString(const Tab &tab);

    bool ClearAll = false;
    std::vector<Tab> Items;
};

// List levels: the number text of a style (0 none, 1 decimal, 2 and 3
// Roman, 4 and 5 letters, 6 two-digit decimal, 7 bullet) for a number.
QString NumberText(int style, int number);
// A level's text with its placeholders ("~2~": the number of level 2) as
// references of the level fields ("{\fldinst @L2}"), and back.
QString LevelFieldReference(int level);
QString FormatToFields(const QString &text);
QString FieldsToFormat(const QString &text);
// The text of levels from..to (1-based), each number followed by a dot.
QString StartLevelFormat(int fromLevel, int toLevel);

} // namespace kelvo::wp

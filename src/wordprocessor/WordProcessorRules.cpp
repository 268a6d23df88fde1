/*
 * Turns format values into what the word-processor window shows, and its input back into engine
 * values: font sizes, colours, spacing, status texts, list numbers and tab stops. The free
 * functions keep no changing state, so they can be called in any order. A Null variant stands for
 * a mixed selection and is tested before conversion, since it would otherwise read as 0. TWPTabs
 * is the one part with state: it edits a list in which removed stops stay as marked entries, so
 * that the changes can still be reported.
 */
#include "wordprocessor/WordProcessorRules.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kelvo::wp {

namespace {
constexpr uint32_t kClNone = 0x1FFFFFFF;
constexpr uint32_t kClWindowText = 0xFF000008;
constexpr uint32_t kNearBlack = 0x010101;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kNearWhite = 0xFEFEFE;

// The context is part of the lookup key: a text filed under another context is not found and
// appears untranslated.
QString RulesTr(const char *text) { return QCoreApplication::translate("TWordProcessorForm", text); }
} // namespace

std::optional<int> FontSizeStep(std::optional<int> current, bool up)
{
    if (!current) return std::nullopt;
    const int c = *current;
    const int *begin = std::begin(kFontSizeList), *end = std::end(kFontSizeList);
    const int first = *begin, last = *(end - 1);
    const int *at = std::find(begin, end, c);
    // Steps to the neighbour in the list, so 12 goes up to 14. At either end there is no neighbour
    // and the rules below take over: 72 goes up to 80, 8 goes down to 7.
    if (at != end) {
        if (up && at + 1 != end) return *(at + 1);
        if (!up && at != begin) return *(at - 1);
    }
    if (up) return c < first ? c + 1 : (c / 10 + 1) * 10;
    if (c <= 1) return std::nullopt;
    if (c <= first) return c - 1;
    // Above the list the steps are tens but never pass below its last size: 95 gives 80, and 80
    // gives 72 rather than 70.
    if (c > last) return std::max((c / 10 - 1) * 10, last);
    // Between two list sizes: the nearest list size below (30 gives 28).
    const int *below = std::lower_bound(begin, end, c);
    // Only a size strictly between the first and last entries gets here, so there is always an
    // entry before the one found.
    return *(below - 1);
}

TFontSizeInput ParseFontSize(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {true, 0};
    bool ok = false;
    // Accepts whole numbers only, so "12,5" is invalid. The range is not checked: "-3" comes back
    // as valid with size -3.
    const int size = t.toInt(&ok);
    if (!ok) return {false, 0};
    return {true, size};
}

uint32_t MapColor(uint32_t colour, TColorUse use)
{
    switch (use) {
    case TColorUse::Text:
    case TColorUse::Border:
        return colour == kClWindowText ? kNearBlack : colour;
    case TColorUse::Highlight:
    case TColorUse::Shading:
        // No colour becomes white, and a chosen white becomes 0xFEFEFE, so the two remain distinct
        // in the result.
        if (colour == kClNone) return kWhite;
        return colour == kWhite ? kNearWhite : colour;
    }
    return colour;
}

std::optional<int> LineSpacingEntry(const QVariant &kind, const QVariant &value)
{
    if (kind.isNull() || value.isNull()) return std::nullopt;
    const int k = kind.toInt();
    if (k == 3 || k == 4) return std::nullopt;
    // Rounding matters: 1.15 × 100 falls just under 115 in floating point and truncation would
    // give 114. The result need not be one of the menu's tags; 1.2 gives 120.
    return int(std::lround(value.toDouble() * 100.0));
}

const TLineSpacingEntry *LineSpacingEntries()
{
    // Built once and kept for the life of the program, so the returned pointer stays valid. Each
    // tag is the factor × 100, the number LineSpacingEntry returns.
    static const TLineSpacingEntry entries[kLineSpacingEntryCount] = {
        {1.0, QString::asprintf("%.1f", 1.0), 100}, {1.15, QString::asprintf("%.2f", 1.15), 115},
        {1.5, QString::asprintf("%.1f", 1.5), 150}, {2.0, QString::asprintf("%.1f", 2.0), 200},
        {2.5, QString::asprintf("%.1f", 2.5), 250}, {3.0, QString::asprintf("%.1f", 3.0), 300},
    };
    return entries;
}

namespace {
TSpaceButton SpaceButton(const QVariant &space, const char *remove, const char *add)
{
    // A Null variant converts to 0, so without the first test a mixed selection would look like
    // one without spacing.
    const bool none = !space.isNull() && space.toInt() == 0;
    if (none) return {1, 12, RulesTr(add)};
    return {0, 0, RulesTr(remove)};
}
} // namespace

TSpaceButton SpaceBeforeButton(const QVariant &spaceTwips)
{
    return SpaceButton(spaceTwips, "Rimuovi spazio prima del paragrafo", "Aggiungi spazio prima del paragrafo");
}

TSpaceButton SpaceAfterButton(const QVariant &spaceTwips)
{
    return SpaceButton(spaceTwips, "Rimuovi spazio dopo il paragrafo", "Aggiungi spazio dopo il paragrafo");
}

// The text is translated before the numbers are filled in, so a translation may swap %1 and %2.
QString StatusPageText(int current, int count) { return "   " + RulesTr("Pagina %1 di %2").arg(current).arg(count); }
QString StatusLineText(int line) { return "   " + RulesTr("Riga: %1").arg(line); }
QString StatusColumnText(int column) { return "   " + RulesTr("Colonna: %1").arg(column); }

QString NumberText(int style, int number)
{
    switch (style) {
    case 1: return QString::number(number);
    case 6: return QString::asprintf("%02d", number);
    case 2:
    case 3: {
        if (number <= 0) return {};
        // Largest values first, with the subtractive pairs as entries of their own, so plain
        // repeated subtraction is enough: 1994 gives M, CM, XC, IV.
        static const std::pair<int, const char *> pairs[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                                             {100, "C"},  {90, "XC"},  {50, "L"},  {40, "XL"},
                                                             {10, "X"},   {9, "IX"},   {5, "V"},   {4, "IV"},
                                                             {1, "I"}};
        QString roman;
        int n = number;
        for (const auto &[value, digits] : pairs)
            while (n >= value) {
                roman += QLatin1String(digits);
                n -= value;
            }
        return style == 3 ? roman.toLower() : roman;
    }
    case 4:
    case 5: {
        if (number <= 0) return {};
        QString letters;
        // Letters count from 1 and have no zero, hence the n - 1: 26 gives Z, 27 gives AA, and 28
        // gives B, then A in front, so AB.
        for (int n = number; n > 0; n = (n - 1) / 26) letters.prepend(QChar('A' + (n - 1) % 26));
        return style == 5 ? letters.toLower() : letters;
    }
    default: return {};
    }
}

QString LevelFieldReference(int level) { return QString("{\\fldinst @L%1}").arg(level); }

QString FormatToFields(const QString &text)
{
    // Takes a single digit, as does the pattern in FieldsToFormat, so only levels 0 to 9 survive
    // the conversion both ways.
    static const QRegularExpression placeholder("~\\d~");
    QString result = text;
    // From the start again after each replacement.
    for (QRegularExpressionMatch m = placeholder.match(result); m.hasMatch(); m = placeholder.match(result)) {
        const int level = m.captured(0).at(1).digitValue();
        result.replace(m.capturedStart(), m.capturedLength(), LevelFieldReference(level));
    }
    return result;
}

QString FieldsToFormat(const QString &text)
{
    static const QRegularExpression reference("\\{\\\\fldinst @L(\\d)\\}", QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    // The loop ends because each pass removes one reference, and the "~2~" put in its place cannot
    // become part of another.
    for (QRegularExpressionMatch m = reference.match(result); m.hasMatch(); m = reference.match(result))
        result.replace(m.capturedStart(), m.capturedLength(), "~" + m.captured(1) + "~");
    return result;
}

QString StartLevelFormat(int fromLevel, int toLevel)
{
    QString text;
    // Levels 1 to 2 give the references of both, each followed by a dot; a first level above the
    // last gives an empty text.
    for (int level = fromLevel; level <= toLevel; ++level) text += LevelFieldReference(level) + ".";
    return text;
}

int CmToTwips(double cm) { return int(std::lround(cm * 1440.0 / 2.54)); }

// Two decimals are coarser than a twip, so a round trip can shift a length slightly: 851 twips
// read as 1.5 cm, which goes back as 850.
double TwipsToCm2(int twips) { return std::round(twips * 2.54 / 1440.0 * 100.0) / 100.0; }

int TWPTabs::IndexOfPosition(int position, bool includeRemoved) const
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Position == position && (includeRemoved || Items[i].St != Removed)) return int(i);
    return -1;
}

int TWPTabs::AddTab(int position, uint8_t alignment, bool byUser, uint8_t leader)
{
    // Removed entries are searched too, so setting a stop again at its old position reuses the
    // entry instead of adding a second one.
    int index = IndexOfPosition(position, true);
    if (index < 0) {
        int shown = 0;
        // Removed entries do not count towards the limit, so the list itself can grow longer than
        // kMaxTabs.
        for (const Tab &t : Items) shown += t.St != Removed ? 1 : 0;
        if (shown >= kMaxTabs) return -1;
        Items.push_back(Tab{});
        index = int(Items.size() - 1);
    }
    Tab &t = Items[size_t(index)];
    const State was = t.St;
    t.Position = position;
    t.Alignment = alignment;
    t.Leader = leader;
    // A stop read from the document and changed is cleared before it is
    // set; one removed and set again is simply set.
    t.St = !byUser ? Read : was == Read ? Changed : New;
    return index;
}

void TWPTabs::DeleteTab(int index)
{
    if (index < 0 || size_t(index) >= Items.size()) return;
    // The entry is marked, not erased: DeletedText still needs it, and the indexes handed out by
    // ToStrings stay valid.
    Items[size_t(index)].St = Removed;
}

void TWPTabs::DeleteAll()
{
    // The flag stays set when stops are added afterwards, so DeletedText keeps reporting that
    // everything was cleared.
    ClearAll = true;
    Items.clear();
}

QString TWPTabs::ToString(const Tab &tab)
{
    // The number is formatted with a dot whatever the locale, then given a comma: 850 twips show
    // as "1,50 cm".
    return QString::number(TwipsToCm2(tab.Position), 'f', 2).replace('.', ',') + " cm";
}

std::vector<std::pair<QString, int>> TWPTabs::ToStrings() const
{
    // Rows and indexes drift apart once a stop is removed: with entry 0 removed, the first row
    // carries index 1, the one DeleteTab expects.
    std::vector<std::pair<QString, int>> list;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].St != Removed) list.emplace_back(ToString(Items[i]), int(i));
    return list;
}

QString TWPTabs::DeletedText() const
{
    if (ClearAll) return RulesTr("Tutto");
    QStringList removed;
    for (const Tab &t : Items)
        if (t.St == Removed) removed << ToString(t);
    return removed.join("; ");
}

} // namespace kelvo::wp

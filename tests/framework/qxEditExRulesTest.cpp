// Rich-text truncation and paste cleaning, and the banded grid view's cell
// navigation as the form steers it.
#include "framework/qxEditExRules.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::framework;

TEST(qxRichText, LongTextKeepsHeadAndTail)
{
    // The text is 100 + 50 + 50 = 200 characters, so the middle fifty exceed the limits of 100
    // leading and 50 trailing characters.
    std::string head(95, 'a');
    head += "b    ";  // 100 characters, ending in blanks
    const std::string middle(50, 'm');
    const std::string tail(50, 'z');
    // The four blanks that end the head go with the middle, so the dots follow the "b" directly.
    EXPECT_EQ(TruncateRichText(head + middle + tail), std::string(95, 'a') + "b... " + tail);
    // Exactly head + tail characters: whole.
    const std::string exact = std::string(100, 'x') + tail;
    EXPECT_EQ(TruncateRichText(exact), exact);
    // Characters, not bytes.
    std::string accented;
    // One character over the 150 that are kept whole. In UTF-8 "è" takes two bytes, so a count in
    // bytes would keep only 50 of them in the head.
    for (int i = 0; i < 151; ++i) accented += "è";
    std::string expected;
    for (int i = 0; i < 100; ++i) expected += "è";
    expected += "... ";
    for (int i = 0; i < 50; ++i) expected += "è";
    EXPECT_EQ(TruncateRichText(accented), expected);
    int start = 0, end = 0;
    // The range is zero-based and half-open: start moves back over the blanks from 100 to 96, and
    // end is 200 - 50 = 150.
    ASSERT_TRUE(TruncationRange(head + middle + tail, 100, 50, start, end));
    EXPECT_EQ(start, 96);
    EXPECT_EQ(end, 150);
    // The limits count kept characters, not the inserted dots and blank, so six characters become
    // eight here.
    EXPECT_EQ(TruncateRichText("abcdef", 2, 2), "ab... ef");
}

TEST(qxRichText, PastedTabsAndMarkersBecomeBlanks)
{
    EXPECT_TRUE(NeedsPasteCleaning("a\tb"));
    // The literal is split because "\x01b" would be read as the single hex escape 0x1b.
    EXPECT_TRUE(NeedsPasteCleaning(std::string("a\x01") + "b"));
    EXPECT_FALSE(NeedsPasteCleaning("a b"));
    // A tab widens to three blanks while the marker becomes one.
    EXPECT_EQ(CleanPastedText("1\t2\x01" "3"), "1   2 3");
}

namespace {

// Three columns, three records; the second column may never be focused.
struct Nav : TqxGridNavigator {
    // Log of the end notifications, as axis ("v" or "h") plus whether the grid ended or a move was
    // refused.
    std::vector<std::string> events;
    Nav()
    {
        RecordCount = 3;
        ColumnCount = 3;
        // Without this flag the navigator does not consult OnCanFocusItem.
        CustomCellFocus = true;
        OnCanFocusItem = [](int, int column, bool, bool &allow) { allow = column != 1; };
        // The handlers capture this, so a Nav has to be used where it was built: a copy would
        // still log into the original.
        OnFocusEof = [this](bool v, bool end) { events.push_back(std::string("eof ") + (v ? "v" : "h") + (end ? " end" : " refused")); };
        OnFocusBof = [this](bool v, bool end) { events.push_back(std::string("bof ") + (v ? "v" : "h") + (end ? " end" : " refused")); };
        Focused = {0, 0};
    }
};

} // namespace

TEST(qxGridNavigation, TabSkipsCellsTheFormRefuses)
{
    Nav nav;
    // Column 1 is passed over, then the move wraps to the first cell of the next record, and going
    // back retraces the same cells.
    ASSERT_TRUE(nav.FocusNextCell(true));
    EXPECT_EQ(nav.Focused, (TqxGridCell{0, 2}));
    ASSERT_TRUE(nav.FocusNextCell(true));
    EXPECT_EQ(nav.Focused, (TqxGridCell{1, 0}));
    ASSERT_TRUE(nav.FocusNextCell(false));
    EXPECT_EQ(nav.Focused, (TqxGridCell{0, 2}));
    // The last allowed cell of the last record: end of the grid.
    nav.Focused = {2, 2};
    EXPECT_FALSE(nav.FocusNextCell(true));
    EXPECT_EQ(nav.Focused, (TqxGridCell{2, 2}));
    // Comparing the whole log also proves that the three successful moves above reported nothing.
    EXPECT_EQ(nav.events, (std::vector<std::string>{"eof h end"}));
    nav.Focused = {0, 0};
    EXPECT_FALSE(nav.FocusNextCell(false));
    EXPECT_EQ(nav.events.back(), "bof h end");
}

TEST(qxGridNavigation, RefusedRecordChangeKeepsTheFocus)
{
    Nav nav;
    // Only the change to record 1 is refused. The search does not go on to record 2, and the
    // report says "refused" rather than "end".
    nav.OnCanCycleChanged = [](int, int next, bool, bool, bool &allow) { allow = next != 1; };
    nav.Focused = {0, 2};
    EXPECT_FALSE(nav.FocusNextCell(true));
    EXPECT_EQ(nav.Focused, (TqxGridCell{0, 2}));
    EXPECT_EQ(nav.events, (std::vector<std::string>{"eof h refused"}));
    EXPECT_FALSE(nav.FocusNextRecord(true));
    EXPECT_EQ(nav.events.back(), "eof v refused");
}

TEST(qxGridNavigation, UpAndDownKeepTheColumnWhereAllowed)
{
    Nav nav;
    // Record 1 refuses column 2: down from (0, 2) lands on (2, 2).
    nav.OnCanFocusItem = [](int record, int column, bool, bool &allow) {
        allow = column != 1 && !(record == 1 && column == 2);
    };
    bool sawVertical = false;
    nav.OnBeforeFocusChanged = [&](int, int, bool vertically, bool &) { sawVertical = vertically; };
    nav.Focused = {0, 2};
    // Record 1 is skipped as a whole instead of being entered in another column, so the focus
    // keeps column 2.
    ASSERT_TRUE(nav.FocusNextRecord(true));
    EXPECT_EQ(nav.Focused, (TqxGridCell{2, 2}));
    EXPECT_TRUE(sawVertical);
    // The vertical flag reaches the handler during the move but is cleared again once the move is
    // over.
    EXPECT_FALSE(nav.NavigatingVertically());
    EXPECT_FALSE(nav.FocusNextRecord(true));
    EXPECT_EQ(nav.events.back(), "eof v end");
    ASSERT_TRUE(nav.FocusNextRecord(false));
    EXPECT_EQ(nav.Focused, (TqxGridCell{0, 2}));
}

TEST(qxGridNavigation, AHandlerRefusingEveryMoveEndsTheSearch)
{
    Nav nav;
    int asked = 0;
    nav.OnBeforeFocusChanged = [&](int, int, bool, bool &allow) {
        ++asked;
        allow = false;
    };
    EXPECT_FALSE(nav.FocusNextCell(true));
    EXPECT_FALSE(nav.FocusNextRecord(true));
    EXPECT_EQ(nav.Focused, (TqxGridCell{0, 0}));
    // Five allowed cells lie ahead of (0, 0) and two records below it. Asking for each would make
    // seven calls, so the limit of four proves that the search gives up early.
    EXPECT_LE(asked, 4);
}

TEST(qxGridNavigation, EditingAsksTheFormOnlyWhenSteered)
{
    Nav nav;
    // The handler refuses record 2 from the start, but its answer counts only once CustomCellEdit
    // is set.
    nav.OnCanEditItem = [](int record, int, bool, bool &allow) { allow = record != 2; };
    EXPECT_TRUE(nav.CanEdit(2, 0));
    nav.CustomCellEdit = true;
    EXPECT_FALSE(nav.CanEdit(2, 0));
    EXPECT_TRUE(nav.CanEdit(1, 0));
    // Without custom focus every visible column may be focused.
    nav.CustomCellFocus = false;
    EXPECT_TRUE(nav.CanFocus(0, 1, true));
    // This column test still applies with custom focus off, unlike OnCanFocusItem, whose refusal
    // of column 1 was just ignored.
    nav.ColumnFocusable = [](int c) { return c != 0; };
    EXPECT_FALSE(nav.CanFocus(0, 0, true));
}

TEST(qxGridNavigation, ClickIntoAnotherRecordFocusesAnAllowedCell)
{
    Nav nav;
    nav.Focused = {2, 1};  // the click landed on the refused column
    // Coming from record 0 the search runs forward, so the refused column 1 gives way to column 2.
    nav.FocusAfterClick(0, 1, false);
    EXPECT_EQ(nav.Focused, (TqxGridCell{2, 2}));
    nav.Focused = {1, -1};
    nav.FocusAfterClick(2, -1, false);  // backwards: from the last cell
    EXPECT_EQ(nav.Focused, (TqxGridCell{1, 2}));
}

#include "framework/NewsFeed.h"

#include "lib/util/DateTime.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::framework;

namespace {

struct TItem {
    int Program;
    const char *Date, *Title, *Link, *Description;
};

std::string Feed(const std::vector<TItem> &items, bool dcPrefix = true)
{
    std::string xml = dcPrefix ? "<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                               : "<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:x=\"urn:altro\">";
    xml += "<channel><title>Tessaril</title>";
    for (const TItem &item : items) {
        xml += "<item><title>" + std::string(item.Title) + "</title><link>" + item.Link + "</link><description>" +
               item.Description + "</description><pubDate>" + item.Date + "</pubDate>" +
               (dcPrefix ? "<dc:identifier>" : "<x:identifier>") + std::to_string(item.Program) +
               (dcPrefix ? "</dc:identifier>" : "</x:identifier>") + "</item>";
    }
    return xml + "</channel></rss>";
}

const std::vector<TItem> kItems = {
    {2, "Tue, 10 Jun 2025 09:00:00 GMT", "Nuova versione", "https://www.tessaril.it/kelvo", "Scaricala &lt;b&gt;ora&lt;/b&gt;"},
    {651, "Wed, 11 Jun 2025 09:00:00 GMT", "Guida", "https://www.tessaril.it/guida", "Per un altro programma"},
    {2, "12 Jun 2025 18:30 +0200", "Corso", "https://www.tessaril.it/corso", "Iscrizioni aperte"},
};

} // namespace

TEST(NewsFeed, OnlyThisProgramsItemsInFeedOrder)
{
    const TNewsText news = BuildNewsText(Feed(kItems), 2, "Kelvo", false, 0);
    EXPECT_EQ(news.Count, 2);
    EXPECT_EQ(news.NewestDay, EncodeDate(2025, 6, 12));
    EXPECT_EQ(news.Text,
              "<FONT size=\"6\"><b>Notizie su Kelvo</b></FONT>"
              "<br><br>10/06/2025<br><b><a href=\"https://www.tessaril.it/kelvo\">Nuova versione</a></b><br>Scaricala <b>ora</b>"
              "<br><br>12/06/2025<br><b><a href=\"https://www.tessaril.it/corso\">Corso</a></b><br>Iscrizioni aperte");
}

TEST(NewsFeed, OnlyNewItemsAfterTheLastSeenDay)
{
    struct Case {
        TDateTime Last;
        int Count;
    } cases[] = {
        {EncodeDate(2025, 6, 9), 2},
        {EncodeDate(2025, 6, 10), 1},   // as old as the last seen: skipped
        {EncodeDate(2025, 6, 12), 0},
        {EncodeDate(2026, 1, 1), 0},
    };
    for (const Case &c : cases) {
        const TNewsText news = BuildNewsText(Feed(kItems), 2, "Kelvo", true, c.Last);
        EXPECT_EQ(news.Count, c.Count) << c.Last;
        EXPECT_EQ(news.Text.empty(), c.Count == 0);
        // The newest day counts every item of the program, shown or not.
        EXPECT_EQ(news.NewestDay, EncodeDate(2025, 6, 12));
    }
    // Asked for all, the old ones show too.
    EXPECT_EQ(BuildNewsText(Feed(kItems), 2, "Kelvo", false, EncodeDate(2026, 1, 1)).Count, 2);
}

TEST(NewsFeed, TwoItemsOfTheSameDayBothShow)
{
    const std::vector<TItem> items = {{2, "Fri, 13 Jun 2025 08:00:00 GMT", "A", "https://a", "a"},
                                      {2, "Fri, 13 Jun 2025 17:00:00 GMT", "B", "https://b", "b"}};
    const TNewsText news = BuildNewsText(Feed(items), 2, "Kelvo", true, EncodeDate(2025, 6, 12));
    EXPECT_EQ(news.Count, 2);
    EXPECT_EQ(news.NewestDay, EncodeDate(2025, 6, 13));
    EXPECT_EQ(BuildNewsText(Feed(items), 2, "Kelvo", true, news.NewestDay).Count, 0);
}

TEST(NewsFeed, AnIdentifierInAnotherNamespaceIsStillFound)
{
    const TNewsText news = BuildNewsText(Feed(kItems, false), 2, "Kelvo", false, 0);
    EXPECT_EQ(news.Count, 2);
}

TEST(NewsFeed, BrokenFeedsRaise)
{
    EXPECT_ANY_THROW(BuildNewsText("<rss><channel>", 2, "Kelvo", false, 0));
    EXPECT_ANY_THROW(BuildNewsText(Feed({{2, "ieri", "A", "https://a", "a"}}), 2, "Kelvo", false, 0));
    const std::string noDate = "<rss xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel><item><title>A</title>"
                               "<link>l</link><description>d</description><dc:identifier>2</dc:identifier></item>"
                               "</channel></rss>";
    EXPECT_ANY_THROW(BuildNewsText(noDate, 2, "Kelvo", false, 0));
    // No item for the program: nothing, without an error.
    EXPECT_EQ(BuildNewsText(Feed(kItems), 99, "Kelvo", false, 0).Count, 0);
}

TEST(NewsFeed, AQuotationMarkInALinkCannotLeaveItsAttribute)
{
    const std::vector<TItem> items = {
        {2, "Tue, 10 Jun 2025 09:00:00 GMT", "T", "https://x.it/a\" onclick=\"y", "d"}};
    const TNewsText news = BuildNewsText(Feed(items), 2, "Kelvo", false, 0);
    EXPECT_NE(news.Text.find("<a href=\"https://x.it/a%22 onclick=%22y\">"), std::string::npos) << news.Text;
}

TEST(NewsFeed, Rfc822Dates)
{
    struct Case {
        const char *Text;
        bool Ok;
        int Year, Month, Day, Hour, Minute;
    } cases[] = {
        {"Tue, 10 Jun 2003 04:00:00 GMT", true, 2003, 6, 10, 4, 0},
        {"10 Jun 2003 04:00 GMT", true, 2003, 6, 10, 4, 0},
        {"Tue, 10 Jun 2003 01:30:00 +0200", true, 2003, 6, 9, 23, 30},
        {"Tue, 10 Jun 2003 22:00:00 -0500", true, 2003, 6, 11, 3, 0},
        {"Sat, 1 Feb 03 12:00:00 EST", true, 2003, 2, 1, 17, 0},
        {"Tue, 10 Jun 2003", false, 0, 0, 0, 0, 0},
        {"Tue, 31 Feb 2003 04:00:00 GMT", false, 0, 0, 0, 0, 0},
        {"Tue, 10 Foo 2003 04:00:00 GMT", false, 0, 0, 0, 0, 0},
        {"2003-06-10T04:00:00Z", false, 0, 0, 0, 0, 0},
        {"Tue, 10 Jun 2003 04:00:00 XYZ", false, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        TDateTime value = 0;
        ASSERT_EQ(TryParseRfc822Date(c.Text, value), c.Ok) << c.Text;
        if (!c.Ok)
            continue;
        const DateParts d = DecodeDate(value);
        const TimeParts t = DecodeTime(value + 1e-9);
        EXPECT_EQ(d.year, c.Year) << c.Text;
        EXPECT_EQ(d.month, c.Month) << c.Text;
        EXPECT_EQ(d.day, c.Day) << c.Text;
        EXPECT_EQ(t.hour, c.Hour) << c.Text;
        EXPECT_EQ(t.minute, c.Minute) << c.Text;
    }
    EXPECT_EQ(ShortDate(EncodeDate(2025, 3, 7)), "07/03/2025");
}

// A rich-text field as a report prints it: the text it shows, without markup.

#include "reports/TestoRicco.h"

#include <gtest/gtest.h>

namespace kelvo::reports {
namespace {

TEST(TestoRicco, RtfAndHtmlGiveTheirTextAndOtherTextsStayAsTheyAre)
{
    struct Caso {
        const char *Nome, *Memorizzato, *Atteso;
    } casi[] = {
        {"RTF of the descriptive data", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Serramenti {\\b in classe} 3\\par}",
         "Serramenti in classe 3"},
        {"RTF paragraphs and accents", "{\\rtf1\\ansi Prima riga\\par Seconda riga con \\'e8 e perch\\'e9\\par}",
         "Prima riga\nSeconda riga con \xC3\xA8 e perch\xC3\xA9"},
        {"HTML of an earlier build",
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
         "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\np, li { white-space: "
         "pre-wrap; }\n</style></head><body style=\" font-family:'Sans'; font-size:9pt;\">\n<p style=\" "
         "margin-top:0px;\">Nessuna <span style=\" font-weight:700;\">deroga</span> &amp; niente &lt;altro&gt;</p>\n"
         "<p style=\" margin-top:0px;\">Seconda&nbsp;riga &#232;</p></body></html>",
         "Nessuna deroga & niente <altro>\nSeconda\xC2\xA0riga \xC3\xA8"},
        {"plain text", "Predisposti i fori", "Predisposti i fori"},
        {"plain text with signs", "Classe 3 < classe 4 & oltre", "Classe 3 < classe 4 & oltre"},
        {"an RTF the reader refuses stays as stored", "{\\rtf1 {\\b rotto", "{\\rtf1 {\\b rotto"},
        {"nothing", "", ""},
    };
    for (const Caso &c : casi) EXPECT_EQ(TestoRicco(c.Memorizzato), c.Atteso) << c.Nome;
}

} // namespace
} // namespace kelvo::reports

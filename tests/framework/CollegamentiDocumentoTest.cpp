// What a link typed on a page may open: an existing file or an http/https
// address, nothing else.

#include "framework/CollegamentiDocumento.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kelvo;
using namespace kelvo::framework;

namespace {

TEST(CollegamentiDocumento, SoloFileEsistentiEIndirizziWeb)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "collegamenti";
    std::filesystem::create_directories(dir);
    const std::filesystem::path scheda = dir / "scheda tecnica.pdf";
    std::ofstream(scheda) << "%PDF";

    const TCollegamento f = VerificaCollegamento(scheda.string(), "vuoto");
    EXPECT_EQ(f.Tipo, TTipoCollegamento::File);
    EXPECT_EQ(std::filesystem::path(f.Destinazione), scheda);
    EXPECT_EQ(VerificaCollegamento("file://" + scheda.string(), "vuoto").Tipo, TTipoCollegamento::File);
    const TCollegamento w = VerificaCollegamento("  HTTPS://www.example.org/scheda.pdf ", "vuoto");
    EXPECT_EQ(w.Tipo, TTipoCollegamento::Web);
    EXPECT_EQ(w.Destinazione, "HTTPS://www.example.org/scheda.pdf");

    try {
        VerificaCollegamento("   ", "Nessuna scheda tecnica definita");
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Nessuna scheda tecnica definita");
    }
    // Commands, other schemes, folders and missing files are refused.
    for (const std::string &l : {std::string("rm -rf ~"), std::string("ftp://host/x"), std::string("javascript:alert(1)"),
                                std::string("mailto:a@b.it"), std::string("http://"), std::string("http:///etc/passwd"),
                                std::string("https://host/a b"), dir.string(), (dir / "manca.pdf").string(),
                                std::string("smb://server/share/x.pdf")})
        EXPECT_THROW(VerificaCollegamento(l, "vuoto"), EWarning) << l;
}

} // namespace

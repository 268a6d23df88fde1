/*
 * Runs the dictionary checker on real files: which dictionaries a folder offers, how words are
 * judged, and how the ignore list, the user dictionary and the exclusion list change a verdict.
 * Most tests fill a temporary folder first and then pass it to Configure, which lists the files,
 * hands the names to the checker and applies them. Verdicts, suggestions and the number of
 * listener calls are then compared. The checkers are local to their tests, because the
 * application-wide checker has to be gone when a test ends.
 */
#include "TestPaths.h"
#include "lib/spell/LiveSpell.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace kelvo::wp;

namespace {

const std::string kData = std::string(KELVO_SOURCE_DIR) + "/tests/data/spell";

// A folder of its own for each test, removed afterwards.
struct Folder {
    fs::path path;
    Folder()
    {
        static int n = 0;
        // The process id keeps parallel runs apart and the counter keeps the folders of one run
        // apart: in process 812 the first is kelvo_spell_812_1, the second kelvo_spell_812_2.
        path = fs::temp_directory_path() / ("kelvo_spell_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        // Process ids are used again, so a folder left by a run that ended before its destructor
        // is removed first.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void Touch(const std::string &name) const { std::ofstream(path / name) << ""; }
    void Copy(const std::string &name) const { fs::copy_file(fs::path(kData) / name, path / name); }
};

// Lists the folder at the time of the call, so the files must be in place before it.
// ApplyConfiguration comes last because it acts on the lists set above it. It also calls the
// listeners: a test that registers before Configure starts counting at 1, one that registers after
// it at 0.
void Configure(TLiveSpell &spell, const std::string &folder)
{
    spell.SetDictionaryFolders({folder});
    spell.SetMainDictionaries(MainDictionariesIn(folder));
    spell.SetMappingDictionary(MappingDictionaryIn(folder));
    spell.ApplyConfiguration();
}

} // namespace

TEST(LiveSpell, AFolderGivesItsDictionariesInNameOrderAndItsFirstMapping)
{
    Folder f;
    // The names are created out of order, so a result in creation order would fail. solo.dic has
    // no .aff beside it and is left out; k.map sorts before w.map and is the one returned.
    for (const char *name : {"b.dic", "b.aff", "a.dic", "a.aff", "solo.dic", "solo.txt", "w.map", "k.map"}) f.Touch(name);
    fs::create_directories(f.path / "cartella.dic");
    EXPECT_EQ(MainDictionariesIn(f.path.string()), (std::vector<std::string>{"a.dic", "b.dic"}));
    EXPECT_EQ(MappingDictionaryIn(f.path.string()), "k.map");

    EXPECT_TRUE(MainDictionariesIn((f.path / "manca").string()).empty());
    EXPECT_EQ(MappingDictionaryIn((f.path / "manca").string()), "");
}

TEST(LiveSpell, WordsAreJudgedByTheDictionariesRead)
{
    TLiveSpell spell;
    Configure(spell, kData);
    // Must hold before the verdicts are read: with no dictionary loaded even an unknown word
    // counts as correct.
    ASSERT_EQ(spell.LoadedDictionaries().size(), 2u);
    // caza and perche are one letter or one accent away from a known word. The empty word counts
    // as correct.
    const struct {
        const char *word;
        bool correct;
    } cases[] = {
        {"casa", true}, {"edificio", true}, {"perché", true}, {"caza", false}, {"perche", false}, {"", true},
    };
    for (const auto &c : cases) EXPECT_EQ(spell.IsWordCorrect(c.word), c.correct) << c.word;
    const auto suggestions = spell.Suggestions("caza");
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "casa"), suggestions.end());
}

TEST(LiveSpell, ADictionaryInAnotherEncodingKnowsTheWordTypedInUtf8)
{
    Folder f;
    f.Copy("latino.dic");
    f.Copy("latino.aff");
    TLiveSpell spell;
    Configure(spell, f.path.string());
    ASSERT_EQ(spell.LoadedDictionaries().size(), 1u);
    // The word arrives in UTF-8, where é takes two bytes, so it matches only after conversion to
    // the encoding of the dictionary. The next case shows that the accent is not simply dropped.
    EXPECT_TRUE(spell.IsWordCorrect("perché"));
    EXPECT_FALSE(spell.IsWordCorrect("perche"));
    // A character the dictionary cannot hold is no word of it.
    EXPECT_FALSE(spell.IsWordCorrect("perché€"));
}

TEST(LiveSpell, WithoutDictionariesNothingIsMarked)
{
    Folder f;
    TLiveSpell spell;
    Configure(spell, (f.path / "Dictionary").string());
    EXPECT_TRUE(spell.MainDictionaries().empty());
    EXPECT_TRUE(spell.LoadedDictionaries().empty());
    EXPECT_TRUE(spell.IsWordCorrect("qwzx"));
    EXPECT_TRUE(spell.Suggestions("qwzx").empty());
}

TEST(LiveSpell, AChangedListIsReadAgainAndListenersAreToldEveryTime)
{
    Folder f;
    f.Copy("prova.dic");
    f.Copy("prova.aff");
    TLiveSpell spell;
    int told = 0;
    const int id = spell.AddConfigurationListener([&] { ++told; });
    Configure(spell, f.path.string());
    EXPECT_TRUE(spell.IsWordCorrect("parete"));
    EXPECT_EQ(told, 1);

    // The same lists: the options changed, the listeners hear of it.
    spell.SetLiveSpelling(true);
    spell.ApplyConfiguration();
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(spell.LiveSpelling());

    // A dictionary taken off the list is forgotten.
    spell.SetMainDictionaries({});
    spell.ApplyConfiguration();
    EXPECT_TRUE(spell.LoadedDictionaries().empty());
    EXPECT_TRUE(spell.IsWordCorrect("qwzx"));

    spell.RemoveConfigurationListener(id);
    // The count is 3 after the emptied list was applied; this fourth call comes after the removal
    // and must not raise it.
    spell.ApplyConfiguration();
    EXPECT_EQ(told, 3);
}

TEST(LiveSpell, TheFirstCheckerIsTheApplications)
{
    // Holds only while no other checker is alive in the process.
    ASSERT_EQ(TLiveSpell::Application(), nullptr);
    {
        TLiveSpell first;
        TLiveSpell second;
        EXPECT_EQ(TLiveSpell::Application(), &first);
    }
    EXPECT_EQ(TLiveSpell::Application(), nullptr);
}

TEST(LiveSpell, IgnoreListUserDictionaryAndExclusionList)
{
    Folder f;
    f.Copy("prova.dic");
    f.Copy("prova.aff");
    TLiveSpell spell;
    Configure(spell, f.path.string());
    int told = 0;
    spell.AddConfigurationListener([&] { ++told; });
    ASSERT_FALSE(spell.IsWordCorrect("termotecnica"));
    spell.IgnoreAll("termotecnica");
    EXPECT_TRUE(spell.IsWordCorrect("termotecnica"));
    EXPECT_EQ(told, 1);

    // "Aggiungi" without a user dictionary writes nothing and says so.
    EXPECT_FALSE(spell.AddWord("coibentazione"));
    // The folder programma does not exist yet, so the first AddWord has to create it.
    const std::string user = (f.path / "programma" / "user.dic").string();
    spell.SetUserDictionary(user);
    ASSERT_TRUE(spell.AddWord("coibentazione"));
    ASSERT_TRUE(spell.AddWord("perché"));
    EXPECT_TRUE(spell.IsWordCorrect("coibentazione"));
    // One call for IgnoreAll and one for each AddWord that succeeded; the refused one told nobody.
    EXPECT_EQ(told, 3);
    EXPECT_FALSE(fs::exists(user + ".tmp"));
    // Another checker reading the same file knows the words.
    TLiveSpell other;
    Configure(other, f.path.string());
    // No ApplyConfiguration follows: setting the path is enough for the words of the file to
    // count.
    other.SetUserDictionary(user);
    EXPECT_TRUE(other.IsWordCorrect("coibentazione"));
    EXPECT_FALSE(other.IsWordCorrect("termotecnica")) << "the ignore list is the checker's own";

    spell.SetExcludeWords({"casa"});
    EXPECT_TRUE(spell.IsWordCorrect("casa")) << "the list is not in use";
    spell.SetUseExcludeWords(true);
    EXPECT_FALSE(spell.IsWordCorrect("casa"));
    EXPECT_TRUE(spell.IsWordCorrect("edificio"));
}

TEST(LiveSpell, ItalianDictionaryFromTheCommonFilesElseFromTheSystem)
{
    Folder common, system;
    for (const char *ext : {".dic", ".aff"})
        fs::copy_file(fs::path(kData) / (std::string("prova") + ext), system.path / (std::string("it_IT") + ext));
    // The variable holds for the whole process, so it is unset again before the test ends.
    setenv("KELVO_HUNSPELL_DIR", system.path.c_str(), 1);
    EXPECT_EQ(SystemDictionaryFolder(), system.path.string());
    EXPECT_EQ(DictionaryFolderFor(common.path.string()), system.path.string());
    for (const char *ext : {".dic", ".aff"})
        fs::copy_file(fs::path(kData) / (std::string("prova") + ext), common.path / (std::string("it_IT") + ext));
    EXPECT_EQ(DictionaryFolderFor(common.path.string()), common.path.string());
    setenv("KELVO_HUNSPELL_DIR", (system.path / "nessuna").c_str(), 1);
    EXPECT_EQ(DictionaryFolderFor((common.path / "vuota").string()), "");
    system.Touch("it_IT.dic");
    unsetenv("KELVO_HUNSPELL_DIR");
    EXPECT_EQ(SystemDictionaryFolder(), "/usr/share/hunspell");
}

#pragma once
// The program's spell checker on Hunspell: the dictionary folders and the
// main dictionaries it reads (each "<name>.dic" with its "<name>.aff"), the
// options of checking and of correcting while typing, the verdict for a word
// and its suggestions. Editing controls follow its configuration through the
// configuration-changed notice; the first checker created is the
// application's, which a control without its own checker takes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::wp {

// What the editing controls ask of a spell checker.
class ISpellChecker {
public:
    ISpellChecker();
    virtual ~ISpellChecker();
    ISpellChecker(const ISpellChecker &) = delete;
    ISpellChecker &operator=(const ISpellChecker &) = delete;
    // Whether a checker still exists: the controls may outlive the checker they were given
    // (the main form's goes before the windows it holds).
    static bool IsAlive(const ISpellChecker *checker);
    // The verdict for a word (UTF-8).
    virtual bool IsWordCorrect(const std::string &word) const = 0;
    virtual std::vector<std::string> Suggestions(const std::string &word) const = 0;
    // "Ignora tutto": the word is correct until the program ends.
    virtual void IgnoreAll(const std::string &word) = 0;
    // "Aggiungi": the word goes into the user dictionary; false when it cannot be written.
    virtual bool AddWord(const std::string &word) = 0;
    virtual bool LiveSpelling() const = 0;
    virtual int AddConfigurationListener(std::function<void()> listener) = 0;
    virtual void RemoveConfigurationListener(int id) = 0;
};

// The folder of the system's Hunspell dictionaries: $KELVO_HUNSPELL_DIR when set
// (an empty value hides the system's dictionaries), else /usr/share/hunspell.
std::string SystemDictionaryFolder();
// The folder holding the dictionary "<name>.dic" with its ".aff": the given folder
// (the common-files "Dictionary") when it holds it, else the system's folder when
// that does; empty when neither does.
std::string DictionaryFolderFor(const std::string &commonFolder, const std::string &name = "it_IT");

class TLiveSpell : public ISpellChecker {
public:
    TLiveSpell();
    ~TLiveSpell();
    TLiveSpell(const TLiveSpell &) = delete;
    TLiveSpell &operator=(const TLiveSpell &) = delete;

    // The first checker created and not yet destroyed; null when none.
    static TLiveSpell *Application();

    const std::vector<std::string> &DictionaryFolders() const { return folders_; }
    void SetDictionaryFolders(std::vector<std::string> folders) { folders_ = std::move(folders); }
    // Names of the main dictionaries ("it_IT.dic"), looked up in the folders.
    const std::vector<std::string> &MainDictionaries() const { return mainDictionaries_; }
    void SetMainDictionaries(std::vector<std::string> names) { mainDictionaries_ = std::move(names); }
    // The mapping dictionary's file name; kept for the configuration, empty when none.
    const std::string &MappingDictionary() const { return mappingDictionary_; }
    void SetMappingDictionary(std::string name) { mappingDictionary_ = std::move(name); }

    // Check spelling while typing.
    bool LiveSpelling() const override { return liveSpelling_; }
    void SetLiveSpelling(bool value) { liveSpelling_ = value; }
    // Correct spelling while typing.
    bool LiveCorrect() const { return liveCorrect_; }
    void SetLiveCorrect(bool value) { liveCorrect_ = value; }

    // Reads the main dictionaries found in the folders (a missing one is
    // left out) and tells the listeners.
    void ApplyConfiguration();
    // The main dictionaries actually read, as full paths of their ".dic".
    const std::vector<std::string> &LoadedDictionaries() const { return loaded_; }

    // A word (UTF-8) is correct when one of the dictionaries knows it; with
    // no dictionary read every word is taken as correct (nothing to mark).
    // Words of the ignore list and of the user dictionary are correct; a word of the
    // exclusion list is wrong (while the list is in use) even when a dictionary knows it.
    bool IsWordCorrect(const std::string &word) const override;
    std::vector<std::string> Suggestions(const std::string &word) const override;

    void IgnoreAll(const std::string &word) override;
    const std::vector<std::string> &IgnoredWords() const { return ignored_; }
    // The user dictionary: a UTF-8 file of one word a line, read when set; a missing
    // file is an empty dictionary. AddWord writes it whole (a temporary file replaces it)
    // and tells the listeners so that every control checks again.
    void SetUserDictionary(const std::string &path);
    const std::string &UserDictionary() const { return userDictionary_; }
    bool AddWord(const std::string &word) override;
    // The exclusion list: words taken as wrong.
    void SetExcludeWords(std::vector<std::string> words) { excluded_ = std::move(words); }
    bool UseExcludeWords() const { return useExcludeWords_; }
    void SetUseExcludeWords(bool value) { useExcludeWords_ = value; }

    // Listeners of the configuration; the returned number removes one.
    int AddConfigurationListener(std::function<void()> listener) override;
    void RemoveConfigurationListener(int id) override;

private:
    struct Dictionary;
    void ReadDictionaries();
    std::vector<std::string> folders_, mainDictionaries_, loaded_;
    // The lists the dictionaries in memory were read from.
    std::vector<std::string> readFolders_, readNames_;
    bool read_ = false;
    void Notify();
    std::string mappingDictionary_;
    std::vector<std::string> ignored_, userWords_, excluded_;
    std::string userDictionary_;
    bool useExcludeWords_ = false;
    bool liveSpelling_ = false, liveCorrect_ = false;
    std::vector<std::unique_ptr<Dictionary>> dictionaries_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

// The main dictionaries of a folder: the names of its "*.dic" files that have
// their ".aff" beside them, sorted; and the first "*.map" file, or empty.
std::vector<std::string> MainDictionariesIn(const std::string &folder);
std::string MappingDictionaryIn(const std::string &folder);

} // namespace kelvo::wp

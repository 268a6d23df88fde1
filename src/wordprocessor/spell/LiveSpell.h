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

class TLiveSpell {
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
    bool LiveSpelling() const { return liveSpelling_; }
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
    bool IsWordCorrect(const std::string &word) const;
    std::vector<std::string> Suggestions(const std::string &word) const;

    // Listeners of the configuration; the returned number removes one.
    int AddConfigurationListener(std::function<void()> listener);
    void RemoveConfigurationListener(int id);

private:
    struct Dictionary;
    void ReadDictionaries();
    std::vector<std::string> folders_, mainDictionaries_, loaded_;
    // The lists the dictionaries in memory were read from.
    std::vector<std::string> readFolders_, readNames_;
    bool read_ = false;
    std::string mappingDictionary_;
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

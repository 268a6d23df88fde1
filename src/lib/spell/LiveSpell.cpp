/*
 * Judges words by lists held in memory and by Hunspell dictionaries read from disk, and tells
 * listeners when verdicts may have changed. Setting folders or dictionary names only stores them;
 * ApplyConfiguration reads the dictionaries and then runs the listeners. Words arrive as UTF-8 and
 * are converted to each dictionary's encoding, and suggestions are converted back. One mutex
 * guards the list of living checkers and the application's checker; a checker's own word lists,
 * dictionaries and listeners have no lock.
 */
#include "LiveSpell.h"

#include "lib/util/GenUtils.h"

#include <hunspell.hxx>
#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace kelvo::wp {

namespace {

// A static inside the function exists from the first call, so a checker built during static
// initialisation can use it. The mutex is not recursive: the base constructor has released it
// before the derived constructor's body takes it.
std::mutex &ApplicationLock()
{
    static std::mutex m;
    return m;
}
// Not owned; read and written under ApplicationLock.
TLiveSpell *applicationSpell = nullptr;

// Text from one encoding to another; empty when a character has no place there.
bool Convert(const std::string &text, const std::string &from, const std::string &to, std::string &out)
{
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == iconv_t(-1)) return false;
    // Four output bytes for each input byte, and four more so that an empty text has a buffer too:
    // the two bytes of "è" get 12. iconv does not grow the buffer, it fails when the room runs
    // out.
    out.assign(text.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(text.data());
    size_t inLeft = text.size();
    char *o = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // On failure out still has its full provisional size, so callers must go by the returned
    // value.
    if (r == size_t(-1)) return false;
    out.resize(out.size() - outLeft);
    return true;
}

bool IsUtf8(std::string encoding)
{
    // Going through unsigned char matters: toupper is undefined for negative values other than
    // EOF.
    std::transform(encoding.begin(), encoding.end(), encoding.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return encoding == "UTF-8" || encoding == "UTF8";
}

} // namespace

// A loaded dictionary with the encoding its words must be given in. ToDictionary fails when the
// word has characters that encoding lacks, and callers then pass over this dictionary;
// FromDictionary falls back to the unconverted text.
struct TLiveSpell::Dictionary {
    std::unique_ptr<Hunspell> hunspell;
    std::string encoding;
    bool ToDictionary(const std::string &utf8, std::string &out) const
    {
        if (IsUtf8(encoding)) {
            out = utf8;
            return true;
        }
        return Convert(utf8, "UTF-8", encoding, out);
    }
    std::string FromDictionary(const std::string &text) const
    {
        std::string out;
        if (IsUtf8(encoding) || !Convert(text, encoding, "UTF-8", out)) return text;
        return out;
    }
};

namespace {
// Addresses of the living checkers, not owned; callers hold ApplicationLock while they use the
// list.
std::vector<const ISpellChecker *> &AliveCheckers()
{
    static std::vector<const ISpellChecker *> list;
    return list;
}
} // namespace

ISpellChecker::ISpellChecker()
{
    std::lock_guard<std::mutex> lock(ApplicationLock());
    AliveCheckers().push_back(this);
}

ISpellChecker::~ISpellChecker()
{
    std::lock_guard<std::mutex> lock(ApplicationLock());
    auto &list = AliveCheckers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool ISpellChecker::IsAlive(const ISpellChecker *checker)
{
    std::lock_guard<std::mutex> lock(ApplicationLock());
    const auto &list = AliveCheckers();
    // Only the address is compared and the checker is not touched, so a pointer to one already
    // destroyed can be asked about.
    return checker && std::find(list.begin(), list.end(), checker) != list.end();
}

TLiveSpell::TLiveSpell()
{
    std::lock_guard<std::mutex> lock(ApplicationLock());
    // A checker created while another holds the place leaves it there.
    if (!applicationSpell) applicationSpell = this;
}

TLiveSpell::~TLiveSpell()
{
    std::lock_guard<std::mutex> lock(ApplicationLock());
    if (applicationSpell == this) applicationSpell = nullptr;
}

TLiveSpell *TLiveSpell::Application()
{
    std::lock_guard<std::mutex> lock(ApplicationLock());
    return applicationSpell;
}

void TLiveSpell::ApplyConfiguration()
{
    // Reading a large dictionary takes a while: only a changed list is read again.
    if (!read_ || readFolders_ != folders_ || readNames_ != mainDictionaries_) ReadDictionaries();
    // Told even when no dictionary was read again, since options such as live spelling may have
    // changed.
    Notify();
}

void TLiveSpell::Notify()
{
    // A listener may remove itself while told.
    const auto listeners = listeners_;
    for (const auto &l : listeners)
        if (l.second) l.second();
}

void TLiveSpell::IgnoreAll(const std::string &word)
{
    // A word already ignored gives no notice, which spares the controls a needless new check.
    if (word.empty() || std::find(ignored_.begin(), ignored_.end(), word) != ignored_.end()) return;
    ignored_.push_back(word);
    Notify();
}

void TLiveSpell::SetUserDictionary(const std::string &path)
{
    userDictionary_ = path;
    // Cleared before the file is opened, so a missing file leaves an empty list and not the words
    // of the former dictionary.
    userWords_.clear();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // getline drops only the '\n'; in a file with Windows line ends the '\r' would stay part
        // of the word, and no lookup would match it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) userWords_.push_back(line);
    }
}

bool TLiveSpell::AddWord(const std::string &word)
{
    if (word.empty() || userDictionary_.empty()) return false;
    if (std::find(userWords_.begin(), userWords_.end(), word) != userWords_.end()) return true;
    // The new list is built aside and taken over only after the file is in place, so a failed
    // write leaves memory as it was.
    std::vector<std::string> words = userWords_;
    words.push_back(word);
    std::error_code ec;
    // The error is not looked at here: if the folder is missing after all, opening the temporary
    // file fails and is caught below.
    fs::create_directories(fs::path(userDictionary_).parent_path(), ec);
    const std::string tmp = SiblingTempName(userDictionary_);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (const std::string &w : words) out << w << '\n';
        out.flush();
        // Checked after the flush, so a full disk shows here and not after the old file has been
        // replaced. The enclosing block closes the stream before the rename.
        if (!out) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, userDictionary_, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    userWords_ = std::move(words);
    Notify();
    return true;
}

std::string SystemDictionaryFolder()
{
    if (const char *env = std::getenv("KELVO_HUNSPELL_DIR")) return env;
    return "/usr/share/hunspell";
}

// The name comes without extension here, unlike the main dictionaries' names, which carry their
// ".dic".
std::string DictionaryFolderFor(const std::string &commonFolder, const std::string &name)
{
    auto holds = [&](const std::string &folder) {
        std::error_code ec;
        // An empty folder is refused first: joined with the name it would give a relative path,
        // looked up in the working directory.
        return !folder.empty() && fs::is_regular_file(fs::path(folder) / (name + ".dic"), ec) &&
               fs::is_regular_file(fs::path(folder) / (name + ".aff"), ec);
    };
    if (holds(commonFolder)) return commonFolder;
    const std::string system = SystemDictionaryFolder();
    return holds(system) ? system : std::string();
}

void TLiveSpell::ReadDictionaries()
{
    dictionaries_.clear();
    loaded_.clear();
    // Noted before anything is read, so a dictionary not found now is not looked for again until
    // the folders or the names change.
    read_ = true;
    readFolders_ = folders_;
    readNames_ = mainDictionaries_;
    for (const std::string &name : mainDictionaries_) {
        for (const std::string &folder : folders_) {
            const fs::path dic = fs::path(folder) / name;
            fs::path aff = dic;
            aff.replace_extension(".aff");
            std::error_code ec;
            // Folders are tried in order and the first with both files wins: with "it_IT.dic"
            // complete in two folders, the second copy is not read.
            if (!fs::is_regular_file(dic, ec) || !fs::is_regular_file(aff, ec)) continue;
            auto d = std::make_unique<Dictionary>();
            d->hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
            d->encoding = d->hunspell->get_dict_encoding();
            dictionaries_.push_back(std::move(d));
            loaded_.push_back(dic.string());
            break;
        }
    }
}

bool TLiveSpell::IsWordCorrect(const std::string &word) const
{
    if (word.empty()) return true;
    auto in = [&](const std::vector<std::string> &list) { return std::find(list.begin(), list.end(), word) != list.end(); };
    // The order decides conflicts: a word both excluded and ignored is wrong while the exclusion
    // list is in use, even with no dictionary loaded. These lists match exactly, capitals
    // included.
    if (useExcludeWords_ && in(excluded_)) return false;
    if (in(ignored_) || in(userWords_)) return true;
    if (dictionaries_.empty()) return true;
    for (const auto &d : dictionaries_) {
        std::string w;
        if (d->ToDictionary(word, w) && d->hunspell->spell(w)) return true;
    }
    return false;
}

std::vector<std::string> TLiveSpell::Suggestions(const std::string &word) const
{
    std::vector<std::string> all;
    for (const auto &d : dictionaries_) {
        std::string w;
        if (!d->ToDictionary(word, w)) continue;
        for (const std::string &s : d->hunspell->suggest(w)) {
            std::string u = d->FromDictionary(s);
            // Compared after conversion to UTF-8: "è" is one byte in ISO-8859-1 and two in UTF-8,
            // so raw results of two dictionaries would not match. The order of the dictionaries is
            // kept.
            if (std::find(all.begin(), all.end(), u) == all.end()) all.push_back(std::move(u));
        }
    }
    return all;
}

int TLiveSpell::AddConfigurationListener(std::function<void()> listener)
{
    listeners_.emplace_back(nextListener_, std::move(listener));
    // Numbers start at 1 and are not reused after a removal, so an old number cannot remove a
    // newer listener.
    return nextListener_++;
}

void TLiveSpell::RemoveConfigurationListener(int id)
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto &l) { return l.first == id; }),
                     listeners_.end());
}

std::vector<std::string> MainDictionariesIn(const std::string &folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // A missing folder sets ec and the loop does not start; an error on the way ends it with the
    // names found so far. Errors from the file tests inside do not end it, because increment sets
    // ec anew.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (p.extension() != ".dic" || !it->is_regular_file(ec)) continue;
        fs::path aff = p;
        aff.replace_extension(".aff");
        if (fs::is_regular_file(aff, ec)) names.push_back(p.filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string MappingDictionaryIn(const std::string &folder)
{
    std::error_code ec;
    std::vector<std::string> maps;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".map" && it->is_regular_file(ec)) maps.push_back(it->path().filename().string());
    // The first in name order: a directory's own order differs between file systems.
    std::sort(maps.begin(), maps.end());
    // The file name alone, without its folder; empty also when the folder cannot be read.
    return maps.empty() ? std::string() : maps.front();
}

} // namespace kelvo::wp

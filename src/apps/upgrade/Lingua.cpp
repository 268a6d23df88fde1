/*
 * Works out which interface languages are installed and which one applies. The cultures come from
 * the names of the translation files in a folder, the suite's setting is read as a numeric locale
 * identifier, and a fixed table converts between that number and a culture name. ChooseLanguage
 * decides among the cultures it is handed and leaves the dialog to its caller through a callback.
 * No state is kept between calls.
 */
#include "Lingua.h"

#include "Cartelle.h"
#include "UpgradeLocali.h"
#include "framework/IniFile.h"

#include <algorithm>
#include <filesystem>

namespace kelvo::upgrade {

namespace fs = std::filesystem;

namespace {

struct TLocaleName {
    int Id;
    const char *Culture;
};

// The locale identifiers the suite's language choice writes.
constexpr TLocaleName LocaleNames[] = {
    {1040, "it-IT"}, {2064, "it-CH"}, {1033, "en-US"}, {2057, "en-GB"}, {1031, "de-DE"}, {2055, "de-CH"},
    {3079, "de-AT"}, {1036, "fr-FR"}, {4108, "fr-CH"}, {3082, "es-ES"}, {1034, "es-ES_tradnl"},
    {1060, "sl-SI"}, {1050, "hr-HR"}, {1045, "pl-PL"}, {1029, "cs-CZ"}, {1048, "ro-RO"}, {1049, "ru-RU"},
    {2070, "pt-PT"}, {1046, "pt-BR"},
};

constexpr const char *FilePrefix = "UpgradeClient.";
constexpr const char *FileSuffix = ".qm";

} // namespace

std::string LanguageFolder() { return TInstallFolders::GetCommonAppDataDir() + "LNG_Repository/"; }

std::string LanguageFileName(const std::string &culture)
{
    return LanguageFolder() + FilePrefix + culture + FileSuffix;
}

std::vector<std::string> AvailableCultures(const std::string &folder)
{
    std::vector<std::string> cultures;
    std::error_code ec;
    const std::string prefix = FilePrefix, suffix = FileSuffix;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The name must be longer than prefix and suffix together, so a file without a culture
        // between them is skipped. UpgradeClient.de-CH.qm gives de-CH.
        if (name.size() > prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 && it->is_regular_file(ec))
            cultures.push_back(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    }
    // Directory order is unspecified; sorting gives the caller a stable list.
    std::sort(cultures.begin(), cultures.end());
    return cultures;
}

int ReadUserCulture(const std::string &globalConfig)
{
    return framework::TIniFile(globalConfig).ReadInteger("i18n", "LangID", 0);
}

bool ReadChangeLanguage(const std::string &globalConfig)
{
    return framework::TIniFile(globalConfig).ReadBool("i18n", "ChangeLanguage", true);
}

std::string CultureOfLocaleId(int localeId)
{
    for (const TLocaleName &n : LocaleNames)
        if (n.Id == localeId)
            return n.Culture;
    return {};
}

int LocaleIdOfCulture(const std::string &culture)
{
    for (const TLocaleName &n : LocaleNames)
        if (SameText(n.Culture, culture))
            return n.Id;
    return 0;
}

// The region is dropped: de-CH and de-AT both give DE. A culture shorter than two characters
// counts as Italian.
std::string GetLNGISO(const std::string &culture)
{
    if (culture.size() < 2)
        return "IT";
    return Upper(culture.substr(0, 2));
}

std::string ChooseLanguage(const std::vector<std::string> &cultures, const std::string &current, bool forced,
                           const std::string &preferred,
                           const std::function<std::string(const std::vector<std::string> &, const std::string &)> &ask)
{
    // Without force, a culture already in force is kept, and so is an empty one when there is
    // nothing to choose from.
    if (!forced && !(current.empty() && !cultures.empty()))
        return current;
    if (cultures.empty())
        return current;
    if (cultures.size() == 1)
        return cultures.front();
    const std::string chosen = ask ? ask(cultures, preferred) : std::string();
    // A cancelled dialog, or a missing ask callback, keeps the current culture, which may be
    // empty.
    return chosen.empty() ? current : chosen;
}

} // namespace kelvo::upgrade

#pragma once
// The update manager's language: the translation files of the language
// folder ("UpgradeClient.<culture>.qm", one culture a file), the suite's
// choice ("LangID" of the user's global.config, a Windows locale
// identifier), and the two-letter code the control file and the news are
// matched against.

#include <functional>
#include <string>
#include <vector>

namespace kelvo::upgrade {

// The language folder: "LNG_Repository/" of the common application data.
std::string LanguageFolder();
std::string LanguageFileName(const std::string &culture);
// The cultures of the files present, sorted.
std::vector<std::string> AvailableCultures(const std::string &folder);

// "LangID" of section "i18n" (0 when none), "ChangeLanguage" (default true).
int ReadUserCulture(const std::string &globalConfig);
bool ReadChangeLanguage(const std::string &globalConfig);

// The culture name of a locale identifier ("" when unknown) and back (0).
std::string CultureOfLocaleId(int localeId);
int LocaleIdOfCulture(const std::string &culture);

// The first two letters of the culture, upper-cased; "IT" without one.
std::string GetLNGISO(const std::string &culture);

// The choice: asked when forced or when there is no culture yet and some
// are known; one culture is taken without asking; ask shows the dialog
// (cultures, the preselected one) and answers the chosen one or "" when
// cancelled. The result is the culture in force afterwards.
std::string ChooseLanguage(const std::vector<std::string> &cultures, const std::string &current, bool forced,
                           const std::string &preferred,
                           const std::function<std::string(const std::vector<std::string> &, const std::string &)> &ask);

} // namespace kelvo::upgrade

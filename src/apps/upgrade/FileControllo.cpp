#include "FileControllo.h"

#include "Cartelle.h"
#include "UpgradeLocali.h"

#include "framework/IniFile.h"

#include <charconv>
#include <filesystem>

namespace kelvo::upgrade {

namespace fs = std::filesystem;
using framework::TIniFile;

std::unique_ptr<TPackage> NewPackage() { return std::make_unique<TPackage>(); }

int SplitFields(const std::string &text, char separator, std::vector<std::string> &fields, int highest)
{
    if (highest < 0)
        return 0;
    fields.assign(static_cast<size_t>(highest) + 1, std::string());
    int i = 0;
    bool quoted = false;
    for (char c : text) {
        bool end = false;
        if (c == '"') {
            quoted = !quoted;
            fields[static_cast<size_t>(i)] += c;
        } else if (c == '\t' || (c == separator && !quoted)) {
            end = true;
        } else {
            fields[static_cast<size_t>(i)] += c;
        }
        if (end) {
            ++i;
            if (i > highest)
                break;
            fields[static_cast<size_t>(i)].clear();
            quoted = false;
        }
    }
    const int last = std::min(i, highest);
    for (int k = 0; k <= last; ++k)
        fields[static_cast<size_t>(k)] = Trim(fields[static_cast<size_t>(k)]);
    for (int k = last + 1; k <= highest; ++k)
        fields[static_cast<size_t>(k)].clear();
    return i + 1;
}

namespace {

int FieldNumber(const std::string &field)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size() || field.empty())
        return 0;
    return value;
}

} // namespace

int CompareVersions(const std::string &available, const std::string &installed)
{
    std::vector<std::string> a, b;
    SplitFields(available, '.', a, 3);
    SplitFields(installed, '.', b, 3);
    int na[4], nb[4];
    for (int k = 0; k < 4; ++k) {
        na[k] = FieldNumber(a[static_cast<size_t>(k)]);
        nb[k] = FieldNumber(b[static_cast<size_t>(k)]);
    }
    if (nb[0] > 2000)
        return 1;
    for (int k = 0; k < 4; ++k) {
        if (na[k] > nb[k])
            return 4 - k;
        if (na[k] < nb[k])
            return 0;
    }
    return 0;
}

void ReadVersionResource(const std::string &fileName, std::string &first, std::string &second)
{
    const std::string sidecar = fileName + ".version.ini";
    std::error_code ec;
    if (!fs::exists(sidecar, ec)) {
        first = fileName;
        second.clear();
        return;
    }
    TIniFile ini(sidecar);
    const auto take = [&](std::string &name) {
        if (ini.ValueExists("Version", name))
            name = ini.ReadString("Version", name, "").substr(0, 261);
    };
    take(first);
    take(second);
}

std::string ProductVersionText(const std::string &fileName)
{
    std::string name = "ProductName", version = "FileVersion";
    ReadVersionResource(fileName, name, version);
    return name + " " + version;
}

std::string ReadPackageDescription(const std::string &fileName, const std::string &section,
                                   const std::string &language)
{
    TIniFile ini(fileName);
    const std::string code = language.empty() ? std::string("IT") : Upper(language);
    const auto lines = [&](const std::string &prefix) {
        std::string result;
        for (int n = 1;; ++n) {
            const std::string key = prefix + std::to_string(n);
            if (!ini.ValueExists(section, key))
                break;
            result += ReplaceAll(ini.ReadString(section, key, ""), "|", "\r");
        }
        return result;
    };
    std::string result = lines(code == "IT" ? "DD_" : "DD_" + code);
    if (result.empty())
        result = lines("DD_");
    return result;
}

namespace {

std::unique_ptr<TPackage> ReadPackage(const TIniFile &ini, const std::string &section, const TReadOptions &options)
{
    auto p = NewPackage();
    p->Sezione = ini.ReadString(section, "Sezione", "");
    p->Titolo = ini.ReadString(section, "Titolo", "");
    p->Descrizione = ReadPackageDescription(ini.FileName(), section, options.Language);
    p->Origine = ini.ReadString(section, "Origine", "");
    p->Dimensione = ini.ReadInteger(section, "Dimensione", 0);
    p->FileCheck = ini.ReadString(section, "FileCheck", "");
    p->RBaseDir = ini.ReadString(section, "RBASEDIR", "");
    p->Versione = ini.ReadString(section, "Versione", "");
    p->Livello = ini.ReadString(section, "Livello", "0");
    p->Caselle = ini.ReadString(section, "Caselle", "");
    p->Caption = ini.ReadString(section, "Caption", "");
    p->Collegati = ini.ReadString(section, "Collegati", "");
    p->MutexName = ini.ReadString(section, "MutexName", "");
    p->SHA256 = LowerText(Trim(ini.ReadString(section, "SHA256", "")));
    p->Scartare = true;
    p->Selezionato = true;
    return p;
}

void CompareInstalled(TPackage &p, bool link, const TReadOptions &options)
{
    std::string installed;
    if (Upper(fs::path(p.FileCheck).extension().string()) != ".INI") {
        std::string name = "ProductName", version = "FileVersion";
        ReadVersionResource(p.FileCheck, name, version);
        installed = version;
    } else {
        installed = TIniFile(p.FileCheck).ReadString("INFO", "VERSIONE", "");
    }
    installed = ReplaceAll(installed, ",", ".");
    if (installed.empty()) {
        if (options.Message)
            options.Message("Informazione", "Attenzione: il file di controllo\r" + p.FileCheck + "\r" + "risulta senza versione.");
        p.Selezionato = true;
        return;
    }
    try {
        const int result = CompareVersions(p.Versione, installed);
        p.Selezionato = result != 0;
        if (result == 1)
            p.MinorPatch = true;
    } catch (const std::exception &) {
        p.Selezionato = false;
        if (!options.Tray && options.Message)
            options.Message(link ? "Check Version Error (Link) " : "Check Version Error (Main) ",
                            "Sezione: " + p.Sezione + "\nTitolo: " + p.Titolo + "\nVersione: " + p.Versione +
                                "\nFileCheck: " + p.FileCheck);
    }
}

} // namespace

bool ReadUpdateControlFile(const std::string &fileName, TPackageList &packages, TPackageList &linked,
                           const TReadOptions &options)
{
    std::error_code ec;
    if (!fs::exists(fileName, ec))
        return false;
    packages.clear();
    linked.clear();
    TIniFile ini(fileName);
    const std::vector<std::string> sections = ini.ReadSections();
    for (const auto &section : sections)
        if (ini.ReadString(section, "Livello", "0") == "-11")
            linked.push_back(ReadPackage(ini, section, options));
    for (const auto &section : sections) {
        if (SameText(section, "TESRAABOUT"))
            continue;
        const std::string level = ini.ReadString(section, "Livello", "0");
        if (level == "-11" || level == "-1" || ini.ReadString(section, "Brand", "Tessaril") != "Tessaril")
            continue;
        packages.push_back(ReadPackage(ini, section, options));
    }
    for (auto &p : packages) {
        if (p->Livello == "-2")
            continue;
        std::string base;
        const std::string expanded = ExpandInstallPathMacro(false, p->FileCheck, base);
        if (expanded.find("Error:") == std::string::npos) {
            p->FileCheck = expanded;
            p->BaseDir = base;
            p->Scartare = false;
        }
    }
    std::erase_if(packages, [](const auto &p) { return p->Livello != "-2" && p->Scartare; });
    for (const auto &p : packages) {
        if (p->Collegati.empty())
            continue;
        std::vector<std::string> titles;
        const int count = SplitFields(p->Collegati, '|', titles, 29);
        for (int k = 0; k < count && k < 30; ++k)
            for (auto &l : linked)
                if (SameText(l->Titolo, titles[static_cast<size_t>(k)])) {
                    std::string base;
                    const std::string expanded = ExpandInstallPathMacro(true, l->FileCheck, base);
                    if (expanded.find("Error:") == std::string::npos) {
                        l->FileCheck = expanded;
                        l->BaseDir = base;
                        l->Scartare = false;
                    }
                }
    }
    std::erase_if(linked, [](const auto &l) { return l->Scartare; });
    for (auto &p : packages)
        CompareInstalled(*p, false, options);
    for (auto &l : linked)
        if (fs::exists(l->FileCheck, ec))
            CompareInstalled(*l, true, options);
    bool any = false;
    for (const auto &p : packages)
        any = any || p->Selezionato;
    for (const auto &l : linked)
        any = any || l->Selezionato;
    return any;
}

} // namespace kelvo::upgrade

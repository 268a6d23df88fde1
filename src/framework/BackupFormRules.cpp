#include "framework/BackupFormRules.h"

#include "framework/KelvoUtils.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <sys/stat.h>

namespace kelvo::framework {

std::string FormatBackupSize(int64_t bytes)
{
    const long long kilobytes = std::llround(double(bytes) / 1024.0);
    const std::string digits = std::to_string(kilobytes < 0 ? -kilobytes : kilobytes);
    std::string out = kilobytes < 0 ? "-" : "";
    const char separator = KelvoFormatSettings().ThousandSeparator;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out + " kB";
}

std::string BackupDocumentName(const std::string &backupFileName)
{
    return ChangeFileExt(ExtractFileName(backupFileName), "");
}

TDateTime FileLastWriteTime(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    std::tm local {};
    const time_t seconds = st.st_mtime;
    if (!::localtime_r(&seconds, &local))
        return 0;
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date) ||
        !TryEncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0, time))
        return 0;
    return date + time;
}

std::string WithDocumentExtension(const std::string &name, const std::string &extension)
{
    if (SameText(ExtractFileExt(name), extension))
        return name;
    return name + extension;
}

std::string NewDocumentTarget(const std::string &documentFile, const std::string &name, const std::string &extension)
{
    return IncludeTrailingPathDelimiter(ExtractFilePath(documentFile)) + WithDocumentExtension(name, extension);
}

std::string FormatText(const std::string &pattern, std::initializer_list<std::string> values)
{
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace kelvo::framework

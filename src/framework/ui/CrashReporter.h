#pragma once
// The crash reporter: when the program dies of a fatal signal or of an
// exception nobody caught, it writes the call stack to a report file in the
// per-program folder before ending; at the next start the program tells the
// user where the report is.
//
// A report is "crash-<date>-<time>-<pid>.txt" (UTC); beside it an empty
// "<same name>.new" marks it as not yet shown to the user.

#include <QString>

#include <string>
#include <vector>

namespace kelvo::framework::ui {

// Installs the handlers (again: the folder and title are replaced). The
// folder is created when missing.
void InstallCrashReporter(const std::string &folder, const std::string &programTitle);
bool CrashReporterInstalled();

// The reports of the folder not yet shown, oldest first (full paths).
std::vector<std::string> PendingCrashReports(const std::string &folder);
// Forgets the "not yet shown" mark of every report of the folder.
void MarkCrashReportsShown(const std::string &folder);
// The text that tells the user where the reports are (empty: none).
QString CrashReportNotice(const std::vector<std::string> &reports);

} // namespace kelvo::framework::ui

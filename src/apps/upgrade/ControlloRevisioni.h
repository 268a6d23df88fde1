#pragma once
// The update check: asks the update service which control file applies to
// this installation, downloads it into the revisions folder, and fetches the
// news feed beside it.

#include "Scaricamenti.h"

#include <functional>
#include <string>

namespace kelvo::upgrade {

// The update query: information page, SN (percent-encoded), the version
// tag, COD and ID.
std::string BuildUpdateQuery(const std::string &infoPage, const std::string &sn, int cod, int id);

struct TServiceReply {
    bool Error = false;
    std::string Address;  // success: the control file's address
    std::string Message;  // error: the service's message (with "<br>")
};
TServiceReply ParseServiceReply(const std::string &reply);

// False when the file is not in use (mode "load": mode receives its first
// bytes, at most 2049, up to the first zero byte); true when another process
// holds it or it stays read-only. A missing file is not in use.
bool FileInUse(const std::string &fileName, std::string &mode);

struct TCheckContext {
    // The revisions folder (made with its "Config/" when missing).
    std::string RevisionsFolder;
    // The update service's information page and the news feed.
    std::string InfoPage;
    std::string NewsAddress;
    std::string GlobalConfig;
    TDownloadOptions Download;
    // An information box (silent: never called).
    std::function<void(const std::string &text)> Message;
    // Waits the given milliseconds (tests: a simulated clock).
    std::function<void(int milliseconds)> Sleep;
    // Tells whether the reply is in use (tests); empty: FileInUse.
    std::function<bool(const std::string &, std::string &)> InUse;
};

// True when the control file was downloaded into the revisions folder.
// Raises EAbort (after its message) when the reply stays locked.
bool CheckForUpdates(const std::string &controlFileName, bool silent, const std::string &sn, int cod, int id,
                     const TCheckContext &context);

// Purges what caches hold of the update service. The transfers keep no
// cache of their own and every request asks the caches on the way for a
// fresh copy, so nothing is left to remove.
inline void ClearUpdateUrlCache() {}

// The outcome of the last check, for the tray.
std::string LastCheckText();

} // namespace kelvo::upgrade

#pragma once
// What the mail tests share besides the SMTP sink: a resolver that knows no
// name but the loopback, so that no test ever asks a name server.

#include "NetTestSupport.h"

#include "framework/SmtpClient.h"

#include <netdb.h>

#include <string>

namespace kelvo::test::net {

// "127.0.0.1" and "posta.locale" are the loopback, "senzadati.locale" a name
// without an address; every other name is unknown. Restores the previous
// resolver when it goes.
class LocalNamesOnly {
public:
    LocalNamesOnly()
    {
        previous_ = framework::SetSmtpResolver([](const std::string &host, std::string &address) {
            if (host == "127.0.0.1" || host == "posta.locale") {
                address = "127.0.0.1";
                return 0;
            }
            if (host == "senzadati.locale")
                return EAI_NODATA;
            return EAI_NONAME;
        });
    }
    ~LocalNamesOnly() { framework::SetSmtpResolver(previous_); }
    LocalNamesOnly(const LocalNamesOnly &) = delete;
    LocalNamesOnly &operator=(const LocalNamesOnly &) = delete;

private:
    framework::TSmtpResolver previous_;
};

} // namespace kelvo::test::net

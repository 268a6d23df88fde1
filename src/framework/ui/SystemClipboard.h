#pragma once
// The window system's clipboard for the containers (maps save to it and load
// from it): each format is a MIME type of its own on the clipboard.

#include "lib/containers/Clipboard.h"

namespace kelvo::framework::ui {

class TSystemClipboard : public containers::TClipboard {
public:
    void SetFormatData(const std::string &format, const std::string &bytes) override;
    std::optional<std::string> GetFormatData(const std::string &format) const override;
};

} // namespace kelvo::framework::ui

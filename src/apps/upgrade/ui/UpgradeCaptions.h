#pragma once
// The captions a window sets through the translator, kept so that they are
// set again when the language changes (the window calls Apply on its
// QEvent::LanguageChange).

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace kelvo::upgrade::ui {

class TUpgradeCaptions {
public:
    static QString Tr(const char *source) { return QCoreApplication::translate("Upgrade", source); }

    // Runs set now and at every Apply.
    void Keep(std::function<void()> set)
    {
        set();
        setters_.push_back(std::move(set));
    }
    // A widget's or action's text, its hint.
    template <class W>
    W *Text(W *target, const char *source)
    {
        Keep([target, source] { target->setText(Tr(source)); });
        return target;
    }
    template <class W>
    W *ToolTip(W *target, const char *source)
    {
        Keep([target, source] { target->setToolTip(Tr(source)); });
        return target;
    }
    void Apply() const
    {
        for (const auto &set : setters_)
            set();
    }

private:
    std::vector<std::function<void()>> setters_;
};

} // namespace kelvo::upgrade::ui

#pragma once
// Every test class of this program registers itself here; main runs them all
// in one QApplication.

#include <QObject>

#include <functional>
#include <vector>

namespace kelvo::framework::ui::test {

std::vector<std::function<QObject *()>> &Registry();

struct Register {
    explicit Register(std::function<QObject *()> make) { Registry().push_back(std::move(make)); }
};

} // namespace kelvo::framework::ui::test

#define KELVO_UI_TEST(Class) \
    static const kelvo::framework::ui::test::Register Class##Registered([]() -> QObject * { return new Class; })

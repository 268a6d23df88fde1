#pragma once
// Every test class of this program registers itself here under its class
// name; main runs one of them (named by the first argument) or all of them
// in one QApplication.

#include <QObject>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::framework::ui::test {

struct Suite {
    std::string name;
    std::function<QObject *()> make;
};

std::vector<Suite> &Registry();

struct Register {
    Register(std::string name, std::function<QObject *()> make)
    {
        Registry().push_back({std::move(name), std::move(make)});
    }
};

} // namespace kelvo::framework::ui::test

#define KELVO_UI_TEST(Class) \
    static const kelvo::framework::ui::test::Register Class##Registered(#Class, []() -> QObject * { return new Class; })

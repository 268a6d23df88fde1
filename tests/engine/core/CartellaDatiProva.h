#pragma once
// A data folder of a test's own: the engine reads its table files from it
// while the test runs, and the previous folder comes back at the end.

#include "engine/core/Clima.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace kelvo::engine::test {

class CartellaDatiPropria : public ::testing::Test {
protected:
    // Prefisso names the folder's owner, so that test programs running at
    // once never share one.
    explicit CartellaDatiPropria(std::string Prefisso) : FPrefisso(std::move(Prefisso)) {}

    void SetUp() override
    {
        FCartella = std::filesystem::temp_directory_path() /
                    (FPrefisso + "-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(FCartella);
        FPrima = GetDataFolder();
        SetDataFolder(FCartella.string());
    }
    void TearDown() override
    {
        SetDataFolder(FPrima);
        std::filesystem::remove_all(FCartella);
    }

    std::filesystem::path FCartella;

private:
    std::string FPrefisso, FPrima;
};

} // namespace kelvo::engine::test

#pragma once
// A test fixture that works in a scratch directory of its own, `dir`, removed with everything in it
// after each test, and reads back what was written there.
#include "ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

class ScratchDirectoryTest : public ::testing::Test {
protected:
    explicit ScratchDirectoryTest(std::string stem) : stem_(std::move(stem)) {}

    void SetUp() override
    {
        dir = MakeScratchDirectory(stem_);
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The whole of a file in the directory, or of the file itself when given with its full path.
    std::string Read(const std::filesystem::path& file) const
    {
        std::ifstream in(dir / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The names in the directory, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir;

private:
    std::string stem_;
};

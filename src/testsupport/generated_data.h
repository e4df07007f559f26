// The full-data tests run over a folder the data builder filled
// (scripts/data FOLDER) when ORVANTIS_GENERATED_DATA names it, and are
// skipped without one.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <string>

// The folder ORVANTIS_GENERATED_DATA names; "" when it is unset or empty.
std::string GeneratedDataFolder();

// Base of the full-data fixtures. Its SetUp skips the test when there is no
// folder, else sets folder_; a fixture's own SetUp calls it first and returns
// when IsSkipped(). EnterFolder makes a folder the current one (the program
// looks for its data files there) until TearDown goes back; a fixture's own
// TearDown calls this one.
class GeneratedDataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    [[nodiscard]] bool EnterFolder(const QString& path);
    // EnterFolder(folder_).
    [[nodiscard]] bool EnterDataFolder();

    std::string folder_;

private:
    QString previous_;
};

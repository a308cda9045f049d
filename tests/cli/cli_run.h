// A fixture that runs the real glossomat-cli in a folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace glossomat::testing {

struct CliRun {
  std::string out, err;
  int status;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(GLOSSOMAT_TEST_TMP) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }

  std::filesystem::path File(const std::string& name, const std::string& bytes) const {
    std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Runs the tool in the fixture folder with shell-quoted arguments.
  CliRun Cli(const std::string& arguments, const std::string& input = "") const {
    const std::filesystem::path in = File(".stdin", input);
    const std::string command = "cd '" + dir_.string() + "' && '" GLOSSOMAT_CLI "' " + arguments +
                                " <.stdin >.stdout 2>.stderr";
    const int raw = std::system(command.c_str());
    return {Slurp(dir_ / ".stdout"), Slurp(dir_ / ".stderr"), WEXITSTATUS(raw)};
  }

  // Runs a shell pipeline in the fixture folder; "CLI" stands for the program.
  CliRun Shell(std::string pipeline) const {
    for (std::size_t at; (at = pipeline.find("CLI")) != std::string::npos;) {
      pipeline.replace(at, 3, "'" GLOSSOMAT_CLI "'");
    }
    const std::string command =
        "cd '" + dir_.string() + "' && { " + pipeline + " ; } >.stdout 2>.stderr";
    const int raw = std::system(command.c_str());
    return {Slurp(dir_ / ".stdout"), Slurp(dir_ / ".stderr"), WEXITSTATUS(raw)};
  }

  std::filesystem::path dir_;
};

}  // namespace glossomat::testing

/*
 * Checks which files are refused as a lemma table, where the installed table is looked for, and
 * how forms are found in a real one. The bad files are written to the scratch folder, one of them
 * cut from the real table, while the lookups read the table that the build names.
 */
#include "glossomat/lemmas/lemma_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace glossomat::lemmas {
namespace {

// A file in the test's build folder.
std::string ScratchFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = std::filesystem::path(GLOSSOMAT_SCRATCH_DIR) / name;
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before its path is handed on.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

TEST(LemmaTable, FilesThatAreNoTableAreRefusedNamingThePackages) {
  struct Case {
    const char* name;
    std::string path;
  };
  std::string truncated;
  {
    std::ifstream in(GLOSSOMAT_LEMMA_TABLE, std::ios::binary);
    truncated.assign(std::istreambuf_iterator<char>(in), {});
    // The first half is genuine, so its opening bytes alone do not tell it from a whole table.
    truncated.resize(truncated.size() / 2);
  }
  const Case cases[] = {
      {"missing", (std::filesystem::path(GLOSSOMAT_SCRATCH_DIR) / "no-such-lemmas.bin").string()},
      {"a folder", GLOSSOMAT_SCRATCH_DIR},
      {"empty", ScratchFile("empty-lemmas.bin", "")},
      {"another file", ScratchFile("other-lemmas.bin", std::string(4096, 'x'))},
      {"cut short", ScratchFile("short-lemmas.bin", truncated)},
  };
  for (const Case& c : cases) {
    try {
      LemmaTable::Open(c.path);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const LemmaTableError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.path), std::string::npos) << c.name << ": " << message;
      EXPECT_NE(message.find("hunspell-ru"), std::string::npos) << c.name << ": " << message;
    }
  }
}

// Inside quotes the name is the environment variable's; the macro of the same name is not expanded
// there.
TEST(LemmaTable, TheInstalledPathCanBeChosen) {
  ::setenv("GLOSSOMAT_LEMMA_TABLE", "/somewhere/lemmas.bin", 1);
  EXPECT_EQ(LemmaTable::InstalledPath(), "/somewhere/lemmas.bin");
  ::unsetenv("GLOSSOMAT_LEMMA_TABLE");
  EXPECT_TRUE(LemmaTable::InstalledPath().ends_with("/share/glossomat/lemmas.bin"));
}

TEST(LemmaTable, FindsTheDictionarysOwnSpellingOnly) {
  const LemmaTable table = LemmaTable::Open(GLOSSOMAT_LEMMA_TABLE);
  EXPECT_GT(table.FormCount(), 1000000U);
  EXPECT_EQ(table.Find(u"москвы").count, 0U);
  ASSERT_EQ(table.Find(u"Москвы").count, 1U);
  EXPECT_EQ(table.LemmaText(table.Find(u"Москвы")[0]), u"москва");
  EXPECT_EQ(table.FindFolded(u"москвы").count, 1U);
  const Candidates stali = table.Find(u"стали");
  ASSERT_EQ(stali.count, 2U);
  EXPECT_EQ(table.LemmaText(stali[0]), u"сталь");
  EXPECT_EQ(table.LemmaText(stali[1]), u"стать");
  // The form стали is spelt like neither of its two lemmas, while сталь is its own candidate at
  // position 0.
  EXPECT_EQ(stali.itself, Candidates::kNone);
  EXPECT_EQ(table.Find(u"сталь").itself, 0U);
  EXPECT_EQ(table.LemmaText(table.LemmaCount()), u"");
}

}  // namespace
}  // namespace glossomat::lemmas

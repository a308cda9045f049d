#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "glossomat/lemmas/lemma_table.h"

namespace glossomat::lemmas {
namespace {

std::vector<std::u16string> LemmasOf(const LemmaTable& table, std::u16string_view form) {
  const Candidates candidates = table.FindFolded(form);
  std::vector<std::u16string> lemmas;
  for (std::uint32_t i = 0; i < candidates.count; ++i)
    lemmas.emplace_back(table.LemmaText(candidates[i]));
  return lemmas;
}

// The table maker on small dictionaries of our own (dictionaries/): it runs
// here in every build, the sanitizer builds among them, which may copy the
// full table of another build rather than make it.
TEST(LemmaMaker, MakesTheFormsOfSmallDictionariesWithTheirLemmas) {
  const std::string dictionaries = GLOSSOMAT_TEST_DICTIONARIES;
  const std::string table = std::string(GLOSSOMAT_SCRATCH_DIR) + "/small_lemmas.bin";
  // libhunspell never frees a table of its own: no leak check here.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" GLOSSOMAT_LEMMA_MAKER "' '" + table +
                              "' '" + dictionaries + "/ru.aff' '" + dictionaries + "/ru.dic' '" +
                              dictionaries + "/en.aff' '" + dictionaries + "/en.dic' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const LemmaTable made = LemmaTable::Open(table);
  const struct {
    std::u16string_view form;
    std::vector<std::u16string> lemmas;
  } cases[] = {
      {u"кошки", {u"кошка"}}, {u"кошкой", {u"кошка"}}, {u"кошка", {u"кошка"}}, {u"пилу", {u"пила"}},
      {u"сталь", {u"сталь"}}, {u"cats", {u"cat"}},     {u"under", {u"under"}}, {u"шёл", {u"идти"}},
      {u"went", {u"go"}},     {u"собака", {}},         {u"dogs", {}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& [form, lemmas] = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_EQ(LemmasOf(made, form), lemmas);
  }
}

}  // namespace
}  // namespace glossomat::lemmas

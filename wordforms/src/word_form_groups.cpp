/*
 * Merges a frequency list in one pass: a hash map takes each form's stem key to the index of its
 * group, and a second loop turns the groups into entries.
 */
#include "glossomat/wordforms/word_form_groups.h"

#include <cstddef>
#include <string>
#include <unordered_map>

#include "glossomat/wordforms/word_stemmer.h"

namespace glossomat {

std::vector<CountedWord> GroupWordForms(std::span<const CountedWord> forms) {
  return GroupWordFormsWithMembers(forms).groups;
}

WordFormGrouping GroupWordFormsWithMembers(std::span<const CountedWord> forms) {
  WordFormGrouping grouping;
  grouping.groupOfForm.resize(forms.size());
  struct Group {
    std::size_t shownForm;  // index into forms
    std::int64_t count;
  };
  WordStemmer stemmer;
  std::unordered_map<std::string, std::size_t> groupOfKey;
  std::vector<Group> groups;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    // The size is read before the push below, so a new key maps to the index its group is about to
    // get; a known key keeps its index.
    const auto [found, isNew] =
        groupOfKey.try_emplace(stemmer.GroupKey(forms[i].word), groups.size());
    if (isNew) groups.push_back({i, 0});
    grouping.groupOfForm[i] = found->second;
    Group& group = groups[found->second];
    group.count += forms[i].count;
    // Strictly more: on a tie the form seen first stays.
    if (forms[i].count > forms[group.shownForm].count) group.shownForm = i;
  }
  grouping.groups.reserve(groups.size());
  // Counts 3, 5 and 5 in one group give the second form with 13.
  for (const Group& group : groups)
    grouping.groups.push_back({forms[group.shownForm].word, group.count});
  return grouping;
}

}  // namespace glossomat

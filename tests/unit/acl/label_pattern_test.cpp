/*
 * Runs WindowLabelPattern over a table of glob, label and expected result, with one generated test
 * per row. Each glob is compiled, must give back its own text, and is then matched against the
 * label from end to end, so a mere prefix match fails. The rows fix the grammar: a star stands for
 * a run of characters that may be empty, and a question mark stands for itself.
 */
#include <gtest/gtest.h>

#include "orvak/shell/acl.hpp"

namespace orvak::shell {
namespace {

struct GlobCase {
  const char* name;
  const char* glob;
  const char* label;
  bool matches;
};

class Glob : public testing::TestWithParam<GlobCase> {};

TEST_P(Glob, MatchesWholeLabel) {
  const GlobCase& c = GetParam();
  auto pattern = WindowLabelPattern::compile(c.glob);
  // Has to stop the test on failure, since the lines below dereference the pattern.
  ASSERT_TRUE(pattern) << pattern.error();
  EXPECT_EQ(pattern->text(), c.glob);
  // An exact-size copy, so a read past the label's end shows under ASan.
  const std::string label = c.label;
  EXPECT_EQ(pattern->matches(label), c.matches);
}

// Pieces of a glob may not share characters of the label. "a*a" needs two letters, so "a" fails
// and "aa" passes; in "a*bc*c" the final c of "abc" belongs to the end, which leaves only "b" for
// the middle "bc". The row's name becomes part of the test's name, so it must be unique and free
// of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Glob,
    testing::Values(GlobCase{"literal", "main", "main", true},
                    GlobCase{"literal_prefix_only", "main", "main2", false},
                    GlobCase{"literal_case", "main", "Main", false},
                    GlobCase{"empty_glob_empty_label", "", "", true},
                    GlobCase{"empty_glob_label", "", "a", false},
                    GlobCase{"star_alone_empty", "*", "", true},
                    GlobCase{"star_alone_any", "*", "any label", true},
                    GlobCase{"trailing_star_empty_run", "private-*", "private-", true},
                    GlobCase{"trailing_star_run", "private-*", "private-42", true},
                    GlobCase{"trailing_star_before", "private-*", "xprivate-1", false},
                    GlobCase{"trailing_star_no_dash", "orvak-trevan-*", "orvak-trevan", false},
                    GlobCase{"leading_star", "*-x", "a-x", true},
                    GlobCase{"leading_star_after", "*-x", "a-xy", false},
                    GlobCase{"ends_overlap", "a*a", "a", false},
                    GlobCase{"ends_meet", "a*a", "aa", true},
                    GlobCase{"middle_in_order", "a*b*c", "aXbYc", true},
                    GlobCase{"middle_out_of_order", "a*b*c", "acb", false},
                    GlobCase{"middle_not_in_ends", "a*b*c", "abc", true},
                    GlobCase{"middle_inside_last", "a*bc*c", "abc", false},
                    GlobCase{"double_star", "**", "", true},
                    GlobCase{"question_mark_literal", "a?", "ab", false},
                    GlobCase{"question_mark_itself", "a?", "a?", true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace orvak::shell

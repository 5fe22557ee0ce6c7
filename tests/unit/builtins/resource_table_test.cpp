// The resource table of a webview: ids, kinds, the bound, and ownership between webviews.
#include "builtins/resource_table.hpp"

#include <gtest/gtest.h>

namespace orvak::shell::detail {
namespace {

struct Picture : Resource {
  static constexpr std::string_view kind_name = "picture";
  std::string_view kind() const override { return kind_name; }
};
struct Tune : Resource {
  static constexpr std::string_view kind_name = "tune";
  std::string_view kind() const override { return kind_name; }
};

TEST(ResourceTable, AnotherWebviewsRidIsNotThere) {
  ResourceTable mine, theirs;
  auto picture = std::make_shared<Picture>();
  const Rid rid = *mine.add(picture);
  EXPECT_NE(rid, 0u);
  EXPECT_EQ(mine.get<Picture>(rid).value(), picture);
  EXPECT_EQ(theirs.get<Picture>(rid).error(),
            "resource " + std::to_string(rid) + " does not exist in this webview");
  EXPECT_FALSE(theirs.close(rid));
  // Ids are unique across tables, so the other webview's own resource never answers to it.
  const Rid other = *theirs.add(std::make_shared<Picture>());
  EXPECT_NE(other, rid);
  EXPECT_FALSE(mine.get<Picture>(other));
}

TEST(ResourceTable, KindCloseAndRidOf) {
  ResourceTable table;
  auto tune = std::make_shared<Tune>();
  const Rid rid = *table.add(tune);
  EXPECT_EQ(table.get<Picture>(rid).error(),
            "resource " + std::to_string(rid) + " is a tune, not a picture");
  EXPECT_EQ(table.rid_of(tune.get()), rid);
  ASSERT_TRUE(table.close(rid));
  EXPECT_FALSE(table.get<Tune>(rid));
  EXPECT_FALSE(table.rid_of(tune.get()));
  EXPECT_FALSE(table.close(rid));  // once only
  EXPECT_EQ(tune.use_count(), 1);  // the table let go
}

TEST(ResourceTable, BoundedWithAClearError) {
  ResourceTable table(3);
  std::vector<Rid> rids;
  for (int i = 0; i < 3; ++i) rids.push_back(table.add(std::make_shared<Tune>()).value());
  auto full = table.add(std::make_shared<Tune>());
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error(), "this webview already holds 3 resources; close some before making more");
  ASSERT_TRUE(table.close(rids[1]));  // closing one makes room again
  EXPECT_TRUE(table.add(std::make_shared<Tune>()));
  EXPECT_EQ(ResourceTable::default_limit, 10'000u);
}

}  // namespace
}  // namespace orvak::shell::detail

#include "format/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qm {
namespace {

// A value is moved out, not copied: a move-only value can be taken from a Result, and the
// Result is left holding the moved-from value.
TEST(Result, MovesItsValueAndErrorOut) {
  Result<std::unique_ptr<int>> held = std::make_unique<int>(5);
  std::unique_ptr<int> taken = std::move(*held);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 5);
  EXPECT_EQ(held->get(), nullptr);

  Result<std::unique_ptr<int>> fresh = std::make_unique<int>(7);
  std::unique_ptr<int> whole = *std::move(fresh);
  EXPECT_EQ(*whole, 7);

  Result<int> failed = Failure{"no such file"};
  ASSERT_FALSE(failed.ok());
  std::string reason = std::move(failed).error().reason;
  EXPECT_EQ(reason, "no such file");
}

}  // namespace
}  // namespace qm

#include "form/ContentMemo.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {
namespace {

// A memo of byte counts that records every time it had to work one out.
struct CountingMemo {
  std::size_t Get(std::string_view file, std::string_view bytes) {
    return memo.Get(file, bytes, [&](std::string_view text) {
      worked.emplace_back(file);
      return text.size();
    });
  }
  ContentMemo<std::size_t> memo;
  std::vector<std::string> worked;
};

// Only the bytes decide: the same bytes again are not worked out, other bytes of the same size
// are, each file is kept apart, and bytes that come back after a change are worked out again.
TEST(ContentMemoTest, WorksAFileOutAgainOnlyWhenItsBytesChanged) {
  CountingMemo m;
  const struct {
    const char* file;
    const char* bytes;
    bool worked;
  } steps[] = {
      {"a", "one", true},  {"a", "one", false}, {"a", "two", true},  {"b", "two", true},
      {"a", "two", false}, {"a", "one", true},  {"b", "two", false}, {"a", "", true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.file) + " holding \"" + step.bytes + "\"");
    const std::size_t before = m.worked.size();
    EXPECT_EQ(m.Get(step.file, step.bytes), std::string_view(step.bytes).size());
    EXPECT_EQ(m.worked.size() > before, step.worked);
  }
}

// A file over the bound is worked out every time and drops what was kept for it.
TEST(ContentMemoTest, KeepsNothingOfAFileOverTheBound) {
  CountingMemo m;
  const std::string large(ContentMemo<std::size_t>::kMaxKeptBytes + 1, 'x');
  m.Get("a", "small");
  m.Get("a", large);
  m.Get("a", large);
  m.Get("a", "small");
  EXPECT_EQ(m.worked.size(), 4u);
}

} // namespace
} // namespace vorlix

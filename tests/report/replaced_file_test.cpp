#include "report/replaced_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace qm {
namespace {

// Whether text ends on a whole UTF-8 character.
bool EndsOnACharacter(const std::string& text) {
  size_t start = text.size();
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return text.empty();
  const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return text.size() - (start - 1) == length;
}

// A temporary's name fits wherever its file's does, and the sweep knows it for that file's.
TEST(ReplacedFile, ATemporarysNameFitsWhereverItsFilesDoes) {
  const std::string e = "\xC3\xA9";
  struct Case {
    std::string name;
    size_t kept;  // bytes of the name in the temporary's
  };
  std::string accents = "a";
  for (int i = 0; i < 127; ++i) accents += e;  // 255 bytes, the cut falls inside an é
  const Case cases[] = {
      {"q.json", 6},
      {std::string(240, 'a'), 240},
      {std::string(241, 'a'), 240},
      {std::string(NAME_MAX, 'a'), 240},
      {accents, 239},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    const std::string pattern = TemporaryPattern(c.name);
    EXPECT_LE(pattern.size(), static_cast<size_t>(NAME_MAX));
    EXPECT_EQ(pattern, "." + c.name.substr(0, c.kept) + ".saving.XXXXXX");
    EXPECT_TRUE(EndsOnACharacter(pattern.substr(0, 1 + c.kept)));
    std::string made = pattern;
    made.replace(made.size() - 6, 6, "a1B2c3");
    EXPECT_TRUE(IsTemporaryOf(made, c.name));
  }
  // Only the name and six letters or digits.
  for (const char* entry :
       {".q.json.saving.a1B2c", ".q.json.saving.a1B2c3d", ".q.json.saving.a1-2c3",
        ".r.json.saving.a1B2c3", "q.json.saving.a1B2c3", ".q.json.a1B2c3d"}) {
    EXPECT_FALSE(IsTemporaryOf(entry, "q.json")) << entry;
  }
  EXPECT_EQ(DirectoryOf("q.json"), ".");
  EXPECT_EQ(DirectoryOf("/q.json"), "/");
  EXPECT_EQ(DirectoryOf("a/b/q.json"), "a/b");
  EXPECT_EQ(NameOf("a/b/q.json"), "q.json");
}

}  // namespace
}  // namespace qm

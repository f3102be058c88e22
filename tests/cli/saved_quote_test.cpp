/*
 * Checks that a quote's options survive being saved as a JSON document and loaded again, and that
 * other files are refused with a reason. SaveQuote and LoadQuote work on paths, while
 * ReadQuoteDocument takes the text itself, so malformed documents are tested without a file. The
 * file tests use relative names inside a temporary directory.
 */
#include "cli/saved_quote.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/app_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(SavedQuote, KeepsTheOptionsAsGivenAndReadsThemBack) {
  test::TempDirectory directory;
  // An ordered list, not a map: extra-at stands twice and both entries must come back in their
  // places. The client's quotes, backslash, line break and two-byte letter have to pass through
  // JSON escaping unchanged.
  const QuoteOptions options = {{"amount", "10000"},
                                {"rate", "12.5"},
                                {"extra-at", "12=5000"},
                                {"extra-at", "24=5000"},
                                {"client", "Mary \"M\" \\ J\xC3\xBC\n"}};
  ASSERT_TRUE(SaveQuote("quote.json", options));
  const auto loaded = LoadQuote("quote.json");
  ASSERT_TRUE(loaded) << loaded.error().reason;
  EXPECT_EQ(*loaded, options);
  // Written whole, nothing left beside it.
  int files = 0;
  // The directory held nothing before the save, so a count of 1 means no temporary file remains.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++files;
  EXPECT_EQ(files, 1);
  // A link to a quote is saved through; a directory or a device is refused.
  fs::create_symlink("quote.json", "linked.json");
  ASSERT_TRUE(SaveQuote("linked.json", {{"amount", "5"}}));
  EXPECT_TRUE(fs::is_symlink("linked.json"));
  // Read by the target's own name, which shows that the save went through the link. The one option
  // also shows that the old list was replaced, not added to.
  EXPECT_EQ(LoadQuote("quote.json").value(), (QuoteOptions{{"amount", "5"}}));
  // The link is followed before the kind of file is judged: what counts is the device behind it,
  // not the link.
  fs::create_symlink("/dev/null", "device.json");
  fs::create_directory("folder.json");
  for (const char* path : {"device.json", "folder.json"}) {
    const Status saved = SaveQuote(path, options);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().reason, "it is not a regular file");
  }
}

TEST(SavedQuote, SaysWhatIsWrongWithAFileThatIsNoQuote) {
  struct Case {
    std::string document;
    std::string reason;
  };
  const Case cases[] = {
      {"", "it is not a quote: it does not hold a JSON object"},
      {"amount=5", "it is not a quote: it does not hold a JSON object"},
      {"{\"format\":\"quillmaster-quote\",\"version\":1,\"options\":[[\"amount\"",
       "it is not a whole quote (an option is not a name and a value)"},
      {"{\"format\":\"something else\",\"version\":1,\"options\":[]}",
       "it is not a quote of this program"},
      {"{\"format\":\"quillmaster-quote\",\"version\":2,\"options\":[]}",
       "it is a quote of a newer version (2); this program reads version 1"},
      {"{\"format\":\"quillmaster-quote\",\"options\":[]}", "it is not a whole quote (no version)"},
      {"{\"format\":\"quillmaster-quote\",\"version\":1,\"options\":[],\"x\":1}",
       "it is not a whole quote (an unknown member \"x\")"},
      {"{\"format\":\"quillmaster-quote\",\"version\":1,\"options\":[]} {}",
       "it is not a whole quote (something follows the object)"},
      {"{\"format\":\"quillmaster-quote\",\"version\":1,\"options\":[[\"a\",\"\\ud800\"]]}",
       "it is not a whole quote (an option is not a name and a value)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    const auto read = ReadQuoteDocument(c.document);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().reason, c.reason);
  }
  test::TempDirectory directory;
  // A file that cannot be opened is told apart from one with wrong contents: the reason carries
  // the system's own message.
  const auto missing = LoadQuote("missing.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().reason, "cannot be read: No such file or directory");
}

}  // namespace
}  // namespace qm

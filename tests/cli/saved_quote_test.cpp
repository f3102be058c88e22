#include "cli/saved_quote.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/command_line.h"
#include "format/file_descriptor.h"
#include "support/app_fixture.h"
#include "support/unprivileged.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const CalendarDate kToday{1991, 3, 7};

CommandOutcome Loan(const std::vector<std::string>& options) {
  return RunCommand(CommandKind::Loan, options, "", kToday);
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

// Makes the file last changed seconds ago.
void Age(const std::string& path, int seconds) {
  const timespec then{time(nullptr) - seconds, 0};
  const timespec times[2] = {then, then};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(SavedQuote, KeepsTheOptionsAsGivenAndReadsThemBack) {
  test::TempDirectory directory;
  const QuoteOptions options = {{"amount", "10000"},
                                {"rate", "12.5"},
                                {"extra-at", "12=5000"},
                                {"extra-at", "24=5000"},
                                {"client", "Mary \"M\" \\ J\xC3\xBC\n"}};
  ASSERT_TRUE(SaveQuote("quote.json", QuoteDocument(options)));
  const auto loaded = LoadQuote("quote.json");
  ASSERT_TRUE(loaded) << loaded.error().reason;
  EXPECT_EQ(*loaded, options);
  // Written whole, nothing left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++files;
  EXPECT_EQ(files, 1);
  // A link to a quote is saved through; a directory or a device is refused.
  fs::create_symlink("quote.json", "linked.json");
  ASSERT_TRUE(SaveQuote("linked.json", QuoteDocument({{"amount", "5"}})));
  EXPECT_TRUE(fs::is_symlink("linked.json"));
  EXPECT_EQ(LoadQuote("quote.json").value(), (QuoteOptions{{"amount", "5"}}));
  fs::create_symlink("/dev/null", "device.json");
  fs::create_directory("folder.json");
  for (const char* path : {"device.json", "folder.json"}) {
    const Status saved = SaveQuote(path, QuoteDocument(options));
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
      // A member's name reaches the message without its control bytes.
      {"{\"format\":\"quillmaster-quote\",\"version\":1,\"options\":[],\"\\u001b[31m\":1}",
       "it is not a whole quote (an unknown member \"\\x1b[31m\")"},
      {"{\"format\":\"quillmaster-quote\",\"version\":1,\"options\":[]} {}",
       "it is not a whole quote (something follows the object)"},
      {"{\"format\":\"quillmaster-quote\",\"version\":1,\"options\":[[\"a\",\"\\ud800\"]]}",
       "it is not a whole quote (an option is not a name and a value)"},
      // A member given twice would leave which one counts to the reader.
      {"{\"format\":\"quillmaster-quote\",\"version\":1,\"version\":1,\"options\":[]}",
       "it is not a whole quote (the member \"version\" is given twice)"},
      {"{\"format\":\"quillmaster-quote\",\"version\":1,\"options\":[[\"amount\",\"5\"]],"
       "\"options\":[[\"rate\",\"12\"]]}",
       "it is not a whole quote (the member \"options\" is given twice)"},
      {"{\"format\":\"quillmaster-quote\",\"format\":\"quillmaster-quote\",\"version\":1,"
       "\"options\":[]}",
       "it is not a whole quote (the member \"format\" is given twice)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    const auto read = ReadQuoteDocument(c.document);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().reason, c.reason);
  }
  test::TempDirectory directory;
  const auto missing = LoadQuote("missing.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().reason, "cannot be read: No such file or directory");
}

// A file that is missing or cannot be read is input that failed (1, no hint to the help); one
// that is read but torn, foreign or too new is bad input (2).
TEST(SavedQuote, AFileThatCannotBeReadExits1AndOneThatIsNoQuote2) {
  test::TempDirectory directory;
  fs::create_directory("folder");
  std::ofstream("torn.json") << "{\"format\"";
  std::ofstream("foreign.cfg") << "not a configuration";
  ASSERT_TRUE(
      SaveQuote("newer.json", "{\"format\":\"quillmaster-quote\",\"version\":2,\"options\":[]}"));
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string err;
  };
  const std::vector<std::string> html = {"--amount", "1000", "--rate",   "12",
                                         "--years",  "1",    "--format", "html"};
  auto with = [&](std::string option, std::string value) {
    std::vector<std::string> options = html;
    options.push_back(std::move(option));
    options.push_back(std::move(value));
    return options;
  };
  const Case cases[] = {
      {{"--from", "missing.json"},
       1,
       "--from missing.json: cannot be read: No such file or directory"},
      {{"--from", "folder"}, 1, "--from folder: it is not a regular file"},
      {{"--from", "torn.json"}, 2, "--from torn.json: it is not a whole quote"},
      {{"--from", "newer.json"}, 2, "--from newer.json: it is a quote of a newer version"},
      {with("--company", "missing.cfg"), 1, "--company missing.cfg: No such file or directory"},
      {with("--company", "folder"), 1, "--company folder: not a regular file"},
      {with("--company", "foreign.cfg"), 2,
       "--company foreign.cfg: not a QUILLMASTER configuration file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandOutcome outcome = Loan(c.options);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with("quillmaster: " + c.err)) << outcome.err;
  }
}

// Saved over, a quote keeps its mode, owner and group, as far as the saver may give them.
TEST(SavedQuote, SavingOverAQuoteKeepsItsModeAndOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file another owner takes root";
  test::TempDirectory directory;
  const std::string document = QuoteDocument({{"amount", "5"}});
  const mode_t mask = umask(027);
  ASSERT_TRUE(SaveQuote("new.json", document));
  umask(mask);
  EXPECT_EQ(StatOf("new.json").st_mode & 07777, 0640u);
  struct Case {
    mode_t mode;
    uid_t owner;
    gid_t group;
  };
  const Case cases[] = {{0600, 0, 0}, {0640, 65534, 12345}, {0444, 0, 0}, {02755, 1000, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    test::WriteFileBytes("quote.json", "{}");
    ASSERT_EQ(chown("quote.json", c.owner, c.group), 0);
    ASSERT_EQ(chmod("quote.json", c.mode), 0);
    ASSERT_TRUE(SaveQuote("quote.json", document));
    const struct stat info = StatOf("quote.json");
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(test::FileBytes("quote.json"), document);
  }
  // Saved by another user, who may give it neither: the group is left the others' rights.
  test::WriteFileBytes("theirs.json", "{}");
  ASSERT_EQ(chown("theirs.json", 0, 12345), 0);
  ASSERT_EQ(chmod("theirs.json", 0654), 0);
  ASSERT_EQ(chmod(".", 0777), 0);
  EXPECT_EQ(test::RunUnprivileged([&] { return SaveQuote("theirs.json", document).ok(); }), 0);
  const struct stat theirs = StatOf("theirs.json");
  EXPECT_EQ(theirs.st_mode & 07777, 0644u);
  EXPECT_EQ(theirs.st_uid, 65534u);
  EXPECT_EQ(test::FileBytes("theirs.json"), document);
}

// A save removes what its killed saves left beside the file, and nothing else: not another
// file's, another user's, a fresh one or one a running save holds locked. A name too long for
// the temporary's usual name is saved all the same, and its leftovers are found.
TEST(SavedQuote, ASaveRemovesTheTemporariesOfItsKilledSaves) {
  test::TempDirectory directory;
  const std::string longName(245, 'q');
  const std::string longest(NAME_MAX, 'q');
  struct Case {
    std::string name;
    int age;  // seconds
    bool removed;
  };
  const Case cases[] = {
      {".q.json.saving.a1B2c3", 3600, true},
      {"." + std::string(240, 'q') + ".saving.a1B2c3", 3600, true},  // the long names'
      {".q.json.saving.a1B2c4", 5, false},
      {".q.json.saving.Locked", 3600, false},
      {".q.json.saving.Theirs", 3600, false},
      {".r.json.saving.a1B2c3", 3600, false},
      {".q.json.saving.a1B2c", 3600, false},
  };
  for (const Case& c : cases) {
    test::WriteFileBytes(c.name, "{\"format\":");
    Age(c.name, c.age);
  }
  const FileDescriptor locked(open(".q.json.saving.Locked", O_RDONLY | O_CLOEXEC));
  ASSERT_EQ(flock(locked.Get(), LOCK_EX), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(".q.json.saving.Theirs", 65534, 65534), 0);
  }
  const std::string document = QuoteDocument({{"amount", "5"}});
  for (const std::string& name : {std::string("q.json"), longName, longest}) {
    const Status saved = SaveQuote(name, document);
    ASSERT_TRUE(saved) << name.size() << ": " << saved.error().reason;
    EXPECT_EQ(LoadQuote(name).value(), (QuoteOptions{{"amount", "5"}}));
  }
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(c.name), !c.removed) << c.name;
  }
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++files;
  EXPECT_EQ(files, 3 + 5);
}

// A quote too large to be read back is refused as the options that make it, and not written;
// the largest that reads back is saved.
TEST(SavedQuote, WhatCannotBeReadBackIsNotSaved) {
  test::TempDirectory directory;
  std::vector<std::string> options = {"--amount", "10000", "--rate", "12", "--years", "5"};
  for (int i = 0; i < 50000; ++i) {
    options.push_back("--extra-at");
    options.push_back(std::to_string(i % 60 + 1) + "=1");
  }
  options.push_back("--save");
  options.push_back("big.json");
  const CommandOutcome outcome = Loan(options);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "quillmaster: --save big.json: it would be too large to be a quote (1142640 bytes; a "
            "quote holds at most 1048576)\n");
  EXPECT_FALSE(fs::exists("big.json"));

  // Blanks pad a document to the largest LoadQuote reads, and one more.
  std::string document = QuoteDocument({{"amount", "5"}});
  document.insert(document.size() - 2, (1 << 20) - document.size(), ' ');
  ASSERT_TRUE(CheckQuoteSize(document));
  ASSERT_TRUE(SaveQuote("largest.json", document));
  EXPECT_TRUE(LoadQuote("largest.json"));
  document.insert(document.size() - 2, " ");
  EXPECT_FALSE(CheckQuoteSize(document));
  EXPECT_FALSE(SaveQuote("larger.json", document));
  EXPECT_FALSE(fs::exists("larger.json"));
  test::WriteFileBytes("larger.json", document);
  EXPECT_FALSE(LoadQuote("larger.json"));
}

// A monthly quote reopened at another frequency drops the first payment's date it was saved
// with, saying so in one line, and is the loan those terms give.
TEST(SavedQuote, ReopenedAtAnotherFrequencyWithoutTheSavedDate) {
  test::TempDirectory directory;
  const std::vector<std::string> terms = {"--amount", "10000", "--rate", "12", "--years", "5"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = terms;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  ASSERT_EQ(Loan(with({"--save", "m.json"})).status, 0);
  ASSERT_NE(test::FileBytes("m.json").find("[\"first-payment\",\"03-07-1991\"]"),
            std::string::npos);
  for (const char* frequency : {"weekly", "bi-weekly", "semi-monthly", "yearly"}) {
    SCOPED_TRACE(frequency);
    const CommandOutcome reopened =
        Loan({"--from", "m.json", "--frequency", frequency, "--format", "csv"});
    EXPECT_EQ(reopened.status, 0);
    EXPECT_EQ(reopened.err,
              "quillmaster: --from m.json: the saved first payment 03-07-1991 is "
              "dropped: " +
                  std::string(frequency) + " payments have no due dates\n");
    EXPECT_EQ(reopened.out, Loan(with({"--frequency", frequency, "--format", "csv"})).out);
  }
  // Saved again, the weekly loan keeps no date, and reopens silently, also as monthly.
  ASSERT_EQ(Loan({"--from", "m.json", "--frequency", "weekly", "--save", "w.json"}).status, 0);
  EXPECT_EQ(test::FileBytes("w.json").find("first-payment"), std::string::npos);
  EXPECT_EQ(Loan({"--from", "w.json"}).err, "");
  const CommandOutcome monthly = Loan({"--from", "w.json", "--frequency", "monthly"});
  EXPECT_EQ(monthly.status, 0);
  EXPECT_EQ(monthly.err, "");
  EXPECT_EQ(Loan({"--from", "m.json", "--frequency", "monthly"}).err, "");
}

}  // namespace
}  // namespace qm

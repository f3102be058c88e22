#include "shell/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "app/app.h"
#include "console/scripted/scripted_terminal.h"
#include "shell/configuration_file.h"
#include "support/app_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const std::string kDefaultName = "Y O U R   C O M P A N Y   N A M E   H E R E";

std::string ReadBytes(const std::string& path) {
  if (fs::is_directory(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Record(const std::string& name, const std::string& phone = "555-0100") {
  ConfigurationRecord r;
  r.name = name;
  r.address = "1 MAIN ST";
  r.city = "SPRINGFIELD";
  r.phone = phone;
  r.reserved = 0x04030201;
  for (std::size_t i = 0; i < r.spare.size(); ++i) r.spare[i] = static_cast<uint8_t>(200 + i);
  return SerializeRecord(r);
}

struct Loaded {
  ScriptedTerminal terminal;
  App app{terminal};
  explicit Loaded() {
    app.configFileName = "QUILLMST.CFG";
    ReadConfiguration(app);
  }
};

TEST(ConfigurationRecord, LayoutOfTheRecord) {
  const std::string bytes = Record("ACME LOANS");
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 127);
  EXPECT_EQ(bytes.substr(1, 56), "ACME LOANS" + std::string(46, ' '));
  EXPECT_EQ(bytes.substr(57, 9), "1 MAIN ST");
  EXPECT_EQ(bytes.substr(117, 11), "SPRINGFIELD");
  EXPECT_EQ(bytes.substr(177, 24), "555-0100" + std::string(16, ' '));
  EXPECT_EQ(bytes.substr(201, 4), "\x01\x02\x03\x04");
  EXPECT_EQ(static_cast<uint8_t>(bytes[205]), 200);
  EXPECT_EQ(static_cast<uint8_t>(bytes[255]), 250);

  const ConfigurationRecord back = ParseRecord(bytes);
  EXPECT_EQ(back.name, "ACME LOANS");
  EXPECT_EQ(back.phone, "555-0100");
  EXPECT_EQ(back.reserved, 0x04030201u);
  EXPECT_EQ(SerializeRecord(back), bytes);
}

TEST(ConfigurationRecord, LongTextsAreCutAndFieldsTrimmedOfBlanksAndNuls) {
  ConfigurationRecord r;
  r.name = std::string(70, 'N');
  r.phone = std::string(24, '9');
  const std::string bytes = SerializeRecord(r);
  EXPECT_EQ(bytes.substr(1, 56), std::string(56, 'N'));
  EXPECT_EQ(bytes[57], ' ');
  EXPECT_EQ(ParseRecord(bytes).phone, std::string(24, '9'));

  std::string raw(256, '\0');
  raw[0] = 127;
  raw.replace(1, 8, std::string("\0  AB C ", 8));
  const ConfigurationRecord parsed = ParseRecord(raw);
  EXPECT_EQ(parsed.name, "AB C");
  EXPECT_EQ(parsed.address, "");
  EXPECT_EQ(parsed.city, "");
  EXPECT_EQ(parsed.phone, "");
}

struct FaultCase {
  std::string name;
  std::function<void()> prepare;
  std::string companyName;                            // the name the program goes on with
  std::string problem;                                // part of the message shown, empty for none
  std::function<void(const std::string&)> checkFile;  // the file's bytes afterwards
};

void IsDefaultRecord(const std::string& bytes) {
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 127);
  EXPECT_EQ(bytes.substr(1, 56), kDefaultName + std::string(56 - kDefaultName.size(), ' '));
}

TEST(ConfigurationFile, FaultTable) {
  const std::string valid = Record("ACME LOANS");
  std::string zeroRecord(256, '\0');
  zeroRecord[0] = 127;
  const FaultCase cases[] = {
      {"missing", [] {}, kDefaultName, "", IsDefaultRecord},
      {"empty", [] { WriteBytes("QUILLMST.CFG", ""); }, kDefaultName, "", IsDefaultRecord},
      {"valid", [&] { WriteBytes("QUILLMST.CFG", valid); }, "ACME LOANS", "",
       [&](const std::string& b) { EXPECT_EQ(b, valid); }},
      {"short and initialised", [&] { WriteBytes("QUILLMST.CFG", valid.substr(0, 30)); },
       "ACME LOANS", "incomplete (30 of 256 bytes)",
       [&](const std::string& b) { EXPECT_EQ(b, valid.substr(0, 30)); }},
      {"short and not initialised", [] { WriteBytes("QUILLMST.CFG", std::string(100, 'x')); },
       kDefaultName, "", IsDefaultRecord},
      {"longer", [&] { WriteBytes("QUILLMST.CFG", valid + "EXTRA"); }, "ACME LOANS", "",
       [&](const std::string& b) { EXPECT_EQ(b, valid + "EXTRA"); }},
      {"longer and not initialised", [] { WriteBytes("QUILLMST.CFG", std::string(300, '\0')); },
       kDefaultName, "",
       [](const std::string& b) {
         ASSERT_EQ(b.size(), 300u);  // what follows the record is kept
         IsDefaultRecord(b.substr(0, 256));
         EXPECT_EQ(b.substr(256), std::string(44, '\0'));
       }},
      {"marker then NULs", [&] { WriteBytes("QUILLMST.CFG", zeroRecord); }, "", "",
       [&](const std::string& b) { EXPECT_EQ(b, zeroRecord); }},
      {"all 0xFF", [] { WriteBytes("QUILLMST.CFG", std::string(256, '\xFF')); }, kDefaultName, "",
       IsDefaultRecord},
      {"a directory", [] { fs::create_directory("QUILLMST.CFG"); }, kDefaultName, "is a directory",
       [](const std::string&) { EXPECT_TRUE(fs::is_directory("QUILLMST.CFG")); }},
      {"read-only and not initialised",
       [] {
         WriteBytes("QUILLMST.CFG", "junk");
         chmod("QUILLMST.CFG", 0444);
       },
       kDefaultName, "read-only", [](const std::string& b) { EXPECT_EQ(b, "junk"); }},
      {"a symbolic link to a record",
       [&] {
         WriteBytes("real.cfg", std::string(10, 'x'));
         fs::create_symlink("real.cfg", "QUILLMST.CFG");
       },
       kDefaultName, "",
       [](const std::string& b) {
         IsDefaultRecord(b);
         EXPECT_TRUE(fs::is_symlink("QUILLMST.CFG"));
         IsDefaultRecord(ReadBytes("real.cfg"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDirectory directory;
    c.prepare();
    Loaded loaded;
    EXPECT_EQ(loaded.app.companyName, c.companyName);
    if (c.problem.empty()) {
      EXPECT_EQ(loaded.app.configProblem, "");
    } else {
      EXPECT_NE(loaded.app.configProblem.find(c.problem), std::string::npos)
          << loaded.app.configProblem;
      EXPECT_EQ(loaded.app.configProblem.rfind("QUILLMST.CFG ", 0), 0u);
      EXPECT_LE(loaded.app.configProblem.size(), 66u);
    }
    c.checkFile(ReadBytes("QUILLMST.CFG"));
    // No temporary file is left beside it.
    for (const auto& entry : fs::directory_iterator(".")) {
      EXPECT_EQ(entry.path().filename().string().find(".QUILLMST"), std::string::npos);
    }
  }
}

TEST(ConfigurationFile, EveryLengthAndRandomContentsStartCleanly) {
  std::mt19937 random(20261222);
  for (std::size_t length = 0; length <= 300; ++length) {
    SCOPED_TRACE(length);
    test::TempDirectory directory;
    std::string bytes(length, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    if (length > 0 && length % 3 == 0) bytes[0] = 127;
    WriteBytes("QUILLMST.CFG", bytes);
    Loaded loaded;
    const std::string after = ReadBytes("QUILLMST.CFG");
    if (length > 0 && bytes[0] == 127) {
      EXPECT_EQ(after, bytes);  // an initialised record is never rewritten on start
      EXPECT_EQ(loaded.app.configProblem.empty(), length >= 256);
    } else {
      ASSERT_EQ(after.size(), std::max<std::size_t>(length, 256));
      EXPECT_EQ(static_cast<uint8_t>(after[0]), 127);
      EXPECT_EQ(loaded.app.companyName, kDefaultName);
      if (length > 256) {
        EXPECT_EQ(after.substr(256), bytes.substr(256));
      }
    }
    EXPECT_LE(loaded.app.companyName.size(), 56u);
  }
}

TEST(ConfigurationFile, SaveKeepsReservedSpareAndTrailingBytes) {
  test::TempDirectory directory;
  const std::string original = Record("OLD NAME") + "TRAILER";
  WriteBytes("QUILLMST.CFG", original);
  Loaded loaded;
  loaded.app.companyName = "NEW NAME";
  ASSERT_TRUE(WriteConfiguration(loaded.app));
  const std::string after = ReadBytes("QUILLMST.CFG");
  ASSERT_EQ(after.size(), original.size());
  EXPECT_EQ(after.substr(1, 8), "NEW NAME");
  EXPECT_EQ(after.substr(57), original.substr(57));
}

// Runs check in a child process without root's privileges, so that permissions hold.
int RunUnprivileged(const std::function<bool()>& check) {
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

TEST(ConfigurationFile, ADirectoryWhereTheFileCannotBeCreated) {
  test::TempDirectory directory;
  chmod(directory.Path().c_str(), 0755);
  fs::create_directory("locked");
  chmod("locked", 0555);
  const std::string locked = (directory.Path() / "locked").string();
  EXPECT_EQ(RunUnprivileged([&] {
              if (chdir(locked.c_str()) != 0) return false;
              Loaded loaded;
              return loaded.app.companyName == kDefaultName &&
                     loaded.app.configProblem.find("cannot be saved (Permission denied)") !=
                         std::string::npos &&
                     !fs::exists("QUILLMST.CFG");
            }),
            0);
}

}  // namespace
}  // namespace qm

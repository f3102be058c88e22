#include "shell/configuration.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "app/app.h"
#include "app/configuration_file.h"
#include "shell/startup.h"
#include "support/app_fixture.h"
#include "support/scripted_terminal.h"
#include "support/unprivileged.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const std::string kDefaultName = "Y O U R   C O M P A N Y   N A M E   H E R E";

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
  explicit Loaded(const std::string& fileName = "QUILLMST.CFG") {
    app.configFileName = fileName;
    ReadConfiguration(app);
  }
};

// The temporaries of saves in the current directory, or in the one given.
int Temporaries(const std::string& directory = ".") {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename().string().starts_with(".QUILLMST.CFG.")) ++count;
  }
  return count;
}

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
  std::string keptAs = "";  // where what stood there was moved, empty when nothing was
  std::string kept = "";    // the bytes found there
};

void IsDefaultRecord(const std::string& bytes) {
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 127);
  EXPECT_EQ(bytes.substr(1, 56), kDefaultName + std::string(56 - kDefaultName.size(), ' '));
}

// A file of another program, as a link out of the directory may lead to.
const std::string kForeign = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/bin/sh\n";

TEST(ConfigurationFile, FaultTable) {
  const std::string valid = Record("ACME LOANS");
  std::string zeroRecord(256, '\0');
  zeroRecord[0] = 127;
  const std::string moved = "was not a QUILLMASTER file: kept as QUILLMST.CFG.";
  const FaultCase cases[] = {
      {"missing", [] {}, kDefaultName, "", IsDefaultRecord},
      {"empty", [] { test::WriteFileBytes("QUILLMST.CFG", ""); }, kDefaultName, "",
       IsDefaultRecord},
      {"valid", [&] { test::WriteFileBytes("QUILLMST.CFG", valid); }, "ACME LOANS", "",
       [&](const std::string& b) { EXPECT_EQ(b, valid); }},
      // Reported at every start as incomplete though it reads well.
      {"short and initialised", [&] { test::WriteFileBytes("QUILLMST.CFG", valid.substr(0, 30)); },
       "ACME LOANS", "", [&](const std::string& b) { EXPECT_EQ(b, valid.substr(0, 30)); }},
      {"the marker and eight bytes", [] { test::WriteFileBytes("QUILLMST.CFG", "\x7FShort Co"); },
       "Short Co", "", [](const std::string& b) { EXPECT_EQ(b, "\x7FShort Co"); }},
      // Files that are not ours were overwritten with the default record.
      {"short and not initialised",
       [] { test::WriteFileBytes("QUILLMST.CFG", std::string(100, 'x')); }, kDefaultName,
       moved + "1", IsDefaultRecord, "QUILLMST.CFG.1", std::string(100, 'x')},
      {"longer", [&] { test::WriteFileBytes("QUILLMST.CFG", valid + "EXTRA"); }, "ACME LOANS", "",
       [&](const std::string& b) { EXPECT_EQ(b, valid + "EXTRA"); }},
      {"longer and not initialised",
       [] { test::WriteFileBytes("QUILLMST.CFG", std::string(300, '\0')); }, kDefaultName,
       moved + "1", IsDefaultRecord, "QUILLMST.CFG.1", std::string(300, '\0')},
      {"marker then NULs", [&] { test::WriteFileBytes("QUILLMST.CFG", zeroRecord); }, "", "",
       [&](const std::string& b) { EXPECT_EQ(b, zeroRecord); }},
      {"all 0xFF", [] { test::WriteFileBytes("QUILLMST.CFG", std::string(256, '\xFF')); },
       kDefaultName, moved + "1", IsDefaultRecord, "QUILLMST.CFG.1", std::string(256, '\xFF')},
      {"the first free name",
       [] {
         test::WriteFileBytes("QUILLMST.CFG", "not ours");
         test::WriteFileBytes("QUILLMST.CFG.1", "one");
         fs::create_symlink("nowhere", "QUILLMST.CFG.2");
       },
       kDefaultName, moved + "3",
       [](const std::string& b) {
         IsDefaultRecord(b);
         EXPECT_EQ(test::FileBytes("QUILLMST.CFG.1"), "one");
         EXPECT_EQ(fs::read_symlink("QUILLMST.CFG.2"), "nowhere");
       },
       "QUILLMST.CFG.3", "not ours"},
      {"a directory", [] { fs::create_directory("QUILLMST.CFG"); }, kDefaultName, "is a directory",
       [](const std::string&) { EXPECT_TRUE(fs::is_directory("QUILLMST.CFG")); }},
      {"read-only and not initialised",
       [] {
         test::WriteFileBytes("QUILLMST.CFG", "junk");
         chmod("QUILLMST.CFG", 0444);
       },
       kDefaultName, moved + "1", IsDefaultRecord, "QUILLMST.CFG.1", "junk"},
      {"a full disk through a symbolic link",
       [] { fs::create_symlink("/dev/full", "QUILLMST.CFG"); }, kDefaultName,
       "is not a regular file",
       [](const std::string&) { EXPECT_EQ(fs::read_symlink("QUILLMST.CFG"), "/dev/full"); }},
      // The default record was written through the link over the file it leads to.
      {"a symbolic link out of the directory to a file that is not a record",
       [] {
         fs::create_directory("elsewhere");
         test::WriteFileBytes("elsewhere/passwd", kForeign);
         fs::create_symlink("elsewhere/passwd", "QUILLMST.CFG");
       },
       kDefaultName, moved + "1",
       [](const std::string& b) {
         IsDefaultRecord(b);
         EXPECT_FALSE(fs::is_symlink("QUILLMST.CFG"));
         EXPECT_EQ(fs::read_symlink("QUILLMST.CFG.1"), "elsewhere/passwd");
       },
       "QUILLMST.CFG.1", kForeign},
      {"a symbolic link to an empty file",
       [] {
         test::WriteFileBytes("empty.cfg", "");
         fs::create_symlink("empty.cfg", "QUILLMST.CFG");
       },
       kDefaultName, moved + "1",
       [](const std::string& b) {
         IsDefaultRecord(b);
         EXPECT_EQ(fs::read_symlink("QUILLMST.CFG.1"), "empty.cfg");
       },
       "QUILLMST.CFG.1", ""},
      {"a symbolic link that leads nowhere",
       [] { fs::create_symlink("gone/QUILLMST.CFG", "QUILLMST.CFG"); }, kDefaultName, moved + "1",
       [](const std::string& b) {
         IsDefaultRecord(b);
         EXPECT_EQ(fs::read_symlink("QUILLMST.CFG.1"), "gone/QUILLMST.CFG");
         EXPECT_FALSE(fs::exists("gone"));
       },
       "QUILLMST.CFG.1", ""},
      {"a symbolic link to a record",
       [&] {
         fs::create_directory("elsewhere");
         test::WriteFileBytes("elsewhere/real.cfg", valid);
         fs::create_symlink("elsewhere/real.cfg", "QUILLMST.CFG");
       },
       "ACME LOANS", "",
       [&](const std::string& b) {
         EXPECT_EQ(b, valid);
         EXPECT_EQ(fs::read_symlink("QUILLMST.CFG"), "elsewhere/real.cfg");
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
    c.checkFile(fs::is_character_file("QUILLMST.CFG") ? "" : test::FileBytes("QUILLMST.CFG"));
    if (c.keptAs.empty()) {
      EXPECT_FALSE(fs::exists(fs::symlink_status("QUILLMST.CFG.1")));
    } else {
      EXPECT_TRUE(loaded.app.configProblem.ends_with(" " + c.keptAs)) << loaded.app.configProblem;
      EXPECT_EQ(test::FileBytes(c.keptAs), c.kept);
    }
    EXPECT_EQ(Temporaries(), 0);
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
    test::WriteFileBytes("QUILLMST.CFG", bytes);
    Loaded loaded;
    const std::string after = test::FileBytes("QUILLMST.CFG");
    if (length > 0 && bytes[0] == 127) {
      EXPECT_EQ(after, bytes);  // an initialised record is never rewritten on start
      EXPECT_EQ(loaded.app.configProblem, "");
    } else {
      ASSERT_EQ(after.size(), 256u);
      EXPECT_EQ(static_cast<uint8_t>(after[0]), 127);
      EXPECT_EQ(loaded.app.companyName, kDefaultName);
      // Anything else is kept as it was under another name.
      EXPECT_EQ(test::FileBytes("QUILLMST.CFG.1"), bytes);
      EXPECT_EQ(fs::exists("QUILLMST.CFG.1"), length > 0);
    }
    EXPECT_LE(loaded.app.companyName.size(), 56u);
  }
}

TEST(ConfigurationFile, SaveKeepsReservedSpareAndTrailingBytes) {
  test::TempDirectory directory;
  const std::string original = Record("OLD NAME") + "TRAILER";
  test::WriteFileBytes("QUILLMST.CFG", original);
  Loaded loaded;
  loaded.app.companyName = "NEW NAME";
  ASSERT_TRUE(WriteConfiguration(loaded.app));
  const std::string after = test::FileBytes("QUILLMST.CFG");
  ASSERT_EQ(after.size(), original.size());
  EXPECT_EQ(after.substr(1, 8), "NEW NAME");
  EXPECT_EQ(after.substr(57), original.substr(57));
}

// A read-only directory: the file can be neither created nor moved aside (a save through the
// setup screen is tried in its tests). The program goes on with the defaults and writes nothing.
TEST(ConfigurationFile, ADirectoryWhereTheFileCannotBeCreatedOrMoved) {
  struct Case {
    std::string name;
    std::string before;     // the file's bytes, empty for none
    std::string problem;    // after the start
    std::string saving;     // after a save
    std::string link = "";  // where QUILLMST.CFG leads, in a writable directory; empty for none
  };
  const Case cases[] = {
      {"creating", "", "QUILLMST.CFG cannot be saved (Permission denied)",
       "QUILLMST.CFG cannot be saved (Permission denied)"},
      // Before, the save failed only because the directory was read-only.
      {"a file that is not ours", "junk",
       "QUILLMST.CFG is not a QUILLMASTER file and cannot be moved aside",
       "QUILLMST.CFG cannot be saved: it is not a QUILLMASTER file"},
      // Before, the default record was written through these links.
      {"a link to a file that is not ours", kForeign,
       "QUILLMST.CFG is not a QUILLMASTER file and cannot be moved aside",
       "QUILLMST.CFG cannot be saved: it is not a QUILLMASTER file", "../open/passwd"},
      {"a link that leads nowhere", "",
       "QUILLMST.CFG is not a QUILLMASTER file and cannot be moved aside",
       "QUILLMST.CFG cannot be saved: it is not a QUILLMASTER file", "../open/QUILLMST.CFG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDirectory directory;
    chmod(directory.Path().c_str(), 0755);
    fs::create_directory("locked");
    fs::create_directory("open");
    chmod("open", 0777);
    const std::string file = c.link.empty() ? "locked/QUILLMST.CFG" : "locked/" + c.link;
    if (!c.link.empty()) fs::create_symlink(c.link, "locked/QUILLMST.CFG");
    if (!c.before.empty()) {
      test::WriteFileBytes(file, c.before);
      chmod(file.c_str(), 0666);
    }
    chmod("locked", 0555);
    const std::string locked = (directory.Path() / "locked").string();
    EXPECT_EQ(
        test::RunUnprivileged([&] {
          if (chdir(locked.c_str()) != 0) return false;
          Loaded loaded;
          if (loaded.app.companyName != kDefaultName || loaded.app.configProblem != c.problem) {
            return false;
          }
          loaded.app.companyName = "NEW NAME";
          const Status saved = WriteConfiguration(loaded.app);
          return !saved && saved.error().reason == c.saving &&
                 loaded.app.configProblem == c.saving &&
                 fs::exists("QUILLMST.CFG") == !c.before.empty() && Temporaries() == 0;
        }),
        0);
    EXPECT_EQ(test::FileBytes(file), c.before);
    EXPECT_EQ(fs::exists(file), !c.before.empty());
    EXPECT_EQ(Temporaries("open"), 0);
  }
}

// What a save finds where it is to write, changed since the file was read: a file that is not
// a record is never replaced, and a link to a record is saved through.
TEST(ConfigurationFile, ASaveReplacesOnlyARecord) {
  struct Case {
    std::string name;
    std::function<void()> change;
    bool saved;
    std::string target;  // the file the save is to write
  };
  const Case cases[] = {
      {"a link changed to lead to a file that is not a record",
       [] {
         fs::remove("QUILLMST.CFG");
         fs::create_symlink("elsewhere/passwd", "QUILLMST.CFG");
       },
       false, "elsewhere/passwd"},
      {"the file replaced by one that is not a record",
       [] { test::WriteFileBytes("QUILLMST.CFG", kForeign); }, false, "QUILLMST.CFG"},
      {"a link to a record",
       [] {
         fs::remove("QUILLMST.CFG");
         fs::create_symlink("elsewhere/real.cfg", "QUILLMST.CFG");
       },
       true, "elsewhere/real.cfg"},
      {"the file emptied", [] { test::WriteFileBytes("QUILLMST.CFG", ""); }, true, "QUILLMST.CFG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDirectory directory;
    fs::create_directory("elsewhere");
    test::WriteFileBytes("elsewhere/passwd", kForeign);
    test::WriteFileBytes("elsewhere/real.cfg", Record("ELSEWHERE"));
    test::WriteFileBytes("QUILLMST.CFG", Record("ACME LOANS"));
    Loaded loaded;
    ASSERT_EQ(loaded.app.configProblem, "");
    c.change();
    const std::string before = test::FileBytes(c.target);
    loaded.app.companyName = "NEW NAME";
    EXPECT_EQ(WriteConfiguration(loaded.app).ok(), c.saved);
    const std::string after = test::FileBytes(c.target);
    if (c.saved) {
      EXPECT_EQ(after.substr(0, 9), "\x7FNEW NAME");
      EXPECT_EQ(after.size(), 256u);
    } else {
      EXPECT_EQ(loaded.app.configProblem,
                "QUILLMST.CFG cannot be saved: it is not a QUILLMASTER file");
      EXPECT_EQ(after, before);
    }
    EXPECT_EQ(test::FileBytes("elsewhere/passwd"), kForeign);
    EXPECT_EQ(Temporaries(), 0);
    EXPECT_EQ(Temporaries("elsewhere"), 0);
  }
}

// A short record is saved whole.
TEST(ConfigurationFile, AShortRecordIsSavedWhole) {
  test::TempDirectory directory;
  test::WriteFileBytes("QUILLMST.CFG", "\x7FShort Co");
  Loaded loaded;
  loaded.app.companyPhone = "555-0199";
  ASSERT_TRUE(WriteConfiguration(loaded.app));
  const std::string after = test::FileBytes("QUILLMST.CFG");
  ASSERT_EQ(after.size(), 256u);
  EXPECT_EQ(after.substr(0, 9), "\x7FShort Co");
  EXPECT_EQ(after.substr(177, 8), "555-0199");
  EXPECT_EQ(after.substr(201), std::string(55, '\0'));
}

// A file system with no room left (a tmpfs of 64 KiB, filled): the save fails, the file and
// the typed details stay, and the next save succeeds once there is room.
TEST(ConfigurationFile, AFullFileSystem) {
  test::TempDirectory directory;
  fs::create_directory("disk");
  // The mount lives in a namespace of this process only and goes with it.
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "mounting a tmpfs needs CAP_SYS_ADMIN: " << std::strerror(errno);
  }
  struct Unmount {
    ~Unmount() { umount2("disk", MNT_DETACH); }
  } unmount;
  const std::string valid = Record("ACME LOANS");
  test::WriteFileBytes("disk/QUILLMST.CFG", valid);
  {
    std::ofstream filler("disk/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
  }
  Loaded loaded("disk/QUILLMST.CFG");
  ASSERT_EQ(loaded.app.companyName, "ACME LOANS");
  loaded.app.companyName = "NEW NAME";
  EXPECT_FALSE(WriteConfiguration(loaded.app));
  EXPECT_EQ(loaded.app.configProblem,
            "disk/QUILLMST.CFG cannot be saved (No space left on device)");
  EXPECT_EQ(loaded.app.companyName, "NEW NAME");
  EXPECT_EQ(test::FileBytes("disk/QUILLMST.CFG"), valid);
  EXPECT_EQ(Temporaries("disk"), 0);

  fs::remove("disk/filler");
  EXPECT_TRUE(WriteConfiguration(loaded.app));
  EXPECT_EQ(test::FileBytes("disk/QUILLMST.CFG").substr(0, 9), "\x7FNEW NAME");
  EXPECT_EQ(Temporaries("disk"), 0);
}

// The bytes of the nth save of the kill test: every byte tells which save wrote it, and a tail
// of 256 KiB makes each save long enough to be cut in the middle.
ConfigurationFile NumberedSave(int n) {
  ConfigurationFile file;
  file.path = "QUILLMST.CFG";
  char name[16];
  std::snprintf(name, sizeof name, "SAVE %06d", n);
  file.record.name = name;
  file.record.address = std::string(60, static_cast<char>('A' + n % 26));
  file.record.city = file.record.phone = name;
  file.record.reserved = static_cast<uint32_t>(n);
  file.record.spare.fill(static_cast<uint8_t>(n));
  file.tail.resize(256 * 1024);
  for (std::size_t i = 0; i < file.tail.size(); ++i) {
    file.tail[i] = name[5 + i % 6];
  }
  return file;
}

std::string NumberedBytes(int n) {
  ConfigurationFile file = NumberedSave(n);
  return SerializeRecord(file.record) + file.tail;
}

// Sets a file's times a number of seconds back.
void Age(const std::string& path, int seconds) {
  const struct timespec then = {time(nullptr) - seconds, 0};
  const struct timespec times[2] = {then, then};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A child saving over and over is killed at random moments: afterwards the file is always one
// whole save, never a torn one, and the temporary a killed save leaves beside it is removed at
// the next start once it is a minute old.
TEST(ConfigurationFile, ASaveKilledHalfwayLeavesTheOldFileOrTheNew) {
  test::TempDirectory directory;
  test::WriteFileBytes("QUILLMST.CFG", NumberedBytes(0));
  std::mt19937 random(20260107);
  int last = 0;
  int interrupted = 0;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      for (int n = last + 1;; ++n) {
        ConfigurationFile file = NumberedSave(n);
        if (n == last + 1 && write(ready[1], "!", 1) != 1) _exit(2);
        static_cast<void>(WriteConfigurationFile(file));
      }
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    usleep(static_cast<useconds_t>(random() % 3000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(fs::is_regular_file("QUILLMST.CFG"));
    const std::string after = test::FileBytes("QUILLMST.CFG");
    const int n = std::atoi(ParseRecord(after).name.c_str() + 5);
    ASSERT_GE(n, last);
    ASSERT_TRUE(after == NumberedBytes(n)) << "a torn file of " << after.size() << " bytes";
    last = n;
    if (Temporaries() > 0) ++interrupted;
  }
  // The kills did land inside saves, and the saves went on between them.
  EXPECT_GT(interrupted, 0);
  EXPECT_GT(last, 0);
  ConfigurationFile file = NumberedSave(last + 1);
  EXPECT_TRUE(WriteConfigurationFile(file).ok());
  EXPECT_TRUE(test::FileBytes("QUILLMST.CFG") == NumberedBytes(last + 1));
  for (const auto& entry : fs::directory_iterator(".")) {
    if (IsLeftoverTemporaryName(entry.path().filename().string())) Age(entry.path(), 61);
  }
  RemoveLeftoverTemporaries(".");
  EXPECT_EQ(Temporaries(), 0);
  std::printf("%d saves, %d of 100 kills inside a save\n", last, interrupted);
}

// Start-up removes only what a killed save left: a temporary's name, a regular file, a minute
// old and locked by no save.
TEST(ConfigurationFile, StartUpRemovesOnlyLeftoverTemporaries) {
  test::TempDirectory directory;
  struct Case {
    std::string name;
    int age;  // seconds
    bool removed;
  };
  const Case cases[] = {
      {".QUILLMST.CFG.saving.a1B2c3", 61, true},
      {".QUILLMST.CFG.saving.a1B2c4", 5, false},  // a save of another copy may be under way
      {".QUILLMST.CFG.saving.a1B2c", 61, false},  // not a temporary's name
      {".QUILLMST.CFG.saving.a1B2c3d", 61, false},
      {".QUILLMST.CFG.saving.a1B-c3", 61, false},
      {".QUILLMST.CFG.a1B2c3", 61, false},  // a name some other tool may use
      {"QUILLMST.CFG.saving.a1B2c3", 61, false},
  };
  for (const Case& c : cases) {
    test::WriteFileBytes(c.name,
                         ""
                         "partial");
    Age(c.name, c.age);
  }
  // A link or a directory of a temporary's name is never followed nor removed.
  test::WriteFileBytes("target", "mine");
  fs::create_symlink("target", ".QUILLMST.CFG.saving.LINK01");
  Age(".QUILLMST.CFG.saving.LINK01", 61);
  fs::create_directory(".QUILLMST.CFG.saving.DIR001");
  Age(".QUILLMST.CFG.saving.DIR001", 61);
  // One that a running save holds locked.
  test::WriteFileBytes(".QUILLMST.CFG.saving.LOCKED", "");
  Age(".QUILLMST.CFG.saving.LOCKED", 61);
  const int held = open(".QUILLMST.CFG.saving.LOCKED", O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  ScriptedTerminal terminal;
  App app(terminal);
  EXPECT_EQ(StartUp(app), Flow::Continue);
  close(held);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(c.name), !c.removed);
  }
  EXPECT_TRUE(fs::is_symlink(".QUILLMST.CFG.saving.LINK01"));
  EXPECT_EQ(test::FileBytes("target"), "mine");
  EXPECT_TRUE(fs::is_directory(".QUILLMST.CFG.saving.DIR001"));
  EXPECT_TRUE(fs::exists(".QUILLMST.CFG.saving.LOCKED"));
}

// A device or a pipe in the file's place is never written: a save refuses it.
TEST(ConfigurationFile, ASaveNeverWritesIntoADeviceOrAPipe) {
  test::TempDirectory directory;
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  // A reader on the pipe, so that a write into it would succeed and show.
  const int reader = open("pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  for (const std::string target : {"pipe", "/dev/null"}) {
    SCOPED_TRACE(target);
    fs::remove("QUILLMST.CFG");
    fs::create_symlink(target, "QUILLMST.CFG");
    Loaded loaded;
    EXPECT_EQ(loaded.app.configProblem, "QUILLMST.CFG is not a regular file");
    loaded.app.companyName = "NEW NAME";
    EXPECT_FALSE(WriteConfiguration(loaded.app));
    EXPECT_TRUE(loaded.app.configFile.notRegular);
    EXPECT_EQ(loaded.app.configProblem, "QUILLMST.CFG cannot be saved: it is not a regular file");
    EXPECT_EQ(loaded.app.companyName, "NEW NAME");
    EXPECT_TRUE(fs::is_symlink("QUILLMST.CFG"));
    EXPECT_EQ(Temporaries(), 0);
  }
  char byte;
  EXPECT_EQ(read(reader, &byte, 1), 0);  // nothing was written into the pipe
  close(reader);
}

}  // namespace
}  // namespace qm

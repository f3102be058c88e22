#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/configuration_file.h"
#include "support/app_fixture.h"
#include "support/file_size_limit.h"
#include "ui/screen_helpers.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::Cells;
using test::MarkedRow;

const std::string kFile = "QUILLMST.CFG";

// A row inside the main frame as MarkedRow shows it, given columns 3 to 78.
std::string Framed(const std::string& inside) {
  return "{9: ║}" + inside + "{9:║ }";
}
std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}
// Row 25 as MarkedRow shows it, given columns 4 to 77.
std::string BottomRow(const std::string& inside) {
  return "{9:  } " + inside + " {9:  }";
}

// A record with distinct reserved and spare bytes, followed by bytes that are not part of it.
std::string StoredFile() {
  ConfigurationRecord r;
  r.name = "ACME LOANS";
  r.address = "1 MAIN ST";
  r.city = "SPRINGFIELD, IL 62701";
  r.phone = "555-0100";
  r.reserved = 0x04030201;
  for (std::size_t i = 0; i < r.spare.size(); ++i) r.spare[i] = static_cast<uint8_t>(200 + i);
  return SerializeRecord(r) + "TRAILING BYTES";
}

ino_t Inode(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_ino;
}

// Runs check in a child process without root's privileges, so that permissions hold; the
// child's failed expectations are printed by the child and fail the test through its status.
int RunUnprivileged(const std::function<void()>& check) {
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    check();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

class CompanySetup : public test::AppTest {
 protected:
  CompanySetup() { test::WriteFileBytes(kFile, StoredFile()); }

  // Each character of text as one key.
  void TypeText(std::string_view text) {
    for (char c : text) terminal->TypeKey(std::string(1, c));
  }
  // Clears the field and types text, then leaves it with Enter.
  void Replace(std::string_view text) {
    Type("Alt+C");
    TypeText(text);
    Type("Enter");
  }
  std::string At(int row, int first, int last) { return Cells(Frame(), row, first, last); }
  std::string Centered(int row, const std::string& text) {
    const int column = CenteredColumn(text);
    return At(row, column, column + static_cast<int>(text.size()) - 1);
  }
  int Attribute(int row, int column) { return Frame().At(row, column).attribute; }
  void ExpectCursorOn(int row) {
    EXPECT_EQ(Frame().cursor.row, row);
    EXPECT_EQ(Frame().cursor.column, 11);
    EXPECT_TRUE(Frame().cursor.visible);
  }
  // The main menu after the screen: first line highlighted, the company name on row 2.
  void ExpectMainMenuWith(const std::string& name) {
    EXPECT_EQ(Centered(2, name), name);
    EXPECT_EQ(Attribute(2, CenteredColumn(name)), 14);
    EXPECT_EQ(Attribute(10, 30), 0x30);
    EXPECT_EQ(At(12, 24, 56), " 2. Compare different loan values");
    EXPECT_EQ(app->companyName, name);
  }

  const std::string kAbort = "Abort all changes and return? (Y/N)";
  const std::string kSave = "Save all the changes and return? (Y/N)";
};

TEST_F(CompanySetup, FieldsLabelsAndWidths) {
  Type("Enter Alt+S");
  Then([&] {
    EXPECT_EQ(MarkedRow(Frame(), 8, 0),
              Framed(Blanks(8) + "{112:ACME LOANS" + Blanks(46) + "}" + Blanks(12)));
    EXPECT_EQ(MarkedRow(Frame(), 9, 0), Framed(Blanks(8) + "{11:Company Name}" + Blanks(56)));
    EXPECT_EQ(MarkedRow(Frame(), 11, 0), Framed(Blanks(8) + "{15:1 MAIN ST}" + Blanks(59)));
    EXPECT_EQ(MarkedRow(Frame(), 12, 0), Framed(Blanks(8) + "{11:Address}" + Blanks(61)));
    EXPECT_EQ(MarkedRow(Frame(), 14, 0),
              Framed(Blanks(8) + "{15:SPRINGFIELD, IL 62701}" + Blanks(47)));
    EXPECT_EQ(MarkedRow(Frame(), 15, 0), Framed(Blanks(8) + "{11:City, State Zip}" + Blanks(53)));
    EXPECT_EQ(MarkedRow(Frame(), 17, 0), Framed(Blanks(8) + "{15:555-0100}" + Blanks(60)));
    EXPECT_EQ(MarkedRow(Frame(), 18, 0), Framed(Blanks(8) + "{11:Phone}" + Blanks(63)));
    EXPECT_EQ(MarkedRow(Frame(), 21, 0),
              Framed(" {14:" + Blanks(23) + "Alt+C clears the entry field" + Blanks(23) + "} "));
    for (int row : {6, 7, 10, 13, 16, 19, 20, 22}) {
      EXPECT_EQ(MarkedRow(Frame(), row, 0), Framed(Blanks(76))) << row;
    }
    EXPECT_EQ(At(24, 3, 78) + At(25, 3, 78), Blanks(152));
    EXPECT_EQ(Centered(2, "ACME LOANS"), "ACME LOANS");
    ExpectCursorOn(8);
  });
  // The name is redrawn 60 wide in the value colour; the address is edited 60 wide.
  Type("Enter");
  Then([&] {
    EXPECT_EQ(MarkedRow(Frame(), 8, 0),
              Framed(Blanks(8) + "{15:ACME LOANS" + Blanks(50) + "}" + Blanks(8)));
    EXPECT_EQ(MarkedRow(Frame(), 11, 0),
              Framed(Blanks(8) + "{112:1 MAIN ST" + Blanks(51) + "}" + Blanks(8)));
    ExpectCursorOn(11);
  });
  Type("Enter");
  Then([&] {
    EXPECT_EQ(Attribute(14, 70), 112);
    EXPECT_EQ(Attribute(14, 71), 0);
    ExpectCursorOn(14);
  });
  // The telephone is edited and redrawn 24 wide.
  Type("Enter");
  Then([&] {
    EXPECT_EQ(MarkedRow(Frame(), 14, 0),
              Framed(Blanks(8) + "{15:SPRINGFIELD, IL 62701" + Blanks(39) + "}" + Blanks(8)));
    EXPECT_EQ(MarkedRow(Frame(), 17, 0),
              Framed(Blanks(8) + "{112:555-0100" + Blanks(16) + "}" + Blanks(44)));
    ExpectCursorOn(17);
  });
  Type("Enter");
  Then([&] {
    EXPECT_EQ(MarkedRow(Frame(), 17, 0),
              Framed(Blanks(8) + "{15:555-0100" + Blanks(16) + "}" + Blanks(44)));
    EXPECT_EQ(MarkedRow(Frame(), 25, 0), BottomRow("{79:" + Blanks(18) + kSave + Blanks(18) + "}"));
    EXPECT_FALSE(Frame().cursor.visible);
  });
  EXPECT_FALSE(Run());
}

TEST_F(CompanySetup, ANameTypedWithBlanksIsSavedTrimmedKeepingTheRestOfTheFile) {
  const std::string before = StoredFile();
  Type("Enter Down Alt+S Alt+C Space Space");
  TypeText("NEW NAME");
  Type("Space Space Enter");
  Then([&] {
    EXPECT_EQ(app->companyName, "NEW NAME");
    EXPECT_EQ(At(8, 11, 70), "NEW NAME" + Blanks(52));
  });
  Replace("42 HIGH ST");
  Type("Enter Enter Y");
  EXPECT_FALSE(Run());
  ExpectMainMenuWith("NEW NAME");
  EXPECT_EQ(app->companyAddress, "42 HIGH ST");
  EXPECT_EQ(app->menuChoice, 0);
  EXPECT_EQ(At(24, 3, 78), std::string(76, ' '));

  const std::string after = test::FileBytes(kFile);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(static_cast<uint8_t>(after[0]), 127);
  EXPECT_EQ(after.substr(1, 56), "NEW NAME" + std::string(48, ' '));
  EXPECT_EQ(after.substr(57, 60), "42 HIGH ST" + std::string(50, ' '));
  // City, phone, the reserved field, the spare bytes and what follows the record are kept.
  EXPECT_EQ(after.substr(117), before.substr(117));
}

TEST_F(CompanySetup, EscAsksToAbortAndOnlyYLeaves) {
  Type("Enter Alt+S");
  Replace("OTHER NAME");
  Type("Alt+C");
  TypeText("2 ELM ST");
  Type("Esc");
  Then([&] {
    EXPECT_EQ(MarkedRow(Frame(), 25, 0),
              BottomRow("{79:" + Blanks(19) + kAbort + Blanks(20) + "}"));
    EXPECT_FALSE(Frame().cursor.visible);
  });
  Type("N");
  Then([&] {
    // Back on the address with what was typed; the question is blanked in the key-help colour.
    ExpectCursorOn(11);
    EXPECT_EQ(MarkedRow(Frame(), 11, 0),
              Framed(Blanks(8) + "{112:2 ELM ST" + Blanks(52) + "}" + Blanks(8)));
    EXPECT_EQ(MarkedRow(Frame(), 25, 0), BottomRow("{12:" + Blanks(74) + "}"));
    EXPECT_EQ(app->companyAddress, "2 ELM ST");
  });
  Type("End Space A Esc x");  // any key but Y counts as no
  Then([&] {
    ExpectCursorOn(11);
    EXPECT_EQ(At(11, 11, 20), "2 ELM ST A");
  });
  Type("Esc y");
  EXPECT_FALSE(Run());
  ExpectMainMenuWith("ACME LOANS");
  EXPECT_EQ(app->companyAddress, "1 MAIN ST");
  EXPECT_EQ(test::FileBytes(kFile), StoredFile());
}

TEST_F(CompanySetup, UpGoesBackAFieldAndStaysOnTheFirst) {
  Type("Enter Alt+S Up");
  Then([&] { ExpectCursorOn(8); });
  Type("Enter Enter Enter");
  Then([&] { ExpectCursorOn(17); });
  Type("Up");
  Then([&] { ExpectCursorOn(14); });
  Type("Up Up Up");
  Then([&] { ExpectCursorOn(8); });
  EXPECT_FALSE(Run());
}

struct AnswerCase {
  std::string keys;  // typed at the save question
  bool saved;
};

TEST_F(CompanySetup, TheSaveQuestionWantsYOrN) {
  const AnswerCase cases[] = {
      {"Y", true},
      {"y", true},
      {"N", false},
      {"n", false},
      {"x Esc Enter Space F1 Y", true},
      {"Up 1 Alt+C n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    test::WriteFileBytes(kFile, StoredFile());
    const ino_t inode = Inode(kFile);
    Type("Enter Alt+S");
    Replace("NEW NAME");
    Type("Enter Enter Enter");
    const auto keys = test::KeysNamed(c.keys);
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      terminal->TypeKey(keys[i]);
      Then([&] { EXPECT_EQ(Centered(25, kSave), kSave); });
    }
    terminal->TypeKey(keys.back());
    EXPECT_FALSE(Run());
    ExpectMainMenuWith(c.saved ? "NEW NAME" : "ACME LOANS");
    if (!c.saved) {
      EXPECT_EQ(test::FileBytes(kFile), StoredFile());
      EXPECT_EQ(Inode(kFile), inode);  // not written at all
    } else {
      EXPECT_EQ(test::FileBytes(kFile).substr(1, 8), "NEW NAME");
    }
  }
}

TEST_F(CompanySetup, TheFieldsTakeNoMoreThanTheirWidth) {
  const std::string name(60, 'N');
  const std::string phone = "(217) 555-0100 EXT. 1234";
  ASSERT_EQ(phone.size(), 24u);
  Type("Enter Alt+S");
  Replace(name);
  Type("Enter Enter");
  Replace(phone);
  Type("Y");
  EXPECT_FALSE(Run());
  // The four characters past the name's 56 cells were refused.
  EXPECT_EQ(terminal->Tunes().size(), 4u);
  EXPECT_EQ(app->companyName, std::string(56, 'N'));
  EXPECT_EQ(app->companyPhone, phone);
  const std::string after = test::FileBytes(kFile);
  EXPECT_EQ(after.substr(1, 57), std::string(56, 'N') + "1");
  EXPECT_EQ(after.substr(177, 28), phone + "\x01\x02\x03\x04");
}

struct FailingSave {
  std::string name;
  std::function<void()> prepare;  // as root, before the program starts
  std::function<void()> midRun;   // without privileges, once the main menu is shown
  std::string readProblem;        // shown when the screen opens; empty for none
  std::string saveProblem;
};

TEST_F(CompanySetup, AFailedSaveKeepsWhatWasTyped) {
  test::FileSizeLimit fileSize;  // imposed in the unprivileged child only
  const FailingSave cases[] = {
      {"a read-only directory", [] { chmod(".", 0555); }, [] {}, "",
       "QUILLMST.CFG cannot be saved (Permission denied)"},
      {"a directory in the file's place", [] { chmod(".", 0777); },
       [] {
         fs::remove(kFile);
         fs::create_directory(kFile);
       },
       "QUILLMST.CFG is a directory", "QUILLMST.CFG cannot be saved: it is a directory"},
      {"a file that cannot grow", [] { chmod(".", 0777); }, [&] { fileSize.Impose(100); }, "",
       "QUILLMST.CFG cannot be saved (File too large)"},
  };
  const std::string kHint =
      "Not saved: press Enter through the fields to try again, or Esc to abort";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    chmod(".", 0700);
    fs::remove_all(kFile);
    test::WriteFileBytes(kFile, StoredFile());
    chmod(kFile.c_str(), 0666);
    c.prepare();
    const int status = RunUnprivileged([&] {
      Type("Enter");
      Then(c.midRun);
      Type("Alt+S");
      Then([&] {
        // The details the program has, whether or not the file could be read.
        EXPECT_EQ(At(8, 11, 20), "ACME LOANS");
        EXPECT_EQ(At(17, 11, 18), "555-0100");
        if (c.readProblem.empty()) {
          EXPECT_EQ(At(25, 3, 78), std::string(76, ' '));
        } else {
          EXPECT_EQ(Centered(25, c.readProblem), c.readProblem);
          EXPECT_EQ(Attribute(25, CenteredColumn(c.readProblem)), 0x4F);
        }
      });
      Replace("NEW NAME");
      Type("Enter Enter");
      Replace("555-0199");
      Type("Y");
      auto expectFieldsAgain = [&] {
        EXPECT_EQ(Centered(25, c.saveProblem), c.saveProblem);
        EXPECT_EQ(Attribute(25, CenteredColumn(c.saveProblem)), 0x4F);
        EXPECT_EQ(Centered(24, kHint), kHint);
        ExpectCursorOn(8);
        EXPECT_EQ(At(8, 11, 20), "NEW NAME  ");
        EXPECT_EQ(At(17, 11, 18), "555-0199");
        EXPECT_EQ(app->companyName, "NEW NAME");
        EXPECT_EQ(app->companyPhone, "555-0199");
      };
      Then(expectFieldsAgain);
      Type("Enter Enter Enter Enter Y");  // trying again fails the same way
      Then(expectFieldsAgain);
      Type("Esc Y");
      EXPECT_FALSE(Run());
      // Nothing typed survives the abort, even where the file cannot be read again.
      ExpectMainMenuWith("ACME LOANS");
      EXPECT_EQ(app->companyPhone, "555-0100");
      for (const auto& entry : fs::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename().string().find(".QUILLMST"), std::string::npos);
      }
    });
    EXPECT_EQ(status, 0);
    if (fs::is_regular_file(kFile)) {
      EXPECT_EQ(test::FileBytes(kFile), StoredFile());
    }
    chmod(".", 0700);
    fs::remove_all(kFile);
  }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A device in the file's place (a link to /dev/zero, a pipe) is never written: the save says so
// and the details typed are used until the program ends.
TEST_F(CompanySetup, ADeviceInTheFilesPlaceKeepsTheDetailsForTheRun) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  const int reader = open("pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  for (const std::string target : {"/dev/zero", "pipe"}) {
    SCOPED_TRACE(target);
    fs::remove(kFile);
    fs::create_symlink(target, kFile);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    const std::string kRefused = "QUILLMST.CFG cannot be saved: it is not a regular file";
    const std::string kHint = "Not saved, but used until the program ends: press any key to return";
    Type("Enter Alt+S");
    Replace("NEW NAME");
    Type("Enter Enter Enter Y");
    Then([&] {
      EXPECT_EQ(Centered(24, kHint), kHint);
      EXPECT_EQ(Centered(25, kRefused), kRefused);
      EXPECT_EQ(Attribute(25, CenteredColumn(kRefused)), 0x4F);
    });
    Type("X");
    EXPECT_FALSE(Run());
    ExpectMainMenuWith("NEW NAME");
    EXPECT_EQ(app->companyName, "NEW NAME");
    EXPECT_TRUE(fs::is_symlink(kFile));
  }
  char byte;
  EXPECT_EQ(read(reader, &byte, 1), 0);  // nothing was written into the pipe
  close(reader);
}

// A file that is not ours in a directory where it cannot be moved aside: the program runs with
// the defaults, and a save is refused rather than written over it.
TEST_F(CompanySetup, AFileThatIsNotOursAndCannotBeMovedIsNeverWritten) {
  const std::string foreign = "[settings]\nkeep=this\n";
  test::WriteFileBytes(kFile, foreign);
  chmod(kFile.c_str(), 0666);
  chmod(".", 0555);
  const std::string kLeft = "QUILLMST.CFG is not a QUILLMASTER file and cannot be moved aside";
  const std::string kRefused = "QUILLMST.CFG cannot be saved: it is not a QUILLMASTER file";
  const std::string kDefault = "Y O U R   C O M P A N Y   N A M E   H E R E";
  const int status = RunUnprivileged([&] {
    Then([&] { EXPECT_EQ(Centered(20, kLeft), kLeft); });
    Type("Enter Alt+S");
    Then([&] {
      EXPECT_EQ(At(8, 11, 53), kDefault);
      EXPECT_EQ(Centered(25, kLeft), kLeft);
    });
    Replace("NEW NAME");
    Type("Enter Enter Enter Y");
    Then([&] {
      EXPECT_EQ(Centered(25, kRefused), kRefused);
      EXPECT_EQ(Attribute(25, CenteredColumn(kRefused)), 0x4F);
      ExpectCursorOn(8);
      EXPECT_EQ(app->companyName, "NEW NAME");
    });
    Type("Esc Y");
    EXPECT_FALSE(Run());
    ExpectMainMenuWith(kDefault);
  });
  chmod(".", 0700);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(test::FileBytes(kFile), foreign);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{kFile});
}

}  // namespace
}  // namespace qm

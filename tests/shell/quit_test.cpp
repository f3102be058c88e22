#include <gtest/gtest.h>

#include <string>

#include "support/app_fixture.h"

namespace qm {
namespace {

// A request to end the program (a signal, Ctrl+C) ends it through its exit from whatever the
// program waits on: the program loop leaves with the screen cleared, and nothing the wait
// would have led to is done.
class Quit : public test::AppTest {};

TEST_F(Quit, EveryKindOfWaitLeavesThroughTheExit) {
  struct Case {
    const char* wait;
    std::string keys;
    std::string shown;  // on the screen while the program waits for the quit
  };
  // The specific loan's fields up to its first payment date: 10000 at 12% over a year.
  const std::string loan = "Enter 1 1 1 0 0 0 0 Enter Enter Enter 1 2 Enter 1 Enter Enter";
  const Case cases[] = {
      {"main menu list", "Enter", "Alt+S=Setup"},
      {"frequency list", "Enter 1", "Do you want to calculate for:"},
      {"figure field", "Enter 1 1", "Enter the NET AMOUNT to the borrower"},
      {"help of a figure field", "Enter 1 1 ?", "Press any key to return to the program"},
      {"too many unknowns", "Enter 1 1 Enter Enter", "TOO MANY UNKNOWNS!"},
      {"date field", loan, "Enter the DUE DATE for the first payment"},
      {"help of a date field", loan + " ?", "Press any key to return to the program"},
      {"confirmation", loan + " Enter", "[ENTER]=Continue"},
      {"report menu", loan + " Enter Enter", "Display the report"},
      {"summary", loan + " Enter Enter Enter", "[ENTER] to Continue"},
      {"schedule", loan + " Enter Enter Enter Enter", "PgUp/PgDn"},
      {"payoff field", loan + " Enter Enter 5", "Enter the starting"},
      {"client details field", loan + " Enter Enter 2", "Enter the NAME of your client"},
      {"comparison field", "Enter 2 1", "Enter the NET AMOUNT to the borrower"},
      {"depreciation field", "Enter 3 1", "Enter the PURCHASE PRICE"},
      {"setup field", "Enter Alt+S", "Alt+C clears the entry field"},
      {"setup question", "Enter Alt+S Esc", "Abort all changes and return? (Y/N)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    Type(c.keys);
    bool shown = false;
    Then([&] {
      for (int row = 1; row <= 25; ++row) {
        if (Row(row).find(c.shown) != std::string::npos) shown = true;
      }
    });
    terminal->RequestQuit();
    EXPECT_TRUE(Run());
    EXPECT_TRUE(shown) << "never waited on \"" << c.shown << "\"";
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
  }
}

// A quit on the setup screen saves nothing, even once the details are typed and the question
// to save them is up.
TEST_F(Quit, OnTheSetupScreenSavesNothing) {
  EXPECT_FALSE(Run());  // the title screen, with the file made
  const std::string before = test::FileBytes("QUILLMST.CFG");
  ASSERT_EQ(before.size(), 256u);
  Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
  Type("Enter Alt+S X Enter Enter Enter Enter");
  Then([&] {
    EXPECT_NE(Row(25).find("Save all the changes and return? (Y/N)"), std::string::npos);
  });
  terminal->RequestQuit();
  EXPECT_TRUE(Run());
  EXPECT_EQ(test::FileBytes("QUILLMST.CFG"), before);
}

}  // namespace
}  // namespace qm

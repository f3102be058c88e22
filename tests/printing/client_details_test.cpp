/*
 * Drives the client details screen with queued keys and compares its cells, prompts, cursor and
 * stored results with what each kind of calculation should give. A test settles a calculation
 * through the fixture, queues keys and callbacks with Type and Then, and starts the screen with
 * Details; nothing queued runs before that call. Callbacks therefore inspect the screen in
 * mid-run, while checks after Details see its last frame and the values left in the shared app. An
 * empty result means the keys ran out with the screen still waiting, and a Next value means the
 * screen was left.
 */
#include "printing/client_details_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loan/schedule_display.h"
#include "loan/schedule_fixture.h"
#include "ui/date_field_editor.h"

namespace qm {
namespace {

using test::ScheduleFixture;

const std::string kNamePrompt = "Enter the NAME of your client";
const std::string kStreetPrompt = "Enter the STREET ADDRESS of your client";
const std::string kCityPrompt = "Enter the CITY, STATE and ZIP CODE of your client";
const std::string kEquipmentPrompt = "Describe the EQUIPMENT being depreciated";
const std::string kSerialPrompt = "Enter any ID or SERIAL NUMBER for the equipment";
const std::string kPaymentDatePrompt = "Enter the DATE when the first payment is due";
const std::string kPurchaseDatePrompt = "Enter the DATE when the equipment was purchased";
// The arrow takes several bytes in UTF-8 but one cell, so this text is compared as a whole string
// and its byte length is no measure of its width.
const std::string kChoiceHint = "↑=Scroll    S=Summary only    T=Table and Summary    <Esc>=Abort";

enum class Kind { MonthlyLoan, WeeklyLoan, Depreciation };

struct Placed {
  int column;
  std::string text;
};

// Columns 3 to 78 of a row: blanks with the texts at their columns.
std::string WorkRow(const std::vector<Placed>& texts) {
  // The 76 cells are columns 3 to 78, so column 3 is index 0 and column 35 is index 32. A text
  // replaces as many blanks as it has bytes, which keeps the length.
  std::string row(76, ' ');
  for (const auto& t : texts) row.replace(static_cast<size_t>(t.column - 3), t.text.size(), t.text);
  return row;
}

// Columns 12 to 69 of row 2, between the date and the clock, with a heading centred.
std::string HeadingRow(const std::string& heading) {
  std::string row(58, ' ');
  row.replace(static_cast<size_t>(CenteredColumn(heading) - 12), heading.size(), heading);
  return row;
}

// Cuts blanks at both ends and keeps those inside. "  Jane Doe  " has its first letter at index 2
// and its last at 9, giving 8 characters from 2. A text of blanks returns early, because substr
// would throw on npos.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A settled calculation of the chosen kind, ready for the screen. The due date is stored as eight
// digits, month, day, year: "01151992" is shown as 01-15-1992. The weekly loan gets one as well,
// although its layout has no date row.
struct ClientFixture : ScheduleFixture {
  explicit ClientFixture(Kind kind) {
    app.reportMenuItems = {"Display the report",  "Print the report",     "Re-enter the figures",
                           "Return to Main Menu", "Calculate the payoff", "Exit QUILLMASTER (tm)"};
    switch (kind) {
      case Kind::MonthlyLoan:
        SettleLoan(10000, 12, 60);
        app.worksheet.dueDateText = "01151992";
        break;
      case Kind::WeeklyLoan:
        SettleLoan(10000, 12, 260, Weekly());
        app.worksheet.dueDateText = "03071991";
        break;
      case Kind::Depreciation:
        SettleDepreciation(1500, 5, 0);
        app.worksheet.dueDateText = "03071991";
        break;
    }
  }
  // Types the characters of a text.
  void TypeText(std::string_view text) {
    // Type splits its argument into key names at blanks, so a text with blanks must be sent one
    // character at a time, a blank as the key " ".
    for (char c : text) terminal.TypeKey(std::string(1, c));
  }
  // Replaces a field's text and accepts it.
  void Field(std::string_view text) {
    Type("Alt+C");
    TypeText(text);
    Type("Enter");
  }
  std::string Prompt() const { return Trimmed(Text(25, 4, 77)); }
  std::optional<Next> Details() { return Run(RunClientDetails); }
};

TEST(ClientDetails, LayoutOfEachCalculation) {
  struct Case {
    Kind kind;
    std::vector<std::pair<int, std::vector<Placed>>> rows;  // the rows that are not blank
    int nameRow;
  };
  const Case cases[] = {
      {Kind::MonthlyLoan,
       {{10, {{10, "CLIENTS NAME"}, {35, "Acme Tools"}}},
        {12, {{10, "STREET ADDRESS"}, {35, "12 Mill Road"}}},
        {14, {{10, "CITY, STATE  ZIP CODE"}, {35, "Dayton, OH 45402"}}},
        {16, {{10, "FIRST PAYMENT DUE"}, {35, "01-15-1992"}}}},
       10},
      {Kind::WeeklyLoan,
       {{12, {{10, "CLIENTS NAME"}, {35, "Acme Tools"}}},
        {14, {{10, "STREET ADDRESS"}, {35, "12 Mill Road"}}},
        {16, {{10, "CITY, STATE  ZIP CODE"}, {35, "Dayton, OH 45402"}}}},
       12},
      {Kind::Depreciation,
       {{9, {{10, "CLIENTS NAME"}, {35, "Acme Tools"}}},
        {11, {{10, "STREET ADDRESS"}, {35, "12 Mill Road"}}},
        {13, {{10, "CITY, STATE  ZIP CODE"}, {35, "Dayton, OH 45402"}}},
        {15, {{10, "EQUIPMENT NAME"}, {35, "Lathe"}}},
        {17, {{10, "SERIAL NUMBER"}, {35, "L-204"}}},
        {19, {{10, "DATE PURCHASED"}, {35, "03-07-1991"}}}},
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    ClientFixture f(c.kind);
    // Equipment and serial number are filled in for the loans too, so a loan screen that showed
    // them would fail the row comparison.
    f.app.client = {"Acme Tools", "12 Mill Road", "Dayton, OH 45402", "Lathe", "L-204", 0};
    // Stale text inside the work area: the comparison of rows 6 to 22 fails unless the screen
    // clears it.
    f.app.console.PrintAt("left over from the report menu", 12, 20, 11);
    EXPECT_EQ(f.Details(), std::nullopt);

    EXPECT_EQ(f.Text(2, 12, 69), HeadingRow("Print the report"));
    EXPECT_EQ(f.Attribute(2, 33), 14);
    for (int row = 6; row <= 22; ++row) {
      std::vector<Placed> expected;
      for (const auto& [r, texts] : c.rows) {
        if (r == row) expected = texts;
      }
      EXPECT_EQ(f.Text(row, 3, 78), WorkRow(expected)) << "row " << row;
      if (!expected.empty()) {
        EXPECT_EQ(f.Attribute(row, 10), 15) << "row " << row;
      }
    }
    // The name is edited first, in its 35 cells.
    EXPECT_EQ(f.Prompt(), kNamePrompt);
    EXPECT_EQ(f.Attribute(25, CenteredColumn(kNamePrompt)), 15);
    EXPECT_EQ(f.Screen().cursor.row, c.nameRow);
    EXPECT_EQ(f.Screen().cursor.column, 35);
    // Attribute 112 marks the field being edited: columns 35 and 69 are its two ends, 69 - 35 + 1
    // = 35 cells, and column 70 lies just outside.
    EXPECT_EQ(f.Attribute(c.nameRow, 35), 112);
    EXPECT_EQ(f.Attribute(c.nameRow, 69), 112);
    EXPECT_NE(f.Attribute(c.nameRow, 70), 112);
  }
}

TEST(ClientDetails, DepreciationWalksEveryFieldAndKeepsTrimmedTexts) {
  ClientFixture f(Kind::Depreciation);
  const std::string prompts[] = {kNamePrompt,   kStreetPrompt,       kCityPrompt, kEquipmentPrompt,
                                 kSerialPrompt, kPurchaseDatePrompt, kChoiceHint};
  const std::string texts[] = {"  Jane Doe  ", " 1 Elm St", "Troy, NY 12180 ", "  Band saw",
                               "SN 0042   "};
  for (int i = 0; i < 5; ++i) {
    // Queued ahead of the field's keys, so it sees the prompt before anything is typed. It runs
    // during Details, after the loop has ended, so i is captured by value.
    f.terminal.Then([&f, &prompts, i] { EXPECT_EQ(f.Prompt(), prompts[i]); });
    f.Field(texts[i]);
  }
  f.terminal.Then([&] {
    EXPECT_EQ(f.Prompt(), kPurchaseDatePrompt);
    EXPECT_EQ(f.Screen().cursor.row, 19);
    EXPECT_EQ(f.Text(19, 35, 44), "03-07-1991");
  });
  f.Type("Enter");
  f.terminal.Then([&] {
    EXPECT_EQ(f.Prompt(), kChoiceHint);
    EXPECT_FALSE(f.Screen().cursor.visible);
  });
  f.Type("x F1 Enter Space");  // ignored at the choice
  f.terminal.Then([&] { EXPECT_EQ(f.Prompt(), kChoiceHint); });
  f.Type("s");
  EXPECT_EQ(f.Details(), Next::PrintReport);

  const ClientDetails& c = f.app.client;
  EXPECT_EQ(c.clientName, "Jane Doe");
  EXPECT_EQ(c.clientStreet, "1 Elm St");
  EXPECT_EQ(c.clientCityLine, "Troy, NY 12180");
  EXPECT_EQ(c.equipmentName, "Band saw");
  EXPECT_EQ(c.serialNumber, "SN 0042");
  // S stores -1 and T, further down, stores 0.
  EXPECT_EQ(c.reportKind, -1.0f);
  // Columns 35 to 70 are 36 cells: 8 for the name and 28 blanks. The name was typed with two
  // leading blanks, so this holds only if the accepted field is drawn again from its trimmed text.
  EXPECT_EQ(f.Text(9, 35, 70), "Jane Doe" + std::string(28, ' '));
  EXPECT_EQ(f.Text(15, 35, 70), "Band saw" + std::string(28, ' '));
  EXPECT_EQ(f.Attribute(15, 35), 15);
  EXPECT_EQ(ShownDate(f.app.worksheet.dueDateText), "03-07-1991");

  // The next report starts with the same client and equipment.
  f.Type("Enter Enter Enter Enter Enter Enter");
  f.terminal.Then([&] {
    EXPECT_EQ(f.Text(9, 35, 42), "Jane Doe");
    EXPECT_EQ(f.Text(17, 35, 41), "SN 0042");
    EXPECT_EQ(f.Prompt(), kChoiceHint);
  });
  f.Type("T");
  EXPECT_EQ(f.Details(), Next::PrintReport);
  EXPECT_EQ(c.clientName, "Jane Doe");
  EXPECT_EQ(c.serialNumber, "SN 0042");
  EXPECT_EQ(c.reportKind, 0.0f);
}

TEST(ClientDetails, UpGoesBackOneStep) {
  struct Case {
    Kind kind;
    const char* keys;
    std::string prompt;  // where the screen waits then
    int cursorRow;       // 0 at the choice
  };
  // Up at the name stays there, having no earlier field. A weekly loan has no date, so three
  // Enters already reach the choice, and Up, pressed once or twice, stays at the choice instead of
  // going back to the city.
  const Case cases[] = {
      {Kind::Depreciation, "Up", kNamePrompt, 9},
      {Kind::Depreciation, "Enter Up", kNamePrompt, 9},
      {Kind::Depreciation, "Enter Enter Up", kStreetPrompt, 11},
      {Kind::Depreciation, "Enter Enter Enter Up", kCityPrompt, 13},
      {Kind::Depreciation, "Enter Enter Enter Enter Up", kEquipmentPrompt, 15},
      {Kind::Depreciation, "Enter Enter Enter Enter Enter Up", kSerialPrompt, 17},
      {Kind::Depreciation, "Enter Enter Enter Enter Enter Enter Up", kPurchaseDatePrompt, 19},
      {Kind::MonthlyLoan, "Enter Enter Enter Up", kCityPrompt, 14},
      {Kind::MonthlyLoan, "Enter Enter Enter Enter Up", kPaymentDatePrompt, 16},
      {Kind::WeeklyLoan, "Enter Enter Enter Up", kChoiceHint, 0},
      {Kind::WeeklyLoan, "Enter Enter Enter Up Up", kChoiceHint, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ClientFixture f(c.kind);
    f.Type(c.keys);
    EXPECT_EQ(f.Details(), std::nullopt);
    EXPECT_EQ(f.Prompt(), c.prompt);
    if (c.cursorRow != 0) {
      EXPECT_EQ(f.Screen().cursor.row, c.cursorRow);
      EXPECT_EQ(f.Screen().cursor.column, 35);
    }
  }
}

TEST(ClientDetails, EscAtAnyStepLeavesWithoutPrinting) {
  struct Case {
    Kind kind;
    int steps;  // fields before the choice
  };
  for (const Case c :
       {Case{Kind::MonthlyLoan, 4}, Case{Kind::WeeklyLoan, 3}, Case{Kind::Depreciation, 6}}) {
    // The bound is inclusive: the last round presses Esc at the choice itself. Field accepts the
    // name as the first step, so the inner loop adds accepted - 1 Enters; for a monthly loan at
    // step 4 that is three, which pass street, city and date.
    for (int accepted = 0; accepted <= c.steps; ++accepted) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << ", at step " << accepted);
      ClientFixture f(c.kind);
      // A preset value, so that an Esc which still stored a choice of the table would show.
      f.app.client.reportKind = -1;
      f.Field("Bob");
      for (int i = 1; i < accepted; ++i) f.Type("Enter");
      if (accepted == 0) f.Type("Up");  // back on the name, which is kept
      f.Type("Esc");
      EXPECT_EQ(f.Details(), Next::AfterTables);
      EXPECT_EQ(f.app.client.clientName, "Bob");
      EXPECT_EQ(f.app.client.reportKind, -1.0f);
      if (c.kind == Kind::Depreciation) {
        // The depreciation display gets its own heading back.
        EXPECT_EQ(f.Text(2, 12, 69), HeadingRow("Determine depreciation values"));
      }
    }
  }
}

TEST(ClientDetails, MonthlyLoanDateAndReportChoice) {
  ClientFixture f(Kind::MonthlyLoan);
  f.Type("Enter Enter Enter");
  f.terminal.Then([&] {
    EXPECT_EQ(f.Prompt(), kPaymentDatePrompt);
    EXPECT_EQ(f.Text(16, 35, 44), "01-15-1992");
    EXPECT_EQ(f.Attribute(16, 35), 112);
  });
  // The four digits go over month and day while the year's cells keep theirs: 01151992 becomes
  // 03311992.
  f.Type("0 3 3 1 Enter T");
  EXPECT_EQ(f.Details(), Next::PrintReport);

  const LoanWorksheet& w = f.app.worksheet;
  EXPECT_EQ(w.dueDateText, "03311992");
  EXPECT_EQ(f.Text(16, 35, 44), "03-31-1992");
  EXPECT_EQ(f.Attribute(16, 35), 15);
  // The one first payment date, which the schedule on the screen and the report both read.
  EXPECT_EQ(f.app.firstPayment, (CalendarDate{1992, 3, 31}));
  EXPECT_EQ(f.app.client.reportKind, 0.0f);
}

TEST(ClientDetails, EscAtTheDateKeepsTheScheduleDates) {
  ClientFixture f(Kind::MonthlyLoan);
  // The new digits are typed but not accepted, since Esc comes before any Enter at the date; the
  // first payment stays January 15.
  f.Type("Enter Enter Enter 0 3 3 1 Esc");
  EXPECT_EQ(f.Details(), Next::AfterTables);
  EXPECT_EQ(f.app.firstPayment, (CalendarDate{1992, 1, 15}));
}

// A loan's date here is refused, like on the entry screen, when the last payment would fall
// after the year 9999; a depreciation's purchase date has no payments to run past it.
TEST(ClientDetails, DateWhoseLastPaymentPassesTheYear9999IsRefused) {
  ClientFixture f(Kind::MonthlyLoan);  // 60 payments
  // 60 monthly payments end 59 months after the first: from February 1, 9995 that is January 1,
  // 10000, just too late. January 31, 9995, tried below, ends in December 9999 and is accepted.
  f.Type("Enter Enter Enter Alt+C 0 2 0 1 9 9 9 5 Enter");
  f.terminal.Then([&] {
    EXPECT_EQ(f.Text(24, 14, 69), "   The last payment would be due after the year 9999    ");
    EXPECT_EQ(f.terminal.Bells(), 1);
    EXPECT_EQ(f.Prompt(), kPaymentDatePrompt);
    EXPECT_EQ(f.Attribute(16, 35), 112);  // edited again
  });
  f.Type("Alt+C 0 1 3 1 9 9 9 5 Enter T");
  EXPECT_EQ(f.Details(), Next::PrintReport);
  EXPECT_EQ(f.Text(24, 14, 69), std::string(56, ' '));
  EXPECT_EQ(f.app.firstPayment, (CalendarDate{9995, 1, 31}));

  ClientFixture d(Kind::Depreciation);
  // Five Enters lead past the texts to the purchase date, and the zero bells below show that the
  // last day of 9999 is taken at the first try.
  d.Type("Enter Enter Enter Enter Enter Alt+C 1 2 3 1 9 9 9 9 Enter S");
  EXPECT_EQ(d.Details(), Next::PrintReport);
  EXPECT_EQ(d.terminal.Bells(), 0);
  EXPECT_EQ(ShownDate(d.app.worksheet.dueDateText), "12-31-9999");
}

TEST(ClientDetails, PrintKeyOfTheDepreciationDisplayOpensTheScreen) {
  for (const char* key : {"P", "p"}) {
    SCOPED_TRACE(key);
    ClientFixture f(Kind::Depreciation);
    f.Type(std::string("Down ") + key);
    EXPECT_EQ(f.Run(ShowSchedule), Next::ClientDetails);
  }
}

}  // namespace
}  // namespace qm

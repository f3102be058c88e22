/*
 * Checks the loan batch, which reads CSV rows of loans and writes one answer or refusal for each
 * in CSV or JSON. Tests of content go through the Batch helper, which takes and returns whole
 * strings, and compare exact output. Tests of reading, writing and stopping call RunBatch with
 * sources and sinks of their own that deliver slowly, fail or raise the stop flag. Many cases are
 * repeated with several jobs, because the output must not depend on the number of threads. Status
 * 0 means that all rows were answered, 3 that some were refused and 2 that the header was.
 */
#include "cli/batch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli/command_line.h"

namespace qm {
namespace {

// Loans without a first payment date show this day in the first_payment column, so the expected
// texts depend on it.
const CalendarDate kToday{1991, 3, 7};

CommandOutcome Batch(std::string_view input, OutputFormat format = OutputFormat::Csv,
                     bool schedule = false, int jobs = 1) {
  BatchSettings settings;
  settings.format = format;
  settings.schedule = schedule;
  settings.jobs = jobs;
  settings.today = kToday;
  return RunLoanBatch(input, settings);
}

// The columns of an answered loan without its schedule. Columns that the batch passes through are
// written in front of these, which is why some tests put "id," before kHeader.
const std::string kHeader =
    "frequency,solved,net_amount,loan_fees,amount_financed,rate,periodic_rate,finance_charges,"
    "total_of_payments,apr,apr_over,payment_count,payment,actual_payment_differs,equal_payments,"
    "final_payment,balloon_payment,first_payment,error\r\n";
// A loan's figures, then its first payment's date (today unless its row gives one).
const std::string kLoanFigures =
    "monthly,payment,10000.00,0.00,10000.00,12.00,0.009999999776482582,3346.76,13346.76,12.00,"
    "false,60,222.44,false,59,222.80,,";
const std::string kLoan = kLoanFigures + "1991-03-07,";
const std::string kLoanOnFirstApril = kLoanFigures + "1991-04-01,";
// A refused row leaves the 18 columns before error empty, so the refusal's text can follow these
// commas directly.
const std::string kNoLoan(18, ',');

TEST(Batch, KeepsEveryRowAndSaysWhichFailed) {
  // Over a million digits in one field, far beyond the 4096 bytes a row may have. The row after it
  // has no line end and must still be answered.
  const std::string longRow = "1" + std::string(1 << 20, '0') + ",12,5\n";
  const CommandOutcome batch = Batch(
      "rate,amount,years,payment\r\n"
      "12,10000,5,\r\n"
      "40,10000,5,\n"
      "12,,5,222.44\n"
      "12,10000,5,1,2\n"
      "\"1\"2,10000,5,\n"
      "12,\"10,00\",5,\n" +
      longRow + "12,10000,5,");
  EXPECT_EQ(batch.status, 3);
  EXPECT_EQ(batch.err, "quillmaster: --batch: 3 rows answered, 5 refused\n");
  // The output follows the order of the input, with refusals in their places. The third row leaves
  // the amount empty and gives the payment, so the amount is solved, 9999.80. The refusal of 10,00
  // is in quotes because its text holds a comma, which would otherwise start another column.
  EXPECT_EQ(batch.out,
            kHeader + kLoan + "\r\n" + kNoLoan + "rate 40: the rate must be 35 or less\r\n" +
                "monthly,amount,9999.80,0.00,9999.80,12.00,0.009999999776482582,3346.66,13346.46,"
                "12.00,false,60,222.44,false,59,222.50,,1991-03-07,\r\n" +
                kNoLoan + "the row has 5 fields and the header 4\r\n" + kNoLoan +
                "a quoted field is followed by more than a comma\r\n" + kNoLoan +
                "\"amount 10,00: not a number\"\r\n" + kNoLoan +
                "the row is longer than 4096 bytes\r\n" + kLoan + "\r\n");

  // The empty frequency of the second row does not cause its refusal; only the rate does. A
  // refused row becomes an object with just the error member, and a header without rows still
  // gives a complete, empty array.
  const CommandOutcome json =
      Batch("frequency,amount,rate,years\nweekly,1000,5,1\n,1000,99,1\n", OutputFormat::Json);
  EXPECT_TRUE(json.out.starts_with("[\n{\"frequency\":\"weekly\"")) << json.out;
  EXPECT_NE(json.out.find("\"balloon_payment\":null,\"first_payment\":null,\"error\":null},\n"),
            std::string::npos);
  EXPECT_TRUE(json.out.ends_with(",\n{\"error\":\"rate 99: the rate must be 35 or less\"}\n]\n"));
  EXPECT_EQ(Batch("amount,rate,years\n", OutputFormat::Json).out, "[\n]\n");
}

TEST(Batch, ReadsWhatSpreadsheetsWrite) {
  struct Case {
    const char* what;
    std::string input;
    std::string rows;  // the output after the header
  };
  // A row of nothing but blanks or commas counts as blank and gives no output. Empty cells past
  // the header's are dropped, while the filled one in the test above was refused. A percent sign
  // is taken on a rate but not on an amount, and a control byte comes back as the visible text
  // \x1b. With a zero rate, 1200 over 12 months is 100.00 a month, with no finance charge.
  const Case cases[] = {
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "amount,rate,years\r\n10000,12,5\r\n",
       kLoan + "\r\n"},
      {"title case and blanks around the names", " Amount , RATE,Years \n10000,12,5\n",
       kLoan + "\r\n"},
      {"blanks around the figures", "amount,rate,years\n 10000 ,\t12, 5\n", kLoan + "\r\n"},
      {"quoted figures with blanks around the quotes", "amount,rate,years\n \"10000\" ,\"12\",5\n",
       kLoan + "\r\n"},
      {"blank lines, a trailing one too", "\n\namount,rate,years\n\n10000,12,5\n  \n,,\n\n",
       kLoan + "\r\n"},
      {"bare CR line ends", "amount,rate,years\r10000,12,5\r10000,12,5",
       kLoan + "\r\n" + kLoan + "\r\n"},
      {"mixed line ends", "amount,rate,years\r\n10000,12,5\n10000,12,5\r10000,12,5\r\n",
       kLoan + "\r\n" + kLoan + "\r\n" + kLoan + "\r\n"},
      {"empty cells past the header's", "amount,rate,years\n10000,12,5,,\n", kLoan + "\r\n"},
      {"a first-payment column", "amount,rate,years,First Payment\n10000,12,5,1991-04-01\n",
       kLoanOnFirstApril + "\r\n"},
      {"first payments as spreadsheets save them",
       "amount,rate,years,first_payment\n10000,12,5,4/1/1991\n10000,12,5,1991/04/01\n",
       kLoanOnFirstApril + "\r\n" + kLoanOnFirstApril + "\r\n"},
      {"a first payment that is no day", "amount,rate,years,first-payment\n10000,12,5,02-30-1992\n",
       kNoLoan + "first_payment 02-30-1992: not a real day: Feb 1992 has days 1 to 29\r\n"},
      {"a first payment in no known form", "amount,rate,years,first_payment\n10000,12,5,1.4.1991\n",
       kNoLoan + "\"first_payment 1.4.1991: not a date in a known form: MM-DD-YYYY, M/D/YYYY, "
                 "YYYY-MM-DD or YYYY/MM/DD\"\r\n"},
      {"grouped money and a percent rate, quoted as spreadsheets quote a comma",
       "amount,rate,years\n\"$10,000.00\",12%,5\n\"10,000\",12,5\n",
       kLoan + "\r\n" + kLoan + "\r\n"},
      {"a percent on a figure that is no rate", "amount,rate,years\n10000%,12,5\n",
       kNoLoan + "amount 10000%: not a number\r\n"},
      {"too few figures", "amount,rate,years\n10000,12,\n",
       kNoLoan + "\"the term is missing: give years, or payment to solve the term\"\r\n"},
      {"a zero rate", "amount,rate,years\n1200,0,1\n",
       "monthly,payment,1200.00,0.00,1200.00,0.00,0,0.00,1200.00,0.00,false,12,100.00,false,11,"
       "100.00,,1991-03-07,\r\n"},
      {"an unclosed quote at the end", "amount,rate,years\n10000,12,\"5\n",
       kNoLoan + "a quoted field is not closed\r\n"},
      {"a control byte in a figure", "amount,rate,years\n10000\x1b[2J,12,5\n",
       kNoLoan + "amount 10000\\x1b[2J: not a number\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandOutcome outcome = Batch(c.input);
    // This stops the case when the header is absent, since the substr below cuts at the header's
    // length.
    ASSERT_TRUE(outcome.out.starts_with(kHeader)) << outcome.err << outcome.out;
    EXPECT_EQ(outcome.out.substr(kHeader.size()), c.rows);
  }
}

// A row too long to hold is passed over to its end, line breaks in its quotes and all: it is one
// refusal, and the rows after it are answered.
// A batch of one row writes what the loan's own command writes, with the error column (CSV) or
// member (JSON) after it.
TEST(Batch, ARowIsWrittenAsTheSameLoanGivenAsOptions) {
  struct Case {
    std::string columns;
    std::string row;
    std::vector<std::string> options;
  };
  // The cases cover a plain loan, one with a first payment date at a month's end, and a weekly one
  // with extra payments. The column names are the option names with underscores for hyphens.
  const Case cases[] = {
      {"amount,rate,years", "10000,12,5", {"--amount", "10000", "--rate", "12", "--years", "5"}},
      {"amount,rate,years,first_payment",
       "1000,12,0.25,01-31-1992",
       {"--amount", "1000", "--rate", "12", "--years", "0.25", "--first-payment", "01-31-1992"}},
      {"frequency,amount,rate,years,extra,extra_from",
       "weekly,5000,9,1,20,3",
       {"--frequency", "weekly", "--amount", "5000", "--rate", "9", "--years", "1", "--extra", "20",
        "--extra-from", "3"}},
  };
  for (const Case& c : cases) {
    for (const bool schedule : {false, true}) {
      for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::Json}) {
        const bool json = format == OutputFormat::Json;
        SCOPED_TRACE(c.row + (schedule ? " schedule " : " ") + (json ? "json" : "csv"));
        std::vector<std::string> options = c.options;
        options.push_back("--format");
        options.push_back(json ? "json" : "csv");
        if (schedule) options.push_back("--schedule");
        const CommandOutcome single = RunCommand(CommandKind::Loan, options, "", kToday);
        ASSERT_EQ(single.status, 0) << single.err;
        const CommandOutcome batch = Batch(c.columns + "\n" + c.row + "\n", format, schedule);
        ASSERT_EQ(batch.status, 0) << batch.err;
        std::string expected;
        if (json) {
          // The single loan's output ends in a brace and a newline. Cutting these two characters
          // reopens the object, so that the error member can be added before it is closed again
          // inside the array.
          expected = "[\n" + single.out.substr(0, single.out.size() - 2) + ",\"error\":null}\n]\n";
        } else {
          // Every line gains the error column.
          for (size_t start = 0; start < single.out.size();) {
            // Each pass takes one line without its CRLF, adds the column and steps over the two
            // bytes. Only the line at offset 0 is the header and gets the name; the others get an
            // empty cell, which matters with schedule, where there are many lines.
            const size_t end = single.out.find("\r\n", start);
            expected +=
                single.out.substr(start, end - start) + (start == 0 ? ",error" : ",") + "\r\n";
            start = end + 2;
          }
        }
        EXPECT_EQ(batch.out, expected);
      }
    }
  }
}

TEST(Batch, ARowTooLongIsPassedOverToItsEnd) {
  for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
    std::string note;
    // Five lines of 999 characters and a line end make at least 5000 bytes inside one quoted
    // field. If the reader looked for the next row at the first line break, the remaining lines of
    // the note would come out as rows of their own.
    for (int i = 0; i < 5; ++i) note += std::string(999, 'x') + lineEnd;
    const std::string input = "id,amount,rate,years" + lineEnd + "\"" + note + "\",10000,12,5" +
                              lineEnd + "2,10000,12,5" + lineEnd + "3,10000,12,5" + lineEnd;
    for (const int jobs : {1, 3}) {
      // The last byte of the line end is shown as a number, 10 or 13, because the character itself
      // would break the trace.
      SCOPED_TRACE(testing::Message() << int(lineEnd.back()) << ", " << jobs << " jobs");
      const CommandOutcome batch = Batch(input, OutputFormat::Csv, false, jobs);
      EXPECT_EQ(batch.status, 3);
      EXPECT_EQ(batch.err, "quillmaster: --batch: 2 rows answered, 1 refused\n");
      // The refused row has an empty id as well: none of its columns are passed through, and the
      // comma before kNoLoan closes that empty cell.
      EXPECT_EQ(batch.out, "id," + kHeader + "," + kNoLoan +
                               "the row is longer than 4096 bytes\r\n" + "2," + kLoan + "\r\n3," +
                               kLoan + "\r\n");
    }
  }
}

// A quoted field that does not close ends the batch with its row's refusal, and says so.
TEST(Batch, AQuotedFieldThatDoesNotClose) {
  const std::string good = "1,10000,12,5\n";
  // The quote opened here has no partner, so whatever follows belongs to the field until a quote
  // or the end of the input.
  const std::string longRow = "2,\"" + std::string(5000, 'x') + "\n";
  struct Case {
    const char* what;
    std::string rows;
    std::string refusal;
    std::string message;
  };
  // The header is row 1 and the good loan row 2, so the open quote is in row 3. In the last case a
  // blank line comes before it and is counted too, which makes it row 4. There a closing quote
  // does exist, but only after kLongestQuotedField more bytes, so reading stops before it and the
  // good loan at the end gets no answer.
  const Case cases[] = {
      {"at the end", good + "2,10000,12,\"5\n1,10000,12,5\n", "a quoted field is not closed",
       "row 3 opens a quoted field that the input does not close"},
      {"a row too long at the end", good + longRow + good,
       "the row is longer than 4096 bytes and a quoted field in it is not closed",
       "row 3 opens a quoted field that the input does not close"},
      {"running past the longest field looked through",
       good + "\n" + longRow + std::string(kLongestQuotedField, 'x') + "\"\n" + good,
       "the row is longer than 4096 bytes and a quoted field in it is not closed",
       "row 4 opens a quoted field that runs past 1048576 bytes without closing: the rest of the "
       "input was not read"},
  };
  for (const Case& c : cases) {
    for (const int jobs : {1, 3}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << jobs << " jobs");
      const CommandOutcome batch =
          Batch("id,amount,rate,years\n" + c.rows, OutputFormat::Csv, false, jobs);
      EXPECT_EQ(batch.status, 3);
      // In each case one loan is answered and one refused: the good row after the open quote is
      // part of the field or is not read, so it is not counted.
      EXPECT_EQ(batch.err, "quillmaster: --batch: " + c.message +
                               "\nquillmaster: --batch: 1 row answered, 1 refused\n");
      EXPECT_EQ(batch.out, "id," + kHeader + "1," + kLoan + "\r\n," + kNoLoan + c.refusal + "\r\n");
    }
  }
}

TEST(Batch, PassesThroughTheColumnsThatAreNoFigures) {
  // id and Client Name stand around amount in the input but come out side by side in front of the
  // figures, with their names as written. The last header cell is empty and gives no column. The
  // refused second row keeps its passed-through cells, with the bell byte written as \x07.
  const CommandOutcome csv = Batch(
      "id,amount,Client Name,rate,years,\n"
      "A-1,10000,\"Smith, J.\",12,5,\n"
      "A-2,10000,\"Bell\x07\",99,5,\n");
  EXPECT_EQ(csv.status, 3);
  EXPECT_EQ(csv.out, "id,Client Name," + kHeader + "A-1,\"Smith, J.\"," + kLoan + "\r\n" +
                         "A-2,Bell\\x07," + kNoLoan + "rate 99: the rate must be 35 or less\r\n");
  // The byte 0xFF cannot occur in UTF-8, so JSON gets the replacement character U+FFFD, the bytes
  // EF BF BD, in its place. The id 8 is written as a string, since passed-through cells are not
  // read as numbers.
  const CommandOutcome json =
      Batch("id,amount,rate,years\n\"7\xff\",10000,12,5\n8,10000,12,x\n", OutputFormat::Json);
  EXPECT_TRUE(json.out.starts_with("[\n{\"id\":\"7\xEF\xBF\xBD\",\"frequency\":\"monthly\","))
      << json.out;
  EXPECT_TRUE(json.out.ends_with("{\"id\":\"8\",\"error\":\"years x: not a number\"}\n]\n"))
      << json.out;

  // Each schedule row carries its loan's columns; a refused loan gives one row.
  const CommandOutcome schedule = Batch(
      "id,amount,rate,years,first_payment\n"
      "L1,1000,12,0.25,01-31-1992\n"
      "L2,1000,99,0.25,\n",
      OutputFormat::Csv, true);
  // A quarter of a year is three payments. The first pays 1 % of 1000, 10.00, as interest and
  // 330.02 as principal, leaving 669.98; the last is a cent higher so that the balance ends at
  // 0.00. Payments due on the 31st fall on 29 February in 1992, then return to 31 March. The
  // refused L2 leaves the six schedule columns empty.
  EXPECT_EQ(schedule.out,
            "id,number,due_date,payment,principal,interest,balance,error\r\n"
            "L1,1,1992-01-31,340.02,330.02,10.00,669.98,\r\n"
            "L1,2,1992-02-29,340.02,333.32,6.70,336.66,\r\n"
            "L1,3,1992-03-31,340.03,336.66,3.37,0.00,\r\n"
            "L2,,,,,,,rate 99: the rate must be 35 or less\r\n");
  const CommandOutcome jsonSchedule =
      Batch("id,amount,rate,years\nL1,1000,12,0.25\n", OutputFormat::Json, true);
  EXPECT_NE(jsonSchedule.out.find("\"balloon_payment\":null,\"first_payment\":\"1991-03-07\","
                                  "\"schedule\":[{\"number\":1,"
                                  "\"due_date\":\"1991-03-07\",\"payment\":340.02,"),
            std::string::npos)
      << jsonSchedule.out;
  EXPECT_TRUE(jsonSchedule.out.ends_with("\"balance\":0.00}],\"error\":null}\n]\n"));
}

TEST(Batch, HeadersThatAreRefused) {
  struct Case {
    std::string input;
    std::string err;
  };
  // Names are compared without regard to case, both with each other and with the output's columns.
  // The UTF-16 text becomes a std::string only up to its first zero byte, so the input is the
  // byte-order mark and one letter, and the mark alone must be enough to recognise it.
  const Case cases[] = {
      {"", "no header row: the input is empty"},
      {"\n\n", "no header row"},
      {"amount,Amount\n1,2\n", "the column Amount is given twice"},
      {"id,ID,amount\n", "the column ID is given twice"},
      {"id,apr,amount\n", "the column apr has the name of a column of the output: rename it"},
      {"id,Error,amount\n", "the column Error has the name of a column of the output"},
      {"10000,12,5\n", "the header names no loan figure (is the header row missing?)"},
      {"\xFF\xFE"
       "a\0m\0",
       "the input is UTF-16: save it as CSV in UTF-8"},
      {"\"amount,rate\n", "the header row: a quoted field is not closed"},
      {std::string(5000, 'a') + "\n", "the header row is longer than 4096 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandOutcome refused = Batch(c.input);
    // A refused header ends the batch before anything is written, so not even the output's header
    // appears.
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.starts_with("quillmaster: --batch: " + c.err)) << refused.err;
  }
}

// Rows of every kind: answered, refused, blank, long, passed through, in either format and mode.
std::string MixedBatch(int rows) {
  std::string input = "id,frequency,amount,points,fees,rate,years,balloon,payment\n";
  for (int i = 0; i < rows; ++i) {
    const std::string id = std::to_string(i);
    // Kinds 0, 1, 2 and 5 are answered: the payment is solved in 0 and 5, the amount in 1 and the
    // rate in 2. Kind 3 is refused for its rate of 99 and kind 6 for its length; kind 4 is a blank
    // line, which is neither. Kind 5 ends in CRLF, so line ends are mixed as well.
    switch (i % 7) {
      case 0:
        input += id + ",monthly," + std::to_string(1000 + i) + ",1,50,7.5,3,,\n";
        break;
      case 1:
        input += id + ",weekly,," + ",,9," + std::to_string(1 + i % 5) + ",,40\n";
        break;
      case 2:
        input += id + ",bi-weekly,5000,,,,2,," + std::to_string(120 + i % 30) + "\n";
        break;
      case 3:
        input += id + ",,5000,,,99,2,,\n";
        break;
      case 4:
        input += "\n";
        break;
      case 5:
        input += id + ",yearly,20000,,,6,5,4000,\r\n";
        break;
      default:
        input += id + ",monthly," + std::string(5000, '1') + ",,,5,1,,\n";
        break;
    }
  }
  return input;
}

TEST(Batch, ManyThreadsWriteWhatOneWritesInTheSameOrder) {
  const std::string input = MixedBatch(3000);
  for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::Json}) {
    for (const bool schedule : {false, true}) {
      SCOPED_TRACE(std::string(format == OutputFormat::Csv ? "csv" : "json") +
                   (schedule ? " schedule" : ""));
      const CommandOutcome one = Batch(input, format, schedule, 1);
      EXPECT_EQ(one.status, 3);
      // 3000 rows are 428 rounds of seven and four more, so kinds 0 to 3 occur 429 times and the
      // others 428. Answered are 3 * 429 + 428 = 1715, refused 429 + 428 = 857, and the 428 blank
      // lines are in neither count.
      EXPECT_EQ(one.err, "quillmaster: --batch: 1715 rows answered, 857 refused\n");
      for (const int jobs : {2, 7}) {
        const CommandOutcome many = Batch(input, format, schedule, jobs);
        EXPECT_EQ(many.err, one.err);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both outputs, which are long.
        EXPECT_TRUE(many.out == one.out) << jobs << " jobs";
      }
    }
  }
}

// A row whose loan columns are empty has the options' defaults, whatever the row before it gave.
TEST(Batch, ARowTakesNothingFromTheRowBefore) {
  const std::string header =
      "id,frequency,amount,points,fees,rate,years,balloon,payment,interest_only,rate_from,"
      "first_payment,in_advance,compounding,loan_date,odd_days,extra,extra_from\n";
  // Only the amount, rate and years are given; the other loan columns are empty, so a value left
  // over from the row before would change the figures.
  const std::string plain = "2,,10000,,,7,5,,,,,,,,,,,\n";
  // Between them these two rows fill all the optional columns, with different frequencies and
  // compounding.
  for (const std::string& before :
       {std::string("1,weekly,20000,1,50,8,6,100,300,12,13=8,1991-04-15,yes,monthly,"
                    "1991-04-01,prepaid,10,3\n"),
        std::string("1,semi-annual,20000,2,,9,10,500,,,,1991-09-01,,quarterly,1991-03-01,"
                    "prepaid,25,\n")}) {
    for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::Json}) {
      const CommandOutcome alone = Batch(header + plain, format);
      const CommandOutcome after = Batch(header + before + plain, format);
      // substr(1) below throws on an empty string, so the test stops here in that case.
      ASSERT_FALSE(alone.out.empty());
      // For CSV this is what follows the header line. For JSON only the opening bracket is
      // dropped, so the newline before the object and the closing bracket are compared too.
      const std::string row = format == OutputFormat::Csv
                                  ? alone.out.substr(alone.out.find('\n') + 1)
                                  : alone.out.substr(1);
      EXPECT_TRUE(after.out.ends_with(row)) << after.out << "\n" << row;
    }
  }
}

// Schedules far longer than a worker's share of the output, on more threads than rows: each
// worker waits for its buffers to be written while older rows are, and the order holds.
TEST(Batch, SchedulesLongerThanAWorkersBuffersKeepTheirOrder) {
  // Each loan's schedule writes some 250 KB, more than the two 64 KiB buffers of a worker of 64.
  std::string input = "id,note,frequency,amount,rate,years\n";
  // The note's letter, the amount and the term vary with i, so schedules that changed places or
  // were mixed would show in the comparison.
  for (int i = 0; i < 12; ++i) {
    input += std::to_string(i) + "," + std::string(200, static_cast<char>('a' + i)) + ",weekly," +
             std::to_string(150000 + 977 * i) + ",6.5," + std::to_string(42 + i % 9) + "\n";
  }
  for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::Json}) {
    const CommandOutcome one = Batch(input, format, true, 1);
    ASSERT_EQ(one.status, 0) << one.err;
    // This guards the test's own premise: on average a loan writes more than 192 KiB, above the
    // 128 KiB of two buffers. With shorter schedules the workers might not have to wait, and the
    // test would prove little.
    ASSERT_GT(one.out.size(), 12 * (size_t{192} << 10));
    for (const int jobs : {3, 64}) {
      const CommandOutcome many = Batch(input, format, true, jobs);
      EXPECT_EQ(many.err, one.err);
      EXPECT_TRUE(many.out == one.out) << jobs << " jobs";
    }
  }
}

// The input given a byte at a time is read as when it is given at once.
TEST(Batch, InputThatArrivesByteByByte) {
  // Read singly, the three bytes of the byte-order mark, the CRLF pairs and the overlong rows are
  // all split between reads, so the reader has to carry its state from one read to the next.
  const std::string input = "\xEF\xBB\xBF" + MixedBatch(40);
  BatchSettings settings;
  settings.today = kToday;
  for (const int jobs : {1, 3}) {
    settings.jobs = jobs;
    TextSource whole(input);
    TextSource bytes(input, 1);
    TextSink all, piecemeal;
    const std::atomic<bool> never{false};
    const BatchResult a = RunBatch(whole, all, settings, never);
    const BatchResult b = RunBatch(bytes, piecemeal, settings, never);
    EXPECT_EQ(a.end, BatchResult::End::Finished);
    EXPECT_EQ(b.end, BatchResult::End::Finished);
    EXPECT_EQ(a.answered, b.answered);
    EXPECT_TRUE(all.text == piecemeal.text) << jobs;
  }
}

// A sink that fails after so many bytes; a source that fails after the header.
class FullSink : public ByteSink {
 public:
  explicit FullSink(size_t room) : room_(room) {}
  bool Write(std::string_view bytes) override {
    // A write that does not fit is refused whole, with nothing taken from room_. errno is set
    // before returning because the test expects the same code in BatchResult::error.
    if (bytes.size() > room_) {
      errno = ENOSPC;
      return false;
    }
    room_ -= bytes.size();
    return true;
  }

 private:
  size_t room_;
};

class FailingSource : public ByteSource {
 public:
  ssize_t Read(char* buffer, size_t size) override {
    if (given_) {
      errno = EIO;
      return -1;
    }
    given_ = true;
    // The first read gives the header and one good loan, so the failure comes in the middle of a
    // batch that has already started. The whole text must fit into the first read, since later
    // ones only fail.
    const std::string_view header = "amount,rate,years\n10000,12,5\n";
    const size_t count = std::min(size, header.size());
    std::copy_n(header.data(), count, buffer);
    return static_cast<ssize_t>(count);
  }

 private:
  bool given_ = false;
};

TEST(Batch, InputAndOutputThatFailAndAStop) {
  const std::string input = MixedBatch(2000);
  const std::atomic<bool> never{false};
  for (const int jobs : {1, 4}) {
    SCOPED_TRACE(jobs);
    BatchSettings settings;
    settings.jobs = jobs;
    TextSource source(input);
    // Room for part of the output of 2000 rows, so that some writes succeed before one is refused.
    FullSink full(100000);
    const BatchResult written = RunBatch(source, full, settings, never);
    EXPECT_EQ(written.end, BatchResult::End::WriteFailed);
    EXPECT_EQ(written.error, ENOSPC);

    FailingSource failing;
    TextSink sink;
    const BatchResult read = RunBatch(failing, sink, settings, never);
    EXPECT_EQ(read.end, BatchResult::End::ReadFailed);
    EXPECT_EQ(read.error, EIO);

    // Stopped at once: the header at most, and whole rows.
    const std::atomic<bool> stopped{true};
    TextSource again(input);
    TextSink some;
    const BatchResult stop = RunBatch(again, some, settings, stopped);
    EXPECT_EQ(stop.end, BatchResult::End::Stopped);
    // An empty output would not pass, so the header line is expected even when the stop was set
    // before the start.
    EXPECT_TRUE(some.text.ends_with("\r\n"));
  }
}

// A sink that sets stop once it has taken so many bytes, and is slow from then on, as a pipe
// that is not read, so that the stop is seen before the output is all written.
class StoppingSink : public TextSink {
 public:
  // stop is the flag that RunBatch is given, held by reference, so it must outlive the sink.
  StoppingSink(size_t room, std::atomic<bool>& stop) : room_(room), stop_(stop) {}
  bool Write(std::string_view bytes) override {
    if (stop_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TextSink::Write(bytes);
    // The bytes are taken before the flag is set, and the write still succeeds. The batch
    // therefore ends as Stopped and not as WriteFailed.
    if (text.size() >= room_) stop_.store(true);
    return true;
  }

 private:
  size_t room_;
  std::atomic<bool>& stop_;
};

// A write that fails, or a stop, while the workers wait for their buffers to be written ends the
// batch on every thread: each is woken, and what was written ends on a whole row.
TEST(Batch, AnEndWhileTheWorkersWaitForTheirBuffers) {
  std::string input = "id,frequency,amount,rate,years\n";
  for (int i = 0; i < 200; ++i) {
    input += std::to_string(i) + ",weekly," + std::to_string(150000 + 977 * i) + ",6.5," +
             std::to_string(30 + i % 9) + "\n";
  }
  // The output must be far longer than the 3 MiB at which the full sink fails and the 1 MiB at
  // which the other sets stop. Both ends then come while much is still to be written, and 200
  // loans leave work even for 64 threads.
  ASSERT_GT(Batch(input, OutputFormat::Csv, true).out.size(), size_t{12} << 20);
  for (const int jobs : {3, 64}) {
    SCOPED_TRACE(jobs);
    BatchSettings settings;
    settings.schedule = true;
    settings.jobs = jobs;
    settings.today = kToday;
    const std::atomic<bool> never{false};
    TextSource source(input);
    FullSink full(size_t{3} << 20);
    const BatchResult written = RunBatch(source, full, settings, never);
    EXPECT_EQ(written.end, BatchResult::End::WriteFailed);
    EXPECT_EQ(written.error, ENOSPC);

    // A new flag for each number of jobs, since the sink sets it and nothing clears it.
    std::atomic<bool> stop{false};
    TextSource again(input);
    StoppingSink some(size_t{1} << 20, stop);
    const BatchResult stopped = RunBatch(again, some, settings, stop);
    EXPECT_EQ(stopped.end, BatchResult::End::Stopped);
    EXPECT_TRUE(some.text.ends_with("\r\n"));
  }
}

}  // namespace
}  // namespace qm

// The one writer of the command line's loan records, shared by the single loan and the batch: a
// loan's summary, its schedule or payoff rows and a refused row, as CSV or JSON.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/command_options.h"
#include "cli/output_record.h"
#include "finance/calendar.h"
#include "finance/extra_payments.h"
#include "finance/loan_solution.h"

namespace qm {

// The column (CSV) or member (JSON) of a batch's record that says why its row gave no loan.
inline constexpr std::string_view kErrorField = "error";

// The rows each record is written as: a loan's summary, its schedule (with the extras' parts) or
// its payoff days; a depreciation's periods; a comparison's grid cells.
enum class RecordRows { Summary, Schedule, ExtrasSchedule, Payoff, Depreciation, GridCells };

// What every record of an output holds, decided before the first.
struct RecordLayout {
  RecordRows rows = RecordRows::Summary;
  bool extras = false;                // the summary is followed by what the extras do
  bool loanDates = false;             // the first payment's date by the loan date's fields
  bool steps = false;                 // and (CSV) by the runs of a loan whose terms change
  std::span<const OutputField> lead;  // columns before every record (a batch's passed through)
  bool errorColumn = false;           // every record ends with its error (a batch's)
  bool many = false;                  // JSON: the records are the objects of an array
};

// A solved loan's figures for its record: the summary, the inputs it was solved from (JSON), the
// first payment's date and what the extras do.
struct LoanRecord {
  const SolvedLoan* loan = nullptr;
  std::span<const OutputField> inputs;
  std::optional<CalendarDate> firstPayment;
  const LoanWithExtras* extras = nullptr;
};

// Writes records into a text, in the order: Begin, then per record Summary (a loan's) or Figures
// (a depreciation's or a comparison's), its rows (schedule rows, or Payoff and its days) and
// EndRecord, or a Refusal; then End. The lead values are the layout's lead columns' for the
// record.
class RecordWriter {
 public:
  virtual ~RecordWriter() = default;
  virtual void Begin(std::string& out) = 0;
  virtual void Summary(std::string& out, std::span<const OutputField> lead,
                       const LoanRecord& record) = 0;
  // A record's figures before its rows: JSON members (CSV has only the rows).
  virtual void Figures(std::string& out, std::span<const OutputField> lead,
                       std::span<const OutputField> figures) = 0;
  virtual void ScheduleRow(std::string& out, std::span<const OutputField> row) = 0;
  virtual void Payoff(std::string& out, std::span<const OutputField> start) = 0;
  virtual void PayoffRow(std::string& out, std::span<const OutputField> day) = 0;
  virtual void EndRecord(std::string& out) = 0;
  virtual void Refusal(std::string& out, std::span<const OutputField> lead,
                       std::string_view reason) = 0;
  virtual void End(std::string& out) = 0;
  // What each record but the first begins with (a JSON array's comma): a writer of a batch's
  // rows, which does not know which record comes first, writes it before every record, and the
  // output takes it off the first.
  virtual std::string_view Separator() const = 0;
  // Whether each schedule row is a whole record of the output, after which it may be handed on.
  virtual bool RowIsWhole() const = 0;
};

// The writer of CSV (RFC 4180) or JSON.
std::unique_ptr<RecordWriter> MakeRecordWriter(OutputFormat format, const RecordLayout& layout);

}  // namespace qm

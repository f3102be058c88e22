/*
 * Turns the names of a batch's header into a layout that says what becomes of each cell below
 * them. A name is normalized, then looked up among the loan options a batch may set; one that
 * matches none is passed through, unless the output has a column of that name. The layout keeps an
 * entry for each header cell, in order, so an index into it is also an index into a row's fields.
 * The first refusal ends the reading and no layout is returned.
 */
#include "cli/batch_columns.h"

#include <algorithm>
#include <cctype>

#include "cli/command_output.h"
#include "cli/exported_schedule.h"
#include "cli/help_text.h"
#include "cli/output_record.h"
#include "cli/record_writer.h"
#include "format/cp437.h"

namespace qm {

namespace {

// A header name as it is matched: without blanks around it, in lower case, '-' and blanks as
// '_'.
std::string NormalizedName(std::string_view name) {
  // The ends are trimmed before the loop, so only inner blanks become '_': "Loan Date" and
  // "loan-date" both give "loan_date".
  name = TrimBlanks(name, kCsvBlanks);
  std::string normalized;
  for (const char c : name) {
    if (c == '-' || c == ' ') {
      normalized += '_';
    } else {
      // tolower is undefined for a negative char, so bytes above 127 go through unsigned char.
      normalized += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return normalized;
}

// The names the output itself writes, which a passed-through column may not take.
std::vector<std::string_view> OutputNames(const BatchSettings& settings) {
  std::vector<std::string_view> names = {kErrorField};
  if (!settings.schedule || settings.format == OutputFormat::Json) {
    // The fields of an empty loan serve for their names alone.
    for (const OutputField& field : SummaryFields(SolvedLoan{})) names.push_back(field.name);
  }
  if (settings.schedule) {
    for (const OutputField& field : ScheduleRowFields(ExportedRow{}, std::nullopt)) {
      names.push_back(field.name);
    }
    names.push_back("schedule");
  }
  return names;
}

}  // namespace

Result<BatchLayout> LayoutOf(const std::vector<std::string_view>& names,
                             const BatchSettings& settings) {
  const std::vector<std::string> columnNames = BatchColumnNames();
  BatchLayout layout;
  std::vector<std::string> seen;
  bool anyLoanColumn = false;
  const std::vector<std::string_view> outputNames = OutputNames(settings);
  for (const std::string_view written : names) {
    const std::string name = NormalizedName(written);
    BatchColumn column;
    if (name.empty()) {
      // A nameless column keeps its place so that later indexes stay right. It goes in before the
      // check for duplicates, so a header may have several.
      layout.columns.push_back(column);
      continue;
    }
    // Names are compared as normalized, so "Rate" and "rate" in one header count as the same
    // column, passed through or not.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      return Failure{"the column " + PrintableText(written) + " is given twice"};
    }
    seen.push_back(name);
    for (const CommandOption& o : kCommandOptions) {
      if (!o.batchColumn || name != ColumnName(o)) continue;
      column.option = &o;
      column.name = name;
      // An option is recognized by the member of CommandOptions it fills, so these tests do not
      // depend on the column's name.
      if (column.option->text == &CommandOptions::extra ||
          column.option->text == &CommandOptions::extraFrom) {
        layout.extras = true;
      }
      if (column.option->date == &CommandOptions::loanDate) layout.loanDates = true;
      if (column.option->text == &CommandOptions::interestOnly ||
          column.option->texts == &CommandOptions::rateFrom) {
        layout.steps = true;
      }
    }
    if (column.option == nullptr) {
      column.passThrough = true;
      if (std::find(outputNames.begin(), outputNames.end(), name) != outputNames.end()) {
        return Failure{"the column " + PrintableText(written) +
                       " has the name of a column of the output: rename it"};
      }
      // The output shows the name in the header's own case; the normalized form is for matching
      // only.
      column.name = std::string(TrimBlanks(written, kCsvBlanks));
      // Taken before the push_back below, the size is the index this column is about to get.
      layout.passThrough.push_back(layout.columns.size());
    } else {
      anyLoanColumn = true;
    }
    layout.columns.push_back(std::move(column));
  }
  // The runs of a loan whose terms change are written in a column of their own.
  const std::string_view steps = StepsFields({}).front().name;
  // This check waits until the whole header is read, because the column that brings in the steps
  // may stand after the passed-through one it collides with.
  if (layout.steps && (!settings.schedule || settings.format == OutputFormat::Json)) {
    for (const size_t i : layout.passThrough) {
      if (NormalizedName(layout.columns[i].name) == steps) {
        return Failure{"the column " + PrintableText(layout.columns[i].name) +
                       " has the name of a column of the output: rename it"};
      }
    }
  }
  // A header that matched no option, as when the first row already holds figures, would give rows
  // without a loan to solve.
  if (!anyLoanColumn) {
    return Failure{
        "the header names no loan figure (is the header row missing?): the columns are " +
        JoinedNames(columnNames, " and ")};
  }
  return layout;
}

}  // namespace qm

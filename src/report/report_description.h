// What a printed report describes: the subject, its kind, the company, the client and the figures.
#pragma once

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "finance/amortization.h"
#include "finance/calendar.h"
#include "finance/depreciation.h"
#include "finance/loan_solution.h"

namespace qm {

enum class ReportKind { TableAndSummary, SummaryOnly };
enum class ReportSubject { Loan, Depreciation };

// The company heading's four lines.
struct ReportCompany {
  std::string name, address, city, phone;
  bool operator==(const ReportCompany&) const = default;
};

// Who the report is prepared for and, for a depreciation, the equipment; each text is at most
// kClientTextWidth characters, blank-trimmed.
inline constexpr int kClientTextWidth = 35;
struct ReportClient {
  std::string name, street, cityLine;
  std::string equipmentName, serialNumber;
  bool operator==(const ReportClient&) const = default;
};

// A depreciated item and its schedules.
struct ReportDepreciation {
  double purchasePrice = 0;
  int itemLife = 0;
  double scrapValue = 0;
  double straightLinePerPeriod = 0;
  std::vector<double> straightLineTable;  // 0..itemLife; index 0 holds nothing
  std::vector<double> sumOfDigitsTable;   // 0..itemLife; index 0 holds the purchase price
  std::string purchaseDate;               // as shown, mm-dd-yyyy
  std::string periodPlural;               // e.g. "MONTHS"
  bool operator==(const ReportDepreciation&) const = default;
};

// Everything one printed report shows. Only the part of its subject is filled in.
struct ReportDescription {
  ReportKind kind = ReportKind::TableAndSummary;
  ReportSubject subject = ReportSubject::Loan;
  ReportCompany company;
  ReportClient client;
  SolvedLoan loan;
  CalendarDate firstPayment;  // a monthly loan's: the start of its due dates
  ReportDepreciation depreciation;
  std::array<std::string, 13> monthNames;  // 1..12
  std::string todayText;                   // mm-dd-yyyy, under the schedule title
  CalendarDate today;                      // the start of a non-monthly loan's calendar years

  bool operator==(const ReportDescription& other) const {
    const auto fields = [](const ReportDescription& d) {
      return std::tie(d.kind, d.subject, d.company, d.client, d.loan, d.firstPayment,
                      d.depreciation, d.monthNames, d.todayText, d.today);
    };
    return fields(*this) == fields(other);
  }
};

// The report of a loan the engine solved, for no company or client: its figures, schedule and
// summary, the monthly due dates from the first payment's.
ReportDescription DescribeSolvedLoan(const SolvedLoan& loan, const CalendarDate& firstPayment,
                                     const CalendarDate& today, const std::string& todayText);

// The report of a depreciated item, for no company or client: the price, life and scrap value
// as entered, the schedule built from them and the purchase date as shown (mm-dd-yyyy).
ReportDescription DescribeDepreciation(double purchasePrice, int itemLife, double scrapValue,
                                       const DepreciationSchedule& schedule,
                                       const std::string& purchaseDate,
                                       const std::string& periodPlural, const CalendarDate& today,
                                       const std::string& todayText);

}  // namespace qm

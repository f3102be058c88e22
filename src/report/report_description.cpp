/*
 * Gathers a calculation's results into one report description, for a loan or for a depreciation.
 * Each function starts from a default description, sets the subject and fills just that subject's
 * part, plus the month names and today's date as both text and value.
 */
#include "report/report_description.h"

namespace qm {

// The report kind keeps its default, table and summary, and the company and client stay blank for
// the caller to fill in.
ReportDescription DescribeSolvedLoan(const SolvedLoan& loan, const CalendarDate& firstPayment,
                                     const CalendarDate& today, const std::string& todayText) {
  ReportDescription report;
  report.subject = ReportSubject::Loan;
  report.loan = loan;
  report.firstPayment = firstPayment;
  report.monthNames = MonthNames();
  report.todayText = todayText;
  report.today = today;
  return report;
}

ReportDescription DescribeDepreciation(double purchasePrice, int itemLife, double scrapValue,
                                       const DepreciationSchedule& schedule,
                                       const std::string& purchaseDate,
                                       const std::string& periodPlural, const CalendarDate& today,
                                       const std::string& todayText) {
  ReportDescription report;
  report.subject = ReportSubject::Depreciation;
  ReportDepreciation& d = report.depreciation;
  d.purchasePrice = purchasePrice;
  d.itemLife = itemLife;
  d.scrapValue = scrapValue;
  d.straightLinePerPeriod = schedule.straightLinePerPeriod;
  // Both tables are copied, so the report does not depend on the schedule afterwards.
  d.straightLineTable = schedule.straightLineTable;
  d.sumOfDigitsTable = schedule.sumOfDigitsTable;
  d.purchaseDate = purchaseDate;
  d.periodPlural = periodPlural;
  report.monthNames = MonthNames();
  report.todayText = todayText;
  report.today = today;
  return report;
}

}  // namespace qm

/*
 * Builds a report in two stages: a depreciation or loan describer supplies the figures, then the
 * details common to both kinds are filled in from the client and session.
 */
#include "printing/calculation_report.h"

#include "app/calculation.h"
#include "app/session.h"
#include "ui/date_field_editor.h"

namespace qm {

ReportDescription DescribeReport(const Session& session, const Calculation& calculation,
                                 const LocalTime& now, const std::string& todayText) {
  const CalendarDate today{now.year, now.month, now.day};
  const LoanWorksheet& w = calculation.worksheet;
  ReportDescription report;
  // A depreciation takes its date from the worksheet's text, a loan from the calculation's
  // firstPayment.
  if (w.calculationKind == CalculationKind::Depreciation) {
    const DepreciationFigures& d = calculation.depreciation;
    report = DescribeDepreciation(d.purchasePrice, d.itemLife, d.scrapValue, d.schedule,
                                  ShownDate(w.dueDateText), w.periodPlural, today, todayText);
  } else {
    report = DescribeSolvedLoan(calculation.loan, calculation.firstPayment, today, todayText);
  }
  // These assignments must follow the branches, because each branch replaces the whole report.
  const ClientDetails& c = calculation.client;
  // Any nonzero reportKind leaves out the table.
  report.kind = c.reportKind != 0 ? ReportKind::SummaryOnly : ReportKind::TableAndSummary;
  report.company = {session.companyName, session.companyAddress, session.companyCity,
                    session.companyPhone};
  report.client = {c.clientName, c.clientStreet, c.clientCityLine, c.equipmentName, c.serialNumber};
  report.monthNames = session.monthNames;
  return report;
}

}  // namespace qm

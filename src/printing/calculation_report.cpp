#include "printing/calculation_report.h"

#include "app/app.h"
#include "ui/date_field_editor.h"

namespace qm {

ReportDescription DescribeReport(const App& app, const LocalTime& now,
                                 const std::string& todayText) {
  const CalendarDate today{now.year, now.month, now.day};
  ReportDescription report;
  if (app.worksheet.calculationKind == CalculationKind::Depreciation) {
    const DepreciationFigures& d = app.depreciation;
    report = DescribeDepreciation(d.purchasePrice, d.itemLife, d.scrapValue, d.schedule,
                                  ShownDate(app.worksheet.dueDateText), app.worksheet.periodPlural,
                                  today, todayText);
  } else {
    report = DescribeSolvedLoan(app.loan, app.firstPayment, today, todayText);
  }
  report.kind = app.client.reportKind != 0 ? ReportKind::SummaryOnly : ReportKind::TableAndSummary;
  report.company = {app.companyName, app.companyAddress, app.companyCity, app.companyPhone};
  const ClientDetails& c = app.client;
  report.client = {c.clientName, c.clientStreet, c.clientCityLine, c.equipmentName, c.serialNumber};
  report.monthNames = app.monthNames;
  return report;
}

}  // namespace qm

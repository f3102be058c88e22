#include "printing/calculation_report.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/app.h"
#include "format/number_text.h"

namespace qm {

namespace {

// The value of a date text's part, rounded to the nearest whole number; 0 when the text is
// too short to hold it.
int DatePart(std::string_view text, size_t position, size_t length) {
  if (position >= text.size()) return 0;
  const double value = std::nearbyint(NumberValue(text.substr(position, length)));
  return static_cast<int>(std::clamp(value, -32768.0, 32767.0));
}

ReportLoan DescribeLoan(const App& app) {
  const LoanWorksheet& w = app.worksheet;
  const Schedules& s = app.schedules;
  ReportLoan loan;
  loan.netAmount = w.netAmount;
  loan.loanFees = w.loanFees;
  loan.amountFinanced = w.amountFinanced;
  loan.annualRate = w.annualRate;
  loan.periodicRate = w.periodicRate;
  loan.aprPercent = w.aprPercent;
  loan.paymentCount = w.paymentCount;
  loan.payment = w.payment;
  loan.balloonPayment = w.balloonPayment;
  loan.frequencyName = w.frequencyName;
  loan.periodsPerYear = w.periodsPerYear;
  // displayDate is mm-dd-yyyy.
  loan.firstPaymentDay = DatePart(w.displayDate, 3, 2);
  loan.firstPaymentMonth = DatePart(w.displayDate, 0, 2);
  loan.firstPaymentYear = DatePart(w.displayDate, 6, 4);
  loan.financeCharges = s.financeCharges;
  loan.totalOfPayments = w.amountFinanced + s.financeCharges;
  loan.amortizationTable = s.amortizationTable;
  return loan;
}

ReportDepreciation DescribeDepreciation(const App& app) {
  const DepreciationFigures& d = app.depreciation;
  ReportDepreciation depreciation;
  depreciation.purchasePrice = d.purchasePrice;
  depreciation.itemLife = d.itemLife;
  depreciation.scrapValue = d.scrapValue;
  depreciation.straightLinePerPeriod = app.schedules.straightLinePerPeriod;
  depreciation.sumOfDigitsTable = app.schedules.sumOfDigitsTable;
  depreciation.purchaseDate = app.worksheet.displayDate;
  depreciation.periodPlural = app.worksheet.periodPlural;
  return depreciation;
}

}  // namespace

ReportDescription DescribeReport(const App& app, const LocalTime& now,
                                 const std::string& todayText) {
  ReportDescription report;
  report.kind = app.client.reportKind != 0 ? ReportKind::SummaryOnly : ReportKind::TableAndSummary;
  report.subject = app.worksheet.calculationKind == CalculationKind::Depreciation
                       ? ReportSubject::Depreciation
                       : ReportSubject::Loan;
  report.company = {app.companyName, app.companyAddress, app.companyCity, app.companyPhone};
  const ClientDetails& c = app.client;
  report.client = {c.clientName, c.clientStreet, c.clientCityLine, c.equipmentName, c.serialNumber};
  if (report.subject == ReportSubject::Depreciation) {
    report.depreciation = DescribeDepreciation(app);
  } else {
    report.loan = DescribeLoan(app);
  }
  report.monthNames = app.monthNames;
  report.todayText = todayText;
  report.today = CalendarDate{now.year, now.month, now.day};
  return report;
}

}  // namespace qm

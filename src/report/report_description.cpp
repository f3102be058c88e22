#include "report/report_description.h"

namespace qm {

ReportDescription DescribeSolvedLoan(const SolvedLoan& solved, int firstPaymentDay,
                                     int firstPaymentMonth, int firstPaymentYear,
                                     const CalendarDate& today, const std::string& todayText) {
  ReportDescription report;
  report.subject = ReportSubject::Loan;
  ReportLoan& loan = report.loan;
  loan.netAmount = solved.netAmount;
  loan.loanFees = solved.loanFees;
  loan.amountFinanced = solved.amountFinanced;
  loan.annualRate = solved.annualRate;
  loan.periodicRate = solved.periodicRate;
  loan.aprPercent = solved.summary.aprPercent;
  loan.paymentCount = solved.paymentCount;
  loan.payment = solved.payment;
  loan.balloonPayment = solved.balloonPayment;
  loan.frequencyName = std::string(FrequencyInfo(solved.frequency).name);
  loan.periodsPerYear = solved.periodsPerYear;
  loan.firstPaymentDay = firstPaymentDay;
  loan.firstPaymentMonth = firstPaymentMonth;
  loan.firstPaymentYear = firstPaymentYear;
  loan.financeCharges = solved.summary.financeCharges;
  loan.totalOfPayments = solved.summary.totalOfPayments;
  loan.amortizationTable = solved.schedule.rows;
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
  d.sumOfDigitsTable = schedule.sumOfDigitsTable;
  d.purchaseDate = purchaseDate;
  d.periodPlural = periodPlural;
  report.monthNames = MonthNames();
  report.todayText = todayText;
  report.today = today;
  return report;
}

}  // namespace qm

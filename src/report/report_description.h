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

// Who the report is prepared for and, for a depreciation, the equipment.
struct ReportClient {
  std::string name, street, cityLine;
  std::string equipmentName, serialNumber;
  bool operator==(const ReportClient&) const = default;
};

// A solved loan and its amortization table.
struct ReportLoan {
  double netAmount = 0;
  double loanFees = 0;
  double amountFinanced = 0;
  float annualRate = 0;
  double periodicRate = 0;
  float aprPercent = 0;
  int paymentCount = 0;
  double payment = 0;
  double balloonPayment = 0;
  std::string frequencyName;  // e.g. "MONTHLY"
  int periodsPerYear = 12;
  // The first payment's date as the date text reads: the start of the due-date calendar.
  int firstPaymentDay = 0, firstPaymentMonth = 0, firstPaymentYear = 0;
  double financeCharges = 0;
  double totalOfPayments = 0;
  std::vector<AmortizationRow> amortizationTable;  // rows 0..paymentCount
  bool operator==(const ReportLoan&) const = default;
};

// A depreciated item and its schedules.
struct ReportDepreciation {
  double purchasePrice = 0;
  int itemLife = 0;
  double scrapValue = 0;
  float straightLinePerPeriod = 0;
  std::vector<double> sumOfDigitsTable;  // 0..itemLife; index 0 holds the purchase price
  std::string purchaseDate;              // as shown, mm-dd-yyyy
  std::string periodPlural;              // e.g. "MONTHS"
  bool operator==(const ReportDepreciation&) const = default;
};

// Everything one printed report shows. Only the part of its subject is filled in.
struct ReportDescription {
  ReportKind kind = ReportKind::TableAndSummary;
  ReportSubject subject = ReportSubject::Loan;
  ReportCompany company;
  ReportClient client;
  ReportLoan loan;
  ReportDepreciation depreciation;
  std::array<std::string, 13> monthNames;  // 1..12
  std::string todayText;                   // mm-dd-yyyy, under the schedule title
  CalendarDate today;                      // the start of a non-monthly loan's calendar years

  bool operator==(const ReportDescription& other) const {
    const auto fields = [](const ReportDescription& d) {
      return std::tie(d.kind, d.subject, d.company, d.client, d.loan, d.depreciation, d.monthNames,
                      d.todayText, d.today);
    };
    return fields(*this) == fields(other);
  }
};

// The report of a loan the engine solved, for no company or client: its figures, schedule and
// summary, the monthly due dates from the first payment's day, month and year.
ReportDescription DescribeSolvedLoan(const SolvedLoan& loan, int firstPaymentDay,
                                     int firstPaymentMonth, int firstPaymentYear,
                                     const CalendarDate& today, const std::string& todayText);

// The report of a depreciated item, for no company or client: the price, life and scrap value
// as entered, the schedule built from them and the purchase date as shown (mm-dd-yyyy).
ReportDescription DescribeDepreciation(double purchasePrice, int itemLife, double scrapValue,
                                       const DepreciationSchedule& schedule,
                                       const std::string& purchaseDate,
                                       const std::string& periodPlural, const CalendarDate& today,
                                       const std::string& todayText);

}  // namespace qm

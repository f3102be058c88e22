#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/app.h"
#include "app/next.h"
#include "finance/depreciation.h"
#include "finance/formulas.h"
#include "finance/loan_solution.h"
#include "finance/loan_terms.h"
#include "loan/schedule_tables.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"
#include "ui/screen_helpers.h"

namespace qm::test {

// An App on the scripted terminal with the start-up tables and the screen frame, holding a
// loan or a depreciation whose figures are settled as the entry screens leave them.
struct ScheduleFixture {
  struct Frequency {
    std::string name;
    int16_t periodsPerYear;
    std::string singular;
  };
  static Frequency Monthly() { return {"MONTHLY", 12, "MONTH"}; }
  static Frequency Weekly() { return {"WEEKLY", 52, "WEEK"}; }
  static Frequency BiWeekly() { return {"BI-WEEKLY", 26, "BI-WEEK"}; }
  static Frequency SemiMonthly() { return {"SEMI-MONTHLY", 24, "SEMI-MONTH"}; }
  static Frequency Yearly() { return {"YEARLY", 1, "YEAR"}; }

  ScheduleFixture() {
    static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    for (size_t i = 0; i < 12; ++i) app.monthNames[i + 1] = std::string(kMonths.substr(i * 3, 3));
    app.mainMenuItems = {"Calculate a specific loan", "Compare different loan values",
                         "Determine depreciation values", "Exit QUILLMASTER (tm)"};
    app.todayShort = "03-07-91";
    SetUpScreen(app);
    ClearWorkArea(app);
  }

  void SetFrequency(const Frequency& f) {
    app.worksheet.frequencyName = f.name;
    app.worksheet.periodsPerYear = f.periodsPerYear;
    app.worksheet.periodSingular = f.singular;
  }

  // A specific loan with nothing financed besides the amount at the payment SolvePayment gives,
  // in whole cents (not raised to settle the loan), its table and summary built by the engine.
  void SettleLoan(double amount, float annualRate, int16_t count, const Frequency& f = Monthly(),
                  int16_t startMonth = 1, int16_t startYear = 1992, int16_t day = 15) {
    SetFrequency(f);
    app.worksheet.calculationKind = CalculationKind::SpecificLoan;
    SolvedLoan& loan = app.loan;
    loan = SolvedLoan{};
    for (const PaymentFrequency& known : kPaymentFrequencies) {
      if (known.periodsPerYear == f.periodsPerYear) loan.frequency = known.frequency;
    }
    loan.periodsPerYear = f.periodsPerYear;
    loan.netAmount = amount;
    loan.amountFinanced = amount;
    loan.annualRatePercent = annualRate;
    loan.periodicRateFraction = PeriodicRateOf(static_cast<double>(annualRate), f.periodsPerYear);
    LoanSchedule built = BuildLoanSchedule(
        amount, loan.periodicRateFraction,
        SolvePayment(amount, loan.periodicRateFraction, count, 0), count, 0, false);
    loan.payment = built.payment;
    loan.paymentCount = built.paymentCount;
    loan.schedule = std::move(built.schedule);
    loan.summary = SummarizeLoan(loan);
    app.firstPayment = CalendarDate{startYear, startMonth, day};
    ShowLoanTableBuilt(app, app.loan);
    app.scheduleView.top = 1;
  }

  // A depreciation as its entry screen hands it over, its table built.
  void SettleDepreciation(double price, int16_t life, double scrap,
                          const Frequency& f = Monthly()) {
    SetFrequency(f);
    app.worksheet.calculationKind = CalculationKind::Depreciation;
    app.depreciation.purchasePrice = price;
    app.depreciation.itemLife = life;
    app.depreciation.scrapValue = scrap;
    app.depreciation.depreciableAmount = DepreciableAmountOf(price, scrap);
    BuildDepreciationTable(app, app.depreciation);
  }

  void Type(std::string_view names) {
    for (auto& k : KeysNamed(names)) terminal.TypeKey(k);
  }
  // Runs a screen until it returns, or until it waits with nothing left to type (nullopt).
  std::optional<Next> Run(const std::function<Next(App&)>& screen) {
    try {
      return screen(app);
    } catch (const EndOfScript&) {
      return std::nullopt;
    }
  }

  const CellScreen& Screen() const { return app.console.Screen(); }
  std::string Text(int row, int first, int last) const { return Cells(Screen(), row, first, last); }
  int Attribute(int row, int column) const { return Screen().At(row, column).attribute; }

  ScriptedTerminal terminal;
  App app{terminal};
};

}  // namespace qm::test

// The steps of a specific loan's entry, each naming the next.
#pragma once

namespace qm {

// The steps of a specific loan's entry, from the amount field to the confirmation. Each step
// names the one that follows it.
enum class EntryStep {
  Amount,
  Points,
  Fees,
  Rate,
  Term,
  BalloonStep,  // skips the balloon field when a figure is unknown
  Balloon,
  Payment,
  PaymentAgain,  // the payment field again, its prompt left in place
  SolveUnknown,
  ComputeActualPayment,
  ConfirmFigures,
  BuildTables,  // the figures are settled
  Abandon,      // Esc: the calculation starts again at its frequency choice
  Quit,         // the program has been asked to end
};

}  // namespace qm

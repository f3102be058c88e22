#pragma once

#include "loan/entry_steps.h"

namespace qm {

struct App;

// The payment of a loan whose amount, rate and term were all given.
EntryStep ComputeActualPayment(App& app);
// The first payment date (monthly loans) and the confirmation line.
EntryStep ConfirmFigures(App& app);

}  // namespace qm

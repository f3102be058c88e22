#pragma once

namespace qm {

struct App;

// Reads QUILLMST.CFG into the four company texts. A file that was never initialised gets the
// default record. Whatever goes wrong is kept in configProblem and the program goes on with the
// details it has.
void ReadConfiguration(App& app);
// Saves the four company texts with the reserved and spare bytes as they were read. Returns
// false, with the reason in configProblem, when the file could not be written.
bool WriteConfiguration(App& app);
// Starts with the built-in company details.
void SetDefaultCompanyDetails(App& app);

}  // namespace qm

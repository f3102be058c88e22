// Reading and saving the company's details in QUILLMST.CFG for the session.
#pragma once

#include "format/result.h"

namespace qm {

struct Session;

// Reads QUILLMST.CFG into the four company texts. A missing or empty file gets the default
// record. A file that is not ours (see ConfigurationFile::foreign) is moved aside first and the
// new name kept in configProblem; when it cannot be moved the defaults are used and nothing is
// written. Whatever goes wrong is kept in configProblem and the program goes on with the details
// it has.
void ReadConfiguration(Session& app);
// Saves the four company texts with the reserved and spare bytes as they were read. When the
// file could not be written, gives the reason, which is also kept in configProblem.
Status WriteConfiguration(Session& app);
// Starts with the built-in company details.
void SetDefaultCompanyDetails(Session& app);

}  // namespace qm

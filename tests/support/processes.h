#pragma once

#include <string>

namespace qm::test {

// Whether a process whose command line holds marker runs (a zombie's command line is empty).
bool ProcessRuns(const std::string& marker);

// Whether every process with marker has gone, waiting for it as a killed one takes a moment
// (up to a minute, for a loaded machine).
bool ProcessesGone(const std::string& marker);

}  // namespace qm::test

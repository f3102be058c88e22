#pragma once

#include <string>

namespace qm::test {

// Whether a process whose command line holds marker runs (a zombie's command line is empty).
bool ProcessRuns(const std::string& marker);

// Whether every process with marker has gone within 5 s, as a killed one takes a moment.
bool ProcessesGone(const std::string& marker);

}  // namespace qm::test

#pragma once

#include <functional>

namespace qm::test {

// Runs check in a child process without root's rights (as nobody when the tests run as root),
// so that file permissions hold. Returns the child's exit status: 0 when check held, 1 when it
// did not, 2 when the rights could not be dropped, 3 when the child did not exit normally.
int RunUnprivileged(const std::function<bool()>& check);

}  // namespace qm::test

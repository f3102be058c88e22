/*
 * Runs a check in a forked child and returns its answer through the exit status.
 */
#include "support/unprivileged.h"

#include <sys/wait.h>
#include <unistd.h>

namespace qm::test {

int RunUnprivileged(const std::function<bool()>& check) {
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first, since setuid gives up the rights that setgid needs.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

}  // namespace qm::test

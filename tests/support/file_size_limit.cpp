/*
 * Lowers the process's file size limit and later puts back the one read at construction.
 */
#include "support/file_size_limit.h"

#include <csignal>

namespace qm::test {

FileSizeLimit::FileSizeLimit() {
  getrlimit(RLIMIT_FSIZE, &before_);
}

void FileSizeLimit::Impose(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before_;
  // The hard limit stays as it was, so Lift can raise the soft one again without root's rights.
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
  imposed_ = true;
}

void FileSizeLimit::Lift() {
  if (!imposed_) return;
  setrlimit(RLIMIT_FSIZE, &before_);
  std::signal(SIGXFSZ, SIG_DFL);
  imposed_ = false;
}

}  // namespace qm::test

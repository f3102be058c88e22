#pragma once

#include <sys/resource.h>

namespace qm::test {

// Limits the files this process writes to a few kilobytes (or the bytes given), so that a write
// past them fails with EFBIG, until Lift or the end of the object. SIGXFSZ is ignored meanwhile,
// as the program's main does: these tests run the program's code without it.
class FileSizeLimit {
 public:
  FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() { Lift(); }

  void Impose(rlim_t bytes = 4096);
  void Lift();

 private:
  rlimit before_{};
  bool imposed_ = false;
};

}  // namespace qm::test

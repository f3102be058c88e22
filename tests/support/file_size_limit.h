#pragma once

#include <sys/resource.h>

namespace qm::test {

// Limits the files this process writes to a few kilobytes, so that a write past them fails with
// EFBIG (SIGXFSZ ignored meanwhile), until Lift or the end of the object.
class FileSizeLimit {
 public:
  FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() { Lift(); }

  void Impose();
  void Lift();

 private:
  rlimit before_{};
  bool imposed_ = false;
};

}  // namespace qm::test

/*
 * Checks that a descriptor has one owner at a time and is closed once, asking the system after
 * each step whether the number is still open. Moves, a release, a reset and explicit closes follow
 * one another on real descriptors of /dev/null. A second test has the close itself fail.
 */
#include "format/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace qm {
namespace {

bool IsOpen(int fd) {
  return fcntl(fd, F_GETFD) != -1;
}

int NewDescriptor() {
  return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

TEST(FileDescriptor, ClosesWhatItOwnsOnceAndHandsItOnWhenMoved) {
  const int first = NewDescriptor();
  const int second = NewDescriptor();
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  {
    FileDescriptor owner(first);
    EXPECT_TRUE(owner.Valid());
    FileDescriptor moved(std::move(owner));
    EXPECT_FALSE(owner.Valid());  // NOLINT: a moved-from owner holds nothing
    EXPECT_EQ(moved.Get(), first);
    FileDescriptor assigned(second);
    assigned = std::move(moved);  // closes second, takes first
    EXPECT_FALSE(IsOpen(second));
    EXPECT_EQ(assigned.Get(), first);
    EXPECT_TRUE(IsOpen(first));
  }
  // Asked before the next open, which takes the lowest free number and could make this one look
  // open again.
  EXPECT_FALSE(IsOpen(first));

  const int third = NewDescriptor();
  FileDescriptor released(third);
  EXPECT_EQ(released.Release(), third);
  EXPECT_FALSE(released);
  EXPECT_TRUE(IsOpen(third));
  released.Reset(third);
  released.Reset(third);  // the same descriptor again stays open
  EXPECT_TRUE(IsOpen(third));
  EXPECT_EQ(released.Close(), 0);
  EXPECT_FALSE(IsOpen(third));
  EXPECT_EQ(released.Close(), 0);  // nothing owned any more
}

TEST(FileDescriptor, CloseGivesTheErrorOfTheClose) {
  const int fd = NewDescriptor();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(close(fd), 0);
  // The number is closed already, so the owner's own close has to fail; the owner lets go of it
  // even so.
  FileDescriptor stale(fd);
  EXPECT_EQ(stale.Close(), EBADF);
  EXPECT_FALSE(stale.Valid());
}

}  // namespace
}  // namespace qm

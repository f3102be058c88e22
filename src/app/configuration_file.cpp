#include "app/configuration_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "format/file_descriptor.h"
#include "report/replaced_file.h"

namespace qm {

namespace {

constexpr std::size_t kLargestFile = 16 * 1024 * 1024;
// A save's temporary is named after the file's usual name, wherever a link leads.
constexpr std::string_view kTemporaryOf = "QUILLMST.CFG";

std::string Reason(int error) {
  return std::strerror(error);
}

// The file a save must replace: the target of a symbolic link, else the path itself.
std::string SaveTarget(const std::string& path) {
  struct stat link;
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  ssize_t n = readlink(path.c_str(), resolved, sizeof resolved - 1);
  if (n <= 0) return path;
  std::string target(resolved, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  if (target[0] != '/' && slash != std::string::npos) target = path.substr(0, slash + 1) + target;
  return target;
}

// Whether the file at target holds a record and may be replaced; why not when it cannot be read
// or its first byte is not the marker.
Status CheckMarker(const std::string& target) {
  const FileDescriptor fd(open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return Failure{"cannot be saved (" + Reason(errno) + ")"};
  char first = 0;
  ssize_t n;
  do {
    n = read(fd.Get(), &first, 1);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Failure{"cannot be saved (" + Reason(errno) + ")"};
  if (n == 1 && static_cast<uint8_t>(first) != kRecordMarker) {
    return Failure{"cannot be saved: it is not a QUILLMASTER file"};
  }
  return Succeeded();
}

}  // namespace

Status ReadConfigurationFile(const std::string& path, ConfigurationFile& file) {
  file = ConfigurationFile{};
  file.path = path;
  struct stat link;
  const bool isLink = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) {
      // A link that leads nowhere: writing through it would create a file wherever it points.
      if (isLink) file.exists = file.foreign = true;
      return Succeeded();
    }
    file.exists = true;
    return Failure{"cannot be read (" + Reason(errno) + ")"};
  }
  file.exists = true;
  struct stat info;
  if (fstat(fd.Get(), &info) != 0) return Failure{"cannot be read (" + Reason(errno) + ")"};
  if (S_ISDIR(info.st_mode)) return Failure{"is a directory"};
  if (!S_ISREG(info.st_mode)) return Failure{"is not a regular file"};
  if (static_cast<std::size_t>(info.st_size) > kLargestFile) {
    return Failure{"is too large to be a configuration file"};
  }
  std::string contents;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure{"cannot be read (" + Reason(errno) + ")"};
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
    if (contents.size() > kLargestFile) return Failure{"is too large to be a configuration file"};
  }
  file.length = contents.size();
  file.record = ParseRecord(contents);
  if (contents.size() > kRecordLength) file.tail = contents.substr(kRecordLength);
  file.foreign = file.record.marker != kRecordMarker && (!contents.empty() || isLink);
  return Succeeded();
}

std::string MoveAside(const std::string& path) {
  for (int n = 1; n <= 999; ++n) {
    const std::string name = path + "." + std::to_string(n);
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
      return name;
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return {};
    // A file system without the no-replace rename: take a name nothing stands on.
    struct stat info;
    if (lstat(name.c_str(), &info) == 0) continue;
    if (errno != ENOENT) return {};
    return rename(path.c_str(), name.c_str()) == 0 ? name : std::string();
  }
  return {};
}

bool IsLeftoverTemporaryName(std::string_view name) {
  return IsTemporaryOf(name, kTemporaryOf);
}

void RemoveLeftoverTemporaries(const std::string& directory, std::chrono::seconds minimumAge) {
  RemoveLeftoverTemporaries(directory, kTemporaryOf, minimumAge);
}

Status WriteConfigurationFile(ConfigurationFile& file) {
  file.notRegular = false;
  if (file.foreign) return Failure{"cannot be saved: it is not a QUILLMASTER file"};
  const std::string bytes = SerializeRecord(file.record) + file.tail;
  const std::string target = SaveTarget(file.path);
  struct stat info;
  bool exists = stat(target.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return Failure{"cannot be saved: it is a directory"};
  if (exists && S_ISREG(info.st_mode) && info.st_size > 0) {
    if (Status marker = CheckMarker(target); !marker) return marker;
  }
  if (exists && !S_ISREG(info.st_mode)) {
    // A device, pipe or socket: a save only ever writes a file of its own and renames it.
    file.notRegular = true;
    return Failure{"cannot be saved: it is not a regular file"};
  }
  if (exists && (access(target.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0)) {
    return Failure{"cannot be saved: it is read-only"};
  }
  if (const int error = ReplaceFile(target, kTemporaryOf, bytes); error != 0) {
    return Failure{"cannot be saved (" + Reason(error) + ")"};
  }
  file.exists = true;
  file.length = bytes.size();
  file.record.marker = kRecordMarker;
  return Succeeded();
}

}  // namespace qm

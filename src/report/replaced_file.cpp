#include "report/replaced_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>

namespace qm {

namespace {

constexpr std::string_view kSaving = ".saving.";
constexpr std::string_view kPattern = "XXXXXX";

// The part of name a temporary's name holds: all of it, or as much as fits in NAME_MAX beside
// the dot, ".saving." and the pattern, never ending inside a UTF-8 character.
std::string_view NamePart(std::string_view name) {
  const size_t room = NAME_MAX - 1 - kSaving.size() - kPattern.size();
  if (name.size() <= room) return name;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// Writes all of bytes: the error of the write that failed, or 0.
int WriteAll(const FileDescriptor& fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd.Get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// Gives the new file the mode, owner and group of the one it replaces (existing), or the mode of
// a new file when there is none. A right the program may not have (EPERM) is done without: a
// group that cannot be kept takes the others' rights, and an owner or group not kept drops its
// set-ID bit. The errno of a step that failed otherwise, or 0.
int KeepAttributes(const FileDescriptor& fd, const struct stat* existing) {
  if (existing == nullptr) {
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd.Get(), 0666 & ~mask) == 0 ? 0 : errno;
  }
  mode_t mode = existing->st_mode & 07777;
  struct stat made;
  if (fstat(fd.Get(), &made) != 0) return errno;
  bool ownerKept = made.st_uid == existing->st_uid;
  bool groupKept = made.st_gid == existing->st_gid;
  if (!ownerKept || !groupKept) {
    if (fchown(fd.Get(), existing->st_uid, existing->st_gid) == 0) {
      ownerKept = groupKept = true;
    } else if (errno != EPERM) {
      return errno;
    } else if (!groupKept) {
      if (fchown(fd.Get(), static_cast<uid_t>(-1), existing->st_gid) == 0) {
        groupKept = true;
      } else if (errno != EPERM) {
        return errno;
      }
    }
  }
  if (!ownerKept) mode &= ~static_cast<mode_t>(S_ISUID);
  if (!groupKept) {
    mode = (mode & ~static_cast<mode_t>(S_ISGID | 070)) | ((mode & 07) << 3);
  }
  return fchmod(fd.Get(), mode) == 0 ? 0 : errno;
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPattern(std::string_view name) {
  std::string pattern = ".";
  pattern.append(NamePart(name)).append(kSaving).append(kPattern);
  return pattern;
}

bool IsTemporaryOf(std::string_view entry, std::string_view name) {
  const std::string_view part = NamePart(name);
  if (entry.size() != 1 + part.size() + kSaving.size() + kPattern.size() ||
      !entry.starts_with('.')) {
    return false;
  }
  entry.remove_prefix(1);
  if (!entry.starts_with(part)) return false;
  entry.remove_prefix(part.size());
  if (!entry.starts_with(kSaving)) return false;
  entry.remove_prefix(kSaving.size());
  for (const char c : entry) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

FileDescriptor CreateTemporary(const std::string& directory, std::string_view name,
                               std::string& path) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    path = directory + "/" + TemporaryPattern(name);
    FileDescriptor fd(mkstemp(path.data()));
    if (!fd) return fd;
    struct stat info;
    if (flock(fd.Get(), LOCK_EX) != 0 || (fstat(fd.Get(), &info) == 0 && info.st_nlink > 0)) {
      return fd;
    }
  }
  errno = EAGAIN;
  return FileDescriptor();
}

int ReplaceFile(const std::string& target, std::string_view temporaryOf, std::string_view bytes) {
  struct stat existing;
  const bool replaces = stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  const std::string directory = DirectoryOf(target);
  std::string temporary;
  FileDescriptor fd = CreateTemporary(directory, temporaryOf, temporary);
  if (!fd) return errno;
  int error = WriteAll(fd, bytes);
  if (error == 0) error = KeepAttributes(fd, replaces ? &existing : nullptr);
  if (error == 0 && fsync(fd.Get()) != 0) error = errno;
  // Renamed while still open, so the lock guards the temporary until it is the file.
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return error;
  }
  fd.Close();  // the contents are already on disk (fsync above)
  if (const FileDescriptor folder(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      folder) {
    fsync(folder.Get());
  }
  return 0;
}

void RemoveLeftoverTemporaries(const std::string& directory, std::string_view name,
                               std::chrono::seconds minimumAge) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryOf(entry->d_name, name)) continue;
    const FileDescriptor fd(
        openat(dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) continue;
    struct stat info;
    if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
      continue;
    }
    if (now - info.st_mtime < minimumAge.count()) continue;
    // A save holds a lock on its temporary until it is renamed.
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

}  // namespace qm

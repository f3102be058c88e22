// QUILLMST.CFG on disk: reading its record and what follows it, and saving it anew beside the
// old file so that no save leaves a torn record.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/result.h"
#include "report/company_record.h"

namespace qm {

// The file as it was read: its first record and whatever follows it, kept for the next save.
struct ConfigurationFile {
  std::string path;
  ConfigurationRecord record;
  std::string tail;
  bool exists = false;
  std::size_t length = 0;
  // The path holds something that is not a record and must not be written over: a non-empty
  // file without the marker, or a symbolic link to a file that is not a record, or to nothing.
  bool foreign = false;
  // The last save found a device, pipe or socket there: no save can ever write it.
  bool notRegular = false;
};

// Reads path into file, or gives what went wrong. A missing file is not a fault (exists stays
// false); neither is a record shorter than 256 bytes, which reads as if padded with NULs.
Status ReadConfigurationFile(const std::string& path, ConfigurationFile& file);

// Renames path (a symbolic link itself, never its target) to the first free name of path
// followed by ".1", ".2", ..., never replacing a file. Returns the new name, or an empty text
// when it could not be moved.
std::string MoveAside(const std::string& path);

// Writes file.record (as given, with marker 127) and file.tail. A regular file is replaced at
// once: the new contents are written in a file of its own beside it and renamed over it, so the
// file is always either the old one or the new one. A device, pipe or socket is never written
// (notRegular tells so). A file read as foreign is never written, nor a non-empty
// file found there without the marker, even when a symbolic link was changed to lead to it since
// it was read. Gives what went wrong when it could not be written.
Status WriteConfigurationFile(ConfigurationFile& file);

// Whether name is that of a save's temporary (".QUILLMST.CFG.saving." and six letters or digits).
bool IsLeftoverTemporaryName(std::string_view name);

// Removes from directory the temporaries of saves that were killed before their rename: regular
// files of this user with a temporary's name, last changed at least minimumAge ago, that no
// running save holds locked.
void RemoveLeftoverTemporaries(const std::string& directory,
                               std::chrono::seconds minimumAge = std::chrono::minutes(1));

}  // namespace qm

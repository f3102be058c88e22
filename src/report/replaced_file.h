// The records' files (the configuration file, saved quotes) replaced at once: the new contents
// go into a temporary of the program's own beside the file, which is renamed over it; and the
// sweep of the temporaries that killed saves left behind.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "format/file_descriptor.h"

namespace qm {

// The name a save of a file named name gives its temporary: "." name ".saving." and six letters
// or digits, here the mkstemp pattern "XXXXXX". A name too long for the whole to fit in NAME_MAX
// is cut (at a character of UTF-8) so that it does.
std::string TemporaryPattern(std::string_view name);

// Whether entry is the name of a temporary of a save of a file named name.
bool IsTemporaryOf(std::string_view entry, std::string_view name);

// Creates and locks a temporary of a save of a file named name in directory, its path in path.
// A sweep may remove one before it is locked, and then another is made. None, with errno set,
// when it cannot.
FileDescriptor CreateTemporary(const std::string& directory, std::string_view name,
                               std::string& path);

// Writes bytes in a temporary of a save of a file named temporaryOf beside target and renames it
// over target. An existing target keeps its mode and, where the program may set them, its owner
// and group (the group's rights become the others' when its group cannot be kept); a new one is
// made 0666 less the umask. The temporary stays locked until it is renamed. Gives 0, or the
// errno of the step that failed (the temporary is then removed).
int ReplaceFile(const std::string& target, std::string_view temporaryOf, std::string_view bytes);

// Removes from directory the temporaries of saves of a file named name that were killed before
// their rename: regular files of this user with a temporary's name, last changed at least
// minimumAge ago, that no running save holds locked.
void RemoveLeftoverTemporaries(const std::string& directory, std::string_view name,
                               std::chrono::seconds minimumAge = std::chrono::minutes(1));

// The folder of a path ("." for a bare name), and its last part.
std::string DirectoryOf(const std::string& path);
std::string NameOf(const std::string& path);

}  // namespace qm

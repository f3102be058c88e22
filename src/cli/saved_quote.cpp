/*
 * Turns a list of option names and values into a small JSON document, and back, and keeps such
 * documents in files. On loading, LoadQuote collects a file's bytes up to a size limit and hands
 * them to ReadQuoteDocument, which drives JsonReader, a cursor that only moves forward, and stops
 * at the first thing it does not expect. On saving, SaveQuote takes finished document text, checks
 * it against the same limit and replaces the file at the path, following a symbolic link to its
 * target first.
 */
#include "cli/saved_quote.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/command_output.h"
#include "format/cp437.h"
#include "report/replaced_file.h"

namespace qm {

namespace {

constexpr std::string_view kFormatName = "quillmaster-quote";
// 1048576 bytes. Saving and loading share this limit and both accept a document of exactly this
// size, so a file that was saved is not refused for its size when loaded.
constexpr size_t kLargestQuote = 1 << 20;

// A reader of the little JSON a quote is: objects, arrays, strings and whole numbers.
class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }
  // Skips blanks, then consumes c only if it comes next. A false result leaves that character in
  // place, so a caller can try '}' first and go on to read a member.
  bool Take(char c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Reads a quoted string and decodes its escapes into out. On failure out may hold part of the
  // text and the cursor stands inside the string, so callers give up on the document instead of
  // trying something else.
  bool String(std::string& out) {
    SkipBlanks();
    if (at_ >= text_.size() || text_[at_] != '"') return false;
    ++at_;
    out.clear();
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 text, would
      // otherwise be negative and be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          char32_t code = 0;
          if (!Hex(code)) return false;
          // Characters above U+FFFF are written as two escapes, a high surrogate and then a low
          // one; a high one alone is refused.
          if (code >= 0xD800 && code < 0xDC00) {
            char32_t low = 0;
            if (!Take('\\') || !Take('u') || !Hex(low) || low < 0xDC00 || low >= 0xE000) {
              return false;
            }
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code < 0xE000) {
            // A low surrogate with no high one before it is not a character.
            return false;
          }
          AppendUtf8(out, code);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
  bool Integer(long& out) {
    SkipBlanks();
    const size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    // Nine characters at most, the sign included, so the value fits even a 32-bit long and strtol
    // cannot overflow.
    if (at_ == start || at_ - start > 9) return false;
    out = std::strtol(text_.substr(start, at_ - start).c_str(), nullptr, 10);
    return true;
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  bool Hex(char32_t& code) {
    // Checked once for all four digits, so the loop can index without testing the end again.
    if (at_ + 4 > text_.size()) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      // Each digit moves the earlier ones up four bits: 00E9 passes through 0, 0 and 0xE to 0xE9.
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<char32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<char32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<char32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // Held by reference, so the text must outlive the reader.
  const std::string& text_;
  size_t at_ = 0;
};

Failure Corrupt(const std::string& what) {
  return Failure{"it is not a whole quote (" + what + ")"};
}

std::string ErrorText(int error) {
  return std::strerror(error);
}

}  // namespace

// Writes one option per line, in the given order. An empty list still gives a list holding only a
// line break, which ReadQuoteDocument accepts because Take skips blanks.
std::string QuoteDocument(const QuoteOptions& options) {
  std::string out = "{\"format\":\"" + std::string(kFormatName) +
                    "\",\"version\":" + std::to_string(kQuoteVersion) + ",\"options\":[";
  for (size_t i = 0; i < options.size(); ++i) {
    out += i == 0 ? "\n  [" : ",\n  [";
    AppendJsonString(out, options[i].first);
    out += ',';
    AppendJsonString(out, options[i].second);
    out += ']';
  }
  out += "\n]}\n";
  return out;
}

Result<QuoteOptions> ReadQuoteDocument(const std::string& document) {
  JsonReader in(document);
  if (!in.Take('{')) return Failure{"it is not a quote: it does not hold a JSON object"};
  std::string format;
  // Stays below 1 when the document has no version, so the check after parsing refuses it.
  long version = -1;
  // Tells a missing list from an empty one, which is valid.
  bool sawOptions = false;
  QuoteOptions options;
  std::string key;
  std::vector<std::string> seen;
  if (!in.Take('}')) {
    do {
      if (!in.String(key) || !in.Take(':')) return Corrupt("a member without a name");
      // Without this a second "options" would add to the first list, and a second "version" or
      // "format" would replace the earlier value.
      if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
        return Corrupt("the member \"" + PrintableText(key) + "\" is given twice");
      }
      seen.push_back(key);
      if (key == "format") {
        if (!in.String(format)) return Corrupt("the format is not a text");
      } else if (key == "version") {
        if (!in.Integer(version)) return Corrupt("the version is not a whole number");
      } else if (key == "options") {
        sawOptions = true;
        if (!in.Take('[')) return Corrupt("the options are not a list");
        if (!in.Take(']')) {
          // A comma must be followed by another pair, so a trailing comma is refused.
          do {
            std::pair<std::string, std::string> option;
            if (!in.Take('[') || !in.String(option.first) || !in.Take(',') ||
                !in.String(option.second) || !in.Take(']')) {
              return Corrupt("an option is not a name and a value");
            }
            options.push_back(std::move(option));
          } while (in.Take(','));
          if (!in.Take(']')) return Corrupt("the options do not end");
        }
      } else {
        return Corrupt("an unknown member \"" + PrintableText(key) + "\"");
      }
    } while (in.Take(','));
    if (!in.Take('}')) return Corrupt("the object does not end");
  }
  if (!in.AtEnd()) return Corrupt("something follows the object");
  // The values are judged only after the whole object is read, so its members may come in any
  // order. An empty object also ends here, its format still being empty.
  if (format != kFormatName) return Failure{"it is not a quote of this program"};
  if (version < 1) return Corrupt("no version");
  if (version > kQuoteVersion) {
    return Failure{"it is a quote of a newer version (" + std::to_string(version) +
                   "); this program reads version " + std::to_string(kQuoteVersion)};
  }
  if (!sawOptions) return Corrupt("no options");
  return options;
}

Status CheckQuoteSize(const std::string& document) {
  if (document.size() <= kLargestQuote) return Succeeded();
  return Failure{"it would be too large to be a quote (" + std::to_string(document.size()) +
                 " bytes; a quote holds at most " + std::to_string(kLargestQuote) + ")"};
}

Status SaveQuote(const std::string& given, const std::string& document) {
  if (const Status fits = CheckQuoteSize(document); !fits) return fits;
  std::string path = given;
  struct stat info {};
  // Renaming a new file over the link would replace the link itself, so the path is resolved to
  // its target first.
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    // A link to a quote is saved through: the file it leads to is replaced.
    char* target = realpath(path.c_str(), nullptr);
    if (target == nullptr) return Failure{"it is a symbolic link that leads nowhere"};
    path = target;
    std::free(target);
  }
  // Looks again because the path may now be the link's target. A failing lstat is let through,
  // since a new quote has no file yet.
  if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return Failure{"it is not a regular file"};
  }
  const std::string name = NameOf(path);
  // Saves of this file killed before their rename left their temporaries here.
  RemoveLeftoverTemporaries(DirectoryOf(path), name);
  if (const int error = ReplaceFile(path, name, document); error != 0) {
    return Failure{"cannot be written: " + ErrorText(error)};
  }
  return Succeeded();
}

Result<QuoteOptions> LoadQuote(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Failure{"cannot be read: " + ErrorText(errno), FailureKind::InputFailed};
  struct stat info {};
  // Asks about the open descriptor, not the path, so the answer is for the very file that is read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return Failure{"it is not a regular file", FailureKind::InputFailed};
  }
  std::string document;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved before close, which may set errno anew.
      const int error = errno;
      close(fd);
      return Failure{"cannot be read: " + ErrorText(error), FailureKind::InputFailed};
    }
    if (n == 0) break;
    document.append(buffer, static_cast<size_t>(n));
    // Checked after every block, so a huge or growing file is dropped at most one buffer past the
    // limit.
    if (document.size() > kLargestQuote) {
      close(fd);
      return Failure{"it is too large to be a quote"};
    }
  }
  close(fd);
  return ReadQuoteDocument(document);
}

}  // namespace qm

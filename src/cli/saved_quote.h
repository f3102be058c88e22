// Saved quotes (--save, --from): a loan's options kept in a small JSON file, written atomically
// and read back with every fault named.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "format/result.h"

namespace qm {

// A loan's terms kept in a file: the command's options as they were given (each option's name
// without its dashes, and its value as typed, an option given more than once keeping each value
// in order), in a small JSON document with its format's name and version:
//   {"format":"quillmaster-quote","version":1,"options":[["amount","10000"],["rate","12"]]}
using QuoteOptions = std::vector<std::pair<std::string, std::string>>;

inline constexpr int kQuoteVersion = 1;

// The document of the options.
std::string QuoteDocument(const QuoteOptions& options);
// The options of a document, or what is wrong with it: not JSON, not a quote, a newer version.
Result<QuoteOptions> ReadQuoteDocument(const std::string& document);

// Whether the document is small enough for LoadQuote to read back (at most 1 MB); why not.
Status CheckQuoteSize(const std::string& document);

// Writes the document to path at once: a new file beside it renamed over it, never into a path
// that holds anything but a regular file (or nothing), nor a document CheckQuoteSize refuses. A
// quote saved over keeps its mode and, where the program may set them, its owner and group. The
// temporaries of this file's saves that were killed before their rename are removed first.
Status SaveQuote(const std::string& path, const std::string& document);
// Reads the options of the quote at path; what is wrong with it names nothing but the fault
// (the caller names the file).
Result<QuoteOptions> LoadQuote(const std::string& path);

}  // namespace qm

/*
 * Turns the texts of the extra-payment options into numbers and reads a company's details from a
 * configuration file. ExtrasOf checks the recurring amount, then its start, then the one-off
 * payments, and returns at the first that fails, so a caller gets either the complete extras or
 * one error naming the option and its text. CompanyOfFile stands apart from that: it reads one
 * record's worth of bytes and accepts them only when the parsed marker matches.
 */
#include "cli/quote_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "cli/command_options.h"
#include "report/company_record.h"

namespace qm {

namespace {

// A payment number: digits only, 1 to 32767.
std::optional<int16_t> ReadPaymentNumber(std::string_view text) {
  // Five characters hold at most 99999, so the sum below cannot overflow before the range is
  // checked. Leading zeros count: "00012" gives 12, "000012" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

}  // namespace

Result<ExtraPayments> ExtrasOf(const GivenExtras& given, const ExtraOptionNames& names) {
  ExtraPayments extras;
  if (given.extra) {
    const std::optional<GivenFigure> figure = ReadFigure(*given.extra, FigureUnit::Money);
    if (!figure) return Failure{OptionError(names.extra, *given.extra, kNotANumber)};
    if (figure->value < 0) {
      return Failure{OptionError(names.extra, *given.extra, kNegativeExtraRule)};
    }
    extras.recurring = figure->value;
  }
  if (given.extraFrom) {
    const std::optional<int16_t> from = ReadPaymentNumber(*given.extraFrom);
    if (!from) {
      return Failure{OptionError(names.extraFrom, *given.extraFrom, "not a payment number")};
    }
    // A start without an amount has nothing to begin, so it is refused rather than ignored.
    if (!given.extra) {
      return Failure{OptionError(names.extraFrom, *given.extraFrom,
                                 "give the " + std::string(names.extra) + " it starts")};
    }
    extras.recurringFrom = *from;
  }
  for (const std::string& at : given.extraAt) {
    // The text splits at its first '=': 12=5000 gives number 12 and amount 5000. Without one, both
    // stay empty and the check below refuses the text.
    const size_t equals = at.find('=');
    const std::optional<int16_t> number =
        equals == std::string::npos ? std::nullopt : ReadPaymentNumber(at.substr(0, equals));
    const std::optional<GivenFigure> figure =
        equals == std::string::npos ? std::nullopt
                                    : ReadFigure(at.substr(equals + 1), FigureUnit::Money);
    if (!number || !figure) {
      return Failure{
          OptionError(names.extraAt, at, "give a payment number and an amount, as 12=5000")};
    }
    if (figure->value < 0) {
      return Failure{OptionError(names.extraAt, at, kNegativeExtraRule)};
    }
    extras.oneOffs.push_back({*number, figure->value});
  }
  return extras;
}

Result<ReportCompany> CompanyOfFile(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the file's type
  // is checked afterwards.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return Failure{OptionError("--company", path, std::strerror(errno)), FailureKind::InputFailed};
  }
  struct stat info {};
  std::string bytes(kRecordLength, '\0');
  ssize_t got = -1;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    do {
      got = read(fd, bytes.data(), bytes.size());
    } while (got < 0 && errno == EINTR);
  }
  // Kept before close, which may change errno.
  const int error = errno;
  close(fd);
  // If fstat failed, info is still zeroed, so that case ends here too.
  if (!S_ISREG(info.st_mode)) {
    return Failure{OptionError("--company", path, "not a regular file"), FailureKind::InputFailed};
  }
  if (got < 0) {
    return Failure{OptionError("--company", path, std::strerror(error)), FailureKind::InputFailed};
  }
  // A file shorter than a record leaves only the bytes read, without the zero padding.
  bytes.resize(static_cast<size_t>(got));
  const ConfigurationRecord record = ParseRecord(bytes);
  if (record.marker != kRecordMarker) {
    return Failure{OptionError("--company", path, "not a QUILLMASTER configuration file")};
  }
  return ReportCompany{record.name, record.address, record.city, record.phone};
}

}  // namespace qm

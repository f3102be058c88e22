// Measures the real program's batches. The loans are made once, kept in a file and written into
// its standard input through a pipe; its output goes to /dev/null, to a pipe that a reader empties
// in 1 MiB reads, or to a file. Each run reports its time and the peak resident memory of the
// program (the child's ru_maxrss).
//
// batch_measure PATH-TO-QUILLMASTER [LOANS]
//   the loans per second and peak memory of CSV and JSON summaries and schedules, on one core and
//   on all (a million loans, a tenth as many schedules)
// batch_measure --figures PATH-TO-QUILLMASTER [LOANS [RUNS]]
//   each figure of a batch beside its anchor, the medians of RUNS runs (5) taken in turn with the
//   anchor's: one core's summaries against batch_loop (a hand-written integer-cents loop over
//   the same loans); the cost of a 2600-payment summary against the fit of monthly ones;
//   schedules through a pipe on all cores against pipe_floor writing the same bytes through an
//   enlarged pipe, and on all cores against one, to /dev/null and to a new file, with the file's
//   floor (pipe_floor writing the same bytes to a new file); the peak memory of every batch.
//   batch_loop and pipe_floor are taken from beside this program.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Loan i of the mixed batch: 60 to 360 monthly payments, the payment, the rate or the amount
// solved, with an id passed through.
void AppendLoan(std::string& out, long i) {
  char row[128];
  const long years = 5 + i % 26;
  const long amount = 5000 + (i * 7919) % 395000;
  const double rate = 3 + static_cast<double>(i % 97) * 0.25;
  int length = 0;
  switch (i % 3) {
    case 0:
      length = std::snprintf(row, sizeof row, "%ld,%ld,1,150,%.2f,%ld,\n", i, amount, rate, years);
      break;
    case 1:
      length = std::snprintf(row, sizeof row, "%ld,%ld,,,,%ld,%ld\n", i, amount, years,
                             amount / (years * 8));
      break;
    default:
      length =
          std::snprintf(row, sizeof row, "%ld,,,,%.2f,%ld,%ld\n", i, rate, years, 100 + i % 2000);
      break;
  }
  out.append(row, static_cast<size_t>(length));
}

constexpr const char* kMixedHeader = "id,amount,points,fees,rate,years,payment\n";

std::string MixedLoans(long loans) {
  std::string text = kMixedHeader;
  for (long i = 0; i < loans; ++i) AppendLoan(text, i);
  return text;
}

// Loans of one term, the payment computed over it: years at the frequency, so many payments.
std::string LoansOfTerm(long loans, const char* frequency, long years) {
  std::string text = "id,frequency,amount,points,fees,rate,years\n";
  char row[128];
  for (long i = 0; i < loans; ++i) {
    const long amount = 5000 + (i * 7919) % 395000;
    const double rate = 3 + static_cast<double>(i % 97) * 0.25;
    const int length = std::snprintf(row, sizeof row, "%ld,%s,%ld,1,150,%.2f,%ld\n", i, frequency,
                                     amount, rate, years);
    text.append(row, static_cast<size_t>(length));
  }
  return text;
}

// Loans kept in a file while they are measured, so that this program stays small: a child's peak
// memory counts what it shared with this program before it started the one measured.
class Loans {
 public:
  Loans() = default;
  explicit Loans(const std::string& text) {
    char name[] = "/tmp/batch_measure_loans_XXXXXX";
    const int file = mkstemp(name);
    if (file < 0 || write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      std::exit(1);
    }
    close(file);
    path_ = name;
  }
  ~Loans() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  Loans(const Loans&) = delete;
  Loans& operator=(const Loans&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

enum class Sink { DevNull, Pipe, File };

struct Measured {
  double seconds = 0;
  long peakKilobytes = 0;
  int status = 0;
  size_t bytes = 0;  // read from the pipe
  bool Ok() const { return WIFEXITED(status) && WEXITSTATUS(status) <= 3; }
};

// Runs argv with input written into its standard input and its output to sink (path names the
// file of Sink::File).
Measured Run(const std::vector<std::string>& command, const Loans& input, Sink sink,
             const std::string& path = "") {
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if (pipe(in) != 0) std::exit(1);
  if (sink == Sink::Pipe && pipe(out) != 0) std::exit(1);
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    close(in[0]);
    close(in[1]);
    int output = -1;
    if (sink == Sink::Pipe) {
      output = out[1];
      close(out[0]);
    } else if (sink == Sink::File) {
      output = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    } else {
      output = open("/dev/null", O_WRONLY);
    }
    dup2(output, STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  Measured measured;
  std::thread reader;
  if (sink == Sink::Pipe) {
    close(out[1]);
    reader = std::thread([&measured, from = out[0]] {
      std::vector<char> buffer(1 << 20);
      for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got <= 0) break;
        measured.bytes += static_cast<size_t>(got);
      }
      close(from);
    });
  }
  std::thread writer([&] {
    const int from = input.path().empty() ? -1 : open(input.path().c_str(), O_RDONLY);
    std::vector<char> block(1 << 16);
    for (ssize_t got = 0; from >= 0 && (got = read(from, block.data(), block.size())) > 0;) {
      ssize_t done = 0;
      while (done < got) {
        const ssize_t put = write(in[1], block.data() + done, static_cast<size_t>(got - done));
        if (put <= 0) break;
        done += put;
      }
      if (done < got) break;
    }
    if (from >= 0) close(from);
    close(in[1]);
  });
  writer.join();
  rusage usage{};
  wait4(pid, &measured.status, 0, &usage);
  if (reader.joinable()) reader.join();
  measured.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  measured.peakKilobytes = usage.ru_maxrss;
  return measured;
}

std::vector<std::string> Batch(const std::string& binary, const char* format, bool schedule,
                               const char* jobs) {
  std::vector<std::string> words = {binary, "loan", "--batch", "--format", format};
  if (schedule) words.emplace_back("--schedule");
  if (jobs != nullptr) words.insert(words.end(), {"--jobs", jobs});
  return words;
}

// The table of loans per second and peak memory.
int Table(const std::string& binary, long loans) {
  const Loans mixed(MixedLoans(loans));
  const Loans schedules(MixedLoans(loans / 10));  // each writes some 200 rows
  std::printf("%-16s %-6s %10s %14s %12s\n", "batch", "jobs", "loans", "loans/second",
              "peak memory");
  for (const bool schedule : {false, true}) {
    for (const char* format : {"csv", "json"}) {
      for (const char* jobs : {"1", static_cast<const char*>(nullptr)}) {
        const Loans& input = schedule ? schedules : mixed;
        const long count = schedule ? loans / 10 : loans;
        const Measured m = Run(Batch(binary, format, schedule, jobs), input, Sink::DevNull);
        std::printf("%-16s %-6s %10ld %14.0f %9.1f MB%s\n",
                    (std::string(format) + (schedule ? " schedules" : " summaries")).c_str(),
                    jobs != nullptr ? jobs : "all", count, static_cast<double>(count) / m.seconds,
                    static_cast<double>(m.peakKilobytes) / 1024.0, m.Ok() ? "" : "  (failed)");
        std::fflush(stdout);
      }
    }
  }
  return 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A figure and its anchor, run in turn: the medians of each one's time and of their ratios.
struct Paired {
  double seconds = 0;
  double anchorSeconds = 0;
  double ratio = 0;  // seconds / anchorSeconds, pair by pair
  long peakKilobytes = 0;
  long anchorPeakKilobytes = 0;
  bool ok = true;
};

Paired InTurn(int runs, const std::function<Measured()>& figure,
              const std::function<Measured()>& anchor) {
  std::vector<double> seconds, anchorSeconds, ratios;
  Paired paired;
  for (int run = 0; run < runs; ++run) {
    const Measured a = figure();
    const Measured b = anchor();
    paired.ok = paired.ok && a.Ok() && b.Ok();
    seconds.push_back(a.seconds);
    anchorSeconds.push_back(b.seconds);
    ratios.push_back(a.seconds / b.seconds);
    paired.peakKilobytes = std::max(paired.peakKilobytes, a.peakKilobytes);
    paired.anchorPeakKilobytes = std::max(paired.anchorPeakKilobytes, b.peakKilobytes);
  }
  paired.seconds = Median(seconds);
  paired.anchorSeconds = Median(anchorSeconds);
  paired.ratio = Median(ratios);
  return paired;
}

double Megabytes(long kilobytes) {
  return static_cast<double>(kilobytes) / 1024.0;
}

void PrintFigure(const char* figure, const char* anchor, const Paired& p, const char* target,
                 bool met) {
  std::printf("%-44s %8.3f s  %-30s %8.3f s  %6.2fx  %-10s %s%s\n", figure, p.seconds, anchor,
              p.anchorSeconds, p.ratio, target, met ? "met" : "NOT MET", p.ok ? "" : " (failed)");
  std::fflush(stdout);
}

std::string Beside(const char* name) {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = length > 0 ? std::string(self, static_cast<size_t>(length)) : "";
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + name;
}

int Figures(const std::string& binary, long loans, int runs) {
  const std::string loop = Beside("batch_loop");
  const std::string floor = Beside("pipe_floor");
  std::vector<long> peaks;  // of every batch of the program
  const auto program = [&](std::vector<std::string> command, const Loans& input, Sink sink,
                           const std::string& path = "") {
    const Measured m = Run(command, input, sink, path);
    peaks.push_back(m.peakKilobytes);
    return m;
  };
  std::printf("Medians of %d runs, each taken in turn with its anchor's; ratios pair by pair.\n",
              runs);
  std::printf("%-44s %10s  %-30s %10s  %7s  %-10s\n", "figure", "time", "anchor", "time", "ratio",
              "target");

  // One core's summaries against the hand-written loop.
  const Loans mixed(MixedLoans(loans));
  const auto loopRun = [&] { return Run({loop}, mixed, Sink::DevNull); };
  char name[96];
  for (const char* format : {"csv", "json"}) {
    const Paired p = InTurn(
        runs, [&] { return program(Batch(binary, format, false, "1"), mixed, Sink::DevNull); },
        loopRun);
    std::snprintf(name, sizeof name, "%ld %s summaries, 1 job", loans, format);
    const double most = std::string(format) == "csv" ? 1.0 : 1.3;
    char target[16];
    std::snprintf(target, sizeof target, "<= %.1fx", most);
    PrintFigure(name, "hand-written loop, csv", p, target, p.ratio <= most);
  }

  // The cost of a summary by its payments: monthly terms fitted a + b n, and 2600 weekly
  // payments against the fit.
  {
    const long perTerm = std::max(1L, loans / 10);
    std::vector<double> counts, costs;
    for (const long years : {5L, 10L, 20L, 30L, 50L}) {
      const Loans input(LoansOfTerm(perTerm, "monthly", years));
      std::vector<double> seconds;
      for (int run = 0; run < runs; ++run) {
        seconds.push_back(program(Batch(binary, "csv", false, "1"), input, Sink::DevNull).seconds);
      }
      counts.push_back(static_cast<double>(12 * years));
      costs.push_back(Median(seconds) / static_cast<double>(perTerm));
    }
    double meanN = 0, meanC = 0;
    for (size_t i = 0; i < counts.size(); ++i) meanN += counts[i], meanC += costs[i];
    meanN /= static_cast<double>(counts.size());
    meanC /= static_cast<double>(counts.size());
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
      sxy += (counts[i] - meanN) * (costs[i] - meanC);
      sxx += (counts[i] - meanN) * (counts[i] - meanN);
    }
    const double slope = sxy / sxx;
    const double fixed = meanC - slope * meanN;
    const long longLoans = std::max(1L, loans / 50);
    const Loans weekly(LoansOfTerm(longLoans, "weekly", 50));
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
      seconds.push_back(program(Batch(binary, "csv", false, "1"), weekly, Sink::DevNull).seconds);
    }
    const double cost = Median(seconds) / static_cast<double>(longLoans);
    const double predicted = fixed + slope * 2600;
    std::printf("%-44s %8.2f us  %-30s %8.2f us  %6.2fx  %-10s %s\n", "2600-payment summary, 1 job",
                cost * 1e6, "monthly fit at 2600 payments", predicted * 1e6, cost / predicted,
                "<= 1.2x", cost / predicted <= 1.2 ? "met" : "NOT MET");
    std::printf("%-44s %8.2f us + %.2f ns a payment\n", "  the monthly fit (60 to 600 payments)",
                fixed * 1e6, slope * 1e9);
    std::fflush(stdout);
  }

  // Schedules: through a pipe against the floor of the same bytes, and all cores against one.
  {
    const long scheduleLoans = std::max(1L, loans / 10);
    const Loans input(MixedLoans(scheduleLoans));
    char path[] = "/tmp/batch_measure_XXXXXX";
    const int file = mkstemp(path);
    if (file < 0) return 1;
    close(file);
    char written[] = "/tmp/batch_measure_written_XXXXXX";
    const int out = mkstemp(written);
    if (out < 0) return 1;
    close(out);
    for (const char* format : {"csv", "json"}) {
      program(Batch(binary, format, true, nullptr), input, Sink::File, path);
      const Paired p = InTurn(
          runs, [&] { return program(Batch(binary, format, true, nullptr), input, Sink::Pipe); },
          [&] {
            return Run({floor, path}, Loans(), Sink::Pipe);
          });
      std::snprintf(name, sizeof name, "%ld %s schedules, all jobs, pipe", scheduleLoans, format);
      PrintFigure(name, "pipe_floor, same bytes", p, "<= 1.5x", p.ratio <= 1.5);
      const Paired cores = InTurn(
          runs, [&] { return program(Batch(binary, format, true, nullptr), input, Sink::DevNull); },
          [&] { return program(Batch(binary, format, true, "1"), input, Sink::DevNull); });
      std::snprintf(name, sizeof name, "%ld %s schedules, all jobs, /dev/null", scheduleLoans,
                    format);
      const Paired speedUp{
          cores.seconds, cores.anchorSeconds, cores.anchorSeconds / cores.seconds, 0, 0, cores.ok};
      std::printf("%-44s %8.3f s  %-30s %8.3f s  %6.2fx  %-10s %s%s\n", name, speedUp.seconds,
                  "the same on 1 job", speedUp.anchorSeconds, speedUp.ratio, ">= 8x (speed)",
                  speedUp.ratio >= 8 ? "met" : "NOT MET", cores.ok ? "" : " (failed)");
      // To a new file each time, made apart from the time measured.
      const auto toFile = [&](const char* jobs) {
        unlink(written);
        return program(Batch(binary, format, true, jobs), input, Sink::File, written);
      };
      const Paired filed = InTurn(
          runs, [&] { return toFile(nullptr); }, [&] { return toFile("1"); });
      std::snprintf(name, sizeof name, "%ld %s schedules, all jobs, a file", scheduleLoans, format);
      const double fileRatio = filed.anchorSeconds / filed.seconds;
      std::printf("%-44s %8.3f s  %-30s %8.3f s  %6.2fx  %-10s %s%s\n", name, filed.seconds,
                  "the same on 1 job", filed.anchorSeconds, fileRatio, ">= 8x (speed)",
                  fileRatio >= 8 ? "met" : "NOT MET", filed.ok ? "" : " (failed)");
      // The floor of a file: the same bytes written to a new file in large blocks, which bounds
      // how far all cores can go beyond one (the kernel's writing back of what was written
      // before can slow either).
      const Paired fileFloor = InTurn(
          runs, [&] { return toFile(nullptr); },
          [&] {
            unlink(written);
            return Run({floor, path}, Loans(), Sink::File, written);
          });
      PrintFigure(name, "pipe_floor to a new file", fileFloor, "<= 1.5x", fileFloor.ratio <= 1.5);
      std::fflush(stdout);
    }
    unlink(path);
    unlink(written);
    const long peak = *std::max_element(peaks.begin(), peaks.end());
    std::printf("%-44s %8.1f MB  (every batch above, at most 15 jobs: under 32 MB)\n",
                "peak memory of any batch", Megabytes(peak));

    // Memory at many jobs: flat up to 64, a bounded buffer a job past that.
    for (const char* jobs : {"64", "256"}) {
      const Measured m = program(Batch(binary, "json", true, jobs), input, Sink::DevNull);
      std::printf(
          "%-44s %8.1f MB%s\n",
          (std::to_string(scheduleLoans) + " json schedules, " + jobs + " jobs, peak").c_str(),
          Megabytes(m.peakKilobytes), m.Ok() ? "" : " (failed)");
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  const bool figures = argc > 1 && std::string(argv[1]) == "--figures";
  const int first = figures ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr,
                 "usage: batch_measure PATH-TO-QUILLMASTER [LOANS]\n"
                 "       batch_measure --figures PATH-TO-QUILLMASTER [LOANS [RUNS]]\n");
    return 2;
  }
  const std::string binary = argv[first];
  const long loans = argc > first + 1 ? std::atol(argv[first + 1]) : 1000000;
  if (!figures) return Table(binary, loans);
  const int runs = argc > first + 2 ? std::max(1, std::atoi(argv[first + 2])) : 5;
  return Figures(binary, loans, runs);
}

// Measures the real program's batches: a million loans written into its standard input through a
// pipe as they are made, its output to /dev/null, in CSV and JSON, summaries and schedules, on one
// core and on all. It prints, for each, the loans per second and the peak resident memory
// (the child's ru_maxrss), which must stay under 32 MB whatever the batch's size.
// Usage: batch_measure PATH-TO-QUILLMASTER [LOANS]
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Loan i of the batch: 60 to 360 monthly payments, the payment, the rate or the amount solved,
// with an id passed through.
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

struct Measured {
  double seconds = 0;
  long peakKilobytes = 0;
  int status = 0;
};

Measured Run(const std::string& binary, const std::vector<std::string>& options, long loans) {
  int input[2];
  if (pipe(input) != 0) std::exit(1);
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], STDIN_FILENO);
    close(input[0]);
    close(input[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(input[0]);
  std::thread writer([&] {
    std::string block = "id,amount,points,fees,rate,years,payment\n";
    for (long i = 0; i < loans; ++i) {
      AppendLoan(block, i);
      if (block.size() >= (1 << 16) || i + 1 == loans) {
        size_t done = 0;
        while (done < block.size()) {
          const ssize_t put = write(input[1], block.data() + done, block.size() - done);
          if (put <= 0) return;
          done += static_cast<size_t>(put);
        }
        block.clear();
      }
    }
  });
  writer.join();
  close(input[1]);
  Measured measured;
  rusage usage{};
  wait4(pid, &measured.status, 0, &usage);
  measured.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  measured.peakKilobytes = usage.ru_maxrss;
  return measured;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: batch_measure PATH-TO-QUILLMASTER [LOANS]\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const std::string binary = argv[1];
  const long loans = argc > 2 ? std::atol(argv[2]) : 1000000;
  struct Kind {
    const char* name;
    std::vector<std::string> options;
    long loans;
  };
  const long schedules = loans / 10;  // a tenth as many: each writes some 200 rows
  const Kind kinds[] = {
      {"csv summaries", {"--format", "csv"}, loans},
      {"json summaries", {"--format", "json"}, loans},
      {"csv schedules", {"--format", "csv", "--schedule"}, schedules},
      {"json schedules", {"--format", "json", "--schedule"}, schedules},
  };
  std::printf("%-16s %-6s %10s %14s %12s\n", "batch", "jobs", "loans", "loans/second",
              "peak memory");
  for (const Kind& kind : kinds) {
    for (const char* jobs : {"1", "0"}) {
      std::vector<std::string> options = {"loan", "--batch"};
      options.insert(options.end(), kind.options.begin(), kind.options.end());
      if (std::string(jobs) != "0") options.insert(options.end(), {"--jobs", jobs});
      const Measured m = Run(binary, options, kind.loans);
      const bool ok = WIFEXITED(m.status) && WEXITSTATUS(m.status) <= 3;
      std::printf("%-16s %-6s %10ld %14.0f %9.1f MB%s\n", kind.name,
                  std::string(jobs) == "0" ? "all" : jobs, kind.loans,
                  static_cast<double>(kind.loans) / m.seconds,
                  static_cast<double>(m.peakKilobytes) / 1024.0, ok ? "" : "  (failed)");
      std::fflush(stdout);
    }
  }
  return 0;
}

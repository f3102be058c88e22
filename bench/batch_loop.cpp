// The anchor of the batch's one-core summaries: a hand-written loop over the CSV rows that
// batch_measure makes (id, amount, points, fees, rate, years, payment; monthly loans with the
// payment, the rate or the amount solved), computing the same summary in whole cents, one loan
// at a time, and writing the same CSV columns as the program. The APR is solved only where fees
// are financed; elsewhere it is the rate the schedule runs at, to the hundredth. A solved rate is
// found by Newton's method on the annuity, so its last digits may differ from the program's.
// Reads standard input, writes standard output.
// Usage: batch_loop < loans.csv > summaries.csv
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

namespace {

class Output {
 public:
  ~Output() { Flush(); }
  void Put(std::string_view text) {
    if (used_ + text.size() > sizeof buffer_) Flush();
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void Put(char c) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
  }
  void Integer(int64_t value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    Put(std::string_view(text, static_cast<size_t>(end - text)));
  }
  void Cents(int64_t cents) {
    if (cents < 0) Put('-'), cents = -cents;
    Integer(cents / 100);
    Put('.');
    Put(static_cast<char>('0' + cents / 10 % 10));
    Put(static_cast<char>('0' + cents % 10));
  }
  void Exact(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    Put(std::string_view(text, static_cast<size_t>(end - text)));
  }
  void Flush() {
    size_t done = 0;
    while (done < used_) {
      const ssize_t put = write(STDOUT_FILENO, buffer_ + done, used_ - done);
      if (put <= 0) _exit(1);
      done += static_cast<size_t>(put);
    }
    used_ = 0;
  }

 private:
  char buffer_[1 << 20];
  size_t used_ = 0;
};

int64_t Cents(double amount) {
  return static_cast<int64_t>(std::nearbyint(amount * 100));
}

// The schedule of count payments of payment cents on balance cents at rate: its interest and the
// balance left after the last payment (0 once a payment repaid it, which ends it there).
struct Walked {
  int64_t interest = 0;
  int64_t balance = 0;
  int payments = 0;
  int64_t repaidWith = 0;  // the last payment of a schedule repaid early
};
Walked Walk(int64_t balance, double rate, int64_t payment, int count) {
  Walked w;
  for (int k = 1; k <= count; ++k) {
    const auto interest = static_cast<int64_t>(std::nearbyint(static_cast<double>(balance) * rate));
    w.interest += interest;
    const int64_t principal = payment - interest;
    w.payments = k;
    if (balance - principal <= 0) {
      w.repaidWith = balance + interest;
      w.balance = 0;
      return w;
    }
    balance -= principal;
  }
  w.balance = balance;
  return w;
}

double AnnuityPayment(double amount, double rate, int count) {
  return amount * rate / (1 - std::pow(1 + rate, -count));
}

// The rate per period at which count payments of payment repay amount: Newton's method on the
// annuity from above.
double SolvedRate(double amount, double payment, int count) {
  double rate = payment / amount;
  for (int step = 0; step < 60; ++step) {
    const double v = std::pow(1 + rate, -count);
    const double value = payment * (1 - v) / rate - amount;
    const double slope = payment * (count * v / (1 + rate) / rate - (1 - v) / (rate * rate));
    const double next = rate - value / slope;
    if (std::fabs(next - rate) < 1e-15) return next;
    rate = next;
  }
  return rate;
}

// The APR of count - 1 payments and a last one on net: Newton's method on the present value.
double Apr(double net, double payment, double last, int count, double guess) {
  double rate = guess;
  for (int step = 0; step < 60; ++step) {
    const double v = std::pow(1 + rate, -(count - 1));
    const double vn = v / (1 + rate);
    const double annuity = (1 - v) / rate;
    const double value = payment * annuity + last * vn - net;
    const double dAnnuity = ((count - 1) * v / (1 + rate) - annuity) / rate;
    const double slope = payment * dAnnuity - last * count * vn / (1 + rate);
    const double next = rate - value / slope;
    if (std::fabs(next - rate) < 1e-14) return next * 1200;
    rate = next;
  }
  return rate * 1200;
}

bool Number(std::string_view text, double& value) {
  if (text.empty()) return false;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return true;
}

}  // namespace

int main() {
  static char input[1 << 20];
  static Output out;
  size_t have = 0;
  bool header = true;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[32];
  std::snprintf(today, sizeof today, ",,%04d-%02d-%02d,\r\n", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday);
  out.Put(
      "id,frequency,solved,net_amount,loan_fees,amount_financed,rate,periodic_rate,"
      "finance_charges,total_of_payments,apr,apr_over,payment_count,payment,"
      "actual_payment_differs,equal_payments,final_payment,balloon_payment,first_payment,"
      "error\r\n");
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, input + have, sizeof input - have);
    if (got < 0) return 1;
    have += static_cast<size_t>(got);
    size_t start = 0;
    for (;;) {
      const char* newline =
          static_cast<const char*>(std::memchr(input + start, '\n', have - start));
      if (newline == nullptr) break;
      const std::string_view row(input + start, static_cast<size_t>(newline - input) - start);
      start = static_cast<size_t>(newline - input) + 1;
      if (header) {
        header = false;
        continue;
      }
      std::string_view fields[7];
      size_t from = 0;
      for (int f = 0; f < 7; ++f) {
        const size_t comma = f < 6 ? row.find(',', from) : row.size();
        fields[f] = row.substr(from, comma - from);
        from = comma + 1;
      }
      double amount = 0, points = 0, fees = 0, ratePercent = 0, years = 0, typed = 0;
      const bool hasAmount = Number(fields[1], amount);
      Number(fields[2], points);
      Number(fields[3], fees);
      const bool hasRate = Number(fields[4], ratePercent);
      Number(fields[5], years);
      const bool hasPayment = Number(fields[6], typed);
      const int count = static_cast<int>(std::nearbyint(years * 12));
      const double fee = points * amount / 100 + static_cast<double>(static_cast<float>(fees));
      const char* solved = "payment";
      double rate = 0;
      float shownRate = static_cast<float>(ratePercent);
      int64_t payment = 0, financed = 0, net = 0;
      if (hasAmount && hasRate) {
        rate = static_cast<double>(shownRate) / 12 * static_cast<double>(0.01f);
        net = Cents(amount);
        financed = Cents(amount + fee);
        payment = Cents(AnnuityPayment(amount + fee, rate, count));
      } else if (hasAmount) {
        solved = "rate";
        net = financed = Cents(amount);
        payment = Cents(typed);
        rate = SolvedRate(amount, typed, count);
        shownRate = static_cast<float>(std::floor(rate * 1200 * 100 + 0.05) / 100);
      } else {
        solved = "amount";
        rate = static_cast<double>(shownRate) / 12 * static_cast<double>(0.01f);
        payment = Cents(typed);
        net = financed = Cents(typed * (1 - std::pow(1 + rate, -count)) / rate);
      }
      (void)hasPayment;
      Walked w = Walk(financed, rate, payment, count);
      // The last payment at most twice the others: the payment raised by whole cents.
      while (w.balance > payment) {
        const double accumulation = (std::pow(1 + rate, count) - 1) / rate;
        payment += std::max<int64_t>(
            1, static_cast<int64_t>(
                   std::ceil(static_cast<double>(w.balance - payment) / accumulation)));
        w = Walk(financed, rate, payment, count);
      }
      const int64_t last = w.repaidWith != 0 ? w.repaidWith : payment + w.balance;
      const int64_t total = payment * (w.payments - 1) + last;
      const double apr =
          fee != 0 ? Apr(static_cast<double>(net) / 100, static_cast<double>(payment) / 100,
                         static_cast<double>(last) / 100, w.payments, rate)
                   : std::nearbyint(rate * 1200 * 100) / 100;
      out.Put(fields[0]);
      out.Put(",monthly,");
      out.Put(solved);
      out.Put(',');
      out.Cents(net);
      out.Put(',');
      out.Cents(financed - net);
      out.Put(',');
      out.Cents(financed);
      out.Put(',');
      out.Cents(Cents(static_cast<double>(shownRate)));
      out.Put(',');
      out.Exact(rate);
      out.Put(',');
      out.Cents(w.interest);
      out.Put(',');
      out.Cents(total);
      out.Put(',');
      out.Cents(Cents(apr));
      out.Put(",false,");
      out.Integer(w.payments);
      out.Put(',');
      out.Cents(payment);
      out.Put(",false,");
      out.Integer(w.payments - 1);
      out.Put(',');
      out.Cents(last);
      out.Put(today);
    }
    std::memmove(input, input + start, have - start);
    have -= start;
    if (got == 0) break;
  }
  return 0;
}

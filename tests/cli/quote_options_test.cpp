/*
 * Checks how option texts become extra payments and how a company is taken from a configuration
 * file. Both functions return either the value or a reason that begins with the option and the
 * text as given, so the user can see which one to correct.
 */
#include "cli/quote_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "report/company_record.h"
#include "support/app_fixture.h"

namespace qm {
namespace {

TEST(QuoteOptions, ExtrasAsGivenOrTheOptionThatIsWrong) {
  // The three parts are the regular extra, the payment it starts at, and the single extras, each
  // written as payment number=amount.
  const auto extras = ExtrasOf({"200", "13", {"12=5000", "24=2500.50"}});
  ASSERT_TRUE(extras) << extras.error().reason;
  EXPECT_EQ(*extras, (ExtraPayments{200, 13, {{12, 5000}, {24, 2500.5}}}));
  EXPECT_EQ(ExtrasOf({}).value(), ExtraPayments{});
  struct Case {
    // A text can be well formed and still be refused: 3 is a payment number, but there is no
    // regular extra for it to start.
    GivenExtras given;
    std::string reason;
  };
  const Case cases[] = {
      {{"-5", {}, {}}, "--extra -5: an extra payment must not be negative"},
      {{"lots", {}, {}}, "--extra lots: not a number"},
      {{"5", "0", {}}, "--extra-from 0: not a payment number"},
      {{{}, "3", {}}, "--extra-from 3: give the --extra it starts"},
      {{{}, {}, {"12"}}, "--extra-at 12: give a payment number and an amount, as 12=5000"},
      {{{}, {}, {"=5"}}, "--extra-at =5: give a payment number and an amount, as 12=5000"},
      {{{}, {}, {"12=-1"}}, "--extra-at 12=-1: an extra payment must not be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const auto refused = ExtrasOf(c.given);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, c.reason);
  }
}

TEST(QuoteOptions, TheCompanyFromAConfigurationFileReadOnly) {
  // Comes first, because the relative file names below are meant to lie in this directory.
  test::TempDirectory directory;
  ConfigurationRecord record;
  record.name = "QUILL & SONS";
  record.city = "SPRINGFIELD";
  // The bytes after the record must not keep it from being read.
  test::WriteFileBytes("QUILLMST.CFG", SerializeRecord(record) + "tail");
  const auto company = CompanyOfFile("QUILLMST.CFG");
  ASSERT_TRUE(company) << company.error().reason;
  EXPECT_EQ(company->name, "QUILL & SONS");
  EXPECT_EQ(company->city, "SPRINGFIELD");
  test::WriteFileBytes("other.cfg", "[settings]\n");
  EXPECT_EQ(CompanyOfFile("other.cfg").error().reason,
            "--company other.cfg: not a QUILLMASTER configuration file");
  EXPECT_EQ(CompanyOfFile("missing.cfg").error().reason,
            "--company missing.cfg: No such file or directory");
  std::filesystem::create_directory("folder");
  EXPECT_EQ(CompanyOfFile("folder").error().reason, "--company folder: not a regular file");
}

}  // namespace
}  // namespace qm

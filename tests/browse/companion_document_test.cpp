/*
 * Checks how the document that goes with a list is found by the list's stem and handed to a pager,
 * and which notice appears when the document or the pager is lacking. The on_run hook answers for
 * the started program, and runs records each attempt in order.
 */
#include "browse/companion_document.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/console_fixture.h"

namespace quelt {
namespace {

class CompanionDocumentTest : public testing::Test {
 protected:
  // PAGER is cleared before and after each test: a value from the surrounding environment would be
  // tried ahead of "less", and one set here would reach later tests.
  CompanionDocumentTest() {
    t.settings.list_stem = "plimsol";
    unsetenv("PAGER");
  }
  ~CompanionDocumentTest() override { unsetenv("PAGER"); }
  test::ConsoleFixture t;
};

TEST_F(CompanionDocumentTest, RunsLessOnTheDocument) {
  t.dir.Write("plimsol.DOC", "text\r\n");
  t.platform.on_run = [](const auto&, const auto&) { return 0; };
  ShowCompanionDocument(t.console, t.settings);
  ASSERT_EQ(t.platform.runs.size(), 1u);
  EXPECT_EQ(t.platform.runs[0].argv,
            (std::vector<std::string>{"less", (t.dir / "plimsol.DOC").string()}));
  EXPECT_EQ(t.platform.runs[0].dir, t.dir.path());
}

TEST_F(CompanionDocumentTest, PagerIsSplitIntoWordsAndEachFallbackIsTried) {
  t.dir.Write("plimsol.DOC", "text\r\n");
  setenv("PAGER", "  view -R  ", 1);
  int calls = 0;
  // Calls 1 and 2 return -1, which counts as not started, and call 3 returns 0 and ends the
  // search.
  t.platform.on_run = [&calls](const auto&, const auto&) { return ++calls < 3 ? -1 : 0; };
  ShowCompanionDocument(t.console, t.settings);
  const std::string doc = (t.dir / "plimsol.DOC").string();
  ASSERT_EQ(t.platform.runs.size(), 3u);
  EXPECT_EQ(t.platform.runs[0].argv, (std::vector<std::string>{"view", "-R", doc}));
  EXPECT_EQ(t.platform.runs[1].argv, (std::vector<std::string>{"less", doc}));
  EXPECT_EQ(t.platform.runs[2].argv, (std::vector<std::string>{"more", doc}));
}

// The path on disk is passed on, not the name that was asked for, as a case-sensitive file system
// needs.
TEST_F(CompanionDocumentTest, TheDocumentIsFoundWhateverTheCaseOfItsName) {
  t.dir.Write("plimsol.doc", "text\r\n");
  t.platform.on_run = [](const auto&, const auto&) { return 0; };
  ShowCompanionDocument(t.console, t.settings);
  ASSERT_EQ(t.platform.runs.size(), 1u);
  EXPECT_EQ(t.platform.runs[0].argv.back(), (t.dir / "plimsol.doc").string());
}

TEST_F(CompanionDocumentTest, AMissingDocumentShowsANoticeUntilAKey) {
  t.platform.Type("x");
  ShowCompanionDocument(t.console, t.settings);
  EXPECT_TRUE(t.platform.runs.empty());
  EXPECT_EQ(t.Row(24).substr(0, 43), "No document plimsol.DOC here -- press a key");
  EXPECT_TRUE(t.platform.ScriptDone());
}

TEST_F(CompanionDocumentTest, NoPagerAtAllShowsANotice) {
  t.dir.Write("plimsol.DOC", "text\r\n");
  t.platform.Type("x");
  // With no on_run hook both attempts fail. Without PAGER there are just two, "less" and "more".
  ShowCompanionDocument(t.console, t.settings);
  EXPECT_EQ(t.platform.runs.size(), 2u);
  EXPECT_EQ(t.Row(24).substr(0, 37), "No pager to show plimsol.DOC (set PAG");
}

}  // namespace
}  // namespace quelt

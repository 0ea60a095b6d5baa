#include "history/ChildProcess.h"
#include "history/TempFolder.h"
#include "session/ChartStore.h"
#include "session/ExampleCharts.h"
#include "support/ManualClock.h"
#include "trainer/BuiltInCharts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvik {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> Names(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

HandChart MyChart(std::string id = "my-chart")
{
    HandChart chart(std::move(id), "Mine", {{"Raise", "r", 0xc0392b}, {"Fold", "f", {}}}, 1);
    chart.SetAnswer(*HandKind::Parse("AKs"), 0);
    const Share mixed[] = {2500, 7500};
    for (Combo combo : CombosOf(*HandKind::Parse("AQo")))
        chart.SetCell(combo, mixed);
    return chart;
}

// A chart file of this id, as a person would write one.
std::string ChartFile(const std::string &id, const std::string &label = "Raise")
{
    return "tarvik-chart 1\nid: " + id + "\nname: From elsewhere\ndefault: Fold\nanswer: " + label +
           " | r | | AKs\nanswer: Fold | f\n";
}

class ChartStoreTest : public testing::Test {
protected:
    const StoredChart *Find(const ChartListing &listing, const std::string &id)
    {
        for (const StoredChart &stored : listing.charts)
            if (stored.chart.Id() == id)
                return &stored;
        return nullptr;
    }
    std::vector<std::string> Ids(const ChartListing &listing)
    {
        std::vector<std::string> ids;
        for (const StoredChart &stored : listing.charts)
            ids.push_back(stored.chart.Id());
        return ids;
    }

    test::TempFolder root;
    fs::path folder = root / "charts";
    // 2024-01-02 03:04:05 UTC.
    test::ManualClock clock{1704164645000};
    ChartStore store{folder, clock};
};

TEST(ChartStoreFolder, FollowsXdgDataHomeElseTheHomeFolder)
{
    const auto keep = [](const char *name) {
        const char *value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> data = keep("XDG_DATA_HOME");
    const std::optional<std::string> home = keep("HOME");
    const struct {
        const char *data;
        const char *folder;
    } cases[] = {
        {"/x/data", "/x/data/tarvik/charts"},
        {nullptr, "/home/p/.local/share/tarvik/charts"},
        {"", "/home/p/.local/share/tarvik/charts"},
        {"relative/data", "/home/p/.local/share/tarvik/charts"},
    };
    ::setenv("HOME", "/home/p", 1);
    for (const auto &c : cases) {
        if (c.data)
            ::setenv("XDG_DATA_HOME", c.data, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(ChartStore::DefaultFolder(), fs::path(c.folder)) << (c.data ? c.data : "(unset)");
    }
    for (const auto &[name, value] : {std::pair{"XDG_DATA_HOME", data}, std::pair{"HOME", home}}) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
}

TEST(ChartStoreNames, AreSafeFileNamesAndTwoIdsNeverShareOne)
{
    EXPECT_EQ(ChartStore::FileNameFor("open-early"), "open-early.chart");
    // The names of ids that are not names themselves must stay the same from
    // one version to the next: a saved chart is found under it.
    EXPECT_EQ(ChartStore::FileNameFor("Open UTG"), "open-utg-e4dc8d77.chart");

    const std::vector<std::string> hostile = {
        "../../x", "/etc/x", "..", ".", "", "a/b", std::string("x\0y", 3), "x y", "X-Y", "x-y ",
        "-lead", "tail-", "Relance é", "\xe2\x80\xae" "fdp.exe", std::string(300, 'a'), std::string(300, '/'),
        "con", "open-early ", "OPEN-EARLY", "open--early", "open_early"};
    const std::regex safe("[a-z0-9]([a-z0-9-]*[a-z0-9])?\\.chart");
    std::set<std::string> names{ChartStore::FileNameFor("open-early")};
    for (const std::string &id : hostile) {
        const std::string name = ChartStore::FileNameFor(id);
        EXPECT_TRUE(std::regex_match(name, safe)) << testing::PrintToString(id) << " gives " << name;
        EXPECT_LE(name.size(), ChartStore::MaxNameLength + ChartStore::Extension.size()) << name;
        EXPECT_TRUE(names.insert(name).second) << testing::PrintToString(id) << " shares the name " << name;
    }
}

TEST_F(ChartStoreTest, AFirstListingMakesTheFolderAndWritesTheExamplesAfterTheBuiltInChart)
{
    const ChartListing listing = store.LoadAll();
    EXPECT_TRUE(listing.problems.empty());
    ASSERT_EQ(Ids(listing), (std::vector<std::string>{"hand-groups", "defend-big-blind", "open-early"}));
    EXPECT_TRUE(listing.charts[0].builtIn);
    EXPECT_EQ(listing.charts[0].chart, BuiltInCharts::HandGroups());
    EXPECT_TRUE(listing.charts[0].file.empty());
    EXPECT_EQ(Names(folder),
              (std::set<std::string>{"defend-big-blind.chart", "open-early.chart", ".examples-written"}));
    for (const ExampleChart &example : ExampleCharts())
        EXPECT_EQ(ReadText(folder / example.fileName), example.text) << "written as shipped, comments and all";
    EXPECT_EQ(listing.charts[2].file, folder / "open-early.chart");
}

// The examples are ours, made from the hand groups; this is the rule each
// one states in its comment.
TEST(ExampleCharts, AreTheHandGroupsRuleTheyDescribe)
{
    const HandChart &groups = BuiltInCharts::HandGroups();
    const auto groupOf = [&](Combo combo) { return *groups.PureAnswer(combo); };

    HandChart open("open-early", "Open from early position", {{"Raise", "r", 0xc0392b}, {"Fold", "f", 0x7f8c8d}}, 1);
    open.SetScenario("First in from an early seat: groups 1 to 3 raise, the rest fold");
    HandChart defend("defend-big-blind", "Big blind against an early raise",
                     {{"Raise", "r", 0xc0392b}, {"Call", "c", 0x2e86c1}, {"Fold", "f", 0x7f8c8d}}, 2);
    defend.SetScenario("An early seat raised and you are in the big blind");
    WeightedRange raiser;
    for (int id = 0; id < Combo::Count; ++id) {
        const Combo combo(id);
        const int group = groupOf(combo);
        if (group >= 1 && group <= 3) {
            open.SetAnswer(combo, 0);
            raiser.SetWeight(combo, FullShare);
        }
        if (group >= 1 && group <= 2)
            defend.SetAnswer(combo, 0);
        else if (group >= 3 && group <= 5)
            defend.SetAnswer(combo, 1);
        const Share half[] = {0, 5000, 5000};
        if (group == 6)
            defend.SetCell(combo, half);
    }
    defend.SetVersusRange(raiser);

    std::vector<HandChart> shipped;
    for (const ExampleChart &example : ExampleCharts()) {
        const ChartParse parse = ParseChart(example.text);
        ASSERT_TRUE(parse.chart) << example.fileName;
        EXPECT_TRUE(parse.warnings.empty()) << example.fileName;
        EXPECT_EQ(ChartStore::FileNameFor(parse.chart->Id()), example.fileName);
        shipped.push_back(*parse.chart);
    }
    ASSERT_EQ(shipped.size(), 2u);
    EXPECT_EQ(shipped[0], open);
    EXPECT_EQ(shipped[1], defend);
}

TEST_F(ChartStoreTest, ExamplesNeverReplaceAPlayersFileAndComeOnlyOnce)
{
    fs::create_directories(folder);
    // A file that merely has an example's name, and one that has the other
    // example's id under a name of its own.
    const std::string mine = ChartFile("mine");
    WriteText(folder / "open-early.chart", mine);
    WriteText(folder / "copied.chart", ChartFile("defend-big-blind"));
    ChartListing listing = store.LoadAll();
    EXPECT_TRUE(listing.problems.empty());
    EXPECT_EQ(ReadText(folder / "open-early.chart"), mine);
    EXPECT_FALSE(fs::exists(folder / "defend-big-blind.chart"));
    EXPECT_EQ(Ids(listing), (std::vector<std::string>{"hand-groups", "defend-big-blind", "mine"}));

    // Once written (or passed over), never again, even when the player
    // deletes them.
    test::TempFolder other;
    ChartStore fresh(other / "charts", clock);
    ASSERT_EQ(fresh.LoadAll().charts.size(), 3u);
    ASSERT_TRUE(fresh.Delete("open-early"));
    ASSERT_TRUE(fresh.Delete("defend-big-blind"));
    EXPECT_EQ(Ids(fresh.LoadAll()), std::vector<std::string>{"hand-groups"});
}

TEST_F(ChartStoreTest, ASavedChartIsListedAsItWasWithNothingLeftBehind)
{
    const HandChart chart = MyChart();
    const ChartStoreResult saved = store.Save(chart);
    ASSERT_TRUE(saved) << int(saved.error) << " " << saved.io.message();
    EXPECT_EQ(saved.file, folder / "my-chart.chart");
    EXPECT_EQ(ReadText(saved.file), WriteChart(chart));
    EXPECT_EQ((fs::status(saved.file).permissions() & fs::perms::all),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    HandChart changed = chart;
    changed.SetName("Mine, changed");
    changed.SetAnswer(*HandKind::Parse("QQ"), 0);
    ASSERT_TRUE(store.Save(changed));

    const ChartListing listing = store.LoadAll();
    ASSERT_NE(Find(listing, "my-chart"), nullptr);
    EXPECT_EQ(Find(listing, "my-chart")->chart, changed);
    EXPECT_EQ(Names(folder), (std::set<std::string>{"my-chart.chart", "open-early.chart", "defend-big-blind.chart",
                                                    ".examples-written"}))
        << "one file a chart, and no temporary file left";
}

TEST_F(ChartStoreTest, ARenamedFileIsSavedInPlaceAndANameInUseIsNotTaken)
{
    fs::create_directories(folder);
    WriteText(folder / "renamed by hand.chart", ChartFile("my-chart"));
    const std::string other = ChartFile("someone-else");
    WriteText(folder / "new-one.chart", other);

    ASSERT_TRUE(store.Save(MyChart()));
    EXPECT_EQ(ReadText(folder / "renamed by hand.chart"), WriteChart(MyChart()));
    EXPECT_FALSE(fs::exists(folder / "my-chart.chart"));

    const ChartStoreResult saved = store.Save(MyChart("new-one"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.file, folder / "new-one-2.chart");
    EXPECT_EQ(ReadText(folder / "new-one.chart"), other);
}

TEST_F(ChartStoreTest, TheBuiltInChartAndBadChartsAreRefusedAndNothingIsWritten)
{
    HandChart groups = BuiltInCharts::HandGroups();
    groups.SetName("Mine now");
    EXPECT_EQ(store.Save(groups).error, ChartStoreError::BuiltIn);
    EXPECT_EQ(store.Delete(BuiltInCharts::HandGroupsId).error, ChartStoreError::BuiltIn);

    HandChart bad = MyChart();
    bad.MutableAnswer(0).label = "Raise\x1b[31m";
    const ChartStoreResult refused = store.Save(bad);
    EXPECT_EQ(refused.error, ChartStoreError::Invalid);
    ASSERT_EQ(refused.problems.size(), 1u);
    EXPECT_EQ(refused.problems[0].kind, ChartProblemKind::ControlCharacter);
    EXPECT_FALSE(fs::exists(folder / "my-chart.chart"));
}

TEST_F(ChartStoreTest, IdsFromElsewhereNeverWriteOutsideTheFolder)
{
    // A crafted file in the folder: its id is data, not a path.
    fs::create_directories(folder);
    WriteText(folder / "crafted.chart", ChartFile("../../escaped"));
    ChartListing listing = store.LoadAll();
    ASSERT_NE(Find(listing, "../../escaped"), nullptr);
    HandChart crafted = Find(listing, "../../escaped")->chart;
    crafted.SetName("Saved again");
    ASSERT_TRUE(store.Save(crafted));

    for (const char *id : {"../../escaped-too", "/etc/escaped", "..", "/"}) {
        const ChartStoreResult saved = store.Save(MyChart(id));
        ASSERT_TRUE(saved) << id;
        EXPECT_EQ(saved.file.parent_path(), folder) << id;
    }
    EXPECT_EQ(Names(root.Path()), std::set<std::string>{"charts"});
    EXPECT_EQ(Names(folder).size(), 4u + 4u);
    listing = store.LoadAll();
    for (const char *id : {"../../escaped", "../../escaped-too", "/etc/escaped", "..", "/"})
        EXPECT_NE(Find(listing, id), nullptr) << id;
}

TEST_F(ChartStoreTest, ASymbolicLinkInTheFolderIsReadButNeverWrittenThrough)
{
    fs::create_directories(folder);
    const fs::path outside = root / "outside.chart";
    const std::string original = ChartFile("linked");
    WriteText(outside, original);
    fs::create_symlink(outside, folder / "linked.chart");
    const fs::path elsewhere = root / "not-a-chart.txt";
    WriteText(elsewhere, "precious\n");
    fs::create_symlink(elsewhere, folder / "my-chart.chart");

    ChartListing listing = store.LoadAll();
    ASSERT_NE(Find(listing, "linked"), nullptr) << "a linked chart is read";
    HandChart linked = Find(listing, "linked")->chart;
    linked.SetName("Changed");
    ASSERT_TRUE(store.Save(linked));
    EXPECT_FALSE(fs::is_symlink(folder / "linked.chart")) << "the link is replaced by the chart's own file";
    EXPECT_EQ(ReadText(outside), original);

    const ChartStoreResult saved = store.Save(MyChart());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.file, folder / "my-chart-2.chart");
    EXPECT_EQ(ReadText(elsewhere), "precious\n");
    EXPECT_TRUE(fs::is_symlink(folder / "my-chart.chart"));
}

// Files in the folder made to hurt: each is reported with its fault, the
// others load, and none takes long or much memory.
TEST_F(ChartStoreTest, CraftedFilesAreReportedOneByOneAndTheRestLoad)
{
    fs::create_directories(folder);
    WriteText(folder / "good.chart", ChartFile("good"));
    WriteText(folder / "huge.chart", std::string(ChartLimits::MaxFileBytes + 1, '#'));
    WriteText(folder / "long-line.chart", ChartFile("long-line") + "# " + std::string(100000, 'x') + "\n");
    std::string many = ChartFile("many");
    for (int i = 0; i < 40; ++i)
        many += "answer: A" + std::to_string(i) + "\n";
    WriteText(folder / "many.chart", many);
    WriteText(folder / "escape-codes.chart", ChartFile("escape-codes", "Raise\x1b]0;pwned\x07"));
    WriteText(folder / "long-label.chart", ChartFile("long-label", std::string(500, 'L')));
    WriteText(folder / "builtin.chart", ChartFile("hand-groups"));
    WriteText(folder / "twin.chart", ChartFile("good"));
    fs::create_directory(folder / "folder.chart");
    ASSERT_EQ(::mkfifo((folder / "pipe.chart").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "zero.chart");
    fs::create_symlink(root / "nowhere", folder / "dangling.chart");
    WriteText(folder / ".hidden.chart", "not read");
    WriteText(folder / "notes.txt", "not read");

    const ChartListing listing = store.LoadAll();
    EXPECT_EQ(Ids(listing), (std::vector<std::string>{"hand-groups", "defend-big-blind", "good", "open-early"}));
    std::map<std::string, std::string> faults;
    for (const ChartStoreResult &problem : listing.problems) {
        std::string fault = std::to_string(int(problem.error));
        for (const ChartProblem &p : problem.problems)
            fault += " " + std::string(ChartProblemCode(p.kind)) + "@" + std::to_string(p.line) + ":" +
                     std::to_string(p.column);
        faults[problem.file.filename().string()] = fault;
    }
    const auto code = [](ChartStoreError error) { return std::to_string(int(error)); };
    const std::map<std::string, std::string> expected = {
        {"builtin.chart", code(ChartStoreError::BuiltIn)},
        {"dangling.chart", code(ChartStoreError::Io)},
        {"escape-codes.chart", code(ChartStoreError::Invalid) + " control-character@5:14"},
        {"folder.chart", code(ChartStoreError::NotAFile)},
        {"huge.chart", code(ChartStoreError::TooLarge)},
        {"long-label.chart", code(ChartStoreError::Invalid) + " too-long-value@5:9"},
        {"long-line.chart", code(ChartStoreError::Invalid) + " line-too-long@7:65537"},
        {"many.chart", code(ChartStoreError::Invalid) + " too-many-answers@37:9"},
        {"pipe.chart", code(ChartStoreError::NotAFile)},
        {"twin.chart", code(ChartStoreError::DuplicateId)},
        {"zero.chart", code(ChartStoreError::NotAFile)},
    };
    EXPECT_EQ(faults, expected);
}

TEST_F(ChartStoreTest, TooManyFilesAreNotAllRead)
{
    fs::create_directories(folder);
    for (int i = 0; i <= ChartStore::MaxCharts; ++i)
        WriteText(folder / ("c" + std::to_string(10000 + i) + ".chart"), "x");
    const ChartListing listing = store.LoadAll();
    ASSERT_FALSE(listing.problems.empty());
    EXPECT_EQ(listing.problems[0].error, ChartStoreError::TooManyCharts);
    EXPECT_EQ(listing.problems.size(), 1u + std::size_t(ChartStore::MaxCharts)) << "each file read is a bad one";
}

TEST_F(ChartStoreTest, ADeletedChartIsKeptBesideTheOthersUnderADatedName)
{
    ASSERT_TRUE(store.Save(MyChart()));
    const ChartStoreResult deleted = store.Delete("my-chart");
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted.file, folder / "my-chart.chart");
    const fs::path backup = folder / "my-chart.chart.deleted-20240102T030405Z";
    EXPECT_EQ(ReadText(backup), WriteChart(MyChart()));
    EXPECT_EQ(Find(store.LoadAll(), "my-chart"), nullptr);

    // Again within the same second: a second backup, the first one kept.
    ASSERT_TRUE(store.Save(MyChart()));
    ASSERT_TRUE(store.Delete("my-chart"));
    EXPECT_TRUE(fs::exists(folder / "my-chart.chart.deleted-20240102T030405Z-2"));
    EXPECT_EQ(ReadText(backup), WriteChart(MyChart()));

    EXPECT_EQ(store.Delete("my-chart").error, ChartStoreError::NotFound);
}

TEST_F(ChartStoreTest, ImportAndExportCarryAChartBetweenFolders)
{
    ASSERT_TRUE(store.Save(MyChart()));
    const fs::path mailed = root / "mailed.chart";
    ASSERT_TRUE(store.Export("my-chart", mailed));
    EXPECT_EQ(ReadText(mailed), WriteChart(MyChart()));
    const fs::path groups = root / "groups.chart";
    ASSERT_TRUE(store.Export(BuiltInCharts::HandGroupsId, groups));
    EXPECT_EQ(store.Export("nothing", root / "x.chart").error, ChartStoreError::NotFound);

    test::TempFolder friendsRoot;
    ChartStore friends(friendsRoot / "charts", clock);
    const ChartStoreResult imported = friends.Import(mailed);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported.id, "my-chart");
    EXPECT_EQ(imported.file, friendsRoot / "charts" / "my-chart.chart");
    const ChartListing listing = friends.LoadAll();
    ASSERT_NE(Find(listing, "my-chart"), nullptr);
    EXPECT_EQ(Find(listing, "my-chart")->chart, MyChart());

    EXPECT_EQ(friends.Import(mailed).error, ChartStoreError::Exists);
    HandChart newer = MyChart();
    newer.SetName("Newer");
    WriteText(mailed, WriteChart(newer));
    ASSERT_TRUE(friends.Import(mailed, ChartStore::OnConflict::Replace));
    EXPECT_EQ(Find(friends.LoadAll(), "my-chart")->chart, newer);

    EXPECT_EQ(friends.Import(groups).error, ChartStoreError::BuiltIn);
    EXPECT_EQ(friends.Import(root / "missing.chart").error, ChartStoreError::Io);
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0644), 0);
    EXPECT_EQ(friends.Import(root / "pipe").error, ChartStoreError::NotAFile);

    WriteText(mailed, "tarvik-chart 1\nid: x\nname: X\ndefault: Fold\nanswer: Fold\nanswer: Raise | r | | AAo\n");
    const ChartStoreResult invalid = friends.Import(mailed);
    EXPECT_EQ(invalid.error, ChartStoreError::Invalid);
    ASSERT_EQ(invalid.problems.size(), 1u);
    EXPECT_EQ(invalid.problems[0].range, RangeProblemKind::SuitedPair);
    EXPECT_EQ(invalid.problems[0].line, 6);
    EXPECT_EQ(invalid.problems[0].column, 23);
    EXPECT_FALSE(fs::exists(friendsRoot / "charts" / "x.chart"));
}

// As root, a small file system of the child's own that fills up: a save
// that does not fit fails and leaves the chart's old file whole.
TEST_F(ChartStoreTest, ASaveThatFailsLeavesTheOldFileWhole)
{
    const fs::path small = root / "small";
    fs::create_directory(small);
    const test::ChildReport report = test::RunInChild([&](int &) {
        test::ChildLines lines;
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tarvik-full", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
            lines.Say("skip", std::string("no tmpfs of our own: ") + std::strerror(errno));
            return lines.Text();
        }
        ChartStore full(small, clock);
        lines.Say("first", bool(full.Save(MyChart())));
        const std::string before = ReadText(small / "my-chart.chart");
        // Fill the disk, then save a chart whose file is larger.
        std::ofstream filler(small / "filler", std::ios::binary);
        filler << std::string(256 * 1024, 'x');
        filler.close();
        HandChart larger = MyChart();
        for (int id = 0; id < Combo::Count; id += 2) {
            const Share cell[] = {Share(1 + id), Share(FullShare - 1 - id)};
            larger.SetCell(Combo(id), cell);
        }
        const ChartStoreResult failed = full.Save(larger);
        lines.Say("error", int(failed.error));
        lines.Say("nospace", failed.io == std::errc::no_space_on_device);
        lines.Say("unchanged", ReadText(small / "my-chart.chart") == before);
        lines.Say("files", Names(small).size());
        return lines.Text();
    });
    ASSERT_TRUE(report.exitedNormally);
    if (report.values.count("skip"))
        GTEST_SKIP() << report.Value("skip");
    EXPECT_EQ(report.Value("first"), "1");
    EXPECT_EQ(report.Value("error"), std::to_string(int(ChartStoreError::Io)));
    EXPECT_EQ(report.Value("nospace"), "1");
    EXPECT_EQ(report.Value("unchanged"), "1");
    EXPECT_EQ(report.Value("files"), "2") << "the chart and the filler: no temporary file left";
}

} // namespace
} // namespace tarvik

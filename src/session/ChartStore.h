#pragma once

#include "trainer/ChartText.h"
#include "trainer/Clock.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarvik {

enum class ChartStoreError {
    None,
    BuiltIn,       // the built-in chart's id: it cannot be saved over, deleted or imported
    NotFound,      // no chart of this id
    Exists,        // importing: the folder holds a chart of this id already
    Invalid,       // the chart or its file has problems, listed in `problems`
    TooLarge,      // a file over ChartLimits::MaxFileBytes
    NotAFile,      // a folder, a pipe or a device where a chart file should be
    DuplicateId,   // listing: an earlier file holds this id
    TooManyCharts, // listing: more files than ChartStore::MaxCharts; the rest are not read
    Io,            // the system refused, see `io`
};

// What one operation of the store came to; the window words it.
struct ChartStoreResult {
    ChartStoreError error = ChartStoreError::None;
    // The file read, written or at fault.
    std::filesystem::path file;
    std::error_code io;
    // The file's problems (Invalid), or its warnings.
    std::vector<ChartProblem> problems;
    // The chart's id, where one was read.
    std::string id;

    explicit operator bool() const { return error == ChartStoreError::None; }
};

struct StoredChart {
    HandChart chart;
    // Empty for the built-in chart.
    std::filesystem::path file;
    bool builtIn = false;
    // What reading the file found worth a look (a "98s+"), placed in it.
    std::vector<ChartProblem> warnings;
};

struct ChartListing {
    // The built-in hand groups first, then the folder's charts by file name.
    std::vector<StoredChart> charts;
    // Each file that could not be taken, and why.
    std::vector<ChartStoreResult> problems;
};

// The player's charts: one file each in a folder, ".chart" at the end of the
// name. The built-in hand groups are always listed first and no file can
// replace them. A file's name comes from its chart's id, made safe (a chart
// from elsewhere never names a path), and is written atomically; a deleted
// chart is kept beside the others under a dated name.
class ChartStore {
public:
    // More files than this in the folder are not read.
    static constexpr int MaxCharts = 1000;
    // The longest file name made from an id, before the ".chart".
    static constexpr std::size_t MaxNameLength = 48;
    static constexpr std::string_view Extension = ".chart";
    // Left in the folder once the example charts are written: they are
    // written once, not again after the player deletes them.
    static constexpr std::string_view ExamplesMarker = ".examples-written";

    explicit ChartStore(std::filesystem::path folder, const Clock &clock = SystemClock::Instance());

    // $XDG_DATA_HOME/tarvik/charts, or ~/.local/share/tarvik/charts.
    static std::filesystem::path DefaultFolder();
    const std::filesystem::path &Folder() const { return m_folder; }

    // Every chart, creating the folder and writing the example charts into
    // it the first time.
    ChartListing LoadAll();

    // Writes the chart to the file that holds its id, or to a new one.
    ChartStoreResult Save(const HandChart &chart);
    // Moves the chart's file aside to "NAME.chart.deleted-YYYYMMDDTHHMMSSZ".
    ChartStoreResult Delete(std::string_view id);

    enum class OnConflict { Refuse, Replace };
    // Reads a chart file from anywhere and saves its chart here, under the
    // name its id gives, refusing (Exists) or replacing a chart of that id.
    ChartStoreResult Import(const std::filesystem::path &file, OnConflict onConflict = OnConflict::Refuse);
    // Writes a chart, the built-in one too, to a file of the player's choice.
    ChartStoreResult Export(std::string_view id, const std::filesystem::path &to);

    // "open-early.chart" for "open-early"; any other id gives lower-case
    // letters, digits and '-' only, cut to MaxNameLength, with a hash of the
    // id so that two ids never share a name: "open-utg-1f3a9c20.chart" for
    // "Open UTG", "etc-x-0c1d...chart" for "/etc/x".
    static std::string FileNameFor(std::string_view id);

private:
    struct FileId {
        std::filesystem::path file;
        std::string id; // empty when the file's id cannot be read
    };
    // The chart files in the folder by name, each with the id it claims.
    std::vector<FileId> ScanIds(std::error_code &error) const;
    std::vector<std::filesystem::path> ChartFiles(std::error_code &error) const;
    ChartStoreResult WriteInFolder(const HandChart &chart, const std::vector<FileId> &files) const;
    void WriteExamples(ChartListing &listing, std::vector<std::string> &ids);
    std::string BackupSuffix() const;

    std::filesystem::path m_folder;
    const Clock &m_clock;
};

} // namespace tarvik

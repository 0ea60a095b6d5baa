#pragma once

#include "history/Statistics.h"
#include "trainer/AnswerRecord.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarvik {

class HistoryDatabase;

// The statistics, drawn from the answers when asked: each is aggregate SQL
// over one index of the chart's, never a second copy. On a fault they return
// what an empty history would, and the file's state says why.
//
// Values come back as the rows hold them: labels and kinds this Tarvik does
// not know (another chart's, a newer Tarvik's) are there for the caller to
// place or pass over; nothing here sizes a table by a chart's answers.
class HistoryQueries {
public:
    explicit HistoryQueries(HistoryDatabase &database) : m_database(database) {}

    std::int64_t CountAnswers(const Scope &scope);
    // Per kind, per truth label and the confusion matrix from one pass: what
    // the statistics window shows at once. Each of the three alone costs as
    // much.
    StatisticsOverview Overview(const Scope &scope);
    std::vector<KindStatistics> ByKind(const Scope &scope);
    std::vector<LabelStatistics> ByTruth(const Scope &scope);
    ConfusionMatrix Confusion(const Scope &scope);
    // The kinds behind one cell of the matrix, most frequent first.
    std::vector<KindCount> ConfusionKinds(const std::string &truthLabel,
                                          const std::string &givenLabel, const Scope &scope);
    // The last `days` player's days (PlayerDays.h) up to the one holding
    // nowMs on a clock at nowUtcOffsetMinutes, oldest first, days without
    // answers included. Each answer counts on its own day: its time on the
    // clock it was given by.
    std::vector<DayStatistics> ByDay(int days, std::int64_t nowMs, int nowUtcOffsetMinutes,
                                     int dayStartHour, const Scope &scope);
    // The charts that have answers, in order of id.
    std::vector<std::string> ChartIds();

    // Every answer in scope in time order, for a scheduler rebuilding its
    // state. Answers of the same millisecond come in a fixed order of their
    // values, so that two replays of the same answers agree. Rows of values
    // this Tarvik does not know come too (AnswerRow::CanKeep tells them).
    bool ForEachAnswer(const std::function<void(const AnswerRecord &)> &visit, const Scope &scope);
    // The chart's answers after afterMs in the same order: what a snapshot
    // covering up to afterMs lacks.
    bool ForEachAnswerAfter(std::int64_t afterMs,
                            const std::function<void(const AnswerRecord &)> &visit,
                            const std::string &chartId);

private:
    struct TallyRow {
        std::string truth;
        std::string given;
        std::string kind;
        std::int64_t count;
        std::int64_t right;
        std::int64_t lastMs;
    };
    bool Tally(const Scope &scope, std::vector<TallyRow> &rows);
    // The median answer time for each key of `column` in scope; counts holds
    // how many answers each key has there.
    std::map<std::string, double> Medians(const char *column,
                                          const std::map<std::string, std::int64_t> &counts,
                                          const Scope &scope);
    std::vector<KindStatistics> KindsFrom(const std::vector<TallyRow> &tally, const Scope &scope);
    std::vector<LabelStatistics> TruthsFrom(const std::vector<TallyRow> &tally,
                                            const Scope &scope);
    static ConfusionMatrix ConfusionFrom(const std::vector<TallyRow> &tally);
    bool Replay(const std::string &where, const Scope &scope, std::int64_t afterMs,
                const std::function<void(const AnswerRecord &)> &visit);

    HistoryDatabase &m_database;
};

} // namespace tarvik

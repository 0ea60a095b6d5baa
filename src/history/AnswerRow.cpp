/*
 * Turns an answer into a row of the answers table and back, and decides which records may be
 * written. Insert and both forms of Read follow the one column list in Columns, so a column added
 * or moved there has to be followed in the numbered binds and reads here. Insert does no checking
 * of its own: AnswerWriter and CsvExchange call CanKeep first. Read refuses nothing, but replaces
 * numbers that do not fit their field with fixed ones instead of casting them.
 */
#include "history/AnswerRow.h"

#include "history/PlayerDays.h"
#include "history/SqliteConnection.h"

#include <sqlite3.h>

#include <climits>

namespace tarvik {

namespace {

// Value 0 and suit 255, which CardFrom puts in for numbers out of range, both fail here.
bool IsCard(const PlayingCard &card)
{
    return card.value >= 1 && card.value <= 13 && int(card.suit) <= 3;
}

// A stored number as an int, or `otherwise` where it does not fit.
int ToInt(std::int64_t value, int otherwise)
{
    // A bare cast could turn a bad number into a good one: 4294967296 would become 0, a valid
    // answer index, where Read gets -1 from here.
    return value >= INT_MIN && value <= INT_MAX ? int(value) : otherwise;
}

PlayingCard CardFrom(std::int64_t value, std::int64_t suit)
{
    // Value and suit are judged apart: a stored 14 with suit 2 becomes value 0 with suit 2.
    PlayingCard card;
    // 0 and 255: no card and no suit, which CanKeep refuses.
    card.value = CardValue(value >= 1 && value <= 13 ? value : 0);
    card.suit = CardSuit(suit >= 0 && suit <= 3 ? suit : 255);
    return card;
}

} // namespace

bool AnswerRow::CanKeep(const AnswerRecord &answer)
{
    // The fingerprint, cell, filters, random number and run are not looked at, so they may be
    // empty or hold anything.
    const OrderedHand &hand = answer.hand;
    return IsCard(hand.first) && IsCard(hand.second) && DiffersFrom(hand.first, hand.second) &&
           answer.truth >= 0 && answer.given >= 0 && !answer.truthLabel.empty() &&
           !answer.givenLabel.empty() && !answer.chartId.empty() &&
           answer.grading <= GradingMode::RandomNumber && answer.answerMs >= 0 &&
           answer.utcOffsetMinutes >= -PlayerDays::MaxUtcOffsetMinutes &&
           answer.utcOffsetMinutes <= PlayerDays::MaxUtcOffsetMinutes;
}

int AnswerRow::Insert(SqliteConnection &db, const AnswerRecord &answer,
                      std::optional<std::int64_t> runId)
{
    int rc = SQLITE_OK;
    // 21 parameters follow Columns and the 22nd is the kind. Parameters count from 1 but Read's
    // columns from 0, so the chart id is ?3 here and column 2 there.
    SqliteStatement *insert = db.Statement(
        std::string("INSERT INTO answers(") + Columns +
            ", kind) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15,"
            " ?16, ?17, ?18, ?19, ?20, ?21, ?22)",
        rc);
    if (!insert)
        return rc;
    StatementUse use(*insert);
    insert->Bind(1, answer.atMs);
    insert->Bind(2, std::int64_t(answer.utcOffsetMinutes));
    insert->Bind(3, answer.chartId);
    insert->Bind(4, answer.chartFingerprint);
    insert->Bind(5, std::int64_t(answer.hand.first.value));
    insert->Bind(6, std::int64_t(answer.hand.first.suit));
    insert->Bind(7, std::int64_t(answer.hand.second.value));
    insert->Bind(8, std::int64_t(answer.hand.second.suit));
    insert->Bind(9, std::int64_t(answer.truth));
    insert->Bind(10, std::int64_t(answer.given));
    insert->Bind(11, answer.truthLabel);
    insert->Bind(12, answer.givenLabel);
    insert->Bind(13, answer.cell);
    insert->Bind(14, std::int64_t(answer.grading));
    insert->Bind(15, std::int64_t(answer.randomNumber));
    insert->Bind(16, std::int64_t(answer.right ? 1 : 0));
    insert->Bind(17, answer.answerMs);
    insert->Bind(18, std::int64_t(answer.lookedUp ? 1 : 0));
    insert->Bind(19, std::int64_t(answer.repeated ? 1 : 0));
    insert->Bind(20, answer.filters);
    if (runId)
        insert->Bind(21, *runId);
    else
        insert->BindNull(21);
    // The kind is the cards': kept beside them for the per-kind indexes.
    insert->Bind(22, answer.Kind().Text());
    // An INSERT yields no row, so success is SQLITE_DONE; callers compare with SQLITE_OK alone.
    rc = insert->Step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

AnswerRecord AnswerRow::Read(const SqliteStatement &row, int first)
{
    AnswerRecord answer;
    Read(row, answer, first);
    return answer;
}

// Each column is assigned, a null run as 0, so a reused record keeps nothing of the row before.
void AnswerRow::Read(const SqliteStatement &row, AnswerRecord &answer, int first)
{
    const auto column = [first](int i) { return first + i; };
    answer.atMs = row.Int(column(0));
    answer.utcOffsetMinutes = ToInt(row.Int(column(1)), INT_MIN);
    answer.chartId.assign(row.Text(column(2)));
    answer.chartFingerprint.assign(row.Text(column(3)));
    answer.hand.first = CardFrom(row.Int(column(4)), row.Int(column(5)));
    answer.hand.second = CardFrom(row.Int(column(6)), row.Int(column(7)));
    answer.truth = ToInt(row.Int(column(8)), -1);
    answer.given = ToInt(row.Int(column(9)), -1);
    answer.truthLabel.assign(row.Text(column(10)));
    answer.givenLabel.assign(row.Text(column(11)));
    answer.cell.assign(row.Text(column(12)));
    const std::int64_t grading = row.Int(column(13));
    // A stored 7 stays 7 and 300 becomes 255; both lie above the highest mode CanKeep accepts.
    answer.grading = GradingMode(grading >= 0 && grading <= 255 ? grading : 255);
    answer.randomNumber = ToInt(row.Int(column(14)), -1);
    answer.right = row.Int(column(15)) != 0;
    answer.answerMs = row.Int(column(16));
    answer.lookedUp = row.Int(column(17)) != 0;
    answer.repeated = row.Int(column(18)) != 0;
    answer.filters.assign(row.Text(column(19)));
    answer.runId = row.IsNull(column(20)) ? 0 : row.Int(column(20));
}

} // namespace tarvik

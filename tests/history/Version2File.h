/*
 * Builds a small database through raw SQL alone, so that the file's layout does not depend on the
 * History code a test then opens it with. Creating the tables, filling them and setting the
 * version number happen in one script over one connection, which is gone when the function
 * returns. A failed ASSERT_EQ leaves only this function, so a caller has to check for it, as with
 * ASSERT_NO_FATAL_FAILURE.
 */
#pragma once

#include "RawDatabase.h"

#include <filesystem>

namespace tarvik::test {

// A history as the Tarvik before snapshots wrote it (version 2), with one
// run and two answers: AKs right in 900 ms at 1797206400000, QQ wrong in
// 1400 ms a second later.
inline void MakeVersion2File(const std::filesystem::path &file)
{
    RawDatabase raw(file);
    // The rows must agree within themselves, as nothing here derives them: groups 1 and 1 go with
    // right = 1, groups 1 and 2 with right = 0. Both name run 1, inserted before them.
    ASSERT_EQ(raw.Exec(R"sql(
        PRAGMA journal_mode=WAL;
        CREATE TABLE answers(
            id INTEGER PRIMARY KEY,
            at_ms INTEGER NOT NULL,
            first_value INTEGER NOT NULL,
            first_suit INTEGER NOT NULL,
            second_value INTEGER NOT NULL,
            second_suit INTEGER NOT NULL,
            kind TEXT NOT NULL,
            true_group INTEGER NOT NULL,
            answer_group INTEGER NOT NULL,
            right INTEGER NOT NULL,
            answer_ms INTEGER NOT NULL,
            run_id INTEGER,
            filters TEXT NOT NULL DEFAULT '');
        CREATE TABLE runs(id INTEGER PRIMARY KEY, started_ms INTEGER NOT NULL);
        CREATE INDEX answers_time ON answers(at_ms, kind, right, answer_ms, run_id);
        CREATE INDEX answers_kind ON answers(kind, answer_ms, at_ms, run_id);
        CREATE INDEX answers_group ON answers(true_group, answer_ms, at_ms, run_id);
        CREATE INDEX answers_confusion ON answers(true_group, answer_group, kind, right, at_ms, run_id);
        CREATE INDEX answers_run ON answers(run_id);
        INSERT INTO runs VALUES(1, 1797206400000);
        INSERT INTO answers VALUES(1, 1797206400000, 1, 0, 13, 0, 'AKs', 1, 1, 1, 900, 1, 'uniform');
        INSERT INTO answers VALUES(2, 1797206401000, 12, 1, 12, 3, 'QQ', 1, 2, 0, 1400, 1, 'uniform');
        PRAGMA user_version = 2;
    )sql"),
              SQLITE_OK)
        << raw.LastError();
}

} // namespace tarvik::test

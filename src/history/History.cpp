/*
 * Both calls have the writer forget first, before the database it works on is closed or replaced.
 */
#include "history/History.h"

namespace tarvik {

HistoryState History::Open(const std::filesystem::path &path, std::int64_t nowMs,
                           const HistoryOptions &options)
{
    m_writer.Forget();
    return m_database.Open(path, nowMs, options);
}

void History::Close()
{
    m_writer.Forget();
    m_database.Close();
}

} // namespace tarvik

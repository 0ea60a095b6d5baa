#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace tarvik {

// Rows of comma-separated values as RFC 4180 has them: a field holding a
// comma, a quote, CR or LF is quoted with its quotes doubled, and every row
// ends in CRLF.
class CsvWriter {
public:
    explicit CsvWriter(std::ostream &out) : m_out(out) {}

    void Field(std::string_view text);
    void Field(std::int64_t number);
    void EndRow();

    static bool NeedsQuotes(std::string_view text);

private:
    void Separate();

    std::ostream &m_out;
    bool m_rowStarted = false;
};

} // namespace tarvik

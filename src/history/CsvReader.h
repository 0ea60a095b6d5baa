#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace tarvik {

// Rows of comma-separated values as RFC 4180 has them, what CsvWriter
// writes: a quoted field may hold commas, doubled quotes and line ends; a
// row ends in CRLF (a bare LF is taken too), the last one perhaps in nothing.
class CsvReader {
public:
    enum class Result { Row, End, Malformed };

    explicit CsvReader(std::istream &in) : m_in(in) {}

    // The next row's fields. Malformed: a quote inside an unquoted field,
    // anything but a comma or a line end after a closing quote, a CR alone,
    // or a quote left open at the end.
    Result Next(std::vector<std::string> &fields);
    // The line the last row began on, counting from 1.
    std::int64_t RowLine() const { return m_rowLine; }

private:
    std::istream &m_in;
    std::int64_t m_line = 1;
    std::int64_t m_rowLine = 0;
};

} // namespace tarvik

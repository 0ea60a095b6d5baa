/*
 * Splits a stream into rows one character at a time, with one character of look-ahead. It works on
 * the stream buffer directly, so the end of input shows in the result and not in the stream's own
 * flags.
 */
#include "history/CsvReader.h"

namespace tarvik {

CsvReader::Result CsvReader::Next(std::vector<std::string> &fields)
{
    fields.clear();
    m_rowLine = m_line;
    std::streambuf &in = *m_in.rdbuf();
    using Traits = std::char_traits<char>;
    // A line end after the last row therefore adds no row, while a blank line in between gives a
    // row of one empty field.
    if (Traits::eq_int_type(in.sgetc(), Traits::eof()))
        return Result::End;

    std::string field;
    bool quoted = false;     // inside quotes
    bool wasQuoted = false;  // the field began with a quote, now closed
    for (;;) {
        const auto next = in.sbumpc();
        if (Traits::eq_int_type(next, Traits::eof())) {
            if (quoted)
                return Result::Malformed;
            fields.push_back(std::move(field));
            return Result::Row;
        }
        const char c = Traits::to_char_type(next);
        if (quoted) {
            if (c == '"') {
                // Two quotes stand for one, so "a""b" reads as a"b; a single one closes the field.
                if (Traits::eq_int_type(in.sgetc(), Traits::to_int_type('"'))) {
                    in.sbumpc();
                    field += '"';
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
                continue;
            }
            // Keeps RowLine right for rows after a field with line breaks.
            if (c == '\n')
                ++m_line;
            field += c;
            continue;
        }
        if (c == ',') {
            fields.push_back(std::move(field));
            // A moved-from string has unspecified content, so it is cleared before reuse.
            field.clear();
            wasQuoted = false;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r') {
                if (!Traits::eq_int_type(in.sgetc(), Traits::to_int_type('\n')))
                    return Result::Malformed;
                in.sbumpc();
            }
            ++m_line;
            fields.push_back(std::move(field));
            return Result::Row;
        }
        // Refuses text such as "ab"c.
        if (wasQuoted)
            return Result::Malformed;
        if (c == '"') {
            if (!field.empty())
                return Result::Malformed;
            quoted = true;
            continue;
        }
        field += c;
    }
}

} // namespace tarvik

/*
 * Writes fields one after another to a stream: Field() first puts the comma owed to the field
 * before it, and EndRow() cancels that debt, so that separators stand between the fields of one
 * row only.
 */
#include "history/CsvWriter.h"

namespace tarvik {

bool CsvWriter::NeedsQuotes(std::string_view text)
{
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

void CsvWriter::Separate()
{
    if (m_rowStarted)
        m_out << ',';
    m_rowStarted = true;
}

void CsvWriter::Field(std::string_view text)
{
    Separate();
    if (!NeedsQuotes(text)) {
        m_out << text;
        return;
    }
    m_out << '"';
    for (char c : text) {
        if (c == '"')
            m_out << '"';
        m_out << c;
    }
    m_out << '"';
}

void CsvWriter::Field(std::int64_t number)
{
    Separate();
    m_out << number;
}

void CsvWriter::EndRow()
{
    m_out << "\r\n";
    m_rowStarted = false;
}

} // namespace tarvik

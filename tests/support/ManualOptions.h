#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tarvik::test {

// The option names ("--history", "-h", ...) in each of the entries' first
// lines, as far as the first run of two spaces (where a description begins).
inline QSet<QString> OptionNames(const QStringList &entries)
{
    static const QRegularExpression name(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
    QSet<QString> names;
    for (const QString &entry : entries) {
        const QString head = entry.trimmed().section(QStringLiteral("  "), 0, 0);
        for (const QRegularExpressionMatch &match : name.globalMatch(head))
            names.insert(match.captured());
    }
    return names;
}

// The options --help lists: its lines under "Options:" that start with a
// dash after the two spaces of indentation (the wrapped descriptions' lines
// start further in).
inline QSet<QString> HelpOptions(const QString &help)
{
    QStringList entries;
    for (const QString &line : help.section(QStringLiteral("\nOptions:\n"), 1).split(u'\n'))
        if (line.startsWith(QStringLiteral("  -")))
            entries.append(line);
    return OptionNames(entries);
}

// The options the manual page's OPTIONS section gives an entry, read from its
// scdoc source: an entry is a line that starts with a bold option
// ("*--history* _FILE_", "*-h*, *--help*") followed by its indented
// description. Empty if the file cannot be read.
inline QSet<QString> ManualOptions(const QString &scdocSource)
{
    QFile file(scdocSource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines =
        text.section(QStringLiteral("\n# OPTIONS\n"), 1).section(QStringLiteral("\n# "), 0, 0).split(u'\n');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].startsWith(QStringLiteral("*-")) && lines[i + 1].startsWith(u'\t'))
            entries.append(lines[i]);
    return OptionNames(entries);
}

} // namespace tarvik::test

#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace tarvik::test {

// What a child process said before it ended: "key value" lines, one a key.
struct ChildReport {
    bool exitedNormally = false;
    int exitCode = -1;
    std::map<std::string, std::string> values;

    std::string Value(const std::string &key) const
    {
        const auto found = values.find(key);
        return found == values.end() ? "(missing " + key + ")" : found->second;
    }
};

// What a child sends back, built a line at a time.
class ChildLines {
public:
    template <typename Value>
    void Say(const std::string &key, const Value &value)
    {
        std::ostringstream line;
        line << key << ' ' << value << '\n';
        m_text += line.str();
    }
    const std::string &Text() const { return m_text; }

private:
    std::string m_text;
};

// Runs body in a forked copy of this process and collects the lines it
// returns, so that the child may change what only a process of its own
// should (its mount namespace, its file permissions). The child ends with
// _exit(exitCode), never returning into the test.
ChildReport RunInChild(const std::function<std::string(int &exitCode)> &body);

} // namespace tarvik::test

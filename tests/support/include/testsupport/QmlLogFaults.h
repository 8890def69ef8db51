#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The lines of an application's log that report a fault of its views: a
// warning or an error that names a QML source ("qrc:/.../View.qml:12:5:
// Binding loop detected ...", "Cannot assign to non-existent property") or
// a text argument that its format does not take ("QString::arg: Argument
// missing"), the QML types' own ("QML StateGroup: Can't apply a state
// change as part of a state definition") and a layer that asks the renderer
// for more samples than it has. A driven run of a window logs none of them.
// Whether a log line carries a QML type's own message ("QML StateGroup:
// ..."), whatever stands for its location before it: the logger's
// "<file:line><function> ", a source's "qrc:/...:12: " or, for an object made
// without a source, "<Unknown File>: ".
inline bool qmlTypeWarningIn(const std::string& line)
{
    return line.find("> QML ") != std::string::npos || line.find(": QML ") != std::string::npos;
}

inline std::vector<std::string> qmlFaultsIn(const std::string& log)
{
    std::vector<std::string> faults;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const bool serious = line.find("] [warning] ") != std::string::npos ||
                             line.find("] [error] ") != std::string::npos ||
                             line.find("] [critical] ") != std::string::npos;
        if (serious && (line.find(".qml") != std::string::npos || line.find("QString::arg") != std::string::npos ||
                        qmlTypeWarningIn(line) ||
                        line.find("unsupported sample count") != std::string::npos))
            faults.push_back(line);
    }
    return faults;
}

inline std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace testsupport

// Fuzz target: the headless script parser.  Every line the parser accepts
// must mean what it says however it is written down: the line as the
// script keeps it parses to the same command, and so does the command
// printed back in the language's own words (by the tests' printer,
// written apart from the parser, so the parser does not check itself).
// Every error names a line of the script and says something.
#include "frontend/headless/script.h"
#include "headless/command_text.h"
#include "target.h"

namespace fuzz {

namespace {

using namespace headless;

// What parseLine made of `text`, for a finding.
std::string outcome(const std::variant<std::monostate, Command, std::string>& parsed) {
    if (std::holds_alternative<std::monostate>(parsed)) return "nothing";
    if (const auto* err = std::get_if<std::string>(&parsed)) return "the error \"" + *err + "\"";
    return "the command " + escaped(commandText(std::get<Command>(parsed)));
}

}  // namespace

Finding headlessScript(std::string_view input) {
    ParseResult result = parseScript(input);
    int lines = 1;
    for (char c : input) lines += c == '\n';
    for (const ScriptError& e : result.errors)
        if (e.line < 1 || e.line > lines || e.message.empty())
            return "error at line " + std::to_string(e.line) + " of " + std::to_string(lines) + ": \"" + e.message + "\"";

    for (const Line& line : result.script.lines) {
        std::string problem;
        const std::string text = commandText(line.command, problem);
        if (!problem.empty()) return "line " + std::to_string(line.number) + " " + escaped(line.text) + ": " + problem;
        for (const std::string& form : {line.text, text}) {
            auto again = parseLine(form);
            const Command* c = std::get_if<Command>(&again);
            if (!c || !(*c == line.command))
                return "line " + std::to_string(line.number) + " " + escaped(line.text) + " is " + escaped(text) +
                       ", but " + escaped(form) + " parses to " + outcome(again);
        }
    }
    return std::nullopt;
}

}  // namespace fuzz

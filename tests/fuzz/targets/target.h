// The fuzz targets: for each parser or check that takes outside input, a
// property that must hold for any input bytes.  A target is a function of
// one input; it returns what did not hold (no value: everything held),
// and a crash, a hang or a sanitizer report is a finding too.
//
// libFuzzer runs each target in the fuzz build (tests/fuzz/entry, `make
// fuzz`); test_fuzz replays each target's corpus, tests/fuzz/corpus/NAME/,
// in every build (docs/fuzzing.md).  The corpus folders and this table
// name the same targets.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

// What did not hold, with enough of the input's fate to see why.
using Finding = std::optional<std::string>;

struct Target {
    std::string_view name;       // its corpus folder and its fuzz_NAME program
    Finding (*run)(std::string_view input);
    std::string_view property;   // one line, for docs and reports
};

// Test output names a target by its name.
inline std::ostream& operator<<(std::ostream& out, const Target& t) { return out << t.name; }

std::span<const Target> targets();
const Target* targetNamed(std::string_view name);

// The targets, one file each.
Finding terminalInput(std::string_view input);
Finding headlessScript(std::string_view input);
Finding helpFile(std::string_view input);
Finding dosNames(std::string_view input);
Finding dataFile(std::string_view input);
Finding spellDictionary(std::string_view input);

// Bytes as a C-style quoted string, for findings.
std::string escaped(std::string_view bytes);

}  // namespace fuzz

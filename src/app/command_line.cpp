// Command-line parsing; see command_line.h and docs/settings.md.
#include "app/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <charconv>
#include <cstring>

#include "editor/editor_globals.h"
#include "platform/core/clocks.h"

namespace app {

namespace {

using Error = std::optional<std::string>;

// Reads the command line against one table, kOptions, which serves both the parser and the help
// text. parseCommandLine() walks the arguments from left to right, finds each option's row,
// fetches a value if the row names one, and calls the row's apply function to store it in Options.
// A checker returns nothing on success, or a phrase such as "needs a value" that the parser puts
// after the option's name. Options that exclude each other are compared after the loop, so their
// order does not matter. usageText() walks the same table and adds some defaults from a fresh
// Settings.
std::optional<unsigned long> number(const std::string& s, unsigned long max) {
    unsigned long v = 0;
    // from_chars skips no white space and takes no sign here, so " 5", "+5" and "-5" all fail.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check refuses trailing text: "12k" stops at the k. Overflow shows in ec, and a value
    // equal to max still passes.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v > max) return std::nullopt;
    return v;
}

Error nonEmpty(const std::string& v, std::string& into) {
    // into keeps its old value when v is empty.
    if (v.empty()) return "needs a value";
    into = v;
    return std::nullopt;
}

// A file the user names that must be there to be read.
Error readableFile(const std::string& v, std::string& into) {
    if (auto e = nonEmpty(v, into)) return e;
    if (::access(v.c_str(), R_OK) != 0) return "cannot read " + v + ": " + std::strerror(errno);
    return std::nullopt;
}

// "5", "6.22", "3.3" (= 3.30, as DOS shows it); 10 and above are the
// versions OS/2 DOS boxes report ("20.30").
Error dosVersion(const std::string& v, vpc::Settings& s) {
    size_t dot = v.find('.');
    // Without a dot, substr(0, npos) is the whole text, so "5" gives major 5 and the minor stays
    // 0.
    auto major = number(v.substr(0, dot), 99);
    std::optional<unsigned long> minor = 0ul;
    if (dot != std::string::npos) {
        std::string m = v.substr(dot + 1);
        // At most two digits, so "6.220" is refused, and so is "6." because number() takes no
        // empty text.
        minor = m.size() <= 2 ? number(m, 99) : std::nullopt;
        // One digit counts as tenths: "3.3" becomes 30, while "3.03" stays 3 and "6.22" stays 22.
        if (minor && m.size() == 1) *minor *= 10;
    }
    if (!major || *major < 2 || !minor)
        return "is a DOS version from 2 to 9, such as 5, 6.22 or 3.3, or an OS/2 DOS box's from 10 to 99, such as 20.30";
    // Both numbers are at most 99 here, so the narrowing loses nothing.
    s.dosMajor = uint8_t(*major);
    s.dosMinor = uint8_t(*minor);
    return std::nullopt;
}

// A DOS file name that fits the editor's clip file name, without the
// control characters DOS refuses in names.
Error clipFileName(const std::string& v, std::optional<std::string>& into) {
    // Taken from the type of the field that will hold the name, so the limit and its message
    // follow a change of that field. It counts bytes.
    constexpr size_t kMax = decltype(editor::EditorGlobals::CLIPNAME)::kBytes;
    if (v.empty() || v.size() > kMax)
        return "is a DOS file name of 1 to " + std::to_string(kMax) + " characters, such as C:\\QVECLIP";
    // unsigned char matters: as a signed char, a byte from 0x80 up would be negative and be
    // refused as a control character.
    for (unsigned char c : v)
        if (c < 0x20 || c == 0x7F) return "is a DOS file name without control characters";
    into = v;
    return std::nullopt;
}

// One row of the option table. The parser compares name as a whole, dashes included, so there are
// no abbreviations.
struct OptionDef {
    const char* name;
    // Also the word shown after the option in the usage text and in the "needs" error.
    const char* value;   // nullptr: a flag without a value
    // A plain function pointer, so the lambdas in the table can capture nothing. A flag's function
    // gets an empty string. The result is nothing, or the end of a sentence that starts with the
    // option's name.
    Error (*apply)(Options&, const std::string&);
    const char* help;
};

// Every option, in the order --help lists them.
constexpr OptionDef kOptions[] = {
    {"--keytest", nullptr, [](Options& o, const std::string&) -> Error { o.keytest = true; return std::nullopt; },
     "show what the terminal sends: keystroke words, shift flags, mouse (Esc twice leaves)"},
    {"--example-list", nullptr,
     [](Options& o, const std::string&) -> Error { o.exampleList = true; return std::nullopt; },
     "run the example data-entry screen: a list of NAMES.DAT in this directory (Esc leaves)"},
    {"--window", nullptr, [](Options& o, const std::string&) -> Error { o.window = true; return std::nullopt; },
     "show the PC's VGA screen in a desktop window: real keys, the mouse in pixels, the speaker"},
    {"--headless", "SCRIPT",
     [](Options& o, const std::string& v) -> Error {
         // nonEmpty() writes to a plain string and headlessScript is optional, so the path goes
         // through a local and the option stays unset on an error.
         std::string path;
         if (auto e = nonEmpty(v, path)) return e;
         o.headlessScript = path;
         return std::nullopt;
     },
     "run on virtual time, driven by SCRIPT; screens go to standard output"},
    {"--clock", "YYYY-MM-DDTHH:MM:SS",
     [](Options& o, const std::string& v) -> Error {
         o.clock = vpc::parseCivilTime(v);
         if (!o.clock) return "is a date and time such as 1994-06-01T09:00:00";
         return std::nullopt;
     },
     "where virtual time starts (headless only; default 1994-06-01T09:00:00)"},
    {"--seed", "N",
     [](Options& o, const std::string& v) -> Error {
         // The limit is the largest 32-bit value, so the cast below keeps the number whole.
         auto n = number(v, 0xFFFFFFFFul);
         if (!n) return "is a number from 0 to 4294967295";
         o.settings.seed = uint32_t(*n);
         return std::nullopt;
     },
     "seed for everything random"},
    {"--adapter", "cga|ega|vga",
     [](Options& o, const std::string& v) -> Error {
         // The match is exact and in lower case: "VGA" is refused.
         if (v == "cga") o.settings.adapter = vpc::Adapter::Cga;
         else if (v == "ega") o.settings.adapter = vpc::Adapter::Ega;
         else if (v == "vga") o.settings.adapter = vpc::Adapter::Vga;
         else return "is cga, ega or vga";
         return std::nullopt;
     },
     "the display adapter the PC reports (default: the frontend's, CGA in a terminal)"},
    {"--monochrome", nullptr,
     [](Options& o, const std::string&) -> Error { o.settings.monochrome = true; return std::nullopt; },
     "a monochrome display: the PC starts in mode 7, text memory at B000h"},
    {"--ems", "PAGES",
     [](Options& o, const std::string& v) -> Error {
         // 2048 pages of 16 KiB are 32 MiB.
         auto n = number(v, 2048);
         if (!n) return "is a number of 16 KiB pages from 0 to 2048";
         o.settings.emsPages = unsigned(*n);
         return std::nullopt;
     },
     "expanded memory in 16 KiB pages, 0 for none"},
    {"--no-mouse", nullptr,
     [](Options& o, const std::string&) -> Error { o.settings.mouse = false; return std::nullopt; },
     "no mouse driver: INT 33h points at an IRET"},
    {"--no-host-services", nullptr,
     [](Options& o, const std::string&) -> Error { o.hostServices = false; return std::nullopt; },
     "no DOS-box services on INT 2Fh (clipboard, time-slice release): a plain DOS PC"},
    {"--host-services", nullptr,
     [](Options& o, const std::string&) -> Error { o.hostServices = true; return std::nullopt; },
     "the DOS-box services on INT 2Fh answer (the default except with --window)"},
    {"--desqview", nullptr,
     [](Options& o, const std::string&) -> Error { o.settings.desqview = true; return std::nullopt; },
     "a DESQview host: its installation check (INT 21h 2B01h) answers"},
    {"--dos-version", "N[.M]", [](Options& o, const std::string& v) { return dosVersion(v, o.settings); },
     "the DOS version the PC reports; 10 or more: an OS/2 DOS box"},
    {"--printer", "CMD-OR-FILE", [](Options& o, const std::string& v) { return nonEmpty(v, o.settings.printer); },
     "command (run without a shell) or file that receives what goes to PRN"},
    {"--data-dir", "DIR", [](Options& o, const std::string& v) { return nonEmpty(v, o.settings.dataDir); },
     "per-user data directory; drive C:\\ is its folder C"},
    {"--clip-file", "DOSNAME", [](Options& o, const std::string& v) { return clipFileName(v, o.clipFile); },
     "the editor's clip file, a DOS name (default C:\\QVECLIP: drive C is the data directory)"},
    {"--font", "FILE", [](Options& o, const std::string& v) { return readableFile(v, o.settings.fontFile); },
     "PSF font loaded as the character generator's ROM font"},
    {"--trace", "FILE", [](Options& o, const std::string& v) { return nonEmpty(v, o.settings.traceFile); },
     "append a line for every call the virtual PC does not model to FILE"},
    {"--encoding", "cp437|utf-8",
     [](Options& o, const std::string& v) -> Error {
         if (v == "cp437") o.encoding = vpc::TextEncoding::Cp437;
         else if (v == "utf-8" || v == "utf8") o.encoding = vpc::TextEncoding::Utf8;
         else return "is cp437 or utf-8";
         return std::nullopt;
     },
     "how text files are encoded on this computer, for the file edited and the editor's Open, Get File, Write "
     "and Print (default: utf-8 under a UTF-8 locale, else cp437)"},
    {"--backup", nullptr, [](Options& o, const std::string&) -> Error { o.backup = true; return std::nullopt; },
     "a file the editor replaces keeps its previous version as FILE~"},
    {"--help", nullptr, [](Options& o, const std::string&) -> Error { o.help = true; return std::nullopt; },
     "this text"},
    {"--version", nullptr, [](Options& o, const std::string&) -> Error { o.version = true; return std::nullopt; },
     "the version"},
};

// One option of the usage text: the option, then its help from column
// 32, wrapped at 79 columns.
std::string wrapped(std::string option, const std::string& help) {
    constexpr size_t kHelpColumn = 32, kWidth = 79;
    std::string out;
    // An option of up to 30 characters shares its line with the help: "  --ems PAGES" has 13 and
    // gets 19 spaces. A longer one has a line to itself, and the help starts on the next.
    std::string line = option.size() + 1 < kHelpColumn ? option + std::string(kHelpColumn - option.size(), ' ')
                                                       : option + "\n" + std::string(kHelpColumn, ' ');
    // line may hold two screen lines at first. Widths are counted from here, so the option's own
    // line is left out.
    size_t lineStart = line.rfind('\n') == std::string::npos ? 0 : line.rfind('\n') + 1;
    size_t pos = 0;
    while (pos < help.size()) {
        size_t end = help.find(' ', pos);
        if (end == std::string::npos) end = help.size();
        std::string word = help.substr(pos, end - pos);
        // Exactly 32 columns means that only the indent is there, so the next word needs no space
        // before it.
        bool empty = line.size() - lineStart == kHelpColumn;
        // The 1 is the space before the word. A word longer than 47 characters still goes on an
        // empty line and runs past the edge, so the loop always moves on.
        if (!empty && line.size() - lineStart + 1 + word.size() > kWidth) {
            out += line + "\n";
            line = std::string(kHelpColumn, ' ');
            lineStart = 0;
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        pos = end + 1;
    }
    return out + line + "\n";
}

}  // namespace

// Stops at the first error. An option given twice is applied twice and the later one stands, so
// --no-host-services after --host-services turns the services off.
std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is not a file name here: it goes on to the table and ends as an unknown
        // option.
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            if (o.editFile) return UsageError{"one file at a time: '" + *o.editFile + "' and '" + arg + "'"};
            if (arg.empty()) return UsageError{"an empty file name"};
            o.editFile = arg;
            continue;
        }
        if (arg == "-h") arg = "--help";
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so --printer=a=b gives the value "a=b". Arguments with a
        // single dash are not split.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const OptionDef* def = nullptr;
        for (const OptionDef& s : kOptions)
            if (arg == s.name) def = &s;
        if (!def) return UsageError{"unknown option " + arg};
        std::string value;
        if (def->value) {
            // An empty value after '=' counts as given: --font= does not take the next argument,
            // and readableFile() refuses it.
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like: --trace --help traces to a
                // file named --help. The increment keeps the loop from reading it again.
                value = args[++i];
            } else {
                return UsageError{arg + " needs " + def->value};
            }
        } else if (inlineValue) {
            return UsageError{arg + " takes no value"};
        }
        if (auto err = def->apply(o, value)) return UsageError{arg + " " + *err};
    }
    // Checked once all the arguments are in, so --clock may come before --headless.
    if (o.clock && !o.headlessScript) return UsageError{"--clock sets virtual time, which only --headless runs have"};
    if (o.window && o.headlessScript) return UsageError{"--window and --headless are two different frontends: choose one"};
    if (o.keytest && o.exampleList) return UsageError{"--keytest and --example-list are two different programs: choose one"};
    if (o.editFile && (o.keytest || o.exampleList))
        return UsageError{std::string(o.keytest ? "--keytest" : "--example-list") +
                          " runs a program of its own: it edits no file"};
    // A window shows a plain DOS PC unless the services are asked for.
    o.settings.windowsServices = o.hostServices.value_or(!o.window);
    return o;
}

vpc::TextEncoding encodingFromLocale(const char* lcAll, const char* lcCtype, const char* lang) {
    // The first variable with a value decides alone: LC_ALL=C gives code page 437 even when LANG
    // names UTF-8.
    for (const char* v : {lcAll, lcCtype, lang}) {
        if (!v || !*v) continue;
        std::string s(v);
        // Lower case makes one search enough for "UTF-8" and "utf-8". The cast is needed because
        // tolower() is undefined for negative values.
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos ? vpc::TextEncoding::Utf8
                                                                                            : vpc::TextEncoding::Cp437;
    }
    return vpc::TextEncoding::Cp437;
}

std::string usageText() {
    std::string text =
        "usage: editdem [OPTIONS] [FILE]\n"
        "Runs the demo program on a virtual PC in this terminal, in a window, or\n"
        "headless on a script.  With FILE, the memo editor edits that text file\n"
        "full-screen instead (a missing file is made by Done):\n"
        "  Ctrl-Enter Done (write the file and leave), Esc or Ctrl-Esc leave\n"
        "  (\"Abandon Changes?\" when the text changed), F1 help with every key;\n"
        "  the menu bar's File, Edit and Tools by mouse; Ctrl-S search and\n"
        "  replace, Ctrl-X, Ctrl-C, Ctrl-V cut, copy, paste, Ctrl-Z spell check.\n"
        "  Each line of the file is a paragraph; a line typed past the right\n"
        "  margin wraps, and every screen line is a line of the file when it is\n"
        "  written.  Unchanged files are written back byte for byte; what the\n"
        "  text cannot keep is said, and Done asks first.  docs/editing-files.md.\n\n";
    // A default Settings supplies the numbers shown, so the help follows when a default there
    // changes.
    const vpc::Settings d;
    for (const OptionDef& s : kOptions) {
        std::string help = s.help;
        std::string name = s.name;
        if (name == "--seed") help += " (default " + std::to_string(d.seed) + ")";
        if (name == "--ems") help += " (default " + std::to_string(d.emsPages) + ")";
        // The minor always shows two digits, the form dosVersion() reads back unchanged: 5 and 0
        // print as 5.00, 3 and 30 as 3.30.
        if (name == "--dos-version")
            help += " (default " + std::to_string(d.dosMajor) + "." + (d.dosMinor < 10 ? "0" : "") +
                    std::to_string(d.dosMinor) + ")";
        if (name == "--font") help += " (default " + d.fontFile + ")";
        // The two leading spaces are part of the option's width in wrapped().
        text += wrapped(std::string("  ") + s.name + (s.value ? std::string(" ") + s.value : ""), help);
    }
    text += "\nEvery option and its default: docs/settings.md.  The script language:\ndocs/headless.md.\n";
    return text;
}

}  // namespace app

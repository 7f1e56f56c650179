// The host's clipboard, as the DOS box's clipboard services and the
// frontends see it: plain text in UTF-8.
//
// Copying goes to every channel that can take it: the window system's
// clipboard when the frontend shows a window, else the first helper
// command that works (a Wayland or X11 clipboard tool); the terminal
// itself through the frontend (OSC 52, which reaches the user's machine
// over SSH); and always this run's own clipboard.  Pasting asks the
// window's clipboard, then the helper commands in turn, and falls back to
// this run's own clipboard (the last text copied), since a terminal's
// clipboard generally cannot be read back.
//
// Helpers run without a shell and with a time limit (host::runProcess);
// what a paste helper writes is capped, so a huge or binary clipboard
// costs at most that much memory and never hangs the machine.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vpc {
class Frontend;
}

namespace vpc::host {

// One clipboard tool of the host: the environment variable that must be
// set (non-empty) for it to reach a clipboard, and the argv that copies
// stdin to the clipboard and the argv that writes the clipboard to
// stdout.  argv[0] is looked up on PATH unless it holds a '/'.
struct ClipboardHelper {
    std::string name;                     // for describe() and the trace
    std::string needsEnv;                 // e.g. "DISPLAY"; empty: always usable
    std::vector<std::string> copyArgv;
    std::vector<std::string> pasteArgv;
    int timeoutMs = 2000;                 // then it is killed and the next method tried
};

// The tools tried by default, in order of preference.
std::vector<ClipboardHelper> builtinClipboardHelpers();

// Looks up an environment variable; nullptr when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

class HostClipboard {
public:
    // Most that is taken from a paste helper or given to setText.
    static constexpr size_t kMaxTextBytes = size_t(16) << 20;

    // `frontend` may be null (no terminal channel).  `env` defaults to the
    // process environment.
    explicit HostClipboard(Frontend* frontend = nullptr, EnvLookup env = {},
                           std::vector<ClipboardHelper> helpers = builtinClipboardHelpers());

    // Puts `utf8` on the clipboard.  This run's own clipboard always takes
    // it (so the program can paste it back); the result is false when the
    // host has a clipboard we can reach (a usable helper) and nothing
    // there took the text, or when the text is longer than kMaxTextBytes
    // (then nothing changes).
    bool setText(std::string_view utf8);

    // The clipboard's text: the first usable helper that gives a non-empty
    // text, else the last text copied in this run.  No value when there is
    // nothing (an empty clipboard counts as nothing).  A text cut at
    // kMaxTextBytes ends on a whole UTF-8 character; otherwise the bytes
    // are as the host gave them (decode leniently).
    std::optional<std::string> text();

    // False when nothing but this run's own clipboard can be read (no
    // window clipboard and no usable helper): a paste then sees only what
    // was copied in this run, whatever the terminal's clipboard holds.
    bool readable() const;

    // Which methods are in use now, e.g.
    // "copy: xclip, terminal (OSC 52), this run; paste: xclip, this run".
    std::string describe() const;

private:
    bool usable(const ClipboardHelper& helper) const;
    std::vector<const ClipboardHelper*> usableHelpers() const;

    Frontend* frontend_;
    EnvLookup env_;
    std::vector<ClipboardHelper> helpers_;
    std::optional<std::string> own_;      // the last text copied in this run
};

}  // namespace vpc::host

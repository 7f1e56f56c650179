// The host's clipboard; see clipboard.h.
#include "platform/host/clipboard.h"

#include <cstdlib>

#include "platform/frontend_interface.h"
#include "platform/host/process.h"

namespace vpc::host {

namespace {

// Every copy tool here hands the selection to a child it forks into the
// background and exits once it has read its input, so waiting for it is
// short and its exit status says whether the clipboard took the text.
std::vector<ClipboardHelper> makeBuiltinHelpers() {
    return {
        {"wl-copy/wl-paste", "WAYLAND_DISPLAY",
         {"wl-copy", "--type", "text/plain;charset=utf-8"},
         {"wl-paste", "--no-newline", "--type", "text"}},
        {"xclip", "DISPLAY",
         {"xclip", "-selection", "clipboard", "-i"},
         {"xclip", "-selection", "clipboard", "-o"}},
        {"xsel", "DISPLAY",
         {"xsel", "--clipboard", "--input"},
         {"xsel", "--clipboard", "--output"}},
    };
}

// Length of `s` without a UTF-8 sequence that the cut left incomplete.
size_t wholeCharacters(std::string_view s) {
    size_t n = s.size();
    // A sequence is at most four bytes: look back over continuation bytes
    // to its lead byte.
    for (size_t back = 1; back <= 4 && back <= n; ++back) {
        auto b = uint8_t(s[n - back]);
        if ((b & 0xC0) == 0x80) continue;         // continuation byte
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        return back < len ? n - back : n;
    }
    return n;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += ", ";
        out += p;
    }
    return out;
}

}  // namespace

std::vector<ClipboardHelper> builtinClipboardHelpers() { return makeBuiltinHelpers(); }

HostClipboard::HostClipboard(Frontend* frontend, EnvLookup env, std::vector<ClipboardHelper> helpers)
    : frontend_(frontend), env_(std::move(env)), helpers_(std::move(helpers)) {
    if (!env_) env_ = [](const char* name) -> const char* { return std::getenv(name); };
}

bool HostClipboard::usable(const ClipboardHelper& helper) const {
    if (!helper.needsEnv.empty()) {
        const char* value = env_(helper.needsEnv.c_str());
        if (value == nullptr || *value == '\0') return false;
    }
    return !helper.copyArgv.empty() && !helper.pasteArgv.empty() && commandExists(helper.copyArgv[0]) &&
           commandExists(helper.pasteArgv[0]);
}

std::vector<const ClipboardHelper*> HostClipboard::usableHelpers() const {
    std::vector<const ClipboardHelper*> out;
    for (const ClipboardHelper& h : helpers_)
        if (usable(h)) out.push_back(&h);
    return out;
}

bool HostClipboard::setText(std::string_view utf8) {
    if (utf8.size() > kMaxTextBytes) return false;
    own_ = std::string(utf8);

    // The window's own clipboard reaches the display the user sees; the
    // helpers would only reach the same one again.
    WindowClipboard* window = frontend_ ? frontend_->windowClipboard() : nullptr;
    if (window && window->setText(utf8)) return true;

    std::vector<const ClipboardHelper*> helpers = usableHelpers();
    bool hostTook = false;
    for (const ClipboardHelper* h : helpers) {
        ProcessOptions options;
        options.input = utf8;
        options.timeoutMs = h->timeoutMs;
        if (runProcess(h->copyArgv, options).ok()) {
            hostTook = true;
            break;
        }
    }
    // The terminal's own clipboard as well: over SSH it is the one the
    // user sees, even when a helper reached some other display.
    if (frontend_ && frontend_->copyToClipboard(utf8)) hostTook = true;
    // With no helper to reach, this run's own clipboard is the clipboard.
    return hostTook || helpers.empty();
}

std::optional<std::string> HostClipboard::text() {
    if (WindowClipboard* window = frontend_ ? frontend_->windowClipboard() : nullptr) {
        std::optional<std::string> got = window->text();
        if (got && got->size() > kMaxTextBytes) {
            got->resize(kMaxTextBytes);
            got->resize(wholeCharacters(*got));
        }
        if (got && !got->empty()) return got;
    }
    for (const ClipboardHelper* h : usableHelpers()) {
        ProcessOptions options;
        options.captureOutput = true;
        options.maxOutput = kMaxTextBytes;
        options.timeoutMs = h->timeoutMs;
        ProcessResult r = runProcess(h->pasteArgv, options);
        // A helper still writing when the cap was reached (and killed at
        // the time limit for it) has given all we would take anyway.
        bool capped = r.started && r.output.size() >= kMaxTextBytes;
        if (!r.ok() && !capped) continue;
        if (capped) r.output.resize(wholeCharacters(r.output));
        if (!r.output.empty()) return std::move(r.output);
    }
    if (own_ && !own_->empty()) return own_;
    return std::nullopt;
}

bool HostClipboard::readable() const {
    if (frontend_ && frontend_->windowClipboard()) return true;
    return !usableHelpers().empty();
}

std::string HostClipboard::describe() const {
    std::vector<std::string> copy, paste;
    if (WindowClipboard* window = frontend_ ? frontend_->windowClipboard() : nullptr) {
        copy.emplace_back(window->name());
        paste.emplace_back(window->name());
    }
    for (const ClipboardHelper* h : usableHelpers()) {
        copy.push_back(h->name);
        paste.push_back(h->name);
    }
    if (frontend_ && !frontend_->windowClipboard()) copy.push_back("terminal (OSC 52)");
    copy.push_back("this run");
    paste.push_back("this run");
    return "copy: " + joined(copy) + "; paste: " + joined(paste);
}

}  // namespace vpc::host

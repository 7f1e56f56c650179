// Fuzz target: the terminal input decoder.  The bytes a terminal sends
// arrive in reads cut anywhere, so what they mean must not depend on the
// cuts: the input is decoded in one read, in pieces of a size the first
// byte seeds, and byte by byte, and the three must give the same reports
// (motion runs taken as their last report, as the decoder takes a run
// within one read).  Then, whatever came before, the ESC timeout and the
// end of any paste leave the decoder reading a plain key as that key.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "frontend/terminal/input_decoder.h"
#include "target.h"

namespace fuzz {

namespace {

using terminal::InputDecoder;
using terminal::MouseReport;
using terminal::TermEvent;

// A run of motion reports with the same buttons and modifiers, nothing
// between them, stands for its last report.
std::vector<TermEvent> withMotionRunsJoined(const std::vector<TermEvent>& events) {
    std::vector<TermEvent> out;
    for (const TermEvent& e : events) {
        const auto* m = std::get_if<MouseReport>(&e);
        const auto* last = out.empty() ? nullptr : std::get_if<MouseReport>(&out.back());
        if (m && last && m->kind == MouseReport::Kind::Motion && last->kind == MouseReport::Kind::Motion &&
            m->button == last->button && m->mods == last->mods) {
            out.back() = e;
            continue;
        }
        out.push_back(e);
    }
    return out;
}

std::string describe(const TermEvent& e) {
    char buf[96];
    if (const auto* k = std::get_if<terminal::KeyReport>(&e)) {
        const std::string name = k->key == vpc::Key::None ? "" : std::string(vpc::keyName(k->key)) + ",";
        std::snprintf(buf, sizeof buf, "key(%sU+%04X,m%02X,a%d%s)", name.c_str(), unsigned(k->ch), k->mods,
                      int(k->action), k->sequence ? ",seq" : "");
        std::string s = buf;
        for (char32_t c : k->text()) {
            std::snprintf(buf, sizeof buf, "+U+%04X", unsigned(c));
            s += buf;
        }
        return s;
    }
    if (const auto* m = std::get_if<MouseReport>(&e)) {
        std::snprintf(buf, sizeof buf, "mouse(%d,b%02X,%d,%d,m%02X)", int(m->kind), m->button, m->col, m->row,
                      m->mods);
        return buf;
    }
    if (std::holds_alternative<terminal::PasteStart>(e)) return "paste(";
    if (const auto* p = std::get_if<terminal::PasteEnd>(&e)) return p->truncated ? ")paste-cut" : ")paste";
    if (const auto* f = std::get_if<terminal::KittyFlagsReply>(&e)) return "kitty(" + std::to_string(f->flags) + ")";
    return "device-attributes";
}

std::string describe(const std::vector<TermEvent>& events) {
    std::string s;
    for (const TermEvent& e : events) s += (s.empty() ? "" : " ") + describe(e);
    return s.empty() ? "(nothing)" : s;
}

// Decodes `bytes` fed in the pieces `cut` gives (the next piece's size
// from the bytes left), then lets the ESC timeout pass.
template <class Cut>
std::vector<TermEvent> decode(std::string_view bytes, Cut cut) {
    InputDecoder d;
    std::vector<TermEvent> events;
    while (!bytes.empty()) {
        size_t n = std::min(bytes.size(), cut(bytes.size()));
        d.feed(bytes.substr(0, n), events);
        bytes.remove_prefix(n);
    }
    d.flush(events);
    return withMotionRunsJoined(events);
}

}  // namespace

Finding terminalInput(std::string_view input) {
    if (input.empty()) return std::nullopt;
    // The first byte seeds the piece sizes (1 to 16 bytes); the rest is
    // what the terminal sent.
    uint32_t seed = uint8_t(input[0]) * 2654435761u + 1;
    std::string_view bytes = input.substr(1);

    auto whole = decode(bytes, [](size_t left) { return left; });
    auto pieces = decode(bytes, [&](size_t) {
        seed = seed * 1103515245u + 12345u;
        return size_t(1 + (seed >> 16) % 16);
    });
    auto single = decode(bytes, [](size_t) { return size_t(1); });
    if (pieces != whole || single != whole)
        return "the reports depend on how the reads cut " + escaped(bytes) + "\n  one read:      " +
               describe(whole) + "\n  in pieces:     " + describe(pieces) + "\n  byte by byte:  " + describe(single);

    // Nothing sticks: after the timeout and a paste's end marker (ending
    // a paste the bytes began), the next plain key is read as that key.
    InputDecoder d;
    std::vector<TermEvent> events;
    d.feed(bytes, events);
    d.flush(events);
    d.feed("\x1b[201~", events);
    d.flush(events);
    events.clear();
    d.feed("a", events);
    const auto* key = events.size() == 1 ? std::get_if<terminal::KeyReport>(&events[0]) : nullptr;
    if (!key || key->ch != U'a' || key->mods != 0 || key->action != vpc::KeyAction::Press)
        return "after " + escaped(bytes) + ", the timeout and a paste's end, \"a\" reads as " + describe(events);
    return std::nullopt;
}

}  // namespace fuzz

// Control sequences and their reports; see csi_reports.h.
#include "frontend/terminal/csi_reports.h"

#include <algorithm>

#include "frontend/terminal/key_tables.h"

namespace terminal {

namespace {

constexpr size_t kIntroLength = 2;   // "ESC [" or "ESC O"

bool isIntermediateByte(uint8_t c) { return c >= 0x20 && c <= 0x2F; }
bool isFinalByte(uint8_t c) { return c >= 0x40 && c <= 0x7E; }
bool isDigitOrSeparator(uint8_t c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; }

// The parameters of a CSI sequence: ';' separates parameters, ':' the
// sub-parameters of one (the kitty protocol's "code:alternates" and
// "mods:event").  A missing number is kMissing.
constexpr long kMissing = -1;
constexpr long kMaxNumber = 0x10FFFF;
constexpr size_t kMaxParams = 16;
using Params = std::vector<std::vector<long>>;

Params parseParams(std::string_view s) {
    Params params(1, std::vector<long>(1, kMissing));
    for (char c : s) {
        if (c == ';') {
            if (params.size() >= kMaxParams) break;
            params.emplace_back(1, kMissing);
        } else if (c == ':') {
            if (params.back().size() < kMaxParams) params.back().push_back(kMissing);
        } else if (c >= '0' && c <= '9') {
            long& v = params.back().back();
            v = std::min(kMaxNumber, (v == kMissing ? 0 : v) * 10 + (c - '0'));
        }
    }
    return params;
}

long param(const Params& p, size_t index, size_t sub, long fallback) {
    if (index >= p.size() || sub >= p[index].size() || p[index][sub] == kMissing) return fallback;
    return p[index][sub];
}

// xterm's modifier parameter is one more than the bits.
uint8_t modsFromParam(long m) { return m < 1 ? 0 : uint8_t((m - 1) & 0xFF); }

vpc::KeyAction actionFromEvent(long e) {
    if (e == 2) return vpc::KeyAction::Repeat;
    if (e == 3) return vpc::KeyAction::Release;
    return vpc::KeyAction::Press;
}

bool isNumericPadKey(vpc::Key key) {
    using vpc::Key;
    switch (key) {
        case Key::Kp0: case Key::Kp1: case Key::Kp2: case Key::Kp3: case Key::Kp4:
        case Key::Kp5: case Key::Kp6: case Key::Kp7: case Key::Kp8: case Key::Kp9:
        case Key::KpPeriod:
            return true;
        default:
            return false;
    }
}

KeyReport keyReport(const KeyForm& form, uint8_t mods, vpc::KeyAction action = vpc::KeyAction::Press) {
    KeyReport r;
    r.key = form.key;
    r.mods = uint8_t(mods | form.mods);
    r.sequence = true;
    r.action = action;
    return r;
}

// A key code of the kitty protocol or modifyOtherKeys, as a report; no
// report for keys the PC has not got.
void pushCode(long code, uint8_t mods, vpc::KeyAction action, const std::vector<long>* text,
              std::vector<TermEvent>& out) {
    if (code == kMissing) return;
    CodeKey ck = keyForCode(uint32_t(code));
    if (ck.kind == CodeKind::Ignored) return;
    KeyReport r;
    if (ck.kind == CodeKind::Key)
        r.key = ck.key;
    else
        r.ch = char32_t(code);
    r.mods = mods;
    r.sequence = true;
    r.action = action;
    if (text)
        for (long cp : *text)
            if (cp >= 0x20 && cp != 0x7F && cp <= kMaxNumber) r.addText(char32_t(cp));
    out.push_back(r);
}

// The modifier bits of a mouse report's button byte.
uint8_t mouseMods(long cb) {
    return uint8_t(((cb & 4) ? termmod::Shift : 0) | ((cb & 8) ? termmod::Alt : 0) |
                   ((cb & 16) ? termmod::Ctrl : 0));
}

uint8_t mouseButtonBit(long low) {
    switch (low) {
        case 0: return vpc::mouse_button::Left;
        case 1: return vpc::mouse_button::Middle;
        case 2: return vpc::mouse_button::Right;
        default: return 0;
    }
}

// An SGR mouse report: "CSI < b ; x ; y M" (press, motion) or "... m"
// (release).  The wheel and the extra buttons have no PC counterpart.
void pushSgrMouse(const Params& p, bool release, std::vector<TermEvent>& out) {
    long cb = param(p, 0, 0, kMissing), x = param(p, 1, 0, kMissing), y = param(p, 2, 0, kMissing);
    if (cb == kMissing || x < 1 || y < 1) return;
    if (cb & (64 | 128)) return;
    MouseReport m;
    m.col = int(x - 1);
    m.row = int(y - 1);
    m.mods = mouseMods(cb);
    m.button = mouseButtonBit(cb & 3);
    if (release) {
        m.kind = MouseReport::Kind::Release;
    } else if ((cb & 3) == 3 || (cb & 32)) {
        m.kind = MouseReport::Kind::Motion;   // with the button held, or none
        m.suspect = !(cb & 32);
    } else {
        m.kind = MouseReport::Kind::Press;
    }
    out.push_back(m);
}

// X10 mouse report: three bytes of button, column and row, each offset
// by 32 (and the position by one more, being 1-based).
void pushX10Mouse(std::string_view seq, std::vector<TermEvent>& out) {
    const int cb = uint8_t(seq[3]) - 32;
    const int x = uint8_t(seq[4]) - 33, y = uint8_t(seq[5]) - 33;
    if (cb < 0 || x < 0 || y < 0 || (cb & 64)) return;
    MouseReport m;
    m.col = x;
    m.row = y;
    m.mods = mouseMods(cb);
    m.button = mouseButtonBit(cb & 3);
    // Bit 5: motion (low bits 3 with it: no button held); low bits 3
    // alone: a release, of which X10 does not say which button.
    m.kind = (cb & 32)       ? MouseReport::Kind::Motion
             : (cb & 3) == 3 ? MouseReport::Kind::Release
                             : MouseReport::Kind::Press;
    out.push_back(m);
}

// The parts of a generic CSI sequence.
struct CsiParts {
    char prefix = 0;          // one of "<=>?", or none
    std::string_view params;  // digits, ';' and ':'
    char intermediate = 0;
    char final = 0;
};

CsiParts splitCsi(std::string_view seq) {
    CsiParts parts;
    size_t i = kIntroLength;
    if (std::string_view("<=>?").find(seq[i]) != std::string_view::npos) parts.prefix = seq[i++];
    const size_t start = i;
    while (i + 1 < seq.size() && isDigitOrSeparator(uint8_t(seq[i]))) ++i;
    parts.params = seq.substr(start, i - start);
    if (i + 1 < seq.size()) parts.intermediate = seq[i];
    parts.final = seq.back();
    return parts;
}

}  // namespace

ScannedSequence scanCsi(std::string_view in) {
    if (in.size() <= kIntroLength) return {SequenceScan::NeedMore, 0};
    if (in[2] == '[') {
        // The Linux console's F1-F5; another final byte of that form is
        // an unknown key, dropped whole.
        if (in.size() < 4) return {SequenceScan::NeedMore, 0};
        return isFinalByte(uint8_t(in[3])) ? ScannedSequence{SequenceScan::Complete, 4}
                                           : ScannedSequence{SequenceScan::Broken, 3};
    }
    if (in[2] == 'M') {
        constexpr size_t kX10Length = 6;
        if (in.size() < kX10Length) return {SequenceScan::NeedMore, 0};
        return {SequenceScan::Complete, kX10Length};
    }
    size_t i = kIntroLength;
    bool prefix = false;
    if (std::string_view("<=>?").find(in[i]) != std::string_view::npos) {
        prefix = true;
        ++i;
    }
    bool intermediate = false;
    for (; i < in.size(); ++i) {
        if (i >= kMaxSequence) return {SequenceScan::TooLong, i};
        const uint8_t c = uint8_t(in[i]);
        if (isDigitOrSeparator(c)) {
            // Parameters after an intermediate: malformed, dropped up to here.
            if (intermediate) return {SequenceScan::Broken, i};
            continue;
        }
        if (c == '$' && !prefix && !intermediate) return {SequenceScan::Complete, i + 1};   // rxvt's Shift
        if (isIntermediateByte(c)) {
            intermediate = true;
            continue;
        }
        if (isFinalByte(c)) return {SequenceScan::Complete, i + 1};
        // A control byte, ESC or non-ASCII byte inside, or a parameter
        // prefix out of place: dropped up to it, and it is read afresh.
        return {SequenceScan::Broken, i};
    }
    return {SequenceScan::NeedMore, 0};
}

ScannedSequence scanSs3(std::string_view in) {
    size_t i = kIntroLength;
    for (; i < in.size(); ++i) {
        if (i >= kMaxSequence) return {SequenceScan::TooLong, i};
        const uint8_t c = uint8_t(in[i]);
        if ((c >= '0' && c <= '9') || c == ';') continue;
        if (isFinalByte(c)) return {SequenceScan::Complete, i + 1};
        // "ESC O" and a byte that ends nothing is Alt with "O"; with
        // parameters before it, a broken sequence.
        if (i == kIntroLength) return {SequenceScan::NotSequence, 0};
        return {SequenceScan::Broken, i};
    }
    return {SequenceScan::NeedMore, 0};
}

void decodeSs3(std::string_view seq, std::vector<TermEvent>& out) {
    const char final = seq.back();
    auto form = ss3Key(final);
    // A final byte no PC key has (the keypad's "=" and "," of some
    // terminals): a key of its own, dropped whole.
    if (!form) return;
    const std::string_view params = seq.substr(kIntroLength, seq.size() - kIntroLength - 1);
    const uint8_t mods = params.empty() ? 0 : modsFromParam(parseParams(params).back().back());
    KeyReport r = keyReport(*form, mods);
    if (isNumericPadKey(r.key)) r.keypad = final == 'E' ? KeypadForm::Begin : KeypadForm::Application;
    out.push_back(r);
}

void decodeCsi(std::string_view seq, std::vector<TermEvent>& out) {
    if (seq[2] == '[') {
        if (auto key = linuxConsoleFKey(seq[3])) out.push_back(keyReport(KeyForm{*key, 0}, 0));
        return;
    }
    if (seq[2] == 'M' && seq.size() == 6) {
        pushX10Mouse(seq, out);
        return;
    }
    const CsiParts parts = splitCsi(seq);
    if (parts.intermediate) return;   // not a report we know
    const Params p = parseParams(parts.params);

    if (parts.prefix == '<') {
        if (parts.final == 'M' || parts.final == 'm') pushSgrMouse(p, parts.final == 'm', out);
        return;
    }
    if (parts.prefix == '?') {
        if (parts.final == 'u') out.push_back(KittyFlagsReply{unsigned(std::max(0L, param(p, 0, 0, 0)))});
        if (parts.final == 'c') out.push_back(DeviceAttributesReply{});
        return;
    }
    if (parts.prefix) return;

    const uint8_t mods = modsFromParam(param(p, 1, 0, 1));
    const vpc::KeyAction action = actionFromEvent(param(p, 1, 1, 1));
    switch (parts.final) {
        case 'u':
            // The kitty protocol: "CSI code[:alternates] ; mods[:event] ; text u".
            pushCode(param(p, 0, 0, kMissing), mods, action, p.size() > 2 ? &p[2] : nullptr, out);
            return;
        case '~': {
            const long n = param(p, 0, 0, kMissing);
            if (n == 27) {
                // modifyOtherKeys: "CSI 27 ; mods ; code ~".
                pushCode(param(p, 2, 0, kMissing), mods, vpc::KeyAction::Press, nullptr, out);
            } else if (n == 200) {
                out.push_back(PasteStart{});
            } else if (auto form = tildeKey(int(n))) {
                out.push_back(keyReport(*form, mods, action));
            }
            return;
        }
        case '$':
        case '^':
        case '@': {
            // rxvt: the editing block and function keys with Shift ($),
            // Ctrl (^) or both (@).
            const uint8_t rxvtMods = parts.final == '$'   ? termmod::Shift
                                     : parts.final == '^' ? termmod::Ctrl
                                                          : uint8_t(termmod::Ctrl | termmod::Shift);
            if (auto form = tildeKey(int(param(p, 0, 0, kMissing)))) out.push_back(keyReport(*form, rxvtMods));
            return;
        }
        case 'R': {
            // "CSI R" and "CSI 1 ; mods R" are F3; any other form is a
            // cursor position report, which is never asked for.
            const bool bare = p.size() == 1 && p[0].size() == 1 && p[0][0] == kMissing;
            if (!bare && !(param(p, 0, 0, 1) == 1 && p.size() >= 2 && mods != 0)) return;
            break;
        }
        default:
            break;
    }
    if (auto form = csiFinalKey(parts.final)) {
        KeyReport r = keyReport(*form, mods, action);
        if (r.key == vpc::Key::Kp5) r.keypad = KeypadForm::Begin;
        out.push_back(r);
    }
}

}  // namespace terminal

// The terminal input decoder; see input_decoder.h.
#include "frontend/terminal/input_decoder.h"

#include <algorithm>
#include <optional>

#include "frontend/terminal/key_tables.h"
#include "platform/cp437.h"

namespace terminal {

namespace {

constexpr char kEsc = 0x1B;
constexpr std::string_view kPasteEndMarker = "\x1b[201~";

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
        } else {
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

// Bytes of the UTF-8 character that starts with `lead`; 0 for a byte no
// character starts with.
size_t utf8Length(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// One UTF-8 character at the front of `in`.  Complete with `c` set, or
// complete without a character (a broken byte to drop, `used` 1), or
// need more.
InputDecoder::Parse utf8Char(std::string_view in, bool timedOut, size_t& used, std::optional<char32_t>& c) {
    size_t n = utf8Length(uint8_t(in[0]));
    c.reset();
    if (n == 0) {
        used = 1;
        return InputDecoder::Parse::Complete;
    }
    if (in.size() < n) {
        if (!timedOut) return InputDecoder::Parse::NeedMore;
        used = 1;
        return InputDecoder::Parse::Complete;
    }
    size_t pos = 0;
    c = vpc::cp437::decodeUtf8(in.substr(0, n), pos);
    used = std::max<size_t>(pos, 1);
    return InputDecoder::Parse::Complete;
}

KeyReport keyReport(vpc::Key key, uint8_t mods, bool sequence,
                    vpc::KeyAction action = vpc::KeyAction::Press) {
    KeyReport r;
    r.key = key;
    r.mods = mods;
    r.sequence = sequence;
    r.action = action;
    return r;
}

KeyReport charReport(char32_t ch, uint8_t mods, bool sequence) {
    KeyReport r;
    r.ch = ch;
    r.mods = mods;
    r.sequence = sequence;
    return r;
}

// A key code of the kitty protocol or modifyOtherKeys, as a report; no
// report for keys the PC has not got.
void pushCode(long code, uint8_t mods, vpc::KeyAction action, const std::vector<long>* text,
              std::vector<TermEvent>& out) {
    if (code == kMissing) return;
    CodeKey ck = keyForCode(uint32_t(code));
    if (ck.kind == CodeKind::Ignored) return;
    KeyReport r = ck.kind == CodeKind::Key ? keyReport(ck.key, mods, true, action)
                                           : charReport(char32_t(code), mods, true);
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
    if (release)
        m.kind = MouseReport::Kind::Release;
    else if ((cb & 3) == 3 || (cb & 32))
        m.kind = MouseReport::Kind::Motion;   // with the button held, or none
    else
        m.kind = MouseReport::Kind::Press;
    out.push_back(m);
}

// Drops each motion report of `events` from `from` on that the next
// event repeats: a motion with the same buttons and modifiers.
void coalesceMotion(std::vector<TermEvent>& events, size_t from) {
    auto motion = [](const TermEvent& e) {
        const auto* m = std::get_if<MouseReport>(&e);
        return m && m->kind == MouseReport::Kind::Motion ? m : nullptr;
    };
    size_t kept = from;
    for (size_t i = from; i < events.size(); ++i) {
        const MouseReport* m = motion(events[i]);
        const MouseReport* next = i + 1 < events.size() ? motion(events[i + 1]) : nullptr;
        if (m && next && next->button == m->button && next->mods == m->mods) continue;
        if (kept != i) events[kept] = std::move(events[i]);
        ++kept;
    }
    events.resize(kept);
}

void addAlt(std::vector<TermEvent>& events) {
    for (TermEvent& e : events)
        if (auto* k = std::get_if<KeyReport>(&e)) k->mods |= termmod::Alt;
}

}  // namespace

void InputDecoder::feed(std::string_view bytes, std::vector<TermEvent>& out) {
    const size_t from = out.size();
    buf_.append(bytes);
    decode(false, out);
    coalesceMotion(out, from);
}

void InputDecoder::flush(std::vector<TermEvent>& out) { decode(true, out); }

void InputDecoder::decode(bool timedOut, std::vector<TermEvent>& out) {
    size_t pos = 0;
    while (pos < buf_.size()) {
        std::string_view in = std::string_view(buf_).substr(pos);
        size_t used = 0;
        Parse r;
        if (paste_.active)
            r = parsePaste(in, timedOut, used, out);
        else if (in[0] == kEsc)
            r = parseEscape(in, timedOut, used, out);
        else
            r = parseText(in, timedOut, used, out);
        if (r == Parse::NeedMore) break;
        pos += std::max<size_t>(used, 1);
    }
    buf_.erase(0, std::min(pos, buf_.size()));
}

InputDecoder::Parse InputDecoder::parseText(std::string_view in, bool timedOut, size_t& used,
                                            std::vector<TermEvent>& out) {
    uint8_t b = uint8_t(in[0]);
    if (b < 0x20 || b == 0x7F) {
        used = 1;
        if (auto k = controlByteKey(b)) out.push_back(keyReport(k->key, k->mods, false));
        return Parse::Complete;
    }
    std::optional<char32_t> c;
    Parse r = utf8Char(in, timedOut, used, c);
    if (r == Parse::Complete && c) out.push_back(charReport(*c, 0, false));
    return r;
}

InputDecoder::Parse InputDecoder::parseEscape(std::string_view in, bool timedOut, size_t& used,
                                              std::vector<TermEvent>& out) {
    auto escKey = [&] {
        out.push_back(keyReport(vpc::Key::Esc, 0, false));
        used = 1;
        return Parse::Complete;
    };
    if (in.size() < 2) return timedOut ? escKey() : Parse::NeedMore;

    const char b1 = in[1];
    if (b1 == '[' || b1 == 'O') {
        Parse r = b1 == '[' ? parseCsi(in, used, out) : parseSs3(in, used, out);
        if (r == Parse::NotSequence || (r == Parse::NeedMore && timedOut && in.size() == 2)) {
            // ESC with '[' or 'O' that begins nothing: Alt and the character.
            out.push_back(charReport(char32_t(b1), termmod::Alt, false));
            used = 2;
            return Parse::Complete;
        }
        if (r == Parse::NeedMore && timedOut) {
            used = in.size();   // a sequence cut off for good: dropped
            return Parse::Complete;
        }
        return r;
    }
    if (b1 == kEsc) {
        // rxvt sends Alt with a cursor or function key as ESC and the key's
        // sequence; any other second ESC is a key of its own.
        if (in.size() < 3) return timedOut ? escKey() : Parse::NeedMore;
        if (in[2] != '[' && in[2] != 'O') return escKey();
        std::vector<TermEvent> inner;
        size_t innerUsed = 0;
        std::string_view rest = in.substr(1);
        Parse r = in[2] == '[' ? parseCsi(rest, innerUsed, inner) : parseSs3(rest, innerUsed, inner);
        if (r == Parse::NeedMore && !timedOut) return r;
        if (r != Parse::Complete) return escKey();
        addAlt(inner);
        out.insert(out.end(), inner.begin(), inner.end());
        used = innerUsed + 1;
        return Parse::Complete;
    }
    const uint8_t u1 = uint8_t(b1);
    if (u1 < 0x20 || u1 == 0x7F) {
        // Alt with a control key: ESC DEL is Alt-Backspace, ESC CR Alt-Enter.
        used = 2;
        if (auto k = controlByteKey(u1)) out.push_back(keyReport(k->key, k->mods | termmod::Alt, false));
        return Parse::Complete;
    }
    std::optional<char32_t> c;
    size_t charUsed = 0;
    Parse r = utf8Char(in.substr(1), timedOut, charUsed, c);
    if (r == Parse::NeedMore) return r;
    if (!c) return escKey();
    out.push_back(charReport(*c, termmod::Alt, false));
    used = 1 + charUsed;
    return Parse::Complete;
}

InputDecoder::Parse InputDecoder::parseCsi(std::string_view in, size_t& used, std::vector<TermEvent>& out) {
    if (in.size() < 3) return Parse::NeedMore;
    if (in[2] == '[') {
        // The Linux console's F1-F5.
        if (in.size() < 4) return Parse::NeedMore;
        auto key = linuxConsoleFKey(in[3]);
        if (!key) {
            // Another final byte: an unknown key of that form, dropped whole.
            used = (uint8_t(in[3]) >= 0x40 && uint8_t(in[3]) <= 0x7E) ? 4 : 3;
            return Parse::Complete;
        }
        out.push_back(keyReport(*key, 0, true));
        used = 4;
        return Parse::Complete;
    }
    if (in[2] == 'M') {
        // X10 mouse report: three bytes of button, column and row, each
        // offset by 32 (and the position by one more, being 1-based).
        if (in.size() < 6) return Parse::NeedMore;
        used = 6;
        const int cb = uint8_t(in[3]) - 32;
        const int x = uint8_t(in[4]) - 33, y = uint8_t(in[5]) - 33;
        if (cb < 0 || x < 0 || y < 0 || (cb & 64)) return Parse::Complete;
        MouseReport m;
        m.col = x;
        m.row = y;
        m.mods = mouseMods(cb);
        m.button = mouseButtonBit(cb & 3);
        // Bit 5: motion (low bits 3 with it: no button held); low bits 3
        // alone: a release, of which button X10 does not say.
        m.kind = (cb & 32)       ? MouseReport::Kind::Motion
                 : (cb & 3) == 3 ? MouseReport::Kind::Release
                                 : MouseReport::Kind::Press;
        out.push_back(m);
        return Parse::Complete;
    }

    size_t i = 2;
    char prefix = 0;
    if (std::string_view("<=>?").find(in[i]) != std::string_view::npos) prefix = in[i++];
    const size_t paramStart = i;
    size_t paramEnd = std::string_view::npos;
    char intermediate = 0;
    char final = 0;
    for (; i < in.size(); ++i) {
        if (i >= kMaxSequence) {
            // Longer than any report: skipped whole, to its final byte if
            // that is here, else as far as it goes.
            while (i < in.size() && uint8_t(in[i]) >= 0x20 && uint8_t(in[i]) < 0x40) ++i;
            used = (i < in.size() && uint8_t(in[i]) >= 0x40 && uint8_t(in[i]) <= 0x7E) ? i + 1 : i;
            return Parse::Complete;
        }
        const uint8_t c = uint8_t(in[i]);
        if ((c >= '0' && c <= '9') || c == ';' || c == ':') {
            if (intermediate) break;   // parameters after an intermediate: malformed
            continue;
        }
        if (paramEnd == std::string_view::npos) paramEnd = i;
        if (c == '$' && !prefix) {
            final = '$';   // rxvt's Shift with a "CSI n ~" key
            break;
        }
        if (c >= 0x20 && c <= 0x2F) {
            intermediate = char(c);
            continue;
        }
        if (c >= 0x40 && c <= 0x7E) {
            final = char(c);
            break;
        }
        break;   // a control byte, ESC or non-ASCII byte inside: malformed
    }
    if (i >= in.size()) return Parse::NeedMore;
    if (!final) {
        used = i;   // dropped up to the byte that broke it, which is read afresh
        return Parse::Complete;
    }
    used = i + 1;
    if (intermediate) return Parse::Complete;   // not a report we know
    const Params p = parseParams(in.substr(paramStart, paramEnd - paramStart));

    if (prefix == '<') {
        if (final == 'M' || final == 'm') pushSgrMouse(p, final == 'm', out);
        return Parse::Complete;
    }
    if (prefix == '?') {
        if (final == 'u') out.push_back(KittyFlagsReply{unsigned(std::max(0L, param(p, 0, 0, 0)))});
        if (final == 'c') out.push_back(DeviceAttributesReply{});
        return Parse::Complete;
    }
    if (prefix) return Parse::Complete;

    const uint8_t mods = modsFromParam(param(p, 1, 0, 1));
    const vpc::KeyAction action = actionFromEvent(param(p, 1, 1, 1));
    switch (final) {
        case 'u': {
            // The kitty protocol: "CSI code[:alternates] ; mods[:event] ; text u".
            pushCode(param(p, 0, 0, kMissing), mods, action, p.size() > 2 ? &p[2] : nullptr, out);
            return Parse::Complete;
        }
        case '~': {
            const long n = param(p, 0, 0, kMissing);
            if (n == 27) {
                // modifyOtherKeys: "CSI 27 ; mods ; code ~".
                pushCode(param(p, 2, 0, kMissing), mods, vpc::KeyAction::Press, nullptr, out);
            } else if (n == 200) {
                paste_ = PasteState{};
                paste_.active = true;
                out.push_back(PasteStart{});
            } else if (auto form = tildeKey(int(n))) {
                out.push_back(keyReport(form->key, uint8_t(mods | form->mods), true, action));
            }
            return Parse::Complete;
        }
        case '$':
        case '^':
        case '@': {
            // rxvt: the editing block and function keys with Shift ($),
            // Ctrl (^) or both (@).
            const uint8_t rxvtMods = final == '$'   ? termmod::Shift
                                     : final == '^' ? termmod::Ctrl
                                                    : uint8_t(termmod::Ctrl | termmod::Shift);
            if (auto form = tildeKey(int(param(p, 0, 0, kMissing))))
                out.push_back(keyReport(form->key, uint8_t(rxvtMods | form->mods), true));
            return Parse::Complete;
        }
        case 'R': {
            // "CSI R" and "CSI 1 ; mods R" are F3; any other form is a
            // cursor position report, which is never asked for.
            const bool bare = p.size() == 1 && p[0].size() == 1 && p[0][0] == kMissing;
            if (!bare && !(param(p, 0, 0, 1) == 1 && p.size() >= 2 && mods != 0)) return Parse::Complete;
            break;
        }
        default:
            break;
    }
    if (auto form = csiFinalKey(final)) out.push_back(keyReport(form->key, uint8_t(mods | form->mods), true, action));
    return Parse::Complete;
}

InputDecoder::Parse InputDecoder::parseSs3(std::string_view in, size_t& used, std::vector<TermEvent>& out) {
    // "SS3 X", in old xterms also with the modifier between: "SS3 5 A".
    size_t i = 2;
    while (i < in.size() && i < kMaxSequence && ((in[i] >= '0' && in[i] <= '9') || in[i] == ';')) ++i;
    if (i >= in.size()) return Parse::NeedMore;
    auto form = ss3Key(in[i]);
    if (!form) {
        // A final byte no PC key has (the keypad's "=" and "," of some
        // terminals): a key of its own, dropped whole.
        if (uint8_t(in[i]) >= 0x40 && uint8_t(in[i]) <= 0x7E) {
            used = i + 1;
            return Parse::Complete;
        }
        if (i == 2) return Parse::NotSequence;
        used = i;
        return Parse::Complete;
    }
    const Params p = parseParams(in.substr(2, i - 2));
    const uint8_t mods = i == 2 ? 0 : modsFromParam(p.back().back());
    out.push_back(keyReport(form->key, uint8_t(mods | form->mods), true));
    used = i + 1;
    return Parse::Complete;
}

InputDecoder::Parse InputDecoder::parsePaste(std::string_view in, bool timedOut, size_t& used,
                                             std::vector<TermEvent>& out) {
    auto emit = [&](KeyReport r) {
        if (paste_.chars >= kMaxPasteChars) {
            paste_.truncated = true;
            return;
        }
        ++paste_.chars;
        out.push_back(std::move(r));
    };
    const uint8_t b = uint8_t(in[0]);
    const bool afterCr = paste_.afterCr;
    paste_.afterCr = false;
    used = 1;
    if (b == uint8_t(kEsc)) {
        if (in.substr(0, kPasteEndMarker.size()) == kPasteEndMarker) {
            out.push_back(PasteEnd{paste_.truncated});
            paste_ = PasteState{};
            used = kPasteEndMarker.size();
            return Parse::Complete;
        }
        if (in.size() < kPasteEndMarker.size() && kPasteEndMarker.substr(0, in.size()) == in) {
            if (!timedOut) {
                paste_.afterCr = afterCr;
                return Parse::NeedMore;
            }
            used = in.size();
        }
        return Parse::Complete;   // an ESC in pasted text is dropped, never obeyed
    }
    if (b == '\r' || b == '\n') {
        // CR, LF and CR LF each end one line.
        if (!(b == '\n' && afterCr)) emit(keyReport(vpc::Key::Enter, 0, false));
        paste_.afterCr = b == '\r';
        return Parse::Complete;
    }
    if (b == '\t') {
        emit(keyReport(vpc::Key::Tab, 0, false));
        return Parse::Complete;
    }
    if (b < 0x20 || b == 0x7F) return Parse::Complete;   // other control bytes: dropped
    std::optional<char32_t> c;
    Parse r = utf8Char(in, timedOut, used, c);
    if (r == Parse::NeedMore) paste_.afterCr = afterCr;
    if (r == Parse::Complete && c) emit(charReport(*c, 0, false));
    return r;
}

}  // namespace terminal

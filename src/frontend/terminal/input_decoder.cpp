// The terminal input decoder; see input_decoder.h.
#include "frontend/terminal/input_decoder.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "frontend/terminal/key_tables.h"
#include "platform/cp437.h"

namespace terminal {

namespace {

// Decodes buffered terminal bytes into events by trying the front of buf_ again and again until it
// is empty or needs more. decode() picks a handler for each attempt: a skip under way comes first,
// then an open paste, then an escape, then plain text. A handler reports how many bytes it used
// and whether it must wait; state that outlives an attempt sits in skip_, string_ and paste_.
// feed() waits for missing bytes, while flush() runs the same loop with timedOut set, which forces
// every doubtful case to a decision.
constexpr char kEsc = 0x1B;
constexpr char kBel = 0x07;
constexpr std::string_view kPasteEndMarker = "\x1b[201~";
constexpr std::string_view kStatusValid = "1$r";
constexpr std::string_view kStatusInvalid = "0$r";

// Bytes from 0x80 up are not control bytes here; they go on to the UTF-8 reading.
bool isControl(uint8_t b) { return b < 0x20 || b == 0x7F; }

// One UTF-8 character at the front of `in`.  Complete with `c` set, or
// complete without a character (a broken byte to drop, `used` 1), or
// need more.
InputDecoder::Parse utf8Char(std::string_view in, bool timedOut, size_t& used, std::optional<char32_t>& c) {
    using Kind = vpc::cp437::Utf8Front::Kind;
    const vpc::cp437::Utf8Front f = vpc::cp437::utf8Front(in);
    c.reset();
    // `used` is left alone here, so callers must have it at 0, or put it back, for the bytes to
    // stay buffered. After a timeout a cut-off character falls through and loses one byte per
    // attempt.
    if (f.kind == Kind::Incomplete && !timedOut) return InputDecoder::Parse::NeedMore;
    if (f.kind == Kind::Char) {
        c = f.c;
        used = f.length;
    } else {
        used = 1;
    }
    return InputDecoder::Parse::Complete;
}

KeyReport keyReport(vpc::Key key, uint8_t mods) {
    KeyReport r;
    r.key = key;
    r.mods = mods;
    return r;
}

KeyReport charReport(char32_t ch, uint8_t mods) {
    KeyReport r;
    r.ch = ch;
    r.mods = mods;
    return r;
}

void addAlt(std::vector<TermEvent>& events) {
    for (TermEvent& e : events)
        if (auto* k = std::get_if<KeyReport>(&e)) k->mods |= termmod::Alt;
}

}  // namespace

// Compacts in place, keeping the last report of each run: motion, motion, press, motion becomes
// motion, press, motion. Position is not compared, since the newer one replaces the older. `kept`
// never passes i, so events[i + 1] is still unmoved when it is looked at.
void coalesceMotion(std::vector<TermEvent>& events, size_t from) {
    auto motion = [](const TermEvent& e) {
        const auto* m = std::get_if<MouseReport>(&e);
        return m && m->kind == MouseReport::Kind::Motion ? m : nullptr;
    };
    size_t kept = from;
    for (size_t i = from; i < events.size(); ++i) {
        const MouseReport* m = motion(events[i]);
        const MouseReport* next = i + 1 < events.size() ? motion(events[i + 1]) : nullptr;
        if (m && next && next->button == m->button && next->mods == m->mods && next->suspect == m->suspect) continue;
        if (kept != i) events[kept] = std::move(events[i]);
        ++kept;
    }
    events.resize(kept);
}

void InputDecoder::feed(std::string_view bytes, std::vector<TermEvent>& out) {
    // Events the caller already had in `out` are not merged with those of this read.
    const size_t from = out.size();
    buf_.append(bytes);
    decode(false, out);
    coalesceMotion(out, from);
}

void InputDecoder::flush(std::vector<TermEvent>& out) { decode(true, out); }

void InputDecoder::decode(bool timedOut, std::vector<TermEvent>& out) {
    size_t pos = 0;
    while (pos < buf_.size()) {
        // The view points into buf_, which is why the used bytes are erased only after the loop.
        std::string_view in = std::string_view(buf_).substr(pos);
        size_t used = 0;
        Parse r = Parse::Complete;
        const Skip skipBefore = skip_;
        if (skip_ == Skip::Sequence)
            skipSequence(in, used);
        else if (skip_ == Skip::String)
            r = skipString(in, timedOut, used, out);
        else if (paste_.active)
            r = parsePaste(in, timedOut, used, out);
        else if (in[0] == kEsc)
            r = parseEscape(in, timedOut, used, out);
        else
            r = parseText(in, timedOut, used, out);
        // Ending a skip may use nothing (the byte that ended it is read
        // afresh); anything else makes progress or waits.
        if (used == 0 && r == Parse::Complete && skip_ == skipBefore) used = 1;
        // Added before the NeedMore test because skipString() can use bytes and still wait: those
        // already copied to string_.kept must not be read a second time.
        pos += used;
        if (r == Parse::NeedMore) break;
    }
    buf_.erase(0, std::min(pos, buf_.size()));
    if (timedOut && skip_ != Skip::None) {
        // Cut off for good: dropped.
        skip_ = Skip::None;
        string_ = StringState{};
    }
}

InputDecoder::Parse InputDecoder::parseText(std::string_view in, bool timedOut, size_t& used,
                                            std::vector<TermEvent>& out) {
    uint8_t b = uint8_t(in[0]);
    if (isControl(b)) {
        used = 1;
        // A control byte that stands for no key is used up without a report.
        if (auto k = controlByteKey(b)) out.push_back(keyReport(k->key, k->mods));
        return Parse::Complete;
    }
    std::optional<char32_t> c;
    Parse r = utf8Char(in, timedOut, used, c);
    if (r == Parse::Complete && c) out.push_back(charReport(*c, 0));
    return r;
}

// Needs at least three bytes in `in`. Only two are used, so the third is still to come through
// skipString(): for "ESC P 1 $ r" the kept text begins with "1$r", the prefix endString() looks
// for.
bool InputDecoder::startString(std::string_view in, size_t& used) {
    const char b1 = in[1], b2 = in[2];
    const bool osc = b1 == ']' && b2 >= '0' && b2 <= '9';
    const bool dcs = b1 == 'P' && uint8_t(b2) >= 0x20 && uint8_t(b2) <= 0x3F;
    if (!osc && !dcs) return false;
    skip_ = Skip::String;
    string_ = StringState{};
    string_.dcs = dcs;
    used = 2;
    return true;
}

InputDecoder::Parse InputDecoder::parseEscape(std::string_view in, bool timedOut, size_t& used,
                                              std::vector<TermEvent>& out) {
    // Uses the ESC alone, so whatever follows it is decoded on its own.
    auto escKey = [&] {
        out.push_back(keyReport(vpc::Key::Esc, 0));
        used = 1;
        return Parse::Complete;
    };
    auto altChar = [&](char c) {
        out.push_back(charReport(char32_t(c), termmod::Alt));
        used = 2;
        return Parse::Complete;
    };
    if (in.size() < 2) return timedOut ? escKey() : Parse::NeedMore;

    const char b1 = in[1];
    if (b1 == '[' || b1 == 'O') {
        const ScannedSequence s = b1 == '[' ? scanCsi(in) : scanSs3(in);
        switch (s.scan) {
            case SequenceScan::Complete: {
                const size_t before = out.size();
                if (b1 == '[')
                    decodeCsi(in.substr(0, s.length), out);
                else
                    decodeSs3(in.substr(0, s.length), out);
                // The size test matters: when the sequence made no event, out.back() may be an
                // older one, or `out` may be empty.
                if (out.size() > before && std::holds_alternative<PasteStart>(out.back())) {
                    paste_ = PasteState{};
                    paste_.active = true;
                }
                used = s.length;
                return Parse::Complete;
            }
            case SequenceScan::NeedMore:
                if (!timedOut) return Parse::NeedMore;
                // ESC with '[' or 'O' alone is Alt and the character; a
                // longer sequence cut off for good is dropped.
                if (in.size() == 2) return altChar(b1);
                used = in.size();
                return Parse::Complete;
            case SequenceScan::TooLong:
                // The final byte has not been seen yet; skipSequence() takes the rest, over as
                // many reads as it needs.
                skip_ = Skip::Sequence;
                used = s.length;
                return Parse::Complete;
            case SequenceScan::Broken:
                used = s.length;
                return Parse::Complete;
            case SequenceScan::NotSequence:
                return altChar(b1);
        }
    }
    if (b1 == ']' || b1 == 'P') {
        // The third byte tells a control string from Alt with ']' or 'P', so the decision waits
        // for it.
        if (in.size() < 3) return timedOut ? altChar(b1) : Parse::NeedMore;
        if (startString(in, used)) return Parse::Complete;
        return altChar(b1);
    }
    if (b1 == kEsc) {
        // rxvt sends Alt with a cursor or function key as ESC and the key's
        // sequence; any other second ESC is a key of its own.
        if (in.size() < 3) return timedOut ? escKey() : Parse::NeedMore;
        if (in[2] != '[' && in[2] != 'O') return escKey();
        Parse r = parseAltSequence(in, timedOut, used, out);
        // At a timeout "ESC ESC [" comes out as the Esc key, and the next attempt reads the
        // remaining "ESC [" as Alt-[.
        return used == 0 && r == Parse::Complete ? escKey() : r;
    }
    const uint8_t u1 = uint8_t(b1);
    if (isControl(u1)) {
        // Alt with a control key: ESC DEL is Alt-Backspace, ESC CR Alt-Enter.
        used = 2;
        if (auto k = controlByteKey(u1)) out.push_back(keyReport(k->key, uint8_t(k->mods | termmod::Alt)));
        return Parse::Complete;
    }
    std::optional<char32_t> c;
    size_t charUsed = 0;
    Parse r = utf8Char(in.substr(1), timedOut, charUsed, c);
    if (r == Parse::NeedMore) return r;
    // The broken byte is not used here; the next attempt reads it as text and drops it.
    if (!c) return escKey();
    out.push_back(charReport(*c, termmod::Alt));
    // One for the ESC: Alt with a two-byte character uses 3.
    used = 1 + charUsed;
    return Parse::Complete;
}

InputDecoder::Parse InputDecoder::parseAltSequence(std::string_view in, bool timedOut, size_t& used,
                                                   std::vector<TermEvent>& out) {
    // "ESC ESC [ ..." or "ESC ESC O ...": used stays 0 when the second ESC
    // begins nothing, so the first is the Esc key.
    const std::string_view rest = in.substr(1);
    const ScannedSequence s = rest[1] == '[' ? scanCsi(rest) : scanSs3(rest);
    if (s.scan == SequenceScan::NeedMore && !timedOut) return Parse::NeedMore;
    if (s.scan == SequenceScan::TooLong) {
        skip_ = Skip::Sequence;
        used = 1 + s.length;
    } else if (s.scan == SequenceScan::Complete) {
        // Decoded into a list of its own so that addAlt() cannot touch events already in `out`.
        std::vector<TermEvent> inner;
        if (rest[1] == '[')
            decodeCsi(rest.substr(0, s.length), inner);
        else
            decodeSs3(rest.substr(0, s.length), inner);
        // Only keys take Alt: a paste or an answer is none of its business.
        inner.erase(std::remove_if(inner.begin(), inner.end(),
                                   [](const TermEvent& e) { return !std::holds_alternative<KeyReport>(e); }),
                    inner.end());
        addAlt(inner);
        out.insert(out.end(), inner.begin(), inner.end());
        used = 1 + s.length;
    }
    return Parse::Complete;
}

void InputDecoder::skipSequence(std::string_view in, size_t& used) {
    // Parameter and intermediate bytes belong to the sequence, a final
    // byte ends it; anything else ends it too and is read afresh.
    for (size_t i = 0; i < in.size(); ++i) {
        const uint8_t c = uint8_t(in[i]);
        if (c >= 0x20 && c <= 0x3F) continue;
        skip_ = Skip::None;
        // Skipping "5;7mx" uses 4 bytes and leaves the x. An ESC at the front uses 0, which
        // decode() accepts because skip_ has changed.
        used = (c >= 0x40 && c <= 0x7E) ? i + 1 : i;
        return;
    }
    // skip_ stays set, so the next read goes on skipping.
    used = in.size();
}

InputDecoder::Parse InputDecoder::skipString(std::string_view in, bool timedOut, size_t& used,
                                             std::vector<TermEvent>& out) {
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        // BEL and ESC must be tested before isControl(), which is true of both and would give the
        // string up as unterminated.
        if (c == kBel) {
            used = i + 1;
            endString(true, out);
            return Parse::Complete;
        }
        if (c == kEsc) {
            if (i + 1 >= in.size()) {
                // ST may be cut off after its ESC; at the timeout the ESC
                // goes with the string.
                used = timedOut ? i + 1 : i;
                return timedOut ? Parse::Complete : Parse::NeedMore;
            }
            // Any other byte after the ESC ends the string without a report, and the ESC is left
            // to start something new.
            const bool st = in[i + 1] == '\\';
            used = st ? i + 2 : i;
            endString(st, out);
            return Parse::Complete;
        }
        if (isControl(uint8_t(c))) {
            used = i;
            endString(false, out);
            return Parse::Complete;
        }
        // The limit of 64 counts the three-byte prefix, leaving 61 for the setting. One byte more
        // marks the string overlong, and endString() then reports nothing instead of a shortened
        // answer.
        if (string_.kept.size() < kMaxStatusString)
            string_.kept += c;
        else
            string_.overlong = true;
    }
    used = in.size();
    return Parse::Complete;
}

void InputDecoder::endString(bool terminated, std::vector<TermEvent>& out) {
    const std::string_view s = string_.kept;
    if (terminated && string_.dcs && !string_.overlong) {
        std::optional<StatusReply> reply;
        if (s.starts_with(kStatusValid)) reply = StatusReply::of(true, s.substr(kStatusValid.size()));
        if (s.starts_with(kStatusInvalid)) reply = StatusReply::of(false, s.substr(kStatusInvalid.size()));
        if (reply) out.push_back(*reply);
    }
    skip_ = Skip::None;
    // Reset last, because `s` is a view of string_.kept.
    string_ = StringState{};
}

InputDecoder::Parse InputDecoder::parsePaste(std::string_view in, bool timedOut, size_t& used,
                                             std::vector<TermEvent>& out) {
    const uint8_t b = uint8_t(in[0]);
    if (b == uint8_t(kEsc)) return parsePasteEscape(in, timedOut, used, out);
    auto emit = [&](KeyReport r) {
        // Enter and Tab count as characters too. Past the limit bytes are still read, so the end
        // marker is found, and PasteEnd carries the truncated flag.
        if (paste_.chars >= kMaxPasteChars) {
            paste_.truncated = true;
            return;
        }
        ++paste_.chars;
        out.push_back(std::move(r));
    };
    // Cleared for every byte but an ESC, so only an LF right after the CR is swallowed: CR LF LF
    // gives two Enters. An escape sequence dropped between CR and LF leaves them one line end.
    const bool afterCr = std::exchange(paste_.afterCr, false);
    used = 1;
    if (b == '\r' || b == '\n') {
        // CR, LF and CR LF each end one line.
        if (!(b == '\n' && afterCr)) emit(keyReport(vpc::Key::Enter, 0));
        paste_.afterCr = b == '\r';
        return Parse::Complete;
    }
    if (b == '\t') {
        emit(keyReport(vpc::Key::Tab, 0));
        return Parse::Complete;
    }
    if (isControl(b)) return Parse::Complete;   // other control bytes: dropped
    std::optional<char32_t> c;
    Parse r = utf8Char(in, timedOut, used, c);
    if (r == Parse::NeedMore) {
        // The same bytes are read again later, so both the flag and `used`, already set to 1
        // above, go back to what they were.
        paste_.afterCr = afterCr;
        used = 0;
    }
    if (r == Parse::Complete && c) emit(charReport(*c, 0));
    return r;
}

InputDecoder::Parse InputDecoder::parsePasteEscape(std::string_view in, bool timedOut, size_t& used,
                                                   std::vector<TermEvent>& out) {
    // An escape sequence in pasted text is dropped whole, never obeyed;
    // only the end marker means something.
    if (in.size() < 2) {
        if (!timedOut) return Parse::NeedMore;
        used = 1;
        return Parse::Complete;
    }
    const char b1 = in[1];
    if (b1 == '[' || b1 == 'O') {
        const ScannedSequence s = b1 == '[' ? scanCsi(in) : scanSs3(in);
        switch (s.scan) {
            case SequenceScan::Complete:
                used = s.length;
                // The whole sequence must equal the marker; any other complete one is dropped by
                // the same `used`.
                if (in.substr(0, s.length) == kPasteEndMarker) {
                    // Built before the reset, which clears `truncated` along with `active`.
                    out.push_back(PasteEnd{paste_.truncated});
                    paste_ = PasteState{};
                }
                return Parse::Complete;
            case SequenceScan::NeedMore:
                if (!timedOut) return Parse::NeedMore;
                used = in.size();
                return Parse::Complete;
            case SequenceScan::TooLong:
                // paste_ stays active: decode() handles the skip first and then returns to the
                // paste.
                skip_ = Skip::Sequence;
                used = s.length;
                return Parse::Complete;
            case SequenceScan::Broken:
                used = s.length;
                return Parse::Complete;
            case SequenceScan::NotSequence:
                used = 2;
                return Parse::Complete;
        }
    }
    if (b1 == ']' || b1 == 'P') {
        if (in.size() < 3 && !timedOut) return Parse::NeedMore;
        // When no control string starts, control falls to the end of the function, which drops the
        // ESC and this character.
        if (in.size() >= 3 && startString(in, used)) return Parse::Complete;
    }
    // ESC and a control byte (or another ESC): the ESC alone is dropped
    // and the byte read afresh, so a line end after it still counts.
    if (isControl(uint8_t(b1))) {
        used = 1;
        return Parse::Complete;
    }
    // ESC and a character (Alt with it): both dropped.
    std::optional<char32_t> c;
    size_t charUsed = 0;
    // `used` is still 0 here, so the ESC stays buffered together with the cut-off character.
    if (utf8Char(in.substr(1), timedOut, charUsed, c) == Parse::NeedMore) return Parse::NeedMore;
    used = 1 + charUsed;
    return Parse::Complete;
}

}  // namespace terminal

// Terminal feature detection; see feature_probe.h.
#include "frontend/terminal/feature_probe.h"

#include <algorithm>
#include <vector>

namespace terminal {

// Gathers what the terminal answers to its start-up queries into three flags, and judges its name
// and colour variables by plain prefix or equality tests. startupQueries() gives the bytes to
// send; the decoded events then go through take(), which claims answers and leaves input to the
// caller. The flags are only ever set here, so an answer that repeats or comes late takes nothing
// back.
bool FeatureProbe::take(const TermEvent& event) {
    if (std::holds_alternative<KittyFlagsReply>(event)) {
        kitty_ = true;
        return true;
    }
    if (const auto* status = std::get_if<StatusReply>(&event)) {
        if (status->valid && reportsDirectColour(status->setting())) directColour_ = true;
        return true;
    }
    if (std::holds_alternative<DeviceAttributesReply>(event)) {
        complete_ = true;
        return true;
    }
    return false;
}

bool isLinuxConsoleName(std::string_view term) { return term == "linux" || term.starts_with("linux-"); }

bool isRxvtName(std::string_view term) { return term.starts_with("rxvt"); }

bool erasesInBackground(std::string_view term) { return !term.starts_with("screen"); }

bool isTrueColor(std::string_view colorTerm) { return colorTerm == "truecolor" || colorTerm == "24bit"; }

bool reportsDirectColour(std::string_view sgr) {
    // Parameters are separated by ';', a colour's own parts by ':' (the
    // ITU form, "48:2::1:2:3") or, in the older form, by ';' as well
    // ("48;2;1;2;3", "38;5;16"), whose parts are then skipped.
    if (sgr.ends_with('m')) sgr.remove_suffix(1);
    std::vector<std::string_view> params;
    // The loop runs while at <= size, so an empty string or a trailing ';' still yields an empty
    // last parameter.
    for (size_t at = 0; at <= sgr.size();) {
        const size_t end = std::min(sgr.find(';', at), sgr.size());
        params.push_back(sgr.substr(at, end - at));
        at = end + 1;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string_view p = params[i];
        if (p.starts_with("48:2:")) return true;
        if ((p == "38" || p == "48") && i + 1 < params.size()) {
            if (params[i + 1] == "2") {
                if (p == "48") return true;
                // With ++i this passes five parameters, "38;2;r;g;b"; the palette form below
                // passes three. Without the skip, "38;5;48;2" would read palette index 48 and the
                // 2 after it as a direct background.
                i += 4;
            } else if (params[i + 1] == "5") {
                i += 2;
            }
        }
    }
    return false;
}

std::string startupQueries(std::string_view term) {
    if (isLinuxConsoleName(term)) return {};
    std::string q;
    // Sent first, so that its answer is in before the one that completes the probe.
    if (!term.starts_with("screen")) q += kDirectColourQuery;
    return q + std::string(kFeatureQuery);
}

}  // namespace terminal

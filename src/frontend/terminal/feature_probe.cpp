// Terminal feature detection; see feature_probe.h.
#include "frontend/terminal/feature_probe.h"

namespace terminal {

bool FeatureProbe::take(const TermEvent& event) {
    if (std::holds_alternative<KittyFlagsReply>(event)) {
        kitty_ = true;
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

bool isTrueColor(std::string_view colorTerm) { return colorTerm == "truecolor" || colorTerm == "24bit"; }

}  // namespace terminal

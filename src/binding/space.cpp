// The program's data space; see space.h.
#include "binding/space.h"

namespace bind {

void Space::fail(const RunTimeError& e) const {
    if (!handler_) throw e;
    handler_(e);
}

VarRef Space::neutral(Kind kind, uint32_t bytes) const {
    if (bytes == 0) bytes = 1;
    if (bytes > neutralBytes_) throw CallAbandoned{};
    // All neutral variables share the one area at neutralAt_, so each call overwrites what was
    // written through an earlier one.
    m_->fill(neutralAt_, kind == Kind::String ? ' ' : 0, bytes);
    return VarRef{kind, neutralAt_, uint16_t(bytes)};
}

}  // namespace bind

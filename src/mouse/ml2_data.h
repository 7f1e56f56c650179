// The module data of ML2.BIN: one group per concern, in the module's own
// memory.
#pragma once

#include "mouse/ml2_driver_data.h"
#include "mouse/ml2_hot_data.h"
#include "mouse/ml2_key_data.h"

namespace mouse {

struct Ml2Data : bind::Group<Ml2Data> {
    using Group::Group;
    DriverData DRIVER{this};
    HotData HOT{this};
    KeyData KEYS{this};
};

}  // namespace mouse

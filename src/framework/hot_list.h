// A screen's hot list seen as a table: 6-byte zone records (row, column,
// kind, class, height, width), numbered from 1 in list order.  The
// procedures get it by address, as the bytes of whatever variable holds
// it; a partial record at the end is no zone.
#pragma once

#include <cstdint>

#include "binding/variable.h"
#include "platform/core/memory.h"

namespace framework {

enum class Zone { Row = 1, Col, Kind, Class, Height, Width };

class HotTable {
public:
    HotTable(const vpc::Memory& m, const bind::VarRef& v) : m_(m), addr_(v.addr), count_(v.size / 6) {}
    int count() const { return count_; }
    bool has(int record) const { return record >= 1 && record <= count_; }
    int operator()(int record, Zone z) const { return m_.read8(addr_ + uint32_t(record - 1) * 6 + uint32_t(z) - 1); }

private:
    const vpc::Memory& m_;
    uint32_t addr_;
    int count_;
};

}  // namespace framework

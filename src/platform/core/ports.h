// I/O ports of the virtual PC.  A device claims a range of ports; reads
// of unclaimed ports return FFh and writes to them are ignored, as on an
// ISA bus with nothing behind the address.
#pragma once

#include <cstdint>
#include <vector>

namespace vpc {

class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual uint8_t in(uint16_t port) = 0;
    virtual void out(uint16_t port, uint8_t value) = 0;
};

class PortBus {
public:
    PortBus() : devices_(kPorts, nullptr) {}
    static constexpr unsigned kPorts = 0x400;   // the ISA range PCs decode

    void attach(uint16_t first, uint16_t count, PortDevice* device) {
        for (unsigned p = first; p < unsigned(first) + count && p < kPorts; ++p) devices_[p] = device;
    }
    uint8_t in(uint16_t port) const {
        PortDevice* d = port < kPorts ? devices_[port] : nullptr;
        return d ? d->in(port) : 0xFF;
    }
    void out(uint16_t port, uint8_t value) const {
        if (PortDevice* d = port < kPorts ? devices_[port] : nullptr) d->out(port, value);
    }

private:
    std::vector<PortDevice*> devices_;
};

}  // namespace vpc

#pragma once

#include <string_view>

namespace quorvane {

// What a static address box holds.
enum class StaticAddressRole { Device, Gateway, Netmask };

// Whether a board set to a static address can work with this value in this role; a board
// given one it cannot use drops off the network until it is reset by hand. The device's
// address is no "this network" (0.0.0.0/8), loopback, multicast or limited broadcast address;
// the gateway no loopback, multicast or limited broadcast address (0.0.0.0 is "no router");
// the mask a run of ones from the top, neither none nor all. Leading zeros are read as decimal,
// as the address boxes show them. A text that is not four numbers 0..255 is never usable.
bool IsUsableStatic(StaticAddressRole role, std::string_view dotted);

}  // namespace quorvane

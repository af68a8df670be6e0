/*
 * Keeps one bit per Fault in a process-wide bitset: arming sets its bit, clearing resets every
 * bit, and a check tests one bit.
 */
#include "platform/fault_injection.h"

#include <bitset>

namespace plat {
namespace {
std::bitset<static_cast<std::size_t>(Fault::Count)> g_faults;
}

void ArmFault(Fault fault) { g_faults.set(static_cast<std::size_t>(fault)); }
void ClearFaults() { g_faults.reset(); }
bool FaultArmed(Fault fault) { return g_faults.test(static_cast<std::size_t>(fault)); }

}  // namespace plat

#pragma once
// The hourglass is one application-wide state, not a stack: setting it twice and
// clearing it once leaves the normal pointer.
namespace BusyPointer {
void set();
void clear();
bool isSet();
}  // namespace BusyPointer

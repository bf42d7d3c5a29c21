#pragma once
// The hourglass is one application-wide state, not a stack: setting it twice and
// clearing it once leaves the normal pointer.
//
// Code sets it through a WaitCursor held for the span of the work, so that no way
// out (a return, an exception) leaves the hourglass behind:
//
//   const WaitCursor busy;
//   ...work...
//
// Since the pointer is a state, the end of an inner WaitCursor clears it for an
// outer one too, as paired calls always did.
namespace BusyPointer {
void set();
void clear();
bool isSet();
}  // namespace BusyPointer

// The hourglass for as long as the object lives; the destructor never throws.
class WaitCursor {
public:
    WaitCursor() { BusyPointer::set(); }
    ~WaitCursor() { BusyPointer::clear(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The normal pointer for a pause in the middle of waiting work (a question the
// user answers), the hourglass again after it.
class NormalCursor {
public:
    NormalCursor() { BusyPointer::clear(); }
    ~NormalCursor() { BusyPointer::set(); }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;
};

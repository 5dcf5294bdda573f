#pragma once
// What the layers from dial up may reach: make's, and what the dialer keeps between calls.
#include "dial/dialer.h"
#include "make/make_scope.h"

namespace quelt {

struct DialScope : MakeScope {
  using MakeScope::MakeScope;

  DialerState dialer;
};

}  // namespace quelt

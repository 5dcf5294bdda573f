/*
 * Passes a bell when none has sounded yet or a quarter second has gone since the last; a refused
 * bell leaves last_ alone, so a steady stream still sounds.
 */
#include "call_screen/bell_pacer.h"

#include "platform/clock.h"

namespace quelt {

bool BellPacer::Ring(double now) {
  if (last_ && SecondsBetween(*last_, now) < kGapSeconds) return false;
  last_ = now;
  return true;
}

}  // namespace quelt

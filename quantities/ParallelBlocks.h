// Sharing a run of independent states out among worker threads, each with its own calculator (the
// engine's objects keep scratch state and must not be shared between threads).
#pragma once

#include "engine/MoistAirCalculator.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

namespace quantities {

/// The work on items [begin, end) with the calculator of the thread doing it.
using BlockWork = std::function<void(MoistAirCalculator& calculator, std::size_t begin, std::size_t end)>;

/// Does items [0, count) in blocks of `block` items on up to `workers` threads, the calling thread
/// being one of them; calculators holds one calculator per worker (at least `workers`). Blocks are
/// handed out through an atomic counter, since states differ widely in cost (a wet-bulb input
/// costs many nested iterations, a state out of range almost nothing). poll, when given, is called
/// on the calling thread between its blocks; returning true stops every worker at its next block.
/// An exception in any worker (memory running out) stops the others; all are joined before the
/// first exception is thrown again on the calling thread. A worker that cannot be started leaves
/// its share to the others.
void ComputeInBlocks(std::size_t count, std::size_t block,
                     std::span<const std::unique_ptr<MoistAirCalculator>> calculators, unsigned workers,
                     const BlockWork& work, const std::function<bool()>& poll = {});

} // namespace quantities

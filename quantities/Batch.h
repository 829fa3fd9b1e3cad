// Batch mode: states from a CSV stream, computed on all cores, results in input order.
//
// Rows are read in chunks of at most a fixed number of lines and of bytes, and a line is held only
// up to kMaxLineBytes, so memory stays bounded however long the input or its lines are. Each chunk is shared
// out among the workers, each with its own MoistAirCalculator (the engine's objects keep scratch state and
// must not be shared between threads), and its results are handed on in input order before the next chunk is
// read.
#pragma once

#include "quantities/BatchInput.h"
#include "quantities/Solve.h"

#include <functional>
#include <istream>
#include <ostream>
#include <span>
#include <string>

namespace quantities {

/// One data row after computing it.
struct BatchRow {
    long line = 0;      ///< line number in the input, the header being line 1
    std::string input;  ///< the line's text (read by the workers, then cleared)
    StateResult result; ///< ok false: result.error says why (bad field or rejected input)
    std::string text;   ///< the row's output, written by the formatter
    bool blank = false; ///< the line held nothing but blanks (a failed row in the batch's output)
    /// A blank line just before a later section's header: it separates the sections and is no
    /// row (not computed, not counted, not failed; ok is false and error empty).
    bool separator = false;
};

struct BatchSettings {
    bool english = false; ///< English units (the header's units may also select them)
    unsigned threads = 0; ///< workers; 0: one per CPU this process may run on
    std::size_t chunkRows = 4096;
    std::size_t chunkBytes =
        4u << 20;          ///< input bytes of one chunk (a chunk ends after the line that passes it)
    bool progress = false; ///< report progress on the error stream once the run is long
};

struct BatchCallbacks {
    /// Called after the header was read and understood, and again for each later section's header
    /// (after the rows before it were consumed).
    std::function<void(const BatchHeader&)> onHeader;
    /// Called on worker threads for each row after its computation; may fill row.text.
    std::function<void(BatchRow&)> format;
    /// Called on the calling thread with each chunk's rows, in input order.
    std::function<void(std::span<BatchRow>)> consume;
    /// Asked after each chunk: true ends the run early (the output can no longer be written).
    std::function<bool()> stop;
};

struct BatchSummary {
    bool usageError = false; ///< the header (or the input as a whole) was unusable: message says why
    bool readFailed = false; ///< reading the input failed (message: the system's reason)
    std::string message;
    long rows = 0;
    long failed = 0;
};

/// The number of CPUs this process may run on (its affinity mask), at least 1.
unsigned AvailableCpus();

/// Reads the header and all rows from in and computes them. Does not write results itself. Every
/// line after the header is a row, in its place: a blank line and a line longer than
/// kMaxLineBytes are failed rows. A line after blank lines that reads as a header starts a new
/// section with its own inputs and units (the SI and English lists of an exported point list);
/// those blank lines are then separators, not rows. Throws std::bad_alloc when memory runs out
/// (every worker is joined first).
BatchSummary RunBatch(std::istream& in, std::ostream& err, const BatchSettings& settings,
                      const BatchCallbacks& callbacks);

} // namespace quantities

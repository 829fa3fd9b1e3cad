/*
 * Runs a batch of states from a text stream in chunks: the calling thread reads the lines, several
 * threads parse and solve them, and the rows are handed on in input order. The header is parsed
 * first and fixes the layout for all later rows. One vector of rows is refilled for each chunk, so
 * the number of rows held does not grow with the input. Each thread has its own calculator, and
 * all threads are joined before a chunk is counted and passed on.
 */
#include "cli/Batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace cli {

// Counts the CPUs in the process's affinity mask, so a run pinned to two cores of a larger machine
// gets 2 and not the machine's count. Without a usable mask it takes the hardware count, which the
// standard allows to be 0, hence the floor of 1.
unsigned AvailableCpus() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return static_cast<unsigned>(n);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// Computes rows [0, rows.size()) with `workers` threads (the calling thread being one of them).
// Rows are handed out in small blocks through an atomic counter, since their cost varies widely
// (a wet-bulb input costs many nested iterations, a state out of range almost nothing).
void ComputeChunk(std::span<BatchRow> rows, const BatchHeader& header,
                  std::vector<std::unique_ptr<MoistAirCalculator>>& calculators, unsigned workers,
                  const std::function<void(BatchRow&)>& format) {
    constexpr std::size_t kBlock = 16;
    std::atomic<std::size_t> next{0};
    auto work = [&](MoistAirCalculator& calculator) {
        for (;;) {
            // Relaxed order is enough, as the counter only hands out distinct blocks; starting and
            // joining the threads is what makes the row data visible between them.
            const std::size_t begin = next.fetch_add(kBlock, std::memory_order_relaxed);
            if (begin >= rows.size())
                return;
            const std::size_t end = std::min(rows.size(), begin + kBlock);
            for (std::size_t i = begin; i < end; ++i) {
                BatchRow& row = rows[i];
                std::array<double, 3> values{};
                std::string error;
                if (ParseBatchRow(row.input, header, values, error)) {
                    row.result = SolveState(calculator, header.layout, values);
                } else {
                    row.result = StateResult{};
                    row.result.error = std::move(error);
                }
                row.input.clear();
                // Called on the worker threads, for different rows at the same time, and after the
                // row's input has been cleared.
                if (format)
                    format(row);
            }
        }
    };
    // No more threads than blocks: 40 rows make (40 + 15) / 16 = 3 blocks, so 8 workers are cut to
    // 3. The used - 1 below needs at least one worker, which RunBatch provides.
    const unsigned used = static_cast<unsigned>(
        std::min<std::size_t>(workers, std::max<std::size_t>(1, (rows.size() + kBlock - 1) / kBlock)));
    std::vector<std::thread> threads;
    threads.reserve(used - 1);
    for (unsigned t = 1; t < used; ++t)
        threads.emplace_back(work, std::ref(*calculators[t]));
    work(*calculators[0]);
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace

BatchSummary RunBatch(std::istream& in, std::ostream& err, const BatchSettings& settings,
                      const BatchCallbacks& callbacks) {
    BatchSummary summary;
    std::string line;
    long lineNumber = 0;

    // The header: the first line that is not blank.
    bool haveHeader = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!IsBlankLine(line)) {
            haveHeader = true;
            break;
        }
    }
    if (!haveHeader) {
        summary.usageError = true;
        summary.message = "the batch input is empty: it needs a header line naming the inputs, e.g. "
                          "Tdb[C],RH[%],P[bar]";
        return summary;
    }
    std::string error;
    const auto header = ParseBatchHeader(line, settings.english, error);
    if (!header) {
        summary.usageError = true;
        summary.message = "line " + std::to_string(lineNumber) + ": " + error;
        return summary;
    }
    if (callbacks.onHeader)
        callbacks.onHeader(*header);

    const unsigned workers = settings.threads > 0 ? settings.threads : AvailableCpus();
    std::vector<std::unique_ptr<MoistAirCalculator>> calculators;
    for (unsigned t = 0; t < workers; ++t)
        calculators.push_back(std::make_unique<MoistAirCalculator>());

    // A chunk size of 0 would read nothing and end the run at the first pass.
    const std::size_t chunkRows = std::max<std::size_t>(1, settings.chunkRows);
    std::vector<BatchRow> rows(chunkRows);
    const auto start = std::chrono::steady_clock::now();
    bool progressShown = false;
    auto lastProgress = start;
    bool more = true;
    while (more) {
        std::size_t count = 0;
        // The count is tested first, so that a full chunk does not take a line from the stream
        // that it cannot store.
        while (count < chunkRows && std::getline(in, line)) {
            ++lineNumber;
            if (IsBlankLine(line))
                continue;
            BatchRow& row = rows[count++];
            row.line = lineNumber;
            row.input.swap(line);
            row.text.clear();
        }
        // A full chunk may be the last: 8 rows in chunks of 4 take passes of 4, 4 and 0 rows, and
        // the empty pass leaves the loop.
        more = count == chunkRows;
        if (count == 0)
            break;
        const std::span<BatchRow> chunk(rows.data(), count);
        ComputeChunk(chunk, *header, calculators, workers, callbacks.format);
        for (const BatchRow& row : chunk)
            if (!row.result.ok)
                ++summary.failed;
        summary.rows += static_cast<long>(count);
        // The consumer must finish with the rows before it returns, since the next chunk
        // overwrites them.
        if (callbacks.consume)
            callbacks.consume(chunk);

        // Progress once the run has taken a second, a few times a second: the input's length is
        // unknown (it may be a pipe), so the count of rows done is what can be shown.
        const auto now = std::chrono::steady_clock::now();
        if (settings.progress && now - start > std::chrono::seconds(1) &&
            now - lastProgress > std::chrono::milliseconds(250)) {
            err << "\rtavrel-calc: " << summary.rows << " rows done" << std::flush;
            progressShown = true;
            lastProgress = now;
        }
    }
    // Blanks out the progress line: its fixed text has 23 characters, so 40 blanks cover a count
    // of up to 17 digits.
    if (progressShown)
        err << "\r" << std::string(40, ' ') << "\r" << std::flush;
    return summary;
}

} // namespace cli

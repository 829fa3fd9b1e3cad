#include "quantities/Batch.h"

#include "quantities/FdStream.h"
#include "quantities/ParallelBlocks.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace quantities {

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

// Computes rows [0, rows.size()) with `workers` threads (the calling thread being one of them), in
// small blocks (see ComputeInBlocks).
void ComputeChunk(std::span<BatchRow> rows, const BatchHeader& header,
                  std::vector<std::unique_ptr<MoistAirCalculator>>& calculators, unsigned workers,
                  const std::function<void(BatchRow&)>& format) {
    constexpr std::size_t kBlock = 16;
    ComputeInBlocks(rows.size(), kBlock, calculators, workers,
                    [&](MoistAirCalculator& calculator, std::size_t begin, std::size_t end) {
                        for (std::size_t i = begin; i < end; ++i) {
                            BatchRow& row = rows[i];
                            if (row.separator) {
                                row.input.clear();
                                continue;
                            }
                            if (row.result.error.empty()) {
                                std::array<double, 3> values{};
                                std::string error;
                                if (ParseBatchRow(row.input, header, values, error)) {
                                    row.result = SolveState(calculator, header.layout, values);
                                } else {
                                    row.result = StateResult{};
                                    row.result.error = std::move(error);
                                }
                            }
                            row.input.clear();
                            if (format)
                                format(row);
                        }
                    });
}

/// At most this many blank lines in a row wait to see whether a header follows them; memory
/// stays bounded by the chunk and this many rows.
constexpr std::size_t kMaxCarriedBlanks = 1024;

/// A string that once held a long line keeps its memory; let it go so that a chunk of rows never
/// holds more than the lines it now has.
void Release(std::string& text) {
    constexpr std::size_t kKeep = 1024;
    if (text.capacity() > kKeep)
        std::string().swap(text);
}

} // namespace

BatchSummary RunBatch(std::istream& in, std::ostream& err, const BatchSettings& settings,
                      const BatchCallbacks& callbacks) {
    BatchSummary summary;
    LineReader reader(in);
    std::string line;
    bool tooLong = false;
    auto readFailed = [&] {
        if (!StreamFailed(in))
            return false;
        summary.readFailed = true;
        summary.message = "cannot read the batch input: " + StreamErrorText(in);
        return true;
    };

    // The header: the first line that is not blank.
    bool haveHeader = false;
    while (reader.Next(line, tooLong)) {
        if (!IsBlankLine(line)) {
            haveHeader = true;
            break;
        }
    }
    if (readFailed())
        return summary;
    if (!haveHeader) {
        summary.usageError = true;
        summary.message = "the batch input is empty: it needs a header line naming the inputs, e.g. "
                          "Tdb[C],RH[%],P[bar]";
        return summary;
    }
    std::string error;
    auto header = tooLong ? std::nullopt : ParseBatchHeader(line, settings.english, error);
    if (!header) {
        if (tooLong)
            error = "the header line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
        summary.usageError = true;
        summary.message = "line " + std::to_string(reader.LineNumber()) + ": " + error;
        return summary;
    }
    if (callbacks.onHeader)
        callbacks.onHeader(*header);

    const unsigned workers = settings.threads > 0 ? settings.threads : AvailableCpus();
    std::vector<std::unique_ptr<MoistAirCalculator>> calculators;
    for (unsigned t = 0; t < workers; ++t)
        calculators.push_back(std::make_unique<MoistAirCalculator>());

    const std::size_t chunkRows = std::max<std::size_t>(1, settings.chunkRows);
    const std::size_t chunkBytes = std::max<std::size_t>(1, settings.chunkBytes);
    std::vector<BatchRow> rows(chunkRows);
    const auto start = std::chrono::steady_clock::now();
    bool progressShown = false;
    auto lastProgress = start;
    bool more = true;
    // Blank rows at the end of a full chunk wait for the next one: whether they are failed rows or
    // separators depends on the line after them.
    std::size_t carried = 0;
    std::optional<BatchHeader> nextHeader;
    while (more) {
        std::size_t count = carried;
        carried = 0;
        // At least one line is read after the carried ones.
        const std::size_t limit = std::max(chunkRows, count + 1);
        if (rows.size() < limit)
            rows.resize(limit);
        std::size_t bytes = 0;
        more = false;
        while (count < limit && bytes < chunkBytes) {
            BatchRow& row = rows[count];
            if (!reader.Next(row.input, tooLong)) {
                row.input.clear();
                break;
            }
            ++count;
            row.line = reader.LineNumber();
            row.text.clear();
            row.result = StateResult{};
            row.blank = false;
            row.separator = false;
            bytes += row.input.size();
            // A row that fails before it is parsed keeps its place with its message.
            if (tooLong) {
                row.result.error = "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
                row.input.clear();
            } else if (IsBlankLine(row.input)) {
                row.result.error = "the line is blank";
                row.blank = true;
            } else if (count > 1 && rows[count - 2].blank) {
                // A header after blank lines: the rows so far end here, and the blank lines
                // separate the sections.
                std::string laterError;
                if (auto later = ParseBatchHeader(row.input, settings.english, laterError)) {
                    --count;
                    for (std::size_t k = count; k > 0 && rows[k - 1].blank; --k) {
                        rows[k - 1].separator = true;
                        rows[k - 1].result.error.clear();
                    }
                    nextHeader = std::move(later);
                    row.input.clear();
                    more = true;
                    break;
                }
            }
            more = true;
        }
        if (count == 0)
            break;
        more = more && (nextHeader || count == limit || bytes >= chunkBytes);
        std::size_t trailingBlanks = 0;
        if (more && !nextHeader) {
            while (trailingBlanks < count && rows[count - 1 - trailingBlanks].blank)
                ++trailingBlanks;
            if (trailingBlanks >= kMaxCarriedBlanks)
                trailingBlanks = 0; // so many blank lines in a row are failed rows, whatever follows
        }
        // Blank lines at the very end of the input are no rows (an editor's last newline, or a
        // few): only those between rows are failed rows.
        std::size_t finalBlanks = 0;
        if (!more && !nextHeader)
            while (finalBlanks < count && rows[count - 1 - finalBlanks].blank)
                ++finalBlanks;
        const std::span<BatchRow> chunk(rows.data(), count - trailingBlanks - finalBlanks);
        ComputeChunk(chunk, *header, calculators, workers, callbacks.format);
        for (const BatchRow& row : chunk) {
            if (row.separator)
                continue;
            ++summary.rows;
            if (!row.result.ok)
                ++summary.failed;
        }
        if (callbacks.consume)
            callbacks.consume(chunk);
        for (BatchRow& row : chunk) {
            Release(row.input);
            Release(row.text);
        }
        for (std::size_t k = 0; k < trailingBlanks; ++k)
            std::swap(rows[k], rows[count - trailingBlanks + k]);
        carried = trailingBlanks;
        if (nextHeader) {
            header = std::move(nextHeader);
            nextHeader.reset();
            if (callbacks.onHeader)
                callbacks.onHeader(*header);
        }
        if (callbacks.stop && callbacks.stop())
            break;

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
    if (progressShown)
        err << "\r" << std::string(40, ' ') << "\r" << std::flush;
    readFailed();
    return summary;
}

} // namespace quantities

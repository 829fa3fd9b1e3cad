/*
 * Splits the index range [0, count) among the calling thread and extra threads that run the same
 * lambda. Each pass claims the next range from one atomic counter, and moving that counter to
 * count is also the stop signal, for poll as well as for an exception. The first exception is kept
 * under a mutex and leaves the function after the join.
 */
#include "quantities/ParallelBlocks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace quantities {

void ComputeInBlocks(std::size_t count, std::size_t block,
                     std::span<const std::unique_ptr<MoistAirCalculator>> calculators, unsigned workers,
                     const BlockWork& work, const std::function<bool()>& poll) {
    // A block of 0 would never move the counter, and the loop would claim the same empty range
    // forever.
    block = std::max<std::size_t>(1, block);
    workers = std::clamp<unsigned>(workers, 1, static_cast<unsigned>(calculators.size()));
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto run = [&](MoistAirCalculator& calculator, bool polling) noexcept {
        try {
            for (;;) {
                const std::size_t begin = next.fetch_add(block, std::memory_order_relaxed);
                if (begin >= count)
                    return;
                work(calculator, begin, std::min(count, begin + block));
                if (polling && poll())
                    next.store(count); // the others stop at their next block
            }
        } catch (...) {
            next.store(count);
            const std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    // Rounds up to whole blocks: 10 items in blocks of 4 make (10 + 3) / 4 = 3, so a fourth worker
    // is not started.
    const unsigned used = static_cast<unsigned>(
        std::min<std::size_t>(workers, std::max<std::size_t>(1, (count + block - 1) / block)));
    // Declared after the counter, mutex and lambda, so its destructor joins before they are
    // destroyed.
    struct Joiner {
        std::vector<std::thread> threads;
        ~Joiner() {
            for (std::thread& thread : threads)
                if (thread.joinable())
                    thread.join();
        }
    } joiner;
    try {
        joiner.threads.reserve(used - 1);
        for (unsigned t = 1; t < used; ++t)
            joiner.threads.emplace_back(run, std::ref(*calculators[t]), false);
    } catch (const std::system_error&) {
        // No more threads (resources exhausted): the ones that run share the work.
    } catch (const std::bad_alloc&) {
    }
    run(*calculators[0], static_cast<bool>(poll));
    for (std::thread& thread : joiner.threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace quantities

#pragma once
// The tool's one pool of threads is Qt's global pool (one thread per core).
// OrderedJobs runs jobs on it while the caller takes their results in the
// order the jobs were given. At most a few jobs per thread, and jobs of at
// most MaxWeight bytes (as the caller weighs them: the size of the file a job
// reads), are under way, so that what they carry stays small whatever the
// size of the WAD: the caller takes results while full() says so. Jobs go to the pool a
// few at a time: waking a thread costs more than a small job.

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <QtGlobal>
#include <QThreadPool>
#include <utility>
#include <vector>

namespace winzarv {

template <typename Result> class OrderedJobs
{
public:
    OrderedJobs()
        : window_(2 * BatchSize * std::max(1, QThreadPool::globalInstance()->maxThreadCount()))
    {
    }
    // Waits for the jobs still under way: they may use what the caller owns.
    ~OrderedJobs()
    {
        startBatch();
        for (auto& pending : pending_)
            pending.first.wait();
    }
    OrderedJobs(const OrderedJobs&) = delete;
    OrderedJobs& operator=(const OrderedJobs&) = delete;

    // True once the window is full, and then until half of it is taken: the
    // caller, taking results in bursts, waits for the pool once a burst
    // rather than once a job.
    bool full()
    {
        const int pending = static_cast<int>(pending_.size());
        if (pending >= window_ || weight_ >= MaxWeight)
            draining_ = true;
        else if (pending <= window_ / 2 && weight_ <= MaxWeight / 2)
            draining_ = false;
        return draining_;
    }
    bool empty() const { return pending_.empty(); }
    // Results not yet taken.
    size_t pending() const { return pending_.size(); }

    void run(std::function<Result()> job, qint64 weight = 0)
    {
        auto promise = std::make_shared<std::promise<Result>>();
        pending_.push_back({promise->get_future(), weight});
        weight_ += weight;
        batch_.emplace_back(std::move(job), std::move(promise));
        if (static_cast<int>(batch_.size()) >= BatchSize)
            startBatch();
    }
    // A result that needs no work, taken in its turn.
    void ready(Result result)
    {
        std::promise<Result> promise;
        promise.set_value(std::move(result));
        pending_.push_back({promise.get_future(), 0});
    }
    // Sends the jobs that wait for their batch to fill to the pool now: for
    // work the caller does beside them before it takes their results.
    void startNow() { startBatch(); }
    // The result of the oldest job, once it is done.
    Result takeNext()
    {
        std::future<Result> next = std::move(pending_.front().first);
        weight_ -= pending_.front().second;
        pending_.pop_front();
        // The oldest job may still wait in the batch that is being filled.
        if (!batch_.empty() && next.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            startBatch();
        return next.get();
    }

private:
    static constexpr int BatchSize = 8;
    static constexpr qint64 MaxWeight = 64 * 1024 * 1024;
    using Job = std::pair<std::function<Result()>, std::shared_ptr<std::promise<Result>>>;

    void startBatch()
    {
        if (batch_.empty())
            return;
        QThreadPool::globalInstance()->start([jobs = std::move(batch_)]() mutable {
            for (Job& job : jobs) {
                try {
                    job.second->set_value(job.first());
                } catch (...) {
                    job.second->set_exception(std::current_exception());
                }
            }
        });
        batch_.clear();
    }

    int window_;
    bool draining_ = false;
    qint64 weight_ = 0;                                          // of the pending jobs
    std::deque<std::pair<std::future<Result>, qint64>> pending_; // and the weight of each
    std::vector<Job> batch_;
};

} // namespace winzarv

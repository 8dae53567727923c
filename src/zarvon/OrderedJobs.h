#pragma once
// The tool's one pool of threads is Qt's global pool (one thread per core).
// OrderedJobs runs jobs on it while the caller takes their results in the
// order the jobs were given. At most a few jobs per thread are under way, so
// that what they carry (pictures) stays small whatever the size of the WAD:
// the caller takes a result whenever full() says so.

#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <QThreadPool>

namespace winzarv {

template <typename Result>
class OrderedJobs
{
public:
    OrderedJobs() : window_(3 * std::max(1, QThreadPool::globalInstance()->maxThreadCount())) {}
    // Waits for the jobs still under way: they may use what the caller owns.
    ~OrderedJobs()
    {
        for (std::future<Result>& pending : pending_)
            pending.wait();
    }
    OrderedJobs(const OrderedJobs&) = delete;
    OrderedJobs& operator=(const OrderedJobs&) = delete;

    bool full() const { return static_cast<int>(pending_.size()) >= window_; }
    bool empty() const { return pending_.empty(); }

    void run(std::function<Result()> job)
    {
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        pending_.push_back(task->get_future());
        QThreadPool::globalInstance()->start([task] { (*task)(); });
    }
    // A result that needs no work, taken in its turn.
    void ready(Result result)
    {
        std::promise<Result> promise;
        pending_.push_back(promise.get_future());
        promise.set_value(std::move(result));
    }
    // The result of the oldest job, once it is done.
    Result takeNext()
    {
        std::future<Result> next = std::move(pending_.front());
        pending_.pop_front();
        return next.get();
    }

private:
    int window_;
    std::deque<std::future<Result>> pending_;
};

} // namespace winzarv

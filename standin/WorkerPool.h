#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <thread>
#include <vector>

namespace standin {

// The stand-in's workers: one per connection being served, started when every worker is busy,
// up to a bound; past it connections wait for a worker. So idle clients (each keeps its worker
// until the server closes it, after a second) never hold up a request from another client.
// Workers that went idle stay for the next connections; `shutdown` finishes the waiting ones
// and joins every worker.
class WorkerPool : public httplib::TaskQueue {
public:
    explicit WorkerPool(std::size_t maxWorkers) : max_(maxWorkers) {}
    ~WorkerPool() override { shutdown(); }

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

private:
    void work();

    std::size_t max_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

} // namespace standin

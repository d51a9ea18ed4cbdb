#include "standin/WorkerPool.h"

namespace standin {

void WorkerPool::enqueue(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    tasks_.push_back(std::move(fn));
    if (idle_ >= tasks_.size() || workers_.size() >= max_) {
        ready_.notify_one();
        return;
    }
    workers_.emplace_back([this] { work(); });
}

void WorkerPool::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idle_;
        ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        --idle_;
        if (tasks_.empty()) return; // stopping, nothing left
        auto fn = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        fn();
        lock.lock();
    }
}

void WorkerPool::shutdown() {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ && workers_.empty()) return;
        stopping_ = true;
        workers.swap(workers_);
    }
    ready_.notify_all();
    for (auto& t : workers)
        if (t.joinable()) t.join();
}

} // namespace standin

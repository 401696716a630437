// WorkAhead: numbered jobs run ahead of the thread that uses their results.
//
// The user takes the results one by one (Take); meanwhile up to `threads`
// worker threads run the jobs that come next, always starting the lowest
// number not yet started, so results arrive about in the order they are
// taken. With no worker threads nothing runs ahead: Take runs the job on the
// caller's thread, exactly as a plain loop would.
//
// A job that raises has its exception raised again by Take. Stop (and the
// destructor) start no further job and wait for the running ones; results
// that were computed but never taken go to `discard`, so that what they hold
// (temporary files) can be cleaned up. The object is used from one thread;
// the job runs on any.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace mw {

template <class Result>
class WorkAhead {
 public:
  using Job = std::function<Result(std::size_t number)>;
  using Discard = std::function<void(Result&)>;

  WorkAhead(std::size_t count, int threads, Job job, Discard discard)
      : job_(std::move(job)), discard_(std::move(discard)), slots_(count) {
    for (int i = 0; i < threads && std::size_t(i) < count; ++i) {
      workers_.emplace_back([this] { Work(); });
    }
  }
  WorkAhead(const WorkAhead&) = delete;
  WorkAhead& operator=(const WorkAhead&) = delete;

  ~WorkAhead() {
    Stop();
    for (Slot& slot : slots_) {
      if (slot.state == State::kDone && slot.result) discard_(*slot.result);
    }
  }

  // The result of job `number`, waiting for it when a worker runs it and
  // running it here when none has started it. Each number is taken once.
  Result Take(std::size_t number) {
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[number];
    if (slot.state == State::kWaiting) {
      slot.state = State::kTaken;
      lock.unlock();
      return job_(number);
    }
    changed_.wait(lock, [&] { return slot.state == State::kDone; });
    slot.state = State::kTaken;
    if (slot.failure) std::rethrow_exception(slot.failure);
    Result result = std::move(*slot.result);
    slot.result.reset();
    return result;
  }

  // Starts no further job and waits until the running ones have ended.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) {
      if (worker.joinable()) worker.join();
    }
  }

 private:
  enum class State { kWaiting, kRunning, kDone, kTaken };
  struct Slot {
    State state = State::kWaiting;
    std::optional<Result> result;
    std::exception_ptr failure;
  };

  void Work() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      while (next_ < slots_.size() && slots_[next_].state != State::kWaiting) ++next_;
      if (next_ == slots_.size()) return;
      const std::size_t number = next_++;
      slots_[number].state = State::kRunning;
      lock.unlock();
      std::optional<Result> result;
      std::exception_ptr failure;
      try {
        result.emplace(job_(number));
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      slots_[number].result = std::move(result);
      slots_[number].failure = failure;
      slots_[number].state = State::kDone;
      changed_.notify_all();
    }
  }

  Job job_;
  Discard discard_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_;
  std::size_t next_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace mw

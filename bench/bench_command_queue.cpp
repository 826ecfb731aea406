// The command queue beside a plain mutex-guarded queue of std::function:
// four producer threads post 10^4 calls each while the main thread drains
// until every call has run.

#include "core/templates/command_queue_mt.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int PRODUCERS = 4;
constexpr int POSTS_PER_PRODUCER = 10000;
constexpr int64_t TOTAL = int64_t(PRODUCERS) * POSTS_PER_PRODUCER;

struct Counter {
	int64_t ran = 0;
	int64_t sum = 0;
	void add(int64_t p_value, int32_t p_weight) {
		ran++;
		sum += p_value * p_weight;
	}
};

// The usual standard-library form: producers push closures under a mutex,
// the consumer takes the whole batch and runs it outside the lock.
class StdFunctionQueue {
	std::mutex _mutex;
	std::deque<std::function<void()>> _queue;

public:
	void post(std::function<void()> p_call) {
		std::lock_guard<std::mutex> guard(_mutex);
		_queue.push_back(std::move(p_call));
	}

	void drain() {
		std::deque<std::function<void()>> batch;
		{
			std::lock_guard<std::mutex> guard(_mutex);
			batch.swap(_queue);
		}
		for (std::function<void()> &call : batch) {
			call();
		}
	}
};

template <typename PostFn, typename DrainFn>
void run_producers(Counter &p_counter, PostFn p_post, DrainFn p_drain) {
	std::atomic<int> finished{ 0 };
	std::vector<std::thread> producers;
	for (int p = 0; p < PRODUCERS; p++) {
		producers.emplace_back([&p_post, &finished, p] {
			for (int i = 0; i < POSTS_PER_PRODUCER; i++) {
				p_post(int64_t(i), int32_t(p + 1));
			}
			finished.fetch_add(1);
		});
	}
	while (finished.load() < PRODUCERS || p_counter.ran < TOTAL) {
		p_drain();
	}
	for (std::thread &producer : producers) {
		producer.join();
	}
}

// One iteration: the producers post, the main thread drains until all ran.
template <typename PostFn, typename DrainFn>
void post_and_drain(benchmark::State &p_state, PostFn p_post, DrainFn p_drain) {
	for (auto _ : p_state) {
		Counter counter;
		run_producers(
				counter, [&](int64_t p_value, int32_t p_weight) { p_post(counter, p_value, p_weight); }, p_drain);
		benchmark::DoNotOptimize(counter.sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * TOTAL);
}

void BM_CommandQueueMT_PostAndDrain(benchmark::State &p_state) {
	CommandQueueMT queue;
	post_and_drain(
			p_state,
			[&](Counter &p_counter, int64_t p_value, int32_t p_weight) { queue.post(&p_counter, &Counter::add, p_value, p_weight); },
			[&] { queue.drain(); });
}
BENCHMARK(BM_CommandQueueMT_PostAndDrain)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_StdMutexDequeFunction_PostAndDrain(benchmark::State &p_state) {
	StdFunctionQueue queue;
	post_and_drain(
			p_state,
			[&](Counter &p_counter, int64_t p_value, int32_t p_weight) { queue.post([&p_counter, p_value, p_weight] { p_counter.add(p_value, p_weight); }); },
			[&] { queue.drain(); });
}
BENCHMARK(BM_StdMutexDequeFunction_PostAndDrain)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

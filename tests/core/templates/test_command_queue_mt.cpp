#include "core/templates/command_queue_mt.h"

#include "core/object/worker_thread_pool.h"
#include "core/os/thread.h"
#include "core/string/ustring.h"
#include "core/templates/container_test_support.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"
#include "core/object/object_test_utils.h"
#include "core/variant/variant_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Reads the queue's counters and buffer under its lock.
class CommandQueueMTTestAccess {
public:
	struct State {
		uint32_t waits_done;
		uint32_t waits_queued;
		uint32_t waiter_count;
		uint32_t buffer_count;
		uint32_t buffer_capacity;
		bool has_pending;
	};

	static State state(CommandQueueMT &p_queue) {
		MutexGuard<ExclusiveMutex> guard(p_queue._lock);
		return { p_queue._waits_done, p_queue._waits_queued, p_queue._waiter_count, p_queue._buffer.size(), p_queue._buffer.get_capacity(), p_queue._has_pending.load() };
	}
};

namespace {

using container_test::Tracked;
using container_test::TrackedTest;
using Access = CommandQueueMTTestAccess;

// Spins until p_done answers true; false after ten seconds.
template <typename F>
bool wait_until(F p_done) {
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (!p_done()) {
		if (std::chrono::steady_clock::now() > deadline) {
			return false;
		}
		std::this_thread::yield();
	}
	return true;
}

// Drains the queue on a thread of its own until destroyed, as a server's
// pump task would.
class DrainingThread {
	CommandQueueMT *_queue;
	std::atomic<bool> _stop{ false };
	Thread _thread;

	static void _run(void *p_self) {
		DrainingThread *self = static_cast<DrainingThread *>(p_self);
		while (!self->_stop.load()) {
			self->_queue->drain();
			std::this_thread::yield();
		}
	}

public:
	explicit DrainingThread(CommandQueueMT &p_queue) :
			_queue(&p_queue) { _thread.start(&DrainingThread::_run, this); }
	~DrainingThread() {
		_stop = true;
		_thread.wait_to_finish();
	}
};

// The target of the posted calls: records what ran, in order.
struct Recorder {
	std::vector<std::string> log;
	CommandQueueMT *queue = nullptr;

	void add(int p_value) { log.push_back("add " + std::to_string(p_value)); }
	void add_text(const String &p_text, int p_times) {
		for (int i = 0; i < p_times; i++) {
			log.push_back(p_text.utf8().get_data());
		}
	}
	void post_more(int p_value) {
		log.push_back("post_more");
		queue->post(this, &Recorder::add, p_value);
	}
	void nested_drain(CommandQueueMT *p_other) {
		log.push_back("nested");
		queue->drain();
		p_other->drain();
		log.push_back("nested done");
	}
	int doubled(int p_value) const { return p_value * 2; }
};

TEST(CommandQueueMT, RunsPostedCallsInOrderOnDrain) {
	CommandQueueMT queue;
	Recorder target;
	String text = "first";
	queue.post(&target, &Recorder::add, 1);
	queue.post(&target, &Recorder::add_text, text, 2);
	text = "changed after posting";
	queue.post(&target, &Recorder::add, 3);
	EXPECT_TRUE(target.log.empty());
	EXPECT_TRUE(Access::state(queue).has_pending);

	queue.drain();
	EXPECT_EQ(target.log, std::vector<std::string>({ "add 1", "first", "first", "add 3" }));
	const Access::State after = Access::state(queue);
	EXPECT_EQ(after.buffer_count, 0u);
	EXPECT_FALSE(after.has_pending);

	// A second drain, and one of an empty queue, change nothing.
	queue.drain();
	queue.drain_if_pending();
	EXPECT_EQ(target.log.size(), 4u);
	const Access::State idle = Access::state(queue);
	EXPECT_EQ(idle.waits_done, 0u);
	EXPECT_EQ(idle.waits_queued, 0u);
	EXPECT_FALSE(idle.has_pending);
}

TEST(CommandQueueMT, ACommandPostedWhileDrainingRunsInTheSameDrain) {
	CommandQueueMT queue;
	Recorder target;
	target.queue = &queue;
	queue.post(&target, &Recorder::post_more, 7);
	queue.post(&target, &Recorder::add, 1);
	queue.drain();
	EXPECT_EQ(target.log, std::vector<std::string>({ "post_more", "add 1", "add 7" }));
	EXPECT_EQ(Access::state(queue).buffer_count, 0u);
}

TEST(CommandQueueMT, ADrainInsideADrainReturnsAtOnce) {
	CommandQueueMT queue;
	CommandQueueMT other;
	Recorder target;
	Recorder other_target;
	target.queue = &queue;
	other.post(&other_target, &Recorder::add, 5);
	queue.post(&target, &Recorder::nested_drain, &other);
	queue.post(&target, &Recorder::add, 2);
	queue.drain();
	// Neither the queue's own second command nor the other queue's ran
	// inside the command.
	EXPECT_EQ(target.log, std::vector<std::string>({ "nested", "nested done", "add 2" }));
	EXPECT_TRUE(other_target.log.empty());
	other.drain();
	EXPECT_EQ(other_target.log, std::vector<std::string>({ "add 5" }));
}

TEST(CommandQueueMT, BufferKeepsItsCapacityAndGrowsLikeALocalVector) {
	CommandQueueMT queue;
	Recorder target;
	EXPECT_EQ(Access::state(queue).buffer_capacity, 65536u);
	queue.post(&target, &Recorder::add, 0);
	const uint32_t entry = Access::state(queue).buffer_count;
	EXPECT_EQ(entry % 8, 0u);
	int posted = 1;
	while (Access::state(queue).buffer_count + entry <= 65536) {
		queue.post(&target, &Recorder::add, posted++);
	}
	EXPECT_EQ(Access::state(queue).buffer_capacity, 65536u);
	queue.post(&target, &Recorder::add, posted++);
	// Half again the old capacity.
	EXPECT_EQ(Access::state(queue).buffer_capacity, 98304u);

	queue.drain();
	ASSERT_EQ(target.log.size(), size_t(posted));
	EXPECT_EQ(target.log.back(), "add " + std::to_string(posted - 1));
	EXPECT_EQ(Access::state(queue).buffer_count, 0u);
	EXPECT_EQ(Access::state(queue).buffer_capacity, 98304u);
}

struct Counted {
	static inline int destroyed = 0;
	static inline int ran = 0;
	Counted() = default;
	Counted(const Counted &) = default;
	~Counted() { destroyed++; }
	void run(Counted) { ran++; }
};

TEST(CommandQueueMT, DestroyingAQueueRunsAndDestroysNothingItHolds) {
	Counted target;
	Counted::destroyed = 0;
	Counted::ran = 0;
	{
		CommandQueueMT queue;
		queue.post(&target, &Counted::run, Counted());
		Counted::destroyed = 0;
	}
	EXPECT_EQ(Counted::ran, 0);
	EXPECT_EQ(Counted::destroyed, 0);
}

// Arguments of every passing form: by value, by const reference and by
// movable reference.
struct Taker {
	std::vector<int> seen;
	std::vector<int> kept_cells;
	void by_value(Tracked p_item) { seen.push_back(p_item.get()); }
	void by_ref(const Tracked &p_item) { seen.push_back(p_item.get()); }
	void by_rvalue(Tracked &&p_item) {
		Tracked taken = std::move(p_item);
		seen.push_back(taken.get());
	}
	void array_by_value(Vector<int> p_items) { seen.push_back(int(p_items.size())); }
	int array_size(const Vector<int> &p_items) const { return int(p_items.size()); }
	Variant make(int p_kind) const {
		return p_kind == 0 ? Variant(String("text")) : Variant(int64_t(p_kind));
	}
};

TEST_F(TrackedTest, CommandQueueMTArgumentsAreHandedOverAsTheParameterTakesThem) {
	CommandQueueMT queue;
	Taker target;
	Tracked item(4);
	queue.post(&target, &Taker::by_ref, item);
	queue.post(&target, &Taker::by_value, item);
	queue.post(&target, &Taker::by_rvalue, Tracked(6));
	const int copies_at_post = Tracked::copy_constructed;
	const auto empties = [] { return std::count(Tracked::destroyed_values.begin(), Tracked::destroyed_values.end(), -1); };
	const auto empties_at_post = empties();
	queue.drain();
	EXPECT_EQ(target.seen, std::vector<int>({ 4, 4, 6 }));
	// The reference parameter bound to the stored copy; the by-value one
	// took it over: no copy was made while running.
	EXPECT_EQ(Tracked::copy_constructed, copies_at_post);
	// What the by-value and movable parameters took is not released again
	// by the record: their stored copies were empty when destroyed.
	EXPECT_EQ(empties() - empties_at_post, 2);

	// An array taken by value is moved into the call.
	Vector<int> items = { 1, 2, 3 };
	queue.post(&target, &Taker::array_by_value, items);
	queue.drain();
	EXPECT_EQ(target.seen.back(), 3);
	EXPECT_EQ(items.size(), 3);
}

TEST(CommandQueueMTThreads, FetchedResultsReplaceTheProducersValue) {
	CommandQueueMT queue;
	Taker target;
	// Fetching on the draining thread itself would wait forever, so the
	// drain runs on a thread of its own.
	DrainingThread *consumer = new DrainingThread(queue);

	Variant result = String("old value");
	queue.post_and_fetch(&target, &Taker::make, &result, 0);
	EXPECT_EQ(result.get_type(), Variant::STRING);
	EXPECT_EQ(String(result), "text");
	queue.post_and_fetch(&target, &Taker::make, &result, 9);
	EXPECT_EQ(result.get_type(), Variant::INT);
	EXPECT_EQ(int64_t(result), 9);

	int size = -1;
	queue.post_and_fetch(&target, &Taker::array_size, &size, Vector<int>({ 5, 6 }));
	EXPECT_EQ(size, 2);
	queue.barrier();

	delete consumer;
	const Access::State idle = Access::state(queue);
	EXPECT_EQ(idle.waits_done, 0u);
	EXPECT_EQ(idle.waits_queued, 0u);
}

struct Base {
	std::string *ran;
	explicit Base(std::string *p_ran) :
			ran(p_ran) {}
	virtual void act(int p_value) { *ran = "base " + std::to_string(p_value); }
	virtual ~Base() {}
};

struct Derived : public Base {
	using Base::Base;
	void act(int p_value) override { *ran = "derived " + std::to_string(p_value); }
};

TEST(CommandQueueMT, AVirtualTargetRunsTheOverride) {
	std::string ran;
	Derived derived(&ran);
	Base *base = &derived;
	CommandQueueMT queue;
	queue.post(base, &Base::act, 3);
	queue.drain();
	EXPECT_EQ(ran, "derived 3");
}

TEST(CommandQueueMT, PostsWakeTheConsumerTask) {
	object_test_setup();
	WorkerThreadPool *pool = memnew(WorkerThreadPool);
	CommandQueueMT queue;
	Recorder target;
	queue.post(&target, &Recorder::add, 1);
	queue.set_consumer_task(41);
	// The pool does not know the task: it reports, and the post completes.
	EXPECT_EQ(reports_of([&] { queue.post(&target, &Recorder::add, 2); }),
			std::vector<std::string>({ "notify_yield_over|Method/function failed.|Invalid Task ID." }));
	queue.drain();
	EXPECT_EQ(target.log, std::vector<std::string>({ "add 1", "add 2" }));
	memdelete(pool);
}

// Producers on several threads wait for results while a consumer thread
// drains: every result arrives, and each producer's posts run in its order.
TEST(CommandQueueMTThreads, ResultsAcrossThreads) {
	CommandQueueMT queue;
	constexpr int PRODUCERS = 4;
	constexpr int CALLS = 300;
	struct Sink {
		std::vector<int> order[PRODUCERS];
		void note(int p_producer, int p_value) { order[p_producer].push_back(p_value); }
		int square(int p_value) const { return p_value * p_value; }
	} sink;
	struct Producer {
		CommandQueueMT *queue;
		Sink *sink;
		int id;
		int wrong;
	};
	DrainingThread *consumer = new DrainingThread(queue);

	Producer producers[PRODUCERS];
	Thread threads[PRODUCERS];
	for (int p = 0; p < PRODUCERS; p++) {
		producers[p] = { &queue, &sink, p, 0 };
		threads[p].start([](void *p_data) {
			Producer &pr = *static_cast<Producer *>(p_data);
			for (int i = 0; i < CALLS; i++) {
				pr.queue->post(pr.sink, &Sink::note, pr.id, i);
				int result = -1;
				pr.queue->post_and_fetch(pr.sink, &Sink::square, &result, i);
				if (result != i * i) {
					pr.wrong++;
				}
			}
		},
				&producers[p]);
	}
	for (Thread &thread : threads) {
		thread.wait_to_finish();
	}
	delete consumer;
	queue.drain();

	for (int p = 0; p < PRODUCERS; p++) {
		EXPECT_EQ(producers[p].wrong, 0);
		ASSERT_EQ(sink.order[p].size(), size_t(CALLS));
		for (int i = 0; i < CALLS; i++) {
			ASSERT_EQ(sink.order[p][i], i);
		}
	}
	const Access::State idle = Access::state(queue);
	EXPECT_EQ(idle.waits_done, 0u);
	EXPECT_EQ(idle.waits_queued, 0u);
	EXPECT_EQ(idle.waiter_count, 0u);
}

// Two producers wait at once; the first is released as soon as its own
// command has run, before the second's runs.
TEST(CommandQueueMTThreads, WaitersAreReleasedInTheOrderOfTheirCommands) {
	CommandQueueMT queue;
	struct Shared {
		CommandQueueMT *queue;
		std::atomic<bool> first_returned{ false };
		std::atomic<bool> second_ran{ false };
		std::atomic<bool> second_saw_first{ false };
		void first() {}
		void second() {
			second_saw_first = wait_until([this] { return first_returned.load(); });
			second_ran = true;
		}
	} shared;
	shared.queue = &queue;

	Thread first;
	first.start([](void *p_data) {
		Shared &s = *static_cast<Shared *>(p_data);
		s.queue->post_and_wait(&s, &Shared::first);
		s.first_returned = true;
	},
			&shared);
	ASSERT_TRUE(wait_until([&] { return Access::state(queue).waiter_count == 1; }));
	Thread second;
	std::atomic<bool> second_returned_after_run{ false };
	struct SecondArgs {
		Shared *shared;
		std::atomic<bool> *ok;
	} second_args = { &shared, &second_returned_after_run };
	second.start([](void *p_data) {
		SecondArgs &a = *static_cast<SecondArgs *>(p_data);
		a.shared->queue->post_and_wait(a.shared, &Shared::second);
		*a.ok = a.shared->second_ran.load();
	},
			&second_args);
	ASSERT_TRUE(wait_until([&] { return Access::state(queue).waiter_count == 2; }));

	queue.drain();
	first.wait_to_finish();
	second.wait_to_finish();
	EXPECT_TRUE(shared.second_saw_first);
	EXPECT_TRUE(second_returned_after_run);
	const Access::State idle = Access::state(queue);
	EXPECT_EQ(idle.waits_done, 0u);
	EXPECT_EQ(idle.waits_queued, 0u);
}

// A drain called while another thread is inside one returns once everything
// posted before it has run, and runs none of it itself.
TEST(CommandQueueMTThreads, ADrainDuringAnotherThreadsDrainWaitsForIt) {
	CommandQueueMT queue;
	struct Shared {
		std::atomic<bool> blocker_started{ false };
		std::atomic<bool> release{ false };
		std::atomic<uint64_t> later_ran_on{ 0 };
		void blocker() {
			blocker_started = true;
			wait_until([this] { return release.load(); });
		}
		void later() { later_ran_on = Thread::get_caller_id(); }
	} shared;
	queue.post(&shared, &Shared::blocker);

	Thread drainer;
	drainer.start([](void *p_queue) { static_cast<CommandQueueMT *>(p_queue)->drain(); }, &queue);
	ASSERT_TRUE(wait_until([&] { return shared.blocker_started.load(); }));
	queue.post(&shared, &Shared::later);

	struct Releaser {
		CommandQueueMT *queue;
		Shared *shared;
	} releaser_args = { &queue, &shared };
	Thread releaser;
	releaser.start([](void *p_data) {
		Releaser &r = *static_cast<Releaser *>(p_data);
		// Let the blocked command finish once the main thread waits.
		wait_until([&r] { return Access::state(*r.queue).waiter_count == 1; });
		r.shared->release = true;
	},
			&releaser_args);

	queue.drain();
	EXPECT_EQ(shared.later_ran_on.load(), drainer.get_id());
	releaser.wait_to_finish();
	drainer.wait_to_finish();
	EXPECT_EQ(Access::state(queue).buffer_count, 0u);
}

} // namespace

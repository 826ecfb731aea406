#include "core/os/thread.h"

#include "core/error/error_macros.h"
#include "core/object/script_language.h"
#include "core/os/memory.h"
#include "core/os/semaphore.h"
#include "core/string/ustring.h"
#include "test_os.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Report {
	std::string function;
	std::string file;
	std::string error;
	std::string message;

	bool operator==(const Report &p_other) const = default;
};

void PrintTo(const Report &p_report, std::ostream *r_os) {
	*r_os << p_report.function << " (" << p_report.file << "): \"" << p_report.error << "\" / \"" << p_report.message << "\"";
}

// Error handlers run under the process-wide lock, so reports from several
// threads are appended one at a time; tests read them after joining.
std::vector<Report> reports;

void record_report(void *, const char *p_function, const char *p_file, int, const char *p_error, const char *p_message, bool, ErrorHandlerType) {
	reports.push_back({ p_function, p_file, p_error, p_message });
}

// Captures the errors a test causes and leaves the process-wide thread hooks
// empty afterwards.
class ThreadTest : public testing::Test {
	LoggingReadyScope logging_ready_scope;
	ErrorHandlerRecord handler;

protected:
	void SetUp() override {
		reports.clear();
		handler.errfunc = record_report;
		add_error_handler(&handler);
	}

	void TearDown() override {
		remove_error_handler(&handler);
		reports.clear();
		Thread::set_platform_hooks(Thread::PlatformHooks());
	}

	static Report thread_report(const char *p_function, const char *p_error, const char *p_message) {
		return { p_function, "core/os/thread.cpp", p_error, p_message };
	}
};

void do_nothing(void *) {}

// What a callback saw of its own thread.
struct Observed {
	void *userdata = nullptr;
	Thread::ID caller_id = Thread::UNASSIGNED_ID;
	Thread::ID caller_id_again = Thread::UNASSIGNED_ID;
	bool main_thread = true;
	bool safe_for_nodes = true;
	Thread::ID main_id = Thread::UNASSIGNED_ID;
};

void observe(void *p_observed) {
	Observed *o = static_cast<Observed *>(p_observed);
	o->userdata = p_observed;
	o->caller_id = Thread::get_caller_id();
	o->caller_id_again = Thread::get_caller_id();
	o->main_thread = Thread::is_main_thread();
	o->safe_for_nodes = is_current_thread_safe_for_nodes();
	o->main_id = Thread::get_main_id();
}

// A callback that signals that it runs and then holds until released.
struct Gate {
	Semaphore running;
	Semaphore release;
	std::atomic<int> runs{ 0 };
	std::atomic<bool> finished{ false };
};

void gated(void *p_gate) {
	Gate *gate = static_cast<Gate *>(p_gate);
	gate->runs++;
	gate->running.post();
	gate->release.wait();
	gate->finished = true;
}

void report_first_id() {
	Thread thread;
	const Thread::ID first = thread.start(do_nothing, nullptr);
	thread.wait_to_finish();
	fprintf(stderr, "first id: %" PRIu64 ".\n", first);
	fflush(stderr);
	std::exit(first == 2 ? 0 : 1);
}

} // namespace

TEST(ThreadDeathTest, FirstIdOfAFreshProcessIsTwo) {
	// Ids come from one process-wide counter, and other tests of this
	// executable may already have drawn ids by the time this one runs. A
	// "threadsafe" death test re-runs the executable for this test alone, so
	// the statement below runs in a fresh process where no id has been drawn.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(report_first_id(), testing::ExitedWithCode(0), "first id: 2\\.");
}

TEST_F(ThreadTest, StartedThreadRunsItsCallbackUnderItsOwnId) {
	// The starting thread's flags must not leak into the new thread.
	Thread::make_main_thread();

	Observed observed;
	Thread thread;
	EXPECT_FALSE(thread.is_started());
	const Thread::ID id = thread.start(observe, &observed);
	EXPECT_NE(id, Thread::UNASSIGNED_ID);
	EXPECT_NE(id, Thread::MAIN_ID);
	EXPECT_EQ(thread.get_id(), id);
	EXPECT_TRUE(thread.is_started());
	thread.wait_to_finish();
	EXPECT_FALSE(thread.is_started());
	EXPECT_EQ(thread.get_id(), Thread::UNASSIGNED_ID);

	EXPECT_EQ(observed.userdata, &observed);
	EXPECT_EQ(observed.caller_id, id);
	EXPECT_EQ(observed.caller_id_again, id);
	EXPECT_FALSE(observed.main_thread);
	EXPECT_FALSE(observed.safe_for_nodes);
	EXPECT_EQ(observed.main_id, Thread::MAIN_ID);
	EXPECT_TRUE(reports.empty());

	Thread::release_main_thread();
}

TEST_F(ThreadTest, MainThreadHandOver) {
	Thread::make_main_thread();
	EXPECT_EQ(Thread::get_caller_id(), Thread::MAIN_ID);
	EXPECT_EQ(Thread::get_main_id(), Thread::ID(1));
	EXPECT_TRUE(Thread::is_main_thread());
	EXPECT_TRUE(is_current_thread_safe_for_nodes());

	// Other threads see the same main id but are not the main thread.
	Observed observed;
	Thread thread;
	thread.start(observe, &observed);
	thread.wait_to_finish();
	EXPECT_EQ(observed.main_id, Thread::MAIN_ID);
	EXPECT_FALSE(observed.main_thread);

	Thread::release_main_thread();
	const Thread::ID fresh = Thread::get_caller_id();
	EXPECT_GT(fresh, observed.caller_id);
	EXPECT_FALSE(Thread::is_main_thread());
	EXPECT_FALSE(is_current_thread_safe_for_nodes());

	// Set-up phase 2 makes the thread the main thread again.
	Thread::make_main_thread();
	EXPECT_TRUE(Thread::is_main_thread());
	Thread::release_main_thread();
}

TEST_F(ThreadTest, PlainThreadsGetDistinctStableIds) {
	Thread::ID first[2] = {};
	Thread::ID again[2] = {};
	auto ask = [&](int p_index) {
		first[p_index] = Thread::get_caller_id();
		again[p_index] = Thread::get_caller_id();
	};
	std::thread a(ask, 0);
	std::thread b(ask, 1);
	a.join();
	b.join();

	for (int i = 0; i < 2; i++) {
		EXPECT_NE(first[i], Thread::UNASSIGNED_ID);
		EXPECT_NE(first[i], Thread::MAIN_ID);
		EXPECT_EQ(again[i], first[i]);
	}
	EXPECT_NE(first[0], first[1]);
}

TEST_F(ThreadTest, RestartIsRefusedAndLeavesTheRunningThreadAlone) {
	Gate gate;
	Thread thread;
	const Thread::ID id = thread.start(gated, &gate);
	gate.running.wait();

	EXPECT_EQ(thread.start(gated, &gate), Thread::UNASSIGNED_ID);
	EXPECT_EQ(thread.get_id(), id);
	EXPECT_TRUE(thread.is_started());
	EXPECT_EQ(reports, std::vector<Report>({ thread_report("start", "Condition \"id != UNASSIGNED_ID\" is true. Returning: UNASSIGNED_ID", "A Thread object has been re-started without wait_to_finish() having been called on it.") }));

	gate.release.post();
	thread.wait_to_finish();
	EXPECT_TRUE(gate.finished);
	EXPECT_EQ(gate.runs, 1);
}

TEST_F(ThreadTest, WaitingOnANeverStartedThreadIsReported) {
	Thread thread;
	thread.wait_to_finish();
	EXPECT_FALSE(thread.is_started());
	EXPECT_EQ(reports, std::vector<Report>({ thread_report("wait_to_finish", "Condition \"id == UNASSIGNED_ID\" is true.", "Attempt of waiting to finish on a thread that was never started.") }));
}

namespace {

struct SelfWait {
	Thread thread;
	bool still_started = false;
};

void wait_on_self(void *p_self_wait) {
	SelfWait *s = static_cast<SelfWait *>(p_self_wait);
	s->thread.wait_to_finish(); // Must return at once instead of deadlocking.
	s->still_started = s->thread.is_started();
}

} // namespace

TEST_F(ThreadTest, WaitingOnOneselfIsReportedAndReturns) {
	SelfWait self_wait;
	const Thread::ID id = self_wait.thread.start(wait_on_self, &self_wait);
	ASSERT_NE(id, Thread::UNASSIGNED_ID);

	self_wait.thread.wait_to_finish();
	EXPECT_TRUE(self_wait.still_started);
	EXPECT_FALSE(self_wait.thread.is_started());
	EXPECT_EQ(reports, std::vector<Report>({ thread_report("wait_to_finish", "Condition \"id == get_caller_id()\" is true.", "Threads can't wait to finish on themselves, another thread must wait.") }));
}

TEST_F(ThreadTest, StartsAgainAfterWaitWithALargerId) {
	Observed first_run;
	Observed second_run;
	Thread thread;
	const Thread::ID first = thread.start(observe, &first_run);
	thread.wait_to_finish();
	EXPECT_FALSE(thread.is_started());

	const Thread::ID second = thread.start(observe, &second_run);
	EXPECT_GT(second, first);
	EXPECT_TRUE(thread.is_started());
	thread.wait_to_finish();

	EXPECT_EQ(first_run.caller_id, first);
	EXPECT_EQ(second_run.caller_id, second);
	EXPECT_TRUE(reports.empty());
}

TEST_F(ThreadTest, NullCallbackIsRefused) {
	Thread thread;
	EXPECT_EQ(thread.start(nullptr, nullptr), Thread::UNASSIGNED_ID);
	EXPECT_FALSE(thread.is_started());
	EXPECT_EQ(reports, std::vector<Report>({ thread_report("start", "Parameter \"p_callback\" is null.", "") }));
}

namespace {

// Posted by the end hook: the last thing a started thread does with engine
// state, so after it the thread touches nothing the test owns.
Semaphore thread_ended;

void post_thread_ended() {
	thread_ended.post();
}

} // namespace

TEST_F(ThreadTest, DestroyingAStartedThreadDetachesIt) {
	Thread::PlatformHooks hooks;
	hooks.end_hook = post_thread_ended;
	Thread::set_platform_hooks(hooks);

	Gate gate;
	Thread *thread = memnew(Thread);
	ASSERT_NE(thread->start(gated, &gate), Thread::UNASSIGNED_ID);
	gate.running.wait();

	// The callback is blocked on the gate: a destructor that waited for the
	// thread would never return here.
	memdelete(thread);

	gate.release.post();
	thread_ended.wait();
	EXPECT_TRUE(gate.finished);
	EXPECT_EQ(gate.runs, 1);
	EXPECT_TRUE(reports.empty());
}

namespace {

// Everything the hooks and the callback saw, in order, on the new thread.
std::vector<std::string> hook_events;
Thread::ID id_seen_by_start_hook = Thread::UNASSIGNED_ID;

void priority_hook(Thread::Priority p_priority) {
	hook_events.push_back("priority " + std::to_string(int(p_priority)));
}

void start_hook() {
	id_seen_by_start_hook = Thread::get_caller_id();
	hook_events.push_back("start");
}

void call_wrapper(Thread::Callback p_callback, void *p_userdata) {
	hook_events.push_back("wrapper in");
	p_callback(p_userdata);
	hook_events.push_back("wrapper out");
}

void end_hook() {
	hook_events.push_back("end");
}

void hooked_callback(void *p_userdata) {
	hook_events.push_back(std::string("callback ") + static_cast<const char *>(p_userdata));
}

} // namespace

TEST_F(ThreadTest, PlatformHooksRunAroundTheCallbackInOrder) {
	hook_events.clear();
	Thread::PlatformHooks hooks;
	hooks.priority_hook = priority_hook;
	hooks.start_hook = start_hook;
	hooks.call_wrapper = call_wrapper;
	hooks.end_hook = end_hook;
	Thread::set_platform_hooks(hooks);

	Thread::Settings settings;
	settings.priority = Thread::PRIORITY_HIGH;
	char userdata[] = "data";
	Thread thread;
	const Thread::ID id = thread.start(hooked_callback, userdata, settings);
	thread.wait_to_finish();

	EXPECT_EQ(hook_events, std::vector<std::string>({ "priority 2", "start", "wrapper in", "callback data", "wrapper out", "end" }));
	// The hooks already run under the thread's engine id.
	EXPECT_EQ(id_seen_by_start_hook, id);
}

namespace {

String named_by_hook;

Error recording_name_hook(const String &p_name) {
	named_by_hook = p_name;
	return OK;
}

} // namespace

TEST(ThreadName, GoesThroughThePlatformNameHook) {
	Thread::set_platform_hooks(Thread::PlatformHooks());
	EXPECT_EQ(Thread::set_name(String("worker")), ERR_UNAVAILABLE);

	Thread::PlatformHooks hooks;
	hooks.name_hook = recording_name_hook;
	Thread::set_platform_hooks(hooks);
	EXPECT_EQ(Thread::set_name(String("worker")), OK);
	EXPECT_EQ(named_by_hook, String("worker"));

	Thread::set_platform_hooks(Thread::PlatformHooks());
	named_by_hook = String();
}

namespace {

struct ScriptThreadState {
	bool started_after_enter = true;
	bool started_after_exit = true;
};

void enter_scripts(void *p_state) {
	ScriptThreadState *state = static_cast<ScriptThreadState *>(p_state);
	ScriptRegistry::enter_thread();
	state->started_after_enter = ScriptRegistry::is_thread_started();
	ScriptRegistry::exit_thread();
	state->started_after_exit = ScriptRegistry::is_thread_started();
}

} // namespace

TEST_F(ThreadTest, ScriptRegistryRecordsNoEntryWhileNoLanguagesRun) {
	// With no script language running there is nobody to tell, so entering
	// records nothing (a later entry, once languages run, must still happen).
	ScriptThreadState state;
	Thread thread;
	thread.start(enter_scripts, &state);
	thread.wait_to_finish();
	EXPECT_FALSE(state.started_after_enter);
	EXPECT_FALSE(state.started_after_exit);
	EXPECT_TRUE(reports.empty());
}

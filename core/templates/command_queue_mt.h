#pragma once

// Hands method calls from any thread to one consuming thread. A producer
// posts a call (a target object, one of its member functions and copies of
// the arguments) as a record into a byte buffer; the consumer's drain later
// runs every posted call in posting order. A producer may post and go on,
// post and wait until its call has run, or post and fetch the call's result.
// Posting never runs a call.
//
// Records are byte-copied out of the buffer before they run, so every stored
// argument must stay valid when its bytes move (the engine's plain values,
// pointers and reference-counted handles all do).

#include "core/error/error_macros.h"
#include "core/os/condition_variable.h"
#include "core/os/mutex.h"
#include "core/templates/local_vector.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

// Owned by the server that consumes it (made and destroyed with the server,
// after the consumer has stopped). Threads: post from any thread; one drain
// runs at a time; the waiting forms must not be called on the thread that
// drains the queue.
class CommandQueueMT {
	friend class CommandQueueMTTestAccess;

public:
	// The largest record a queue takes; the drain runs each record from a
	// local area of this size.
	static constexpr size_t MAX_COMMAND_SIZE = 1024;

	struct CommandBase {
		// True when the producer waits for this record.
		const bool has_waiter;

		virtual void execute() = 0;
		virtual ~CommandBase() {}

		explicit CommandBase(bool p_has_waiter) :
				has_waiter(p_has_waiter) {}
		CommandBase(const CommandBase &) = delete;
		CommandBase &operator=(const CommandBase &) = delete;
	};

private:
	// The parameter types of a member function, to hand each stored
	// argument over in the form the parameter takes.
	template <typename M>
	struct _MemberParams;
	template <typename C, typename R, typename... P>
	struct _MemberParams<R (C::*)(P...)> {
		using Types = std::tuple<P...>;
	};
	template <typename C, typename R, typename... P>
	struct _MemberParams<R (C::*)(P...) const> {
		using Types = std::tuple<P...>;
	};
	template <typename C, typename R, typename... P>
	struct _MemberParams<R (C::*)(P...) noexcept> {
		using Types = std::tuple<P...>;
	};
	template <typename C, typename R, typename... P>
	struct _MemberParams<R (C::*)(P...) const noexcept> {
		using Types = std::tuple<P...>;
	};

	// A reference parameter binds to the stored value; a by-value parameter
	// takes it over by move, so the record's destructor later releases only
	// what the call left.
	template <typename P, typename X>
	static decltype(auto) _pass_arg(X &p_stored) {
		if constexpr (std::is_lvalue_reference_v<P>) {
			return (p_stored);
		} else {
			return std::move(p_stored);
		}
	}

	template <typename T, typename M, typename Stored, size_t... I>
	static decltype(auto) _call(T *p_target, M p_member_function, Stored &p_stored, std::index_sequence<I...>) {
		using Params = typename _MemberParams<M>::Types;
		return (p_target->*p_member_function)(_pass_arg<std::tuple_element_t<I, Params>>(std::get<I>(p_stored))...);
	}

public:
	// A call without a result. NeedsSync is true for records posted by
	// post_and_wait and barrier.
	template <typename T, typename M, bool NeedsSync, typename... Args>
	struct Command : public CommandBase {
		T *_target;
		M _member_function;
		std::tuple<std::decay_t<Args>...> _stored_args;

		template <typename... FwdArgs>
		Command(T *p_target, M p_member_function, FwdArgs &&...p_args) :
				CommandBase(NeedsSync),
				_target(p_target),
				_member_function(p_member_function),
				_stored_args(std::forward<FwdArgs>(p_args)...) {}

		void execute() override {
			_call(_target, _member_function, _stored_args, std::index_sequence_for<Args...>());
		}
	};

	// A call whose result is move-assigned to the waiting producer's
	// variable.
	template <typename T, typename M, typename R, typename... Args>
	struct CommandRet : public CommandBase {
		T *_target;
		M _member_function;
		R *_result_out;
		std::tuple<std::decay_t<Args>...> _stored_args;

		template <typename... FwdArgs>
		CommandRet(T *p_target, M p_member_function, R *r_result, FwdArgs &&...p_args) :
				CommandBase(true),
				_target(p_target),
				_member_function(p_member_function),
				_result_out(r_result),
				_stored_args(std::forward<FwdArgs>(p_args)...) {}

		void execute() override {
			*_result_out = _call(_target, _member_function, _stored_args, std::index_sequence_for<Args...>());
		}
	};

private:
	// Guards every field but _has_pending. Never held while a command runs.
	ExclusiveMutex _lock;
	// Entries back to back: a 64-bit record size, then the record.
	LocalVector<uint8_t> _buffer;
	CondVar _done_signal;
	uint32_t _waits_done = 0;
	uint32_t _waits_queued = 0;
	uint32_t _waiter_count = 0;
	int64_t _consumer_task = -1;
	// While a drain runs: the offset of the record being run; else 0.
	uint64_t _run_offset = 0;
	std::atomic<bool> _has_pending{ false };

	// True while this thread is inside the drain of any queue.
	static thread_local bool _thread_draining;

	// Grows the buffer by one entry of p_size record bytes, writes the size
	// word and answers where the record goes. The lock is held.
	uint8_t *_reserve_entry(uint64_t p_size);
	// After a record was placed: marks the queue pending, wakes the
	// consumer task and, for the waiting forms, waits until it has run.
	void _finish_post(MutexGuard<ExclusiveMutex> &p_guard, bool p_wait);
	void _reset_counters_if_idle();

	void barrier_marker() {}

public:
	// Posts the call and returns at once.
	template <typename T, typename M, typename... Args>
	void post(T *p_target, M p_member_function, Args &&...p_args) {
		_post<Command<T, M, false, Args...>, false>(p_target, p_member_function, std::forward<Args>(p_args)...);
	}

	// Posts the call and returns after it has run.
	template <typename T, typename M, typename... Args>
	void post_and_wait(T *p_target, M p_member_function, Args... p_args) {
		_post<Command<T, M, true, Args...>, true>(p_target, p_member_function, std::move(p_args)...);
	}

	// Posts the call and returns after it has run and its result was stored
	// in *r_result.
	template <typename T, typename M, typename R, typename... Args>
	void post_and_fetch(T *p_target, M p_member_function, R *r_result, Args... p_args) {
		_post<CommandRet<T, M, R, Args...>, true>(p_target, p_member_function, r_result, std::move(p_args)...);
	}

	// Returns after every command posted before it has run.
	void barrier() { post_and_wait(this, &CommandQueueMT::barrier_marker); }

	// Runs every posted command, also those posted while it runs. A drain
	// on a thread that is already draining returns at once; one started
	// while another thread drains this queue waits for that drain instead.
	void drain();

	void drain_if_pending() {
		if (_has_pending.load(std::memory_order_acquire)) {
			drain();
		}
	}

	// The worker-pool task that consumes this queue: every post wakes it.
	void set_consumer_task(int64_t p_task_id);

	CommandQueueMT();
	~CommandQueueMT();
	CommandQueueMT(const CommandQueueMT &) = delete;
	CommandQueueMT &operator=(const CommandQueueMT &) = delete;

private:
	template <typename CommandType, bool Wait, typename... Args>
	void _post(Args &&...p_args) {
		static_assert(sizeof(CommandType) <= MAX_COMMAND_SIZE, "A queued command may not exceed 1024 bytes.");
		static_assert(alignof(CommandType) <= 8, "Queued commands are placed at 8-byte boundaries.");
		constexpr uint64_t size = (sizeof(CommandType) + 7) & ~uint64_t(7);
		MutexGuard<ExclusiveMutex> guard(_lock);
		::new (_reserve_entry(size)) CommandType(std::forward<Args>(p_args)...);
		_finish_post(guard, Wait);
	}
};

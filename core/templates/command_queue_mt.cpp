#include "core/templates/command_queue_mt.h"

#include "core/object/worker_thread_pool.h"

#include <cstring>

thread_local bool CommandQueueMT::_thread_draining = false;

uint8_t *CommandQueueMT::_reserve_entry(uint64_t p_size) {
	const uint32_t old_count = _buffer.size();
	// The byte count is 32-bit: a buffer that cannot hold the entry is out
	// of memory like one whose allocation failed.
	CRASH_COND_MSG(uint64_t(old_count) + sizeof(uint64_t) + p_size > UINT32_MAX, "Out of memory");
	_buffer.resize(old_count + uint32_t(sizeof(uint64_t) + p_size));
	uint8_t *entry = _buffer.ptr() + old_count;
	memcpy(entry, &p_size, sizeof(uint64_t));
	return entry + sizeof(uint64_t);
}

void CommandQueueMT::_finish_post(MutexGuard<ExclusiveMutex> &p_guard, bool p_wait) {
	_has_pending.exchange(true, std::memory_order_acq_rel);
	WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	if (_consumer_task != -1 && pool != nullptr) {
		// Lock order: the queue's lock, then the pool's.
		pool->notify_yield_over(_consumer_task);
	}
	if (!p_wait) {
		return;
	}
	_waits_queued++;
	_waiter_count++;
	const uint32_t goal = _waits_queued;
	while (_waits_done < goal) {
		_done_signal.wait(p_guard);
	}
	_waiter_count--;
	_reset_counters_if_idle();
}

void CommandQueueMT::_reset_counters_if_idle() {
	if (_waiter_count == 0 && _waits_done == _waits_queued) {
		_waits_done = 0;
		_waits_queued = 0;
	}
}

void CommandQueueMT::drain() {
	if (_thread_draining) {
		return; // The outer drain runs whatever gets queued.
	}
	_thread_draining = true;
	MutexGuard<ExclusiveMutex> guard(_lock);

	if (_run_offset != 0) {
		// Another thread is running this queue's commands: wait for the ones
		// posted so far instead of running any here.
		guard.unlock();
		barrier();
		_thread_draining = false;
		return;
	}

	alignas(16) uint8_t local[MAX_COMMAND_SIZE];
	while (_run_offset < _buffer.size()) {
		uint64_t size = 0;
		memcpy(&size, _buffer.ptr() + _run_offset, sizeof(uint64_t));
		_run_offset += sizeof(uint64_t);
		// The command runs from a copy: posts made while it runs may move
		// the buffer.
		memcpy(local, _buffer.ptr() + _run_offset, size);
		CommandBase *command = reinterpret_cast<CommandBase *>(local);

		guard.unlock();
		command->execute();
		guard.lock();

		if (command->has_waiter) {
			_waits_done++;
			guard.unlock();
			_done_signal.notify_all();
			guard.lock();
		}
		command->~CommandBase();
		_run_offset += size;
	}

	_buffer.clear();
	_has_pending.exchange(false, std::memory_order_acq_rel);
	_run_offset = 0;
	_reset_counters_if_idle();
	_thread_draining = false;
}

void CommandQueueMT::set_consumer_task(int64_t p_task_id) {
	MutexGuard<ExclusiveMutex> guard(_lock);
	_consumer_task = p_task_id;
}

CommandQueueMT::CommandQueueMT() {
	_buffer.reserve(65536);
}

CommandQueueMT::~CommandQueueMT() {
	// Commands still queued are neither run nor destroyed: the buffer holds
	// only their bytes.
}

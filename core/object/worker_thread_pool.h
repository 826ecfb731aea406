#pragma once

#include "core/object/object.h"

#include <cstdint>

// The engine's pool of worker threads. Long-running server loops run on it as
// pump tasks that yield until work is queued for them.
//
// Only the wake-up entry point that the command queues call exists so far;
// task submission, waiting and yielding arrive with the rest of the pool.
// Until then the pool holds no tasks, so every id it is given is unknown.
//
// Made once with memnew by core type registration and freed with memdelete
// at unregistration. Threads: callable from any thread.
class WorkerThreadPool : public Object {
	VLCLASS(WorkerThreadPool, Object);

	static WorkerThreadPool *singleton;

public:
	typedef int64_t TaskID;

	static WorkerThreadPool *get_singleton() { return singleton; }

	// Ends the current yield of the task (or makes its next one return at
	// once). An id the pool does not know reports "Invalid Task ID." and
	// changes nothing.
	void notify_yield_over(TaskID p_task_id);

	WorkerThreadPool();
	~WorkerThreadPool() override;
};

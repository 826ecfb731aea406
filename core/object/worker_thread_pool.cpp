#include "core/object/worker_thread_pool.h"

WorkerThreadPool *WorkerThreadPool::singleton = nullptr;

void WorkerThreadPool::notify_yield_over(TaskID p_task_id) {
	(void)p_task_id; // No task has been added, so no id is known.
	ERR_FAIL_MSG("Invalid Task ID.");
}

WorkerThreadPool::WorkerThreadPool() {
	singleton = this;
}

WorkerThreadPool::~WorkerThreadPool() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

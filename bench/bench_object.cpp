// The object model's hot paths: resolving an id through the object table
// (live and stale), copying a reference handle (one atomic increment and
// decrement each way), and delivering a notification along a class chain
// whose classes declare their own hooks.

#include "bench_support.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void ensure_setup() {
	ensure_bench_setup();
}

class BenchBase : public Object {
	VLCLASS(BenchBase, Object);

protected:
	void _notification(int p_what) { counter += p_what; }

public:
	int64_t counter = 0;
};

class BenchMiddle : public BenchBase {
	VLCLASS(BenchMiddle, BenchBase);
};

class BenchLeaf : public BenchMiddle {
	VLCLASS(BenchLeaf, BenchMiddle);

protected:
	void _notification(int p_what) { counter -= p_what / 2; }
};

class BenchCounted : public RefCounted {
	VLCLASS(BenchCounted, RefCounted);
};

// Lookups over a table of 4096 live objects, in a scattered order.
void BM_ObjectDBLookup(benchmark::State &state) {
	ensure_setup();
	std::vector<Object *> objects;
	std::vector<ObjectID> ids;
	for (int i = 0; i < 4096; i++) {
		objects.push_back(memnew(Object));
	}
	for (int i = 0; i < 4096; i++) {
		ids.push_back(objects[(i * 2654435761u) % 4096]->get_instance_id());
	}
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(ObjectDB::get_instance(ids[i]));
		i = (i + 1) & 4095;
	}
	for (Object *object : objects) {
		memdelete(object);
	}
}
BENCHMARK(BM_ObjectDBLookup);

// A stale id: its slot was reused with another validator.
void BM_ObjectDBLookupStale(benchmark::State &state) {
	ensure_setup();
	Object *first = memnew(Object);
	const ObjectID stale = first->get_instance_id();
	memdelete(first);
	Object *second = memnew(Object);
	for (auto _ : state) {
		benchmark::DoNotOptimize(ObjectDB::get_instance(stale));
	}
	memdelete(second);
}
BENCHMARK(BM_ObjectDBLookupStale);

// Copying and dropping a handle while another one holds the object: the
// count moves between 2 and 3, which announces nothing.
void BM_RefCopy(benchmark::State &state) {
	ensure_setup();
	Ref<BenchCounted> held;
	held.instantiate();
	Ref<BenchCounted> second = held;
	for (auto _ : state) {
		Ref<BenchCounted> copy = held;
		benchmark::DoNotOptimize(copy.ptr());
	}
}
BENCHMARK(BM_RefCopy);

// Copying at the 1 <-> 2 boundary, where the crossings are announced.
void BM_RefCopyAtBoundary(benchmark::State &state) {
	ensure_setup();
	Ref<BenchCounted> held;
	held.instantiate();
	for (auto _ : state) {
		Ref<BenchCounted> copy = held;
		benchmark::DoNotOptimize(copy.ptr());
	}
}
BENCHMARK(BM_RefCopyAtBoundary);

void BM_NotificationForward(benchmark::State &state) {
	ensure_setup();
	BenchLeaf *object = memnew(BenchLeaf);
	for (auto _ : state) {
		object->notification(10);
	}
	benchmark::DoNotOptimize(object->counter);
	memdelete(object);
}
BENCHMARK(BM_NotificationForward);

void BM_NotificationReverse(benchmark::State &state) {
	ensure_setup();
	BenchLeaf *object = memnew(BenchLeaf);
	for (auto _ : state) {
		object->notification(10, true);
	}
	benchmark::DoNotOptimize(object->counter);
	memdelete(object);
}
BENCHMARK(BM_NotificationReverse);

void BM_CreateAndFreeObject(benchmark::State &state) {
	ensure_setup();
	for (auto _ : state) {
		BenchLeaf *object = memnew(BenchLeaf);
		memdelete(object);
	}
}
BENCHMARK(BM_CreateAndFreeObject);

} // namespace

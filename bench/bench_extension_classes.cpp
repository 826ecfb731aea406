// A method of one of the extension library's classes called the way the
// engine calls it, through the pointer call and through the Variant call,
// beside the direct C++ call of the same member function (the bound that
// the two conventions can approach); and an instance of the class created
// and freed through its callbacks beside new and delete of a plain C++
// object of the same shape.
//
// Values are kept live through the const form of DoNotOptimize only: the
// writable form can rewrite a pointer held in a register with this
// compiler.

#include "extension_runtime.h"
#include "tests/game_extension/engine_classes.h"

#include <velmor_cpp/binding_init_object.h>
#include <velmor_cpp/classes/ref_counted.h>
#include <velmor_cpp/core/class_callbacks.h>
#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/method_bind.h>
#include <velmor_cpp/variant/packed_arrays.h>
#include <velmor_cpp/variant/variant.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using velmor::PackedFloat32Array;
using velmor::PackedInt32Array;
using velmor::PackedInt64Array;
using velmor::Variant;

class BenchTarget : public velmor::RefCounted {
	VELMOR_CLASS(BenchTarget, velmor::RefCounted)

public:
	int64_t total = 0;

	int step(int p_count, double p_scale) {
		total += p_count;
		return p_count + int(p_scale);
	}
	int measure(const PackedInt64Array &p_ids, const PackedInt32Array &p_kinds, const PackedFloat32Array &p_weights) {
		return int(p_ids.size() + p_kinds.size() + p_weights.size());
	}
};

// The same member functions on a plain object, for new and delete.
class PlainTarget {
public:
	virtual ~PlainTarget() = default;
	void *owner = nullptr;
	int64_t total = 0;
};

struct BoundWorld {
	const velmor_test::MethodCopy *step = nullptr;
	const velmor_test::MethodCopy *measure = nullptr;
	BenchTarget *instance = nullptr;
};

const BoundWorld *bound_world() {
	static const BoundWorld *world = [] () -> BoundWorld * {
		if (!ensure_extension_library()) {
			return nullptr;
		}
		velmor_test::log_object_calls(false);
		for (int32_t level : { INITIALIZATION_LEVEL_CORE, INITIALIZATION_LEVEL_SERVERS, INITIALIZATION_LEVEL_SCENE }) {
			velmor::binding_initialize_level(nullptr, level);
		}
		velmor::ClassDB::register_class<BenchTarget>();
		velmor::ClassDB::bind_methodfi(velmor::METHOD_FLAGS_DEFAULT, velmor::create_method_bind(&BenchTarget::step), velmor::D_METHOD("step", "count", "scale"), nullptr, 0);
		velmor::ClassDB::bind_methodfi(velmor::METHOD_FLAGS_DEFAULT, velmor::create_method_bind(&BenchTarget::measure), velmor::D_METHOD("measure", "ids", "kinds", "weights"), nullptr, 0);
		BoundWorld *made = new BoundWorld;
		const velmor_test::ExtensionClassCopy *copy = velmor_test::extension_class("BenchTarget");
		made->step = copy->method("step");
		made->measure = copy->method("measure");
		made->instance = static_cast<BenchTarget *>(static_cast<velmor::Wrapped *>(velmor_test::extension_instance(velmor_test::new_engine_object("BenchTarget"))));
		// At exit the engine frees its objects and lowers the library, which
		// deletes the binds, before the registry's tables go.
		std::atexit([] {
			velmor_test::destroy_engine_objects();
			velmor::binding_deinitialize_level(nullptr, INITIALIZATION_LEVEL_SCENE);
		});
		return made;
	}();
	return world;
}

const BoundWorld *start(benchmark::State &p_state) {
	const BoundWorld *world = bound_world();
	if (world == nullptr) {
		p_state.SkipWithError("the extension library did not start");
	}
	return world;
}

// ---- int(int, double) ----

void BM_BoundMethod_IntDouble_Direct(benchmark::State &p_state) {
	const BoundWorld *world = start(p_state);
	if (world == nullptr) {
		return;
	}
	BenchTarget *target = world->instance;
	const int count = 3;
	const double scale = 1.5;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(target->step(count, scale));
	}
}
BENCHMARK(BM_BoundMethod_IntDouble_Direct);

void BM_BoundMethod_IntDouble_PointerCall(benchmark::State &p_state) {
	const BoundWorld *world = start(p_state);
	if (world == nullptr) {
		return;
	}
	const int64_t count = 3;
	const double scale = 1.5;
	const VLExtensionConstTypePtr arguments[] = { &count, &scale };
	int64_t result = 0;
	for (auto _ : p_state) {
		world->step->ptrcall(world->step->userdata, world->instance, arguments, &result);
		benchmark::DoNotOptimize(static_cast<const int64_t &>(result));
	}
}
BENCHMARK(BM_BoundMethod_IntDouble_PointerCall);

void BM_BoundMethod_IntDouble_VariantCall(benchmark::State &p_state) {
	const BoundWorld *world = start(p_state);
	if (world == nullptr) {
		return;
	}
	const Variant count(3);
	const Variant scale(1.5);
	const VLExtensionConstVariantPtr arguments[] = { count._native_ptr(), scale._native_ptr() };
	for (auto _ : p_state) {
		Variant result;
		VLExtensionCallError error = {};
		world->step->call(world->step->userdata, world->instance, arguments, 2, result._native_ptr(), &error);
		benchmark::DoNotOptimize(static_cast<const Variant &>(result));
	}
}
BENCHMARK(BM_BoundMethod_IntDouble_VariantCall);

// ---- int(PackedInt64Array, PackedInt32Array, PackedFloat32Array) ----

struct PackedArguments {
	PackedInt64Array ids;
	PackedInt32Array kinds;
	PackedFloat32Array weights;
	PackedArguments() {
		for (int i = 0; i < 64; i++) {
			ids.push_back(i);
			kinds.push_back(i);
			weights.push_back(float(i));
		}
	}
};

void BM_BoundMethod_PackedArrays_Direct(benchmark::State &p_state) {
	const BoundWorld *world = start(p_state);
	if (world == nullptr) {
		return;
	}
	const PackedArguments arguments;
	BenchTarget *target = world->instance;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(target->measure(arguments.ids, arguments.kinds, arguments.weights));
	}
}
BENCHMARK(BM_BoundMethod_PackedArrays_Direct);

void BM_BoundMethod_PackedArrays_PointerCall(benchmark::State &p_state) {
	const BoundWorld *world = start(p_state);
	if (world == nullptr) {
		return;
	}
	const PackedArguments arguments;
	const VLExtensionConstTypePtr pointers[] = { arguments.ids._native_ptr(), arguments.kinds._native_ptr(), arguments.weights._native_ptr() };
	int64_t result = 0;
	for (auto _ : p_state) {
		world->measure->ptrcall(world->measure->userdata, world->instance, pointers, &result);
		benchmark::DoNotOptimize(static_cast<const int64_t &>(result));
	}
}
BENCHMARK(BM_BoundMethod_PackedArrays_PointerCall);

void BM_BoundMethod_PackedArrays_VariantCall(benchmark::State &p_state) {
	const BoundWorld *world = start(p_state);
	if (world == nullptr) {
		return;
	}
	const PackedArguments arguments;
	const Variant ids(arguments.ids);
	const Variant kinds(arguments.kinds);
	const Variant weights(arguments.weights);
	const VLExtensionConstVariantPtr pointers[] = { ids._native_ptr(), kinds._native_ptr(), weights._native_ptr() };
	for (auto _ : p_state) {
		Variant result;
		VLExtensionCallError error = {};
		world->measure->call(world->measure->userdata, world->instance, pointers, 3, result._native_ptr(), &error);
		benchmark::DoNotOptimize(static_cast<const Variant &>(result));
	}
}
BENCHMARK(BM_BoundMethod_PackedArrays_VariantCall);

// ---- Instances ----

void BM_Instance_CreateAndFree_Callbacks(benchmark::State &p_state) {
	if (start(p_state) == nullptr) {
		return;
	}
	const VLExtensionClassCreationInfo4 creation = velmor_test::extension_class("BenchTarget")->creation;
	for (auto _ : p_state) {
		// The engine frees the object, and the instance through the class's
		// free-instance callback.
		void *const object = creation.create_instance_func(creation.class_userdata, 0);
		benchmark::DoNotOptimize(object);
		velmor_test::destroy_engine_object(object);
	}
}
BENCHMARK(BM_Instance_CreateAndFree_Callbacks);

void BM_Instance_CreateAndFree_NewDelete(benchmark::State &p_state) {
	for (auto _ : p_state) {
		PlainTarget *const object = new PlainTarget;
		benchmark::DoNotOptimize(object);
		delete object;
	}
}
BENCHMARK(BM_Instance_CreateAndFree_NewDelete);

} // namespace

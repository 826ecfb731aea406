// Engine methods called through the library's engine-class wrappers (the
// cached method bind, the argument slots and the interface's pointer call)
// beside the same engine function called directly through a function pointer
// (the bound the wrapper can approach), and beside the lookup that the first
// call of a wrapper makes. The engine side is a minimal one here: its binds
// are plain function pointers, so that the ratio shows the wrapper's own
// cost.
//
// And a game method (EntityCore's count and position_at) called the way the
// engine calls it, through the pointer call and through the Variant call,
// beside the direct C++ call.

#include "extension_runtime.h"
#include "tests/game_extension/engine_classes.h"
#include "tools/method_signatures/expected_class_methods.gen.h"

#include "entity_core.h"

#include <velmor_cpp/binding_init_object.h>
#include <velmor_cpp/classes/canvas_item.h>
#include <velmor_cpp/classes/node2d.h>
#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/engine_method_call.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/variant/variant.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

using velmor::Variant;
using velmor::Vector2;

// ---- The engine side of the wrapper calls ----

struct EngineState {
	Vector2 position;
	uint8_t visible = 1;
};
EngineState engine_state;

typedef void (*EngineFunction)(void *p_object, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr r_ret);

struct EngineBind {
	EngineFunction function;
};

void engine_set_position(void *, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr) {
	engine_state.position = *static_cast<const Vector2 *>(p_args[0]);
}

void engine_is_visible(void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
	*static_cast<uint8_t *>(r_ret) = engine_state.visible;
}

const EngineBind SET_POSITION = { engine_set_position };
const EngineBind IS_VISIBLE = { engine_is_visible };

VLExtensionMethodBindPtr engine_lookup(VLExtensionConstStringNamePtr, VLExtensionConstStringNamePtr p_method, VLExtensionInt) {
	static const velmor::StringName set_position("set_position");
	const velmor::StringName &method = *static_cast<const velmor::StringName *>(p_method);
	return method == set_position ? &SET_POSITION : &IS_VISIBLE;
}

void engine_ptrcall(VLExtensionMethodBindPtr p_bind, VLExtensionObjectPtr p_object, const VLExtensionConstTypePtr *p_args, VLExtensionTypePtr r_ret) {
	static_cast<const EngineBind *>(p_bind)->function(p_object, p_args, r_ret);
}

uint32_t expected_hash(const char *p_class, const char *p_method) {
	for (const class_method_signatures::ExpectedClassMethod &row : class_method_signatures::EXPECTED_CLASS_METHODS) {
		if (std::strcmp(row.class_name, p_class) == 0 && std::strcmp(row.name, p_method) == 0) {
			return row.hash;
		}
	}
	return 0;
}

// The library's lookup and pointer call replaced by the minimal engine's for
// the duration of one benchmark.
class MinimalEngine {
	VLExtensionInterfaceClassdbGetMethodBind _lookup = velmor::internal::classdb_get_method_bind;
	VLExtensionInterfaceObjectMethodBindPtrcall _ptrcall = velmor::internal::object_method_bind_ptrcall;

public:
	MinimalEngine() {
		velmor::internal::classdb_get_method_bind = engine_lookup;
		velmor::internal::object_method_bind_ptrcall = engine_ptrcall;
	}
	~MinimalEngine() {
		velmor::internal::classdb_get_method_bind = _lookup;
		velmor::internal::object_method_bind_ptrcall = _ptrcall;
	}
	MinimalEngine(const MinimalEngine &) = delete;
	MinimalEngine &operator=(const MinimalEngine &) = delete;
};

struct World {
	velmor::Node2D *node = nullptr;
	zentharo::EntityCore *entity_core = nullptr;
	const velmor_test::MethodCopy *count = nullptr;
	const velmor_test::MethodCopy *position_at = nullptr;
};

const World *world() {
	static const World *made = []() -> World * {
		if (!ensure_extension_library()) {
			return nullptr;
		}
		velmor_test::log_object_calls(false);
		if (velmor::internal::level_init_count[INITIALIZATION_LEVEL_SCENE] == 0) {
			for (int32_t level : { INITIALIZATION_LEVEL_CORE, INITIALIZATION_LEVEL_SERVERS, INITIALIZATION_LEVEL_SCENE }) {
				velmor::binding_initialize_level(nullptr, level);
			}
			// At exit the engine frees its objects and lowers the library,
			// which deletes the binds, before the registry's tables go.
			std::atexit([] {
				velmor_test::destroy_engine_objects();
				velmor::binding_deinitialize_level(nullptr, INITIALIZATION_LEVEL_SCENE);
			});
		}
		velmor::ClassDB::register_class<zentharo::EntityCore>();
		World *result = new World;
		result->node = dynamic_cast<velmor::Node2D *>(velmor::get_object_instance_binding(velmor_test::new_engine_object("Node2D")));
		result->entity_core = static_cast<zentharo::EntityCore *>(static_cast<velmor::Wrapped *>(velmor_test::extension_instance(velmor_test::new_engine_object("EntityCore"))));
		const velmor_test::ExtensionClassCopy *copy = velmor_test::extension_class("EntityCore");
		result->count = copy->method("count");
		result->position_at = copy->method("position_at");
		return result;
	}();
	return made;
}

const World *start(benchmark::State &p_state) {
	const World *started = world();
	if (started == nullptr || started->node == nullptr || started->entity_core == nullptr) {
		p_state.SkipWithError("the extension library did not start");
		return nullptr;
	}
	return started;
}

// ---- Node2D::set_position ----

void BM_EngineWrapper_SetPosition_Direct(benchmark::State &p_state) {
	const World *started = start(p_state);
	if (started == nullptr) {
		return;
	}
	const EngineFunction function = SET_POSITION.function;
	void *const owner = started->node->_get_owner();
	const Vector2 position(3, 4);
	const VLExtensionConstTypePtr arguments[] = { &position };
	for (auto _ : p_state) {
		function(owner, arguments, nullptr);
		benchmark::DoNotOptimize(static_cast<const Vector2 &>(engine_state.position));
	}
}
BENCHMARK(BM_EngineWrapper_SetPosition_Direct);

void BM_EngineWrapper_SetPosition_CachedWrapper(benchmark::State &p_state) {
	const World *started = start(p_state);
	if (started == nullptr) {
		return;
	}
	const MinimalEngine engine;
	velmor::Node2D *const node = started->node;
	const Vector2 position(3, 4);
	for (auto _ : p_state) {
		node->set_position(position);
		benchmark::DoNotOptimize(static_cast<const Vector2 &>(engine_state.position));
	}
}
BENCHMARK(BM_EngineWrapper_SetPosition_CachedWrapper);

// What the first call of the wrapper does once: a temporary name and the
// engine's lookup.
void BM_EngineWrapper_SetPosition_FirstCallLookup(benchmark::State &p_state) {
	if (start(p_state) == nullptr) {
		return;
	}
	const MinimalEngine engine;
	const uint32_t hash = expected_hash("Node2D", "set_position");
	for (auto _ : p_state) {
		const VLExtensionMethodBindPtr bind = velmor::internal::fetch_method_bind(velmor::Node2D::get_class_static(), "set_position", hash);
		benchmark::DoNotOptimize(bind);
	}
}
BENCHMARK(BM_EngineWrapper_SetPosition_FirstCallLookup);

// ---- CanvasItem::is_visible ----

void BM_EngineWrapper_IsVisible_Direct(benchmark::State &p_state) {
	const World *started = start(p_state);
	if (started == nullptr) {
		return;
	}
	const EngineFunction function = IS_VISIBLE.function;
	void *const owner = started->node->_get_owner();
	for (auto _ : p_state) {
		uint8_t visible = 0;
		function(owner, nullptr, &visible);
		benchmark::DoNotOptimize(static_cast<const uint8_t &>(visible));
	}
}
BENCHMARK(BM_EngineWrapper_IsVisible_Direct);

void BM_EngineWrapper_IsVisible_CachedWrapper(benchmark::State &p_state) {
	const World *started = start(p_state);
	if (started == nullptr) {
		return;
	}
	const MinimalEngine engine;
	const velmor::CanvasItem *const item = started->node;
	for (auto _ : p_state) {
		const bool visible = item->is_visible();
		benchmark::DoNotOptimize(visible);
	}
}
BENCHMARK(BM_EngineWrapper_IsVisible_CachedWrapper);

void BM_EngineWrapper_IsVisible_FirstCallLookup(benchmark::State &p_state) {
	if (start(p_state) == nullptr) {
		return;
	}
	const MinimalEngine engine;
	const uint32_t hash = expected_hash("CanvasItem", "is_visible");
	for (auto _ : p_state) {
		const VLExtensionMethodBindPtr bind = velmor::internal::fetch_method_bind(velmor::CanvasItem::get_class_static(), "is_visible", hash);
		benchmark::DoNotOptimize(bind);
	}
}
BENCHMARK(BM_EngineWrapper_IsVisible_FirstCallLookup);

// ---- EntityCore.count ----

void BM_GameMethod_Count_Direct(benchmark::State &p_state) {
	const World *started = start(p_state);
	if (started == nullptr) {
		return;
	}
	const zentharo::EntityCore *const entity_core = started->entity_core;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(entity_core->count());
	}
}
BENCHMARK(BM_GameMethod_Count_Direct);

void BM_GameMethod_Count_PointerCall(benchmark::State &p_state) {
	const World *started = start(p_state);
	if (started == nullptr) {
		return;
	}
	int64_t result = 0;
	for (auto _ : p_state) {
		started->count->ptrcall(started->count->userdata, started->entity_core, nullptr, &result);
		benchmark::DoNotOptimize(static_cast<const int64_t &>(result));
	}
}
BENCHMARK(BM_GameMethod_Count_PointerCall);

void BM_GameMethod_Count_VariantCall(benchmark::State &p_state) {
	const World *started = start(p_state);
	if (started == nullptr) {
		return;
	}
	for (auto _ : p_state) {
		Variant result;
		VLExtensionCallError error = {};
		started->count->call(started->count->userdata, started->entity_core, nullptr, 0, result._native_ptr(), &error);
		benchmark::DoNotOptimize(static_cast<const Variant &>(result));
	}
}
BENCHMARK(BM_GameMethod_Count_VariantCall);

// ---- EntityCore.position_at ----

void BM_GameMethod_PositionAt_Direct(benchmark::State &p_state) {
	const World *started = start(p_state);
	if (started == nullptr) {
		return;
	}
	const zentharo::EntityCore *const entity_core = started->entity_core;
	const int slot = 3;
	const double render_time = 1.5;
	for (auto _ : p_state) {
		const Vector2 position = entity_core->position_at(slot, render_time);
		benchmark::DoNotOptimize(position);
	}
}
BENCHMARK(BM_GameMethod_PositionAt_Direct);

void BM_GameMethod_PositionAt_PointerCall(benchmark::State &p_state) {
	const World *started = start(p_state);
	if (started == nullptr) {
		return;
	}
	const int64_t slot = 3;
	const double render_time = 1.5;
	const VLExtensionConstTypePtr arguments[] = { &slot, &render_time };
	Vector2 result;
	for (auto _ : p_state) {
		started->position_at->ptrcall(started->position_at->userdata, started->entity_core, arguments, &result);
		benchmark::DoNotOptimize(static_cast<const Vector2 &>(result));
	}
}
BENCHMARK(BM_GameMethod_PositionAt_PointerCall);

void BM_GameMethod_PositionAt_VariantCall(benchmark::State &p_state) {
	const World *started = start(p_state);
	if (started == nullptr) {
		return;
	}
	const Variant slot(int64_t(3));
	const Variant render_time(1.5);
	const VLExtensionConstVariantPtr arguments[] = { slot._native_ptr(), render_time._native_ptr() };
	for (auto _ : p_state) {
		Variant result;
		VLExtensionCallError error = {};
		started->position_at->call(started->position_at->userdata, started->entity_core, arguments, 2, result._native_ptr(), &error);
		benchmark::DoNotOptimize(static_cast<const Variant &>(result));
	}
}
BENCHMARK(BM_GameMethod_PositionAt_VariantCall);

} // namespace

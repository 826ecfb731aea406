// One three-argument native method (int, float, int -> int) called 1000
// times per iteration through a method bind's three forms (call with
// Variant arguments and conversions, validated_call with Variants of the
// exact types, ptrcall with native values), beside the peers: the same
// method called directly, through a std::function, and as a C function
// called from a Lua 5.4 loop (Debian's liblua5.4; the way an embedded
// script runtime usually reaches native code). Items are single calls, so
// the items-per-second columns compare side by side. The first argument
// changes on every call; the Variant forms write it into the payload in
// place, as a script runtime's typed code does.

#include "bench_support.h"
#include "core/object/method_bind.h"
#include "core/object/object.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdint>
#include <functional>

namespace {

constexpr int CALLS = 1000;

class BenchBound : public Object {
	VLCLASS(BenchBound, Object);

public:
	int64_t total = 0;

	// Out of line, so that every form pays for one real call.
	__attribute__((noinline)) int64_t mix(int64_t p_a, double p_b, int64_t p_c) {
		total += p_a;
		return p_a * 3 + int64_t(p_b) - p_c;
	}
};

struct BenchFixture {
	BenchBound *object = nullptr;
	MethodBind *bind = nullptr;

	BenchFixture() {
		ensure_bench_setup();
		object = memnew(BenchBound);
		bind = create_method_bind(&BenchBound::mix);
	}
	~BenchFixture() {
		memdelete(bind);
		memdelete(object);
	}
};

void BM_MethodCall_Direct(benchmark::State &p_state) {
	BenchFixture fixture;
	for (auto _ : p_state) {
		for (int i = 0; i < CALLS; i++) {
			benchmark::DoNotOptimize(fixture.object->mix(i, 2.5, 3));
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * CALLS);
}
BENCHMARK(BM_MethodCall_Direct);

void BM_MethodCall_StdFunction(benchmark::State &p_state) {
	BenchFixture fixture;
	BenchBound *object = fixture.object;
	const std::function<int64_t(int64_t, double, int64_t)> function = [object](int64_t p_a, double p_b, int64_t p_c) { return object->mix(p_a, p_b, p_c); };
	benchmark::DoNotOptimize(&function);
	for (auto _ : p_state) {
		for (int i = 0; i < CALLS; i++) {
			benchmark::DoNotOptimize(function(i, 2.5, 3));
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * CALLS);
}
BENCHMARK(BM_MethodCall_StdFunction);

void BM_MethodCall_BindCall(benchmark::State &p_state) {
	BenchFixture fixture;
	Variant a(0), b(2.5), c(3);
	const Variant *args[] = { &a, &b, &c };
	Callable::CallError error;
	for (auto _ : p_state) {
		for (int i = 0; i < CALLS; i++) {
			*VariantInternal::get_int(&a) = i;
			benchmark::DoNotOptimize(fixture.bind->call(fixture.object, args, 3, error));
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * CALLS);
}
BENCHMARK(BM_MethodCall_BindCall);

void BM_MethodCall_BindValidatedCall(benchmark::State &p_state) {
	BenchFixture fixture;
	Variant a(0), b(2.5), c(3);
	const Variant *args[] = { &a, &b, &c };
	Variant result(int64_t(0));
	for (auto _ : p_state) {
		for (int i = 0; i < CALLS; i++) {
			*VariantInternal::get_int(&a) = i;
			fixture.bind->validated_call(fixture.object, args, &result);
			benchmark::DoNotOptimize(result);
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * CALLS);
}
BENCHMARK(BM_MethodCall_BindValidatedCall);

void BM_MethodCall_BindPtrcall(benchmark::State &p_state) {
	BenchFixture fixture;
	int64_t a = 0;
	const double b = 2.5;
	const int64_t c = 3;
	const void *args[] = { &a, &b, &c };
	int64_t result = 0;
	for (auto _ : p_state) {
		for (int i = 0; i < CALLS; i++) {
			a = i;
			fixture.bind->ptrcall(fixture.object, args, &result);
			benchmark::DoNotOptimize(result);
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * CALLS);
}
BENCHMARK(BM_MethodCall_BindPtrcall);

// The Lua peer: the method as a C function with the object as its upvalue,
// called from a Lua loop.
int lua_mix(lua_State *p_lua) {
	BenchBound *object = static_cast<BenchBound *>(lua_touserdata(p_lua, lua_upvalueindex(1)));
	const int64_t result = object->mix(luaL_checkinteger(p_lua, 1), luaL_checknumber(p_lua, 2), luaL_checkinteger(p_lua, 3));
	lua_pushinteger(p_lua, result);
	return 1;
}

void BM_MethodCall_LuaCFunction(benchmark::State &p_state) {
	BenchFixture fixture;
	lua_State *lua = luaL_newstate();
	const char *loop =
			"local f, n = ...\n"
			"local s = 0\n"
			"for i = 0, n - 1 do s = s + f(i, 2.5, 3) end\n"
			"return s\n";
	if (luaL_loadstring(lua, loop) != LUA_OK) {
		p_state.SkipWithError("the Lua loop does not compile");
		lua_close(lua);
		return;
	}
	const int chunk = lua_gettop(lua);
	lua_pushlightuserdata(lua, fixture.object);
	lua_pushcclosure(lua, &lua_mix, 1);
	const int function = lua_gettop(lua);
	for (auto _ : p_state) {
		lua_pushvalue(lua, chunk);
		lua_pushvalue(lua, function);
		lua_pushinteger(lua, CALLS);
		lua_call(lua, 2, 1);
		benchmark::DoNotOptimize(lua_tointeger(lua, -1));
		lua_pop(lua, 1);
	}
	p_state.SetItemsProcessed(p_state.iterations() * CALLS);
	lua_close(lua);
}
BENCHMARK(BM_MethodCall_LuaCFunction);

} // namespace

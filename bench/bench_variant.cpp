// Copying, assigning and converting Variants of a scalar, a string, an
// inline vector, a pooled transform and a packed array. Assignments
// alternate between two different sources of the same type so that none
// of them is a no-op.

#include "bench_support.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace {

template <typename T>
struct Samples;

template <>
struct Samples<int64_t> {
	static Variant first() { return Variant(int64_t(123456789)); }
	static Variant second() { return Variant(int64_t(-42)); }
};

template <>
struct Samples<String> {
	static Variant first() { return Variant(String("a string long enough to be interesting")); }
	static Variant second() { return Variant(String("another string")); }
};

template <>
struct Samples<Vector3> {
	static Variant first() { return Variant(Vector3(1, 2, 3)); }
	static Variant second() { return Variant(Vector3(-4, 5.5f, 6)); }
};

template <>
struct Samples<Transform3D> {
	static Variant first() { return Variant(Transform3D(Basis::from_scale(Vector3(2, 3, 4)), Vector3(1, 2, 3))); }
	static Variant second() { return Variant(Transform3D()); }
};

template <>
struct Samples<PackedFloat32Array> {
	static PackedFloat32Array make(int p_size) {
		PackedFloat32Array array;
		array.resize(p_size);
		for (int i = 0; i < p_size; i++) {
			array.set(i, float(i) * 0.5f);
		}
		return array;
	}
	static Variant first() { return Variant(make(1024)); }
	static Variant second() { return Variant(make(16)); }
};

template <typename T>
void BM_Variant_Copy(benchmark::State &p_state) {
	const Variant source = Samples<T>::first();
	for (auto _ : p_state) {
		Variant copy(source);
		benchmark::DoNotOptimize(copy);
	}
}

// Assigns the two sources to one target in turn.
void assign_alternately(benchmark::State &p_state, const Variant (&p_sources)[2]) {
	Variant target = p_sources[1];
	int i = 0;
	for (auto _ : p_state) {
		target = p_sources[i];
		i ^= 1;
		benchmark::DoNotOptimize(target);
	}
}

template <typename T>
void BM_Variant_Assign(benchmark::State &p_state) {
	const Variant sources[2] = { Samples<T>::first(), Samples<T>::second() };
	assign_alternately(p_state, sources);
}

// Assignment that changes the type: releases the old payload and builds the
// new one.
template <typename T>
void BM_Variant_AssignAcrossTypes(benchmark::State &p_state) {
	const Variant sources[2] = { Samples<T>::first(), Variant() };
	assign_alternately(p_state, sources);
}

template <typename T>
void BM_Variant_Convert(benchmark::State &p_state) {
	const Variant source = Samples<T>::first();
	for (auto _ : p_state) {
		T value = source;
		benchmark::DoNotOptimize(value);
	}
}

// The operator table, filled once for the operator benchmarks.
void ensure_operators() {
	static const bool ready = [] {
		ensure_bench_setup();
		register_operator_table();
		return true;
	}();
	(void)ready;
}

std::pair<Variant, Variant> operands_of(Variant::Type p_type) {
	switch (p_type) {
		case Variant::INT:
			return { Variant(int64_t(123456789)), Variant(int64_t(-42)) };
		case Variant::FLOAT:
			return { Variant(1.5), Variant(-0.25) };
		case Variant::STRING:
			return { Samples<String>::first(), Samples<String>::second() };
		default:
			return { Samples<Vector3>::first(), Samples<Vector3>::second() };
	}
}

// The generic entry: type dispatch through the table on every call.
template <Variant::Operator OP, Variant::Type TYPE>
void BM_Variant_Evaluate(benchmark::State &p_state) {
	ensure_operators();
	const auto [a, b] = operands_of(TYPE);
	Variant ret;
	bool valid = false;
	for (auto _ : p_state) {
		Variant::evaluate(OP, a, b, ret, valid);
		benchmark::DoNotOptimize(ret);
		benchmark::DoNotOptimize(valid);
	}
}

// The form compiled code keeps: resolved once, then called directly into a
// result that already holds the result type.
template <Variant::Operator OP, Variant::Type TYPE>
void BM_Variant_EvaluateValidated(benchmark::State &p_state) {
	ensure_operators();
	const auto [a, b] = operands_of(TYPE);
	const Variant::ValidatedOperatorEvaluator evaluator = Variant::get_validated_operator_evaluator(OP, TYPE, TYPE);
	Variant ret;
	bool valid = false;
	Variant::evaluate(OP, a, b, ret, valid);
	if (!evaluator || !valid) {
		p_state.SkipWithError("operator not registered");
		return;
	}
	for (auto _ : p_state) {
		evaluator(&a, &b, &ret);
		benchmark::DoNotOptimize(ret);
	}
}

BENCHMARK(BM_Variant_Copy<int64_t>);
BENCHMARK(BM_Variant_Copy<String>);
BENCHMARK(BM_Variant_Copy<Vector3>);
BENCHMARK(BM_Variant_Copy<Transform3D>);
BENCHMARK(BM_Variant_Copy<PackedFloat32Array>);

BENCHMARK(BM_Variant_Assign<int64_t>);
BENCHMARK(BM_Variant_Assign<String>);
BENCHMARK(BM_Variant_Assign<Vector3>);
BENCHMARK(BM_Variant_Assign<Transform3D>);
BENCHMARK(BM_Variant_Assign<PackedFloat32Array>);

BENCHMARK(BM_Variant_AssignAcrossTypes<int64_t>);
BENCHMARK(BM_Variant_AssignAcrossTypes<String>);
BENCHMARK(BM_Variant_AssignAcrossTypes<Vector3>);
BENCHMARK(BM_Variant_AssignAcrossTypes<Transform3D>);
BENCHMARK(BM_Variant_AssignAcrossTypes<PackedFloat32Array>);

BENCHMARK(BM_Variant_Convert<int64_t>);
BENCHMARK(BM_Variant_Convert<String>);
BENCHMARK(BM_Variant_Convert<Vector3>);
BENCHMARK(BM_Variant_Convert<Transform3D>);
BENCHMARK(BM_Variant_Convert<PackedFloat32Array>);

BENCHMARK(BM_Variant_Evaluate<Variant::OP_ADD, Variant::INT>);
BENCHMARK(BM_Variant_Evaluate<Variant::OP_MULTIPLY, Variant::FLOAT>);
BENCHMARK(BM_Variant_Evaluate<Variant::OP_ADD, Variant::STRING>);
BENCHMARK(BM_Variant_Evaluate<Variant::OP_ADD, Variant::VECTOR3>);

BENCHMARK(BM_Variant_EvaluateValidated<Variant::OP_ADD, Variant::INT>);
BENCHMARK(BM_Variant_EvaluateValidated<Variant::OP_MULTIPLY, Variant::FLOAT>);
BENCHMARK(BM_Variant_EvaluateValidated<Variant::OP_ADD, Variant::STRING>);
BENCHMARK(BM_Variant_EvaluateValidated<Variant::OP_ADD, Variant::VECTOR3>);

} // namespace

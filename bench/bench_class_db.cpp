// The class database's hot paths beside their peers. Each iteration does
// 1000 operations; items are single operations, so the items-per-second
// columns compare side by side.
//
// - Method lookup by name (ClassDB::get_method) on a chain of three classes
//   binding 64 methods each: a hit two classes up and a miss that walks
//   the whole chain, beside one std::unordered_map of std::string holding
//   all 192 names (hit and miss).
// - Property write and read by name (ClassDB::set_property/get_property,
//   through the stored setter and getter binds) beside the direct accessor
//   calls and beside a std::unordered_map of std::function accessors.
// - An overridable virtual implemented by an extension class: resolved on
//   first use (description, signature hash and lookup each time, the cache
//   slot cleared before every call) and cached, beside a C++ virtual call.

#include "bench_support.h"
#include "core/object/class_db.h"
#include "core/object/vlvirtual.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int OPERATIONS = 1000;
constexpr int METHODS_PER_CLASS = 64;

class BenchDbRoot : public Object {
	VLCLASS(BenchDbRoot, Object);

public:
	int64_t value = 0;
	__attribute__((noinline)) void set_value(int64_t p_value) { value = p_value; }
	__attribute__((noinline)) int64_t get_value() const { return value; }
	void filler() {}

protected:
	static void _bind_methods();
};

class BenchDbMiddle : public BenchDbRoot {
	VLCLASS(BenchDbMiddle, BenchDbRoot);

protected:
	static void _bind_methods();
};

class BenchDbLeaf : public BenchDbMiddle {
	VLCLASS(BenchDbLeaf, BenchDbMiddle);

public:
	VLVIRTUAL_C(_measure, int64_t(int64_t));

protected:
	static void _bind_methods();
};

void bind_fillers(const char *p_prefix) {
	for (int i = 0; i < METHODS_PER_CLASS; i++) {
		const std::string name = std::string(p_prefix) + std::to_string(i);
		ClassDB::bind_method(name.c_str(), &BenchDbRoot::filler);
	}
}

void BenchDbRoot::_bind_methods() {
	bind_fillers("root_");
	ClassDB::bind_method("set_value", &BenchDbRoot::set_value);
	ClassDB::bind_method("get_value", &BenchDbRoot::get_value);
	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "value"), "set_value", "get_value");
}

// The fillers of the derived classes are binds of the root's method filed
// under the derived class's name.
void bind_fillers_under(const StringName &p_class, const char *p_prefix) {
	for (int i = 0; i < METHODS_PER_CLASS; i++) {
		MethodBind *bind = create_method_bind(&BenchDbRoot::filler);
		bind->set_name(StringName((std::string(p_prefix) + std::to_string(i)).c_str()));
		ClassDB::bind_method_custom(p_class, bind);
	}
}

void BenchDbMiddle::_bind_methods() {
	bind_fillers_under(get_class_static(), "middle_");
}

void BenchDbLeaf::_bind_methods() {
	bind_fillers_under(get_class_static(), "leaf_");
}

void ensure_classes() {
	ensure_bench_setup();
	static const bool registered = [] {
		BenchDbLeaf::initialize_class();
		// The virtual's names are made on first use and kept to the end of
		// the process, like every static name holder.
		BenchDbLeaf *warm = memnew(BenchDbLeaf);
		int64_t result = 0;
		warm->_vlvirtual__measure_call(0, result);
		warm->_vlvirtual__measure_overridden();
		memdelete(warm);
		// Shut down as the engine does, before those holders go: the class
		// database (which owns the binds), then the name table.
		std::atexit([] {
			ClassDB::cleanup();
			StringName::cleanup();
		});
		return true;
	}();
	(void)registered;
}

void BM_GetMethod_ClassDBHit(benchmark::State &p_state) {
	ensure_classes();
	const StringName cls = "BenchDbLeaf";
	const StringName name = "root_31";
	for (auto _ : p_state) {
		for (int i = 0; i < OPERATIONS; i++) {
			benchmark::DoNotOptimize(ClassDB::get_method(cls, name));
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * OPERATIONS);
}
BENCHMARK(BM_GetMethod_ClassDBHit);

void BM_GetMethod_ClassDBMiss(benchmark::State &p_state) {
	ensure_classes();
	const StringName cls = "BenchDbLeaf";
	const StringName name = "nowhere_31";
	for (auto _ : p_state) {
		for (int i = 0; i < OPERATIONS; i++) {
			benchmark::DoNotOptimize(ClassDB::get_method(cls, name));
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * OPERATIONS);
}
BENCHMARK(BM_GetMethod_ClassDBMiss);

std::unordered_map<std::string, void *> std_method_table() {
	std::unordered_map<std::string, void *> table;
	for (const char *prefix : { "root_", "middle_", "leaf_" }) {
		for (int i = 0; i < METHODS_PER_CLASS; i++) {
			table[std::string(prefix) + std::to_string(i)] = &table;
		}
	}
	return table;
}

void BM_GetMethod_StdUnorderedMapHit(benchmark::State &p_state) {
	const std::unordered_map<std::string, void *> table = std_method_table();
	const std::string name = "root_31";
	for (auto _ : p_state) {
		for (int i = 0; i < OPERATIONS; i++) {
			benchmark::DoNotOptimize(table.find(name));
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * OPERATIONS);
}
BENCHMARK(BM_GetMethod_StdUnorderedMapHit);

void BM_GetMethod_StdUnorderedMapMiss(benchmark::State &p_state) {
	const std::unordered_map<std::string, void *> table = std_method_table();
	const std::string name = "nowhere_31";
	for (auto _ : p_state) {
		for (int i = 0; i < OPERATIONS; i++) {
			benchmark::DoNotOptimize(table.find(name));
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * OPERATIONS);
}
BENCHMARK(BM_GetMethod_StdUnorderedMapMiss);

void BM_Property_ClassDBSetGet(benchmark::State &p_state) {
	ensure_classes();
	BenchDbLeaf *object = memnew(BenchDbLeaf);
	const StringName name = "value";
	Variant value = int64_t(0);
	Variant read;
	for (auto _ : p_state) {
		for (int i = 0; i < OPERATIONS; i++) {
			*VariantInternal::get_int(&value) = i;
			ClassDB::set_property(object, name, value);
			ClassDB::get_property(object, name, read);
		}
		benchmark::DoNotOptimize(read);
	}
	p_state.SetItemsProcessed(p_state.iterations() * OPERATIONS);
	memdelete(object);
}
BENCHMARK(BM_Property_ClassDBSetGet);

void BM_Property_DirectAccessors(benchmark::State &p_state) {
	ensure_classes();
	BenchDbLeaf *object = memnew(BenchDbLeaf);
	int64_t read = 0;
	for (auto _ : p_state) {
		for (int i = 0; i < OPERATIONS; i++) {
			object->set_value(i);
			read += object->get_value();
		}
		benchmark::DoNotOptimize(read);
	}
	p_state.SetItemsProcessed(p_state.iterations() * OPERATIONS);
	memdelete(object);
}
BENCHMARK(BM_Property_DirectAccessors);

void BM_Property_StdFunctionMap(benchmark::State &p_state) {
	ensure_classes();
	BenchDbLeaf *object = memnew(BenchDbLeaf);
	std::unordered_map<std::string, std::function<void(int64_t)>> setters;
	std::unordered_map<std::string, std::function<int64_t()>> getters;
	setters["value"] = [object](int64_t p_value) { object->set_value(p_value); };
	getters["value"] = [object]() { return object->get_value(); };
	const std::string name = "value";
	int64_t read = 0;
	for (auto _ : p_state) {
		for (int i = 0; i < OPERATIONS; i++) {
			setters.find(name)->second(i);
			read += getters.find(name)->second();
		}
		benchmark::DoNotOptimize(read);
	}
	p_state.SetItemsProcessed(p_state.iterations() * OPERATIONS);
	memdelete(object);
}
BENCHMARK(BM_Property_StdFunctionMap);

// The extension class implementing _measure, found by name and hash.
void measure_implementation(void *, const void *const *p_args, void *r_ret) {
	*static_cast<int64_t *>(r_ret) = *static_cast<const int64_t *>(p_args[0]) + 1;
}

void *lookup_measure(void *, const StringName *, uint32_t) {
	return reinterpret_cast<void *>(&measure_implementation);
}

// An extension class derived from the leaf, registered once for the run as
// the extension interface registers one.
void ensure_extension_class() {
	ensure_classes();
	static ObjectVLExtension *extension = [] {
		ObjectVLExtension *record = memnew(ObjectVLExtension);
		// Freed at exit, after the class database let go of it.
		std::atexit([] { memdelete(extension); });
		record->class_name = "BenchDbLeafExtension";
		record->parent_class_name = "BenchDbLeaf";
		record->get_virtual2 = &lookup_measure;
		record->create_vltype();
		ClassDB::_add_class(record->vltype, BenchDbLeaf::get_vltype_static());
		ClassDB::classes.get(record->class_name).vlextension = record;
		return record;
	}();
	(void)extension;
}

struct ExtendedLeaf {
	int instance = 0;
	BenchDbLeaf *object = nullptr;

	ExtendedLeaf() {
		ensure_extension_class();
		object = memnew(BenchDbLeaf);
		ClassDB::set_object_extension_instance(object, "BenchDbLeafExtension", &instance);
	}
	~ExtendedLeaf() { memdelete(object); }
};

void BM_Virtual_ResolvedOnFirstUse(benchmark::State &p_state) {
	ExtendedLeaf leaf;
	int64_t sum = 0;
	for (auto _ : p_state) {
		for (int i = 0; i < OPERATIONS; i++) {
			leaf.object->_vlvirtual__measure_cache = 0;
			int64_t result = 0;
			leaf.object->_vlvirtual__measure_call(i, result);
			sum += result;
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * OPERATIONS);
}
BENCHMARK(BM_Virtual_ResolvedOnFirstUse);

void BM_Virtual_Cached(benchmark::State &p_state) {
	ExtendedLeaf leaf;
	int64_t sum = 0;
	for (auto _ : p_state) {
		for (int i = 0; i < OPERATIONS; i++) {
			int64_t result = 0;
			leaf.object->_vlvirtual__measure_call(i, result);
			sum += result;
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * OPERATIONS);
}
BENCHMARK(BM_Virtual_Cached);

struct NativeBase {
	virtual int64_t measure(int64_t p_value) const = 0;
	virtual ~NativeBase() = default;
};

struct NativeLeaf : NativeBase {
	__attribute__((noinline)) int64_t measure(int64_t p_value) const override { return p_value + 1; }
};

void BM_Virtual_CppVirtualCall(benchmark::State &p_state) {
	NativeLeaf leaf;
	const NativeBase *base = &leaf;
	benchmark::DoNotOptimize(base);
	int64_t sum = 0;
	for (auto _ : p_state) {
		for (int i = 0; i < OPERATIONS; i++) {
			sum += base->measure(i);
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * OPERATIONS);
}
BENCHMARK(BM_Virtual_CppVirtualCall);

} // namespace

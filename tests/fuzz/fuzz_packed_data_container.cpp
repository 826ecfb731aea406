// A packed data container whose stored buffer comes from outside data (a
// loaded resource): its size, keyed reads, for-loops and nested references
// are all walked, a bounded number of nodes deep.

#include "core/io/packed_data_container.h"
#include "fuzz_serialization.h"

template <typename T>
static void walk(T *p_node, int p_budget) {
	if (p_budget <= 0) {
		return;
	}
	(void)p_node->size();
	const Variant keys[] = { Variant(0), Variant(1), Variant(-1), Variant(2.5), Variant("key"), Variant(StringName("key")) };
	for (const Variant &key : keys) {
		bool valid = false;
		const Variant v = p_node->get_keyed(key, &valid);
		const Ref<PackedDataContainerRef> nested = v;
		if (nested.is_valid()) {
			walk(nested.ptr(), p_budget / 2);
		}
	}
	Array iter;
	iter.push_back(Variant());
	if (bool(p_node->_iter_init(iter))) {
		for (int steps = 0; steps < 16; steps++) {
			const Variant v = p_node->_iter_get(iter[0]);
			const Ref<PackedDataContainerRef> nested = v;
			if (nested.is_valid()) {
				walk(nested.ptr(), p_budget / 2);
			}
			if (!bool(p_node->_iter_next(iter))) {
				break;
			}
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_serialization_setup();
	if (p_size > size_t(INT32_MAX)) {
		return 0;
	}
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size));
	if (p_size > 0) {
		memcpy(bytes.ptrw(), p_data, p_size);
	}
	Ref<PackedDataContainer> pdc;
	pdc.instantiate();
	pdc->_set_data(bytes);
	walk(pdc.ptr(), 64);
	return 0;
}

#include "core/io/packed_data_container.h"

#include "serialization_test_support.h"

// The packed data container: its stored layout, reads by key and by
// for-loop, and reads of damaged buffers.

namespace {

class PackedData : public SerializationTest {
protected:
	Ref<PackedDataContainer> packed(const Variant &p_value) {
		Ref<PackedDataContainer> pdc;
		pdc.instantiate();
		EXPECT_EQ(pdc->pack(p_value), OK);
		return pdc;
	}

	Ref<PackedDataContainer> from_bytes(const Vector<uint8_t> &p_bytes) {
		Ref<PackedDataContainer> pdc;
		pdc.instantiate();
		pdc->_set_data(p_bytes);
		return pdc;
	}
};

// Everything a for-loop over the object visits.
template <typename T>
std::vector<Variant> iterate(T *p_object) {
	std::vector<Variant> out;
	Array iter;
	iter.push_back(Variant());
	if (!bool(p_object->_iter_init(iter))) {
		return out;
	}
	do {
		out.push_back(p_object->_iter_get(iter[0]));
	} while (bool(p_object->_iter_next(iter)) && out.size() < 100);
	return out;
}

Variant keyed(const Object *p_object, const Variant &p_key, bool *r_valid = nullptr) {
	bool valid = false;
	const Variant ret = p_object->get_keyed(p_key, &valid);
	if (r_valid) {
		*r_valid = valid;
	}
	return ret;
}

TEST_F(PackedData, EmptyContainers) {
	const Ref<PackedDataContainer> array = packed(Array());
	EXPECT_EQ(hex(array->_get_data()), "FE FF FF FF 00 00 00 00");
	EXPECT_EQ(array->size(), 0);
	EXPECT_TRUE(iterate(array.ptr()).empty());

	const Ref<PackedDataContainer> dict = packed(Dictionary());
	EXPECT_EQ(hex(dict->_get_data()), "FF FF FF FF 00 00 00 00");
	EXPECT_EQ(dict->size(), 0);
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(PackedData, NodesInDepthFirstOrderWithSharedStrings) {
	// The root array, the string at 16, the nested array after it whose
	// element points back at the same string.
	const Ref<PackedDataContainer> pdc = packed(Array{ "a", Array{ "a" } });
	EXPECT_EQ(hex(pdc->_get_data()), "FE FF FF FF 02 00 00 00 10 00 00 00 1C 00 00 00 "
									 "04 00 00 00 01 00 00 00 61 00 00 00 "
									 "FE FF FF FF 01 00 00 00 10 00 00 00");

	// A string stored once for every use, as element, key and value.
	Dictionary d;
	d["x"] = "x";
	const Ref<PackedDataContainer> shared = packed(Array{ "x", "x", d });
	const Vector<uint8_t> data = shared->_get_data();
	const uint32_t first = decode_uint32(data.ptr() + 8);
	EXPECT_EQ(decode_uint32(data.ptr() + 12), first);
	const uint32_t dict_ofs = decode_uint32(data.ptr() + 16);
	EXPECT_EQ(decode_uint32(data.ptr() + dict_ofs), 0xFFFFFFFFu);
	EXPECT_EQ(decode_uint32(data.ptr() + dict_ofs + 8), Variant("x").hash());
	EXPECT_EQ(decode_uint32(data.ptr() + dict_ofs + 12), first);
	EXPECT_EQ(decode_uint32(data.ptr() + dict_ofs + 16), first);
	EXPECT_EQ(data.size(), 8 + 12 + 12 + (8 + 12));
}

TEST_F(PackedData, ArrayReads) {
	Object *obj = memnew(Object);
	const Ref<PackedDataContainer> pdc = packed(Array{ 10, "two", Vector2(1, 2), ::RID::from_id(5), obj, Vector2i(3, 4), Callable(), Color(1, 0, 0, 1) });
	memdelete(obj);

	EXPECT_EQ(pdc->size(), 8);
	struct Case {
		Variant key;
		bool valid;
		Variant value;
	};
	const Case cases[] = {
		{ 0, true, 10 },
		{ 1, true, "two" },
		{ 1.9, true, "two" },
		{ 2, true, Vector2(1, 2) },
		// Handles and objects have no meaning outside the process.
		{ 3, true, Variant() },
		{ 4, true, Variant() },
		{ 5, true, Vector2i(3, 4) },
		{ 7, true, Color(1, 0, 0, 1) },
		{ -1, false, Variant() },
		{ 8, false, Variant() },
		{ int64_t(1) << 32, false, Variant() },
		{ 1e30, false, Variant() },
	};
	for (const Case &c : cases) {
		bool valid = !c.valid;
		EXPECT_EQ(keyed(pdc.ptr(), c.key, &valid), c.value) << text_of(c.key.stringify());
		EXPECT_EQ(valid, c.valid) << text_of(c.key.stringify());
	}
	EXPECT_EQ(keyed(pdc.ptr(), 6).get_type(), Variant::CALLABLE);

	// A text key finds no element: the object's own keyed read answers.
	bool valid = true;
	EXPECT_EQ(keyed(pdc.ptr(), "nothing", &valid), Variant());
	EXPECT_FALSE(valid);

	const std::vector<Variant> all = iterate(pdc.ptr());
	ASSERT_EQ(all.size(), 8u);
	EXPECT_EQ(all[1], Variant("two"));
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(PackedData, DictionaryReads) {
	Dictionary d;
	d["name"] = "box";
	d[StringName("tag")] = 1;
	d[7] = Array{ 1, 2 };
	d[Vector3(1, 2, 3)] = Dictionary{ { "inner", true } };
	Ref<PackedDataContainer> pdc = packed(d);
	EXPECT_EQ(pdc->size(), 4);

	EXPECT_EQ(keyed(pdc.ptr(), "name"), Variant("box"));
	EXPECT_EQ(keyed(pdc.ptr(), StringName("tag")), Variant(1));
	// Keys of another type do not match, not even a String for a name.
	bool valid = true;
	EXPECT_EQ(keyed(pdc.ptr(), "tag", &valid), Variant());
	EXPECT_FALSE(valid);
	EXPECT_EQ(keyed(pdc.ptr(), 7.0, &valid), Variant());
	EXPECT_FALSE(valid);

	// Nested containers come back as references into the same buffer, a new
	// one for every read.
	const Ref<PackedDataContainerRef> nested = keyed(pdc.ptr(), 7);
	ASSERT_TRUE(nested.is_valid());
	EXPECT_EQ(nested->size(), 2);
	EXPECT_EQ(keyed(nested.ptr(), 1), Variant(2));
	const Ref<PackedDataContainerRef> again = keyed(pdc.ptr(), 7);
	EXPECT_NE(again.ptr(), nested.ptr());
	const Ref<PackedDataContainerRef> inner = keyed(pdc.ptr(), Vector3(1, 2, 3));
	ASSERT_TRUE(inner.is_valid());
	EXPECT_EQ(keyed(inner.ptr(), "inner"), Variant(true));
	EXPECT_EQ(keyed(inner.ptr(), "other", &valid), Variant());
	EXPECT_FALSE(valid);

	// A for-loop yields the keys in stored (hash) order.
	std::vector<uint32_t> hashes;
	for (const Variant &key : iterate(pdc.ptr())) {
		ASSERT_TRUE(d.has(key)) << text_of(key.stringify());
		hashes.push_back(key.hash());
	}
	ASSERT_EQ(hashes.size(), 4u);
	for (size_t i = 1; i < hashes.size(); i++) {
		EXPECT_LE(hashes[i - 1], hashes[i]);
	}
	EXPECT_EQ(iterate(nested.ptr()), (std::vector<Variant>{ 1, 2 }));

	// The reference keeps the container alive.
	const Ref<PackedDataContainerRef> kept = keyed(pdc.ptr(), 7);
	pdc.unref();
	EXPECT_EQ(kept->size(), 2);
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(PackedData, PackRefusesOtherValuesAndKeepsItsBuffer) {
	const Ref<PackedDataContainer> pdc = packed(Array{ 1 });
	const std::string before = hex(pdc->_get_data());
	EXPECT_EQ(pdc->pack(5), ERR_INVALID_DATA);
	EXPECT_TRUE(has_text(take_reports(), "PackedDataContainer can pack only Array and Dictionary type."));
	EXPECT_EQ(hex(pdc->_get_data()), before);

	// A container that holds itself would nest without end.
	Array self;
	self.push_back(self);
	EXPECT_EQ(pdc->pack(self), ERR_OUT_OF_MEMORY);
	EXPECT_TRUE(has_text(take_reports(), "Potential infinite recursion detected. Bailing."));
	EXPECT_EQ(hex(pdc->_get_data()), before);
	self.clear();
}

TEST_F(PackedData, NeverPackedContainer) {
	Ref<PackedDataContainer> pdc;
	pdc.instantiate();
	EXPECT_EQ(pdc->size(), 0);
	EXPECT_TRUE(has_text(take_reports(), "_size|Condition \"p_ofs + 4 > (uint32_t)data.size()\" is true. Returning: 0"));

	// The failed bounds check leaves the read valid: no property fallback.
	bool valid = false;
	EXPECT_EQ(keyed(pdc.ptr(), "anything", &valid), Variant());
	EXPECT_TRUE(valid);
	EXPECT_TRUE(has_text(take_reports(), "_key_at_ofs|Condition \"p_ofs + 4 > (uint32_t)data.size()\" is true. Returning: Variant()"));
}

TEST_F(PackedData, DamagedBuffersAreReadSafely) {
	struct Case {
		const char *what;
		Vector<uint8_t> bytes;
		int size;
	};
	const Case cases[] = {
		{ "a tag and nothing else", words({ 0xFFFFFFFEu }), 0 },
		{ "a count beyond the buffer", words({ 0xFFFFFFFEu, 1000 }), 0 },
		{ "a dictionary count beyond the buffer", words({ 0xFFFFFFFFu, 2, 0, 8, 8 }), 0 },
		{ "the largest count", words({ 0xFFFFFFFFu, 0xFFFFFFFFu }), 0 },
		{ "an element offset past the end", words({ 0xFFFFFFFEu, 1, 0x100 }), 1 },
		{ "an offset that wraps around", words({ 0xFFFFFFFEu, 1, 0xFFFFFFFEu }), 1 },
		{ "an element that is no value", words({ 0xFFFFFFFEu, 1, 12, 0x000000FFu }), 1 },
		{ "an element cut short", words({ 0xFFFFFFFEu, 1, 12, 4, 100 }), 1 },
		{ "a key offset that wraps around", words({ 0xFFFFFFFFu, 1, Variant(1).hash(), 0xFFFFFFFDu, 0 }), 1 },
		{ "a value node at the root", words({ 2, 5 }), -1 },
	};
	for (const Case &c : cases) {
		const Ref<PackedDataContainer> pdc = from_bytes(c.bytes);
		EXPECT_EQ(pdc->size(), c.size) << c.what;
		// Every read fails or gives nil, and none reads past the buffer.
		for (const Variant &key : { Variant(0), Variant(1), Variant("k") }) {
			const Variant v = keyed(pdc.ptr(), key);
			EXPECT_TRUE(v.get_type() == Variant::NIL || v.get_type() == Variant::OBJECT) << c.what;
		}
		for (const Variant &v : iterate(pdc.ptr())) {
			EXPECT_TRUE(v.get_type() == Variant::NIL || v.get_type() == Variant::OBJECT) << c.what;
		}
		take_reports();
	}

	// A root that refers to itself gives a reference to itself, not a loop.
	const Ref<PackedDataContainer> loop = from_bytes(words({ 0xFFFFFFFEu, 1, 0 }));
	const Ref<PackedDataContainerRef> self = keyed(loop.ptr(), 0);
	ASSERT_TRUE(self.is_valid());
	EXPECT_EQ(self->size(), 1);

	// Objects in a stored buffer are never built, only ids read.
	const Vector<uint8_t> full_object = concat(words({ 0xFFFFFFFEu, 1, 12, 24 }), concat(string_field("SerialThing"), words({ 0 })));
	const Ref<PackedDataContainer> objects = from_bytes(full_object);
	EXPECT_EQ(keyed(objects.ptr(), 0), Variant());
	EXPECT_TRUE(has_text(take_reports(), "!p_allow_objects"));
}

TEST_F(PackedData, ScriptsSeeTheBoundMethodsAndTheStoredProperty) {
	Ref<PackedDataContainer> pdc;
	pdc.instantiate();
	EXPECT_EQ(call(pdc.ptr(), "pack", { Array{ "x", Array{ 1 } } }), Variant(OK));
	EXPECT_EQ(call(pdc.ptr(), "size"), Variant(2));

	// A text key finds no element of an array: the keyed read falls back to
	// the properties, so "__data__" gives the buffer.
	bool valid = false;
	const Variant data = keyed(pdc.ptr(), "__data__", &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(hex(data), hex(pdc->_get_data()));

	// The buffer is the only stored property, and loading sets it back.
	List<PropertyInfo> props;
	pdc->get_property_list(&props);
	int stored = 0;
	for (const PropertyInfo &pi : props) {
		if (pi.name == "__data__") {
			EXPECT_EQ(pi.usage, uint32_t(PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL));
			EXPECT_EQ(pi.type, Variant::PACKED_BYTE_ARRAY);
		}
		if ((pi.usage & PROPERTY_USAGE_STORAGE) && pi.name != "script") {
			stored++;
		}
	}
	EXPECT_EQ(stored, 1);
	Ref<PackedDataContainer> loaded;
	loaded.instantiate();
	loaded->set(StringName("__data__"), data);
	EXPECT_EQ(keyed(loaded.ptr(), 0), Variant("x"));

	// The nested node's own methods.
	const Ref<PackedDataContainerRef> nested = keyed(loaded.ptr(), 1);
	ASSERT_TRUE(nested.is_valid());
	EXPECT_EQ(call(nested.ptr(), "size"), Variant(1));
	Array iter;
	iter.push_back(Variant());
	EXPECT_EQ(call(nested.ptr(), "_iter_init", { iter }), Variant(true));
	EXPECT_EQ(call(nested.ptr(), "_iter_get", { iter[0] }), Variant(1));
	EXPECT_EQ(call(nested.ptr(), "_iter_next", { iter }), Variant(false));
}

TEST_F(PackedData, ReadsThroughFreshData) {
	// A reference taken before new data reads the new buffer at its offset.
	const Ref<PackedDataContainer> pdc = packed(Array{ Array{ 1 } });
	const Ref<PackedDataContainerRef> nested = keyed(pdc.ptr(), 0);
	ASSERT_TRUE(nested.is_valid());
	EXPECT_EQ(keyed(nested.ptr(), 0), Variant(1));
	pdc->_set_data(packed(Array{ Array{ 2 } })->_get_data());
	EXPECT_EQ(keyed(nested.ptr(), 0), Variant(2));
}

} // namespace

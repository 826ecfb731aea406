#pragma once

#include "core/object/ref_counted.h"
#include "core/object/script_language.h"
#include "core/variant/variant.h"
#include "../object/object_test_utils.h"
#include "variant_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Classes for the object and script checks of typed containers:
//   ArrayTestBase <- ArrayTestDerived, and the unrelated ArrayTestOther.
class ArrayTestBase : public RefCounted {
	VLCLASS(ArrayTestBase, RefCounted);
};

class ArrayTestDerived : public ArrayTestBase {
	VLCLASS(ArrayTestDerived, ArrayTestBase);
};

class ArrayTestOther : public RefCounted {
	VLCLASS(ArrayTestOther, RefCounted);
};

// A script whose ancestry is a plain chain of parents.
class ArrayTestScript : public Script {
	VLCLASS(ArrayTestScript, Script);

public:
	Ref<ArrayTestScript> parent;

	bool inherits_script(const Ref<Script> &p_script) const override {
		for (const ArrayTestScript *s = this; s != nullptr; s = s->parent.ptr()) {
			if (s == p_script.ptr()) {
				return true;
			}
		}
		return false;
	}
	StringName get_global_name() const override { return StringName(); }
	bool is_valid() const override { return true; }
	bool is_abstract() const override { return false; }
};

// Classes enter the class database with their first instance; rules that
// name a class may be asked about it before any exists.
inline void register_array_test_classes() {
	ArrayTestDerived::initialize_class();
	ArrayTestOther::initialize_class();
	ArrayTestScript::initialize_class();
}

inline Ref<ArrayTestScript> make_test_script(const Ref<ArrayTestScript> &p_parent = Ref<ArrayTestScript>()) {
	Ref<ArrayTestScript> script;
	script.instantiate();
	script->parent = p_parent;
	return script;
}

// A value holding a new object of class T (the value owns it).
template <typename T>
Variant new_object() {
	return Variant(static_cast<Object *>(memnew(T)));
}

// The Array an ARRAY value holds (the record itself, not a conversion).
inline const Array &array_of(const Variant &p_value) {
	EXPECT_EQ(p_value.get_type(), Variant::ARRAY);
	return *VariantInternal::get_array(&p_value);
}

// Array tests: the object table and the test classes are ready.
class ArrayTestFixture : public testing::Test {
protected:
	void SetUp() override {
		object_test_setup();
		register_array_test_classes();
	}
};

// The elements as their text forms, for compact comparisons.
inline std::vector<std::string> texts(const Array &p_array) {
	std::vector<std::string> out;
	for (const Variant &v : p_array) {
		out.push_back(utf8(v.stringify()));
	}
	return out;
}

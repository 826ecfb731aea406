#include "core/object/class_db.h"

#include "core/object/ref_counted.h"
#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class MethBase : public Object {
	VLCLASS(MethBase, Object);

public:
	int base_value() const { return 7; }
	int first() { return 1; }
	int second() { return 2; }
	int older(int p_a) { return p_a; }
	int pair(int p_a, int p_b) { return p_a * 100 + p_b; }
	String last_text;
	void take_text(const String &p_text) { last_text = p_text; }

	// Writes into the output array only when the caller passed one.
	bool wrote_default = false;
	void fill(int p_count, const Array &p_out) {
		wrote_default = ClassDB::is_default_array_argument(p_out);
		if (!wrote_default) {
			Array out = p_out;
			for (int i = 0; i < p_count; i++) {
				out.push_back(i);
			}
		}
	}

	// The methods taking any number of arguments: what they saw.
	std::vector<Variant> seen;
	int seen_count = -1;
	Variant any(const Variant **p_args, int p_count, Callable::CallError &) {
		seen_count = p_count;
		seen.clear();
		for (int i = 0; i < p_count; i++) {
			seen.push_back(*p_args[i]);
		}
		return p_count > 0 ? *p_args[0] : Variant("none");
	}
	Error emit_like(const Variant **, int p_count, Callable::CallError &r_error) {
		seen_count = p_count;
		if (p_count == 0) {
			r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
			r_error.expected = 1;
			return ERR_INVALID_PARAMETER;
		}
		return OK;
	}
	void nothing(const Variant **, int p_count, Callable::CallError &) { seen_count = p_count; }

protected:
	static void _bind_methods();
};

class MethDerived : public MethBase {
	VLCLASS(MethDerived, MethBase);

public:
	int own() const { return 3; }

protected:
	static void _bind_methods() { ClassDB::bind_method("own", &MethDerived::own); }
};

// Never registered: its binds have no class to go to.
class MethUnregistered : public Object {
	VLCLASS(MethUnregistered, Object);

public:
	void stray() {}
};

// The description of a method like "call": the method's name first.
MethodInfo call_info() {
	MethodInfo info("call_like");
	info.arguments.push_back(PropertyInfo(Variant::STRING_NAME, "method"));
	return info;
}

void MethBase::_bind_methods() {
	ClassDB::bind_method("dup_first", &MethBase::first);
	ClassDB::bind_method("base_value", &MethBase::base_value);
	ClassDB::bind_compatibility_method("renamed_later", &MethBase::older);
	ClassDB::bind_method("pair_versions", &MethBase::pair, 5);
	ClassDB::bind_compatibility_method("pair_versions", &MethBase::pair);
	ClassDB::bind_compatibility_method("pair_versions", &MethBase::older);
	ClassDB::bind_method("fill", &MethBase::fill, ClassDB::default_array_argument());

	Vector<Variant> defaults;
	defaults.push_back(99);
	ClassDB::bind_vararg_method(METHOD_FLAGS_DEFAULT, "call_like", &MethBase::any, call_info(), defaults);
	ClassDB::bind_vararg_method(METHOD_FLAGS_DEFAULT, "emit_like", &MethBase::emit_like, MethodInfo("emit_like"));
	ClassDB::bind_vararg_method(METHOD_FLAGS_DEFAULT, "nothing_like", &MethBase::nothing, MethodInfo("nothing_like"), Vector<Variant>(), false);
}

class ClassMethods : public testing::Test {
protected:
	void SetUp() override {
		object_test_setup();
		MethDerived::initialize_class();
	}
};

TEST_F(ClassMethods, ASecondBindOfOneNameIsRefused) {
	MethodBind *first = ClassDB::get_method("MethBase", "dup_first");
	ASSERT_NE(first, nullptr);
	ReportCapture capture;
	EXPECT_EQ(ClassDB::bind_method("dup_first", &MethBase::second), nullptr);
	EXPECT_THAT(capture.errors, ElementsAre("E:bind_methodfi|Method already bound 'MethBase::dup_first'."));
	EXPECT_THAT(capture.conditions, ElementsAre("Method/function failed. Returning: nullptr"));

	MethBase object;
	Callable::CallError error;
	EXPECT_EQ(ClassDB::get_method("MethDerived", "dup_first"), first);
	EXPECT_EQ(int(first->call(&object, nullptr, 0, error)), 1) << "the first bind stays callable";
}

TEST_F(ClassMethods, BindsOfUnregisteredClassesAreDeleted) {
	ReportCapture capture;
	EXPECT_EQ(ClassDB::bind_method("stray", &MethUnregistered::stray), nullptr);
	MethodBind *custom = create_method_bind(&MethBase::first);
	custom->set_name("custom_stray");
	ClassDB::bind_method_custom("MethNowhere", custom);
	EXPECT_THAT(capture.errors, ElementsAre("E:bind_methodfi|Couldn't bind method 'stray' for instance 'MethUnregistered'.",
										"E:_bind_method_custom|Couldn't bind custom method 'custom_stray' for instance 'MethNowhere'."));
	EXPECT_THAT(capture.conditions, ElementsAre("Method/function failed. Returning: nullptr", "Method/function failed."));
	EXPECT_EQ(ClassDB::get_method("MethBase", "custom_stray"), nullptr);

	EXPECT_EQ(ClassDB::bind_methodfi(METHOD_FLAG_NORMAL, nullptr, false, "none", nullptr, 0), nullptr);
	EXPECT_EQ(capture.errors.back(), "E:bind_methodfi|Parameter \"p_bind\" is null.");
}

TEST_F(ClassMethods, CustomBindsAreFiledAsGiven) {
	TestClassRecords records;
	records.add("MethCustom", Object::get_vltype_static());
	records.add("MethCustomChild", ClassDB::get_vltype("MethCustom"));
	MethodBind *custom = create_method_bind(&MethBase::pair);
	custom->set_name("custom_pair");
	custom->set_hint_flags(METHOD_FLAG_NORMAL | METHOD_FLAG_EDITOR);
	ClassDB::bind_method_custom("MethCustom", custom);
	EXPECT_EQ(ClassDB::get_method("MethCustomChild", "custom_pair"), custom);
	EXPECT_EQ(custom->get_hint_flags(), uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_EDITOR)) << "flags stay as the caller made them";

	MethodBind *again = create_method_bind(&MethBase::first);
	again->set_name("custom_pair");
	ReportCapture capture;
	ClassDB::bind_method_custom("MethCustom", again);
	EXPECT_THAT(capture.errors, ElementsAre("E:_bind_method_custom|Method already bound 'MethCustom::custom_pair'."));
	EXPECT_THAT(capture.conditions, ElementsAre("Method/function failed."));

	MethodBind *older = create_method_bind(&MethBase::older);
	older->set_name("custom_pair");
	ClassDB::bind_custom_compatibility_method("MethCustom", older);
	bool exists = false;
	bool deprecated = false;
	EXPECT_EQ(ClassDB::get_method_with_compatibility("MethCustomChild", "custom_pair", older->get_hash(), &exists, &deprecated), older);
	EXPECT_TRUE(deprecated);
}

TEST_F(ClassMethods, CompatibilityBindsAreFoundByHash) {
	ASSERT_EQ(ClassDB::get_method("MethBase", "renamed_later"), nullptr) << "not by name alone";
	ASSERT_EQ(ClassDB::classes.get(StringName("MethBase")).compat_method_map.get(StringName("renamed_later")).size(), 1u);
	MethodBind *older = ClassDB::classes.get(StringName("MethBase")).compat_method_map.get(StringName("renamed_later"))[0];

	struct Case {
		const char *label;
		uint64_t hash;
		MethodBind *found;
		bool exists;
		bool deprecated;
	};
	const Case cases[] = {
		{ "the older hash", older->get_hash(), older, true, true },
		{ "a hash of nothing", uint64_t(older->get_hash()) ^ 1, nullptr, true, false },
		{ "upper bits set", (uint64_t(1) << 32) | older->get_hash(), nullptr, true, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.label);
		bool exists = false;
		bool deprecated = false;
		EXPECT_EQ(ClassDB::get_method_with_compatibility("MethDerived", "renamed_later", c.hash, &exists, &deprecated), c.found);
		EXPECT_EQ(exists, c.exists);
		EXPECT_EQ(deprecated, c.deprecated);
	}

	// The current bind matches first; an older one with another hash stays
	// reachable by its own.
	MethodBind *current = ClassDB::get_method("MethBase", "pair_versions");
	const LocalVector<MethodBind *> &older_binds = ClassDB::classes.get(StringName("MethBase")).compat_method_map.get(StringName("pair_versions"));
	ASSERT_EQ(older_binds.size(), 2u);
	MethodBind *previous = older_binds[0];
	MethodBind *ancient = older_binds[1];
	ASSERT_NE(current->get_hash(), previous->get_hash()) << "the default values enter the hash";
	bool deprecated = false;
	EXPECT_EQ(ClassDB::get_method_with_compatibility("MethBase", "pair_versions", current->get_hash(), nullptr, &deprecated), current);
	EXPECT_FALSE(deprecated);
	EXPECT_EQ(ClassDB::get_method_with_compatibility("MethBase", "pair_versions", ancient->get_hash(), nullptr, &deprecated), ancient);
	EXPECT_TRUE(deprecated);
	EXPECT_THAT(std_vector(ClassDB::get_compatibility_method_hashes("MethDerived", "pair_versions")), ElementsAre(previous->get_hash(), ancient->get_hash()));
	EXPECT_TRUE(ClassDB::get_compatibility_method_hashes("MethBase", "first").is_empty());
}

TEST_F(ClassMethods, LookupsWithAndWithoutAncestors) {
	EXPECT_TRUE(ClassDB::has_method("MethDerived", "base_value"));
	EXPECT_FALSE(ClassDB::has_method("MethDerived", "base_value", true));
	EXPECT_TRUE(ClassDB::has_method("MethDerived", "own", true));
	EXPECT_FALSE(ClassDB::has_method("MethNowhere", "own"));

	bool valid = true;
	EXPECT_EQ(ClassDB::get_method_argument_count("MethDerived", "base_value", &valid), 0);
	EXPECT_TRUE(valid);
	EXPECT_EQ(ClassDB::get_method_argument_count("MethDerived", "base_value", &valid, true), 0);
	EXPECT_FALSE(valid);

	MethodInfo info;
	EXPECT_TRUE(ClassDB::get_method_info("MethDerived", "base_value", &info));
	EXPECT_EQ(info.name, "base_value");
	EXPECT_EQ(info.flags, uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_CONST));
	EXPECT_EQ(info.return_value.type, Variant::INT);
	EXPECT_FALSE(ClassDB::get_method_info("MethDerived", "base_value", &info, true));
}

TEST_F(ClassMethods, DisabledClassesListNoMethods) {
	TestClassRecords records;
	records.add("MethShelf", Object::get_vltype_static());
	records.add("MethShelfChild", ClassDB::get_vltype("MethShelf"));
	MethodBind *shelved = create_method_bind(&MethBase::first);
	shelved->set_name("shelved");
	ClassDB::bind_method_custom("MethShelf", shelved);
	MethodBind *child = create_method_bind(&MethBase::second);
	child->set_name("child_own");
	ClassDB::bind_method_custom("MethShelfChild", child);

	records.record("MethShelfChild").disabled = true;
	List<MethodInfo> own;
	ClassDB::get_method_list("MethShelfChild", &own, true);
	EXPECT_TRUE(own.is_empty());
	EXPECT_FALSE(ClassDB::get_method_info("MethShelfChild", "child_own", nullptr, true));
	List<MethodInfo> inherited;
	ClassDB::get_method_list("MethShelfChild", &inherited);
	ASSERT_GE(inherited.size(), 1);
	EXPECT_EQ(inherited.front()->get().name, "shelved") << "the search starts at the nearest enabled ancestor";
	EXPECT_FALSE(ClassDB::get_method_info("MethShelfChild", "child_own", nullptr));
	EXPECT_TRUE(ClassDB::get_method_info("MethShelfChild", "shelved", nullptr));
}

TEST_F(ClassMethods, ListsKeepBindingOrderAndPairHashes) {
	TestClassRecords records;
	records.add("MethOrdered", Object::get_vltype_static());
	auto bind = [](const char *p_name, MethodBind *p_bind, bool p_compat) {
		p_bind->set_name(p_name);
		ClassDB::_bind_method_custom("MethOrdered", p_bind, p_compat);
		return p_bind;
	};
	MethodBind *zeta = bind("zeta", create_method_bind(&MethBase::first), false);
	MethodBind *alpha = bind("alpha", create_method_bind(&MethBase::pair), false);
	MethodBind *old_zeta = bind("zeta", create_method_bind(&MethBase::older), true);

	List<MethodInfo> methods;
	ClassDB::get_method_list("MethOrdered", &methods, true);
	std::vector<std::string> names;
	for (const MethodInfo &info : methods) {
		names.push_back(info.name.utf8().get_data());
	}
	EXPECT_THAT(names, ElementsAre("zeta", "alpha")) << "compatibility binds are not listed";

	List<std::pair<MethodInfo, uint32_t>> hashed;
	ClassDB::get_method_list_with_hashes("MethOrdered", &hashed, true);
	std::vector<std::pair<std::string, uint32_t>> pairs;
	for (const std::pair<MethodInfo, uint32_t> &entry : hashed) {
		pairs.push_back({ entry.first.name.utf8().get_data(), entry.second });
	}
	EXPECT_THAT(pairs, ElementsAre(std::make_pair(std::string("zeta"), zeta->get_hash()), std::make_pair(std::string("alpha"), alpha->get_hash()),
							   std::make_pair(std::string("zeta"), old_zeta->get_hash())));
}

TEST_F(ClassMethods, DefaultValuesBelongToTheLastParameters) {
	TestClassRecords records;
	records.add("MethDefaults", Object::get_vltype_static());
	MethodBind *bind = create_method_bind(&MethBase::pair);
	bind->set_instance_class("MethDefaults");
	const Variant values[] = { 10, 20, 30 };
	const Variant *pointers[] = { &values[0], &values[1], &values[2] };
	ASSERT_EQ(ClassDB::bind_methodfi(METHOD_FLAG_NORMAL, bind, false, "pair", pointers, 3), bind);
	EXPECT_EQ(bind->get_default_arguments().size(), 3) << "the bind keeps every value";
	const MethodInfo info = ClassDB::method_info_from_bind(bind);
	ASSERT_EQ(info.default_arguments.size(), 2);
	EXPECT_EQ(int(info.default_arguments[0]), 20);
	EXPECT_EQ(int(info.default_arguments[1]), 30);

	MethodBind *none = create_method_bind(&MethBase::first);
	none->set_instance_class("MethDefaults");
	ASSERT_NE(ClassDB::bind_methodfi(METHOD_FLAG_NORMAL, none, false, "first", nullptr, 0), nullptr);
	EXPECT_EQ(none->get_default_argument_count(), 0);

	MethodBind *negative = create_method_bind(&MethBase::second);
	negative->set_instance_class("MethDefaults");
	ReportCapture capture;
	ASSERT_NE(ClassDB::bind_methodfi(METHOD_FLAG_NORMAL | METHOD_FLAG_EDITOR, negative, false, "second", nullptr, -1), nullptr);
	EXPECT_EQ(capture.errors.size(), 1u) << "the vector refuses a negative size";
	EXPECT_EQ(negative->get_default_argument_count(), 0);
	EXPECT_EQ(negative->get_hint_flags(), uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_EDITOR));
}

TEST_F(ClassMethods, MethodFlagsAreReplaced) {
	TestClassRecords records;
	records.add("MethFlags", Object::get_vltype_static());
	MethodBind *bind = create_method_bind(&MethBase::first);
	bind->set_name("flagged");
	ClassDB::bind_method_custom("MethFlags", bind);
	ClassDB::set_method_flags("MethFlags", "flagged", METHOD_FLAG_EDITOR);
	EXPECT_EQ(bind->get_hint_flags(), uint32_t(METHOD_FLAG_EDITOR));

	ReportCapture capture;
	ClassDB::set_method_flags("MethNowhere", "flagged", METHOD_FLAG_NORMAL);
	ClassDB::set_method_flags("MethFlags", "missing", METHOD_FLAG_NORMAL);
	EXPECT_THAT(capture.errors, ElementsAre("E:set_method_flags|Parameter \"check\" is null.",
										"E:set_method_flags|Condition \"!check->method_map.has(p_method)\" is true."));
}

TEST_F(ClassMethods, OmittedArrayArgumentsShareOneReadOnlyArray) {
	MethodBind *fill = ClassDB::get_method("MethBase", "fill");
	ASSERT_NE(fill, nullptr);
	MethBase object;
	Callable::CallError error;

	const Variant count = 3;
	const Variant *only_count[] = { &count };
	fill->call(&object, only_count, 1, error);
	EXPECT_TRUE(object.wrote_default);

	Array mine;
	const Variant out = mine;
	const Variant *both[] = { &count, &out };
	fill->call(&object, both, 2, error);
	EXPECT_FALSE(object.wrote_default);
	EXPECT_EQ(mine.size(), 3);

	EXPECT_FALSE(ClassDB::is_default_array_argument(Array()));
	EXPECT_TRUE(ClassDB::default_array_argument().is_read_only());
	EXPECT_TRUE(ClassDB::default_array_argument().is_empty());
}

TEST_F(ClassMethods, OverridableVirtualsRecordOnlyOlderForms) {
	TestClassRecords records;
	records.add("MethVirtuals", Object::get_vltype_static());
	records.add("MethVirtualsChild", ClassDB::get_vltype("MethVirtuals"));
	MethodInfo current("_step");
	current.flags = METHOD_FLAG_VIRTUAL;
	ClassDB::add_virtual_method("MethVirtuals", current);
	List<MethodInfo> listed;
	ClassDB::get_virtual_methods("MethVirtuals", &listed);
	EXPECT_TRUE(listed.is_empty());

	MethodInfo older_a("_step");
	older_a.flags = METHOD_FLAG_VIRTUAL;
	MethodInfo older_b = older_a;
	older_b.return_value = PropertyInfo(Variant::BOOL);
	ClassDB::add_virtual_compatibility_method("MethVirtuals", older_a);
	ClassDB::add_virtual_compatibility_method("MethVirtuals", older_b);
	EXPECT_THAT(std_vector(ClassDB::get_virtual_compatibility_hashes("MethVirtualsChild", "_step")), ElementsAre(older_a.get_signature_hash(), older_b.get_signature_hash()));
	EXPECT_TRUE(ClassDB::get_virtual_compatibility_hashes("MethVirtuals", "_other").is_empty());

	ReportCapture capture;
	ClassDB::add_virtual_method("MethNowhere", current);
	ClassDB::add_virtual_compatibility_method("MethNowhere", older_a);
	ClassDB::get_virtual_methods("MethNowhere", &listed);
	EXPECT_THAT(capture.errors, ElementsAre("E:add_virtual_method|Request for nonexistent class 'MethNowhere'.",
										"E:add_virtual_compatibility_method|Request for nonexistent class 'MethNowhere'.",
										"E:get_virtual_methods|Request for nonexistent class 'MethNowhere'."));
}

// Methods taking any number of arguments.

TEST_F(ClassMethods, VariadicBindsDescribeTheirLeadingArguments) {
	MethodBind *any = ClassDB::get_method("MethBase", "call_like");
	MethodBind *emit = ClassDB::get_method("MethBase", "emit_like");
	MethodBind *nothing = ClassDB::get_method("MethBase", "nothing_like");
	ASSERT_NE(any, nullptr);
	ASSERT_NE(emit, nullptr);
	ASSERT_NE(nothing, nullptr);

	struct Case {
		const char *label;
		MethodBind *bind;
		int index;
		Variant::Type type;
		const char *name;
		const char *class_name;
		uint32_t usage;
	};
	const Case cases[] = {
		{ "described argument", any, 0, Variant::STRING_NAME, "method", "", PROPERTY_USAGE_DEFAULT },
		{ "beyond the description", any, 3, Variant::NIL, "arg_3", "", 0x20006 },
		{ "any-value result", any, -1, Variant::NIL, "", "", 0x20006 },
		{ "error result", emit, -1, Variant::INT, "", "Error", 0x10006 },
		{ "no described argument", emit, 0, Variant::NIL, "arg_0", "", 0x20006 },
		{ "no result", nothing, -1, Variant::NIL, "", "", PROPERTY_USAGE_DEFAULT },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.label);
		const PropertyInfo info = c.bind->argument_info_of(c.index);
		EXPECT_EQ(info.type, c.type);
		EXPECT_EQ(info.name, c.name);
		EXPECT_EQ(info.class_name, StringName(c.class_name));
		EXPECT_EQ(info.usage, c.usage);
		EXPECT_EQ(c.bind->argument_type_of(c.index), c.type);
	}

	EXPECT_EQ(any->get_argument_count(), 1);
	EXPECT_EQ(emit->get_argument_count(), 0);
	EXPECT_EQ(any->get_argument_type(-1), Variant::NIL);
	EXPECT_EQ(emit->get_argument_type(-1), Variant::INT);
	EXPECT_TRUE(any->has_return());
	EXPECT_FALSE(nothing->has_return());
	EXPECT_EQ(any->get_instance_class(), StringName("MethBase"));

	MethodInfo listed;
	ASSERT_TRUE(ClassDB::get_method_info("MethBase", "call_like", &listed));
	EXPECT_EQ(listed.flags, uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_VARARG));
}

TEST_F(ClassMethods, VariadicBindsPassTheArgumentsThrough) {
	MethodBind *any = ClassDB::get_method("MethBase", "call_like");
	MethodBind *emit = ClassDB::get_method("MethBase", "emit_like");
	MethodBind *nothing = ClassDB::get_method("MethBase", "nothing_like");
	EXPECT_EQ(any->get_default_argument_count(), 1);
	MethBase object;

	Callable::CallError error;
	EXPECT_EQ(any->call(&object, nullptr, 0, error), Variant("none"));
	EXPECT_EQ(object.seen_count, 0) << "defaults serve descriptions only";
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);

	const Variant first = "a";
	const Variant second = 2;
	const Variant third = 3.5;
	const Variant *arguments[] = { &first, &second, &third };
	EXPECT_EQ(any->call(&object, arguments, 3, error), first);
	EXPECT_EQ(object.seen, (std::vector<Variant>{ first, second, third }));

	const Variant emitted = emit->call(&object, arguments, 1, error);
	EXPECT_EQ(emitted.get_type(), Variant::INT) << "an error code 0 is an integer, not nil";
	EXPECT_EQ(int(emitted), 0);
	const Variant refused = emit->call(&object, nullptr, 0, error);
	EXPECT_EQ(int(refused), int(ERR_INVALID_PARAMETER));
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS) << "the method's own report";

	EXPECT_EQ(nothing->call(&object, arguments, 2, error), Variant());
	EXPECT_EQ(object.seen_count, 2);
}

TEST_F(ClassMethods, VariadicBindsRefuseTheFixedCallForms) {
	MethodBind *any = ClassDB::get_method("MethBase", "call_like");
	MethBase object;
	object.seen_count = -1;
	Variant result = 42;
	int64_t raw = 42;
	ReportCapture capture;
	any->validated_call(&object, nullptr, &result);
	any->ptrcall(&object, nullptr, &raw);
	EXPECT_THAT(capture.errors, ElementsAre("E:validated_call|Validated call can't be used with vararg methods. This is a bug.",
										"E:ptrcall|ptrcall can't be used with vararg methods. This is a bug."));
	EXPECT_EQ(object.seen_count, -1) << "the method never ran";
	EXPECT_EQ(int(result), 42);
	EXPECT_EQ(raw, 42);

	EXPECT_EQ(ClassDB::bind_vararg_method(METHOD_FLAGS_DEFAULT, "call_like", &MethBase::any, call_info()), nullptr);
	EXPECT_EQ(capture.errors.back(), "E:_bind_vararg_method|Method already bound: 'MethBase::call_like'.");
	EXPECT_EQ(ClassDB::get_method("MethBase", "call_like"), any);
}

} // namespace

#include "core/object/method_bind.h"

#include "core/object/ref_counted.h"
#include "core/variant/typed_array.h"
#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

using testing::ElementsAre;

// Swaps the process-wide method-id counter, so that a test sees it as a new
// process would.
class MethodBindTestAccess {
public:
	static int32_t swap_counter(int32_t p_value) {
		const int32_t previous = MethodBind::_method_id_counter;
		MethodBind::_method_id_counter = p_value;
		return previous;
	}
};

namespace {

struct BindScope {
	enum Mode : int32_t {
		MODE_NONE = -1,
		MODE_A = 1,
	};
	enum Small : uint8_t {
		SMALL_BIG = 200,
	};
	enum Flags {
		FLAG_A = 1,
		FLAG_B = 2,
	};
};

} // namespace

VARIANT_ENUM_CAST(BindScope::Mode);
VARIANT_ENUM_CAST(BindScope::Small);
VARIANT_ENUM_CAST(BindScope::Flags);

namespace {

class BindCounted : public RefCounted {
	VLCLASS(BindCounted, RefCounted);
};

class BindOtherCounted : public RefCounted {
	VLCLASS(BindOtherCounted, RefCounted);
};

class BindControl : public Object {
	VLCLASS(BindControl, Object);
};

class BindNode2D : public Object {
	VLCLASS(BindNode2D, Object);
};

// Records every call: which method ran and the values it received.
class BindTarget : public Object {
	VLCLASS(BindTarget, Object);

public:
	std::vector<std::string> calls;
	std::vector<Variant> received;
	int counted_refs_seen = -1;

	void nothing() { calls.push_back("nothing"); }
	void one(int p_a) {
		calls.push_back("one");
		received = { p_a };
	}
	void four(int p_a, const String &p_b, double p_c, bool p_d) {
		calls.push_back("four");
		received = { p_a, p_b, p_c, p_d };
	}
	void four_const(int p_a, const String &p_b, double p_c, bool p_d) const {
		const_cast<BindTarget *>(this)->calls.push_back("four_const");
		const_cast<BindTarget *>(this)->received = { p_a, p_b, p_c, p_d };
	}
	void dictionary(const Dictionary &p_dict) { received = { p_dict }; }
	void control(BindControl *p_control) { received = { p_control }; }
	void required(RequiredParam<BindControl> p_control) { received = { p_control.ptr() }; }
	void counted(RequiredParam<BindCounted> p_counted) {
		counted_refs_seen = p_counted.is_null() ? -1 : p_counted->get_reference_count();
		received = { p_counted.ptr() };
	}
	void reference(const Ref<BindCounted> &p_ref) {
		received = { p_ref.is_valid() };
		counted_refs_seen = p_ref.is_valid() ? p_ref->get_reference_count() : -1;
	}
	void typed(const TypedArray<int> &p_array) { received = { p_array }; }

	Variant triple(int p_a, const String &p_b, int p_c) {
		calls.push_back("triple");
		received = { p_a, p_b, p_c };
		return p_a + p_c;
	}
	Dictionary get_dictionary() { return Dictionary(); }
	Dictionary get_dictionary_const() const { return Dictionary(); }
	String echo_string(const String &p_text) { return p_text; }
	int64_t echo_int(int64_t p_value) const { return p_value; }
	float half(float p_value) const { return p_value / 2; }
	int minus_one() const { return -1; }
	BindScope::Mode invalid_mode() const { return BindScope::MODE_NONE; }
	BindScope::Small big_small() const { return BindScope::SMALL_BIG; }
	Vector<Variant> listed(int p_count) const {
		Vector<Variant> values;
		for (int i = 0; i < p_count; i++) {
			values.push_back(i * 10);
		}
		return values;
	}
	Dictionary resource_query(Ref<BindCounted>, bool) { return Dictionary(); }
	StringName names(const StringName &, const StringName &, int, const StringName &) const { return StringName(); }
	TypedArray<Dictionary> dictionaries() const { return TypedArray<Dictionary>(); }
	TypedArray<BindControl> controls() const { return TypedArray<BindControl>(); }
	Variant any() const { return Variant(); }
	BindScope::Mode mode_of(BindScope::Mode p_mode) const { return p_mode; }
};

class BindOtherTarget : public Object {
	VLCLASS(BindOtherTarget, Object);

public:
	int last = 0;
	void one(int p_a) { last = p_a; }
};

// Static functions record into one log.
std::vector<std::string> static_calls;
std::vector<Variant> static_received;

void static_nothing() {
	static_calls.push_back("static_nothing");
}
void static_register(Ref<BindCounted> p_ref, bool p_flag) {
	static_calls.push_back("static_register");
	static_received = { p_ref.is_valid(), p_flag };
}
int64_t static_error() {
	static_calls.push_back("static_error");
	return 7;
}
Ref<BindCounted> static_open(const String &, BindScope::Mode) {
	return Ref<BindCounted>();
}
Transform3D static_posture(Transform3D p_transform, BindScope::Mode) {
	return p_transform;
}
Error static_pair(const String &p_a, const String &p_b) {
	static_received = { p_a, p_b };
	return OK;
}
Object *static_object(Object *p_object) {
	return p_object;
}
Variant static_defaults(int p_a, int p_b, int p_c) {
	static_calls.push_back("static_defaults");
	return Array{ p_a, p_b, p_c };
}

template <typename T>
T echo(T p_value) {
	return p_value;
}

class MethodBinds : public testing::Test {
protected:
	std::vector<MethodBind *> binds;

	MethodBind *keep(MethodBind *p_bind) {
		binds.push_back(p_bind);
		return p_bind;
	}
	void SetUp() override {
		object_test_setup();
		static_calls.clear();
		static_received.clear();
	}
	void TearDown() override {
		for (MethodBind *bind : binds) {
			memdelete(bind);
		}
	}

	static Variant call(MethodBind *p_bind, Object *p_object, std::vector<Variant> p_args, Callable::CallError &r_error) {
		std::vector<const Variant *> pointers;
		for (const Variant &argument : p_args) {
			pointers.push_back(&argument);
		}
		return p_bind->call(p_object, pointers.data(), int(pointers.size()), r_error);
	}
};

// ---- The base: ids, type tables, descriptions, defaults, flags, hash ----

TEST_F(MethodBinds, IdsFollowConstructionFromZero) {
	const int32_t previous = MethodBindTestAccess::swap_counter(0);
	MethodBind *first = keep(create_method_bind(&BindTarget::nothing));
	MethodBind *second = keep(create_static_method_bind(&static_nothing));
	MethodBindTestAccess::swap_counter(previous + 2);
	EXPECT_EQ(first->get_method_id(), 0);
	EXPECT_EQ(second->get_method_id(), 1);
}

TEST_F(MethodBinds, FactoryStateAndTypeTable) {
	struct Case {
		const char *what;
		MethodBind *bind;
		int count;
		Variant::Type result;
		bool is_const;
		bool returns;
		bool is_static;
		const char *instance_class;
	};
	const Case cases[] = {
		{ "no result", keep(create_method_bind(&BindTarget::nothing)), 0, Variant::NIL, false, false, false, "BindTarget" },
		{ "const no result", keep(create_method_bind(&BindTarget::four_const)), 4, Variant::NIL, true, false, false, "BindTarget" },
		{ "result", keep(create_method_bind(&BindTarget::get_dictionary)), 0, Variant::DICTIONARY, false, true, false, "BindTarget" },
		{ "const result", keep(create_method_bind(&BindTarget::get_dictionary_const)), 0, Variant::DICTIONARY, true, true, false, "BindTarget" },
		{ "static", keep(create_static_method_bind(&static_nothing)), 0, Variant::NIL, false, false, true, "" },
		{ "static result", keep(create_static_method_bind(&static_error)), 0, Variant::INT, false, true, true, "" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(c.bind->get_argument_count(), c.count);
		EXPECT_EQ(c.bind->get_argument_type(-1), c.result);
		EXPECT_EQ(c.bind->is_const(), c.is_const);
		EXPECT_EQ(c.bind->has_return(), c.returns);
		EXPECT_EQ(c.bind->is_static(), c.is_static);
		EXPECT_FALSE(c.bind->is_vararg());
		EXPECT_FALSE(c.bind->is_returning_raw_object_pointer());
		EXPECT_EQ(c.bind->get_instance_class(), StringName(c.instance_class));
		EXPECT_TRUE(c.bind->get_name().is_empty());
		EXPECT_EQ(c.bind->get_default_argument_count(), 0);
	}
	MethodBind *four = cases[1].bind;
	EXPECT_EQ(four->get_argument_type(0), Variant::INT);
	EXPECT_EQ(four->get_argument_type(1), Variant::STRING);
	EXPECT_EQ(four->get_argument_type(2), Variant::FLOAT);
	EXPECT_EQ(four->get_argument_type(3), Variant::BOOL);
}

TEST_F(MethodBinds, OneFamilyInstanceServesEveryClass) {
	MethodBind *target = keep(create_method_bind(&BindTarget::one));
	MethodBind *other = keep(create_method_bind(&BindOtherTarget::one));
	EXPECT_EQ(typeid(*target), typeid(*other));
	EXPECT_EQ(target->get_instance_class(), StringName("BindTarget"));
	EXPECT_EQ(other->get_instance_class(), StringName("BindOtherTarget"));
	EXPECT_NE(target->get_method_id(), other->get_method_id());
	// The instance class is the class's interned name.
	EXPECT_EQ(target->get_instance_class(), BindTarget::get_class_static());

	BindOtherTarget *object = memnew(BindOtherTarget);
	Callable::CallError error;
	call(other, object, { 9 }, error);
	EXPECT_EQ(object->last, 9);
	memdelete(object);
}

TEST_F(MethodBinds, ArgumentInfoChecksItsIndexButReturnInfoDoesNot) {
	MethodBind *bind = keep(create_method_bind(&BindTarget::triple));
	ReportCapture capture;
	const PropertyInfo before = bind->get_argument_info(-1);
	EXPECT_EQ(before.type, Variant::NIL);
	EXPECT_EQ(before.usage, 6u);
	EXPECT_EQ(bind->get_argument_info(3).type, Variant::NIL);
	EXPECT_THAT(capture.errors, ElementsAre("E:get_argument_info|Index p_argument = -1 is out of bounds (get_argument_count() = 3).",
										"E:get_argument_info|Index p_argument = 3 is out of bounds (get_argument_count() = 3)."));

	const PropertyInfo result = bind->get_return_info();
	EXPECT_EQ(result.type, Variant::NIL);
	EXPECT_EQ(result.usage, uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT));
	EXPECT_EQ(bind->get_argument_info(1).type, Variant::STRING);
	EXPECT_TRUE(bind->get_argument_info(1).name.is_empty());
}

TEST_F(MethodBinds, DefaultsBelongToTheLastParameters) {
	struct Case {
		Vector<Variant> defaults;
		std::vector<Variant> per_parameter; // NIL: no default
	};
	const Case cases[] = {
		{ {}, { Variant(), Variant(), Variant() } },
		{ { "a", "b" }, { Variant(), "a", "b" } },
		{ { "a", "b", "c" }, { "a", "b", "c" } },
		{ { "a", "b", "c", "d" }, { "b", "c", "d" } },
	};
	MethodBind *bind = keep(create_method_bind(&BindTarget::triple));
	for (const Case &c : cases) {
		bind->set_default_arguments(c.defaults);
		EXPECT_EQ(bind->get_default_argument_count(), int(c.defaults.size()));
		for (int i = 0; i < 3; i++) {
			SCOPED_TRACE(std::to_string(c.defaults.size()) + " defaults, parameter " + std::to_string(i));
			EXPECT_EQ(bind->has_default_argument(i), c.per_parameter[i].get_type() != Variant::NIL);
			EXPECT_EQ(bind->get_default_argument(i), c.per_parameter[i]);
		}
		EXPECT_FALSE(bind->has_default_argument(-1)) << "no parameter -1, even with surplus defaults";
		EXPECT_FALSE(bind->has_default_argument(3));
	}
}

TEST_F(MethodBinds, EffectiveFlagsAddConstAndStaticOnly) {
	MethodBind *plain = keep(create_method_bind(&BindTarget::get_dictionary));
	MethodBind *constant = keep(create_method_bind(&BindTarget::get_dictionary_const));
	MethodBind *stat = keep(create_static_method_bind(&static_error));
	EXPECT_EQ(plain->get_hint_flags(), 1u);
	EXPECT_EQ(constant->get_hint_flags(), 5u);
	EXPECT_EQ(stat->get_hint_flags(), 33u);
	constant->set_hint_flags(METHOD_FLAG_EDITOR);
	EXPECT_EQ(constant->get_hint_flags(), uint32_t(METHOD_FLAG_EDITOR | METHOD_FLAG_CONST));
}

TEST_F(MethodBinds, HashCoversSignatureDefaultsAndConstOnly) {
	MethodBind *first = keep(create_method_bind(&BindTarget::four));
	MethodBind *second = keep(create_method_bind(&BindTarget::four));
	MethodBind *constant = keep(create_method_bind(&BindTarget::four_const));
	second->set_name("renamed");
	second->set_instance_class("Elsewhere");
	EXPECT_EQ(first->get_hash(), second->get_hash()) << "names and classes are not hashed";
	EXPECT_NE(first->get_hash(), constant->get_hash());

	first->set_default_arguments({ true });
	second->set_default_arguments({ false });
	EXPECT_NE(first->get_hash(), second->get_hash());

	MethodInfo described;
	described.return_value = first->get_return_info();
	described.flags = first->get_hint_flags();
	for (int i = 0; i < 4; i++) {
		described.arguments.push_back(first->get_argument_info(i));
	}
	described.default_arguments = first->get_default_arguments();
	EXPECT_EQ(first->get_hash(), described.get_signature_hash());
}

// ---- The dynamic call ----

TEST_F(MethodBinds, MissingArgumentsComeFromTheDefaults) {
	struct Case {
		const char *what;
		Vector<Variant> defaults;
		std::vector<Variant> args;
		std::vector<Variant> received; // empty: refused
	};
	const Case cases[] = {
		{ "one argument", { "d0", 30 }, { 1 }, { 1, "d0", 30 } },
		{ "two arguments", { "d0", 30 }, { 1, "x" }, { 1, "x", 30 } },
		{ "all arguments", { "d0", 30 }, { 1, "x", 3 }, { 1, "x", 3 } },
		{ "surplus ignored", {}, { 1, "x", 3, 4, 5 }, { 1, "x", 3 } },
		{ "surplus defaults unused", { "unused", "d0", 30 }, { 1 }, { 1, "d0", 30 } },
		{ "none", { "d0", 30 }, {}, {} },
		{ "too few, no defaults", {}, { 1, "x" }, {} },
	};
	MethodBind *bind = keep(create_method_bind(&BindTarget::triple));
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		BindTarget *target = memnew(BindTarget);
		bind->set_default_arguments(c.defaults);
		Callable::CallError error;
		error.argument = 77;
		const Variant result = call(bind, target, c.args, error);
		if (c.received.empty()) {
			EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
			EXPECT_EQ(error.expected, 3);
			EXPECT_EQ(result.get_type(), Variant::NIL);
			EXPECT_TRUE(target->calls.empty());
		} else {
			EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
			EXPECT_THAT(target->received, testing::ElementsAreArray(c.received));
			EXPECT_EQ(result, Variant(int(c.received[0]) + int(c.received[2])));
		}
		EXPECT_EQ(error.argument, 77) << "the argument index is never written";
		memdelete(target);
	}
}

TEST_F(MethodBinds, FamiliesWithoutResultShareTheArgumentRules) {
	MethodBind *plain = keep(create_method_bind(&BindTarget::four));
	MethodBind *constant = keep(create_method_bind(&BindTarget::four_const));
	MethodBind *one = keep(create_method_bind(&BindTarget::one));
	MethodBind *none = keep(create_method_bind(&BindTarget::nothing));
	plain->set_default_arguments({ 2.5, true });
	constant->set_default_arguments({ 2.5, true });
	one->set_default_arguments({ 42 });

	for (MethodBind *bind : { plain, constant }) {
		BindTarget *target = memnew(BindTarget);
		Callable::CallError error;
		EXPECT_EQ(call(bind, target, { 1, "two" }, error).get_type(), Variant::NIL);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
		EXPECT_THAT(target->received, ElementsAre(1, "two", 2.5, true));
		EXPECT_EQ(call(bind, target, { 1 }, error).get_type(), Variant::NIL);
		EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
		EXPECT_EQ(error.expected, 4);
		EXPECT_EQ(target->calls.size(), 1u);
		memdelete(target);
	}

	BindTarget *target = memnew(BindTarget);
	Callable::CallError error;
	call(one, target, {}, error);
	EXPECT_THAT(target->received, ElementsAre(42));
	call(one, target, { 5, 6 }, error);
	EXPECT_THAT(target->received, ElementsAre(5));
	call(none, target, { 1, 2, 3 }, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_THAT(target->calls, ElementsAre("one", "one", "nothing"));
	memdelete(target);
}

TEST_F(MethodBinds, ValuesAreConvertedNeverRefused) {
	MethodBind *four = keep(create_method_bind(&BindTarget::four));
	MethodBind *dictionary = keep(create_method_bind(&BindTarget::dictionary));
	BindTarget *target = memnew(BindTarget);
	Callable::CallError error;
	call(four, target, { "12", 5, "2.5", Array() }, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_THAT(target->received, ElementsAre(12, "5", 2.5, false));

	call(dictionary, target, { Array{ 1, 2 } }, error);
	ASSERT_EQ(target->received[0].get_type(), Variant::DICTIONARY);
	EXPECT_TRUE(Dictionary(target->received[0]).is_empty());
	Dictionary shared;
	call(dictionary, target, { shared }, error);
	shared[1] = 2;
	EXPECT_EQ(Dictionary(target->received[0]).size(), 1) << "a Dictionary value is shared";
	memdelete(target);
}

TEST_F(MethodBinds, ObjectArgumentsResolveThroughTheirIds) {
	MethodBind *pointer = keep(create_method_bind(&BindTarget::control));
	MethodBind *required = keep(create_method_bind(&BindTarget::required));
	MethodBind *counted = keep(create_method_bind(&BindTarget::counted));
	BindTarget *target = memnew(BindTarget);
	BindControl *control = memnew(BindControl);
	BindNode2D *node = memnew(BindNode2D);
	BindControl *freed = memnew(BindControl);
	const Variant stale(freed);
	memdelete(freed);
	Ref<BindCounted> resource;
	resource.instantiate();
	Ref<BindOtherCounted> other_resource;
	other_resource.instantiate();

	struct Case {
		const char *what;
		MethodBind *bind;
		Variant argument;
		Object *expected;
	};
	const Case cases[] = {
		{ "pointer, own class", pointer, control, control },
		{ "pointer, other class", pointer, node, nullptr },
		{ "pointer, freed", pointer, stale, nullptr },
		{ "pointer, not an object", pointer, 5, nullptr },
		{ "required, own class", required, control, control },
		{ "required, other class", required, node, nullptr },
		{ "required, freed", required, stale, nullptr },
		{ "counted, own class", counted, resource, resource.ptr() },
		{ "counted, other class", counted, other_resource, nullptr },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Callable::CallError error;
		call(c.bind, target, { c.argument }, error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
		EXPECT_EQ(target->received[0].get_validated_object(), c.expected);

		// The validated form resolves the same way.
		target->received.clear();
		const Variant *args[] = { &c.argument };
		if (c.argument.get_type() == Variant::OBJECT) {
			c.bind->validated_call(target, args, nullptr);
			EXPECT_EQ(target->received[0].get_validated_object(), c.expected);
		}
	}
	const Variant counted_value(resource);
	const Variant *counted_args[] = { &counted_value };
	const int held = resource->get_reference_count();
	Callable::CallError counted_error;
	counted->call(target, counted_args, 1, counted_error);
	EXPECT_EQ(target->counted_refs_seen, held) << "a required parameter takes no reference";

	// The pointer form reads the object pointer as it is (its caller
	// guarantees the class); a null argument pointer is a null object.
	Object *raw = control;
	const void *ptr_args[] = { &raw };
	required->ptrcall(target, ptr_args, nullptr);
	EXPECT_EQ(target->received[0].get_validated_object(), control);
	const void *null_args[] = { nullptr };
	required->ptrcall(target, null_args, nullptr);
	EXPECT_EQ(target->received[0].get_validated_object(), nullptr);

	memdelete(node);
	memdelete(control);
	memdelete(target);
}

TEST_F(MethodBinds, ReferenceArgumentsHoldAReferenceForTheCall) {
	MethodBind *bind = keep(create_method_bind(&BindTarget::reference));
	BindTarget *target = memnew(BindTarget);
	Ref<BindCounted> resource;
	resource.instantiate();
	Ref<BindOtherCounted> other;
	other.instantiate();
	Callable::CallError error;

	// The resource's, the argument value's and the parameter's own.
	const Variant value(resource);
	const Variant *args[] = { &value };
	bind->call(target, args, 1, error);
	EXPECT_EQ(target->counted_refs_seen, 3);
	EXPECT_EQ(resource->get_reference_count(), 2);
	bind->validated_call(target, args, nullptr);
	EXPECT_EQ(target->counted_refs_seen, 3);
	EXPECT_EQ(resource->get_reference_count(), 2);
	call(bind, target, { other }, error);
	EXPECT_EQ(target->received[0], Variant(false));

	const void *ptr_args[] = { &resource };
	bind->ptrcall(target, ptr_args, nullptr);
	EXPECT_EQ(target->counted_refs_seen, 3);
	const void *null_args[] = { nullptr };
	bind->ptrcall(target, null_args, nullptr);
	EXPECT_EQ(target->received[0], Variant(false));

	// A handle made during the call that held the last reference frees the
	// object when it is released.
	BindCounted *fresh = memnew(BindCounted);
	const ObjectID fresh_id = fresh->get_instance_id();
	Object *fresh_raw = fresh;
	const void *fresh_args[] = { &fresh_raw };
	bind->ptrcall(target, fresh_args, nullptr);
	EXPECT_EQ(ObjectDB::get_instance(fresh_id), nullptr);
	memdelete(target);
}

TEST_F(MethodBinds, TypedArraysShareOrConvert) {
	MethodBind *bind = keep(create_method_bind(&BindTarget::typed));
	BindTarget *target = memnew(BindTarget);
	Callable::CallError error;

	const Array untyped{ 1, 2, 3 };
	call(bind, target, { untyped }, error);
	Array got = target->received[0];
	EXPECT_FALSE(got.is_same_instance(untyped));
	EXPECT_EQ(got.get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(got, untyped);

	TypedArray<int> typed;
	typed.push_back(5);
	call(bind, target, { typed }, error);
	got = target->received[0];
	EXPECT_TRUE(got.is_same_instance(typed));

	const Variant value(typed);
	const Variant *args[] = { &value };
	bind->validated_call(target, args, nullptr);
	EXPECT_TRUE(Array(target->received[0]).is_same_instance(typed));
	const void *ptr_args[] = { &untyped };
	bind->ptrcall(target, ptr_args, nullptr);
	EXPECT_EQ(Array(target->received[0]).get_typed_builtin(), uint32_t(Variant::INT));
	memdelete(target);
}

// ---- Results and the typed call forms ----

TEST_F(MethodBinds, TypedFormsWriteResultsInPlaceOrNotAtAll) {
	MethodBind *none = keep(create_method_bind(&BindTarget::four));
	MethodBind *text = keep(create_method_bind(&BindTarget::echo_string));
	BindTarget *target = memnew(BindTarget);
	const Variant a(3), b("x"), c(1.5), d(true);
	const Variant *args[] = { &a, &b, &c, &d };
	Variant untouched("prefilled");
	none->validated_call(target, args, &untouched);
	EXPECT_EQ(untouched, Variant("prefilled"));
	const int64_t pa = 3;
	const String pb = "x";
	const double pc = 1.5;
	const uint8_t pd = 7;
	const void *ptr_args[] = { &pa, &pb, &pc, &pd };
	String slot = "prefilled";
	none->ptrcall(target, ptr_args, &slot);
	EXPECT_EQ(slot, "prefilled");
	EXPECT_THAT(target->received, ElementsAre(3, "x", 1.5, true)) << "any non-zero byte is true";

	// A typed result slot keeps its type; the payload is assigned.
	Variant result("old");
	const Variant *text_args[] = { &b };
	text->validated_call(target, text_args, &result);
	EXPECT_EQ(result, Variant("x"));
	memdelete(target);
}

TEST_F(MethodBinds, ResultsWidenInThePointerForm) {
	BindTarget *target = memnew(BindTarget);
	MethodBind *half = keep(create_method_bind(&BindTarget::half));
	MethodBind *minus_one = keep(create_method_bind(&BindTarget::minus_one));
	MethodBind *mode = keep(create_method_bind(&BindTarget::invalid_mode));
	MethodBind *small = keep(create_method_bind(&BindTarget::big_small));

	const double in = 5.0;
	const void *args[] = { &in };
	double out = 0;
	half->ptrcall(target, args, &out);
	EXPECT_EQ(out, 2.5);

	struct Case {
		const char *what;
		MethodBind *bind;
		int64_t expected;
	};
	const Case cases[] = {
		{ "int -1", minus_one, -1 },
		{ "signed enumeration", mode, -1 },
		{ "8-bit enumeration", small, 200 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		int64_t slot = 0x5555;
		c.bind->ptrcall(target, nullptr, &slot);
		EXPECT_EQ(slot, c.expected);
		Variant typed(int64_t(0));
		c.bind->validated_call(target, nullptr, &typed);
		EXPECT_EQ(int64_t(typed), c.expected);
		Callable::CallError error;
		EXPECT_EQ(int64_t(call(c.bind, target, {}, error)), c.expected);
	}
	memdelete(target);
}

TEST_F(MethodBinds, ListResultsChangeTheCallersArrayInPlace) {
	BindTarget *target = memnew(BindTarget);
	MethodBind *bind = keep(create_method_bind(&BindTarget::listed));
	const int64_t count = 3;
	const void *args[] = { &count };
	Array slot{ "stale", "stale", "stale", "stale", "stale" };
	const Array other_holder = slot;
	bind->ptrcall(target, args, &slot);
	EXPECT_EQ(other_holder, (Array{ 0, 10, 20 }));

	Variant typed = other_holder;
	const Variant two(2);
	const Variant *validated_args[] = { &two };
	bind->validated_call(target, validated_args, &typed);
	EXPECT_EQ(slot, (Array{ 0, 10 }));

	Callable::CallError error;
	const Variant fresh = call(bind, target, { 1 }, error);
	EXPECT_EQ(fresh, Variant(Array{ 0 }));
	EXPECT_FALSE(Array(fresh).is_same_instance(slot));
	memdelete(target);
}

TEST_F(MethodBinds, ConstAndNonConstTwinsDifferOnlyInFlags) {
	MethodBind *plain = keep(create_method_bind(&BindTarget::get_dictionary));
	MethodBind *constant = keep(create_method_bind(&BindTarget::get_dictionary_const));
	BindTarget *target = memnew(BindTarget);
	for (int i = -1; i <= 1; i++) {
		EXPECT_EQ(plain->argument_type_of(i), constant->argument_type_of(i));
		EXPECT_EQ(Dictionary(plain->argument_info_of(i)), Dictionary(constant->argument_info_of(i)));
	}
	Callable::CallError error_a, error_b;
	EXPECT_EQ(call(plain, target, { 1 }, error_a), call(constant, target, { 1 }, error_b));
	EXPECT_EQ(error_a.error, error_b.error);
	EXPECT_FALSE(plain->is_const());
	EXPECT_TRUE(constant->is_const());
	memdelete(target);
}

TEST_F(MethodBinds, TypeAndInfoOfResultForOutsideIndexes) {
	struct Case {
		const char *what;
		MethodBind *bind;
		std::vector<std::pair<int, Variant::Type>> types;
	};
	const Case cases[] = {
		{ "Dictionary (Ref, bool)", keep(create_method_bind(&BindTarget::resource_query)), { { -1, Variant::DICTIONARY }, { 0, Variant::OBJECT }, { 1, Variant::BOOL }, { 2, Variant::DICTIONARY } } },
		{ "StringName (StringName, StringName, int, StringName)", keep(create_method_bind(&BindTarget::names)),
				{ { -1, Variant::STRING_NAME }, { 0, Variant::STRING_NAME }, { 1, Variant::STRING_NAME }, { 2, Variant::INT }, { 3, Variant::STRING_NAME }, { 4, Variant::STRING_NAME } } },
		{ "no result", keep(create_method_bind(&BindTarget::one)), { { -1, Variant::NIL }, { 0, Variant::INT }, { 1, Variant::NIL }, { 100, Variant::NIL } } },
		{ "static, no result (Ref, bool)", keep(create_static_method_bind(&static_register)), { { -1, Variant::NIL }, { 0, Variant::OBJECT }, { 1, Variant::BOOL }, { 2, Variant::NIL } } },
		{ "static (String, enum) -> Ref", keep(create_static_method_bind(&static_open)), { { -1, Variant::OBJECT }, { 0, Variant::STRING }, { 1, Variant::INT }, { 2, Variant::OBJECT } } },
		{ "static (Transform3D, enum) -> Transform3D", keep(create_static_method_bind(&static_posture)),
				{ { 1, Variant::INT }, { 0, Variant::TRANSFORM3D }, { -1, Variant::TRANSFORM3D }, { 2, Variant::TRANSFORM3D }, { 100, Variant::TRANSFORM3D } } },
	};
	for (const Case &c : cases) {
		for (const auto &[index, type] : c.types) {
			EXPECT_EQ(c.bind->argument_type_of(index), type) << c.what << " at " << index;
		}
	}

	const PropertyInfo empty = cases[3].bind->argument_info_of(-1);
	EXPECT_EQ(empty.type, Variant::NIL);
	EXPECT_EQ(empty.usage, 6u) << "no result is not a Variant result";
	const PropertyInfo ref = cases[0].bind->argument_info_of(0);
	EXPECT_EQ(ref.hint, PROPERTY_HINT_RESOURCE_TYPE);
	EXPECT_EQ(ref.class_name, StringName("BindCounted"));
	const PropertyInfo mode = cases[5].bind->argument_info_of(1);
	EXPECT_EQ(mode.class_name, StringName("BindScope.Mode"));
	EXPECT_EQ(mode.usage, 0x10006u);
	const PropertyInfo transform = cases[5].bind->argument_info_of(-1);
	EXPECT_EQ(transform.type, Variant::TRANSFORM3D);
	EXPECT_EQ(transform.usage, 6u);

	const PropertyInfo dictionaries = keep(create_method_bind(&BindTarget::dictionaries))->get_return_info();
	EXPECT_EQ(dictionaries.hint, PROPERTY_HINT_ARRAY_TYPE);
	EXPECT_EQ(dictionaries.hint_string, "Dictionary");
	EXPECT_EQ(keep(create_method_bind(&BindTarget::controls))->get_return_info().hint_string, "BindControl");
	const PropertyInfo any = keep(create_method_bind(&BindTarget::any))->get_return_info();
	EXPECT_EQ(any.type, Variant::NIL);
	EXPECT_EQ(any.usage, 0x20006u);
}

// ---- Static binds ----

TEST_F(MethodBinds, StaticBindsIgnoreTheObject) {
	MethodBind *nothing = keep(create_static_method_bind(&static_nothing));
	MethodBind *error_code = keep(create_static_method_bind(&static_error));
	BindTarget *unrelated = memnew(BindTarget);
	for (Object *object : { static_cast<Object *>(nullptr), static_cast<Object *>(unrelated) }) {
		Callable::CallError error;
		EXPECT_EQ(call(nothing, object, { 1, 2, 3 }, error).get_type(), Variant::NIL);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
		const Variant result = call(error_code, object, { 1, 2, 3 }, error);
		EXPECT_EQ(result.get_type(), Variant::INT);
		EXPECT_EQ(result, Variant(7));
	}
	EXPECT_THAT(static_calls, ElementsAre("static_nothing", "static_error", "static_nothing", "static_error"));

	Variant prepared("kept");
	nothing->validated_call(nullptr, nullptr, &prepared);
	nothing->ptrcall(nullptr, nullptr, &prepared);
	EXPECT_EQ(prepared, Variant("kept"));
	memdelete(unrelated);
}

TEST_F(MethodBinds, StaticBindsTakeDefaultsLikeMembers) {
	MethodBind *reg = keep(create_static_method_bind(&static_register));
	reg->set_default_arguments({ false });
	Ref<BindCounted> resource;
	resource.instantiate();
	Callable::CallError error;
	call(reg, nullptr, { resource }, error);
	EXPECT_THAT(static_received, ElementsAre(true, false));
	EXPECT_EQ(call(reg, nullptr, {}, error).get_type(), Variant::NIL);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 2);
	EXPECT_THAT(static_calls, ElementsAre("static_register"));

	MethodBind *pair = keep(create_static_method_bind(&static_pair));
	EXPECT_EQ(call(pair, nullptr, { "only" }, error).get_type(), Variant::NIL);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 2);

	MethodBind *defaults = keep(create_static_method_bind(&static_defaults));
	defaults->set_default_arguments({ 20, 30 });
	EXPECT_EQ(call(defaults, nullptr, { 1 }, error), Variant(Array{ 1, 20, 30 }));
}

TEST_F(MethodBinds, ObjectResultsStoreThePointerOrAReference) {
	MethodBind *bind = keep(create_static_method_bind(&static_object));
	BindControl *control = memnew(BindControl);
	Object *raw = control;
	const void *args[] = { &raw };
	Object *slot = nullptr;
	bind->ptrcall(nullptr, args, &slot);
	EXPECT_EQ(slot, control);

	Ref<BindCounted> resource;
	resource.instantiate();
	Object *counted = resource.ptr();
	const void *counted_args[] = { &counted };
	Object *counted_slot = nullptr;
	bind->ptrcall(nullptr, counted_args, &counted_slot);
	EXPECT_EQ(counted_slot, resource.ptr());
	EXPECT_EQ(resource->get_reference_count(), 1) << "the pointer form takes no reference";

	Variant typed = Variant(static_cast<Object *>(nullptr));
	const Variant argument(resource);
	const Variant *validated_args[] = { &argument };
	bind->validated_call(nullptr, validated_args, &typed);
	EXPECT_EQ(typed.get_validated_object(), resource.ptr());
	EXPECT_EQ(resource->get_reference_count(), 3) << "the argument's and the result's";
	memdelete(control);
}

// Every kind crosses all three forms unchanged: a static identity function
// called through call, validated_call and ptrcall gives the value back.
// Pointer-form arguments and results use the pointer encoding: one byte
// for bool, 64-bit integers for every integer and enumeration, doubles for
// floats, the value itself otherwise.
template <typename T>
struct PtrEncoding {
	using Type = std::conditional_t<std::is_same_v<T, bool>, uint8_t,
			std::conditional_t<std::is_integral_v<T> || std::is_enum_v<T>, int64_t,
					std::conditional_t<std::is_floating_point_v<T>, double, T>>>;
};
template <typename E>
struct PtrEncoding<BitField<E>> {
	using Type = int64_t;
};
template <>
struct PtrEncoding<ObjectID> {
	using Type = uint64_t;
};
template <typename T>
struct PtrEncoding<T *> {
	using Type = Object *;
};
// Values scripts see as another type travel as that type's native value.
template <>
struct PtrEncoding<IPAddress> {
	using Type = String;
};
template <>
struct PtrEncoding<Vector<StringName>> {
	using Type = PackedStringArray;
};
template <>
struct PtrEncoding<Vector<Variant>> {
	using Type = Array;
};
template <typename T>
struct PtrEncoding<TypedArray<T>> {
	using Type = Array;
};

template <typename T>
void check_echo(const char *p_what, const typename PtrEncoding<T>::Type &p_encoded, const Variant &p_value) {
	SCOPED_TRACE(p_what);
	MethodBind *bind = create_static_method_bind(&echo<T>);
	Callable::CallError error;
	const Variant *args[] = { &p_value };
	EXPECT_EQ(bind->call(nullptr, args, 1, error), p_value);

	Variant typed = VariantInternal::make_default(p_value.get_type());
	bind->validated_call(nullptr, args, &typed);
	EXPECT_EQ(typed, p_value);

	typename PtrEncoding<T>::Type out{};
	const void *ptr_args[] = { &p_encoded };
	bind->ptrcall(nullptr, ptr_args, &out);
	EXPECT_EQ(Variant(out), Variant(p_encoded));
	memdelete(bind);
}

TEST_F(MethodBinds, EveryKindCrossesEveryForm) {
	const PackedStringArray strings{ "a", "b" };
	const Transform3D transform(Basis::from_scale(Vector3(1, 2, 3)), Vector3(4, 5, 6));
	const Dictionary dict{ { 1, 2 } };
	BindControl *control = memnew(BindControl);
	const ObjectID id = control->get_instance_id();

	check_echo<bool>("bool", 1, true);
	check_echo<int32_t>("int32", -5, -5);
	check_echo<uint8_t>("uint8", 250, 250);
	check_echo<float>("float", 0.5, 0.5);
	check_echo<String>("String", "text", "text");
	check_echo<StringName>("StringName", "name", StringName("name"));
	check_echo<Vector3>("Vector3", Vector3(1, 2, 3), Vector3(1, 2, 3));
	check_echo<Transform3D>("Transform3D", transform, transform);
	check_echo<Dictionary>("Dictionary", dict, dict);
	check_echo<PackedStringArray>("PackedStringArray", strings, strings);
	check_echo<Variant>("Variant", Variant(2.5), Variant(2.5));
	check_echo<BindScope::Mode>("enumeration", -1, -1);
	check_echo<BitField<BindScope::Flags>>("bit field", 3, 3);
	check_echo<ObjectID>("ObjectID", uint64_t(id), Variant(id));
	check_echo<char32_t>("character", 0x1F600, 0x1F600);
	check_echo<double>("double", -0.25, -0.25);
	check_echo<NodePath>("NodePath", NodePath("a/b:c"), NodePath("a/b:c"));
	check_echo<Rect2>("Rect2", Rect2(1, 2, 3, 4), Rect2(1, 2, 3, 4));
	check_echo<Projection>("Projection", Projection(), Projection());
	check_echo<PackedVector3Array>("PackedVector3Array", PackedVector3Array{ Vector3(1, 2, 3) }, PackedVector3Array{ Vector3(1, 2, 3) });
	check_echo<IPAddress>("address", "1.2.3.4", "1.2.3.4");
	check_echo<Vector<StringName>>("names", strings, strings);
	check_echo<Vector<Variant>>("values", Array{ 1, "two" }, Array{ 1, "two" });
	const Array typed = TypedArray<int>();
	check_echo<TypedArray<int>>("typed array", typed, typed);
	check_echo<BindControl *>("object", control, control);
	Ref<BindCounted> resource;
	resource.instantiate();
	check_echo<Ref<BindCounted>>("reference", resource, resource);
	EXPECT_EQ(resource->get_reference_count(), 1);
	memdelete(control);
}

} // namespace

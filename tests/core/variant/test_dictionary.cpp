#include "core/variant/dictionary.h"

#include "core/math/transform_2d.h"
#include "core/object/object.h"
#include "core/object/script_language.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class DictBase : public Object {
	VLCLASS(DictBase, Object);
};

class DictDerived : public DictBase {
	VLCLASS(DictDerived, DictBase);
};

// A script that inherits only from itself.
class DictScript : public Script {
	VLCLASS(DictScript, Script);

public:
	bool inherits_script(const Ref<Script> &p_script) const override { return p_script.ptr() == this; }
	StringName get_global_name() const override { return StringName(); }
	bool is_valid() const override { return true; }
	bool is_abstract() const override { return false; }
};

class DictionaryTest : public VariantOperatorTest {};

// The keys in order, as their text forms.
std::vector<std::string> key_texts(const Dictionary &p_dict) {
	std::vector<std::string> out;
	for (const Variant &key : p_dict.get_key_list()) {
		out.push_back(utf8(key.stringify()));
	}
	return out;
}

std::string read_only_report(const char *p_function, const char *p_condition) {
	return std::string(p_function) + "|" + p_condition + "|Dictionary is in read-only state.";
}

Dictionary typed(Variant::Type p_key, Variant::Type p_value) {
	Dictionary d;
	d.set_typed(p_key, StringName(), Variant(), p_value, StringName(), Variant());
	return d;
}

// ---- Keys, order and the map ----

TEST_F(DictionaryTest, StringAndStringNameAreOneKeyButIntAndFloatAreTwo) {
	Dictionary d;
	d[String("a")] = 1;
	d[StringName("a")] = 2;
	ASSERT_EQ(d.size(), 1);
	EXPECT_EQ(d.get_key_at_index(0).get_type(), Variant::STRING) << "the stored key stays";
	EXPECT_EQ(d.get_value_at_index(0), Variant(2));
	EXPECT_TRUE(d.set(StringName("a"), 3));
	EXPECT_EQ(d.get_key_at_index(0).get_type(), Variant::STRING);
	EXPECT_EQ(d[String("a")], Variant(3));

	d[1] = "int";
	d[1.0] = "float";
	EXPECT_EQ(d.size(), 3);
	EXPECT_EQ(d[1], Variant("int"));
	EXPECT_EQ(d[1.0], Variant("float"));
}

TEST_F(DictionaryTest, EntriesKeepTheirFirstInsertionOrder) {
	Dictionary d;
	d["c"] = 1;
	d["a"] = 2;
	d["b"] = 3;
	d["a"] = 4;
	EXPECT_THAT(key_texts(d), ElementsAre("c", "a", "b"));
	EXPECT_TRUE(d.erase("a"));
	EXPECT_THAT(key_texts(d), ElementsAre("c", "b"));
	d["a"] = 5;
	EXPECT_THAT(key_texts(d), ElementsAre("c", "b", "a"));

	// keys, values, next and index access follow the same order.
	const Array keys = d.keys();
	const Array values = d.values();
	ASSERT_EQ(keys.size(), 3);
	EXPECT_EQ(keys[2], Variant("a"));
	EXPECT_EQ(values[2], Variant(5));
	const Variant *key = d.next();
	std::vector<std::string> walked;
	while (key) {
		walked.push_back(utf8(key->stringify()));
		key = d.next(key);
	}
	EXPECT_THAT(walked, ElementsAre("c", "b", "a"));
	EXPECT_EQ(d.get_value_at_index(1), Variant(3));

	// A list that names a key twice keeps its first place and last value.
	const Dictionary listed = { { "x", 1 }, { "y", 2 }, { "x", 3 } };
	EXPECT_THAT(key_texts(listed), ElementsAre("x", "y"));
	EXPECT_EQ(listed["x"], Variant(3));
}

TEST_F(DictionaryTest, BoundsOfIndexAccessAndIteration) {
	Dictionary d;
	EXPECT_EQ(d.next(), nullptr);
	EXPECT_EQ(d.begin(), d.end());
	Array none;
	EXPECT_TRUE(d.has_all(none));
	d["k"] = 1;
	for (int index : { -1, 1 }) {
		EXPECT_EQ(d.get_key_at_index(index).get_type(), Variant::NIL) << index;
		EXPECT_EQ(d.get_value_at_index(index).get_type(), Variant::NIL) << index;
	}
	const Variant absent("absent");
	EXPECT_EQ(d.next(&absent), nullptr);
	EXPECT_EQ(d.next(d.next()), nullptr) << "after the last key";
	EXPECT_FALSE(d.erase("absent"));
}

TEST_F(DictionaryTest, HandlesShareOneRecord) {
	Dictionary a;
	Dictionary b = a;
	b["k"] = 1;
	EXPECT_EQ(a.size(), 1);
	EXPECT_TRUE(a.is_same_instance(b));
	EXPECT_EQ(a.id(), b.id());
	Dictionary c;
	c = a;
	c = c;
	EXPECT_EQ(c.id(), a.id());
	EXPECT_NE(Dictionary().id(), a.id());
}

// The other handle lives inside an entry of the Dictionary being changed,
// and that entry holds the only reference to its record.
TEST_F(DictionaryTest, ASourceHeldOnlyByAReplacedEntryStaysAlive) {
	auto nested = [](const Dictionary &p_inner) {
		Dictionary outer;
		outer["x"] = p_inner;
		return outer;
	};
	auto inner_of = [](Dictionary &p_outer) -> const Dictionary & { return *VariantInternal::get_dictionary(p_outer.getptr("x")); };

	Dictionary assigned = nested({ { "k", 1 } });
	assigned.assign(inner_of(assigned));
	EXPECT_THAT(key_texts(assigned), ElementsAre("k"));

	Dictionary handle = nested({ { "k", 2 } });
	handle = inner_of(handle);
	EXPECT_EQ(handle["k"], Variant(2));

	Dictionary merged = nested({ { "x", 5 }, { "y", 6 } });
	merged.merge(inner_of(merged), true);
	EXPECT_THAT(key_texts(merged), ElementsAre("x", "y"));
	EXPECT_EQ(merged["x"], Variant(5));
}

TEST_F(DictionaryTest, LookupsOfPresentAndAbsentKeys) {
	Dictionary d;
	d["a"] = 1;
	EXPECT_EQ(d.get("a", 9), Variant(1));
	EXPECT_EQ(d.get("b", 9), Variant(9));
	EXPECT_EQ(d.get_valid("b").get_type(), Variant::NIL);
	EXPECT_EQ(*d.getptr("a"), Variant(1));
	EXPECT_EQ(d.getptr("b"), nullptr);
	EXPECT_TRUE(d.has(StringName("a")));

	Array keys;
	keys.push_back("a");
	EXPECT_TRUE(d.has_all(keys));
	keys.push_back("b");
	EXPECT_FALSE(d.has_all(keys));

	// The read-only form reports an absent key and hands out Nil.
	const Dictionary &cd = d;
	const Variant *value = nullptr;
	const std::vector<std::string> reports = reports_of([&] { value = &cd["zz"]; });
	EXPECT_THAT(reports, ElementsAre("operator[]|Condition \"!value\" is true. Returning: empty|Bug: Dictionary::operator[] used when there was no value for the given key \"zz\". Please report."));
	EXPECT_EQ(value->get_type(), Variant::NIL);
	EXPECT_EQ(d.size(), 1);
}

TEST_F(DictionaryTest, FindKeyTakesTheFirstMatchInOrder) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	Dictionary d;
	d["x"] = 1;
	d["y"] = 2;
	d["z"] = 2;
	d["n"] = nan;
	d["s"] = StringName("t");
	EXPECT_EQ(d.find_key(2), Variant("y"));
	EXPECT_EQ(d.find_key(nan), Variant("n"));
	EXPECT_EQ(d.find_key(3).get_type(), Variant::NIL);
	EXPECT_EQ(d.find_key(2.0).get_type(), Variant::NIL) << "the type must match";
	EXPECT_EQ(d.find_key(String("t")).get_type(), Variant::NIL) << "a String does not find a StringName value";
}

TEST_F(DictionaryTest, GetOrAddAddsOnlyWhenWritable) {
	Dictionary d;
	d["a"] = 1;
	EXPECT_EQ(d.get_or_add("a", 5), Variant(1));
	EXPECT_EQ(d.get_or_add("b", 5), Variant(5));
	EXPECT_THAT(key_texts(d), ElementsAre("a", "b"));

	d.make_read_only();
	std::vector<std::string> reports = reports_of([&] {
		EXPECT_EQ(d.get_or_add("c", 7), Variant(7));
		EXPECT_EQ(d.get_or_add("a", 7), Variant(1));
	});
	EXPECT_TRUE(reports.empty());
	EXPECT_EQ(d.size(), 2);
	EXPECT_FALSE(d.has("c"));
}

TEST_F(DictionaryTest, MergeAndMerged) {
	Dictionary d = { { "a", 1 }, { "b", 2 } };
	const Dictionary other = { { "b", 20 }, { "c", 30 } };
	const Dictionary kept = d.merged(other);
	const Dictionary replaced = d.merged(other, true);
	EXPECT_EQ(d.size(), 2) << "merged leaves the original alone";
	EXPECT_THAT(key_texts(kept), ElementsAre("a", "b", "c"));
	EXPECT_EQ(kept["b"], Variant(2));
	EXPECT_EQ(replaced["b"], Variant(20));

	d.merge(d, true);
	EXPECT_EQ(d.size(), 2);
}

TEST_F(DictionaryTest, ClearAndReserveKeepTheRules) {
	Dictionary d = typed(Variant::STRING, Variant::INT);
	d["a"] = 1;
	d.reserve(100);
	EXPECT_EQ(d["a"], Variant(1));
	d.clear();
	EXPECT_TRUE(d.is_empty());
	EXPECT_EQ(d.get_typed_key_builtin(), uint32_t(Variant::STRING));
	d["b"] = 2;
	EXPECT_EQ(d.size(), 1);

	const std::vector<std::string> reports = reports_of([&] { d.reserve(-1); });
	EXPECT_THAT(reports, ElementsAre("reserve|Condition \"p_new_capacity < 0\" is true.|New capacity must be non-negative."));
}

// ---- Writable access and defaults ----

TEST_F(DictionaryTest, WritableIndexInsertsTheValueTypesDefault) {
	struct Case {
		Variant::Type value_type;
		Variant expected;
	};
	const Case cases[] = {
		{ Variant::NIL, Variant() },
		{ Variant::INT, Variant(0) },
		{ Variant::STRING, Variant(String()) },
		{ Variant::TRANSFORM2D, Variant(Transform2D()) },
		{ Variant::QUATERNION, Variant(Quaternion()) },
		{ Variant::OBJECT, Variant(static_cast<Object *>(nullptr)) },
		{ Variant::PACKED_INT32_ARRAY, Variant(PackedInt32Array()) },
	};
	for (const Case &c : cases) {
		Dictionary d = typed(Variant::NIL, c.value_type);
		Variant &slot = d["new"];
		EXPECT_EQ(slot.get_type(), c.value_type) << Variant::get_type_name(c.value_type).utf8().get_data();
		EXPECT_EQ(slot, c.expected);
		EXPECT_EQ(d.size(), 1);
	}
	// A Transform2D default is the identity, not all zeros.
	Dictionary d = typed(Variant::NIL, Variant::TRANSFORM2D);
	EXPECT_EQ(Transform2D(d["t"]), Transform2D(1, 0, 0, 1, 0, 0));
	// Containers get a record of their own each time.
	Dictionary arrays = typed(Variant::NIL, Variant::ARRAY);
	const Array first = arrays["a"];
	const Array second = arrays["b"];
	EXPECT_FALSE(first.is_same_instance(second));
}

// ---- The read-only state ----

TEST_F(DictionaryTest, ReadOnlyWritableAccessServesACopySlot) {
	Dictionary d = typed(Variant::STRING, Variant::INT);
	d["a"] = 7;
	Dictionary other_handle = d;
	d.make_read_only();
	EXPECT_TRUE(other_handle.is_read_only()) << "the state belongs to the record";

	std::vector<std::string> reports = reports_of([&] {
		Variant &present = d["a"];
		EXPECT_EQ(present, Variant(7));
		present = 5;
		Variant &absent = d["b"];
		EXPECT_EQ(absent, Variant(0));
		absent = 5;
		Variant *ptr = d.getptr("a");
		ASSERT_NE(ptr, nullptr);
		*ptr = 6;
		EXPECT_EQ(d.getptr("b"), nullptr);
	});
	EXPECT_TRUE(reports.empty());
	EXPECT_EQ(d.size(), 1);
	EXPECT_EQ(d.get("a", Variant()), Variant(7));
	EXPECT_FALSE(d.has("b"));

	// The slot is reset each time: an absent key never shows the previous write.
	d["a"] = 3;
	EXPECT_EQ(d["zz"], Variant(0));
}

TEST_F(DictionaryTest, ReadOnlyRefusesEveryEdit) {
	Dictionary d = { { 1, "one" }, { 0, "zero" } };
	d.make_read_only();
	const char *plain = "Condition \"_p->read_only\" is true.";
	const char *with_false = "Condition \"_p->read_only\" is true. Returning: false";
	struct Case {
		const char *function;
		const char *condition;
		std::function<void()> edit;
	};
	const Dictionary other = { { 2, "two" } };
	const Case cases[] = {
		{ "set", with_false, [&] { EXPECT_FALSE(d.set(5, 5)); } },
		{ "erase", with_false, [&] { EXPECT_FALSE(d.erase(1)); } },
		{ "clear", plain, [&] { d.clear(); } },
		{ "reserve", plain, [&] { d.reserve(50); } },
		{ "sort", plain, [&] { d.sort(); } },
		{ "merge", plain, [&] { d.merge(other); } },
		{ "set_typed", plain, [&] { d.set_typed(Variant::INT, StringName(), Variant(), Variant::NIL, StringName(), Variant()); } },
	};
	for (const Case &c : cases) {
		EXPECT_THAT(reports_of(c.edit), ElementsAre(read_only_report(c.function, c.condition)));
	}
	EXPECT_THAT(key_texts(d), ElementsAre("1", "0"));
	EXPECT_FALSE(d.is_typed());

	// assign does not look at the state.
	d.assign(other);
	EXPECT_THAT(key_texts(d), ElementsAre("2"));
}

// ---- Typed dictionaries ----

TEST_F(DictionaryTest, TypedKeysRefuseOtherTypesWithTwoReports) {
	Dictionary d = typed(Variant::FLOAT, Variant::NIL);
	const std::string rule = "Attempted to %s a variable of type 'String' into a TypedDictionary.Key of type 'float'.";
	auto rule_text = [&](const char *p_operation) {
		std::string text = rule;
		return text.replace(text.find("%s"), 2, p_operation);
	};
	struct Case {
		const char *operation;
		const char *own_report;
		std::function<void()> call;
	};
	const Variant text("1");
	const Case cases[] = {
		{ "set", "set|Condition \"!_p->typed_key.validate(key, \"set\")\" is true. Returning: false|", [&] { EXPECT_FALSE(d.set(text, 1)); } },
		{ "get_valid", "get_valid|Condition \"!_p->typed_key.validate(key, \"get_valid\")\" is true. Returning: Variant()|", [&] { EXPECT_EQ(d.get_valid(text).get_type(), Variant::NIL); } },
		{ "get", "get|Condition \"!_p->typed_key.validate(key, \"get\")\" is true. Returning: p_default|", [&] { EXPECT_EQ(d.get(text, 4), Variant(4)); } },
		{ "get", "get_or_add|Condition \"!_p->typed_key.validate(key, \"get\")\" is true. Returning: p_default|", [&] { EXPECT_EQ(d.get_or_add(text, 4), Variant(4)); } },
		{ "use 'has'", "has|Condition \"!_p->typed_key.validate(key, \"use 'has'\")\" is true. Returning: false|", [&] { EXPECT_FALSE(d.has(text)); } },
		{ "erase", "erase|Condition \"!_p->typed_key.validate(key, \"erase\")\" is true. Returning: false|", [&] { EXPECT_FALSE(d.erase(text)); } },
		{ "next", "next|Condition \"!_p->typed_key.validate(key, \"next\")\" is true. Returning: nullptr|", [&] { EXPECT_EQ(d.next(&text), nullptr); } },
		{ "getptr", nullptr, [&] { EXPECT_EQ(d.getptr(text), nullptr); } },
		{ "use `operator[]`", nullptr, [&] { EXPECT_EQ(d[text].get_type(), Variant::NIL); } },
	};
	for (const Case &c : cases) {
		const std::vector<std::string> reports = reports_of(c.call);
		ASSERT_FALSE(reports.empty()) << c.operation;
		EXPECT_THAT(reports[0], HasSubstr(rule_text(c.operation))) << c.operation;
		if (c.own_report) {
			EXPECT_THAT(reports, ElementsAre(testing::_, c.own_report));
		} else {
			EXPECT_EQ(reports.size(), 1u) << c.operation;
		}
	}
	Array keys;
	keys.push_back(text);
	const std::vector<std::string> has_all = reports_of([&] { EXPECT_FALSE(d.has_all(keys)); });
	EXPECT_THAT(has_all, ElementsAre(HasSubstr(rule_text("use 'has_all'")), "has_all|Condition \"!_p->typed_key.validate(key, \"use 'has_all'\")\" is true. Returning: false|"));
	EXPECT_TRUE(d.is_empty());

	// Keys of the rule's own type pass unchanged.
	EXPECT_TRUE(d.set(1.5, "x"));
	EXPECT_TRUE(d.has(1.5));
}

TEST_F(DictionaryTest, TypedValuesRefuseOtherTypes) {
	Dictionary d = typed(Variant::NIL, Variant::INT);
	const std::string rule = "into a TypedDictionary.Value of type 'int'.";
	EXPECT_THAT(reports_of([&] { EXPECT_FALSE(d.set("k", "text")); }),
			ElementsAre(HasSubstr("Attempted to set a variable of type 'String' " + rule), "set|Condition \"!_p->typed_value.validate(value, \"set\")\" is true. Returning: false|"));
	EXPECT_THAT(reports_of([&] { EXPECT_EQ(d.get_or_add("k", "text"), Variant("text")); }),
			ElementsAre(HasSubstr("Attempted to add a variable of type 'String' " + rule), "get_or_add|Condition \"!_p->typed_value.validate(value, \"add\")\" is true. Returning: value|"));
	EXPECT_THAT(reports_of([&] { EXPECT_EQ(d.find_key("text").get_type(), Variant::NIL); }),
			ElementsAre(HasSubstr("Attempted to find_key a variable of type 'String' " + rule), "find_key|Condition \"!_p->typed_value.validate(value, \"find_key\")\" is true. Returning: Variant()|"));
	EXPECT_TRUE(d.is_empty());
}

TEST_F(DictionaryTest, RefusedIndexKeysGetTheFallbackSlot) {
	Dictionary d = typed(Variant::INT, Variant::INT);
	d[1] = 10;
	std::vector<std::string> reports = reports_of([&] {
		Variant &slot = d["text"];
		EXPECT_EQ(slot, Variant(0));
		slot = 99;
		EXPECT_EQ(d["other"], Variant(0)) << "reset on every refusal";
		const Dictionary &cd = d;
		EXPECT_EQ(cd["text"], Variant(0));
	});
	EXPECT_EQ(reports.size(), 3u) << "only the rule reports";
	EXPECT_EQ(d.size(), 1);
}

TEST_F(DictionaryTest, EraseChecksTheKeyBeforeTheReadOnlyState) {
	Dictionary d = typed(Variant::INT, Variant::NIL);
	d[1] = 1;
	d.make_read_only();
	EXPECT_THAT(reports_of([&] { d.erase("x"); }),
			ElementsAre(HasSubstr("Attempted to erase a variable of type 'String' into a TypedDictionary.Key of type 'int'."), HasSubstr("validate(key")));
	EXPECT_THAT(reports_of([&] { d.erase(1); }), ElementsAre(read_only_report("erase", "Condition \"_p->read_only\" is true. Returning: false")));
}

TEST_F(DictionaryTest, MergeStopsAtTheFirstRefusal) {
	Dictionary d = typed(Variant::STRING, Variant::INT);
	d["b"] = 1;
	const Dictionary other = { { "a", 1 }, { "b", "refused" }, { "c", 3 } };
	const std::vector<std::string> reports = reports_of([&] { d.merge(other, false); });
	EXPECT_THAT(reports, ElementsAre(HasSubstr("Attempted to merge a variable of type 'String' into a TypedDictionary.Value of type 'int'."),
								 "merge|Condition \"!_p->typed_value.validate(value, \"merge\")\" is true.|"));
	EXPECT_THAT(key_texts(d), ElementsAre("b", "a")) << "entries merged before the refusal stay";
	EXPECT_EQ(d["b"], Variant(1));

	// A refused key stops it the same way, with the key's own report.
	const Dictionary keyed = { { "d", 4 }, { Vector2(1, 2), 5 }, { "e", 6 } };
	EXPECT_THAT(reports_of([&] { d.merge(keyed, true); }),
			ElementsAre(HasSubstr("Attempted to merge a variable of type 'Vector2' into a TypedDictionary.Key of type 'String'."),
					"merge|Condition \"!_p->typed_key.validate(key, \"merge\")\" is true.|"));
	EXPECT_THAT(key_texts(d), ElementsAre("b", "a", "d"));
}

TEST_F(DictionaryTest, SetTypedRefusals) {
	const std::string base = "set_typed|Condition \"";
	struct Case {
		const char *what;
		std::function<void(Dictionary &)> prepare;
		std::string report;
	};
	Dictionary holder;
	const Case cases[] = {
		{ "holds an entry", [](Dictionary &d) { d[1] = 1; }, base + "_p->variant_map.size() > 0\" is true.|Type can only be set when dictionary is empty." },
		{ "shared", [&](Dictionary &d) { holder = d; }, base + "_p->refcount.get() > 1\" is true.|Type can only be set when dictionary has no more than one user." },
		{ "already typed", [](Dictionary &d) { d.set_typed(Variant::INT, StringName(), Variant(), Variant::NIL, StringName(), Variant()); }, base + "_p->typed_key.type != Variant::NIL || _p->typed_value.type != Variant::NIL\" is true.|Type can only be set once." },
	};
	for (const Case &c : cases) {
		Dictionary d;
		c.prepare(d);
		EXPECT_THAT(reports_of([&] { d.set_typed(Variant::FLOAT, StringName(), Variant(), Variant::FLOAT, StringName(), Variant()); }), ElementsAre(c.report)) << c.what;
		EXPECT_NE(d.get_typed_value_builtin(), uint32_t(Variant::FLOAT)) << c.what;
		holder = Dictionary();
	}

	Dictionary d;
	EXPECT_THAT(reports_of([&] { d.set_typed(Variant::INT, "Node", Variant(), Variant::NIL, StringName(), Variant()); }),
			ElementsAre(base + "(p_key_class_name != StringName() && p_key_type != Variant::OBJECT) || (p_value_class_name != StringName() && p_value_type != Variant::OBJECT)\" is true.|Class names can only be set for type OBJECT."));

	// A code past the last type is refused before it can reach a rule.
	EXPECT_THAT(reports_of([&] { d.set_typed(Variant::NIL, StringName(), Variant(), 39, StringName(), Variant()); }),
			ElementsAre("set_typed|Index p_value_type = 39 is out of bounds (type_count = 39).|"));
	EXPECT_FALSE(d.is_typed());

	// Two Nil types leave it untyped and open to a later typing.
	d.set_typed(Variant::NIL, StringName(), Variant(), Variant::NIL, StringName(), Variant());
	EXPECT_FALSE(d.is_typed());
	EXPECT_EQ(d.get_key_validator().where, std::string("TypedDictionary.Key"));
	d.set_typed(Variant::NIL, StringName(), Variant(), Variant::INT, StringName(), Variant());
	EXPECT_FALSE(d.is_typed_key());
	EXPECT_TRUE(d.is_typed_value());
	EXPECT_TRUE(d.is_typed());
}

TEST_F(DictionaryTest, SetTypedScriptsNeedAClassName) {
	const Ref<DictScript> script = memnew(DictScript);
	const std::string message = "Script class can only be set together with base class name.";
	Dictionary d;
	EXPECT_THAT(reports_of([&] { d.set_typed(Variant::OBJECT, StringName(), Variant(script), Variant::NIL, StringName(), Variant()); }),
			ElementsAre("set_typed|Condition \"key_script.is_valid() && p_key_class_name == StringName()\" is true.|" + message));
	EXPECT_THAT(reports_of([&] { d.set_typed(Variant::NIL, StringName(), Variant(), Variant::OBJECT, StringName(), Variant(script)); }),
			ElementsAre("set_typed|Condition \"value_script.is_valid() && p_value_class_name == StringName()\" is true.|" + message));
	EXPECT_FALSE(d.is_typed());

	// A value that is no script counts as none.
	d.set_typed(Variant::OBJECT, StringName(), Variant(5), Variant::OBJECT, "Object", Variant(script));
	EXPECT_EQ(d.get_typed_key_script().get_validated_object(), nullptr);
	EXPECT_EQ(d.get_typed_value_script().get_validated_object(), script.ptr());
	EXPECT_EQ(d.get_value_type().script, script);
}

TEST_F(DictionaryTest, TypedQueriesAndTypedKeyAndValueLists) {
	Dictionary plain;
	const Variant script = plain.get_typed_key_script();
	EXPECT_EQ(script.get_type(), Variant::OBJECT);
	EXPECT_EQ(script.get_validated_object(), nullptr);
	EXPECT_EQ(plain.get_key_validator().where, std::string("container"));
	EXPECT_EQ(plain.keys().get_typed_builtin(), uint32_t(Variant::NIL));

	Dictionary names = typed(Variant::STRING_NAME, Variant::NIL);
	names[StringName("a")] = 1;
	const Array keys = names.keys();
	EXPECT_EQ(keys.get_typed_builtin(), uint32_t(Variant::STRING_NAME));
	EXPECT_EQ(keys.size(), 1);
	EXPECT_EQ(names.values().get_typed_builtin(), uint32_t(Variant::NIL));
	EXPECT_EQ(names.get_value_validator().where, std::string("TypedDictionary.Value"));

	Dictionary objects;
	objects.set_typed(Variant::NIL, StringName(), Variant(), Variant::OBJECT, "Object", Variant());
	EXPECT_EQ(objects.get_typed_value_class_name(), StringName("Object"));
	const ContainerType value_type = objects.get_value_type();
	EXPECT_EQ(value_type.builtin_type, Variant::OBJECT);
	EXPECT_EQ(value_type.class_name, StringName("Object"));

	Dictionary same;
	same.set_typed(Variant::NIL, StringName(), Variant(), Variant::OBJECT, "Object", Variant());
	EXPECT_TRUE(objects.is_same_typed(same));
	EXPECT_FALSE(objects.is_same_typed(names));
	EXPECT_TRUE(objects.is_same_typed_key(plain));
}

// ---- Assignment ----

TEST_F(DictionaryTest, AssignBetweenUntypedCopiesInOrder) {
	const Dictionary source = { { "b", 1 }, { "a", 2 } };
	Dictionary d = { { "x", 0 } };
	d.assign(source);
	EXPECT_THAT(key_texts(d), ElementsAre("b", "a"));
	EXPECT_FALSE(d.is_same_instance(source));
	d.assign(d);
	Dictionary same = d;
	d.assign(same);
	EXPECT_THAT(key_texts(d), ElementsAre("b", "a"));
}

TEST_F(DictionaryTest, AssignRefusalsLeaveTheTargetUnchanged) {
	struct Case {
		const char *what;
		Variant::Type source_key;
		Variant source_key_value;
		std::string report;
	};
	const Case cases[] = {
		{ "untyped source with a String key", Variant::NIL, Variant("s"), "assign|Method/function failed.|Unable to convert key from \"String\" to \"int\"." },
		{ "keys typed String", Variant::STRING, Variant("s"), "assign|Method/function failed.|Cannot assign contents of \"Dictionary[String, Nil]\" to \"Dictionary[int, Nil]." },
		{ "keys typed Object", Variant::OBJECT, Variant(static_cast<Object *>(nullptr)), "assign|Method/function failed.|Cannot assign contents of \"Dictionary[Object, Nil]\" to \"Dictionary[int, Nil]\"." },
	};
	for (const Case &c : cases) {
		Dictionary source = typed(c.source_key, Variant::NIL);
		source[c.source_key_value] = 1;
		Dictionary d = typed(Variant::INT, Variant::NIL);
		d[5] = "kept";
		EXPECT_THAT(reports_of([&] { d.assign(source); }), ElementsAre(c.report)) << c.what;
		EXPECT_THAT(key_texts(d), ElementsAre("5")) << c.what;
	}

	// Values name their key.
	Dictionary source;
	source["k"] = "text";
	Dictionary d = typed(Variant::NIL, Variant::INT);
	EXPECT_THAT(reports_of([&] { d.assign(source); }), ElementsAre("assign|Method/function failed.|Unable to convert value at key \"k\" from \"String\" to \"int\"."));
	EXPECT_TRUE(d.is_empty());
}

TEST_F(DictionaryTest, AssignIntoObjectKeysChecksEachKey) {
	Object *object = memnew(Object);
	Dictionary source;
	source[Variant()] = 1;
	source[Variant(object)] = 2;
	Dictionary d;
	d.set_typed(Variant::OBJECT, StringName(), Variant(), Variant::NIL, StringName(), Variant());
	d.assign(source);
	EXPECT_EQ(d.size(), 2) << "Nil keys and object keys pass";

	source[3] = 3;
	EXPECT_THAT(reports_of([&] { d.assign(source); }), ElementsAre("assign|Method/function failed.|Unable to convert key from \"int\" to \"Object\"."));
	EXPECT_EQ(d.size(), 2);
	memdelete(object);
}

TEST_F(DictionaryTest, AssignFromABaseClassChecksEachObjectKey) {
	DictBase *base = memnew(DictBase);
	DictDerived *derived = memnew(DictDerived);
	Dictionary source;
	source.set_typed(Variant::OBJECT, "DictBase", Variant(), Variant::NIL, StringName(), Variant());
	source[Variant(derived)] = 1;
	source[Variant()] = 2;
	Dictionary d;
	d.set_typed(Variant::OBJECT, "DictDerived", Variant(), Variant::NIL, StringName(), Variant());
	d.assign(source);
	EXPECT_EQ(d.size(), 2) << "a subclass object and Nil pass";

	source[Variant(base)] = 3;
	EXPECT_THAT(reports_of([&] { d.assign(source); }),
			ElementsAre("_internal_validate_object|Method/function failed. Returning: false|Attempted to assign an object of type 'DictBase' into a TypedDictionary.Key, which does not inherit from 'DictDerived'.",
					"assign|Method/function failed.|Unable to convert key from \"Object\" to \"Object\"."));
	EXPECT_EQ(d.size(), 2);
	d.clear();
	source.clear();
	memdelete(base);
	memdelete(derived);
}

TEST_F(DictionaryTest, TypedConstructorAssignsUnderTheNewRules) {
	const Dictionary base = { { 1, "a" }, { 2, "b" } };
	const Dictionary d(base, Variant::INT, StringName(), Variant(), Variant::STRING, StringName(), Variant());
	EXPECT_EQ(d.get_typed_key_builtin(), uint32_t(Variant::INT));
	EXPECT_THAT(key_texts(d), ElementsAre("1", "2"));

	std::vector<std::string> reports;
	reports = reports_of([&] {
		const Dictionary refused(base, Variant::INT, StringName(), Variant(), Variant::INT, StringName(), Variant());
		EXPECT_TRUE(refused.is_empty());
		EXPECT_TRUE(refused.is_typed());
	});
	EXPECT_EQ(reports.size(), 1u);
}

// ---- Copies ----

TEST_F(DictionaryTest, ShallowAndDeepDuplicates) {
	Array inner;
	inner.push_back(1);
	Dictionary d;
	d["list"] = inner;
	const Dictionary shallow = d.duplicate(false);
	const Dictionary deep = d.duplicate(true);
	EXPECT_FALSE(shallow.is_same_instance(d));
	EXPECT_TRUE(Array(shallow["list"]).is_same_instance(inner));
	const Array copied = deep["list"];
	EXPECT_FALSE(copied.is_same_instance(inner));
	EXPECT_EQ(copied, inner);
	EXPECT_TRUE(Array(d.duplicate_deep()["list"]) == inner);
}

TEST_F(DictionaryTest, DuplicateOfAReadOnlyTypedDictionaryIsWritable) {
	Dictionary d = typed(Variant::STRING, Variant::INT);
	d["a"] = 1;
	d.make_read_only();
	Dictionary copy = d.duplicate();
	EXPECT_FALSE(copy.is_read_only());
	EXPECT_TRUE(copy.is_same_typed(d));
	EXPECT_EQ(copy.get_key_validator().where, std::string("TypedDictionary.Key"));
	EXPECT_EQ(copy.get_value_validator().where, std::string("TypedDictionary.Value"));
	EXPECT_TRUE(copy.set("b", 2));
	EXPECT_EQ(d.size(), 1);
}

TEST_F(DictionaryTest, DeepDuplicateStopsPastTheRecursionLimit) {
	// Level 0 is the outermost; level 101 is the innermost.
	Dictionary outer;
	Dictionary level = outer;
	for (int i = 1; i <= 101; i++) {
		Dictionary inner;
		level["next"] = inner;
		level = inner;
	}
	level["leaf"] = 1;

	Dictionary copy;
	const std::vector<std::string> reports = reports_of([&] { copy = outer.duplicate(true); });
	EXPECT_THAT(reports, ElementsAre("recursive_duplicate|Condition \"p_recursion_count > MAX_RECURSION\" is true. Returning: n|Max recursion reached"));
	Dictionary walk = copy;
	for (int i = 1; i <= 101; i++) {
		walk = walk["next"];
	}
	EXPECT_TRUE(walk.is_empty());
	Dictionary original_walk = outer;
	for (int i = 1; i <= 101; i++) {
		original_walk = original_walk["next"];
	}
	EXPECT_EQ(original_walk.size(), 1);
}

// ---- Equality, hashing and sorting ----

TEST_F(DictionaryTest, EqualityIgnoresOrderButHashingFollowsIt) {
	const Dictionary a = { { 1, "a" }, { 2, "b" } };
	const Dictionary b = { { 2, "b" }, { 1, "a" } };
	EXPECT_TRUE(a == b);
	EXPECT_FALSE(a != b);
	EXPECT_NE(a.hash(), b.hash());
	const Dictionary c = { { 1, "a" }, { 2, "b" } };
	EXPECT_EQ(a.hash(), c.hash());
	EXPECT_EQ(Dictionary().hash(), 0xA0C1B158u);
	EXPECT_EQ(hash_murmur3_word(Variant::DICTIONARY), 0x176E7B6Du);

	EXPECT_FALSE(a == Dictionary({ { 1, "a" } }));
	EXPECT_FALSE(a == Dictionary({ { 1, "a" }, { 3, "b" } }));
	EXPECT_FALSE(a == Dictionary({ { 1, "a" }, { 2, "B" } }));
	// A String key finds a StringName key of the same text.
	EXPECT_TRUE(Dictionary({ { "k", 1 } }) == Dictionary({ { StringName("k"), 1 } }));
}

TEST_F(DictionaryTest, NaNValuesAreOnlyEqualThroughTheSameRecord) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const Dictionary a = { { "x", nan } };
	const Dictionary b = { { "x", nan } };
	const Dictionary same = a;
	EXPECT_FALSE(a == b);
	EXPECT_TRUE(a == same);
	EXPECT_TRUE(a == a);
}

TEST_F(DictionaryTest, SelfContainingDictionaryStopsAtTheLimit) {
	Dictionary a;
	a["self"] = a;
	uint32_t h = 0;
	const std::vector<std::string> reports = reports_of([&] { h = a.hash(); });
	EXPECT_THAT(reports, ElementsAre(HasSubstr("recursive_hash|")));
	EXPECT_THAT(reports[0], HasSubstr("Max recursion reached"));
	(void)h;

	Dictionary b;
	b["self"] = b;
	bool equal = false;
	const std::vector<std::string> compared = reports_of([&] { equal = a == b; });
	EXPECT_TRUE(equal) << "the deepest level answers true";
	ASSERT_EQ(compared.size(), 1u);
	EXPECT_THAT(compared[0], HasSubstr("recursive_equal|"));
	a.clear();
	b.clear();
}

TEST_F(DictionaryTest, SortOrdersByKeyAndKeepsIncomparableKeysInPlace) {
	struct Case {
		const char *what;
		Dictionary input;
		std::vector<std::string> order;
	};
	const Case cases[] = {
		{ "texts", { { "b", 1 }, { "a", 2 }, { "c", 3 } }, { "a", "b", "c" } },
		{ "incomparable neighbours", { { 2, "x" }, { "a", "y" }, { 1, "z" } }, { "2", "a", "1" } },
		{ "equal int and float stay in order", { { 1.0, "f" }, { 0, "z" }, { 1, "i" } }, { "0", "1.0", "1" } },
	};
	for (const Case &c : cases) {
		Dictionary d = c.input;
		d.sort();
		EXPECT_EQ(key_texts(d), c.order) << c.what;
	}
	Dictionary d = { { "b", 1 }, { "a", 2 }, { "c", 3 } };
	d.sort();
	EXPECT_EQ(d["a"], Variant(2)) << "values move with their keys";
	EXPECT_EQ(d["b"], Variant(1));

	d = { { "b", 1 }, { "a", 2 } };
	d.make_read_only();
	EXPECT_THAT(reports_of([&] { d.sort(); }), ElementsAre(read_only_report("sort", "Condition \"_p->read_only\" is true.")));
	EXPECT_THAT(key_texts(d), ElementsAre("b", "a"));
}

TEST_F(DictionaryTest, SortIsStableAndKeepsLookupsWorking) {
	// Keys 1.0 and 1 are neither before the other, so their relative order
	// shows whether the merge is stable; the prefix that is already in order
	// is merged with the rest.
	const std::vector<std::vector<Variant>> inputs = {
		{ 0, 3, 1.0, 5, 2, 1, 4, 3.0, -1, 2.0 },
		{ 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 },
		{ 0, 1, 2, 3, 4, 5, 1.0, 0.0 },
		{ 5.0, 5, 4.0, 4, 3.0, 3 },
	};
	for (const std::vector<Variant> &input : inputs) {
		Dictionary d;
		std::vector<std::pair<double, int>> expected;
		for (size_t i = 0; i < input.size(); i++) {
			d[input[i]] = int(i);
			expected.push_back({ double(input[i]), int(i) });
		}
		std::stable_sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
		d.sort();
		std::vector<int> order;
		for (const Variant &key : d.get_key_list()) {
			order.push_back(int(d[key]));
		}
		std::vector<int> expected_order;
		for (const auto &e : expected) {
			expected_order.push_back(e.second);
		}
		EXPECT_EQ(order, expected_order);
		for (const Variant &key : input) {
			EXPECT_TRUE(d.has(key));
		}
		// The links stay whole both ways: erasing the ends and adding again.
		d.erase(d.get_key_at_index(0));
		d.erase(d.get_key_at_index(d.size() - 1));
		d["tail"] = 1;
		EXPECT_EQ(d.get_key_at_index(d.size() - 1), Variant("tail"));
	}
}

} // namespace

#include "core/object/vlvirtual.h"

#include "core/object/class_db.h"
#include "core/object/ref_counted.h"
#include "object_test_utils.h"
#include "virtual_call_doubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class VirtCounted : public RefCounted {
	VLCLASS(VirtCounted, RefCounted);
};

// Declares one virtual of each shape the dispatch treats differently.
class VirtPanel : public Object {
	VLCLASS(VirtPanel, Object);

public:
	VLVIRTUAL_C_REQUIRED(_draw, void(RID, const Rect2 &));
	VLVIRTUAL_C(_get_minimum_size, Vector2());
	VLVIRTUAL(_scaled, float(float, int32_t));
	VLVIRTUAL(_take, bool(const Ref<VirtCounted> &));
	VLVIRTUAL(_next_pointer, uint64_t(VLExtensionPtr<void>));
	VLVIRTUAL(_plain, void(RID));
	VLVIRTUAL_C(_plain_const, void(RID));
	VLVIRTUAL_REQUIRED(_plain_required, void(RID));
	VLVIRTUAL_REQUIRED(_must, int64_t());
	VLVIRTUAL_REQUIRED(_must_too, bool(int32_t));
	VLVIRTUAL(_on_register, void(Dictionary));
	VLVIRTUAL_OLDER_FORM(_on_register, no_arguments, void());

protected:
	static void _bind_methods() {
		ClassDB::add_virtual_compatibility_method(get_class_static(), _vlvirtual__on_register_no_arguments_method_info());
	}
};

// The implementations of the extension class.
struct ExtensionDouble : ExtensionClassDouble {
	static inline int seen_reference_count = 0;

	static void draw(void *, const void *const *p_args, void *) {
		calls.push_back("_draw");
		received.push_back(*static_cast<const RID *>(p_args[0]));
		received.push_back(*static_cast<const Rect2 *>(p_args[1]));
	}
	static void minimum_size(void *, const void *const *p_args, void *r_ret) {
		calls.push_back(p_args == nullptr ? "_get_minimum_size" : "with arguments?");
		*static_cast<Vector2 *>(r_ret) = Vector2(7, 8);
	}
	static void scaled(void *, const void *const *p_args, void *r_ret) {
		calls.push_back("_scaled");
		received.push_back(*static_cast<const double *>(p_args[0]));
		received.push_back(*static_cast<const int64_t *>(p_args[1]));
		*static_cast<double *>(r_ret) = 1.5;
	}
	static void take(void *, const void *const *p_args, void *r_ret) {
		const Ref<VirtCounted> &handle = *static_cast<const Ref<VirtCounted> *>(p_args[0]);
		seen_reference_count = handle->get_reference_count();
		*static_cast<uint8_t *>(r_ret) = 1;
	}
	static void next_pointer(void *, const void *const *p_args, void *r_ret) {
		*static_cast<int64_t *>(r_ret) = int64_t(reinterpret_cast<uintptr_t>(p_args[0]));
	}
	static void must_too(void *, const void *const *p_args, void *r_ret) {
		calls.push_back("_must_too");
		received.push_back(*static_cast<const int64_t *>(p_args[0]));
		*static_cast<uint8_t *>(r_ret) = 1;
	}
	static void register_older(void *, const void *const *p_args, void *) {
		calls.push_back(p_args == nullptr ? "older _on_register" : "older with arguments?");
	}
};

class VirtualDispatch : public VirtualCallTest<VirtPanel> {
protected:
	void SetUp() override {
		set_up_extension("VirtPanelExtension", {
				{ "_draw", reinterpret_cast<void *>(&ExtensionDouble::draw) },
				{ "_get_minimum_size", reinterpret_cast<void *>(&ExtensionDouble::minimum_size) },
				{ "_scaled", reinterpret_cast<void *>(&ExtensionDouble::scaled) },
				{ "_take", reinterpret_cast<void *>(&ExtensionDouble::take) },
				{ "_next_pointer", reinterpret_cast<void *>(&ExtensionDouble::next_pointer) },
				{ "_must_too", reinterpret_cast<void *>(&ExtensionDouble::must_too) },
				{ "_on_register", reinterpret_cast<void *>(&ExtensionDouble::register_older) },
		});
		VirtCounted::initialize_class();
	}
};

TEST_F(VirtualDispatch, TheScriptComesBeforeTheExtension) {
	ScriptDouble *script = memnew(ScriptDouble);
	script->functions["_get_minimum_size"] = { 0, Vector2(3, 4) };
	VirtPanel *panel = make(script, true);

	Vector2 size;
	EXPECT_TRUE(panel->_vlvirtual__get_minimum_size_call(size));
	EXPECT_EQ(size, Vector2(3, 4));
	EXPECT_EQ(panel->_vlvirtual__get_minimum_size_cache, 0u) << "the extension was not asked";
	EXPECT_THAT(ExtensionDouble::lookups, IsEmpty());
	EXPECT_THAT(script->calls, ElementsAre("_get_minimum_size"));

	// The script does not define _draw: the extension's runs.
	EXPECT_TRUE(panel->_vlvirtual__draw_call(RID::from_id(5), Rect2(1, 2, 3, 4)));
	EXPECT_THAT(ExtensionDouble::calls, ElementsAre("_draw"));
	EXPECT_THAT(ExtensionDouble::received, ElementsAre(Variant(RID::from_id(5)), Variant(Rect2(1, 2, 3, 4))));
	memdelete(panel);
}

TEST_F(VirtualDispatch, AScriptMethodOfTheWrongArityFallsThrough) {
	ScriptDouble *script = memnew(ScriptDouble);
	script->functions["_must_too"] = { 2, true };
	VirtPanel *with_extension = make(script, true);
	bool result = false;
	EXPECT_TRUE(with_extension->_vlvirtual__must_too_call(6, result));
	EXPECT_TRUE(result);
	EXPECT_THAT(script->calls, IsEmpty());
	EXPECT_THAT(ExtensionDouble::calls, ElementsAre("_must_too"));
	EXPECT_THAT(ExtensionDouble::received, ElementsAre(Variant(6)));
	memdelete(with_extension);

	VirtPanel::_vlvirtual__must_too_declaration::reported = false;
	ScriptDouble *lone_script = memnew(ScriptDouble);
	lone_script->functions["_must_too"] = { 2, true };
	VirtPanel *without_extension = make(lone_script, false);
	ReportCapture capture;
	result = false;
	EXPECT_FALSE(without_extension->_vlvirtual__must_too_call(6, result));
	EXPECT_FALSE(result) << "the output stays as it was";
	EXPECT_THAT(capture.errors, ElementsAre("E:_vlvirtual__must_too_call|Required virtual method VirtPanel::_must_too must be overridden before calling."));
	memdelete(without_extension);
}

TEST_F(VirtualDispatch, AMissingRequiredVirtualIsReportedOncePerProcess) {
	VirtPanel::_vlvirtual__must_declaration::reported = false;
	VirtPanel *first = make(nullptr, false);
	VirtPanel *second = make(nullptr, true);
	ReportCapture capture;
	int64_t value = 17;
	EXPECT_FALSE(first->_vlvirtual__must_call(value));
	EXPECT_FALSE(first->_vlvirtual__must_call(value));
	EXPECT_FALSE(second->_vlvirtual__must_call(value));
	EXPECT_EQ(value, 17);
	EXPECT_THAT(capture.errors, ElementsAre("E:_vlvirtual__must_call|Required virtual method VirtPanel::_must must be overridden before calling."));
	EXPECT_EQ(second->_vlvirtual__must_cache, VLVIRTUAL_NONE);

	// Queries never report, and an optional virtual is silent.
	EXPECT_FALSE(first->_vlvirtual__draw_overridden());
	EXPECT_FALSE(first->_vlvirtual__plain_call(RID()));
	EXPECT_EQ(capture.errors.size(), 1u);
	memdelete(first);
	memdelete(second);
}

TEST_F(VirtualDispatch, AnAbsentImplementationIsAskedForOnce) {
	ExtensionDouble::implementations.erase("_scaled");
	VirtPanel *panel = make(nullptr, true);
	float result = -1;
	EXPECT_FALSE(panel->_vlvirtual__scaled_call(2.0f, 3, result));
	EXPECT_FALSE(panel->_vlvirtual__scaled_call(2.0f, 3, result));
	EXPECT_FALSE(panel->_vlvirtual__scaled_overridden());
	EXPECT_EQ(result, -1);
	ASSERT_EQ(ExtensionDouble::lookups.size(), 1u);
	EXPECT_EQ(ExtensionDouble::lookups[0], "_scaled#" + std::to_string(VirtPanel::_vlvirtual__scaled_method_info().get_signature_hash()));

	VirtPanel *other = make(nullptr, true);
	EXPECT_FALSE(other->_vlvirtual__scaled_overridden());
	EXPECT_EQ(ExtensionDouble::lookups.size(), 2u) << "each object resolves its own slot";
	memdelete(panel);
	memdelete(other);
}

TEST_F(VirtualDispatch, ArgumentsAndResultsInBothForms) {
	ScriptDouble *script = memnew(ScriptDouble);
	script->functions["_scaled"] = { 2, 0.75 };
	VirtPanel *scripted = make(script, false);
	float result = 0;
	EXPECT_TRUE(scripted->_vlvirtual__scaled_call(2.5f, 3, result));
	EXPECT_FLOAT_EQ(result, 0.75f);
	EXPECT_THAT(script->received, ElementsAre(Variant(2.5), Variant(3)));
	memdelete(scripted);

	VirtPanel *extended = make(nullptr, true);
	EXPECT_TRUE(extended->_vlvirtual__scaled_call(2.5f, 3, result));
	EXPECT_FLOAT_EQ(result, 1.5f) << "a double slot becomes the declared float";
	EXPECT_THAT(ExtensionDouble::received, ElementsAre(Variant(2.5), Variant(3)));

	Vector2 size;
	EXPECT_TRUE(extended->_vlvirtual__get_minimum_size_call(size));
	EXPECT_EQ(size, Vector2(7, 8));
	EXPECT_THAT(ExtensionDouble::calls, ElementsAre("_scaled", "_get_minimum_size")) << "no arguments: a null array";

	int data = 0;
	uint64_t address = 0;
	EXPECT_TRUE(extended->_vlvirtual__next_pointer_call(VLExtensionPtr<void>(&data), address));
	EXPECT_EQ(address, uint64_t(reinterpret_cast<uintptr_t>(&data))) << "a pointer travels as itself";

	Ref<VirtCounted> counted;
	counted.instantiate();
	bool taken = false;
	EXPECT_TRUE(extended->_vlvirtual__take_call(counted, taken));
	EXPECT_TRUE(taken);
	EXPECT_EQ(ExtensionDouble::seen_reference_count, 2) << "the call holds its own reference";
	EXPECT_EQ(counted->get_reference_count(), 1);
	memdelete(extended);
}

TEST_F(VirtualDispatch, CallDataGoesThroughTheCallback) {
	extension.get_virtual2 = nullptr;
	extension.get_virtual_call_data2 = &ExtensionDouble::lookup_hashed;
	extension.call_virtual_with_data = &ExtensionDouble::call_with_data;
	VirtPanel *panel = make(nullptr, true);
	EXPECT_TRUE(panel->_vlvirtual__draw_call(RID::from_id(1), Rect2()));
	EXPECT_THAT(ExtensionDouble::calls, ElementsAre("data:_draw", "_draw"));
	EXPECT_EQ(panel->_vlvirtual__draw_cache, reinterpret_cast<uintptr_t>(&ExtensionDouble::draw));
	memdelete(panel);
}

TEST_F(VirtualDispatch, NameOnlyLookupsSkipVirtualsWithOlderForms) {
	extension.get_virtual2 = nullptr;
	extension.get_virtual = &ExtensionDouble::lookup_named;
	VirtPanel *panel = make(nullptr, true);
	ASSERT_EQ(ClassDB::get_virtual_compatibility_hashes("VirtPanel", "_on_register").size(), 1);

	EXPECT_FALSE(panel->_vlvirtual__on_register_call(Dictionary()));
	EXPECT_EQ(panel->_vlvirtual__on_register_cache, VLVIRTUAL_NONE);
	EXPECT_THAT(ExtensionDouble::lookups, IsEmpty()) << "a name alone cannot tell the forms apart";
	EXPECT_TRUE(panel->_vlvirtual__on_register_no_arguments_call());
	EXPECT_THAT(ExtensionDouble::lookups, ElementsAre("_on_register"));
	EXPECT_THAT(ExtensionDouble::calls, ElementsAre("older _on_register"));

	EXPECT_TRUE(panel->_vlvirtual__draw_call(RID(), Rect2())) << "without older forms the name is enough";
	memdelete(panel);

	// Older forms are tried through the extension only.
	ScriptDouble *script = memnew(ScriptDouble);
	script->functions["_on_register"] = { 0, Variant() };
	VirtPanel *scripted = make(script, false);
	EXPECT_FALSE(scripted->_vlvirtual__on_register_no_arguments_call());
	EXPECT_THAT(script->calls, IsEmpty());
	memdelete(scripted);
}

TEST_F(VirtualDispatch, Descriptions) {
	const MethodInfo draw = VirtPanel::_vlvirtual__draw_method_info();
	EXPECT_EQ(draw.name, "_draw");
	EXPECT_EQ(draw.flags, 140u);
	EXPECT_EQ(draw.id, 0);
	EXPECT_EQ(draw.return_value.type, Variant::NIL);
	EXPECT_EQ(draw.return_value.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	ASSERT_EQ(draw.arguments.size(), 2);
	EXPECT_EQ(draw.arguments[0].type, Variant::RID);
	EXPECT_EQ(draw.arguments[1].type, Variant::RECT2);
	EXPECT_EQ(draw.arguments[0].name, "");
	EXPECT_THAT(std_vector(draw.arguments_metadata), ElementsAre(0, 0));

	const MethodInfo must = VirtPanel::_vlvirtual__must_method_info();
	EXPECT_EQ(must.flags, 136u);
	EXPECT_TRUE(must.arguments.is_empty());
	EXPECT_TRUE(must.arguments_metadata.is_empty());
	EXPECT_EQ(must.return_value_metadata, 4);

	const MethodInfo scaled = VirtPanel::_vlvirtual__scaled_method_info();
	EXPECT_EQ(scaled.flags, 8u);
	EXPECT_EQ(scaled.return_value.type, Variant::FLOAT);
	EXPECT_EQ(scaled.return_value_metadata, 9);
	EXPECT_THAT(std_vector(scaled.arguments_metadata), ElementsAre(9, 3));

	const MethodInfo take = VirtPanel::_vlvirtual__take_method_info();
	EXPECT_EQ(take.arguments[0].hint, PROPERTY_HINT_RESOURCE_TYPE);
	EXPECT_EQ(take.arguments[0].class_name, StringName("VirtCounted"));
	const MethodInfo pointer = VirtPanel::_vlvirtual__next_pointer_method_info();
	EXPECT_EQ(pointer.arguments[0].hint, PROPERTY_HINT_INT_IS_POINTER);
	EXPECT_EQ(pointer.arguments[0].hint_string, "void");
	EXPECT_EQ(pointer.return_value_metadata, 8);

	// Const-ness enters the hash, required-ness does not.
	EXPECT_EQ(VirtPanel::_vlvirtual__plain_method_info().flags, 8u);
	EXPECT_EQ(VirtPanel::_vlvirtual__plain_const_method_info().flags, 12u);
	EXPECT_EQ(VirtPanel::_vlvirtual__plain_required_method_info().flags, 136u);
	const uint32_t plain = VirtPanel::_vlvirtual__plain_method_info().get_signature_hash();
	EXPECT_NE(plain, VirtPanel::_vlvirtual__plain_const_method_info().get_signature_hash());
	EXPECT_EQ(plain, VirtPanel::_vlvirtual__plain_required_method_info().get_signature_hash());
}

} // namespace

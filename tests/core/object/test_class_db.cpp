#include "core/object/class_db.h"

#include "core/object/ref_counted.h"
#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using testing::ElementsAre;

namespace {

class ClassDatabase : public testing::Test {
protected:
	void SetUp() override {
		object_test_setup();
		Object::initialize_class();
	}

	std::vector<VLType *> added;

	// Registers a record; the test's records leave the database afterwards,
	// the most derived first.
	VLType *add(const char *p_name, VLType *p_parent) {
		VLType *type = memnew(VLType(p_parent, p_name));
		ClassDB::_add_class(type, p_parent);
		type->initialize();
		added.push_back(type);
		return type;
	}

	void TearDown() override {
		for (auto it = added.rbegin(); it != added.rend(); ++it) {
			ClassDB::ClassRecord *record = ClassDB::classes.get_or_null((*it)->get_name());
			if (record != nullptr && record->vltype == *it) {
				ClassDB::classes.erase((*it)->get_name());
			}
			memdelete(*it);
		}
	}
};

std::vector<std::string> names(const LocalVector<StringName> &p_list) {
	std::vector<std::string> out;
	for (uint32_t i = 0; i < p_list.size(); i++) {
		out.push_back(String(p_list[i]).utf8().get_data());
	}
	return out;
}

TEST_F(ClassDatabase, InheritanceQueries) {
	VLType *animal = add("DbAnimal", Object::get_vltype_static());
	VLType *dog = add("DbDog", animal);
	add("DbPuppy", dog);
	add("DbCat", animal);

	EXPECT_TRUE(ClassDB::is_parent_class("DbPuppy", "DbPuppy"));
	EXPECT_TRUE(ClassDB::is_parent_class("DbPuppy", "DbAnimal"));
	EXPECT_TRUE(ClassDB::is_parent_class("DbCat", "Object"));
	EXPECT_FALSE(ClassDB::is_parent_class("DbCat", "DbDog"));
	EXPECT_EQ(ClassDB::get_parent_class("DbPuppy"), StringName("DbDog"));
	EXPECT_EQ(ClassDB::get_parent_class_unchecked("Object"), StringName());
	EXPECT_EQ(ClassDB::classes.get(StringName("DbDog")).parent, ClassDB::classes.get_or_null(StringName("DbAnimal")));

	LocalVector<StringName> inheriters;
	ClassDB::get_inheriters_from_class("DbAnimal", inheriters);
	EXPECT_THAT(names(inheriters), ElementsAre("DbDog", "DbPuppy", "DbCat"));
	inheriters.clear();
	ClassDB::get_inheriters_from_class("DbPuppy", inheriters);
	EXPECT_EQ(inheriters.size(), 0u);
	inheriters.clear();
	ClassDB::get_inheriters_from_class("Object", inheriters);
	EXPECT_EQ(inheriters.size(), ClassDB::classes.size() - 1);

	List<StringName> direct;
	ClassDB::get_direct_inheriters("DbAnimal", &direct);
	ASSERT_EQ(direct.size(), 2);
	EXPECT_EQ(direct.front()->get(), StringName("DbDog"));
	EXPECT_EQ(direct.back()->get(), StringName("DbCat"));
}

TEST_F(ClassDatabase, UnregisteredNames) {
	ReportCapture capture;
	EXPECT_FALSE(ClassDB::class_exists("DbNowhere"));
	EXPECT_FALSE(ClassDB::is_parent_class("DbNowhere", "DbNowhere"));
	EXPECT_FALSE(ClassDB::is_parent_class("DbNowhere", "Object"));
	EXPECT_FALSE(ClassDB::is_extension_class("DbNowhere"));
	EXPECT_EQ(ClassDB::get_parent_class_unchecked("DbNowhere"), StringName());
	EXPECT_TRUE(capture.errors.empty()) << "these queries answer quietly";

	EXPECT_EQ(ClassDB::get_parent_class("DbNowhere"), StringName());
	EXPECT_EQ(ClassDB::get_api_type("DbNowhere"), ClassDB::API_NONE);
	EXPECT_EQ(ClassDB::get_vltype("DbNowhere"), nullptr);
	EXPECT_THAT(capture.errors, ElementsAre("E:_get_parent_class|Cannot get class 'DbNowhere'.",
										"E:get_api_type|Cannot get class 'DbNowhere'.",
										"E:get_vltype|Parameter \"type\" is null."));
	EXPECT_THAT(capture.conditions, ElementsAre("Parameter \"ti\" is null.", "Parameter \"ti\" is null."));
}

TEST_F(ClassDatabase, RegistrationKeepsTheFirstRecord) {
	VLType *first = add("DbTwice", Object::get_vltype_static());
	ClassDB::classes.get(StringName("DbTwice")).exposed = true;
	ReportCapture capture;
	VLType *second = memnew(VLType(Object::get_vltype_static(), "DbTwice"));
	ClassDB::_add_class(second, Object::get_vltype_static());
	EXPECT_THAT(capture.errors, ElementsAre("E:_add_class|Class 'DbTwice' already exists."));
	EXPECT_THAT(capture.conditions, ElementsAre("Condition \"classes.has(name)\" is true."));
	EXPECT_EQ(ClassDB::get_vltype("DbTwice"), first);
	EXPECT_TRUE(ClassDB::classes.get(StringName("DbTwice")).exposed);
	memdelete(second);
}

TEST_F(ClassDatabase, MissingParentLeavesTheRecordWithoutParent) {
	VLType *ghost = memnew(VLType(nullptr, "DbGhostParent"));
	added.push_back(ghost);
	ReportCapture capture;
	add("DbOrphan", ghost);
	EXPECT_THAT(capture.errors, ElementsAre("E:_add_class|Condition \"!classes.has(ti.vltype->get_super_type_name())\" is true."));
	ASSERT_TRUE(ClassDB::class_exists("DbOrphan"));
	EXPECT_EQ(ClassDB::classes.get(StringName("DbOrphan")).parent, nullptr);
	EXPECT_EQ(ClassDB::get_parent_class("DbOrphan"), StringName("DbGhostParent"));
}

TEST_F(ClassDatabase, ClassListSortsOnlyWhatItAppends) {
	add("DbZeta", Object::get_vltype_static());
	add("DbAlpha", Object::get_vltype_static());
	add("Dbalpha", Object::get_vltype_static());
	add("DbAlph", Object::get_vltype_static());
	LocalVector<StringName> list;
	list.push_back("zz");
	list.push_back("aa");
	ClassDB::get_class_list(list);
	ASSERT_EQ(list.size(), ClassDB::classes.size() + 2);
	const std::vector<std::string> all = names(list);
	EXPECT_EQ(all[0], "zz");
	EXPECT_EQ(all[1], "aa");
	for (size_t i = 3; i < all.size(); i++) {
		EXPECT_LT(all[i - 1], all[i]) << "code-point order";
	}
	std::vector<std::string> ours;
	for (const std::string &name : all) {
		if (name.rfind("Db", 0) == 0 && (name.find("lph") != std::string::npos || name == "DbZeta")) {
			ours.push_back(name);
		}
	}
	EXPECT_THAT(ours, ElementsAre("DbAlph", "DbAlpha", "DbZeta", "Dbalpha"));
}

TEST_F(ClassDatabase, ApiGroups) {
	const ClassDB::APIType saved = ClassDB::get_current_api();
	add("DbCoreClass", Object::get_vltype_static());
	ClassDB::set_current_api(ClassDB::API_NONE);
	add("DbLateClass", Object::get_vltype_static());
	ClassDB::set_current_api(saved);
	EXPECT_EQ(ClassDB::get_api_type("DbCoreClass"), ClassDB::API_CORE);
	EXPECT_EQ(ClassDB::get_api_type("DbLateClass"), ClassDB::API_NONE);
	EXPECT_EQ(ClassDB::get_api_hash(ClassDB::API_CORE), 0u);
}

TEST_F(ClassDatabase, ResourceExtensionsAndNativeStructs) {
	ClassDB::add_resource_base_extension(StringName("dbres"), StringName("DbResource"));
	ClassDB::add_resource_base_extension(StringName("dbres"), StringName("DbOther"));
	EXPECT_EQ(ClassDB::resource_extensions.get(StringName("dbres")), StringName("DbResource"));
	ClassDB::add_resource_base_extension(String("dbtext"), String("DbTextResource"));
	EXPECT_EQ(ClassDB::resource_extensions.get(StringName("dbtext")), StringName("DbTextResource"));

	ClassDB::register_native_struct("DbFrame", "float left;float right", 8);
	ClassDB::register_native_struct("DbFrame", "double left;double right", 16);
	EXPECT_EQ(ClassDB::get_native_struct_size("DbFrame"), 16u);
	EXPECT_EQ(ClassDB::get_native_struct_code("DbFrame"), "double left;double right");

	ReportCapture capture;
	EXPECT_EQ(ClassDB::get_native_struct_size("DbNone"), 0u);
	EXPECT_EQ(ClassDB::get_native_struct_code("DbNone"), String());
	EXPECT_THAT(capture.errors, ElementsAre("E:get_native_struct_size|Condition \"!native_structs.has(p_name)\" is true. Returning: 0",
										"E:get_native_struct_code|Condition \"!native_structs.has(p_name)\" is true. Returning: String()"));
}

TEST_F(ClassDatabase, NestedGuardsLockOnlyOnce) {
	{
		ClassDB::Lock *outer = new ClassDB::Lock(ClassDB::WRITE);
		{
			ClassDB::Lock inner_read(ClassDB::READ);
			ClassDB::Lock inner_write(ClassDB::WRITE);
			EXPECT_TRUE(ClassDB::class_exists("Object")); // Reads under the held write lock.
		}
		// Still held for writing: another thread can not read meanwhile.
		bool read_done = false;
		std::thread reader([&read_done]() {
			ClassDB::Lock lock(ClassDB::READ);
			read_done = true;
		});
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		EXPECT_FALSE(read_done);
		delete outer;
		reader.join();
		EXPECT_TRUE(read_done);
	}
	ClassDB::Lock again(ClassDB::WRITE); // The thread's state was reset.
}

TEST_F(ClassDatabase, UpgradingAReadLockStops) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(
			{
				ClassDB::Lock read(ClassDB::READ);
				ClassDB::Lock write(ClassDB::WRITE);
			},
			"Lock can't be upgraded from read to write.");
}

TEST_F(ClassDatabase, ExtensionRecordsMarkExtensionClasses) {
	VLType *base = add("DbExtBase", Object::get_vltype_static());
	ObjectVLExtension *extension = memnew(ObjectVLExtension);
	extension->class_name = "DbExtClass";
	extension->parent_class_name = "DbExtBase";
	extension->create_vltype();
	ClassDB::_add_class(extension->vltype, base);
	ClassDB::classes.get(StringName("DbExtClass")).vlextension = extension;
	EXPECT_TRUE(ClassDB::is_extension_class("DbExtClass"));
	EXPECT_FALSE(ClassDB::is_extension_class("DbExtBase"));
	EXPECT_TRUE(ClassDB::is_parent_class("DbExtClass", "DbExtBase"));
	ClassDB::classes.erase("DbExtClass");
	memdelete(extension);
}

} // namespace

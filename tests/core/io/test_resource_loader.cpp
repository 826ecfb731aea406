#include "core/io/resource_loader.h"

#include "core/object/object_test_utils.h"

#include <gtest/gtest.h>

// No format loader is registered yet: every path fails as unrecognised,
// without touching the file system.
TEST(ResourceLoader, NothingLoadsWithoutFormatLoaders) {
	object_test_setup();
	Error error = OK;
	EXPECT_TRUE(ResourceLoader::load("res://anything.res", String(), ResourceLoader::CACHE_MODE_REUSE, &error).is_null());
	EXPECT_EQ(error, ERR_FILE_UNRECOGNIZED);
	EXPECT_TRUE(ResourceLoader::load("res://anything.res").is_null()) << "the error output is optional";
}

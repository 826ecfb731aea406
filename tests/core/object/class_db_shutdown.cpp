#include "core/object/class_db.h"

#include <gtest/gtest.h>

namespace {

// Classes register as the tests first use them, and the class database owns
// their method binds from then on. After the last test the database is shut
// down as the engine shuts it down, so that the leak checker sees the binds
// released.
class ClassDatabaseShutdown : public testing::Environment {
public:
	void TearDown() override { ClassDB::cleanup(); }
};

[[maybe_unused]] testing::Environment *const shutdown = testing::AddGlobalTestEnvironment(new ClassDatabaseShutdown);

} // namespace

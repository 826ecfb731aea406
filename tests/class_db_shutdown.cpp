#include "core/object/class_db.h"

#include <gtest/gtest.h>

namespace {

// Classes register as the tests first use them, and the class database owns
// their method binds from then on. After the last test the database and
// then the name table are shut down as the engine shuts them down, so that
// the leak checker sees the binds released and the static name holders made
// along the way (overridable virtuals keep their names to the end of the
// process) outlive the table, as they do in the engine.
class ClassDatabaseShutdown : public testing::Environment {
public:
	void TearDown() override {
		ClassDB::cleanup();
		StringName::cleanup();
	}
};

[[maybe_unused]] testing::Environment *const shutdown = testing::AddGlobalTestEnvironment(new ClassDatabaseShutdown);

} // namespace

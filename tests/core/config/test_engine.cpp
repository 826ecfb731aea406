#include "core/config/engine.h"

#include <gtest/gtest.h>

// Until start-up makes the engine object there is none, and the class
// database's default-value reading treats that as "no singletons".
TEST(Engine, NoEngineBeforeStartUp) {
	EXPECT_EQ(Engine::get_singleton(), nullptr);
}

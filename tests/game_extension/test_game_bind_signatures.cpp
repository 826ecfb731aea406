// Every signature the game binds: what the engine is told, and the Variant
// call's handling of too few and of any values (the inputs the fuzz target
// starts from).

#include "game_bind_signatures.h"
#include "variant_call_fuzzing.h"

#include <gtest/gtest.h>

namespace velmor_test {
namespace {

using GameSignatureTest = ClassTest;

TEST_F(GameSignatureTest, EverySignatureRegistersWithItsKindsFlags) {
	velmor::ClassDB::register_class<SignatureProbe>();
	const std::vector<velmor::MethodBind *> binds = bind_game_signatures();
	ASSERT_EQ(binds.size(), 66u);
	const ExtensionClassCopy *copy = extension_class("SignatureProbe");
	ASSERT_EQ(copy->methods.size(), 66u);
	int normal = 0, constant = 0, statics = 0, with_result = 0;
	for (size_t i = 0; i < binds.size(); i++) {
		ASSERT_NE(binds[i], nullptr);
		const MethodCopy &method = copy->methods[i];
		EXPECT_EQ(method.arguments.size(), size_t(binds[i]->get_argument_count()));
		EXPECT_EQ(method.has_return, binds[i]->has_return());
		normal += method.flags == 1 ? 1 : 0;
		constant += method.flags == 5 ? 1 : 0;
		statics += method.flags == 32 ? 1 : 0;
		with_result += method.has_return ? 1 : 0;
		for (size_t k = 0; k < method.arguments.size(); k++) {
			EXPECT_EQ(int32_t(method.arguments[k].type), binds[i]->get_argument_types()[k + 1]);
			EXPECT_EQ(method.arguments[k].usage, 6u);
		}
	}
	EXPECT_EQ(normal, 26 + 15);
	EXPECT_EQ(constant, 1 + 23);
	EXPECT_EQ(statics, 1);
	EXPECT_EQ(with_result, 15 + 23 + 1);
	// The widest signature: fifteen parameters, sixteen type entries.
	int32_t widest = 0;
	for (velmor::MethodBind *bind : binds) {
		widest = std::max(widest, bind->get_argument_count());
	}
	EXPECT_EQ(widest, 15);
}

TEST_F(GameSignatureTest, CallsWithTooFewOrAnyValuesKeepTheRule) {
	const VariantCallFuzzContext context = make_variant_call_fuzz_context();
	for (size_t signature = 0; signature < context.methods.size(); signature++) {
		const int32_t needed = context.argument_counts[signature];
		// Nil values, one short, exactly enough and a few more; then the
		// same counts with every value type in turn.
		for (int32_t count : { needed - 1, needed, needed + 3 }) {
			if (count < 0) {
				continue;
			}
			for (uint8_t type = 0; type < 18; type++) {
				std::vector<uint8_t> input = { uint8_t(signature), uint8_t(count) };
				for (int32_t i = 0; i < count; i++) {
					input.insert(input.end(), { uint8_t(type + i), 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48 });
				}
				EXPECT_TRUE(run_variant_call_input(context, input.data(), input.size())) << "signature s" << signature << " with " << count << " values of type " << int(type);
			}
		}
	}
}

} // namespace
} // namespace velmor_test

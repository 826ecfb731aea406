#include "core/core_bind.h"

#include "io/serialization_test_support.h"

// The base64 singleton: values, bytes and texts to base64 and back, and the
// empty results of every failure.

namespace {

class MarshallsBase64 : public SerializationTest {
protected:
	CoreBind::Marshalls *marshalls = nullptr;

	void SetUp() override {
		SerializationTest::SetUp();
		marshalls = memnew(CoreBind::Marshalls);
	}
	void TearDown() override {
		memdelete(marshalls);
		SerializationTest::TearDown();
	}
};

TEST_F(MarshallsBase64, ValuesRoundTrip) {
	EXPECT_EQ(CoreBind::Marshalls::get_singleton(), marshalls);

	// The base64 text of the value encoding: 02 00 00 00 2A 00 00 00.
	EXPECT_EQ(text_of(marshalls->variant_to_base64(42)), "AgAAACoAAAA=");
	EXPECT_EQ(marshalls->base64_to_variant("AgAAACoAAAA="), Variant(42));

	const Variant values[] = { Variant(), String::from_utf8("ü text"), Array{ 1, Dictionary{ { "k", Vector3(1, 2, 3) } } }, PackedByteArray{ 0, 255 } };
	for (const Variant &v : values) {
		EXPECT_EQ(marshalls->base64_to_variant(marshalls->variant_to_base64(v)), v) << text_of(v.stringify());
	}
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(MarshallsBase64, ObjectsOnlyByIdUnlessAllowed) {
	Ref<SerialThing> thing;
	thing.instantiate();
	thing->count = 3;

	const Ref<EncodedObjectAsID> by_id = marshalls->base64_to_variant(marshalls->variant_to_base64(thing));
	ASSERT_TRUE(by_id.is_valid());
	EXPECT_EQ(by_id->get_object_id(), thing->get_instance_id());

	const String full = marshalls->variant_to_base64(thing, true);
	EXPECT_EQ(marshalls->base64_to_variant(full), Variant());
	const std::vector<std::string> reports = take_reports();
	EXPECT_TRUE(has_text(reports, "!p_allow_objects"));
	EXPECT_TRUE(has_text(reports, "base64_to_variant|Error when trying to decode Variant."));

	const Ref<SerialThing> built = marshalls->base64_to_variant(full, true);
	ASSERT_TRUE(built.is_valid());
	EXPECT_EQ(built->count, 3);

	// A class the class database cannot create is not written whole.
	Object *fixed = memnew(SerialFixed);
	EXPECT_EQ(marshalls->variant_to_base64(fixed, true), String());
	EXPECT_TRUE(has_text(take_reports(), "variant_to_base64|Error when trying to encode Variant."));
	memdelete(fixed);
}

TEST_F(MarshallsBase64, RawBytesAndTexts) {
	EXPECT_EQ(text_of(marshalls->raw_to_base64(PackedByteArray{ 'a', 'b', 'c', 'd' })), "YWJjZA==");
	EXPECT_EQ(hex(marshalls->base64_to_raw("YWJjZA==")), "61 62 63 64");
	EXPECT_EQ(hex(marshalls->base64_to_raw("YWJj\nZA==")), "61 62 63 64");

	const String text = String::from_utf8("Grüße, 世界 😀");
	EXPECT_EQ(marshalls->base64_to_utf8(marshalls->utf8_to_base64(text)), text);
	// A zero byte ends the decoded text.
	EXPECT_EQ(marshalls->base64_to_utf8(marshalls->raw_to_base64(PackedByteArray{ 'a', 0, 'b' })), String("a"));
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(MarshallsBase64, ScriptsSeeTheBoundMethodsAndDefaults) {
	Ref<SerialThing> thing;
	thing.instantiate();
	// Objects by id unless asked otherwise, on both sides.
	const Variant text = call(marshalls, "variant_to_base64", { thing });
	EXPECT_TRUE(Ref<EncodedObjectAsID>(call(marshalls, "base64_to_variant", { text })).is_valid());
	const Variant full = call(marshalls, "variant_to_base64", { thing, true });
	EXPECT_EQ(call(marshalls, "base64_to_variant", { full }), Variant());
	take_reports();
	EXPECT_TRUE(Ref<SerialThing>(call(marshalls, "base64_to_variant", { full, true })).is_valid());

	EXPECT_EQ(call(marshalls, "raw_to_base64", { PackedByteArray{ 'h', 'i' } }), Variant("aGk="));
	EXPECT_EQ(hex(call(marshalls, "base64_to_raw", { "aGk=" })), "68 69");
	EXPECT_EQ(call(marshalls, "utf8_to_base64", { "hi" }), Variant("aGk="));
	EXPECT_EQ(call(marshalls, "base64_to_utf8", { "aGk=" }), Variant("hi"));
}

TEST_F(MarshallsBase64, EmptyInputsAndFailures) {
	// Empty inputs: silent, except the encoder's guard for an empty result.
	EXPECT_EQ(marshalls->raw_to_base64(PackedByteArray()), String());
	EXPECT_TRUE(has_text(take_reports(), "raw_to_base64|Condition \"ret.is_empty()\" is true. Returning: ret"));
	EXPECT_EQ(marshalls->utf8_to_base64(String()), String());
	EXPECT_EQ(marshalls->base64_to_raw(String()).size(), 0);
	EXPECT_EQ(marshalls->base64_to_utf8(String()), String());
	EXPECT_TRUE(take_reports().empty());

	// No bytes decode to no value.
	EXPECT_EQ(marshalls->base64_to_variant(String()), Variant());
	std::vector<std::string> reports = take_reports();
	EXPECT_TRUE(has_text(reports, "len < 4"));
	EXPECT_TRUE(has_text(reports, "base64_to_variant|Error when trying to decode Variant."));

	// Characters outside the alphabet.
	EXPECT_EQ(marshalls->base64_to_raw("YW*j").size(), 0);
	EXPECT_TRUE(has_text(take_reports(), "base64_to_raw|Condition \"CryptoCore::b64_decode(&w[0], buf.size(), &arr_len, (unsigned char *)cstr.get_data(), strlen) != OK\" is true. Returning: Vector<uint8_t>()"));
	EXPECT_EQ(marshalls->base64_to_utf8("!!!!"), String());
	EXPECT_TRUE(has_text(take_reports(), "base64_to_utf8|Condition \"CryptoCore::b64_decode(&w[0], buf.size(), &len, (unsigned char *)cstr.get_data(), strlen) != OK\" is true. Returning: String()"));
	EXPECT_EQ(marshalls->base64_to_variant("AgAA*CoAAAA="), Variant());
	EXPECT_TRUE(has_text(take_reports(), "base64_to_variant|Condition \"CryptoCore::b64_decode(&w[0], buf.size(), &len, (unsigned char *)cstr.get_data(), strlen) != OK\" is true. Returning: Variant()"));

	// Bytes that are no value.
	EXPECT_EQ(marshalls->base64_to_variant(marshalls->raw_to_base64(PackedByteArray{ 39, 0, 0, 0 })), Variant());
	EXPECT_TRUE(has_text(take_reports(), "base64_to_variant|Error when trying to decode Variant."));
}

} // namespace

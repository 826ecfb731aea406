// The class documentation the library may hand to the editor.

#include <velmor_cpp/documentation_blob.h>

#include <gtest/gtest.h>

#include <string>

namespace velmor_test {
namespace {

// The blob is process-wide and can only be registered, so one test walks
// through its whole life.
TEST(DocumentationBlobTest, OnlyTheFirstCompleteRegistrationIsKept) {
	static const unsigned char first[] = { 1, 2, 3 };
	static const unsigned char second[] = { 4, 5 };

	EXPECT_FALSE(velmor::get_documentation().is_present());

	// Incomplete: no bytes. It does not count as present.
	velmor::register_documentation("hash-0", 10, 3, nullptr);
	EXPECT_FALSE(velmor::get_documentation().is_present());

	::testing::internal::CaptureStdout();
	velmor::register_documentation("hash-1", 10, 3, first);
	EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
	EXPECT_TRUE(velmor::get_documentation().is_present());

	::testing::internal::CaptureStdout();
	velmor::register_documentation("hash-2", 20, 2, second);
	EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR: Attempting to register documentation data when we already have some - discarding.\n");

	const velmor::DocumentationBlob &blob = velmor::get_documentation();
	EXPECT_EQ(std::string(blob.hash), "hash-1");
	EXPECT_EQ(blob.uncompressed_size, 10);
	EXPECT_EQ(blob.compressed_size, 3);
	EXPECT_EQ(blob.data, first);
}

} // namespace
} // namespace velmor_test
